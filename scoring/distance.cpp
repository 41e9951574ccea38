// The sequence of 32-bit stores below decides the whole km and whole degrees
// shown: the cosine of the distance held in 32 bits makes short distances
// coarse, and every store rounds. Each named float is therefore a separate
// float variable, and each expression is written in double so that nothing
// is rounded before its store (the build forbids fused multiply-add).
#include "scoring/distance.h"

#include <cmath>

#include "record/contest.h"

namespace {

constexpr float clampvalue = 0.9999999f;  // 1 - 2^-23, not the float just below 1
constexpr float threshold = 0.0005f;
constexpr float kmperdegree = 111.2f;

double d(float value) { return static_cast<double>(value); }

// Keeps a cosine away from +-1 so that the arccosine form below stays defined.
float clampcosine(float value) {
    if (value >= 1.0f) value = clampvalue;
    if (value <= -1.0f) value = -clampvalue;
    return value;
}

// Arccosine as pi/2 - arctan(x / sqrt(1 - x*x)), in this evaluation order;
// 90 / degperrad is taken afresh and is slightly above pi/2.
float arccosine(float x, float degperrad) {
    const double a = (0.0 - d(x)) * d(x);
    const double b = a + 1.0;
    const double c = std::sqrt(b);
    const double g = d(x) / c;
    const double h = std::atan(g);
    return static_cast<float>((0.0 - h) + 90.0 / d(degperrad));
}

float toradians(float degrees, float degperrad) {
    if (degrees == 0.0f) return 0.0f;
    return static_cast<float>(d(degrees) / d(degperrad));
}

float abscosine(float radians) {
    float value = static_cast<float>(std::cos(d(radians)));
    if (value < 0.0f) value = static_cast<float>(0.0 - d(value));
    return value;
}

// Whether the other station lies west along the shorter way round. The sums
// and differences are compared unrounded; 1000 marks a longitude at or above 0.
int16_t iswestward(float long1, float long2) {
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

float differenceoflongitude(float long1, float long2) {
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

}  // namespace

GreatCircle greatcircle(float homelat, float homelong, float otherlat, float otherlong) {
    GreatCircle out;
    const float lat1 = homelat;
    const float lat2 = otherlat;
    out.westward = iswestward(homelong, otherlong);
    out.dlong = differenceoflongitude(homelong, otherlong);

    const float pi = static_cast<float>(std::atan(1.0) * 4.0);
    const float degperrad = static_cast<float>(180.0 / d(pi));

    const float radlat1 = toradians(lat1, degperrad);
    const float radlat2 = toradians(lat2, degperrad);
    const float raddlong = toradians(out.dlong, degperrad);

    const float coslat1 = abscosine(radlat1);
    const float coslat2 = abscosine(radlat2);

    // The sines of latitude are used twice and never stored as floats: kept
    // in double they are the same values as when computed afresh.
    const double sinlat1 = std::sin(d(radlat1));
    const double sinlat2 = std::sin(d(radlat2));
    out.cosdist = clampcosine(
        static_cast<float>(sinlat1 * sinlat2 + (std::cos(d(raddlong)) * d(coslat1)) * d(coslat2)));
    float distrad = arccosine(out.cosdist, degperrad);

    const float cosbear = clampcosine(
        static_cast<float>((sinlat2 - sinlat1 * d(out.cosdist)) / (std::sin(d(distrad)) * d(coslat1))));
    const float bearrad = arccosine(cosbear, degperrad);

    out.bearing = static_cast<float>(d(bearrad) * d(degperrad));
    if (out.westward == 1) out.bearing = static_cast<float>(360.0 - d(out.bearing));

    // The bearing above was taken from the distance before this threshold.
    if (distrad < threshold) distrad = 0.0f;

    out.distdeg = static_cast<float>(d(distrad) * d(degperrad));
    if (out.distdeg == 0.0f) out.bearing = 0.0f;
    if (std::nearbyint(d(out.bearing)) == 360.0) out.bearing = 0.0f;

    out.distkm = static_cast<float>(d(out.distdeg) * d(kmperdegree));
    return out;
}

void distbearing(Contest& contest) {
    const GreatCircle result = greatcircle(contest.homelat, contest.homelong, contest.otherlat, contest.otherlong);
    contest.westward = result.westward;
    contest.bearing = result.bearing;
    contest.distdeg = result.distdeg;
    contest.distkm = result.distkm;
}
