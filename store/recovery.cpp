// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/recovery.h"

#include "console/confirm.h"
#include "console/numbers.h"
#include "platform/errcodes.h"
#include "record/faulttag.h"

namespace qrb::store {

namespace {

// Keys typed before the fault was on screen were meant for what the
// operator saw then: a "y" for "Another station?" must not answer the
// printer's question, nor a letter of a callsign wipe a message unread.
void shown_from_now(console::Console& console) {
    console.present();
    console.discard_typed_ahead();
}

}  // namespace

std::string disk_message(int16_t code, bool locked) {
    if (locked && code == platform::disk_codes::write_protect) return "the file is locked by another program";
    switch (code) {
        case platform::disk_codes::not_found: return "Can't find it";
        case platform::disk_codes::write_protect: return "The disk is write protected";
        case platform::disk_codes::disk_full: return "Not enough space on disk";
        case platform::disk_codes::device_io: return "Disk read/write error";
        case platform::disk_codes::not_ready: return "Disk not in drive";
        case platform::disk_codes::bad_name: return "Illeagal filename";
        default: return "SOMETHING'S WRONG - ERROR " + console::freenumber(code);
    }
}

record::Step disk_fault_handler(record::Contest& contest, console::Console& console, int16_t code, bool locked) {
    console.beep();
    console::clear_message_line(console);
    console::show_at(console, 25, 1, 7, 4, disk_message(code, locked), false);
    shown_from_now(console);
    return record::resume_step(contest, record::FaultKind::disk);
}

record::Step printer_fault_handler(record::Contest& contest, console::Console& console) {
    console.beep();
    console::clear_message_line(console);
    console::show_at(console, 25, 1, 7, 4, "Printer problem - Cancel printer? ", false);
    console.setcolour(23, 4);
    console.show("Y/N", false);
    shown_from_now(console);
    if (console::poll_yes_no(contest, console) == 'Y') contest.printeron = 0;
    console::clear_message_line(console);
    return record::resume_step(contest, record::FaultKind::printer);
}

}  // namespace qrb::store
