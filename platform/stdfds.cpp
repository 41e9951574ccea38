// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/stdfds.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace qrb::platform {

void ensure_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // open(2) takes the lowest free number, which is this one. Opened
        // for reading only: what a command writes to a closed output fails
        // (EBADF) and is reported, as a write to a full disk is, instead of
        // vanishing into /dev/null with status 0.
        const int opened = ::open("/dev/null", O_RDONLY);
        if (opened >= 0 && opened != fd) ::close(opened);
    }
}

}  // namespace qrb::platform
