// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/endoutput.h"

#include <cerrno>
#include <cstring>

namespace qrb::cli {

int end_output(std::FILE* out, std::FILE* err, const char* who) {
    // A write refused earlier leaves the error flag, and errno still holds
    // its reason (nothing runs between it and this call); one still
    // buffered fails here and sets errno anew.
    const bool flushed = std::fflush(out) == 0;
    if (flushed && !std::ferror(out)) return 0;
    const int reason = errno;
    std::fprintf(err, "%s: cannot write the output: %s\n", who, reason ? std::strerror(reason) : "write error");
    return 1;
}

}  // namespace qrb::cli
