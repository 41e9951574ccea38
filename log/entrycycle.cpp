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

namespace {


bool pagefull(const Contest& contest) { return contest.pagetotals == "Y" && contest.pageqsos == contest.perpage; }

// The earliest earlier contact with the callsign just stored, or 0.
int16_t earliestdupe(const Contest& contest) {
    return contest.calltable.earliest(contest.qsocount, contest.station);
}

void showresult(const Contest& contest, Console& console) {
    showat(console, 15, 23, 3, 0, contest.otherloc);
    showat(console, 15, 37, 0, 7, templatenumber("#####", shownkm(contest.distkm)));
    showat(console, 15, 63, 0, 7, templatenumber("#####", contest.points));
    showat(console, 18, 32, 0, 3, templatenumber("########", contest.scoresum));
    showat(console, 11, 69, 3, 0, templatenumber("###", shownbearing(contest.bearing)));
    showat(console, 11, 35, 3, 0, templatenumber("+###.###", contest.otherlat));
    showat(console, 11, 46, 3, 0, templatenumber("+###.###", contest.otherlong));
    showat(console, 18, 63, 0, 3, templatenumber("#####", contest.maxdx));
}

enum class Typed { empty, refused, converted };

// A typed locator through the converter: empty is asked again without a
// sound; a wrong length or a character out of range beeps. The coordinates
// are copied before the test, as the fields have always done.
Typed convertorbeep(Contest& contest, Console& console, const std::string& typed, float& lat, float& lon) {
    if (typed.empty()) return Typed::empty;
    if (typed.size() != locatorlength) {
        console.beep();
        return Typed::refused;
    }
    contest.locin = typed;
    locconvert(contest);
    lat = contest.loclat;
    lon = contest.loclong;
    if (contest.locbad == 1) {
        console.beep();
        return Typed::refused;
    }
    return Typed::converted;
}

}  // namespace

Step homelocatorentry(Contest& contest, Console& console) {
    contest.qsocount = 0;
    contest.scoresum = 0;
    contest.maxdx = 0;
    contest.pagesum = 0;
    contest.pageqsos = 0;
    checkpointsaved(contest);
    drawcontactscreen(contest, console);
    editfieldat(contest, console, 3, 16, locatorlength);
    contest.homeloc = contest.fieldtext;
    if (fieldcancelled(contest)) {
        showat(console, 3, 16, 1, 0, underscores(locatorlength));
        confirm(contest, console);
    }
    if (convertorbeep(contest, console, contest.homeloc, contest.homelat, contest.homelong) != Typed::converted)
        return Step::homeloc;
    return Step::details;
}

Step detailsstep(Contest& contest, Console& console, Printer& printer) {
    drawcontactscreen(contest, console);
    showat(console, 3, 35, 3, 0, templatenumber("+###.###", contest.homelat));
    showat(console, 3, 46, 3, 0, templatenumber("+###.###", contest.homelong));
    seterrcontext(contest, faulttag::phdetails);
    if (contest.printeron == 1) printheader(contest, printer);
    return Step::callsign;
}

Step callsignstep(Contest& contest, Console& console) {
    showat(console, 7, 35, 7, 1, blanks(20));
    showat(console, 20, 10, 7, 1, blanks(27));
    showat(console, 11, 25, 1, 0, underscores(locatorlength));
    showat(console, 7, 72, 3, 0, templatenumber("####", contest.qsocount + 1));
    editfieldat(contest, console, 7, 17, calllength);
    if (fieldcancelled(contest)) {
        showat(console, 7, 17, 1, 0, underscores(calllength));
        confirm(contest, console);
    }
    contest.station = contest.fieldtext;
    if (contest.station.empty()) return Step::callsign;

    ++contest.qsocount;
    if (contest.qsocount > maxcontacts) {
        contest.qsocount = maxcontacts;
        console.beep();
        showat(console, 7, 17, 20, 0, "  Max 1999   ");
        return Step::logmenu;
    }
    contest.calltable.set(contest.qsocount, contest.station);

    const int16_t dupe = earliestdupe(contest);
    contest.isdupe = dupe > 0 ? 1 : 0;
    if (dupe > 0) {
        console.beep();
        contest.dupeof = dupe;
        showat(console, 7, 35, 4, 0, "Duplicate QSO" + freenumber(dupe));
    }
    return Step::locator;
}

Step locatorstep(Contest& contest, Console& console) {
    showat(console, 11, 2, 7, 1, "Other Station Locator: ");
    editfieldat(contest, console, 11, 25, locatorlength);
    contest.otherloc = contest.fieldtext;
    if (fieldcancelled(contest)) {
        --contest.qsocount;
        return Step::callsign;
    }
    if (contest.otherloc == "NIL") return Step::results;
    if (convertorbeep(contest, console, contest.otherloc, contest.otherlat, contest.otherlong) != Typed::converted)
        return Step::locator;
    distbearing(contest);
    scorepoints(contest);
    return Step::results;
}

Step resultsstep(Contest& contest, Console& console, Printer& printer) {
    seterrcontext(contest, faulttag::results);
    if (contest.otherloc == "NIL") {
        contest.otherloc = "NIL   ";
        contest.points = 0;
        contest.otherlat = 0;
        contest.otherlong = 0;
        contest.bearing = 0;
        contest.distkm = 0;
    }
    if (contest.isdupe == 1) contest.points = 0;
    if (contest.printeron == 1) printcontact(contest, printer);

    // A step resumed after a fault in the page-total lines has counted the
    // contact on its page already.
    if (contest.pagecounted == 0) {
        contest.pagesum += contest.points;
        if (contest.pagetotals == "Y") ++contest.pageqsos;
        contest.pagecounted = 1;
    }
    if (contest.qsocount == maxcontacts || pagefull(contest)) {
        console.setcolour(3, 0);
        console.locate(20, 10);
        console.tone(800, 2);
        drawpagetotal(contest, console);
    }
    if (contest.printeron == 1 && pagefull(contest)) printpagetotal(contest, printer);
    if (pagefull(contest)) {
        contest.pageqsos = 0;
        contest.pagesum = 0;
    }
    contest.scoresum += contest.points;
    contest.pagecounted = 0;

    showresult(contest, console);
    checkpointcontact(contest);
    return Step::another;
}

Step anotherstation(Contest& contest, Console& console) {
    showat(console, 23, 2, 3, 0, "Another station? ", false);
    console.setcolour(23, 0);
    console.show("Y/N", false);
    if (!contest.datafile.empty()) {
        console.show("      <F2>", false);
        console.setcolour(3, 0);
        console.show(" To save data", true);
        contest.quicksave = 0;
    }
    seterrcontext(contest, faulttag::saveret);
    contest.keyin = console.pollkey();
    if (contest.keyin.empty()) return Step::another;

    showat(console, 23, 2, 7, 1, blanks(43));
    showat(console, 25, 1, 7, 1, blanks(37), false);
    if (contest.keyin == key::f2 && !contest.datafile.empty()) {
        contest.quicksave = 1;
        return Step::saving;
    }
    const std::string answer = uppercase(contest.keyin);
    if (answer == "Y") return Step::callsign;
    if (answer == "N" || contest.keyin == std::string(1, key::esc)) {
        if (contest.pagesum != 0 && contest.pagetotals == "Y") drawpagetotal(contest, console);
        return Step::logmenu;
    }
    return Step::another;
}
