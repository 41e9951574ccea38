// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/pairbatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "scoring/distance.h"
#include "scoring/locator.h"
#include "scoring/locatortables.h"
#include "scoring/longitudepair.h"

namespace qrb::scoring {

namespace {

uint32_t bits(float value) { return std::bit_cast<uint32_t>(value); }

bool same_bits(const GreatCircle& a, const GreatCircle& b) {
    return a.westward == b.westward && bits(a.dlong) == bits(b.dlong) && bits(a.cosdist) == bits(b.cosdist) &&
           bits(a.distdeg) == bits(b.distdeg) && bits(a.distkm) == bits(b.distkm) && bits(a.bearing) == bits(b.bearing);
}

// The ways the batch can run: the bounded functions on the widest vector
// unit and on the one every processor has, and with a slack so wide that
// no value is proven and every pair goes step by step.
struct Form {
    const char* name;
    BatchSettings settings;
};

const Form forms[] = {
    {"widest", {}},
    {"baseline", {bounded_math::error_bound, false}},
    {"every pair step by step", {1.0, true}},
};

// Every field of the batch result against the one pair taken step by step,
// bit for bit, on batches of awkward lengths, in every form. Returns how
// many pairs the widest form took step by step.
std::size_t expect_same_as_one_pair(const std::vector<PairEnds>& ends, const std::vector<std::string>& names) {
    std::vector<GreatCircle> reference(ends.size());
    std::transform(ends.begin(), ends.end(), reference.begin(), great_circle_of_ends);
    std::size_t stepwise = 0;
    for (const Form& form : forms) {
        std::vector<GreatCircle> out(ends.size());
        for (const std::size_t length : {std::size_t{1}, std::size_t{31}, std::size_t{33}, std::size_t{1000}}) {
            std::size_t taken = 0;
            for (std::size_t at = 0; at < ends.size(); at += length) {
                taken += great_circles_with(ends.data() + at, out.data() + at, std::min(length, ends.size() - at),
                                          form.settings);
            }
            if (form.settings.slack == 1.0) {
                EXPECT_EQ(taken, ends.size()) << "with nothing proven";
            }
            if (form.settings.widest && form.settings.slack < 1.0) stepwise = taken;
            for (std::size_t i = 0; i < ends.size(); ++i) {
                const GreatCircle& a = out[i];
                const GreatCircle& b = reference[i];
                if (!same_bits(a, b)) {
                    ADD_FAILURE() << names[i] << " " << form.name << " in batches of " << length << ": " << a.distkm
                                  << " km " << a.bearing << " degrees, one by one " << b.distkm << " km " << b.bearing;
                    return stepwise;
                }
            }
        }
    }
    return stepwise;
}

struct Pair {
    std::string home;
    std::string other;
};

std::size_t expect_same_as_one_pair(const std::vector<Pair>& pairs) {
    std::vector<PairEnds> ends;
    std::vector<std::string> names;
    for (const Pair& p : pairs) {
        const LocatorConversion h = convert_locator(p.home);
        const LocatorConversion o = convert_locator(p.other);
        ends.push_back(pair_ends(h.loclat, h.loclong, o.loclat, o.loclong));
        names.push_back(p.home + " to " + p.other);
    }
    return expect_same_as_one_pair(ends, names);
}

class Locators {
public:
    explicit Locators(unsigned seed) : random_(seed) {}
    int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    // A locator from the values of its six places.
    static std::string of(int f1, int f2, int s1, int s2, int u1, int u2) {
        return {static_cast<char>('A' + f1), static_cast<char>('A' + f2), static_cast<char>('0' + s1),
                static_cast<char>('0' + s2), static_cast<char>('A' + u1), static_cast<char>('A' + u2)};
    }
    std::string any() { return of(below(18), below(18), below(10), below(10), below(24), below(24)); }
    // Column given by its three places, any row.
    std::string in_column(int f1, int s1, int u1) { return of(f1, below(18), s1, below(10), u1, below(24)); }
    std::string in_row(int f2, int s2, int u2) { return of(below(18), f2, below(10), s2, below(24), u2); }

private:
    std::mt19937 random_;
};

// The opposite subsquare: column 4319 - c, row 4319 - r.
std::string opposite(const std::string& l) {
    return Locators::of('R' - l[0], 'R' - l[1], '9' - l[2], '9' - l[3], 'X' - l[4], 'X' - l[5]);
}

// A near neighbour: a step or two of subsquare in either direction.
std::string near(Locators& r, const std::string& l) {
    const LocatorConversion c = convert_locator(l);
    int column = (c.locdigit[1] * 10 + c.locdigit[3]) * 24 + c.locdigit[5] + r.below(5) - 2;
    int row = (c.locdigit[2] * 10 + c.locdigit[4]) * 24 + c.locdigit[6] + r.below(5) - 2;
    column = (column + 4320) % 4320;
    row = std::min(4319, std::max(0, row));
    return Locators::of(column / 240, row / 240, column / 24 % 10, row / 24 % 10, column % 24, row % 24);
}

TEST(PairBatch, EveryHardClassGivesTheOnePairResultsToTheBit) {
    Locators r(17);
    std::vector<Pair> pairs;
    for (int i = 0; i < 4000; ++i) {
        const std::string a = r.any();
        pairs.push_back({a, r.any()});                                   // anywhere
        pairs.push_back({a, r.in_column(a[0] - 'A', a[2] - '0', a[4] - 'A')});  // same meridian
        pairs.push_back({a, opposite(a)});                               // antipodes
        pairs.push_back({a, near(r, a)});                                // short distances
        pairs.push_back({a, near(r, opposite(a))});                      // nearly antipodal
        pairs.push_back({a, a});                                         // same subsquare
        // Either side of the 180-degree meridian, and of 0.
        pairs.push_back({r.in_column(17, 9, 23 - r.below(3)), r.in_column(0, 0, r.below(3))});
        pairs.push_back({r.in_column(8, 9, 23 - r.below(3)), r.in_column(9, 0, r.below(3))});
        // Polar rows, to and across the pole.
        pairs.push_back({r.in_row(17, 9, 23 - r.below(2)), r.in_row(17, 9, 23 - r.below(2))});
        pairs.push_back({r.in_row(0, 0, r.below(2)), r.in_row(0, 0, r.below(2))});
        pairs.push_back({r.in_row(17, 9, 23), r.in_row(0, 0, 0)});
    }
    const char* const rows[][2] = {
        {"NJ50AA", "EJ50AA"}, {"JO01AA", "AD08AX"}, {"RJ99XA", "AJ09AA"}, {"JP07AJ", "JP07BJ"}};
    for (const auto& row : rows) {
        pairs.push_back({row[0], row[1]});
        pairs.push_back({row[1], row[0]});
    }
    // The bound leaves few pairs unproven even among these hard ones: a
    // guard that proved nothing would show here, not in the results.
    EXPECT_LT(expect_same_as_one_pair(pairs), pairs.size() / 100);
}

// Pairs whose bounded value of one step lies so near the rounding of its
// store that it gives another float than the library's: without that
// step's proof their distance or bearing comes out otherwise. Random pairs
// meet one such pair in about a million.
TEST(PairBatch, PairsThatEachProofMustSendStepByStep) {
    const std::vector<Pair> pairs = {
        {"MG61JU", "JN51PR"}, {"GB79AU", "HK58WX"},                        // cosine of the distance
        {"FP01RX", "DP61TI"}, {"MC60CC", "FB52PO"}, {"NA23KT", "MA26SQ"},  // arccosine of the distance
        {"FO70XG", "FI93RR"}, {"MO27XF", "MB85CR"}, {"QR66ND", "BA33KA"},  // cosine of the bearing
        {"QM43XS", "HL35JG"}, {"BG60KR", "CQ25TF"},                        // arccosine of the bearing
    };
    expect_same_as_one_pair(pairs);
}

// Coordinates no locator gives but a data file may hold: beyond the poles
// and the date line, huge, infinite and not a number. The bounded
// functions do not hold their bound out there, so those pairs must go step
// by step and come out as the one pair does.
TEST(PairBatch, OddCoordinatesGiveTheOnePairResults) {
    const float lats[] = {0.0f, 90.0f, -90.0f, 89.99f, 95.0f, -400.0f, 1e30f, INFINITY, NAN};
    const float longs[] = {0.0f, 180.0f, -180.0f, 360.0f, -725.5f, 1e30f, -INFINITY, NAN};
    std::vector<PairEnds> ends;
    std::vector<std::string> names;
    for (const float lat1 : lats) {
        for (const float long1 : longs) {
            for (const float lat2 : lats) {
                for (const float long2 : longs) {
                    ends.push_back(pair_ends(lat1, long1, lat2, long2));
                    names.push_back(std::to_string(lat1) + "," + std::to_string(long1) + " to " +
                                    std::to_string(lat2) + "," + std::to_string(long2));
                }
            }
        }
    }
    expect_same_as_one_pair(ends, names);
}

// The branch-free direction and difference of longitude against the steps
// taken one by one: every pair of locator columns, and odd values a data
// file can hold.
TEST(PairBatch, DirectionAndDifferenceOfLongitudeMatchTheSteps) {
    const LocatorTables& tables = locator_tables();
    for (int a = 0; a < locator_columns; ++a) {
        for (int b = 0; b < locator_columns; ++b) {
            const float l1 = tables.columns[a];
            const float l2 = tables.columns[b];
            if (longitude_pair::westward(l1, l2) != great_circle_steps::is_westward(l1, l2) ||
                bits(longitude_pair::difference(l1, l2)) != bits(great_circle_steps::difference_of_longitude(l1, l2))) {
                FAIL() << "columns " << a << " and " << b;
            }
        }
    }
    const float odd[] = {0.0f, -0.0f, 180.0f, -180.0f, 179.999f, -179.999f, 90.0f, -90.0f, 360.0f, -360.0f,
                         540.0f, 1e30f, -1e30f, 3.4e38f, -3.4e38f, 1e-30f, -1e-30f, INFINITY, -INFINITY, NAN};
    for (const float l1 : odd) {
        for (const float l2 : odd) {
            SCOPED_TRACE(testing::Message() << l1 << " and " << l2);
            EXPECT_EQ(longitude_pair::westward(l1, l2), great_circle_steps::is_westward(l1, l2));
            const float fast = longitude_pair::difference(l1, l2);
            const float steps = great_circle_steps::difference_of_longitude(l1, l2);
            EXPECT_TRUE(bits(fast) == bits(steps) || (std::isnan(fast) && std::isnan(steps))) << fast << " " << steps;
        }
    }
}

// Every row and every column of the tables against the converter run on a
// locator of that row or column.
TEST(LocatorTables, EveryRowAndColumnIsWhatTheConverterGives) {
    const LocatorTables& tables = locator_tables();
    const float degperrad = great_circle_steps::degrees_per_radian();
    for (int field = 0; field < 18; ++field) {
        for (int square = 0; square < 10; ++square) {
            for (int subsquare = 0; subsquare < 24; ++subsquare) {
                const int at = locator_index(field, square, subsquare);
                const LocatorConversion c =
                    convert_locator(Locators::of(field, field, square, square, subsquare, subsquare));
                const great_circle_steps::LatitudeTerms terms = great_circle_steps::latitude_terms(c.loclat, degperrad);
                ASSERT_EQ(bits(tables.rows[at].lat), bits(c.loclat)) << at;
                ASSERT_EQ(bits(tables.columns[at]), bits(c.loclong)) << at;
                ASSERT_EQ(bits(tables.rows[at].terms.rad_lat), bits(terms.rad_lat)) << at;
                ASSERT_EQ(bits(tables.rows[at].terms.cos_lat), bits(terms.cos_lat)) << at;
                ASSERT_EQ(std::bit_cast<uint64_t>(tables.rows[at].terms.sin_lat),
                          std::bit_cast<uint64_t>(terms.sin_lat));
            }
        }
    }
    EXPECT_EQ(tables.rows[locator_index(14, 1, 12)].lat, 51.520832f);  // IO91WM
    EXPECT_EQ(tables.columns[locator_index(8, 9, 22)], -0.125f);
}

}  // namespace

}  // namespace qrb::scoring
