// SPDX-License-Identifier: GPL-3.0-or-later
// The one program-wide record of state. Every step reads and writes its
// fields directly; the names and value types are those the program has always
// used: int16_t integers, 32-bit floats, int32_t long integers and strings of
// code page 437 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "record/calltable.h"
#include "record/limits.h"

namespace qrb::record {

// The totals as they stood when the last contact's result was shown, and
// whether any shown contact is not yet in a saved file. An emergency save
// writes these, so it never holds a contact that was half entered.
struct Checkpoint {
    int16_t unsaved = 0;
    int16_t qsocount = 0;
    float scoresum = 0;
    int16_t maxdx = 0;
    float pagesum = 0;
    int16_t pageqsos = 0;
};

// What the screen showed of one counted contact, kept beside its callsign in
// the callsign table (the data file keeps only the callsign).
struct ContactDetails {
    int16_t known = 0;          // 1 once the result was shown, or read back
    int64_t counted_at = 0;     // seconds since 1970, UTC, when it was counted
    std::string locator;        // as typed, or "NIL"
    int32_t km = 0;             // distance as shown, whole km
    int16_t bearing = 0;        // as shown, whole degrees
    int32_t points = 0;         // as shown
    int16_t dupe = 0;           // 1 = a duplicate, scored 0
};

struct Contest {
    // keyboard and set-up
    std::string keyin;
    int16_t printeron = 0;
    std::string datafile;
    int16_t band = 0;
    int16_t scoring = 0;
    std::string pagetotals;
    int16_t perpage = 0;

    // totals
    int16_t qsocount = 0;
    float scoresum = 0;
    int16_t maxdx = 0;
    float pagesum = 0;
    int16_t pageqsos = 0;
    CallTable calltable;

    // home station
    std::string homeloc;
    float homelat = 0;
    float homelong = 0;

    // field editor
    int16_t fieldrow = 0;
    int16_t fieldcol = 0;
    int16_t fieldlen = 0;
    std::string fieldtext;
    std::array<std::string, 32> fieldkeys{};
    int16_t fieldpos = 0;

    // locator converter
    std::string locin;
    float loclat = 0;
    float loclong = 0;
    int16_t locbad = 0;
    std::array<int16_t, locator_length + 1> locdigit{};  // entries 1 to 6

    // the contact being entered
    std::string errcontext;
    std::string station;
    int16_t isdupe = 0;
    int16_t dupeof = 0;
    std::string otherloc;
    float otherlat = 0;
    float otherlong = 0;
    int16_t westward = 0;
    float bearing = 0;
    float distdeg = 0;
    float distkm = 0;
    float points = 0;
    int16_t quicksave = 0;
    int16_t restarting = 0;

    // working values of the points rule and of loading
    float rsgbsteps = 0;
    int32_t loadtotal = 0;
    int32_t loadpage = 0;

    // 1 while the results step has added the current contact to pagesum and
    // pageqsos but not yet finished: a results step resumed after a printer
    // fault (page-total lines) must not count the contact again.
    int16_t page_counted = 0;

    Checkpoint checkpoint;

    // The details of contact n at n, entries as the callsign table's.
    std::array<ContactDetails, CallTable::entries> details{};
};

// Every number 0, every string and table entry "", nothing armed.
void reset_contest(Contest& contest);

// Records the totals of the contact whose result was just shown.
void checkpoint_contact(Contest& contest);
// Records that the contest as it stands is in a file (saved or loaded), or
// that a new contest holds nothing yet.
void checkpoint_saved(Contest& contest);

}  // namespace qrb::record
