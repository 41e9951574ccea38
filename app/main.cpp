// qrbtally: scores a VHF/UHF contest log by distance.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <ctime>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/checkcommand.h"
#include "app/contest.h"
#include "app/endoutput.h"
#include "app/flow.h"
#include "app/qrbcommand.h"
#include "app/scorecommand.h"
#include "app/version.h"
#include "console/console.h"
#include "platform/faults.h"
#include "platform/filedisk.h"
#include "platform/printertarget.h"
#include "platform/stdfds.h"
#include "platform/terminal.h"
#include "store/rescue.h"

namespace {

constexpr const char* defaultprinter = "qrbtally-print.txt";
constexpr int longestprinterwait = 3600;  // seconds

void usage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: qrbtally [--printer TARGET] [--printer-timeout SECONDS]\n"
                 "       qrbtally qrb HOME OTHER [--band MHZ] [--per-km] [--tsv]\n"
                 "       qrbtally qrb [--tsv] -\n"
                 "       qrbtally score --home LOCATOR [--band MHZ] [--per-km] [--per-page N] [FILE|-]\n"
                 "       qrbtally check [--rule rsgb|km|iaru] [--window MINUTES] [--summary] LOG...\n"
                 "\n"
                 "Scores a VHF/UHF contest log by distance on an 80x25 colour terminal.\n"
                 "\n"
                 "Options:\n"
                 "  --printer TARGET  where the printed log goes: a file or device path\n"
                 "                    (appended to), or '|command' to pipe it to a spooler.\n"
                 "                    Default: $QRBTALLY_PRINTER, else %s in the\n"
                 "                    working directory.\n"
                 "  --printer-timeout SECONDS\n"
                 "                    how long the printer may take to open or to take a\n"
                 "                    line before it counts as failed, and how long a\n"
                 "                    print command is waited for at the end (1 to 3600;\n"
                 "                    default $QRBTALLY_PRINTER_TIMEOUT, else 10).\n"
                 "  --help            show this help and exit\n"
                 "  --version         show the version and exit\n"
                 "\n"
                 "'qrbtally qrb --help' and 'qrbtally score --help' tell more of the two\n"
                 "commands. Closed or stopped with contacts not saved, the program writes\n"
                 "them to a new rescue-YYMMDD-HHMMSS.dat, which loads from the main menu.\n",
                 defaultprinter);
}

// The terminal in use, for the last way out: an exception that nothing
// catches still leaves the terminal usable.
Terminal* running = nullptr;

[[noreturn]] void restoreandabort() {
    if (running) running->restore();
    std::abort();
}

// Writes the contacts not yet in a saved file to a new rescue file: in the
// working directory, else the home directory, else /tmp. Returns its path,
// "" when there was nothing to save, or "!" when no place would take it.
std::string rescue(const Contest& contest) {
    if (!needsrescue(contest)) return "";
    std::vector<std::string> places = {"."};
    if (const char* home = std::getenv("HOME"); home && *home) places.push_back(home);
    places.push_back("/tmp");
    for (const std::string& dir : places) {
        try {
            return writerescue(contest, dir, std::time(nullptr));
        } catch (const DiskFault&) {
        }
    }
    return "!";
}

void tellrescue(const Contest& contest, const std::string& rescued) {
    if (rescued.empty()) return;
    if (rescued == "!") {
        std::fprintf(stderr, "qrbtally: could not write a rescue file; %d contacts since the last save are lost\n",
                     contest.checkpoint.qsocount);
        return;
    }
    std::fprintf(stderr,
                 "qrbtally: the contest (%d contacts) was not saved; it is now in %s.\n"
                 "qrbtally: load it from the main menu with <2> Load data file.\n",
                 contest.checkpoint.qsocount, rescued.c_str());
    // The load prompt takes 30 characters.
    const size_t slash = rescued.rfind('/');
    if (rescued.size() > 30 && slash != std::string::npos)
        std::fprintf(stderr, "qrbtally: start qrbtally in %s to load it as %s.\n",
                     rescued.substr(0, slash).c_str(), rescued.substr(slash + 1).c_str());
}

// Whole seconds from 1 to an hour; nullopt for anything else.
std::optional<int> printerseconds(const std::string& text) {
    int seconds = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seconds);
    if (error != std::errc() || stop != end || seconds < 1 || seconds > longestprinterwait) return std::nullopt;
    return seconds;
}

void tellleftrunning(PrinterTarget& printer, const std::string& target) {
    if (const int left = printer.leftrunning(); left > 0)
        std::fprintf(stderr, "qrbtally: the print command '%s' had not finished; it was left to go on alone\n",
                     target.substr(1).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    ensurestandarddescriptors();
    if (argc > 1 && std::strcmp(argv[1], "qrb") == 0) return qrbcommand(argc - 2, argv + 2);
    if (argc > 1 && std::strcmp(argv[1], "score") == 0) return scorecommand(argc - 2, argv + 2);
    if (argc > 1 && std::strcmp(argv[1], "check") == 0) return checkcommand(argc - 2, argv + 2);

    std::string printertarget = defaultprinter;
    if (const char* env = std::getenv("QRBTALLY_PRINTER"); env && *env) printertarget = env;
    std::string printerwait = "10";
    std::string printerwaitfrom = "QRBTALLY_PRINTER_TIMEOUT";
    if (const char* env = std::getenv("QRBTALLY_PRINTER_TIMEOUT"); env && *env) printerwait = env;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return endoutput(stdout, stderr, programname);
        }
        if (arg == "--version") {
            std::printf("%s %s\n", programname, programversion);
            return endoutput(stdout, stderr, programname);
        }
        if (arg == "--printer" && i + 1 < argc) {
            printertarget = argv[++i];
        } else if (arg.rfind("--printer=", 0) == 0) {
            printertarget = arg.substr(10);
        } else if (arg == "--printer-timeout" && i + 1 < argc) {
            printerwait = argv[++i];
            printerwaitfrom = "--printer-timeout";
        } else if (arg.rfind("--printer-timeout=", 0) == 0) {
            printerwait = arg.substr(18);
            printerwaitfrom = "--printer-timeout";
        } else {
            std::fprintf(stderr, "qrbtally: unknown option '%s'\n", arg.c_str());
            usage(stderr);
            return 2;
        }
    }

    const std::optional<int> waitseconds = printerseconds(printerwait);
    if (!waitseconds) {
        std::fprintf(stderr, "qrbtally: %s wants whole seconds from 1 to %d\n", printerwaitfrom.c_str(),
                     longestprinterwait);
        return 2;
    }

    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "qrbtally: needs a terminal; 'qrbtally qrb' works without one\n");
        return 1;
    }

    // A data file named after a pipe whose reader has gone fails with EPIPE
    // (a disk fault) instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);
    Contest contest;
    PrinterTarget printer(printertarget, std::chrono::seconds(*waitseconds));
    FileDisk disk;
    Terminal terminal;
    Console console(terminal, terminal, &terminal);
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
        const std::string rescued = rescue(contest);
        terminal.restore();
        tellrescue(contest, rescued);
        status = 128 + stop.signo;
    } catch (const std::exception& error) {
        const std::string rescued = rescue(contest);
        terminal.restore();
        std::fprintf(stderr, "qrbtally: %s\n", error.what());
        tellrescue(contest, rescued);
        status = 1;
    }
    running = nullptr;
    printer.close();
    tellleftrunning(printer, printertarget);
    return status;
}
