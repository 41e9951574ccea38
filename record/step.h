// The names of the steps of the flow, and the two requests that end one.
// Each step returns the one that follows.
#pragma once

enum class Step {
    start,          // program start
    title,          // title screen
    info,           // information screen
    printerq,       // printer question
    mainmenu,       // main menu
    bandmenu,       // band menu
    scoringmenu,    // scoring menu
    pagetotalsq,    // page-totals question
    perpagemenu,    // entries-per-page menu
    homeloc,        // home-locator entry
    details,        // details step ("phdetails")
    callsign,       // callsign step
    locator,        // locator step
    results,        // results step ("results")
    another,        // another-station prompt ("saveret")
    logmenu,        // log menu, entered at its first step
    logmenuagain,   // log menu, back at its second step (redraw only)
    totalscore,     // total-score step ("totalscore")
    savename,       // file-name step for saving ("fsave")
    saving,         // saving step
    loadname,       // file-name step for loading ("fileload")
    quit,           // leave the flow
};

// Thrown by the quit confirmation on "Y"; the flow's dispatcher acts on them,
// so nothing of the abandoned step ever resumes.
struct RestartRequest {};
struct QuitRequest {};
