// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/runrecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/changes.h"

namespace qrb::report {

namespace {

using crosscheck::QsoStatus;

// An earlier run's entrant, its QSOs as read from a record: times and
// calls as the record holds them (escaped, so no tab), a repeated QSO,
// a decision, points of every sign.
RunEntrant read_entrant() {
    RunEntrant e{144, "G4AAA", 1, 40, "0123456789abcdef", {}, {}, {}};
    e.qsos = {{"260502 1420", "G4BBB", 12, 20, QsoStatus::confirmed, false},
              {"260502 1420", "G4BBB", 0, 21, QsoStatus::dupe, false},
              {"260502 1431", "ON\\x09X", 0, 22, QsoStatus::not_in_log, true},
              {"", "", -3, 2000000000, QsoStatus::unique, false}};
    return e;
}

// The same entrant in this run's form: its QSOs held only as the record's lines.
RunEntrant as_lines(const RunEntrant& read) {
    RunEntrant e = read;
    e.lines = qso_lines(read);
    e.qsos.clear();
    return e;
}

RunState state_of(const RunEntrant& e) {
    RunState state{"provisional", "rules", {}};
    state.entrants.emplace(entrant_key(e.band, e.call), e);
    return state;
}

// This run's QSOs are held as lines, the earlier run's as records: either
// form gives the other back, the record writes them alike, and they are
// the same results.
TEST(RunRecord, AnEntrantsQsosAreTheSameInEitherForm) {
    const RunEntrant read = read_entrant();
    const RunEntrant lines = as_lines(read);
    EXPECT_EQ(run_qsos(lines), read.qsos);
    EXPECT_EQ(run_qsos(read), read.qsos);
    EXPECT_EQ(qso_lines(lines), qso_lines(read));
    EXPECT_EQ(state_text(state_of(lines)), state_text(state_of(read)));
    EXPECT_TRUE(same_results(state_of(lines), state_of(read)));
    EXPECT_TRUE(changes_between(state_of(read), state_of(lines), edi::CallIdentity{}).empty());
    // And the record read back holds them as they were.
    std::string why;
    const std::optional<RunRecord> back = run_record_of_text(run_record_text({state_of(lines), 5, {}, 0}), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->state.entrants.begin()->second.qsos, read.qsos);
}

// A QSO of this run's lines that moved is found against the earlier run's
// records, and only that one: the decided flag alone makes the results
// differ, but lists no QSO whose status and points stayed.
TEST(RunRecord, AChangeInThisRunsLinesIsFoundAgainstTheEarlierRecords) {
    const RunEntrant read = read_entrant();
    RunEntrant moved = read;
    moved.qsos[1].status = QsoStatus::confirmed;
    moved.qsos[1].points = 12;
    moved.qsos[0].decided = true;
    const RunState after = state_of(as_lines(moved));
    EXPECT_FALSE(same_results(state_of(read), after));
    const auto changes = changes_between(state_of(read), after, edi::CallIdentity{});
    ASSERT_EQ(changes.size(), 1u);
    const EntrantChange& change = changes.begin()->second;
    ASSERT_EQ(change.qsos.size(), 1u);
    ASSERT_TRUE(change.qsos[0].before && change.qsos[0].after);
    EXPECT_EQ(change.qsos[0].before->status, QsoStatus::dupe);
    EXPECT_EQ(change.qsos[0].after->status, QsoStatus::confirmed);
    EXPECT_EQ(change.qsos[0].after->line, 21);
    EXPECT_EQ(change.qsos[0].why, "other logs changed");
}

}  // namespace

}  // namespace qrb::report
