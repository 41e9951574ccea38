// SPDX-License-Identifier: GPL-3.0-or-later
// qrbtally: scores a VHF/UHF contest log by distance.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <new>
#include <string>

#include <unistd.h>

#include "app/programoptions.h"
#include "app/version.h"
#include "cli/accept.h"
#include "cli/check.h"
#include "cli/convert.h"
#include "cli/endoutput.h"
#include "cli/qrb.h"
#include "cli/score.h"
#include "console/console.h"
#include "flow/flow.h"
#include "platform/faults.h"
#include "platform/filedisk.h"
#include "platform/printertarget.h"
#include "platform/stdfds.h"
#include "record/contest.h"
#include "store/rescue.h"
#include "terminal/terminal.h"

namespace qrb::app {

namespace {

void usage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: qrbtally [--printer TARGET] [--printer-timeout SECONDS]\n"
                 "       qrbtally qrb HOME OTHER [--band MHZ] [--per-km] [--tsv]\n"
                 "       qrbtally qrb [--band MHZ] [--per-km] [--tsv] -\n"
                 "       qrbtally score [--home LOCATOR] [--band MHZ] [--rule rsgb|km] [--per-page N] [FILE|-]\n"
                 "       qrbtally score --check [--summary] [--rule rsgb|km|iaru] [--multiplier N] ...\n"
                 "       qrbtally check [--rule rsgb|km|iaru] [--window MINUTES] [--summary] LOG...\n"
                 "       qrbtally accept [--rules FILE] [--json] LOG\n"
                 "       qrbtally convert --to edi|adif|cabrillo [--output DIR] [--rules FILE] LOG...\n"
                 "\n"
                 "Scores a VHF/UHF contest log by distance on an 80x25 colour terminal.\n"
                 "\n"
                 "Options:\n"
                 "  --printer TARGET  where the printed log goes: a file or device path\n"
                 "                    (appended to), or '|command' to pipe it to a spooler.\n"
                 "                    Default: $QRBTALLY_PRINTER, else qrbtally-print.txt\n"
                 "                    in the working directory.\n"
                 "  --printer-timeout SECONDS\n"
                 "                    how long the printer may take to open or to take a\n"
                 "                    line before it counts as failed, and how long a\n"
                 "                    print command is waited for at the end (1 to 3600;\n"
                 "                    default $QRBTALLY_PRINTER_TIMEOUT, else 10).\n"
                 "  --help            show this help and exit\n"
                 "  --version         show the version and exit\n"
                 "\n"
                 "'qrbtally COMMAND --help' tells more of each command (qrb, score, check,\n"
                 "accept, convert). Closed or stopped with contacts not saved,\n"
                 "the program writes them to a new rescue-YYMMDD-HHMMSS.dat, which loads from\n"
                 "the main menu.\n");
}

// The terminal in use, for the last way out: an exception that nothing
// catches still leaves the terminal usable.
terminal::Terminal* running = nullptr;

[[noreturn]] void restore_and_abort() {
    if (running) running->restore();
    std::abort();
}

void tell_left_running(platform::PrinterTarget& printer, const std::string& target) {
    if (const int left = printer.left_running(); left > 0)
        std::fprintf(stderr, "qrbtally: the print command '%s' had not finished; it was left to go on alone\n",
                     target.substr(1).c_str());
}

// A command that meets what it cannot go on from (no memory left, most
// likely) says so and ends with status 2 rather than aborting.
int run_command(const char* name, int (*command)(int, char**), int argc, char** argv) {
    try {
        return command(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "qrbtally %s: out of memory; the run is given up\n", name);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "qrbtally %s: %s; the run is given up\n", name, error.what());
    }
    return 2;
}

}  // namespace

int run_program(int argc, char** argv) {
    platform::ensure_standard_descriptors();
    if (argc > 1 && std::strcmp(argv[1], "qrb") == 0) return run_command("qrb", cli::qrb_command, argc - 2, argv + 2);
    if (argc > 1 && std::strcmp(argv[1], "score") == 0)
        return run_command("score", cli::score_command, argc - 2, argv + 2);
    if (argc > 1 && std::strcmp(argv[1], "check") == 0)
        return run_command("check", cli::check_command, argc - 2, argv + 2);
    if (argc > 1 && std::strcmp(argv[1], "accept") == 0)
        return run_command("accept", cli::accept_command, argc - 2, argv + 2);
    if (argc > 1 && std::strcmp(argv[1], "convert") == 0)
        return run_command("convert", cli::convert_command, argc - 2, argv + 2);

    ProgramOptions options;
    const std::string problem = parse_program_options(argc - 1, argv + 1, std::getenv("QRBTALLY_PRINTER"),
                                                    std::getenv("QRBTALLY_PRINTER_TIMEOUT"), options);
    if (!problem.empty()) {
        std::fprintf(stderr, "qrbtally: %s\nTry 'qrbtally --help'.\n", problem.c_str());
        return 2;
    }
    if (options.help) {
        usage(stdout);
        return cli::end_output(stdout, stderr, programname);
    }
    if (options.version) {
        std::printf("%s %s\n", programname, programversion);
        return cli::end_output(stdout, stderr, programname);
    }

    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "qrbtally: needs a terminal; 'qrbtally qrb' works without one\n");
        return 1;
    }

    record::Contest contest;
    platform::PrinterTarget printer(options.printer, std::chrono::seconds(options.printer_seconds));
    // A data file on a device waits no longer than the printer does.
    platform::FileDisk disk(std::chrono::seconds(options.printer_seconds));
    terminal::Terminal terminal;
    console::Console console(terminal, terminal, &terminal);
    terminal.attach(console.screen());
    running = &terminal;
    std::set_terminate(restore_and_abort);
    flow::Program program{contest, console, printer, disk};
    int status = 0;
    try {
        terminal.start();
        flow::run_flow(program);
        terminal.restore();
    } catch (const platform::Interrupted& stop) {
        const store::Rescued rescued =
            store::rescue_contest(contest, store::rescue_places(std::getenv("HOME")), std::time(nullptr));
        terminal.restore();
        std::fputs(store::rescue_notice(contest, rescued).c_str(), stderr);
        status = 128 + stop.signo;
    } catch (const std::exception& error) {
        const store::Rescued rescued =
            store::rescue_contest(contest, store::rescue_places(std::getenv("HOME")), std::time(nullptr));
        terminal.restore();
        std::fprintf(stderr, "qrbtally: %s\n", error.what());
        std::fputs(store::rescue_notice(contest, rescued).c_str(), stderr);
        status = 1;
    }
    running = nullptr;
    printer.close();
    tell_left_running(printer, options.printer);
    return status;
}

}  // namespace qrb::app

int main(int argc, char** argv) { return qrb::app::run_program(argc, argv); }
