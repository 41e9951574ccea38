// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/entrycycle.h"

#include <string>

#include "console/confirm.h"
#include "console/fieldeditor.h"
#include "console/numbers.h"
#include "log/contactscreen.h"
#include "log/printedlog.h"
#include "record/faulttag.h"
#include "record/limits.h"
#include "scoring/distance.h"
#include "scoring/locator.h"
#include "scoring/points.h"
#include "scoring/shown.h"
#include "text/ascii.h"

namespace qrb::log {

namespace {

// An equality test is enough because results_step raises pageqsos by one for each contact and sets
// it back to 0 as soon as the page is full. With page totals off pageqsos is not raised and no
// page is ever full.
bool page_full(const record::Contest& contest) {
    return contest.pagetotals == "Y" && contest.pageqsos == contest.perpage;
}

// The earliest earlier contact with the callsign just stored, or 0.
int16_t earliest_dupe(const record::Contest& contest) {
    // qsocount is already the new contact's own number here, since callsign_step raises it and
    // stores the callsign first.
    return contest.calltable.earliest(contest.qsocount, contest.station);
}

// Writes over the placeholders and boxes of draw_contact_screen, so the positions must match
// there. results_step calls it after adding to scoresum, so the total shown includes this contact.
void show_result(const record::Contest& contest, console::Console& console) {
    console::show_at(console, 15, 23, 3, 0, contest.otherloc);
    console::show_at(console, 15, 37, 0, 7, console::templatenumber("#####", scoring::shown_km(contest.distkm)));
    console::show_at(console, 15, 63, 0, 7, console::templatenumber("#####", contest.points));
    console::show_at(console, 18, 32, 0, 3, console::templatenumber("########", contest.scoresum));
    console::show_at(console, 11, 69, 3, 0, console::templatenumber("###", scoring::shown_bearing(contest.bearing)));
    console::show_at(console, 11, 35, 3, 0, console::templatenumber("+###.###", contest.otherlat));
    console::show_at(console, 11, 46, 3, 0, console::templatenumber("+###.###", contest.otherlong));
    console::show_at(console, 18, 63, 0, 3, console::templatenumber("#####", contest.maxdx));
}

enum class Typed { empty, refused, converted };

// A typed locator through the converter: empty is asked again without a
// sound; a wrong length or a character out of range beeps. The coordinates
// are copied before the test, as the fields have always done.
Typed convert_or_beep(record::Contest& contest, console::Console& console, const std::string& typed, float& lat,
                      float& lon) {
    if (typed.empty()) return Typed::empty;
    if (typed.size() != record::locator_length) {
        console.beep();
        return Typed::refused;
    }
    // locconvert works through the record: it reads locin and leaves loclat, loclong and locbad.
    // The caller's pair, home or other station, is overwritten even when the locator is then
    // refused.
    contest.locin = typed;
    scoring::locconvert(contest);
    lat = contest.loclat;
    lon = contest.loclong;
    if (contest.locbad == 1) {
        console.beep();
        return Typed::refused;
    }
    return Typed::converted;
}

}  // namespace

// Starts a new log: the counts and sums are zeroed before a locator is asked for, and again each
// time the step is run after a refused one.
record::Step home_locator_entry(record::Contest& contest, console::Console& console) {
    contest.qsocount = 0;
    contest.scoresum = 0;
    contest.maxdx = 0;
    contest.pagesum = 0;
    contest.pageqsos = 0;
    record::checkpoint_saved(contest);
    draw_contact_screen(contest, console);
    console::editfield_at(contest, console, 3, 16, record::locator_length);
    contest.homeloc = contest.fieldtext;
    // A cancelled field does not end the step. If confirm returns, the text already copied to
    // homeloc still goes through the conversion below.
    if (console::field_cancelled(contest)) {
        console::show_at(console, 3, 16, 1, 0, console::underscores(record::locator_length));
        console::confirm(contest, console);
    }
    if (convert_or_beep(contest, console, contest.homeloc, contest.homelat, contest.homelong) != Typed::converted)
        return record::Step::homeloc;
    return record::Step::details;
}

// The screen is drawn afresh first, which puts the placeholders back; the home coordinates then go
// over them.
record::Step details_step(record::Contest& contest, console::Console& console, platform::Printer& printer) {
    draw_contact_screen(contest, console);
    console::show_at(console, 3, 35, 3, 0, console::templatenumber("+###.###", contest.homelat));
    console::show_at(console, 3, 46, 3, 0, console::templatenumber("+###.###", contest.homelong));
    // Set before printing, so that a fault thrown out of print_header finds this step's tag in the
    // record.
    record::set_errcontext(contest, record::fault_tag::phdetails);
    if (contest.printeron == 1) print_header(contest, printer);
    return record::Step::callsign;
}

record::Step callsign_step(record::Contest& contest, console::Console& console) {
    console::show_at(console, 7, 35, 7, 1, console::blanks(20));
    // Wipes the page total a full page left here: 21 characters of label and 6 of number from
    // column 10.
    console::show_at(console, 20, 10, 7, 1, console::blanks(27));
    console::show_at(console, 11, 25, 1, 0, console::underscores(record::locator_length));
    // The number is only a preview: qsocount itself goes up once a callsign has been typed, so an
    // empty field uses up no number.
    console::show_at(console, 7, 72, 3, 0, console::templatenumber("####", contest.qsocount + 1));
    console::editfield_at(contest, console, 7, 17, record::call_length);
    if (console::field_cancelled(contest)) {
        console::show_at(console, 7, 17, 1, 0, console::underscores(record::call_length));
        console::confirm(contest, console);
    }
    contest.station = contest.fieldtext;
    if (contest.station.empty()) return record::Step::callsign;

