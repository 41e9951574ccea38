// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of the distance and bearing computation, each one store of a
// named 32-bit value. The one-pair computation and the batch of pairs are
// both made of these, so they cannot differ in a single bit: the batch only
// runs each step for many pairs before the next.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "scoring/shown.h"

namespace qrb::scoring::great_circle_steps {

inline constexpr float clamp_value = 0.9999999f;  // 1 - 2^-23, not the float just below 1
inline constexpr float threshold = 0.0005f;
inline constexpr float km_per_degree = 111.2f;

inline double d(float value) { return static_cast<double>(value); }

// a when c holds, else b, by masking bits: the compiler keeps no jump, which
// random pairs would mispredict half the time.
inline float pick(bool c, float a, float b) {
    const uint32_t mask = 0u - static_cast<uint32_t>(c);
    return std::bit_cast<float>((std::bit_cast<uint32_t>(a) & mask) | (std::bit_cast<uint32_t>(b) & ~mask));
}

// pi as 4 arctan(1) stored in 32 bits, and degrees per radian from it.
inline float degrees_per_radian() {
    const float pi = static_cast<float>(std::atan(1.0) * 4.0);
    return static_cast<float>(180.0 / d(pi));
}

// Keeps a cosine away from +-1 so that the arccosine form below stays defined.
inline float clamp_cosine(float value) {
    if (value >= 1.0f) value = clamp_value;
    if (value <= -1.0f) value = -clamp_value;
    return value;
}

// Arccosine as pi/2 - arctan(x / sqrt(1 - x*x)), in this evaluation order;
// 90 / degperrad is taken afresh and is slightly above pi/2. In three
// parts, so that a batch can take the arctangent its own way.
inline double arccosine_ratio(float x) {
    const double a = (0.0 - d(x)) * d(x);
    const double b = a + 1.0;
    const double c = std::sqrt(b);
    return d(x) / c;
}

inline float arccosine_from_arctangent(double h, float degperrad) {
    return static_cast<float>((0.0 - h) + 90.0 / d(degperrad));
}

inline float arccosine(float x, float degperrad) {
    return arccosine_from_arctangent(std::atan(arccosine_ratio(x)), degperrad);
}

inline float to_radians(float degrees, float degperrad) {
    if (degrees == 0.0f) return 0.0f;
    return static_cast<float>(d(degrees) / d(degperrad));
}

inline float abs_cosine(float radians) {
    float value = static_cast<float>(std::cos(d(radians)));
    if (value < 0.0f) value = static_cast<float>(0.0 - d(value));
    return value;
}

// Whether the other station lies west along the shorter way round. The sums
// and differences are compared unrounded; 1000 marks a longitude at or above 0.
inline int16_t is_westward(float long1, float long2) {
    int16_t westward = 0;
    float abslong1 = 1000.0f;
    float abslong2 = 1000.0f;
    if (long1 < 0.0f) abslong1 = static_cast<float>(0.0 - d(long1));
    if (long2 < 0.0f) abslong2 = static_cast<float>(0.0 - d(long2));
    const double dd = d(long1) - d(long2);
    if (dd > 0.0 && dd < 180.0) westward = 1;
    if (d(long1) + d(abslong2) < 180.0) westward = 1;
    const double e = d(abslong1) - d(abslong2);
    if (e > 0.0 && e < 180.0) westward = 0;
    const double f = d(long2) + d(abslong1);
    if (f > 180.0 && f < 370.0) westward = 1;
    return westward;
}

inline float difference_of_longitude(float long1, float long2) {
    if (long1 > 0.0f && long2 > 0.0f) {
        return long1 > long2 ? static_cast<float>(d(long1) - d(long2)) : static_cast<float>(d(long2) - d(long1));
    }
    if (long1 < 0.0f && long2 < 0.0f) {
        long1 = static_cast<float>(0.0 - d(long1));
        long2 = static_cast<float>(0.0 - d(long2));
        return long1 > long2 ? static_cast<float>(d(long1) - d(long2)) : static_cast<float>(d(long2) - d(long1));
    }
    if (long1 < 0.0f) long1 = static_cast<float>(0.0 - d(long1));
    if (long2 < 0.0f) long2 = static_cast<float>(0.0 - d(long2));
    // Across the 180-degree meridian the sum is rounded to 32 bits before
    // it is taken from 360.
    float dlong = static_cast<float>(d(long1) + d(long2));
    if (dlong > 180.0f) dlong = static_cast<float>(360.0 - d(dlong));
    return dlong;
}

// What one latitude alone gives: its radians, the stored magnitude of its
// cosine, and its sine, which is used twice and never stored as a float
// (kept in double it is the same value as when computed afresh).
struct LatitudeTerms {
    float rad_lat = 0;
    float cos_lat = 0;
    double sin_lat = 0;
};

inline LatitudeTerms latitude_terms(float lat, float degperrad) {
    LatitudeTerms out;
    out.rad_lat = to_radians(lat, degperrad);
    out.cos_lat = abs_cosine(out.rad_lat);
    out.sin_lat = std::sin(d(out.rad_lat));
    return out;
}

// Cosine of the difference of longitude in radians.
inline double cosine_of_longitude(float raddlong) { return std::cos(d(raddlong)); }

// Cosine of the distance from the two latitudes and the cosine of the
// difference of longitude, then clamped. Apart, because the value before
// the clamp moves one way with the cosine of the difference, and the clamp
// does not: it puts values at 1 below those just under 1.
inline float cosine_of_distance_before_clamp(const LatitudeTerms& one, const LatitudeTerms& two, double cos_dlong) {
    return static_cast<float>(one.sin_lat * two.sin_lat + (cos_dlong * d(one.cos_lat)) * d(two.cos_lat));
}

inline float cosine_of_distance(const LatitudeTerms& one, const LatitudeTerms& two, double cos_dlong) {
    return clamp_cosine(cosine_of_distance_before_clamp(one, two, cos_dlong));
}

// Cosine of the bearing angle from the clamped cosine of the distance and
// the unthresholded distance in radians, clamped.
// The sine of the distance is given apart, for a batch to take it its own
// way.
inline float cosine_of_bearing_before_clamp(const LatitudeTerms& one, const LatitudeTerms& two, float cosdist,
                                        double sin_dist) {
    return static_cast<float>((two.sin_lat - one.sin_lat * d(cosdist)) / (sin_dist * d(one.cos_lat)));
}

inline float cosine_of_bearing_with(const LatitudeTerms& one, const LatitudeTerms& two, float cosdist,
                                    double sin_dist) {
    return clamp_cosine(cosine_of_bearing_before_clamp(one, two, cosdist, sin_dist));
}

inline float cosine_of_bearing(const LatitudeTerms& one, const LatitudeTerms& two, float cosdist, float distrad) {
    return cosine_of_bearing_with(one, two, cosdist, std::sin(d(distrad)));
}

// The bearing from the angle, reflected when westward; then the threshold
// on the distance, the bearing of a zero distance, the 360 rule, and km.
struct Finished {
    float distdeg = 0;
    float distkm = 0;
    float bearing = 0;
};

inline Finished finish(float bearrad, float distrad, int16_t westward, float degperrad) {
    Finished out;
    const auto angle = static_cast<float>(d(bearrad) * d(degperrad));
    out.bearing = pick(westward == 1, static_cast<float>(360.0 - d(angle)), angle);

    // The bearing above was taken from the distance before this threshold.
    if (distrad < threshold) distrad = 0.0f;

    out.distdeg = static_cast<float>(d(distrad) * d(degperrad));
    if (out.distdeg == 0.0f) out.bearing = 0.0f;
    if (text::nearest_whole(d(out.bearing)) == 360.0) out.bearing = 0.0f;

    out.distkm = static_cast<float>(d(out.distdeg) * d(km_per_degree));
    return out;
}

}  // namespace qrb::scoring::great_circle_steps
