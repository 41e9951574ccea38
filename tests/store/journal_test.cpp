// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/journal.h"

#include <gtest/gtest.h>

#include <random>

#include "store/companion.h"
#include "store/datafile.h"
#include "tests/support/flowrig.h"

namespace qrb::store {

namespace {

// Three contacts of a contest on 144 MHz (the second a duplicate, the
// third NIL), typed from the home locator on, with a journal.
const std::string three = "IO91WB<CR>G4ABC<CR>IO92AB<CR>yG4ABC<CR>JO01AA<CR>yF6XYZ<CR>nil<CR>";

// A flow rig whose program keeps a journal on the rig's memory disk. Each rig stands for one run
// of the program, told apart by its run id. The disk is part of the base, so it exists before the
// journal that is built on it.
struct Journalled : test::FlowRig {
    explicit Journalled(const std::string& run_id = "run1") : journal(disk, {"QRBTALLY.JNL"}, run_id) {
        program.journal = &journal;
        // Each reading is one more than the last, so contacts counted at different readings get
        // different times, and a time taken anew on recovery would show up in same_contest. The
        // function holds this rig's address, so a rig must stay where it was made.
        program.clock = [this] { return now++; };
    }
    // A program started again on the same disk: what it finds.
    void start_on(const test::MemoryDisk& before) {
        // Only a copy of the files is taken. The earlier rig's disk stays as it was and can be
        // handed to another start.
        disk.files = before.files;
        // The look comes before the start step is run, as that step asks about what the look has
        // found.
        journal.look(names_of());
    }
    std::vector<std::string> names_of() const {
        std::vector<std::string> names;
        // The length is tested first because size() - 4 would wrap round for a shorter name and
        // substr would throw. A journal set aside ends in .BAD and so isn't listed.
        for (const auto& [name, bytes] : disk.files)
            if (name.size() > 4 && name.substr(name.size() - 4) == ".JNL") names.push_back(name);
        return names;
    }
    Journal journal;
    int64_t now = 1799089200;
};

// Rows 8 to 12 of the screen, where the question is.
std::string question_rows(const test::FlowRig& rig) {
    const std::string dump = test::screen_dump(rig.screen());
    const size_t from = dump.find("08|");
    // The cut ends just before the label of row 13, so the newline of row 12 is still in it, as it
    // is in question_of.
    return dump.substr(from, dump.find("13|") - from);
}

// The question's rows for a contest on 144 MHz at IO91WB whose first row is
// the one given.
std::string question_of(const std::string& row8) {
    // The dump has no blanks at the end of a row, so the empty row 11 is its label alone.
    return "08|" + row8 +
           "\n"
           "09|                             (144 MHz, home IO91WB)\n"
           "10|                        were kept when Qrbtally stopped.\n"
           "11|\n"
           "12|                 Take them back and go on with the contest? Y/N\n";
}

// Contacts are numbered from 1, so entry 0 is not compared. The printer setting is left out
// because it is asked for again when a contest is taken back. The times are compared too: they
// must be those of the first typing.
void same_contest(const record::Contest& got, const record::Contest& want) {
    EXPECT_EQ(got.qsocount, want.qsocount);
    for (int n = 1; n <= want.qsocount; ++n) {
        EXPECT_EQ(got.calltable[n], want.calltable[n]) << n;
        EXPECT_EQ(got.details[static_cast<size_t>(n)].locator, want.details[static_cast<size_t>(n)].locator) << n;
        EXPECT_EQ(got.details[static_cast<size_t>(n)].counted_at, want.details[static_cast<size_t>(n)].counted_at);
        EXPECT_EQ(got.details[static_cast<size_t>(n)].points, want.details[static_cast<size_t>(n)].points) << n;
    }
    EXPECT_EQ(got.scoresum, want.scoresum);
    EXPECT_EQ(got.maxdx, want.maxdx);
    EXPECT_EQ(got.pagesum, want.pagesum);
    EXPECT_EQ(got.pageqsos, want.pageqsos);
    EXPECT_EQ(got.band, want.band);
    EXPECT_EQ(got.scoring, want.scoring);
    EXPECT_EQ(got.homeloc, want.homeloc);
    EXPECT_EQ(got.homelat, want.homelat);
    EXPECT_EQ(got.homelong, want.homelong);
    EXPECT_EQ(got.datafile, want.datafile);
}

TEST(Journal, ContactsOfAContestNeverSavedAreTakenBack) {
    Journalled before;
    before.setup(144, "Y", 25);
    before.run(record::Step::homeloc, three);  // the program stops here, at "Another station?"
    ASSERT_EQ(before.contest.qsocount, 3);
    ASSERT_EQ(before.disk.files.count("QRBTALLY.JNL"), 1u);
    EXPECT_EQ(before.disk.appends, 2) << "written whole at the first contact, then added to";

    Journalled after("run2");
    after.start_on(before.disk);
    ASSERT_TRUE(after.journal.offered());
    after.run(record::Step::start, "");
    EXPECT_EQ(question_rows(after), question_of("                   Contacts 1 to 3 of a contest not yet saved"));
    // The question fills columns 18 to 59 and its Y/N stands in columns 61 to 63, in a colour of
    // its own.
    EXPECT_EQ(test::colours(after.screen(), 12, 18, 42), "4/0");
    EXPECT_EQ(test::colours(after.screen(), 12, 61, 3), "7/0");
    // The y takes the contacts back, the n answers the printer question that follows. The third
    // start below answers yy and gets its printer.
    after.run(record::Step::kept_question, "yn");
    same_contest(after.contest, before.contest);
    EXPECT_EQ(after.contest.printeron, 0);
    // Straight to the next contact on the contact screen.
    EXPECT_EQ(after.text(3, 16, 6), "IO91WB");
    EXPECT_EQ(after.text(7, 72, 4), "   4");
    EXPECT_EQ(after.text(18, 32, 8), before.text(18, 32, 8));  // the total shown
    // Its contacts are in no saved file: a stop rescues them.
    EXPECT_EQ(after.contest.checkpoint.unsaved, 1);
    EXPECT_EQ(after.contest.checkpoint.qsocount, 3);

    // The journal goes on from them: a fourth contact, then a third start.
    after.run(record::Step::callsign, "DL1AA<CR>JO40AA<CR>");
    Journalled third("run3");
    third.start_on(after.disk);
    // The journal now holds three contacts of the first run and one of the second. All four must
    // come back from it together.
    third.run(record::Step::start, "yy");
    same_contest(third.contest, after.contest);
    EXPECT_EQ(third.contest.printeron, 1);
    EXPECT_EQ(third.text(7, 72, 4), "   5");
}

TEST(Journal, ContactsAfterASaveComeBackOnTheSavedFile) {
    Journalled before;
    before.setup(144, "N");
    // The n ends the typing of stations and the 1 picks the save at the log menu, which then asks
    // for the name.
    before.run(record::Step::homeloc, three + "n1log.dat<CR><IDLE>");
    EXPECT_EQ(before.disk.files.count("QRBTALLY.JNL"), 0u) << "cleared by the save";
    // The 2 goes back from the log menu to typing contacts. The first callsign follows at once,
    // the second only after a y.
    before.run(record::Step::log_menu, "2DL1AA<CR>JO40AA<CR>yOK1AA<CR>JN79AA<CR>");
    ASSERT_EQ(before.disk.files.count("LOG.DAT.JNL"), 1u) << "beside the data file";

    Journalled after("run2");
    after.start_on(before.disk);
    after.run(record::Step::start, "");
    // Three contacts are in LOG.DAT and two came after it, so the journal offers numbers 4 to 5
    // only.
    EXPECT_EQ(question_rows(after),
              question_of("              Contacts 4 to 5 typed after the last save of LOG.DAT"));
    after.run(record::Step::kept_question, "yn");
    same_contest(after.contest, before.contest);
    EXPECT_EQ(after.contest.details[1].known, 1) << "the saved contacts' details, from the companion file";
    // F2 saves under the data file's name and clears the journal.
    after.run(record::Step::another, "<F2><IDLE>");
    EXPECT_EQ(after.disk.files.count("LOG.DAT.JNL"), 0u);
    // A rig without a journal loads the file, so all five contacts must be in the saved files
    // themselves.
    test::FlowRig loaded;
    loaded.disk.files = after.disk.files;
    loaded.run(record::Step::load_name, "log.dat<CR>");
    same_contest(loaded.contest, before.contest);
}

TEST(Journal, DeclinedItIsSetAsideAndTheProgramStartsAsAlways) {
    Journalled before;
    before.setup(144, "N");
    before.run(record::Step::homeloc, three);
    Journalled after("run2");
    after.start_on(before.disk);
    after.run(record::Step::start, "n<IDLE>");
    EXPECT_EQ(after.disk.files.count("QRBTALLY.JNL"), 0u);
    // The declined journal is renamed, not erased, so its contacts are still on the disk.
    EXPECT_EQ(after.disk.files.count("QRBTALLY.JNL.BAD"), 1u);
    EXPECT_EQ(after.text(23, 18, 46), "Press ESC to quit or any other key to continue");
    EXPECT_EQ(after.contest.qsocount, 0);
    // Keys other than Y and N are not answers.
    Journalled third("run3");
    // The first rig's disk still has its journal: the n above changed only the copy that the
    // second rig took.
    third.start_on(before.disk);
    // The script runs out with the question still on the screen, so none of the three keys was
    // taken as an answer.
    third.run(record::Step::start, "x<ESC><CR>");
    EXPECT_EQ(third.text(12, 18, 42), "Take them back and go on with the contest?");
}

TEST(Journal, NothingIsOfferedWhenThereIsNothingToTakeBack) {
    // Restart and a confirmed quit give the contest up with its journal.
    for (const char* leave : {"n4y", "n5y"}) {
        Journalled before;
        before.setup(144, "N");
        before.run(record::Step::homeloc, three + leave);
        // The whole disk is searched, so a journal left under another name would be found as well.
        EXPECT_TRUE(before.names_of().empty()) << leave;
    }
    Journalled none;
    none.run(record::Step::start, "<IDLE>");
    EXPECT_EQ(none.text(23, 18, 46), "Press ESC to quit or any other key to continue");
}

TEST(Journal, ADamagedJournalNeverPutsAWrongContactIn) {
    Journalled before;
    before.setup(144, "N");
    before.run(record::Step::homeloc, three);
    const std::string good = before.disk.files.at("QRBTALLY.JNL");
    // The first find stops before the first contact's line and the second before the next one, so
    // third_line is where the second contact's line begins. The case that loses a contact cuts
    // from there up to last_line.
    const size_t third_line = good.find("\nqso", good.find("\nqso") + 1) + 1;
    const size_t last_line = good.rfind("\nqso") + 1;
    std::string flipped = good;
    // One bit of one character changes and the length stays the same, so the damage can't be seen
    // from the shape of the line.
    flipped[last_line + 20] ^= 1;
    // The seed is fixed, so the noise is the same in each run of the test.
    std::mt19937 random(7);
    std::string noise(500, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    // Another run with the same band and home locator, whose third line is sound in its own
    // journal. Spliced in after two contacts of the first run it has the right place, yet it must
    // not be taken.
    Journalled other("run9");
    other.setup(144, "N");
    other.run(record::Step::homeloc, "IO91WB<CR>ZZ9ZZ<CR>IO92AB<CR>yZZ8ZZ<CR>IO92AB<CR>yZZ7ZZ<CR>IO92AB<CR>");
    const std::string others = other.disk.files.at("QRBTALLY.JNL");
    // Reading keeps the contacts before the first line that doesn't fit and drops what comes after
    // it. With the second contact lost, the third line is whole but no longer follows on, so 1 is
    // taken and not 2. With no contact left there is nothing to offer.
    const struct {
        const char* what;
        std::string bytes;
        int taken;  // contacts taken back; 0: set aside
    } cases[] = {
        {"whole", good, 3},
        {"the last line cut by a power cut", good.substr(0, good.size() - 9), 2},
        {"the last line changed", flipped, 2},
        {"a line of another run after the second", good.substr(0, last_line) + others.substr(others.rfind("\nqso") + 1), 2},
        {"the second contact lost", good.substr(0, third_line - 1) + good.substr(last_line - 1), 1},
        {"only the first lines", good.substr(0, good.find("\nqso") + 1), 0},
        {"noise", noise, 0},
        {"the header and noise", good.substr(0, good.find('\n') + 1) + noise, 0},
        {"empty", "", 0},
    };
    for (const auto& c : cases) {
        Journalled after("run2");
        after.disk.files["QRBTALLY.JNL"] = c.bytes;
        after.journal.look({"QRBTALLY.JNL"});
        if (c.taken == 0) {
            EXPECT_FALSE(after.journal.offered()) << c.what;
            EXPECT_EQ(after.disk.files.count("QRBTALLY.JNL"), 0u) << c.what;
            // Nothing is offered here, so the checks below would have no contest to read.
            continue;
        }
        // The test has to stop if this fails, as the next line reads through what offered() gives.
        ASSERT_TRUE(after.journal.offered()) << c.what;
        const record::Contest& found = *after.journal.offered()->contest;
        EXPECT_EQ(found.qsocount, c.taken) << c.what;
        // The callsigns are checked as well as the count, so a ZZ call from the other run can't
        // pass for one of these.
        for (int n = 1; n <= c.taken; ++n) EXPECT_EQ(found.calltable[n], before.contest.calltable[n]) << c.what;
    }
    // One that cannot be taken is set aside and said so on row 25.
    Journalled after("run2");
    after.disk.files["QRBTALLY.JNL"] = noise;
    after.journal.look({"QRBTALLY.JNL"});
    // The bytes must be kept just as they were found.
    EXPECT_EQ(after.disk.files.at("QRBTALLY.JNL.BAD"), noise);
    after.run(record::Step::start, "<IDLE>");
    EXPECT_EQ(after.text(25, 1, 31), "A damaged journal was set aside");
}

TEST(Journal, AJournalOnAFileChangedSinceIsSetAside) {
    Journalled before;
    before.setup(144, "N");
    // Three contacts are saved in LOG.DAT and a fourth is only in the journal beside it.
    before.run(record::Step::homeloc, three + "n1log.dat<CR><IDLE>2DL1AA<CR>JO40AA<CR>");
    for (const bool removed : {false, true}) {
        Journalled after("run2");
        after.disk.files = before.disk.files;
        if (removed) {
            after.disk.files.erase("LOG.DAT");
        } else {
            // One byte is overwritten in place, so the length of the file doesn't give the change
            // away.
            after.disk.files["LOG.DAT"][3] = '9';
        }
        after.journal.look({"LOG.DAT.JNL"});
        EXPECT_FALSE(after.journal.offered()) << removed;
        EXPECT_EQ(after.disk.files.count("LOG.DAT.JNL.BAD"), 1u) << removed;
    }
}

TEST(Journal, OneASaveEndedWithoutClearingIsRemovedQuietly) {
    // Killed after the data file was renamed into place, before the
    // journal was cleared: the file holds every contact of the journal.
    Journalled before;
    before.setup(144, "N");
    before.run(record::Step::homeloc, three + "n1log.dat<CR><IDLE>2DL1AA<CR>JO40AA<CR>");
    // The journal is copied before the save clears it and put back afterwards, which leaves the
    // disk as a stop between the two steps would.
    const std::string journal = before.disk.files.at("LOG.DAT.JNL");
    before.run(record::Step::another, "<F2><IDLE>");
    Journalled after("run2");
    after.disk.files = before.disk.files;
    after.disk.files["LOG.DAT.JNL"] = journal;
    EXPECT_FALSE(after.journal.look({"LOG.DAT.JNL"}));
    // Nothing was lost, so the user isn't told of a damaged journal.
    EXPECT_TRUE(after.journal.set_aside().empty());
    EXPECT_EQ(after.disk.files.count("LOG.DAT.JNL"), 0u);
}

TEST(Journal, OneThatCannotBeWrittenIsToldOnceAndTheContestGoesOn) {
    Journalled j;
    j.setup(144, "N");
    // Adding to a file fails while writing one whole still works, so the trouble starts at the
    // second contact.
    j.disk.append_fail_code = 61;
    j.disk.fail_code = 0;
    j.run(record::Step::homeloc, "IO91WB<CR>G4ABC<CR>IO92AB<CR>");
    // The first contact writes the journal whole (replace): it went down.
    EXPECT_EQ(j.text(25, 1, 37), std::string(37, ' '));
    j.run(record::Step::another, "yF6XYZ<CR>JO01AA<CR>");
    EXPECT_EQ(j.text(25, 1, 31), "Crash journal cannot be written");
    EXPECT_EQ(test::colours(j.screen(), 25, 1, 31), "7/4");
    // The contact is worked out and shown although its journal line failed.
    EXPECT_EQ(j.text(15, 37, 5), "   12");  // the result is there
    j.run(record::Step::another, "yDL1AA<CR>JO40AA<CR>");
    EXPECT_EQ(j.text(25, 1, 37), std::string(37, ' ')) << "told once";
    EXPECT_EQ(j.contest.qsocount, 3);
    // The disk mended, the next contact writes the whole journal again.
    j.disk.append_fail_code = 0;
    j.run(record::Step::another, "yOK1AA<CR>JN79AA<CR>");
    Journalled after("run2");
    after.start_on(j.disk);
    ASSERT_TRUE(after.journal.offered());
    // The second and third contacts never got a line of their own. A count of 4 shows that the
    // journal was written afresh, since adding only the last line would have left a gap after the
    // first.
    EXPECT_EQ(after.journal.offered()->contest->qsocount, 4);
}

}  // namespace

}  // namespace qrb::store
