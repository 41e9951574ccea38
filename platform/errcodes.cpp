#include "platform/errcodes.h"

#include <cerrno>

int16_t diskcode(int err) {
    using namespace diskcodes;
    switch (err) {
    case ENOENT: return notfound;
    case ENOTDIR:
    case ELOOP: return pathnotfound;
    case EROFS:
    case EACCES:
    case EPERM:
    case ETXTBSY:  // the file is in use by a running program
    case EAGAIN:   // a lock held by another program
        return writeprotect;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskfull;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return badname;
    case EISDIR: return accessmode;
    case EMFILE:
    case ENFILE:
    case EMLINK: return cannotcreate;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return notready;
    case EMEDIUMTYPE: return unreadable;
    default: return deviceio;  // EIO and every other fault of the device
    }
}
