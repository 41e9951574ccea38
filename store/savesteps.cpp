// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/savesteps.h"

#include <string>

#include "console/fieldeditor.h"
#include "record/faulttag.h"
#include "record/limits.h"
#include "store/datafile.h"

namespace qrb::store {

namespace {

void name_field(record::Contest& contest, console::Console& console) {
    console::show_at(console, 23, 2, 7, 1, "Enter Filename:");
    console::editfield_at(contest, console, 23, 18, record::file_name_length);
    contest.datafile = contest.fieldtext;
}

// A message on row 25 in white on red, followed by blanks in 7 on 1.
void row_message(console::Console& console, const char* text, int blanks) {
    console::show_at(console, 25, 1, 7, 4, text, false);
    console.setcolour(7, 1);
    console.show(std::string(blanks, ' '), false);
}

}  // namespace

record::Step save_name_step(record::Contest& contest, console::Console& console) {
    record::set_errcontext(contest, record::fault_tag::fsave);
    name_field(contest, console);
    if (console::field_cancelled(contest)) {
        console::show_at(console, 23, 2, 7, 1, std::string(49, ' '));
        console::show_at(console, 25, 1, 7, 1, std::string(record::file_name_length, ' '), false);
        return record::Step::log_menu;
    }
    if (contest.datafile.empty()) return record::Step::save_name;
    return record::Step::saving;
}

record::Step saving_step(record::Contest& contest, console::Console& console, platform::Disk& disk) {
    row_message(console, "Saving data", 16);
    savedata(contest, disk);
    record::checkpoint_saved(contest);
    console::show_at(console, 25, 1, 7, 1, std::string(27, ' '), false);
    console::show_at(console, 23, 2, 7, 1, std::string(46, ' '));
    return contest.quicksave == 1 ? record::Step::another : record::Step::log_menu;
}

record::Step load_name_step(record::Contest& contest, console::Console& console, platform::Disk& disk) {
    name_field(contest, console);
    if (console::field_cancelled(contest)) return record::Step::main_menu;
    if (contest.datafile.empty()) return record::Step::load_name;
    record::set_errcontext(contest, record::fault_tag::fileload);
    row_message(console, "Loading data", 18);
    loaddata(contest, disk);
    record::checkpoint_saved(contest);
    // A save that was cut off was finished from its copy: the operator is
    // told in place of "Loading data", which stays until the next key.
    if (disk.read_finished_save()) row_message(console, "Unfinished save completed", 5);
    console.setcolour(7, 1);
    console.cls();
    return record::Step::details;
}

}  // namespace qrb::store
