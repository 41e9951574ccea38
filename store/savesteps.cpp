// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/savesteps.h"

#include <string>

#include "console/fieldeditor.h"
#include "record/faulttag.h"
#include "record/limits.h"
#include "store/companion.h"
#include "store/datafile.h"

namespace qrb::store {

namespace {

// Each step here draws its prompt or message, does its work and returns the step to run next.
// name_field serves both saving and loading and leaves the typed text in contest.datafile; an
// empty name returns the same step, so the prompt comes again. Once the data is written or read,
// the checkpoint is marked as saved and the journal, if there is one, is given the same bytes.
void name_field(record::Contest& contest, console::Console& console) {
    console::show_at(console, 23, 2, 7, 1, "Enter Filename:");
    console::editfield_at(contest, console, 23, 18, record::file_name_length);
    contest.datafile = contest.fieldtext;
}

// A message on row 25 in white on red, followed by blanks in 7 on 1.
void row_message(console::Console& console, std::string_view text, int blanks) {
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

record::Step saving_step(record::Contest& contest, console::Console& console, platform::Disk& disk,
                         Journal* journal) {
    // The 11 letters and 16 blanks fill 27 columns, the width that is blanked again after the
    // save.
    row_message(console, "Saving data", 16);
    const std::string bytes = savedata(contest, disk);
    // Reached only when savedata returns: if it throws, this step has touched neither checkpoint
    // nor journal.
    record::checkpoint_saved(contest);
    if (journal) journal->in_file(contest, bytes);
    console::show_at(console, 25, 1, 7, 1, std::string(27, ' '), false);
    // From column 2, 46 blanks reach column 47, the last one of a 30-character field that starts
    // at 18.
    console::show_at(console, 23, 2, 7, 1, std::string(46, ' '));
    return contest.quicksave == 1 ? record::Step::another : record::Step::log_menu;
}

record::Step load_name_step(record::Contest& contest, console::Console& console, platform::Disk& disk,
                            Journal* journal) {
    name_field(contest, console);
    if (console::field_cancelled(contest)) return record::Step::main_menu;
    if (contest.datafile.empty()) return record::Step::load_name;
    // Set only once a name is accepted, so cancelling or an empty name leaves the error context
    // alone.
    record::set_errcontext(contest, record::fault_tag::fileload);
    row_message(console, "Loading data", 18);
    const std::string bytes = loaddata(contest, disk);
    // Asked straight after loaddata, before load_details uses the same disk.
    const bool finished = disk.read_finished_save();
    const DetailsRead details = load_details(contest, disk);
    record::checkpoint_saved(contest);
    if (journal) journal->in_file(contest, bytes);
    // A save that was cut off was finished from its copy, or the details of
    // the contacts are not known: the operator is told in place of "Loading
    // data", which stays until the next key.
    if (finished) {
        // The finished save takes precedence: when both apply, the message about the details is
        // not shown.
        row_message(console, "Unfinished save completed", 5);
    } else if (details != DetailsRead::known) {
        const std::string_view message = details_message(details);
        // Pads to 37 columns in all, so a message of 30 characters gets 7 blanks.
        row_message(console, message, 37 - static_cast<int>(message.size()));
    }
    console.setcolour(7, 1);
    console.cls();
    return record::Step::details;
}

}  // namespace qrb::store
