// SPDX-License-Identifier: GPL-3.0-or-later
// The three standard descriptors, made valid before anything is opened.
#pragma once

namespace qrb::platform {

// Opens /dev/null, for reading only, on each of descriptors 0, 1 and 2 that
// is closed, so that no file the program opens later (the printer, a data
// file) can take one of their numbers and receive what is meant for the
// terminal or the error output; a write to a closed output still fails.
void ensure_standard_descriptors();

}  // namespace qrb::platform
