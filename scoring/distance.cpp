// SPDX-License-Identifier: GPL-3.0-or-later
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

namespace qrb::scoring {

using namespace great_circle_steps;

PairEnds pair_ends(float homelat, float homelong, float otherlat, float otherlong) {
    const float degperrad = degrees_per_radian();
    PairEnds out;
    out.one = latitude_terms(homelat, degperrad);
    out.two = latitude_terms(otherlat, degperrad);
    out.long1 = homelong;
    out.long2 = otherlong;
    return out;
}

GreatCircle great_circle_of_ends(const PairEnds& ends) {
    GreatCircle out;
    out.westward = is_westward(ends.long1, ends.long2);
    out.dlong = difference_of_longitude(ends.long1, ends.long2);

    const float degperrad = degrees_per_radian();
    const float raddlong = to_radians(out.dlong, degperrad);
    out.cosdist = cosine_of_distance(ends.one, ends.two, cosine_of_longitude(raddlong));
    const float distrad = arccosine(out.cosdist, degperrad);
    const float cosbear = cosine_of_bearing(ends.one, ends.two, out.cosdist, distrad);
    const float bearrad = arccosine(cosbear, degperrad);

    const Finished end = finish(bearrad, distrad, out.westward, degperrad);
    out.distdeg = end.distdeg;
    out.distkm = end.distkm;
    out.bearing = end.bearing;
    return out;
}

GreatCircle great_circle(float homelat, float homelong, float otherlat, float otherlong) {
    return great_circle_of_ends(pair_ends(homelat, homelong, otherlat, otherlong));
}

void distbearing(record::Contest& contest) {
    const GreatCircle result = great_circle(contest.homelat, contest.homelong, contest.otherlat, contest.otherlong);
    contest.westward = result.westward;
    contest.bearing = result.bearing;
    contest.distdeg = result.distdeg;
    contest.distkm = result.distkm;
}

}  // namespace qrb::scoring
