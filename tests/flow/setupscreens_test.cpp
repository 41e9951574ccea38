#include "flow/screens.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "flow/titlelogo.h"
#include "tests/support/flowrig.h"

namespace {

using StepFn = Step (*)(Contest&, Console&);

// A text expected on the screen: where it stands and in which colours.
struct Shown {
    int row;
    int col;
    std::string text;
    std::string colours;
};

bool setupstep(Step step) { return step >= Step::title && step <= Step::perpagemenu; }

// Runs the flow's steps from first for as long as they are set-up screens;
// returns the first step beyond them and lists every step run.
Step walk(FlowRig& rig, Step first, const std::string& script, std::vector<Step>* visited = nullptr) {
    rig.keys.add(script);
    Step step = first;
    while (setupstep(step)) {
        if (visited) visited->push_back(step);
        step = runstep(rig.program, step);
    }
    return step;
}

// Runs one step on the keys until they run out, for a look at what it drew.
void drawonly(FlowRig& rig, StepFn step, const std::string& script = "<IDLE5>") {
    rig.keys.add(script);
    EXPECT_THROW(step(rig.contest, rig.console), ScriptEnded);
}

// Every text in place and colour, and every other cell of rows 1 to 24 a
// blank on the blue screen.
void expectscreen(const Screen& screen, const std::vector<Shown>& texts) {
    bool covered[Screen::rows + 1][Screen::cols + 1] = {};
    for (const Shown& s : texts) {
        const int length = static_cast<int>(s.text.size());
        EXPECT_EQ(screen.text(s.row, s.col, length), s.text) << "row " << s.row << " col " << s.col;
        EXPECT_EQ(colours(screen, s.row, s.col, length), s.colours) << "row " << s.row << " col " << s.col;
        for (int c = s.col; c < s.col + length; ++c) covered[s.row][c] = true;
    }
    for (int r = 1; r < Screen::rows; ++r)
        for (int c = 1; c <= Screen::cols; ++c) {
            if (covered[r][c]) continue;
            const Cell& cell = screen.at(r, c);
            EXPECT_TRUE(cell.ch == ' ' && cell.fg == 7 && cell.bg == 1 && !cell.blink)
                << "stray cell at row " << r << " col " << c;
        }
}

std::vector<Shown> titletexts() {
    std::vector<Shown> texts;
    texts.reserve(14);
    for (int i = 0; i < 11; ++i) texts.push_back({3 + i, 8, titlelogo()[i], "7/1"});
    texts.push_back({17, 23, std::string(titlenotice), "4/0"});
    texts.push_back({19, 31, std::string(titlecredit), "3/0"});
    texts.push_back({23, 18, "Press ESC to quit or any other key to continue", "7/0"});
    return texts;
}

const std::vector<Shown> infotexts = {
    {8, 30, "V U V A Z O V I   2 . 2", "7/0"},
    {11, 26, "VHF/UHF contest scoring program", "4/0"},
    {14, 19, "For information please read file 'QRBT22.DOC'", "3/0"},
    {23, 28, "Press any key to continue", "7/0"},
};

TEST(SetupScreens, EachScreenShowsItsTextsInPlaceAndColour) {
    struct Case {
        const char* name;
        StepFn step;
        std::vector<Shown> texts;
    };
    const Case cases[] = {
        {"title", titlescreen, titletexts()},
        {"information", infoscreen, infotexts},
        {"printer question",
         printerquestion,
         {{6, 26, "Are you using a printer?", "4/0"}, {6, 50, " Y/N", "7/0"}}},
        {"main menu",
         mainmenu,
         {{6, 30, "<1>", "7/0"},
          {6, 33, " Continue      ", "4/0"},
          {8, 30, "<2>", "7/0"},
          {8, 33, " Load data file", "4/0"}}},
        {"band menu",
         bandmenu,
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
         scoringmenu,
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
         pagetotalsquestion,
         {{6, 20, "Do you want a total for each page?", "4/0"}, {6, 54, " Y/N", "7/0"}}},
        {"entries-per-page menu",
         perpagemenu,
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
        FlowRig rig;
        rig.console.setcolour(7, 4);
        rig.console.locate(25, 1);
        rig.console.show("left on row 25", false);
        drawonly(rig, c.step);  // a few idle polls: nothing moves or scrolls
        expectscreen(rig.screen(), c.texts);
        EXPECT_EQ(rig.text(25, 1, 14), "left on row 25");  // clearing spares the message line
    }
}

TEST(SetupScreens, TitleLogoIsElevenLinesOfBlocksWithTheBarsWidest) {
    const auto& logo = titlelogo();
    ASSERT_EQ(logo.size(), 11u);
    const size_t bar = logo.front().size();
    EXPECT_EQ(logo.back().size(), bar);
    EXPECT_LE(bar, 65u);
    EXPECT_LE(8 + bar - 1, 80u);  // fits on the row from column 8
    for (size_t i = 1; i + 1 < logo.size(); ++i) {
        EXPECT_GE(logo[i].size(), 56u) << "line " << i + 1;
        EXPECT_LT(logo[i].size(), bar) << "line " << i + 1;
    }
    for (const std::string& line : logo)
        for (char ch : line) {
            const auto byte = static_cast<unsigned char>(ch);
            EXPECT_TRUE(byte == ' ' || byte == 219 || byte == 220 || byte == 223) << int(byte);
        }
    EXPECT_EQ(titlenotice.size(), 36u);
    EXPECT_EQ(titlecredit.size(), 19u);

    // QRBTALLY_SHOW_TITLE=1 prints the title screen for a look at the letters.
    if (std::getenv("QRBTALLY_SHOW_TITLE")) {
        FlowRig rig;
        drawonly(rig, titlescreen);
        std::printf("%s", screendump(rig.screen()).c_str());
    }
}

TEST(SetupScreens, KeysLeadToTheirSteps) {
    struct Case {
        const char* name;
        StepFn step;
        const char* keys;
        Step next;
    } cases[] = {
        {"title", titlescreen, "x", Step::info},
        {"title", titlescreen, "<IDLE3><F2>", Step::info},  // any key, an extended one too
        {"title", titlescreen, "<ESC>n", Step::info},       // quit declined
        {"title", titlescreen, "<ESC><ESC>x<F2>N", Step::info},
        {"information", infoscreen, "<IDLE>q", Step::printerq},
        {"information", infoscreen, "<CR>", Step::printerq},
        {"information", infoscreen, "<F2>", Step::printerq},
        {"information", infoscreen, "<IDLE><ESC>", Step::title},
        {"printer", printerquestion, "y", Step::mainmenu},
        {"printer", printerquestion, "N", Step::mainmenu},
        {"printer", printerquestion, "<ESC>", Step::info},
        {"printer", printerquestion, "x<F2><CR>1<IDLE>n", Step::mainmenu},
        {"main", mainmenu, "1", Step::bandmenu},
        {"main", mainmenu, "2", Step::loadname},
        {"main", mainmenu, "<ESC>", Step::printerq},
        {"main", mainmenu, "03<F2>y<IDLE>2", Step::loadname},
        {"band", bandmenu, "5", Step::scoringmenu},
        {"band", bandmenu, "<ESC>", Step::mainmenu},
        {"band", bandmenu, "06<F2><CR>2", Step::scoringmenu},
        {"scoring", scoringmenu, "1", Step::pagetotalsq},
        {"scoring", scoringmenu, "<ESC>", Step::bandmenu},
        {"scoring", scoringmenu, "30<F2>2", Step::pagetotalsq},
        {"page totals", pagetotalsquestion, "y", Step::perpagemenu},
        {"page totals", pagetotalsquestion, "n", Step::homeloc},
        {"page totals", pagetotalsquestion, "<ESC>", Step::scoringmenu},
        {"page totals", pagetotalsquestion, "x1<F2><IDLE>N", Step::homeloc},
        {"per page", perpagemenu, "4", Step::homeloc},
        {"per page", perpagemenu, "<ESC>", Step::pagetotalsq},
        {"per page", perpagemenu, "05y<F2>1", Step::homeloc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on " + c.keys);
        FlowRig rig;
        rig.keys.add(c.keys);
        EXPECT_EQ(c.step(rig.contest, rig.console), c.next);
        EXPECT_EQ(rig.keys.left(), 0u);  // it left on the last key, not before
    }
}

TEST(SetupScreens, MenusSetTheirFields) {
    struct Case {
        StepFn step;
        const char* key;
        int16_t Contest::*field;
        int16_t value;
    } cases[] = {
        {bandmenu, "1", &Contest::band, 50},       {bandmenu, "2", &Contest::band, 70},
        {bandmenu, "3", &Contest::band, 144},      {bandmenu, "4", &Contest::band, 432},
        {bandmenu, "5", &Contest::band, 1296},     {scoringmenu, "1", &Contest::scoring, 0},
        {scoringmenu, "2", &Contest::scoring, 1},  {perpagemenu, "1", &Contest::perpage, 25},
        {perpagemenu, "2", &Contest::perpage, 30}, {perpagemenu, "3", &Contest::perpage, 35},
        {perpagemenu, "4", &Contest::perpage, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        FlowRig rig;
        rig.contest.scoring = 7;  // so that 0 shows as written
        rig.keys.add(c.key);
        c.step(rig.contest, rig.console);
        EXPECT_EQ(rig.contest.*c.field, c.value);
    }
}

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
        FlowRig rig;
        rig.contest.printeron = 1;
        rig.contest.datafile = "OLD.DAT";
        rig.keys.add(c.keys);
        try {
            printerquestion(rig.contest, rig.console);
        } catch (const ScriptEnded&) {
        }
        EXPECT_EQ(rig.contest.printeron, c.printeron);
        EXPECT_EQ(rig.contest.datafile, "");
    }
}

TEST(SetupScreens, PageTotalsKeepTheKeyAsPolled) {
    struct Case {
        const char* keys;
        const char* pagetotals;
        Step next;
    } cases[] = {
        {"y", "Y", Step::perpagemenu},
        {"Y", "Y", Step::perpagemenu},
        {"n", "n", Step::homeloc},
        {"N", "N", Step::homeloc},
        {"<ESC>", "\x1b", Step::scoringmenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        FlowRig rig;
        rig.contest.perpage = 0;
        rig.keys.add(c.keys);
        EXPECT_EQ(pagetotalsquestion(rig.contest, rig.console), c.next);
        EXPECT_EQ(rig.contest.pagetotals, c.pagetotals);
        EXPECT_EQ(rig.contest.perpage, 0);
        EXPECT_EQ(rig.contest.keyin, "");  // the poll goes straight into pagetotals
    }
}

// Keys that scribble over one drawn cell on the first poll, so that a
// screen drawn again on the next pass shows whether it redraws.
class ScribblingKeys : public KeySource {
public:
    ScribblingKeys(const std::string& script, int row, int col) : script_(script), row_(row), col_(col) {}
    void attach(Console& console) { console_ = &console; }
    std::string poll() override {
        if (console_ && !scribbled_) console_->screen().at(row_, col_).ch = '#';
        scribbled_ = true;
        return script_.poll();
    }
    std::string wait() override { return script_.wait(); }

private:
    ScriptedKeys script_;
    Console* console_ = nullptr;
    bool scribbled_ = false;
    int row_;
    int col_;
};

TEST(SetupScreens, OnlyTitleInformationAndPrinterScreensRedraw) {
    struct Case {
        const char* name;
        StepFn step;
        int row;
        int col;
        char drawn;
        bool redraws;
    } cases[] = {
        {"title", titlescreen, 23, 18, 'P', true},
        {"information", infoscreen, 8, 30, 'V', true},
        {"printer", printerquestion, 6, 26, 'A', true},
        {"main", mainmenu, 6, 31, '1', false},
        {"band", bandmenu, 6, 32, 'S', false},
        {"scoring", scoringmenu, 3, 30, 'S', false},
        {"page totals", pagetotalsquestion, 6, 20, 'D', false},
        {"per page", perpagemenu, 6, 30, 'H', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScribblingKeys keys("<IDLE3>", c.row, c.col);
        RecordingSpeaker speaker;
        Console console(keys, speaker);
        keys.attach(console);
        Contest contest;
        EXPECT_THROW(c.step(contest, console), ScriptEnded);
        EXPECT_EQ(console.screen().at(c.row, c.col).ch, c.redraws ? c.drawn : '#');
    }
}

TEST(SetupScreensFlow, WalksFromTitleToTheHomeLocator) {
    FlowRig rig;
    std::vector<Step> visited;
    EXPECT_EQ(walk(rig, Step::title, " <CR>y13 1y2", &visited), Step::homeloc);
    EXPECT_EQ(visited, (std::vector<Step>{Step::title, Step::info, Step::printerq, Step::mainmenu,
                                          Step::bandmenu, Step::scoringmenu, Step::pagetotalsq,
                                          Step::perpagemenu}));
    EXPECT_EQ(rig.contest.printeron, 1);
    EXPECT_EQ(rig.contest.band, 144);
    EXPECT_EQ(rig.contest.scoring, 0);
    EXPECT_EQ(rig.contest.pagetotals, "Y");
    EXPECT_EQ(rig.contest.perpage, 30);
    expectscreen(rig.screen(), {});  // handed over on a cleared blue screen
}

TEST(SetupScreensFlow, NoPageTotalsSkipsTheEntriesPerPage) {
    FlowRig rig;
    std::vector<Step> visited;
    EXPECT_EQ(walk(rig, Step::mainmenu, "122n", &visited), Step::homeloc);
    EXPECT_EQ(visited.back(), Step::pagetotalsq);
    EXPECT_EQ(rig.contest.band, 70);
    EXPECT_EQ(rig.contest.scoring, 1);
    EXPECT_EQ(rig.contest.pagetotals, "n");
    EXPECT_EQ(rig.contest.perpage, 0);
    expectscreen(rig.screen(), {});
}

TEST(SetupScreensFlow, EscLeadsOneScreenBack) {
    FlowRig rig;
    std::vector<Step> visited;
    // down to the entries per page, then ESC all the way back to the title
    EXPECT_THROW(walk(rig, Step::title, "..n111y<ESC><ESC><ESC><ESC><ESC><ESC><ESC>", &visited), ScriptEnded);
    EXPECT_EQ(visited, (std::vector<Step>{Step::title, Step::info, Step::printerq, Step::mainmenu,
                                          Step::bandmenu, Step::scoringmenu, Step::pagetotalsq,
                                          Step::perpagemenu, Step::pagetotalsq, Step::scoringmenu,
                                          Step::bandmenu, Step::mainmenu, Step::printerq, Step::info,
                                          Step::title}));
}

TEST(SetupScreensFlow, EscOnTitleThenNoShowsTheInformationScreen) {
    FlowRig rig;
    rig.run(Step::title, "<ESC><IDLE>n<IDLE>");
    EXPECT_FALSE(rig.quit);
    expectscreen(rig.screen(), infotexts);
    EXPECT_EQ(rig.text(25, 1, 21), std::string(21, ' '));  // the question was erased
    EXPECT_EQ(colours(rig.screen(), 25, 1, 21), "7/1");
}

TEST(SetupScreensFlow, EscOnInformationDrawsTheTitleAgainOnAClearedScreen) {
    FlowRig fresh;
    drawonly(fresh, titlescreen);

    FlowRig rig;
    rig.run(Step::title, "x<IDLE><ESC><IDLE>");
    for (int r = 1; r <= Screen::rows; ++r)
        for (int c = 1; c <= Screen::cols; ++c)
            ASSERT_EQ(rig.screen().at(r, c), fresh.screen().at(r, c)) << "row " << r << " col " << c;
}

TEST(SetupScreensFlow, PrinterAnsweredYesThenEscAndNoLeavesNoPrinter) {
    FlowRig rig;
    // yes, back from the main menu, back to the information screen, and no
    EXPECT_EQ(walk(rig, Step::printerq, "y<ESC><ESC>xn2"), Step::loadname);
    EXPECT_EQ(rig.contest.printeron, 0);
    EXPECT_EQ(rig.contest.datafile, "");
}

TEST(SetupScreensFlow, BandChosenAgainAfterEscFromScoringReplacesIt) {
    FlowRig rig;
    rig.contest.printeron = 1;
    std::vector<Step> visited;
    EXPECT_EQ(walk(rig, Step::bandmenu, "3<ESC>51n", &visited), Step::homeloc);
    EXPECT_EQ(visited, (std::vector<Step>{Step::bandmenu, Step::scoringmenu, Step::bandmenu,
                                          Step::scoringmenu, Step::pagetotalsq}));
    EXPECT_EQ(rig.contest.band, 1296);
    EXPECT_EQ(rig.contest.scoring, 0);
    EXPECT_EQ(rig.contest.printeron, 1);  // nothing else is reset
}

TEST(SetupScreensFlow, QuitFromTheTitle) {
    FlowRig rig;
    rig.run(Step::title, "<IDLE3><ESC><IDLE>x<ESC>y");
    EXPECT_TRUE(rig.quit);
    for (int r = 1; r < Screen::rows; ++r) {
        EXPECT_EQ(rig.screen().rowtext(r), std::string(80, ' ')) << "row " << r;
        EXPECT_EQ(colours(rig.screen(), r, 1, 80), "7/0") << "row " << r;
    }
    EXPECT_EQ(rig.text(25, 1, 18), "Quit Qrbtally? Y/N");
    EXPECT_EQ(colours(rig.screen(), 25, 1, 15), "7/4");
    EXPECT_EQ(colours(rig.screen(), 25, 16, 3), "23/4");
}

}  // namespace
