#include "flow/screens.h"

#include <array>
#include <string_view>

#include "console/confirm.h"
#include "flow/titlelogo.h"
#include "text/ascii.h"

namespace {

const std::string esc(1, key::esc);

// Every screen here starts on the blue screen.
void openscreen(Console& console) {
    console.setcolour(7, 1);
    console.cls();
}

// A menu item: its key label in white, then its text in red.
void showitem(Console& console, int row, int col, std::string_view label, std::string_view text) {
    console.locate(row, col);
    console.setcolour(7, 0);
    console.show(label, false);
    console.setcolour(4, 0);
    console.show(text, true);
}

// A question in red followed by " Y/N" in white.
void showquestion(Console& console, int row, int col, std::string_view question) {
    console.locate(row, col);
    console.setcolour(4, 0);
    console.show(question, false);
    console.setcolour(7, 0);
    console.show(" Y/N", true);
}

// Polls without drawing until the key is a digit 1 to count, returned as a
// number, or ESC, returned as 0. Digits count as typed; every other key,
// an extended one included, is passed over.
int pollmenu(Contest& contest, Console& console, int count) {
    for (;;) {
        contest.keyin = console.pollkey();
        if (contest.keyin == esc) return 0;
        if (contest.keyin.size() == 1 && contest.keyin[0] >= '1' && contest.keyin[0] < '1' + count)
            return contest.keyin[0] - '0';
    }
}

struct Choice {
    std::string_view label;
    std::string_view text;
    int16_t value;
};

// Items one under the other, every second row from firstrow.
template <size_t n>
void showchoices(Console& console, int firstrow, int col, const std::array<Choice, n>& choices) {
    for (size_t i = 0; i < n; ++i)
        showitem(console, firstrow + 2 * static_cast<int>(i), col, choices[i].label, choices[i].text);
}

constexpr std::array<Choice, 5> bands = {{
    {"<1>", "   50 MHz", 50},
    {"<2>", "   70 MHz", 70},
    {"<3>", "  144 MHz", 144},
    {"<4>", "  432 MHz", 432},
    {"<5>", " 1296 MHz", 1296},
}};

constexpr std::array<Choice, 4> pagesizes = {{
    {"<1>", " For 25 (RSGB contests)", 25},
    {"<2>", " For 30                ", 30},
    {"<3>", " For 35                ", 35},
    {"<4>", " For 40                ", 40},
}};

void drawtitle(Console& console) {
    console.setcolour(7, 1);
    const auto& logo = titlelogo();
    for (size_t i = 0; i < logo.size(); ++i) {
        console.locate(3 + static_cast<int>(i), 8);
        console.show(logo[i], true);
    }
    showat(console, 17, 23, 4, 0, titlenotice);
    showat(console, 19, 31, 3, 0, titlecredit);
    showat(console, 23, 18, 7, 0, "Press ESC to quit or any other key to continue");
}

void drawinfo(Console& console) {
    showat(console, 8, 30, 7, 0, "V U V A Z O V I   2 . 2");
    showat(console, 11, 26, 4, 0, "VHF/UHF contest scoring program");
    showat(console, 14, 19, 3, 0, "For information please read file 'QRBT22.DOC'");
    showat(console, 23, 28, 7, 0, "Press any key to continue");
}

// Opens the screen and draws it again on every poll until a key comes.
void redrawuntilkey(Contest& contest, Console& console, void (*draw)(Console&)) {
    openscreen(console);
    do {
        draw(console);
        contest.keyin = console.pollkey();
    } while (contest.keyin.empty());
}

}  // namespace

Step titlescreen(Contest& contest, Console& console) {
    redrawuntilkey(contest, console, drawtitle);
    if (contest.keyin == esc) confirm(contest, console);  // returns only when declined
    return Step::info;
}

Step infoscreen(Contest& contest, Console& console) {
    redrawuntilkey(contest, console, drawinfo);
    console.cls();
    return contest.keyin == esc ? Step::title : Step::printerq;
}

Step printerquestion(Contest& contest, Console& console) {
    openscreen(console);
    for (;;) {
        showquestion(console, 6, 26, "Are you using a printer?");
        // Nothing of an earlier answer survives a pass: no printer and no
        // data file until this question is answered yes.
        contest.printeron = 0;
        contest.datafile = "";
        contest.keyin = console.pollkey();
        const std::string answer = uppercase(contest.keyin);
        if (answer == "Y") {
            contest.printeron = 1;
            console.cls();
            return Step::mainmenu;
        }
        if (answer == "N") {
            console.cls();
            return Step::mainmenu;
        }
        if (answer == esc) {
            console.cls();
            return Step::info;
        }
    }
}

Step mainmenu(Contest& contest, Console& console) {
    openscreen(console);
    showitem(console, 6, 30, "<1>", " Continue      ");
    showitem(console, 8, 30, "<2>", " Load data file");
    switch (pollmenu(contest, console, 2)) {
        case 1: return Step::bandmenu;
        case 2: return Step::loadname;
        default: console.cls(); return Step::printerq;
    }
}

Step bandmenu(Contest& contest, Console& console) {
    openscreen(console);
    showat(console, 6, 32, 3, 0, "Select freq. band");
    showchoices(console, 8, 34, bands);
    const int choice = pollmenu(contest, console, static_cast<int>(bands.size()));
    if (choice == 0) {
        console.cls();
        return Step::mainmenu;
    }
    contest.band = bands[choice - 1].value;
    return Step::scoringmenu;
}

Step scoringmenu(Contest& contest, Console& console) {
    openscreen(console);
    showat(console, 3, 30, 3, 0, "Select scoring system");
    showitem(console, 6, 25, "<1>", " For RSGB scoring system:");
    showat(console, 8, 30, 4, 0, "  0 -  50 km = 1 point ");
    showat(console, 9, 30, 4, 0, " 51 - 100 km = 3 points");
    showat(console, 10, 30, 4, 0, "101 - 150 km = 5 points");
    showat(console, 12, 30, 4, 0, "and pro-rata (max 25 pts on 50 MHz)");
    showitem(console, 15, 25, "<2>", " For 1 point per km");
    const int choice = pollmenu(contest, console, 2);
    if (choice == 0) return Step::bandmenu;
    contest.scoring = static_cast<int16_t>(choice - 1);
    console.cls();
    return Step::pagetotalsq;
}

Step pagetotalsquestion(Contest& contest, Console& console) {
    openscreen(console);
    showquestion(console, 6, 20, "Do you want a total for each page?");
    // The answer is kept as polled: "N" or "n" both mean no, and the field
    // is only ever compared with "Y".
    for (;;) {
        contest.pagetotals = console.pollkey();
        const std::string answer = uppercase(contest.pagetotals);
        if (answer == "Y") {
            contest.pagetotals = 'Y';
            return Step::perpagemenu;
        }
        if (answer == "N") {
            openscreen(console);
            return Step::homeloc;
        }
        if (answer == esc) return Step::scoringmenu;
    }
}

Step perpagemenu(Contest& contest, Console& console) {
    openscreen(console);
    showat(console, 6, 30, 3, 0, "How many entries per page?");
    showchoices(console, 8, 30, pagesizes);
    const int choice = pollmenu(contest, console, static_cast<int>(pagesizes.size()));
    if (choice == 0) return Step::pagetotalsq;
    contest.perpage = pagesizes[choice - 1].value;
    openscreen(console);
    return Step::homeloc;
}
