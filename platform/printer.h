// SPDX-License-Identifier: GPL-3.0-or-later
// The printed log's output: a character stream taking whole lines.
#pragma once

#include <string_view>

namespace qrb::platform {

class Printer {
public:
    virtual ~Printer() = default;
    // Sends bytes (whole lines with their CR LF); throws PrinterFault when
    // the printer cannot take them.
    virtual void print(std::string_view bytes) = 0;
    // Closes the output; the next print opens it again.
    virtual void close() = 0;
};

}  // namespace qrb::platform
