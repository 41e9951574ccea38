// SPDX-License-Identifier: GPL-3.0-or-later
// The steps from a log's claims to its checked score (ScoreSteps): each QSO
// counts in the steps that reach its points, and they add up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crosscheck/checkreport.h"

namespace qrb::crosscheck {

namespace {

// The claims and every step, which make the QSO points checked.
long sum_of(const ScoreSteps& steps) {
    // Steps that take points away hold negative figures, so a plain sum is enough. The square
    // bonus is left out because qso_points does not contain it; the test adds it separately.
    long sum = steps.claimed + steps.below.points + steps.above.points + steps.reinstated.points + steps.voided.points;
    for (int n = 0; n < status_count; ++n) sum += steps.lost[n].points + steps.ruled[n].points;
    return sum;
}

// Sets only these two fields. The cases that need a manager's decision, a time limit or a bonus
// fill in the rest on the result.
Verdict verdict(QsoStatus status, long points) {
    Verdict v;
    v.status = status;
    v.points = points;
    return v;
}

}  // namespace

TEST(ScoreSteps, EachQsoCountsInTheStepsThatReachItsPoints) {
    Verdict reinstated = verdict(QsoStatus::confirmed, 45);  // the check: not-in-log, 0
    reinstated.decided = Verdict::Decided::reinstated;
    // What the check itself found, kept as a number beside the status that counts now. The tally
    // needs it to show the loss first and the points given back after it: 40 claimed, 40 lost, 45
    // reinstated, 45 in the end.
    reinstated.found = static_cast<std::uint8_t>(QsoStatus::not_in_log);
    Verdict voided = verdict(QsoStatus::confirmed, 0);  // the check: confirmed, 80
    voided.decided = Verdict::Decided::voided;
    voided.found = static_cast<std::uint8_t>(QsoStatus::confirmed);
    voided.found_points = 80;
    Verdict outside = verdict(QsoStatus::outside_hours, 0);  // scored 70 before the time limit
    outside.ruled_out = 70;
    // The copy keeps the 70 points ruled out, so the QSO passes through three steps: 70 claimed,
    // 70 lost as a busted call, 70 given back, 70 taken by the time limit, which leaves 0.
    Verdict reinstated_outside = outside;  // reinstated, then outside the hours
    reinstated_outside.decided = Verdict::Decided::reinstated;
    reinstated_outside.found = static_cast<std::uint8_t>(QsoStatus::busted_call);
    Verdict bonus = verdict(QsoStatus::confirmed, 530);
    // The 530 points include this bonus. The QSO itself is worth 30, equal to its claim, so
    // neither below nor above moves.
    bonus.bonus = 500;
    const struct {
        const char* what;
        const char* claimed;
        Verdict verdict;
        // The figures of the steps it counts in.
        long lost, below, above, reinstated, voided, ruled, bonus;
    } cases[] = {
        {"as claimed", "100", verdict(QsoStatus::confirmed, 100), 0, 0, 0, 0, 0, 0, 0},
        {"under its claim", "100", verdict(QsoStatus::confirmed, 90), 0, -10, 0, 0, 0, 0, 0},
        {"over its claim", "100", verdict(QsoStatus::unique, 103), 0, 0, 3, 0, 0, 0, 0},
        {"no claim of its own", "", verdict(QsoStatus::confirmed, 60), 0, 0, 60, 0, 0, 0, 0},
        {"lost", "50", verdict(QsoStatus::not_in_log, 0), -50, 0, 0, 0, 0, 0, 0},
        {"a dupe claimed at 0", "0", verdict(QsoStatus::dupe, 0), 0, 0, 0, 0, 0, 0, 0},
        {"reinstated: lost by the check, given back", "40", reinstated, -40, 0, 0, 45, 0, 0, 0},
        {"void: kept by the check, taken", "80", voided, 0, 0, 0, 0, -80, 0, 0},
        {"outside the hours", "70", outside, 0, 0, 0, 0, 0, -70, 0},
        {"reinstated, then outside the hours", "70", reinstated_outside, -70, 0, 0, 70, 0, -70, 0},
        {"the first in its square", "30", bonus, 0, 0, 0, 0, 0, 0, 500},
    };
    for (const auto& c : cases) {
        ContestLog log;
        log.station.band = 144;
        log.station.locator = "IO91WM";
        log.station.qsos.emplace_back(1, std::nullopt, QsoTexts{"G4BBB", "JO01AA", "", "", "", "", "", c.claimed});
        const LogTally tally = tally_log({}, 0, log, log.station, {c.verdict});
        const ScoreSteps& steps = tally.steps;
        long lost = 0, ruled = 0;
        // Summed over every status, so a case checks how much was lost or ruled out but not under
        // which status it was booked.
        for (int n = 0; n < status_count; ++n) {
            lost += steps.lost[n].points;
            ruled += steps.ruled[n].points;
        }
        EXPECT_EQ(lost, c.lost) << c.what;
        EXPECT_EQ(steps.below.points, c.below) << c.what;
        EXPECT_EQ(steps.above.points, c.above) << c.what;
        EXPECT_EQ(steps.reinstated.points, c.reinstated) << c.what;
        EXPECT_EQ(steps.voided.points, c.voided) << c.what;
        EXPECT_EQ(ruled, c.ruled) << c.what;
        EXPECT_EQ(steps.bonus.points, c.bonus) << c.what;
        // An empty claim counts as unclaimed, while "0" is a claim like any other.
        EXPECT_EQ(steps.unclaimed, *c.claimed ? 0 : 1) << c.what;
        EXPECT_EQ(sum_of(steps), steps.qso_points) << c.what;
        // With the bonus added the steps must reach the log's total: 30 and 500 make 530.
        EXPECT_EQ(steps.qso_points + steps.bonus.points, tally.points) << c.what;
    }
}

}  // namespace qrb::crosscheck
