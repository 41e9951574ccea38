#include "flow/screens.h"

#include <string>

#include "console/confirm.h"
#include "log/contactscreen.h"

namespace {

void drawmenu(Console& console) {
    console.setcolour(7, 4);
    const struct {
        int row;
        const char* text;
        bool lineend;
    } items[] = {
        {21, "<1> Save data        ", true},  {22, "<2> Continue         ", true},
        {23, "<3> Print total score", false}, {24, "<4> Restart program  ", false},
        {25, "<5> Quit             ", false},
    };
    for (const auto& item : items) {
        console.locate(item.row, 60);
        console.show(item.text, item.lineend);
    }
}

void erasemenu(Console& console) {
    console.setcolour(7, 1);
    for (int row = 21; row <= 25; ++row) {
        console.locate(row, 60);
        console.show(std::string(21, ' '), false);
    }
}

}  // namespace

Step logmenu(Contest& contest, Console& console, bool fromentry) {
    if (fromentry && contest.pagesum != 0 && contest.pagetotals == "Y") drawpagetotal(contest, console);
    drawmenu(console);
    contest.keyin = console.pollkey();
    if (!contest.keyin.empty()) erasemenu(console);
    contest.restarting = 0;
    if (contest.keyin == "5") {
        confirm(contest, console);
        return Step::logmenuagain;
    }
    if (contest.keyin == "4") {
        contest.restarting = 1;
        confirm(contest, console);
        return Step::logmenuagain;
    }
    if (contest.keyin == "3") return Step::totalscore;
    if (contest.keyin == "1") return Step::savename;
    if (contest.keyin == "2") return Step::callsign;
    return Step::logmenuagain;
}
