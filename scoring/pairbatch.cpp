#include "scoring/pairbatch.h"

#include <algorithm>
#include <cmath>

#include "scoring/longitudepair.h"

using namespace greatcirclesteps;

namespace {

// Long enough to keep the processor busy between dependent steps, short
// enough that the working values stay in the first-level cache.
constexpr std::size_t batch = 64;

void greatcirclebatch(const PairEnds* in, GreatCircle* out, std::size_t count, float degperrad) {
    float raddlong[batch];
    double cosdlong[batch];
    double ratio[batch];
    double arctangent[batch];
    float distrad[batch];
    double sindist[batch];
    for (std::size_t i = 0; i < count; ++i) {
        out[i].westward = longitudepair::westward(in[i].long1, in[i].long2);
        out[i].dlong = longitudepair::difference(in[i].long1, in[i].long2);
        raddlong[i] = toradians(out[i].dlong, degperrad);
    }
    // The library calls each in a loop of their own: nothing else waits
    // between them, so one call's work overlaps the next.
    for (std::size_t i = 0; i < count; ++i) cosdlong[i] = cosineoflongitude(raddlong[i]);
    for (std::size_t i = 0; i < count; ++i) {
        out[i].cosdist = cosineofdistance(in[i].one, in[i].two, cosdlong[i]);
        ratio[i] = arccosineratio(out[i].cosdist);
    }
    for (std::size_t i = 0; i < count; ++i) arctangent[i] = std::atan(ratio[i]);
    for (std::size_t i = 0; i < count; ++i) distrad[i] = arccosinefromarctangent(arctangent[i], degperrad);
    for (std::size_t i = 0; i < count; ++i) sindist[i] = std::sin(d(distrad[i]));
    for (std::size_t i = 0; i < count; ++i) {
        ratio[i] = arccosineratio(cosineofbearingwith(in[i].one, in[i].two, out[i].cosdist, sindist[i]));
    }
    for (std::size_t i = 0; i < count; ++i) arctangent[i] = std::atan(ratio[i]);
    for (std::size_t i = 0; i < count; ++i) {
        const float bearrad = arccosinefromarctangent(arctangent[i], degperrad);
        const Finished end = finish(bearrad, distrad[i], out[i].westward, degperrad);
        out[i].distdeg = end.distdeg;
        out[i].distkm = end.distkm;
        out[i].bearing = end.bearing;
    }
}

}  // namespace

PairEnds pairends(float homelat, float homelong, float otherlat, float otherlong) {
    const float degperrad = degreesperradian();
    PairEnds out;
    out.one = latitudeterms(homelat, degperrad);
    out.two = latitudeterms(otherlat, degperrad);
    out.long1 = homelong;
    out.long2 = otherlong;
    return out;
}

void greatcircles(const PairEnds* in, GreatCircle* out, std::size_t count) {
    const float degperrad = degreesperradian();
    for (std::size_t at = 0; at < count; at += batch) {
        greatcirclebatch(in + at, out + at, std::min(batch, count - at), degperrad);
    }
}
