// qrbtally: scores a VHF/UHF contest log by distance.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include <unistd.h>

#include "app/contest.h"
#include "app/flow.h"
#include "app/qrbcommand.h"
#include "app/scorecommand.h"
#include "app/version.h"
#include "console/console.h"
#include "platform/filedisk.h"
#include "platform/printertarget.h"
#include "platform/terminal.h"

namespace {

constexpr const char* defaultprinter = "qrbtally-print.txt";

void usage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: qrbtally [--printer TARGET]\n"
                 "       qrbtally qrb HOME OTHER [--band MHZ] [--per-km] [--tsv]\n"
                 "       qrbtally qrb --tsv -\n"
                 "       qrbtally score --home LOCATOR [--band MHZ] [--per-km] [--per-page N] [FILE|-]\n"
                 "\n"
                 "Scores a VHF/UHF contest log by distance on an 80x25 colour terminal.\n"
                 "\n"
                 "Options:\n"
                 "  --printer TARGET  where the printed log goes: a file or device path\n"
                 "                    (appended to), or '|command' to pipe it to a spooler.\n"
                 "                    Default: $QRBTALLY_PRINTER, else %s in the\n"
                 "                    working directory.\n"
                 "  --help            show this help and exit\n"
                 "  --version         show the version and exit\n",
                 defaultprinter);
}

// The terminal in use, for the last way out: an exception that nothing
// catches still leaves the terminal usable.
Terminal* running = nullptr;

[[noreturn]] void restoreandabort() {
    if (running) running->restore();
    std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "qrb") == 0) return qrbcommand(argc - 2, argv + 2);
    if (argc > 1 && std::strcmp(argv[1], "score") == 0) return scorecommand(argc - 2, argv + 2);

    std::string printertarget = defaultprinter;
    if (const char* env = std::getenv("QRBTALLY_PRINTER"); env && *env) printertarget = env;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("%s %s\n", programname, programversion);
            return 0;
        }
        if (arg == "--printer" && i + 1 < argc) {
            printertarget = argv[++i];
        } else if (arg.rfind("--printer=", 0) == 0) {
            printertarget = arg.substr(10);
        } else {
            std::fprintf(stderr, "qrbtally: unknown option '%s'\n", arg.c_str());
            usage(stderr);
            return 2;
        }
    }

    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "qrbtally: needs a terminal; 'qrbtally qrb' works without one\n");
        return 1;
    }

    Contest contest;
    PrinterTarget printer(printertarget);
    FileDisk disk;
    Terminal terminal;
    Console console(terminal, terminal);
    terminal.attach(console.screen());
    running = &terminal;
    std::set_terminate(restoreandabort);
    Program program{contest, console, printer, disk};
    int status = 0;
    try {
        terminal.start();
        status = runflow(program);
        terminal.restore();
    } catch (const Interrupted& stop) {
        terminal.restore();
        status = 128 + stop.signo;
    } catch (const std::exception& error) {
        terminal.restore();
        std::fprintf(stderr, "qrbtally: %s\n", error.what());
        status = 1;
    }
    running = nullptr;
    return status;
}
