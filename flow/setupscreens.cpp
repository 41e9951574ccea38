// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/screens.h"

#include <array>
#include <string_view>

#include "console/confirm.h"
#include "flow/titlelogo.h"
#include "text/ascii.h"

namespace qrb::flow {

namespace {

// Asks for the settings of a contest, one screen per step. Each function draws its screen, polls
// for a key, stores the choice in the contest and returns the step that follows. The way forward
// is title, information, printer, main menu, band, scoring, page totals and, if these are wanted,
// entries per page; it ends at the home locator. ESC mostly leads one screen back. The menus wait
// in poll_menu, the first two screens in redraw_until_key, and the Y/N questions in loops of their
// own.
const std::string esc(1, console::key::esc);

// Every screen here starts on the blue screen.
void open_screen(console::Console& console) {
    // The colour comes first because cls blanks the screen in the colours then set.
    console.setcolour(7, 1);
    console.cls();
}

// A menu item: its key label in white, then its text in red.
void show_item(console::Console& console, int row, int col, std::string_view label, std::string_view text) {
    console.locate(row, col);
    console.setcolour(7, 0);
    console.show(label, false);
    console.setcolour(4, 0);
    console.show(text, true);
}

// A question in red followed by " Y/N" in white.
void show_question(console::Console& console, int row, int col, std::string_view question) {
    console.locate(row, col);
    console.setcolour(4, 0);
    console.show(question, false);
    console.setcolour(7, 0);
    console.show(" Y/N", true);
}

// Polls without drawing until the key is a digit 1 to count, returned as a
// number, or ESC, returned as 0. Digits count as typed; every other key,
// an extended one included, is passed over.
int poll_menu(record::Contest& contest, console::Console& console, int count) {
    for (;;) {
        contest.keyin = console.pollkey();
        if (contest.keyin == esc) return 0;
        // The size test keeps out the empty string of a poll without a key before keyin[0] is
        // read, and also longer key strings. With count 2 the upper bound is '3', so '1' and '2'
        // pass.
        if (contest.keyin.size() == 1 && contest.keyin[0] >= '1' && contest.keyin[0] < '1' + count)
            return contest.keyin[0] - '0';
    }
}

// One line of a menu and the value it puts into the contest. The key is found by position and not
// from the label, so the labels must number the items in array order, from 1.
struct Choice {
    std::string_view label;
    std::string_view text;
    int16_t value;
};

// Items one under the other, every second row from first_row.
template <size_t n>
void show_choices(console::Console& console, int first_row, int col, const std::array<Choice, n>& choices) {
    // From first_row 8 the five bands land on rows 8, 10, 12, 14 and 16.
    for (size_t i = 0; i < n; ++i)
        show_item(console, first_row + 2 * static_cast<int>(i), col, choices[i].label, choices[i].text);
}

// Key 3 picks bands[2], which is 144. A band added here is drawn and accepted without further
// change, as both take the size from the array, but a single digit allows nine at most.
constexpr std::array<Choice, 5> bands = {{
    {"<1>", "   50 MHz", 50},
    {"<2>", "   70 MHz", 70},
    {"<3>", "  144 MHz", 144},
    {"<4>", "  432 MHz", 432},
    {"<5>", " 1296 MHz", 1296},
}};

constexpr std::array<Choice, 4> page_sizes = {{
    {"<1>", " For 25 (RSGB contests)", 25},
    {"<2>", " For 30                ", 30},
    {"<3>", " For 35                ", 35},
    {"<4>", " For 40                ", 40},
}};

void draw_title(console::Console& console) {
    console.setcolour(7, 1);
    const auto& logo = title_logo();
    // The logo takes one row per line from row 3, which leaves room for 14 lines above the notice
    // on row 17.
    for (size_t i = 0; i < logo.size(); ++i) {
        console.locate(3 + static_cast<int>(i), 8);
        console.show(logo[i], true);
    }
    console::show_at(console, 17, 23, 4, 0, title_notice);
    console::show_at(console, 19, 31, 3, 0, title_credit);
    console::show_at(console, 23, 18, 7, 0, "Press ESC to quit or any other key to continue");
}

void draw_info(console::Console& console) {
    console::show_at(console, 8, 30, 7, 0, "V U V A Z O V I   2 . 2");
    console::show_at(console, 11, 26, 4, 0, "VHF/UHF contest scoring program");
    console::show_at(console, 14, 19, 3, 0, "For information please read file 'QRBT22.DOC'");
    console::show_at(console, 23, 28, 7, 0, "Press any key to continue");
}

// Opens the screen and draws it again on every poll until a key comes.
void redraw_until_key(record::Contest& contest, console::Console& console, void (*draw)(console::Console&)) {
    // The screen is blanked once, outside the loop; each pass then writes the same texts over
    // themselves. The key that ends the loop stays in contest.keyin, where the caller tests it for
    // ESC.
    open_screen(console);
    do {
        draw(console);
        contest.keyin = console.pollkey();
    } while (contest.keyin.empty());
}

}  // namespace

record::Step title_screen(record::Contest& contest, console::Console& console) {
    redraw_until_key(contest, console, draw_title);
    if (contest.keyin == esc) console::confirm(contest, console);  // returns only when declined
    // A declined quit goes on to the information screen, just as any other key does.
    return record::Step::info;
}

record::Step info_screen(record::Contest& contest, console::Console& console) {
    redraw_until_key(contest, console, draw_info);
    console.cls();
    return contest.keyin == esc ? record::Step::title : record::Step::printer_question;
}

record::Step printer_question(record::Contest& contest, console::Console& console) {
    open_screen(console);
    for (;;) {
        show_question(console, 6, 26, "Are you using a printer?");
        // Nothing of an earlier answer survives a pass: no printer and no
        // data file until this question is answered yes.
        contest.printeron = 0;
        contest.datafile = "";
        contest.keyin = console.pollkey();
        const std::string answer = text::uppercase(contest.keyin);
        if (answer == "Y") {
            contest.printeron = 1;
            console.cls();
            return record::Step::main_menu;
        }
        // Nothing is stored for a no, since this pass has already set printeron to 0.
        if (answer == "N") {
            console.cls();
            return record::Step::main_menu;
        }
        if (answer == esc) {
            console.cls();
            return record::Step::info;
        }
    }
}

record::Step kept_printer_question(record::Contest& contest, console::Console& console) {
    // printer_question empties datafile on each pass, so the name is held here and put back before
    // either return, the one for ESC included. Only printeron takes the new answer.
    const std::string datafile = contest.datafile;
    const record::Step next = printer_question(contest, console);
    contest.datafile = datafile;
    if (next == record::Step::info) return record::Step::kept_printer;  // ESC: there is no screen before it
    open_screen(console);
    // Yes and no both come back as the main menu step, which is replaced here: the band, scoring
    // and locator of the contest taken back are not asked for again.
    return record::Step::details;
}

record::Step main_menu(record::Contest& contest, console::Console& console) {
    open_screen(console);
    show_item(console, 6, 30, "<1>", " Continue      ");
    show_item(console, 8, 30, "<2>", " Load data file");
    // poll_menu(2) returns 0, 1 or 2, so the default is ESC.
    switch (poll_menu(contest, console, 2)) {
        case 1: return record::Step::band_menu;
        case 2: return record::Step::load_name;
        default: console.cls(); return record::Step::printer_question;
    }
}

record::Step band_menu(record::Contest& contest, console::Console& console) {
    open_screen(console);
    console::show_at(console, 6, 32, 3, 0, "Select freq. band");
    show_choices(console, 8, 34, bands);
    const int choice = poll_menu(contest, console, static_cast<int>(bands.size()));
    // The test for ESC has to come before the table is read, as choice - 1 would be -1. The band
    // set earlier is then left alone.
    if (choice == 0) {
        console.cls();
        return record::Step::main_menu;
    }
    contest.band = bands[choice - 1].value;
    return record::Step::scoring_menu;
}

record::Step scoring_menu(record::Contest& contest, console::Console& console) {
    open_screen(console);
    console::show_at(console, 3, 30, 3, 0, "Select scoring system");
    show_item(console, 6, 25, "<1>", " For RSGB scoring system:");
    console::show_at(console, 8, 30, 4, 0, "  0 -  50 km = 1 point ");
    console::show_at(console, 9, 30, 4, 0, " 51 - 100 km = 3 points");
    console::show_at(console, 10, 30, 4, 0, "101 - 150 km = 5 points");
    console::show_at(console, 12, 30, 4, 0, "and pro-rata (max 25 pts on 50 MHz)");
    show_item(console, 15, 25, "<2>", " For 1 point per km");
    const int choice = poll_menu(contest, console, 2);
    if (choice == 0) return record::Step::band_menu;
    // The stored value counts from 0: key 1 gives 0 for the RSGB bands of distance, key 2 gives 1
    // for a point per km.
    contest.scoring = static_cast<int16_t>(choice - 1);
    console.cls();
    return record::Step::pagetotals_question;
}

record::Step pagetotals_question(record::Contest& contest, console::Console& console) {
    open_screen(console);
    show_question(console, 6, 20, "Do you want a total for each page?");
    // The answer is kept as polled: "N" or "n" both mean no, and the field
    // is only ever compared with "Y".
    for (;;) {
        contest.pagetotals = console.pollkey();
        const std::string answer = text::uppercase(contest.pagetotals);
        if (answer == "Y") {
            // A "y" is stored as "Y" because log_menu compares the field with the capital letter
            // alone.
            contest.pagetotals = 'Y';
            return record::Step::perpage_menu;
        }
        if (answer == "N") {
            // A no skips perpage_menu and leaves perpage as it was; pagetotals is what says
            // whether totals are wanted.
            open_screen(console);
            return record::Step::homeloc;
        }
        if (answer == esc) return record::Step::scoring_menu;
    }
}

record::Step perpage_menu(record::Contest& contest, console::Console& console) {
    open_screen(console);
    console::show_at(console, 6, 30, 3, 0, "How many entries per page?");
    show_choices(console, 8, 30, page_sizes);
    const int choice = poll_menu(contest, console, static_cast<int>(page_sizes.size()));
    if (choice == 0) return record::Step::pagetotals_question;
    contest.perpage = page_sizes[choice - 1].value;
    // Both ways to the home locator, this one and the no in pagetotals_question, hand over a blank
    // blue screen.
    open_screen(console);
    return record::Step::homeloc;
}

}  // namespace qrb::flow
