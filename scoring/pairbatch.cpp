// SPDX-License-Identifier: GPL-3.0-or-later
// The batch in passes over plain arrays: the ends taken apart; longitudes;
// cosine of the distance; distance; cosine of the bearing; bearing; the
// finish. Each pass proves what it stores or marks the pair, and the
// marked pairs are then taken step by step.
#include "scoring/pairbatch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "scoring/boundedmath.h"
#include "scoring/longitudepair.h"

namespace qrb::scoring {

using namespace great_circle_steps;

namespace {

// Long enough to keep the processor busy between dependent steps, short
// enough that the working values stay in the first-level cache.
constexpr std::size_t batch = 64;

// Zero when both ends of a range give the same float, which is then the
// float of every value between them: each step from the bounded value to
// its store is a rounding or an operation that never decreases (or never
// increases) with it. (The clamps of the cosines are not such steps, so
// the values are proven before them.) Not a number is never taken as
// proven. Whole 32-bit masks, not booleans, so that the loops stay in the
// vector unit.
[[gnu::always_inline]] inline uint32_t unlike(float low, float high) {
    const uint32_t bits = std::bit_cast<uint32_t>(low);
    const uint32_t not_a_number = (0x7F800000u - (bits & 0x7FFFFFFFu)) >> 31;
    return (bits ^ std::bit_cast<uint32_t>(high)) | not_a_number;
}

// Nonzero where the sine and cosine do not hold their bound.
[[gnu::always_inline]] inline uint32_t out_of_range(float x) {
    return static_cast<uint32_t>(!((x >= 0.0f) & (x <= bounded_math::trig_most)));
}

// The arcsine of a clamped cosine x, which stands in for the arctangent of
// arccosine_ratio(x), the step of the arccosine: for |x| < 1 the arctangent
// of the exact ratio x / sqrt(1 - x * x) is asin(x). x * x is exact in
// double, so 1 - x * x is within one rounding of the true value, and the
// ratio within about three; they move the library's arctangent from
// asin(x) by less than 1.4E-16, far inside the error bound.
[[gnu::always_inline]] inline double arcsine_of_clamped_cosine(float x) { return bounded_math::arcsine(d(x)); }

// The arccosine of a clamped cosine, proven or marked.
[[gnu::always_inline]] inline float proven_arccosine(float x, float degperrad, double slack, uint32_t& unproven) {
    const double h = arcsine_of_clamped_cosine(x);
    const float low = arccosine_from_arctangent(h + slack, degperrad);
    const float high = arccosine_from_arctangent(h - slack, degperrad);
    unproven |= unlike(low, high);
    return low;
}

// The working values of a batch, an array each: the loops over them then
// read and write plain runs of numbers, which the vector unit takes whole.
struct Lanes {
    double sin_lat1[batch];
    double sin_lat2[batch];
    float coslat1[batch];
    float coslat2[batch];
    float long1[batch];
    float long2[batch];
    int32_t westward[batch];
    float dlong[batch];
    float raddlong[batch];
    float cosdist[batch];
    float distrad[batch];
    float cosbear[batch];
    float bearrad[batch];
    uint32_t unproven[batch];
};

[[gnu::always_inline]] inline LatitudeTerms terms(double sin_lat, float cos_lat) {
    LatitudeTerms out;
    out.sin_lat = sin_lat;
    out.cos_lat = cos_lat;
    return out;
}

// The batch, with lanes.unproven[i] set for the pairs to be taken step by
// step. Inlined into each of the two forms below, which the compiler
// builds for their own vector units.
[[gnu::always_inline]] inline void bounded_batch(const PairEnds* in, GreatCircle* out, std::size_t count,
                                                float degperrad, double slack, Lanes& lanes) {
    // The ends taken apart into the lanes first: a loop that reads them in
    // place, a record at a time, would run one pair at a time.
    for (std::size_t i = 0; i < count; ++i) {
        lanes.sin_lat1[i] = in[i].one.sin_lat;
        lanes.sin_lat2[i] = in[i].two.sin_lat;
        lanes.coslat1[i] = in[i].one.cos_lat;
        lanes.coslat2[i] = in[i].two.cos_lat;
        lanes.long1[i] = in[i].long1;
        lanes.long2[i] = in[i].long2;
    }
    for (std::size_t i = 0; i < count; ++i) {
        lanes.westward[i] = longitude_pair::westward(lanes.long1[i], lanes.long2[i]);
        lanes.dlong[i] = longitude_pair::difference(lanes.long1[i], lanes.long2[i]);
        lanes.raddlong[i] = to_radians(lanes.dlong[i], degperrad);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const LatitudeTerms one = terms(lanes.sin_lat1[i], lanes.coslat1[i]);
        const LatitudeTerms two = terms(lanes.sin_lat2[i], lanes.coslat2[i]);
        const double c = bounded_math::cosine(d(lanes.raddlong[i]));
        const float low = cosine_of_distance_before_clamp(one, two, c - slack);
        const float high = cosine_of_distance_before_clamp(one, two, c + slack);
        lanes.cosdist[i] = clamp_cosine(low);
        lanes.unproven[i] = unlike(low, high) | out_of_range(lanes.raddlong[i]);
    }
    for (std::size_t i = 0; i < count; ++i) {
        lanes.distrad[i] = proven_arccosine(lanes.cosdist[i], degperrad, slack, lanes.unproven[i]);
    }
    // The clamp keeps the distance from 0 and pi, so the sine is far from
    // 0 and the quotient moves one way with it.
    for (std::size_t i = 0; i < count; ++i) {
        const LatitudeTerms one = terms(lanes.sin_lat1[i], lanes.coslat1[i]);
        const LatitudeTerms two = terms(lanes.sin_lat2[i], lanes.coslat2[i]);
        const double s = bounded_math::sine(d(lanes.distrad[i]));
        const float low = cosine_of_bearing_before_clamp(one, two, lanes.cosdist[i], s - slack);
        const float high = cosine_of_bearing_before_clamp(one, two, lanes.cosdist[i], s + slack);
        lanes.cosbear[i] = clamp_cosine(low);
        lanes.unproven[i] |= unlike(low, high) | out_of_range(lanes.distrad[i]);
    }
    for (std::size_t i = 0; i < count; ++i) {
        lanes.bearrad[i] = proven_arccosine(lanes.cosbear[i], degperrad, slack, lanes.unproven[i]);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const auto westward = static_cast<int16_t>(lanes.westward[i]);
        const Finished end = finish(lanes.bearrad[i], lanes.distrad[i], westward, degperrad);
        out[i].westward = westward;
        out[i].dlong = lanes.dlong[i];
        out[i].cosdist = lanes.cosdist[i];
        out[i].distdeg = end.distdeg;
        out[i].distkm = end.distkm;
        out[i].bearing = end.bearing;
    }
}

using BatchForm = void (*)(const PairEnds*, GreatCircle*, std::size_t, float, double, Lanes&);

// What every processor of the build's kind runs: two values at a time on
// x86-64, whose every processor has the instructions.
void baseline_batch(const PairEnds* in, GreatCircle* out, std::size_t count, float degperrad, double slack,
                   Lanes& lanes) {
    bounded_batch(in, out, count, degperrad, slack, lanes);
}

// QRB_PORTABLE_BATCH builds the other processors' branch on x86-64 too, so
// that the build proves it still compiles and scores the same.
#if defined(__x86_64__) && !defined(QRB_PORTABLE_BATCH)
// Four values at a time. The same operations, each rounded the same way:
// the build fuses no multiply and add, whatever the processor offers.
[[gnu::target("avx2")]] void wide_batch(const PairEnds* in, GreatCircle* out, std::size_t count, float degperrad,
                                       double slack, Lanes& lanes) {
    bounded_batch(in, out, count, degperrad, slack, lanes);
}

BatchForm widest_form() { return __builtin_cpu_supports("avx2") ? wide_batch : baseline_batch; }
#else
BatchForm widest_form() { return baseline_batch; }
#endif

}  // namespace

std::size_t great_circles_with(const PairEnds* in, GreatCircle* out, std::size_t count, const BatchSettings& settings) {
    static const BatchForm widest = widest_form();
    const BatchForm form = settings.widest ? widest : baseline_batch;
    const float degperrad = degrees_per_radian();
    std::size_t stepwise = 0;
    Lanes lanes;
    for (std::size_t at = 0; at < count; at += batch) {
        const std::size_t size = std::min(batch, count - at);
        form(in + at, out + at, size, degperrad, settings.slack, lanes);
        for (std::size_t i = 0; i < size; ++i) {
            if (lanes.unproven[i] != 0) {
                out[at + i] = great_circle_of_ends(in[at + i]);
                ++stepwise;
            }
        }
    }
    return stepwise;
}

void great_circles(const PairEnds* in, GreatCircle* out, std::size_t count) {
    great_circles_with(in, out, count, BatchSettings{});
}

}  // namespace qrb::scoring
