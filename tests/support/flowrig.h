// SPDX-License-Identifier: GPL-3.0-or-later
// The real flow on the scripted console, with memory devices.
#pragma once

#include <string>

#include "console/console.h"
#include "flow/flow.h"
#include "record/contest.h"
#include "scoring/locator.h"
#include "tests/support/memorydevices.h"
#include "tests/support/scriptedconsole.h"

namespace qrb::test {

template <class DiskType>
struct BasicFlowRig {
    record::Contest contest;
    ScriptedKeys keys;
    RecordingSpeaker speaker;
    RecordingDisplay display;
    console::Console console{keys, speaker, &display};
    MemoryPrinter printer;
    DiskType disk;
    flow::Program program{contest, console, printer, disk};
    bool quit = false;  // the flow ended by quitting
    BasicFlowRig() { display.screen = &console.screen(); }

    // Runs the flow from a step on the keys of a script until the script
    // ends or the operator quits.
    void run(record::Step first, const std::string& script) {
        keys.add(script);
        try {
            flow::run_flow(program, first);
            quit = true;
        } catch (const ScriptEnded&) {
        }
    }
    // A contest as the set-up screens leave it: the settings, and rows 1 to
    // 24 cleared to blue for the contact screen.
    void setup(int16_t band, const std::string& pagetotals, int16_t perpage = 0) {
        contest.band = band;
        contest.pagetotals = pagetotals;
        contest.perpage = perpage;
        console.setcolour(7, 1);
        console.cls();
    }
    // A home station, converted as the home-locator entry converts it.
    void home(const std::string& locator) {
        contest.homeloc = locator;
        contest.locin = locator;
        scoring::locconvert(contest);
        contest.homelat = contest.loclat;
        contest.homelong = contest.loclong;
    }
    const console::Screen& screen() const { return console.screen(); }
    std::string text(int row, int col, int length) const { return console.screen().text(row, col, length); }
};

using FlowRig = BasicFlowRig<MemoryDisk>;

}  // namespace qrb::test
