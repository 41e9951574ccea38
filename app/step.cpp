/*
 * Turns a step of the program into a short phrase for people to read. The switch is the whole
 * mapping: it keeps no state, and each phrase is a string literal, so the pointer stays valid for
 * the life of the program and nobody frees it.
 */
#include "app/step.h"

const char* stepname(Step step) {
    switch (step) {
        case Step::start: return "program start";
        case Step::title: return "title screen";
        case Step::info: return "information screen";
        case Step::printerq: return "printer question";
        case Step::mainmenu: return "main menu";
        case Step::bandmenu: return "band menu";
        case Step::scoringmenu: return "scoring menu";
        case Step::pagetotalsq: return "page-totals question";
        case Step::perpagemenu: return "entries-per-page menu";
        case Step::homeloc: return "home-locator entry";
        case Step::details: return "details step";
        case Step::callsign: return "callsign step";
        case Step::locator: return "locator step";
        case Step::results: return "results step";
        case Step::another: return "another-station prompt";
        case Step::logmenu: return "log menu";
        case Step::logmenuagain: return "log menu (again)";
        case Step::totalscore: return "total-score step";
        case Step::savename: return "file-name step for saving";
        case Step::saving: return "saving step";
        case Step::loadname: return "file-name step for loading";
        case Step::quit: return "quit";
    }
    // Reached only by a value that matches no case, so the caller still gets a printable string.
    return "?";
}
