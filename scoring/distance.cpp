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

GreatCircle greatcircle(float homelat, float homelong, float otherlat, float otherlong) {
    GreatCircle out;
    const float lat1 = homelat;
    const float lat2 = otherlat;
    out.westward = iswestward(homelong, otherlong);
    out.dlong = differenceoflongitude(homelong, otherlong);

    const float degperrad = degreesperradian();
    const LatitudeTerms one = latitudeterms(lat1, degperrad);
    const LatitudeTerms two = latitudeterms(lat2, degperrad);
    const float raddlong = toradians(out.dlong, degperrad);

    out.cosdist = cosineofdistance(one, two, cosineoflongitude(raddlong));
    const float distrad = arccosine(out.cosdist, degperrad);
    const float cosbear = cosineofbearing(one, two, out.cosdist, distrad);
    const float bearrad = arccosine(cosbear, degperrad);

    const Finished end = finish(bearrad, distrad, out.westward, degperrad);
    out.distdeg = end.distdeg;
    out.distkm = end.distkm;
    out.bearing = end.bearing;
    return out;
}

void distbearing(Contest& contest) {
    const GreatCircle result = greatcircle(contest.homelat, contest.homelong, contest.otherlat, contest.otherlong);
    contest.westward = result.westward;
    contest.bearing = result.bearing;
    contest.distdeg = result.distdeg;
    contest.distkm = result.distkm;
}
