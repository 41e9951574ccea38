// SPDX-License-Identifier: GPL-3.0-or-later
// The printed log's output: a character stream taking whole lines.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

namespace qrb::platform {

// How long one print may keep the program waiting before the operator is
// told that the printer is being waited for.
constexpr std::chrono::milliseconds wait_note_after{500};

class Printer {
public:
    virtual ~Printer() = default;
    // Sends bytes (whole lines with their CR LF); throws PrinterFault when
    // the printer cannot take them.
    virtual void print(std::string_view bytes) = 0;
    // Closes the output; the next print opens it again.
    virtual void close() = 0;
    // `note` is called, once, by a print that has waited wait_note_after
    // and goes on waiting (nullptr: nobody is told). A printer that never
    // waits has nothing to tell.
    virtual void when_waiting(const std::function<void()>& /*note*/) {}
};

}  // namespace qrb::platform
