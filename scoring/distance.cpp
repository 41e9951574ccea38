// The sequence of 32-bit stores below decides the whole km and whole degrees
// shown: the cosine of the distance held in 32 bits makes short distances
// coarse, and every store rounds. Each named float is therefore a separate
// float variable, and each expression is written in double so that nothing
// is rounded before its store (the build forbids fused multiply-add).
// This is the one pair taken step by step; the batch of pairs is made of
// the same steps.
#include "scoring/distance.h"

#include "record/contest.h"
#include "scoring/greatcirclesteps.h"

using namespace greatcirclesteps;

PairEnds pairends(float homelat, float homelong, float otherlat, float otherlong) {
    const float degperrad = degreesperradian();
    PairEnds out;
    out.one = latitudeterms(homelat, degperrad);
    out.two = latitudeterms(otherlat, degperrad);
    out.long1 = homelong;
    out.long2 = otherlong;
    return out;
}

GreatCircle greatcircleofends(const PairEnds& ends) {
    GreatCircle out;
    out.westward = iswestward(ends.long1, ends.long2);
    out.dlong = differenceoflongitude(ends.long1, ends.long2);

    const float degperrad = degreesperradian();
    const float raddlong = toradians(out.dlong, degperrad);
    out.cosdist = cosineofdistance(ends.one, ends.two, cosineoflongitude(raddlong));
    const float distrad = arccosine(out.cosdist, degperrad);
    const float cosbear = cosineofbearing(ends.one, ends.two, out.cosdist, distrad);
    const float bearrad = arccosine(cosbear, degperrad);

    const Finished end = finish(bearrad, distrad, out.westward, degperrad);
    out.distdeg = end.distdeg;
    out.distkm = end.distkm;
    out.bearing = end.bearing;
    return out;
}

GreatCircle greatcircle(float homelat, float homelong, float otherlat, float otherlong) {
    return greatcircleofends(pairends(homelat, homelong, otherlat, otherlong));
}

void distbearing(Contest& contest) {
    const GreatCircle result = greatcircle(contest.homelat, contest.homelong, contest.otherlat, contest.otherlong);
    contest.westward = result.westward;
    contest.bearing = result.bearing;
    contest.distdeg = result.distdeg;
    contest.distkm = result.distkm;
}
