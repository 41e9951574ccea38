// SPDX-License-Identifier: GPL-3.0-or-later
// The field editor through which every text is typed.
#pragma once

#include "console/console.h"
#include "record/contest.h"

namespace qrb::console {

// Edits a field at contest.fieldrow, fieldcol of fieldlen places (at most
// 30). Returns when CR is typed, or ESC in the empty field; the upper-cased
// text is left in fieldtext and the keys typed in fieldkeys.
void editfield(record::Contest& contest, Console& console);

// Whether the field just edited was cancelled with ESC.
bool field_cancelled(const record::Contest& contest);

// Runs the field editor at a place: sets fieldrow, fieldcol, fieldlen first.
void editfield_at(record::Contest& contest, Console& console, int row, int col, int length);

}  // namespace qrb::console