    ++contest.qsocount;
    // With the log full, the count is put back to the limit and the step leaves before the table
    // is written, so the last contact keeps its callsign.
    if (contest.qsocount > record::max_contacts) {
        contest.qsocount = record::max_contacts;
        console.beep();
        console::show_at(console, 7, 17, 20, 0, "  Max 1999   ");
        return record::Step::log_menu;
    }
    // After a cancelled locator qsocount has gone back by one, so the next callsign typed takes
    // the same place in the table.
    contest.calltable.set(contest.qsocount, contest.station);

    const int16_t dupe = earliest_dupe(contest);
    // isdupe is set for every contact, but dupeof only for a duplicate, so dupeof means something
    // only while isdupe is 1. A duplicate still goes on to the locator; results_step takes its
    // points away.
    contest.isdupe = dupe > 0 ? 1 : 0;
    if (dupe > 0) {
        console.beep();
        contest.dupeof = dupe;
        console::show_at(console, 7, 35, 4, 0, "Duplicate QSO" + console::freenumber(dupe));
    }
    return record::Step::locator;
}

record::Step locator_step(record::Contest& contest, console::Console& console, const ContactScorer* scorer) {
    console::show_at(console, 11, 2, 7, 1, "Other Station Locator: ");
    console::editfield_at(contest, console, 11, 25, record::locator_length);
    contest.otherloc = contest.fieldtext;
    if (console::field_cancelled(contest)) {
        // Takes back the number callsign_step gave this contact, so that the callsign asked for
        // next gets it again.
        --contest.qsocount;
        return record::Step::callsign;
    }
    // NIL stands for no locator: it skips conversion, distance and scoring, and results_step puts
    // zeros in their place.
    if (contest.otherloc == "NIL") return record::Step::results;
    if (convert_or_beep(contest, console, contest.otherloc, contest.otherlat, contest.otherlong) != Typed::converted)
        return record::Step::locator;
    // Distance and bearing must be worked out before the scorer runs, as it scores from them. A
    // scorer that is given must hold a function: calling an empty std::function throws.
    scoring::distbearing(contest);
    if (scorer)
        (*scorer)(contest);
    else
        scoring::scorepoints(contest);
    return record::Step::results;
}

// Built so that it can be run again after a printer fault: page_counted guards the page sums, and
// the score is added only after the last print call.
record::Step results_step(record::Contest& contest, console::Console& console, platform::Printer& printer) {
    record::set_errcontext(contest, record::fault_tag::results);
    if (contest.otherloc == "NIL") {
        // Padded to six characters, the width of the asterisks it is shown over. A second run no
        // longer matches "NIL", but the zeros set here are still in the record.
        contest.otherloc = "NIL   ";
        contest.points = 0;
        contest.otherlat = 0;
        contest.otherlong = 0;
        contest.bearing = 0;
        contest.distkm = 0;
    }
    // Must come before the contact is printed and summed, so that paper, page total and score all
    // count a duplicate as 0.
    if (contest.isdupe == 1) contest.points = 0;
    if (contest.printeron == 1) print_contact(contest, printer);

