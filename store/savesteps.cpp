/*
 * Runs the file-name prompts and the save and load behind them, each step returning the one to
 * follow. savenamestep leaves the name in contest.datafile and hands over to savingstep, while
 * loadnamestep prompts and loads in one go. An empty name repeats the prompt.
 */
#include "store/savesteps.h"

#include <string>

#include "console/fieldeditor.h"
#include "record/faulttag.h"
#include "record/limits.h"
#include "store/datafile.h"

namespace {

void namefield(Contest& contest, Console& console) {
    showat(console, 23, 2, 7, 1, "Enter Filename:");
    editfieldat(contest, console, 23, 18, filenamelength);
    contest.datafile = contest.fieldtext;
}

// A message on row 25 in white on red, followed by blanks in 7 on 1.
void rowmessage(Console& console, const char* text, int blanks) {
    showat(console, 25, 1, 7, 4, text, false);
    console.setcolour(7, 1);
    console.show(std::string(blanks, ' '), false);
}

}  // namespace

Step savenamestep(Contest& contest, Console& console) {
    seterrcontext(contest, faulttag::fsave);
    namefield(contest, console);
    if (fieldcancelled(contest)) {
        showat(console, 23, 2, 7, 1, std::string(49, ' '));
        showat(console, 25, 1, 7, 1, std::string(filenamelength, ' '), false);
        return Step::logmenu;
    }
    if (contest.datafile.empty()) return Step::savename;
    return Step::saving;
}

Step savingstep(Contest& contest, Console& console, Disk& disk) {
    rowmessage(console, "Saving data", 16);
    savedata(contest, disk);
    // Reached only when savedata returns: a fault thrown there leaves the checkpoint as it was.
    checkpointsaved(contest);
    showat(console, 25, 1, 7, 1, std::string(27, ' '), false);
    // 46 blanks from column 2 reach column 47, the end of the 30-character name field that starts
    // at column 18.
    showat(console, 23, 2, 7, 1, std::string(46, ' '));
    return contest.quicksave == 1 ? Step::another : Step::logmenu;
}

Step loadnamestep(Contest& contest, Console& console, Disk& disk) {
    namefield(contest, console);
    if (fieldcancelled(contest)) return Step::mainmenu;
    if (contest.datafile.empty()) return Step::loadname;
    // Set before loaddata, so that a fault while loading finds the load's own tag.
    seterrcontext(contest, faulttag::fileload);
    rowmessage(console, "Loading data", 18);
    loaddata(contest, disk);
    checkpointsaved(contest);
    console.setcolour(7, 1);
    console.cls();
    return Step::details;
}
