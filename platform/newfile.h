// SPDX-License-Identifier: GPL-3.0-or-later
// Creating a file that must not replace anything.
#pragma once

#include <string>
#include <string_view>

namespace qrb::platform {

// Creates path with the bytes and flushes it to disk. Returns false when a
// file of that name exists already; throws DiskFault on any other failure.
bool create_new_file(const std::string& path, std::string_view bytes);

}  // namespace qrb::platform
