// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "console/confirm.h"
#include "console/numbers.h"
#include "flow/screens.h"
#include "record/limits.h"

namespace qrb::flow {

namespace {

// Centred on a row of 80 columns.
int centred(size_t length) { return static_cast<int>((80 - std::min<size_t>(length, 80)) / 2) + 1; }

// The cut at 80 characters matches the cap in centred, so an overlong text starts in column 1 and
// fills the row. A text of 30 characters starts in column (80 - 30) / 2 + 1 = 26.
void show_centred(console::Console& console, int row, int fg, const std::string& text) {
    console::show_at(console, row, centred(text.size()), fg, 0, text.substr(0, 80));
}

}  // namespace

record::Step kept_question(record::Contest& contest, console::Console& console, store::Journal& journal) {
    const store::KeptContacts* kept = journal.offered();
    // Without an offer nothing is drawn or polled.
    if (!kept) return record::Step::title;
    const record::Contest& found = *kept->contest;
    // With from 12 and qsocount 15 this reads "Contacts 12 to 15"; with both at 15 it reads
    // "Contact 15".
    const std::string range = kept->from == found.qsocount
                                  ? "Contact " + std::to_string(found.qsocount)
                                  : "Contacts " + std::to_string(kept->from) + " to " + std::to_string(found.qsocount);
    const std::string of = found.datafile.empty()
                               ? " of a contest not yet saved"
                               : " typed after the last save of " + found.datafile.substr(0, record::file_name_length);
    show_centred(console, 8, 3, range + of);
    std::string where = "(";
    where.append(std::to_string(found.band)).append(" MHz, home ").append(found.homeloc).append(")");
    show_centred(console, 9, 3, where);
    show_centred(console, 10, 3, "were kept when Qrbtally stopped.");
    const std::string question = "Take them back and go on with the contest?";
    // The 4 stands for " Y/N", so that question and prompt are centred as one: 42 + 4 characters
    // start in column 18.
    console.locate(12, centred(question.size() + 4));
    console.setcolour(4, 0);
    console.show(question, false);
    console.setcolour(7, 0);
    console.show(" Y/N", true);
    // Any answer but 'Y' declines. The references into the offer are not used after either journal
    // call.
    if (console::poll_yes_no(contest, console) == 'Y') {
        journal.take_offered(contest);
        console.cls();
        return record::Step::kept_printer;
    }
    journal.decline_offered();
    console.cls();
    return record::Step::title;
}

}  // namespace qrb::flow
