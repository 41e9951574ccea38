// SPDX-License-Identifier: GPL-3.0-or-later
// Before a device operation, which can take time, the screen is shown as the
// step has drawn it: what it says meanwhile is seen while it is true.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/presentingdevices.h"

#include "tests/support/flowrig.h"

namespace qrb::flow {

namespace {

struct Contesting : test::FlowRig {
    Contesting() {
        setup(144, "Y", 25);
        home("IO91WB");
    }
    // The frames shown while the disk or printer was busy that hold a text.
    long shown_with(const std::string& text) const {
        return std::count_if(display.frames.begin(), display.frames.end(),
                             [&](const std::string& frame) { return frame.find(text) != std::string::npos; });
    }
};

// Row n of a dump, as screen_dump writes it.
std::string row(const std::string& frame, int n) {
    const std::string label = (n < 10 ? "0" : "") + std::to_string(n) + "|";
    const size_t at = frame.find(label);
    return frame.substr(at + label.size(), frame.find('\n', at) - at - label.size());
}

TEST(Presenting, SavingDataAndTheFinishedNameAreShownDuringTheSave) {
    Contesting c;
    c.run(record::Step::log_menu, "1log.dat<CR><IDLE>");
    ASSERT_EQ(c.disk.files.count("LOG.DAT"), 1u);
    // Shown before the contacts' companion file, and the same before the
    // data file.
    ASSERT_EQ(c.display.frames.size(), 2u);
    EXPECT_EQ(c.display.frames[1], c.display.frames[0]);
    const std::string& frame = c.display.frames[0];
    EXPECT_EQ(row(frame, 25).substr(0, 11), "Saving data");
    EXPECT_EQ(row(frame, 23), " Enter Filename: LOG.DAT") << "upper case, no cursor mark";
}

TEST(Presenting, LoadingDataIsShownDuringTheLoad) {
    Contesting saved;
    saved.run(record::Step::log_menu, "1log.dat<CR><IDLE>");
    test::FlowRig c;
    c.disk.files = saved.disk.files;
    c.run(record::Step::load_name, "log.dat<CR>");
    ASSERT_FALSE(c.display.frames.empty());
    EXPECT_EQ(row(c.display.frames[0], 25).substr(0, 12), "Loading data");
    EXPECT_EQ(row(c.display.frames[0], 23), " Enter Filename: LOG.DAT");
}

TEST(Presenting, EachLineToThePrinterFollowsAShownScreen) {
    Contesting c;
    c.contest.printeron = 1;
    c.run(record::Step::details, "G4ABC<CR>jo01aa<CR>");
    EXPECT_EQ(c.printer.calls, static_cast<int>(c.display.frames.size()));
    // The contact line is printed with the finished locator field on screen.
    EXPECT_GE(c.shown_with("Other Station Locator: JO01AA"), 1);
    EXPECT_EQ(c.shown_with("jo01aa"), 0);
}

// A line that keeps the program waiting says so on row 25; once it is
// printed, row 25 and everything drawn after are as they would have been.
TEST(Presenting, ALineThatWaitsForThePrinterSaysSoUntilItIsPrinted) {
    Contesting saved;
    saved.run(record::Step::log_menu, "1log.dat<CR><IDLE>");
    test::FlowRig waited;
    test::FlowRig straight;
    for (test::FlowRig* c : {&waited, &straight}) {
        c->disk.files = saved.disk.files;
        c->contest.printeron = 1;
    }
    waited.printer.stalls = 2;  // the first two header lines
    waited.run(record::Step::load_name, "log.dat<CR>G4ABC<CR>JO01AA<CR>");
    straight.run(record::Step::load_name, "log.dat<CR>G4ABC<CR>JO01AA<CR>");
    std::vector<std::string> notes;
    for (const std::string& frame : waited.display.frames)
        if (row(frame, 25).starts_with(printer_wait_note)) notes.push_back(row(frame, 25));
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], printer_wait_note) << "what stood on row 25 is blanked under the note";
    EXPECT_EQ(waited.printer.output, straight.printer.output);
    EXPECT_EQ(waited.text(25, 1, 12), "Loading data");  // still there, as without the wait
    EXPECT_TRUE(waited.screen() == straight.screen()) << test::screen_dump(waited.screen());
    EXPECT_EQ(waited.console.row(), straight.console.row());
    EXPECT_EQ(waited.console.col(), straight.console.col());
}

TEST(Presenting, NothingIsShownWithoutADeviceOperation) {
    Contesting c;
    c.run(record::Step::callsign, "G4ABC<CR>JO01AA<CR>y");
    EXPECT_TRUE(c.display.frames.empty());
}

}  // namespace

}  // namespace qrb::flow
