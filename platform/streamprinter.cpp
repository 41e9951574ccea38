// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/streamprinter.h"

#include <cerrno>
#include <cstring>

namespace qrb::platform {

namespace {

[[noreturn]] void failed() { throw StreamWriteFailed(std::strerror(errno)); }

}  // namespace

void StreamPrinter::print(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) failed();
}

void StreamPrinter::close() {
    // The flush forces out bytes still buffered, so a write error that print() could not yet see
    // is thrown here. The stream itself stays open.
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) failed();
}

}  // namespace qrb::platform
