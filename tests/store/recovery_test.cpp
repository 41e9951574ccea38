// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/recovery.h"

#include <gtest/gtest.h>

#include "log/printedlog.h"
#include "platform/printertarget.h"
#include "record/faulttag.h"
#include "tests/support/flowrig.h"

namespace qrb::store {

namespace {

// Codes without a text of their own give the general message with the number in it. The number has
// a blank before and after it, so ERROR is followed by two blanks and the text ends in one.
TEST(Recovery, DiskMessages) {
    struct Case {
        int16_t code;
        const char* text;
    } cases[] = {
        {53, "Can't find it"},
        {70, "The disk is write protected"},
        {61, "Not enough space on disk"},
        {57, "Disk read/write error"},
        {71, "Disk not in drive"},
        {64, "Illeagal filename"},
        {76, "SOMETHING'S WRONG - ERROR  76 "},
        {62, "SOMETHING'S WRONG - ERROR  62 "},
        {6, "SOMETHING'S WRONG - ERROR  6 "},
    };
    for (const Case& c : cases) EXPECT_EQ(disk_message(c.code), c.text) << c.code;
    // The closing blank counts: 25 characters up to ERROR, then five for the number 62 and its
    // blanks.
    EXPECT_EQ(disk_message(62).size(), 30u);
}

TEST(Recovery, TagsArmTheirHandlerAndResumeTheirStep) {
    struct Case {
        const char* tag;
        bool disk;  // a disk tag, else a printer tag
        record::Step resumes;
    } cases[] = {
        {"fsave", true, record::Step::save_name},
        {"fileload", true, record::Step::load_name},
        {"saveret", true, record::Step::another},
        {"phdetails", false, record::Step::details},
        {"results", false, record::Step::results},
        {"totalscore", false, record::Step::total_score},
    };
    // Each disk case gets the same code 53, so the step to resume can come only from the tag.
    for (const Case& c : cases) {
        test::FlowRig r;
        record::set_errcontext(r.contest, c.tag);
        EXPECT_EQ(r.contest.errcontext, c.tag);
        // Keys before <IDLE> count as typed ahead of the fault and are thrown away. The n comes
        // after it, so it can answer the printer's question.
        r.keys.add("<IDLE>n");
        const record::Step next = c.disk ? disk_fault_handler(r.contest, r.console, 53)
                                                 : printer_fault_handler(r.contest, r.console);
        EXPECT_EQ(next, c.resumes) << c.tag;
        EXPECT_EQ(r.speaker.beeps(), 1) << c.tag;
    }
}

TEST(Recovery, AFaultTheTagIsNotForOffersTheLogMenu) {
    struct Case {
        const char* tag;
        bool disk;  // the fault is a disk fault, else a printer fault
    } cases[] = {
        {"fsave", false}, {"fileload", false}, {"saveret", false},  // disk tags, printer fault
        {"phdetails", true}, {"results", true}, {"totalscore", true},  // printer tags, disk fault
        {"", true}, {"", false}, {"FSAVE", true}, {"Results", false},
    };
    // Tags are compared by exact case, so FSAVE and Results are as unknown as an empty tag, and
    // the log menu is where the user can go on from.
    for (const Case& c : cases) {
        test::FlowRig r;
        record::set_errcontext(r.contest, c.tag);
        r.keys.add("<IDLE>n");
        const record::Step next = c.disk ? disk_fault_handler(r.contest, r.console, 53)
                                 : printer_fault_handler(r.contest, r.console);
        EXPECT_EQ(next, record::Step::log_menu) << c.tag << (c.disk ? " disk" : " printer");
    }
}

TEST(Recovery, PrinterQuestionTakesOnlyYOrN) {
    test::FlowRig r;
    r.contest.printeron = 1;
    record::set_errcontext(r.contest, "results");
    r.keys.add("<IDLE><ESC>x<F2><CR>");
    // The handler keeps waiting after each wrong key, so the script runs out inside it and it
    // never returns a step.
    EXPECT_THROW(printer_fault_handler(r.contest, r.console), test::ScriptEnded);
    EXPECT_EQ(r.text(25, 1, 37), "Printer problem - Cancel printer? Y/N");
    EXPECT_EQ(test::colours(r.screen(), 25, 1, 34), "7/4");
    EXPECT_EQ(test::colours(r.screen(), 25, 35, 3), "23/4");

    test::FlowRig y;
    y.contest.printeron = 1;
    record::set_errcontext(y.contest, "results");
    y.keys.add("<IDLE>y");
    // The step resumed is the same as after an n. The difference is the printer setting, which is
    // now off, so the step runs through without printing.
    EXPECT_EQ(printer_fault_handler(y.contest, y.console), record::Step::results);
    EXPECT_EQ(y.contest.printeron, 0);
    EXPECT_EQ(y.text(25, 1, 37), std::string(37, ' '));
}

// A contest at the another-station prompt with the printer in use.
struct Printing : test::FlowRig {
    Printing() {
        setup(144, "N");
        home("IO91WM");
        contest.printeron = 1;
    }
};

TEST(Recovery, KeptPrinterPrintsTheContactLineAgainFromItsStart) {
    Printing p;
    p.printer.failures = 1;
    // The fault is tied to the bytes and not to a count of writes, so it strikes the contact line
    // whatever was printed before it. With one failure allowed, the second try goes through.
    p.printer.fail_when = [](std::string_view bytes) { return bytes.find("G4ABC") != std::string_view::npos; };
    p.run(record::Step::callsign, "G4ABC<CR>JO01AA<CR><IDLE>n");
    // First and last place being the same means one copy, but also holds when there is none, so
    // the next line is needed too.
    EXPECT_EQ(p.printer.output.find("G4ABC"), p.printer.output.rfind("G4ABC"));  // printed once, after the retry
    EXPECT_NE(p.printer.output.find("G4ABC"), std::string::npos);
    // The step is run again after the fault, yet the 3 points are added once.
    EXPECT_EQ(p.contest.scoresum, 3);
    EXPECT_EQ(p.contest.printeron, 1);
}

TEST(Recovery, CancelledPrinterStopsAllPrinting) {
    Printing p;
    p.printer.failures = 1;
    p.printer.fail_when = [](std::string_view bytes) { return bytes.find("G4ABC") != std::string_view::npos; };
    // After <IDLE> the first y cancels the printer and the second answers "Another station?". At
    // the end n leads to the log menu and 3 to the total score.
    p.run(record::Step::callsign, "G4ABC<CR>JO01AA<CR><IDLE>yyG4XYZ<CR>KN05AA<CR>n3");
    EXPECT_EQ(p.contest.printeron, 0);
    EXPECT_EQ(p.printer.output.find("G4XYZ"), std::string::npos);
    // G4ABC gives 3 as in the test above and G4XYZ gives 67, so the sum is 70.
    EXPECT_EQ(p.contest.scoresum, 70);
    EXPECT_EQ(p.text(15, 63, 5), "   67");
    EXPECT_EQ(p.speaker.beeps(), 2);  // the fault, then the total score without a printer
}

// Keys typed before a fault is on screen answer nothing: a "y" meant for
// "Another station?" leaves the printer's question waiting, and a key meant
// for the prompt leaves the disk's message to be read.
TEST(Recovery, KeysTypedAheadOfAFaultAreThrownAway) {
    // The name prompt as drawn with nothing typed in it. An x that got through would stand in the
    // field.
    const std::string empty_name = "Enter Filename: " + std::string(1, static_cast<char>(254)) + "_";
    struct Case {
        const char* name;
        record::Step from;
        const char* script;
        int16_t disk_code;  // the disk fails with this, else the printer fails
        std::string row25;
        std::string row23;  // from column 2
    } cases[] = {
        {"contact line", record::Step::callsign, "G4ABC<CR>JO01AA<CR>y", 0, "Printer problem - Cancel printer? Y/N",
         std::string(18, ' ')},
        {"quick save", record::Step::another, "<F2>y", 61, "Not enough space on disk", "Another station? Y"},
        {"save", record::Step::save_name, "FULL.DAT<CR>x", 61, "Not enough space on disk", empty_name},
    };
    for (const Case& c : cases) {
        Printing p;
        p.contest.datafile = "CONTEST.DAT";
        p.disk.fail_code = c.disk_code;
        // Code 0 leaves the disk working, so the printer is made to fail instead, once and at its
        // first write.
        if (c.disk_code == 0) {
            p.printer.fail_at = 0;
            p.printer.failures = 1;
        }
        p.run(c.from, c.script);
        // No key may be left over: one still waiting would answer the question as soon as the
        // program read on.
        EXPECT_EQ(p.keys.left(), 0u) << c.name;
        EXPECT_EQ(p.text(25, 1, static_cast<int>(c.row25.size())), c.row25) << c.name;
        EXPECT_EQ(p.text(23, 2, static_cast<int>(c.row23.size())), c.row23) << c.name;
        // In the contact line case a y that got through would have cancelled the printer.
        EXPECT_EQ(p.contest.printeron, 1) << c.name;
        EXPECT_EQ(p.speaker.beeps(), 1) << c.name;
    }
}

TEST(Recovery, HeaderFaultAfterALoadRedrawsTheContactScreen) {
    Printing p;
    p.printer.failures = 1;
    p.printer.fail_at = 0;
    p.run(record::Step::details, "<IDLE>y");
    EXPECT_EQ(p.contest.printeron, 0);
    // The home latitude 51.520832 to three places. It is on the screen only if the step drew it
    // again after the question.
    EXPECT_EQ(p.text(3, 35, 8), " +51.521");
    EXPECT_EQ(p.text(7, 72, 4), "   1");  // on to the callsign step
}

}  // namespace

namespace {

TEST(Recovery, KeptPrinterPrintsTheWholeHeaderAgainAfterWhatWasSent) {
    Printing p;
    p.printer.failures = 1;
    p.printer.fail_at = 2;  // the third line of the header fails
    p.run(record::Step::details, "<IDLE>n");
    std::string header;
    for (const std::string& line : log::header_lines(p.contest)) header += line;
    const std::string sent =
        header.substr(0, log::header_lines(p.contest)[0].size() + log::header_lines(p.contest)[1].size());
    EXPECT_EQ(p.printer.output, sent + header);
    EXPECT_EQ(p.contest.printeron, 1);
    EXPECT_EQ(p.text(7, 72, 4), "   1");
}

TEST(Recovery, TotalScoreFaultAsksAndPrintsTheBlockAgain) {
    Printing p;
    p.contest.qsocount = 4;
    p.contest.scoresum = 80;
    p.printer.failures = 1;
    p.printer.fail_at = 0;
    // The x is no answer, the n keeps the printer, and the last <IDLE> finds the program at the
    // log menu.
    p.run(record::Step::total_score, "<IDLE>xn<IDLE>");
    std::string block;
    for (const std::string& line : log::total_score_lines(p.contest)) block += line;
    // The very first write failed, so nothing went out before the retry and the block is there
    // just once.
    EXPECT_EQ(p.printer.output, block);
    EXPECT_EQ(p.speaker.beeps(), 1);
    EXPECT_EQ(p.text(21, 60, 21), "<1> Save data        ");  // back at the log menu
}

// A real printer target that cannot take a byte.
TEST(Recovery, FullDeviceAsPrinterAsksTheQuestion) {
    // Built by hand because the flow rig brings its own recording printer, and this test needs the
    // real target. The home and band that the rig would set are filled in below.
    record::Contest contest;
    test::ScriptedKeys keys;
    test::RecordingSpeaker speaker;
    console::Console console(keys, speaker);
    // Linux answers each write to this device with "no space left", so the fault comes back for as
    // long as the printer is kept.
    platform::PrinterTarget printer("/dev/full");
    test::MemoryDisk disk;
    flow::Program program{contest, console, printer, disk};
    contest.homeloc = "IO91WM";
    contest.homelat = 51.520832f;
    contest.homelong = -0.125f;
    contest.band = 144;
    contest.printeron = 1;
    keys.add("<IDLE>n<IDLE>y<IDLE>");  // keep it once, then give it up
    EXPECT_THROW(flow::run_flow(program, record::Step::details), test::ScriptEnded);
    // One beep for each fault: the n tries the header again and fails again, the y then ends it.
    // Each question needs its own <IDLE> before the answer.
    EXPECT_EQ(speaker.beeps(), 2);
    EXPECT_EQ(contest.printeron, 0);
    EXPECT_EQ(console.screen().text(7, 72, 4), "   1");  // on to the first contact
}

}  // namespace

}  // namespace qrb::store
