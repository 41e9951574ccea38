// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/fieldeditor.h"

#include <string>
#include <string_view>

#include "text/ascii.h"

namespace qrb::console {

namespace {

// The cursor's place in the field, one cell.
constexpr std::string_view cursor_mark = "\xFE";

// Also run when ESC is typed in a field with text. From here on fieldpos is the length of
// fieldtext plus 1, the place the next character takes.
void start_field(record::Contest& contest, Console& console) {
    console.setcolour(23, 0);
    console.locate(contest.fieldrow, contest.fieldcol);
    console.show(cursor_mark, false);
    console.setcolour(1, 0);
    console.show(underscores(contest.fieldlen - 1), true);
    contest.fieldpos = 1;
    contest.fieldtext.clear();
}

// Draws the whole field again, so that the mark's old place turns back into an underscore. In an
// empty field fieldpos stays at 1.
void backspace(record::Contest& contest, Console& console) {
    if (!contest.fieldtext.empty()) contest.fieldtext.pop_back();
    console.locate(contest.fieldrow, contest.fieldcol);
    console.setcolour(1, 0);
    console.show(underscores(contest.fieldlen), true);
    console.locate(contest.fieldrow, contest.fieldcol);
    console.setcolour(15, 0);
    console.show(contest.fieldtext, false);
    console.setcolour(23, 0);
    console.show(cursor_mark, true);
    if (contest.fieldpos > 1) --contest.fieldpos;
}

void append(record::Contest& contest, Console& console, char ch) {
    contest.fieldtext.push_back(ch);
    console.locate(contest.fieldrow, contest.fieldcol);
    console.show(contest.fieldtext, false);
    // A mark after the last place would fall outside the field. With fieldlen 6, the sixth
    // character finds fieldpos at 6, draws no mark and leaves fieldpos at 7, where editfield takes
    // no more text.
    if (contest.fieldpos < contest.fieldlen) {
        console.setcolour(23, 0);
        console.show(cursor_mark, true);
    }
    ++contest.fieldpos;
}

void finish(record::Contest& contest, Console& console) {
    console.locate(contest.fieldrow, contest.fieldcol);
    console.setcolour(15, 0);
    console.show(blanks(contest.fieldlen), true);
    contest.fieldtext = text::uppercase(contest.fieldtext);
    console.locate(contest.fieldrow, contest.fieldcol);
    console.show(contest.fieldtext, true);
}

}  // namespace

void editfield(record::Contest& contest, Console& console) {
    start_field(contest, console);
    for (;;) {
        // append writes the text in this colour without setting it; drawing the mark changes it.
        console.setcolour(15, 0);
        const char ch = console.readkey();
        // Stored before it is judged, since field_cancelled reads entry 1. In a full field the
        // index is fieldlen + 1, so a field of 30 places needs an entry 31.
        contest.fieldkeys[contest.fieldpos].assign(1, ch);
        if (field_cancelled(contest) || ch == key::cr) break;
        if (ch == key::esc) {
            start_field(contest, console);
        } else if (ch == key::tab || ch == key::nul || ch == key::ctrl_z) {
            // ignored; an extended key's scan code arrives as the next key.
            // Ctrl-Z never enters a text: a data file ends at that byte, so
            // a callsign holding it would make the file unloadable.
        } else if (ch == key::bs) {
            backspace(contest, console);
        } else if (contest.fieldpos <= contest.fieldlen) {
            append(contest, console, ch);
        }
    }
    // After a cancel fieldtext is already empty, as ESC ends the loop only at fieldpos 1, so this
    // just blanks the field.
    finish(contest, console);
}

bool field_cancelled(const record::Contest& contest) { return contest.fieldkeys[1] == std::string_view(&key::esc, 1); }

void editfield_at(record::Contest& contest, Console& console, int row, int col, int length) {
    contest.fieldrow = static_cast<int16_t>(row);
    contest.fieldcol = static_cast<int16_t>(col);
    contest.fieldlen = static_cast<int16_t>(length);
    editfield(contest, console);
}

}  // namespace qrb::console
