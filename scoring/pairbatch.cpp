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

using namespace greatcirclesteps;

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
    const uint32_t notanumber = (0x7F800000u - (bits & 0x7FFFFFFFu)) >> 31;
    return (bits ^ std::bit_cast<uint32_t>(high)) | notanumber;
}

// Nonzero where the sine and cosine do not hold their bound.
[[gnu::always_inline]] inline uint32_t outofrange(float x) { return static_cast<uint32_t>(!((x >= 0.0f) & (x <= boundedmath::trigmost))); }

// The arcsine of a clamped cosine x, which stands in for the arctangent of
// arccosineratio(x), the step of the arccosine: for |x| < 1 the arctangent
// of the exact ratio x / sqrt(1 - x * x) is asin(x). x * x is exact in
// double, so 1 - x * x is within one rounding of the true value, and the
// ratio within about three; they move the library's arctangent from
// asin(x) by less than 1.4E-16, far inside the error bound.
[[gnu::always_inline]] inline double arcsine_of_clamped_cosine(float x) { return boundedmath::arcsine(d(x)); }

// The arccosine of a clamped cosine, proven or marked.
[[gnu::always_inline]] inline float provenarccosine(float x, float degperrad, double slack, uint32_t& unproven) {
    const double h = arcsine_of_clamped_cosine(x);
    const float low = arccosinefromarctangent(h + slack, degperrad);
    const float high = arccosinefromarctangent(h - slack, degperrad);
    unproven |= unlike(low, high);
    return low;
}

// The working values of a batch, an array each: the loops over them then
// read and write plain runs of numbers, which the vector unit takes whole.
struct Lanes {
    double sinlat1[batch];
    double sinlat2[batch];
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

[[gnu::always_inline]] inline LatitudeTerms terms(double sinlat, float coslat) {
    LatitudeTerms out;
    out.sinlat = sinlat;
    out.coslat = coslat;
    return out;
}

// The batch, with lanes.unproven[i] set for the pairs to be taken step by
// step. Inlined into each of the two forms below, which the compiler
// builds for their own vector units.
[[gnu::always_inline]] inline void boundedbatch(const PairEnds* in, GreatCircle* out, std::size_t count,
                                                float degperrad, double slack, Lanes& lanes) {
    // The ends taken apart into the lanes first: a loop that reads them in
    // place, a record at a time, would run one pair at a time.
    for (std::size_t i = 0; i < count; ++i) {
        lanes.sinlat1[i] = in[i].one.sinlat;
        lanes.sinlat2[i] = in[i].two.sinlat;
        lanes.coslat1[i] = in[i].one.coslat;
        lanes.coslat2[i] = in[i].two.coslat;
        lanes.long1[i] = in[i].long1;
        lanes.long2[i] = in[i].long2;
    }
    for (std::size_t i = 0; i < count; ++i) {
        lanes.westward[i] = longitudepair::westward(lanes.long1[i], lanes.long2[i]);
        lanes.dlong[i] = longitudepair::difference(lanes.long1[i], lanes.long2[i]);
        lanes.raddlong[i] = toradians(lanes.dlong[i], degperrad);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const LatitudeTerms one = terms(lanes.sinlat1[i], lanes.coslat1[i]);
        const LatitudeTerms two = terms(lanes.sinlat2[i], lanes.coslat2[i]);
        const double c = boundedmath::cosine(d(lanes.raddlong[i]));
        const float low = cosineofdistancebeforeclamp(one, two, c - slack);
        const float high = cosineofdistancebeforeclamp(one, two, c + slack);
        lanes.cosdist[i] = clampcosine(low);
        lanes.unproven[i] = unlike(low, high) | outofrange(lanes.raddlong[i]);
    }
    for (std::size_t i = 0; i < count; ++i) {
        lanes.distrad[i] = provenarccosine(lanes.cosdist[i], degperrad, slack, lanes.unproven[i]);
    }
    // The clamp keeps the distance from 0 and pi, so the sine is far from
    // 0 and the quotient moves one way with it.
    for (std::size_t i = 0; i < count; ++i) {
        const LatitudeTerms one = terms(lanes.sinlat1[i], lanes.coslat1[i]);
        const LatitudeTerms two = terms(lanes.sinlat2[i], lanes.coslat2[i]);
        const double s = boundedmath::sine(d(lanes.distrad[i]));
        const float low = cosineofbearingbeforeclamp(one, two, lanes.cosdist[i], s - slack);
        const float high = cosineofbearingbeforeclamp(one, two, lanes.cosdist[i], s + slack);
        lanes.cosbear[i] = clampcosine(low);
        lanes.unproven[i] |= unlike(low, high) | outofrange(lanes.distrad[i]);
    }
    for (std::size_t i = 0; i < count; ++i) {
        lanes.bearrad[i] = provenarccosine(lanes.cosbear[i], degperrad, slack, lanes.unproven[i]);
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

// Two values at a time: every x86-64 processor has the instructions.
void baselinebatch(const PairEnds* in, GreatCircle* out, std::size_t count, float degperrad, double slack,
                   Lanes& lanes) {
    boundedbatch(in, out, count, degperrad, slack, lanes);
}

#if defined(__x86_64__)
// Four values at a time. The same operations, each rounded the same way:
// the build fuses no multiply and add, whatever the processor offers.
[[gnu::target("avx2")]] void widebatch(const PairEnds* in, GreatCircle* out, std::size_t count, float degperrad,
                                       double slack, Lanes& lanes) {
    boundedbatch(in, out, count, degperrad, slack, lanes);
}

BatchForm widestform() { return __builtin_cpu_supports("avx2") ? widebatch : baselinebatch; }
#else
BatchForm widestform() { return baselinebatch; }
#endif

}  // namespace

std::size_t greatcircleswith(const PairEnds* in, GreatCircle* out, std::size_t count, const BatchSettings& settings) {
    static const BatchForm widest = widestform();
    const BatchForm form = settings.widest ? widest : baselinebatch;
    const float degperrad = degreesperradian();
    std::size_t stepwise = 0;
    Lanes lanes;
    for (std::size_t at = 0; at < count; at += batch) {
        const std::size_t size = std::min(batch, count - at);
        form(in + at, out + at, size, degperrad, settings.slack, lanes);
        for (std::size_t i = 0; i < size; ++i) {
            if (lanes.unproven[i] != 0) {
                out[at + i] = greatcircleofends(in[at + i]);
                ++stepwise;
            }
        }
    }
    return stepwise;
}

void greatcircles(const PairEnds* in, GreatCircle* out, std::size_t count) {
    greatcircleswith(in, out, count, BatchSettings{});
}
