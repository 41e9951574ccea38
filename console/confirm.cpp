// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/confirm.h"

#include "text/ascii.h"

namespace qrb::console {

char poll_yes_no(record::Contest& contest, Console& console) {
    for (;;) {
        contest.keyin = console.pollkey();
        const std::string answer = text::uppercase(contest.keyin);
        if (answer == "Y" || answer == "N") return answer[0];
    }
}

void confirm(record::Contest& contest, Console& console) {
    // What row 25 said before (the question of a restart, a disk message)
    // would show through behind the shorter question.
    clear_message_line(console);
    console.setcolour(7, 4);
    console.locate(25, 1);
    console.show(contest.restarting == 1 ? "Restart Qrbtally? " : "Quit Qrbtally? ", false);
    console.setcolour(23, 4);
    console.show("Y/N", false);
    if (poll_yes_no(contest, console) == 'Y') {
        if (contest.restarting == 1) throw record::RestartRequest{};
        throw record::QuitRequest{};
    }
    console.locate(25, 1);
    console.setcolour(7, 1);
    console.show(blanks(21), false);
}

}  // namespace qrb::console
