// SPDX-License-Identifier: GPL-3.0-or-later
// Device faults. A failing disk or printer operation never returns to the
// step that called it: it throws one of these, and the flow's dispatcher hands
// it to the handler the step armed.
#pragma once

#include <cstdint>

namespace qrb::platform {

struct DiskFault {
    int16_t code;         // the error code the recovery shows
    bool locked = false;  // code 70 because another program holds the file
};

struct PrinterFault {};

// Raises the disk fault with this code.
[[noreturn]] inline void disk_fault(int16_t code) { throw DiskFault{code}; }

}  // namespace qrb::platform
