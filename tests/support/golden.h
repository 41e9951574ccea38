// SPDX-License-Identifier: GPL-3.0-or-later
// Golden files: a screen dump (or any text) compared with a file kept in
// tests/data/golden; QRB_UPDATE_GOLDEN=1 writes the files anew instead.
#pragma once

#include <string>

namespace qrb::test {

// Returns "" when text matches the golden file, else a readable difference.
std::string golden_diff(const std::string& name, const std::string& text);

}  // namespace qrb::test
