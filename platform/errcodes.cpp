// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/errcodes.h"

#include <cerrno>

namespace qrb::platform {

int16_t disk_code(int err) {
    using namespace disk_codes;
    switch (err) {
    case ENOENT: return not_found;
    case ENOTDIR:
    case ELOOP: return path_not_found;
    case EROFS:
    case EACCES:
    case EPERM:
    case ETXTBSY:  // the file is in use by a running program
    case EAGAIN:   // a lock held by another program
        return write_protect;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return disk_full;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return bad_name;
    case EISDIR: return access_mode;
    case EMFILE:
    case ENFILE:
    case EMLINK: return cannot_create;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return not_ready;
    case EMEDIUMTYPE: return unreadable;
    default: return device_io;  // EIO and every other fault of the device
    }
}

}  // namespace qrb::platform
