// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the steps of the flow, and the two requests that end one.
// Each step returns the one that follows.
#pragma once

namespace qrb::record {

enum class Step {
    start,                 // program start
    kept_question,         // contacts kept by the crash journal: take them back?
    kept_printer,          // the printer question for a contest taken back
    title,                 // title screen
    info,                  // information screen
    printer_question,      // printer question
    main_menu,             // main menu
    band_menu,             // band menu
    scoring_menu,          // scoring menu
    pagetotals_question,   // page-totals question
    perpage_menu,          // entries-per-page menu
    homeloc,               // home-locator entry
    details,               // details step ("phdetails")
    callsign,              // callsign step
    locator,               // locator step
    results,               // results step ("results")
    another,               // another-station prompt ("saveret")
    log_menu,              // log menu, entered at its first step
    log_menu_again,        // log menu, back at its second step (redraw only)
    total_score,           // total-score step ("totalscore")
    save_name,             // file-name step for saving ("fsave")
    saving,                // saving step
    load_name,             // file-name step for loading ("fileload")
    quit,                  // leave the flow
};

// Thrown by the quit confirmation on "Y"; the flow's dispatcher acts on them,
// so nothing of the abandoned step ever resumes.
struct RestartRequest {};
struct QuitRequest {};

}  // namespace qrb::record
