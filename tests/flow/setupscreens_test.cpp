// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/screens.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "flow/titlelogo.h"
#include "tests/support/flowrig.h"

namespace qrb::flow {

namespace {

using StepFn = record::Step (*)(record::Contest&, console::Console&);

// A text expected on the screen: where it stands and in which colours.
struct Shown {
    // Rows and columns count from 1: the logo's first line is expected at row 3, column 8.
    int row;
    int col;
    std::string text;
    // Foreground and background as "4/0", compared with what test::colours gives for the whole run
    // of cells. A line in two colours therefore takes two entries, like a question and its " Y/N".
    std::string colours;
};

// Relies on the order of record::Step: whatever stands from title to perpage_menu counts as a
// set-up screen. homeloc and load_name lie outside that range, which is how walk() comes to stop
// at them and return them. A step moved into or out of the range changes where the walks end.
bool setup_step(record::Step step) { return step >= record::Step::title && step <= record::Step::perpage_menu; }

// Runs the flow's steps from first for as long as they are set-up screens;
// returns the first step beyond them and lists every step run.
record::Step walk(test::FlowRig& rig, record::Step first, const std::string& script,
                  std::vector<record::Step>* visited = nullptr) {
    // The keys for the whole walk are queued before the first step runs, so a key that one screen
    // ignores is used up there and does not reach the next.
    rig.keys.add(script);
    record::Step step = first;
    while (setup_step(step)) {
        // Listed before it runs, so a step in which the script ends, and which therefore never
        // returns, is still in the list.
        if (visited) visited->push_back(step);
        step = run_step(rig.program, step);
    }
    return step;
}

// Runs one step on the keys until they run out, for a look at what it drew.
void draw_only(test::FlowRig& rig, StepFn step, const std::string& script = "<IDLE5>") {
    rig.keys.add(script);
    // Without a key the screen accepts, it goes on polling until the script runs out and throws,
    // which leaves its drawing in place to be looked at. A script holding an accepted key would
    // make the step return and fail here.
    EXPECT_THROW(step(rig.contest, rig.console), test::ScriptEnded);
}

// Every text in place and colour, and every other cell of rows 1 to 24 a
// blank on the blue screen.
void expect_screen(const console::Screen& screen, const std::vector<Shown>& texts) {
    // One larger both ways, so that rows and columns counted from 1 index it directly. The marking
    // below has no range check: a listed text must end within the row.
    bool covered[console::Screen::rows + 1][console::Screen::cols + 1] = {};
    for (const Shown& s : texts) {
        const int length = static_cast<int>(s.text.size());
        EXPECT_EQ(screen.text(s.row, s.col, length), s.text) << "row " << s.row << " col " << s.col;
        EXPECT_EQ(test::colours(screen, s.row, s.col, length), s.colours) << "row " << s.row << " col " << s.col;
        for (int c = s.col; c < s.col + length; ++c) covered[s.row][c] = true;
    }
    // Stops before the last row. Row 25 is the message line, and the tests that care about it
    // check it themselves.
    for (int r = 1; r < console::Screen::rows; ++r)
        for (int c = 1; c <= console::Screen::cols; ++c) {
            if (covered[r][c]) continue;
            const console::Cell& cell = screen.at(r, c);
            // A blank here must also have background 1. The spaces that pad " Continue      " to
            // the length of " Load data file" stand on background 0, so the expected text has to
            // include them or they count as stray.
            EXPECT_TRUE(cell.ch == ' ' && cell.fg == 7 && cell.bg == 1 && !cell.blink)
                << "stray cell at row " << r << " col " << c;
        }
}

// The eleven logo lines take rows 3 to 13, all from column 8; with the three texts below them that
// makes the 14 entries reserved.
std::vector<Shown> title_texts() {
    std::vector<Shown> texts;
    texts.reserve(14);
    for (int i = 0; i < 11; ++i) texts.push_back({3 + i, 8, title_logo()[i], "7/1"});
    texts.push_back({17, 23, std::string(title_notice), "4/0"});
    texts.push_back({19, 31, std::string(title_credit), "3/0"});
    texts.push_back({23, 18, "Press ESC to quit or any other key to continue", "7/0"});
    return texts;
}

// Used for the screen drawn on its own and again for the one reached by declining to quit, so both
// ways in must give the same picture.
const std::vector<Shown> info_texts = {
    {8, 30, "V U V A Z O V I   2 . 2", "7/0"},
    {11, 26, "VHF/UHF contest scoring program", "4/0"},
    {14, 19, "For information please read file 'QRBT22.DOC'", "3/0"},
    {23, 28, "Press any key to continue", "7/0"},
};

// Compares the whole of rows 1 to 24, not just the texts, so a misplaced text fails twice: it is
// missing where it was expected and stray where it landed.
TEST(SetupScreens, EachScreenShowsItsTextsInPlaceAndColour) {
    struct Case {
        const char* name;
        StepFn step;
        std::vector<Shown> texts;
    };
    // Neighbouring entries on a row touch without a gap. "Are you using a printer?" has 24
    // characters from column 26, so " Y/N" starts at column 50, and its leading space already has
    // the second colour.
    const Case cases[] = {
        {"title", title_screen, title_texts()},
        {"information", info_screen, info_texts},
        {"printer question",
         printer_question,
         {{6, 26, "Are you using a printer?", "4/0"}, {6, 50, " Y/N", "7/0"}}},
        {"main menu",
         main_menu,
         {{6, 30, "<1>", "7/0"},
          {6, 33, " Continue      ", "4/0"},
          {8, 30, "<2>", "7/0"},
          {8, 33, " Load data file", "4/0"}}},
        {"band menu",
         band_menu,
         {{6, 32, "Select freq. band", "3/0"},
          {8, 34, "<1>", "7/0"},
          {8, 37, "   50 MHz", "4/0"},
          {10, 34, "<2>", "7/0"},
          {10, 37, "   70 MHz", "4/0"},
          {12, 34, "<3>", "7/0"},
          {12, 37, "  144 MHz", "4/0"},
          {14, 34, "<4>", "7/0"},
          {14, 37, "  432 MHz", "4/0"},
          {16, 34, "<5>", "7/0"},
          {16, 37, " 1296 MHz", "4/0"}}},
        {"scoring menu",
         scoring_menu,
         {{3, 30, "Select scoring system", "3/0"},
          {6, 25, "<1>", "7/0"},
          {6, 28, " For RSGB scoring system:", "4/0"},
          {8, 30, "  0 -  50 km = 1 point ", "4/0"},
          {9, 30, " 51 - 100 km = 3 points", "4/0"},
          {10, 30, "101 - 150 km = 5 points", "4/0"},
          {12, 30, "and pro-rata (max 25 pts on 50 MHz)", "4/0"},
          {15, 25, "<2>", "7/0"},
          {15, 28, " For 1 point per km", "4/0"}}},
        {"page-totals question",
         pagetotals_question,
         {{6, 20, "Do you want a total for each page?", "4/0"}, {6, 54, " Y/N", "7/0"}}},
        {"entries-per-page menu",
         perpage_menu,
         {{6, 30, "How many entries per page?", "3/0"},
          {8, 30, "<1>", "7/0"},
          {8, 33, " For 25 (RSGB contests)", "4/0"},
          {10, 30, "<2>", "7/0"},
          {10, 33, " For 30                ", "4/0"},
          {12, 30, "<3>", "7/0"},
          {12, 33, " For 35                ", "4/0"},
          {14, 30, "<4>", "7/0"},
          {14, 33, " For 40                ", "4/0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlowRig rig;
        // The screen starts with the console's colour at 7/4 and the cursor on the last row, so a
        // step that relied on either instead of setting its own would draw in the wrong place or
        // colour.
        rig.console.setcolour(7, 4);
        rig.console.locate(25, 1);
        rig.console.show("left on row 25", false);
        draw_only(rig, c.step);  // a few idle polls: nothing moves or scrolls
        expect_screen(rig.screen(), c.texts);
        EXPECT_EQ(rig.text(25, 1, 14), "left on row 25");  // clearing spares the message line
    }
}

TEST(SetupScreens, TitleLogoIsElevenLinesOfBlocksWithTheBarsWidest) {
    const auto& logo = title_logo();
    ASSERT_EQ(logo.size(), 11u);
    // The first line sets the measure: the last must be as wide, and the nine between must be
    // narrower but at least 56 wide. With the upper limit of 65, the bar from column 8 ends at
    // column 72 at the latest.
    const size_t bar = logo.front().size();
    EXPECT_EQ(logo.back().size(), bar);
    EXPECT_LE(bar, 65u);
    EXPECT_LE(8 + bar - 1, 80u);  // fits on the row from column 8
    // The bound is written as i + 1 < size so that the last line is left out without subtracting
    // from an unsigned size.
    for (size_t i = 1; i + 1 < logo.size(); ++i) {
        EXPECT_GE(logo[i].size(), 56u) << "line " << i + 1;
        EXPECT_LT(logo[i].size(), bar) << "line " << i + 1;
    }
    for (const std::string& line : logo)
        for (char ch : line) {
            // Where char is signed, byte 219 reads as -37 and would match none of the values
            // below; the cast makes the comparison hold on either kind of platform.
            const auto byte = static_cast<unsigned char>(ch);
            EXPECT_TRUE(byte == ' ' || byte == 219 || byte == 220 || byte == 223) << int(byte);
        }
    // The lengths go with the columns in title_texts(): 36 characters from column 23 leave 22
    // blank on both sides, and 19 from column 31 leave 30 on the left and 31 on the right.
    EXPECT_EQ(title_notice.size(), 36u);
    EXPECT_EQ(title_credit.size(), 19u);

    // QRBTALLY_SHOW_TITLE=1 prints the title screen for a look at the letters.
    if (std::getenv("QRBTALLY_SHOW_TITLE")) {
        // The variable only has to exist; its value is not looked at, so even an empty one prints
        // the screen.
        test::FlowRig rig;
        draw_only(rig, title_screen);
        std::printf("%s", test::screen_dump(rig.screen()).c_str());
    }
}

// Covers the ways out of a screen and the keys it must pass over. In "06<F2><CR>2" the band menu
// ignores the first four keys and leaves on the 2. On the title, ESC opens the quit question,
// which passes over another ESC, x and F2 until N declines; declining goes on to the information
// screen rather than back to the title.
TEST(SetupScreens, KeysLeadToTheirSteps) {
    struct Case {
        const char* name;
        StepFn step;
        const char* keys;
        record::Step next;
    } cases[] = {
        {"title", title_screen, "x", record::Step::info},
        {"title", title_screen, "<IDLE3><F2>", record::Step::info},  // any key, an extended one too
        {"title", title_screen, "<ESC>n", record::Step::info},       // quit declined
        {"title", title_screen, "<ESC><ESC>x<F2>N", record::Step::info},
        {"information", info_screen, "<IDLE>q", record::Step::printer_question},
        {"information", info_screen, "<CR>", record::Step::printer_question},
        {"information", info_screen, "<F2>", record::Step::printer_question},
        {"information", info_screen, "<IDLE><ESC>", record::Step::title},
        {"printer", printer_question, "y", record::Step::main_menu},
        {"printer", printer_question, "N", record::Step::main_menu},
        {"printer", printer_question, "<ESC>", record::Step::info},
        {"printer", printer_question, "x<F2><CR>1<IDLE>n", record::Step::main_menu},
        {"main", main_menu, "1", record::Step::band_menu},
        {"main", main_menu, "2", record::Step::load_name},
        {"main", main_menu, "<ESC>", record::Step::printer_question},
        {"main", main_menu, "03<F2>y<IDLE>2", record::Step::load_name},
        {"band", band_menu, "5", record::Step::scoring_menu},
        {"band", band_menu, "<ESC>", record::Step::main_menu},
        {"band", band_menu, "06<F2><CR>2", record::Step::scoring_menu},
        {"scoring", scoring_menu, "1", record::Step::pagetotals_question},
        {"scoring", scoring_menu, "<ESC>", record::Step::band_menu},
        {"scoring", scoring_menu, "30<F2>2", record::Step::pagetotals_question},
        {"page totals", pagetotals_question, "y", record::Step::perpage_menu},
        {"page totals", pagetotals_question, "n", record::Step::homeloc},
        {"page totals", pagetotals_question, "<ESC>", record::Step::scoring_menu},
        {"page totals", pagetotals_question, "x1<F2><IDLE>N", record::Step::homeloc},
        {"per page", perpage_menu, "4", record::Step::homeloc},
        {"per page", perpage_menu, "<ESC>", record::Step::pagetotals_question},
        {"per page", perpage_menu, "05y<F2>1", record::Step::homeloc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on " + c.keys);
        test::FlowRig rig;
        rig.keys.add(c.keys);
        EXPECT_EQ(c.step(rig.contest, rig.console), c.next);
        EXPECT_EQ(rig.keys.left(), 0u);  // it left on the last key, not before
    }
}

// The stored value is not the key: the scoring menu stores 0 for key 1 and 1 for key 2, and the
// other two menus store the frequency or the number of entries itself.
TEST(SetupScreens, MenusSetTheirFields) {
    struct Case {
        StepFn step;
        const char* key;
        // A pointer to member lets one loop check three different fields, each read from the rig's
        // own contest after the step.
        int16_t record::Contest::*field;
        int16_t value;
    } cases[] = {
        {band_menu, "1", &record::Contest::band, 50},       {band_menu, "2", &record::Contest::band, 70},
        {band_menu, "3", &record::Contest::band, 144},      {band_menu, "4", &record::Contest::band, 432},
        {band_menu, "5", &record::Contest::band, 1296},     {scoring_menu, "1", &record::Contest::scoring, 0},
        {scoring_menu, "2", &record::Contest::scoring, 1},  {perpage_menu, "1", &record::Contest::perpage, 25},
        {perpage_menu, "2", &record::Contest::perpage, 30}, {perpage_menu, "3", &record::Contest::perpage, 35},
        {perpage_menu, "4", &record::Contest::perpage, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        test::FlowRig rig;
        rig.contest.scoring = 7;  // so that 0 shows as written
        rig.keys.add(c.key);
        c.step(rig.contest, rig.console);
        EXPECT_EQ(rig.contest.*c.field, c.value);
    }
}

// The reset comes before the answer, not with it: the case that only idles never gets an answer,
// yet finds both fields cleared. ESC leaves them cleared too, so going back cannot keep an earlier
// yes.
TEST(SetupScreens, PrinterQuestionForgetsEarlierAnswersOnEveryPass) {
    struct Case {
        const char* keys;
        int16_t printeron;
    } cases[] = {
        {"y", 1},
        {"Y", 1},
        {"n", 0},
        {"<ESC>", 0},
        {"<IDLE3>", 0},  // still waiting: no printer yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        test::FlowRig rig;
        // Answers left from an earlier pass. Without them a screen that never touched the fields
        // could pass.
        rig.contest.printeron = 1;
        rig.contest.datafile = "OLD.DAT";
        rig.keys.add(c.keys);
        // The idle case ends by running out of keys and the others by returning; the fields are
        // checked after either.
        try {
            printer_question(rig.contest, rig.console);
        } catch (const test::ScriptEnded&) {
        }
        EXPECT_EQ(rig.contest.printeron, c.printeron);
        EXPECT_EQ(rig.contest.datafile, "");
    }
}

// A yes is stored as "Y" whichever case was typed, while a no keeps its case and ESC is stored as
// its own character. Code that reads pagetotals can compare with "Y" for a yes but must not expect
// "N" for everything else.
TEST(SetupScreens, PageTotalsKeepTheKeyAsPolled) {
    struct Case {
        const char* keys;
        const char* pagetotals;
        record::Step next;
    } cases[] = {
        {"y", "Y", record::Step::perpage_menu},
        {"Y", "Y", record::Step::perpage_menu},
        {"n", "n", record::Step::homeloc},
        {"N", "N", record::Step::homeloc},
        {"<ESC>", "\x1b", record::Step::scoring_menu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        test::FlowRig rig;
        // The question must leave perpage alone even on a yes; its value is set by perpage_menu,
        // the step that follows.
        rig.contest.perpage = 0;
        rig.keys.add(c.keys);
        EXPECT_EQ(pagetotals_question(rig.contest, rig.console), c.next);
        EXPECT_EQ(rig.contest.pagetotals, c.pagetotals);
        EXPECT_EQ(rig.contest.perpage, 0);
        EXPECT_EQ(rig.contest.keyin, "");  // the poll goes straight into pagetotals
    }
}

// Keys that scribble over one drawn cell on the first poll, so that a
// screen drawn again on the next pass shows whether it redraws.
class ScribblingKeys : public console::KeySource {
public:
    ScribblingKeys(const std::string& script, int row, int col) : script_(script), row_(row), col_(col) {}
    // The console takes its key source when it is constructed, so the source has to exist first
    // and is told of the console afterwards. This must happen before the first poll.
    void attach(console::Console& console) { console_ = &console; }
    std::string poll() override {
        // The cell is overwritten before the script is asked, so even a poll that brings no key
        // leaves its mark.
        if (console_ && !scribbled_) console_->screen().at(row_, col_).ch = '#';
        // Set whether or not a console was attached, so a poll made too early uses up the one
        // chance. Scribbling a single time matters: a second '#' after the redraw would hide it.
        scribbled_ = true;
        return script_.poll();
    }
    std::string wait() override { return script_.wait(); }
    void discard() override { script_.discard(); }

private:
    test::ScriptedKeys script_;
    // Not owned; the console must outlive the polling.
    console::Console* console_ = nullptr;
    bool scribbled_ = false;
    int row_;
    int col_;
};

// Traces a screen over several idle passes. The first poll puts '#' on a cell that has been drawn;
// a screen that draws inside its polling loop restores the character on the next pass, while one
// that draws once beforehand keeps the '#' until the script ends.
TEST(SetupScreens, OnlyTitleInformationAndPrinterScreensRedraw) {
    struct Case {
        const char* name;
        StepFn step;
        int row;
        int col;
        // The character the screen itself puts in that cell. For the main menu it is the 1 of
        // "<1>", which starts at column 30, hence column 31.
        char drawn;
        bool redraws;
    } cases[] = {
        {"title", title_screen, 23, 18, 'P', true},
        {"information", info_screen, 8, 30, 'V', true},
        {"printer", printer_question, 6, 26, 'A', true},
        {"main", main_menu, 6, 31, '1', false},
        {"band", band_menu, 6, 32, 'S', false},
        {"scoring", scoring_menu, 3, 30, 'S', false},
        {"page totals", pagetotals_question, 6, 20, 'D', false},
        {"per page", perpage_menu, 6, 30, 'H', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScribblingKeys keys("<IDLE3>", c.row, c.col);
        test::RecordingSpeaker speaker;
        // Built by hand instead of with FlowRig, because the console has to read from the
        // scribbling keys.
        console::Console console(keys, speaker);
        keys.attach(console);
        record::Contest contest;
        EXPECT_THROW(c.step(contest, console), test::ScriptEnded);
        EXPECT_EQ(console.screen().at(c.row, c.col).ch, c.redraws ? c.drawn : '#');
    }
}

// One key per screen except for the space after the 3, which the scoring menu ignores: 3 picks 144
// MHz, the next 1 picks scoring 0, y asks for page totals and 2 picks 30 entries.
TEST(SetupScreensFlow, WalksFromTitleToTheHomeLocator) {
    test::FlowRig rig;
    std::vector<record::Step> visited;
    EXPECT_EQ(walk(rig, record::Step::title, " <CR>y13 1y2", &visited), record::Step::homeloc);
    EXPECT_EQ(visited,
              (std::vector<record::Step>{record::Step::title, record::Step::info, record::Step::printer_question,
                                         record::Step::main_menu, record::Step::band_menu, record::Step::scoring_menu,
                                         record::Step::pagetotals_question, record::Step::perpage_menu}));
    EXPECT_EQ(rig.contest.printeron, 1);
    EXPECT_EQ(rig.contest.band, 144);
    EXPECT_EQ(rig.contest.scoring, 0);
    EXPECT_EQ(rig.contest.pagetotals, "Y");
    EXPECT_EQ(rig.contest.perpage, 30);
    // With no texts listed, each cell of rows 1 to 24 has to be blank on background 1.
    expect_screen(rig.screen(), {});  // handed over on a cleared blue screen
}

// Keys 1, 2, 2 and n: continue, 70 MHz, one point per km, no totals. The walk goes from the
// question straight to the home locator, and perpage keeps its 0.
TEST(SetupScreensFlow, NoPageTotalsSkipsTheEntriesPerPage) {
    test::FlowRig rig;
    std::vector<record::Step> visited;
    EXPECT_EQ(walk(rig, record::Step::main_menu, "122n", &visited), record::Step::homeloc);
    EXPECT_EQ(visited.back(), record::Step::pagetotals_question);
    EXPECT_EQ(rig.contest.band, 70);
    EXPECT_EQ(rig.contest.scoring, 1);
    EXPECT_EQ(rig.contest.pagetotals, "n");
    EXPECT_EQ(rig.contest.perpage, 0);
    expect_screen(rig.screen(), {});
}

// Seven keys lead down to the eighth screen and seven ESC lead back up to the first, where the
// script ends while the title waits. A second ESC on the title would ask about quitting instead.
TEST(SetupScreensFlow, EscLeadsOneScreenBack) {
    test::FlowRig rig;
    std::vector<record::Step> visited;
    // down to the entries per page, then ESC all the way back to the title
    EXPECT_THROW(walk(rig, record::Step::title, "..n111y<ESC><ESC><ESC><ESC><ESC><ESC><ESC>", &visited),
                 test::ScriptEnded);
    // Filled through the pointer, the list survives the exception; walk() had no chance to return
    // anything.
    EXPECT_EQ(visited,
              (std::vector<record::Step>{record::Step::title, record::Step::info, record::Step::printer_question,
                                         record::Step::main_menu, record::Step::band_menu, record::Step::scoring_menu,
                                         record::Step::pagetotals_question, record::Step::perpage_menu,
                                         record::Step::pagetotals_question, record::Step::scoring_menu,
                                         record::Step::band_menu, record::Step::main_menu,
                                         record::Step::printer_question, record::Step::info, record::Step::title}));
}

TEST(SetupScreensFlow, EscOnTitleThenNoShowsTheInformationScreen) {
    test::FlowRig rig;
    // The last idle poll falls on the information screen, so that is what remains to be compared.
    rig.run(record::Step::title, "<ESC><IDLE>n<IDLE>");
    EXPECT_FALSE(rig.quit);
    expect_screen(rig.screen(), info_texts);
    // The question is 18 characters long; 21 columns cover it and a little beyond. The colours are
    // checked as well, because blanks left in the question's 7/4 would still read as spaces.
    EXPECT_EQ(rig.text(25, 1, 21), std::string(21, ' '));  // the question was erased
    EXPECT_EQ(test::colours(rig.screen(), 25, 1, 21), "7/1");
}

// The reference is a title drawn on an untouched rig. Comparing whole cells, row 25 included,
// catches leftovers of the information screen in character or colour.
TEST(SetupScreensFlow, EscOnInformationDrawsTheTitleAgainOnAClearedScreen) {
    test::FlowRig fresh;
    draw_only(fresh, title_screen);

    test::FlowRig rig;
    rig.run(record::Step::title, "x<IDLE><ESC><IDLE>");
    for (int r = 1; r <= console::Screen::rows; ++r)
        for (int c = 1; c <= console::Screen::cols; ++c)
            ASSERT_EQ(rig.screen().at(r, c), fresh.screen().at(r, c)) << "row " << r << " col " << c;
}

// The keys run y to the main menu, ESC to the question, ESC to the information screen, x back to
// the question, n to the main menu and 2 to loading. The later no must win over the earlier yes.
TEST(SetupScreensFlow, PrinterAnsweredYesThenEscAndNoLeavesNoPrinter) {
    test::FlowRig rig;
    // yes, back from the main menu, back to the information screen, and no
    EXPECT_EQ(walk(rig, record::Step::printer_question, "y<ESC><ESC>xn2"), record::Step::load_name);
    EXPECT_EQ(rig.contest.printeron, 0);
    EXPECT_EQ(rig.contest.datafile, "");
}

// 3 stores 144, ESC returns from the scoring menu, and 5 stores 1296 over it; 1 and n then finish
// the walk.
TEST(SetupScreensFlow, BandChosenAgainAfterEscFromScoringReplacesIt) {
    test::FlowRig rig;
    // Set by hand, since the walk starts after the printer question and nothing on its way should
    // change it.
    rig.contest.printeron = 1;
    std::vector<record::Step> visited;
    EXPECT_EQ(walk(rig, record::Step::band_menu, "3<ESC>51n", &visited), record::Step::homeloc);
    EXPECT_EQ(visited,
              (std::vector<record::Step>{record::Step::band_menu, record::Step::scoring_menu, record::Step::band_menu,
                                         record::Step::scoring_menu, record::Step::pagetotals_question}));
    EXPECT_EQ(rig.contest.band, 1296);
    EXPECT_EQ(rig.contest.scoring, 0);
    EXPECT_EQ(rig.contest.printeron, 1);  // nothing else is reset
}

// Once ESC has asked, x and a second ESC are no answer and the question stays; y quits. Rows 1 to
// 24 are then blank on background 0, not the 1 of the set-up screens, while the question still
// stands on row 25.
TEST(SetupScreensFlow, QuitFromTheTitle) {
    test::FlowRig rig;
    rig.run(record::Step::title, "<IDLE3><ESC><IDLE>x<ESC>y");
    EXPECT_TRUE(rig.quit);
    for (int r = 1; r < console::Screen::rows; ++r) {
        EXPECT_EQ(rig.screen().row_text(r), std::string(80, ' ')) << "row " << r;
        EXPECT_EQ(test::colours(rig.screen(), r, 1, 80), "7/0") << "row " << r;
    }
    EXPECT_EQ(rig.text(25, 1, 18), "Quit Qrbtally? Y/N");
    // Columns 1 to 15 hold the question with its trailing space; the "Y/N" from column 16 has a
    // colour of its own.
    EXPECT_EQ(test::colours(rig.screen(), 25, 1, 15), "7/4");
    EXPECT_EQ(test::colours(rig.screen(), 25, 16, 3), "23/4");
}

}  // namespace

}  // namespace qrb::flow