    // A step resumed after a fault in the page-total lines has counted the
    // contact on its page already.
    if (contest.page_counted == 0) {
        // With perpage 3, pageqsos 2 and pagesum 100, a contact of 40 points makes them 3 and 140;
        // the total 140 is shown, and printed if the printer is on, then both go back to 0.
        contest.pagesum += contest.points;
        if (contest.pagetotals == "Y") ++contest.pageqsos;
        contest.page_counted = 1;
    }
    // The last contact the log can hold shows its page total even on a page that is not full; the
    // printed total needs a full page.
    if (contest.qsocount == record::max_contacts || page_full(contest)) {
        console.setcolour(3, 0);
        console.locate(20, 10);
        console.tone(800, 2);
        draw_page_total(contest, console);
    }
    if (contest.printeron == 1 && page_full(contest)) print_page_total(contest, printer);
    if (page_full(contest)) {
        // Reset only after the total has been shown and printed, since both read pagesum and
        // page_full reads pageqsos.
        contest.pageqsos = 0;
        contest.pagesum = 0;
    }
    contest.scoresum += contest.points;
    contest.page_counted = 0;

    show_result(contest, console);
    record::checkpoint_contact(contest);
    return record::Step::another;
}

// Polls for one key and returns at once. With no key, or one that is no answer, it returns its own
// step, so the prompt is drawn again on the next run.
record::Step another_station(record::Contest& contest, console::Console& console) {
    console::show_at(console, 23, 2, 3, 0, "Another station? ", false);
    console.setcolour(23, 0);
    console.show("Y/N", false);
    if (!contest.datafile.empty()) {
        console.show("      <F2>", false);
        console.setcolour(3, 0);
        console.show(" To save data", true);
        contest.quicksave = 0;
    }
    record::set_errcontext(contest, record::fault_tag::saveret);
    contest.keyin = console.pollkey();
    if (contest.keyin.empty()) return record::Step::another;

    // 43 blanks cover the longest prompt: 17 for the question, 3 for Y/N, 10 for <F2> and 13 for
    // the save text.
    console::show_at(console, 23, 2, 7, 1, console::blanks(43));
    console::clear_message_line(console);
    if (contest.keyin == console::key::f2 && !contest.datafile.empty()) {
        contest.quicksave = 1;
        return record::Step::saving;
    }
    const std::string answer = text::uppercase(contest.keyin);
    if (answer == "Y") return record::Step::callsign;
    if (answer == "N" || contest.keyin == std::string(1, console::key::esc)) {
        // A page just completed has pagesum 0 and its total already shown, so this is for a page
        // left part filled.
        if (contest.pagesum != 0 && contest.pagetotals == "Y") draw_page_total(contest, console);
        return record::Step::log_menu;
    }
    return record::Step::another;
}

}  // namespace qrb::log
