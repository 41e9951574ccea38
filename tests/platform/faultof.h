// SPDX-License-Identifier: GPL-3.0-or-later
// The error code a disk operation throws, for tests that expect a fault.
#pragma once

#include "platform/faults.h"

namespace qrb::platform {

// The code of the DiskFault the operation throws, or 0 when it succeeds.
template <typename Operation>
int fault_of(Operation operation) {
    try {
        operation();
    } catch (const DiskFault& fault) {
        return fault.code;
    }
    return 0;
}

}  // namespace qrb::platform
