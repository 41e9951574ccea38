// SPDX-License-Identifier: GPL-3.0-or-later
// What the check command's tests share: its tab-separated output read back
// by the names of the header row (tsvrows.h), and small EDI logs written by
// hand.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/tsvrows.h"

namespace qrb::test {

// One EDI log of a contest: its header and QSO records as written.
inline std::string edi_log(const std::string& call, const std::string& section, const std::string& band,
                           const std::string& locator, const std::vector<std::string>& records,
                           const std::string& header = "TDate=20260502;20260503\n") {
    std::string text = "[REG1TEST;1]\n" + header + "PCall=" + call + "\nPWWLo=" + locator + "\nPBand=" + band +
                       "\nPSect=" + section + "\n[QSORecords]\n";
    for (const std::string& r : records) text += r + "\n";
    return text + "[END;]\n";
}

}  // namespace qrb::test
