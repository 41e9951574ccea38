// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/screens.h"

#include <string>

#include "console/confirm.h"
#include "log/contactscreen.h"

namespace qrb::flow {

namespace {

// Shows the log menu at the right of rows 21 to 25 and turns one polled key into the next step.
// log_menu draws and polls once per call; without a key, or with one it does not know, it returns
// log_menu_again, so the waiting is done by the flow's loop.
void draw_menu(console::Console& console) {
    console.setcolour(7, 4);
    const struct {
        int row;
        const char* text;
        bool line_end;
    } items[] = {
        {21, "<1> Save data        ", true},  {22, "<2> Continue         ", true},
        {23, "<3> Print total score", false}, {24, "<4> Restart program  ", false},
        {25, "<5> Quit             ", false},
    };
    for (const auto& item : items) {
        console.locate(item.row, 60);
        console.show(item.text, item.line_end);
    }
}

void erase_menu(console::Console& console) {
    console.setcolour(7, 1);
    for (int row = 21; row <= 25; ++row) {
        console.locate(row, 60);
        // The 21 blanks cover columns 60 to 80, the width to which draw_menu pads its items.
        console.show(std::string(21, ' '), false);
    }
}

}  // namespace

record::Step log_menu(record::Contest& contest, console::Console& console, bool from_entry) {
    if (from_entry && contest.pagesum != 0 && contest.pagetotals == "Y") log::draw_page_total(contest, console);
    draw_menu(console);
    contest.keyin = console.pollkey();
    if (!contest.keyin.empty()) erase_menu(console);
    // This field tells the two confirmations apart: 0 when key 5 asks to quit, 1 when key 4 asks
    // to restart. Clearing it on every round drops the 1 of a declined restart.
    contest.restarting = 0;
    if (contest.keyin == "5") {
        console::confirm(contest, console);
        return record::Step::log_menu_again;
    }
    if (contest.keyin == "4") {
        contest.restarting = 1;
        console::confirm(contest, console);
        return record::Step::log_menu_again;
    }
    if (contest.keyin == "3") return record::Step::total_score;
    if (contest.keyin == "1") return record::Step::save_name;
    if (contest.keyin == "2") return record::Step::callsign;
    return record::Step::log_menu_again;
}

}  // namespace qrb::flow
