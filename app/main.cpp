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
#include <vector>

#include <unistd.h>

#include "app/commands.h"
#include "app/programoptions.h"
#include "app/version.h"
#include "cli/endoutput.h"
#include "console/console.h"
#include "flow/flow.h"
#include "platform/commandprocess.h"
#include "platform/faults.h"
#include "platform/filedisk.h"
#include "platform/memoryreserve.h"
#include "platform/paths.h"
#include "platform/printertarget.h"
#include "platform/savecopy.h"
#include "platform/stdfds.h"
#include "record/contest.h"
#include "store/journal.h"
#include "store/rescue.h"
#include "terminal/terminal.h"
#include "text/printable.h"

namespace qrb::app {

namespace {

void usage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: qrbtally [--printer TARGET] [--printer-timeout SECONDS]\n"
                 "       qrbtally qrb HOME OTHER [--band MHZ] [--per-km] [--tsv]\n"
                 "       qrbtally qrb [--band MHZ] [--per-km] [--tsv] -\n"
                 "       qrbtally score [--home LOCATOR] [--band MHZ] [--rule rsgb|km] [--per-page N]\n"
                 "                      [--map FILE.svg] [FILE|-]\n"
                 "       qrbtally score --check [--summary] [--rule rsgb|km|iaru] [--multiplier N] ...\n"
                 "       qrbtally check [--rules FILE] [--rule rsgb|km|iaru] [--window MINUTES]\n"
                 "                      [--summary | --report DIR] LOG...\n"
                 "       qrbtally accept [--rules FILE] [--json] [--store FILE] LOG\n"
                 "       qrbtally convert --to edi|adif|cabrillo [--output DIR] [--rules FILE] LOG...\n"
                 "       qrbtally export DATAFILE --to edi|adif|cabrillo [-o FILE] [--call CALL] ...\n"
                 "       qrbtally help\n"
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
                 "  -V, --version     show the version and exit\n"
                 "\n"
                 "Every contact counted is also kept in a crash journal (QRBTALLY.JNL, or\n"
                 "the data file's name with .JNL added) until the next save; a start in the\n"
                 "same directory offers back what it holds. Closed or stopped with contacts\n"
                 "not saved, the program writes them to a new rescue-YYMMDD-HHMMSS.dat, which\n"
                 "loads from the main menu. The manual is QRBT22.DOC among the documents.\n"
                 "\n"
                 "Commands:\n");
    // The fixed text stops at "Commands:" and the table supplies the rest, so a new command
    // appears here without a change, though its synopsis above has to be added by hand.
    list_commands(out);
}

// The terminal and the contest in use, for the last way out: an exception
// that nothing catches still leaves the terminal usable.
terminal::Terminal* running = nullptr;
// Both pointers lead to locals of run_program, which sets them before it installs the terminate
// handler and nulls them before it returns.
record::Contest* running_contest = nullptr;

// What the rescue needs when memory has run out, held from the start.
constexpr std::size_t rescue_reserve = 1u << 20;  // a contest copy and its files take a third of it

// This can itself run out of memory, so rescue_out_of_memory calls it inside a try and repeats it.
store::Rescued rescue_now(const record::Contest& contest) {
    return store::rescue_contest(contest, store::rescue_places(std::getenv("HOME"), platform::private_directory(std::getenv("XDG_STATE_HOME"))), std::time(nullptr));
}

// Out of memory: the reserve is let go first, so the rescue and the message
// have room; a shortage that outlasts it is tried again a few times.
void rescue_out_of_memory(const record::Contest& contest) {
    platform::release_memory_reserve();
    // The terminal is given back before anything is printed, so the messages land on the ordinary
    // screen.
    if (running) running->restore();
    std::fputs("qrbtally: out of memory\n", stderr);
    // The first attempt that succeeds returns, so only one notice is printed. Only std::bad_alloc
    // leads to another attempt; any other exception leaves the function.
    for (int attempt = 0; attempt < 20; ++attempt) {
        try {
            const store::Rescued rescued = rescue_now(contest);
            std::fputs(store::rescue_notice(contest, rescued).c_str(), stderr);
            return;
        } catch (const std::bad_alloc&) {
        }
    }
    // Reached only when all twenty attempts ran out of memory. The message is a plain literal,
    // since the usual notice is a string that would have to be built.
    if (store::needs_rescue(contest)) std::fputs("qrbtally: could not write a rescue file\n", stderr);
}

// Terminate handler for what no catch clause took. Running out of memory leads to a rescue of the
// contest; any other cause only gives the terminal back before the abort. After a rescue the
// terminal has already been restored, so restore() must stand a second call.
[[noreturn]] void restore_and_abort() {
    if (running_contest) {
        try {
            // Rethrowing is how the handler learns the type of the exception. The pointer is null
            // when terminate was called with no exception in flight, and then nothing is thrown.
            if (const std::exception_ptr current = std::current_exception()) std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            rescue_out_of_memory(*running_contest);
        } catch (...) {
        }
    }
    if (running) running->restore();
    std::abort();
}

