#include "console/confirm.h"

char pollyesno(Console& console, Contest& contest) {
    for (;;) {
        contest.keyin = console.pollkey();
        const std::string answer = uppercase(contest.keyin);
        if (answer == "Y" || answer == "N") return answer[0];
    }
}

void confirm(Console& console, Contest& contest) {
    console.setcolour(7, 4);
    console.locate(25, 1);
    console.show(contest.restarting == 1 ? "Restart Qrbtally? " : "Quit Qrbtally? ", false);
    console.setcolour(23, 4);
    console.show("Y/N", false);
    if (pollyesno(console, contest) == 'Y') {
        if (contest.restarting == 1) throw RestartRequest{};
        throw QuitRequest{};
    }
    console.locate(25, 1);
    console.setcolour(7, 1);
    console.show(std::string(21, ' '), false);
}
