// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/flow.h"

#include "flow/presentingdevices.h"
#include "flow/screens.h"
#include "log/entrycycle.h"
#include "log/totalscore.h"
#include "platform/faults.h"
#include "store/recovery.h"
#include "store/savesteps.h"

namespace qrb::flow {

namespace {

// Runs the program as a loop of steps: run_flow holds the current step, run_step hands it to the
// screen, log or store function that carries it out, and the step that function returns is run
// next. What the steps share is the contest and the console in Program. Faults, restarts and quits
// arrive as exceptions, which run_flow turns into a next step, so the loop ends normally only at
// the quit step, after which the screen is cleared and the printer closed.
record::Step program_start(console::Console& console) {
    // The screen starts as the text mode leaves it: all 25 rows blank in
    // white on black.
    console.setcolour(7, 0);
    console.cls();
    return record::Step::title;
}

// The first half of a confirmed restart; run_flow then goes on at the title step. The devices and
// the scorer in Program stay as they are, only the contest is reset.
void restart(Program& program) {
    program.console.stop_tone();
    program.printer.close();
    record::reset_contest(program.contest);
}

void quit(Program& program) {
    program.console.setcolour(7, 0);
    program.console.cls();
    program.printer.close();
}

}  // namespace

record::Step run_step(Program& p, record::Step step) {
    record::Contest& c = p.contest;
    console::Console& con = p.console;
    switch (step) {
        case record::Step::start: return program_start(con);
        case record::Step::title: return title_screen(c, con);
        case record::Step::info: return info_screen(c, con);
        case record::Step::printer_question: return printer_question(c, con);
        case record::Step::main_menu: return main_menu(c, con);
        case record::Step::band_menu: return band_menu(c, con);
        case record::Step::scoring_menu: return scoring_menu(c, con);
        case record::Step::pagetotals_question: return pagetotals_question(c, con);
        case record::Step::perpage_menu: return perpage_menu(c, con);
        case record::Step::homeloc: return log::home_locator_entry(c, con);
        case record::Step::details: return log::details_step(c, con, p.printer);
        case record::Step::callsign: return log::callsign_step(c, con);
        case record::Step::locator: return log::locator_step(c, con, p.scorer);
        case record::Step::results: return log::results_step(c, con, p.printer);
        case record::Step::another: return log::another_station(c, con);
        case record::Step::log_menu: return log_menu(c, con, true);
        case record::Step::log_menu_again: return log_menu(c, con, false);
        case record::Step::total_score: return log::total_score_step(c, con, p.printer);
        case record::Step::save_name: return store::save_name_step(c, con);
        case record::Step::saving: return store::saving_step(c, con, p.disk);
        case record::Step::load_name: return store::load_name_step(c, con, p.disk);
        case record::Step::quit: return record::Step::quit;
    }
    return record::Step::quit;
}

void run_flow(Program& given, record::Step first) {
    // The wrappers are declared before program, which holds references to them. The contest and
    // the console are the caller's own, so the caller can read the filled contest afterwards, as
    // print_log does for its dupes.
    PresentingPrinter printer(given.printer, given.console);
    PresentingDisk disk(given.disk, given.console);
    Program program{given.contest, given.console, printer, disk, given.scorer};
    record::Step step = first;
    while (step != record::Step::quit) {
        // The try stands inside the loop, so a fault ends one step and not the flow. An exception
        // of a type not caught here leaves run_flow without passing through quit.
        try {
            step = run_step(program, step);
        } catch (const platform::DiskFault& fault) {
            step = store::disk_fault_handler(program.contest, program.console, fault.code, fault.locked);
        } catch (const platform::PrinterFault&) {
            step = store::printer_fault_handler(program.contest, program.console);
        } catch (const record::RestartRequest&) {
            restart(program);
            step = record::Step::title;
        } catch (const record::QuitRequest&) {
            step = record::Step::quit;
        }
    }
    quit(program);
}

}  // namespace qrb::flow