// substr(1) drops the '|' that marks a command target, so "|lpr" is shown as 'lpr'. The target
// must therefore not be empty when a command is reported as left running.
void tell_left_running(platform::PrinterTarget& printer, const std::string& target) {
    if (const int left = printer.left_running(); left > 0)
        std::fprintf(stderr, "qrbtally: the print command '%s' had not finished; it was left to go on alone\n",
                     target.substr(1).c_str());
}

// A command that meets what it cannot go on from (no memory left, most
// likely) says so and ends with status 2 rather than aborting.
int run_command(const char* name, int (*command)(int, char**), int argc, char** argv) {
    platform::prepare_command_process();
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

// A first word that doesn't begin with '-' is taken as a command, and an empty one counts too,
// ending as an unknown command with status 2. Anything else goes to the option parser and then to
// the screen. Commands return before the contest, the terminal and the journal are set up.
int run_program(int argc, char** argv) {
    // Comes before anything is opened: the system hands out the lowest free descriptor, so with a
    // standard one closed, a data file could take its number and receive the program's messages.
    platform::ensure_standard_descriptors();
    if (argc > 1 && argv[1][0] != '-') {
        if (const Command* command = find_command(argv[1]))
            return run_command(command->name, command->run, argc - 2, argv + 2);
        if (std::strcmp(argv[1], "help") == 0) {
            std::fputs("Usage: qrbtally [COMMAND] [ARGUMENT]...\n\n", stdout);
            list_commands(stdout);
            return cli::end_output(stdout, stderr, programname);
        }
        std::fprintf(stderr, "qrbtally: '%s' is not a command; the commands are:\n",
                     text::printable(argv[1]).c_str());
        list_commands(stderr);
        return 2;
    }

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

    // Help and version are answered above this test, so they also work in a pipe. The screen needs
    // a terminal at both ends.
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
    // The console is built on the terminal and the terminal needs the console's screen, so the
    // terminal is made first and given the screen afterwards.
    terminal.attach(console.screen());
    running = &terminal;
    running_contest = &contest;
    platform::hold_memory_reserve(rescue_reserve);
    // Installed only now because the handler relies on both pointers and on the memory reserve set
    // up just above.
    std::set_terminate(restore_and_abort);
    // The journal of a contest not yet saved is in the working directory,
    // else the home directory; a contest's own is beside its data file.
    std::vector<std::string> unnamed = {"QRBTALLY.JNL"};
    if (const char* home = std::getenv("HOME"); home && *home) unnamed.push_back(platform::join_path(home, "QRBTALLY.JNL"));
    // A process number can come round again, so the start time is joined to it: process 812
    // started at second 1700000000 gives "812-1700000000".
    store::Journal journal(disk, unnamed,
                           std::to_string(::getpid()) + "-" + std::to_string(std::time(nullptr)));
    std::vector<std::string> kept = platform::files_ending_in("", ".JNL", 100);
    // There is a second entry only when HOME is set and not empty: the journal in the home
    // directory, added to those the scan found.
    if (unnamed.size() > 1) kept.push_back(unnamed[1]);
    journal.look(kept);
    flow::Program program{contest, console, printer, disk, &journal};
    int status = 0;
    try {
        terminal.start();
        flow::run_flow(program);
        terminal.restore();
    } catch (const platform::Interrupted& stop) {
        // The contacts are written out before the terminal is touched; the notice waits until the
        // terminal is restored, so that it stays readable.
        const store::Rescued rescued = rescue_now(contest);
        terminal.restore();
        std::fputs(store::rescue_notice(contest, rescued).c_str(), stderr);
        // The shell's convention for a run ended by a signal: SIGTERM, number 15, gives 143.
        status = 128 + stop.signo;
    } catch (const std::bad_alloc&) {
        rescue_out_of_memory(contest);
        status = 1;
    } catch (const std::exception& error) {
        // The std::bad_alloc clause must stay ahead of this one: it is a std::exception too, and
        // would otherwise be handled here without the reserve being released first.
        const store::Rescued rescued = rescue_now(contest);
        terminal.restore();
        std::fprintf(stderr, "qrbtally: %s\n", error.what());
        std::fputs(store::rescue_notice(contest, rescued).c_str(), stderr);
        status = 1;
    }
    // The objects behind these pointers end with this function. The handler stays installed, but
    // with both null it only aborts.
    running = nullptr;
    running_contest = nullptr;
    platform::release_memory_reserve();
    printer.close();
    // Asked after close(), so that a print command which ended in time isn't reported.
    tell_left_running(printer, options.printer);
    return status;
}

}  // namespace qrb::app

int main(int argc, char** argv) { return qrb::app::run_program(argc, argv); }
