#include "scoring/pairbatch.h"

#include <algorithm>

#include "scoring/longitudepair.h"

using namespace greatcirclesteps;

namespace {

// Long enough to keep the processor busy between dependent steps, short
// enough that the working values stay in the first-level cache.
constexpr std::size_t batch = 32;

void greatcirclebatch(const PairEnds* in, GreatCircle* out, std::size_t count, float degperrad) {
    float raddlong[batch];
    float distrad[batch];
    float cosbear[batch];
    for (std::size_t i = 0; i < count; ++i) {
        out[i].westward = longitudepair::westward(in[i].long1, in[i].long2);
        out[i].dlong = longitudepair::difference(in[i].long1, in[i].long2);
        raddlong[i] = toradians(out[i].dlong, degperrad);
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i].cosdist = cosineofdistance(in[i].one, in[i].two, cosineoflongitude(raddlong[i]));
    }
    for (std::size_t i = 0; i < count; ++i) distrad[i] = arccosine(out[i].cosdist, degperrad);
    for (std::size_t i = 0; i < count; ++i) {
        cosbear[i] = cosineofbearing(in[i].one, in[i].two, out[i].cosdist, distrad[i]);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const float bearrad = arccosine(cosbear[i], degperrad);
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
