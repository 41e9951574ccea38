// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/terminalcaps.h"

#include <gtest/gtest.h>

namespace qrb::terminal {

namespace {

TEST(TerminalCaps, NamesWhatTheScreenNeedsAndTheTerminalLacks) {
    const struct {
        const char* term;
        const char* missing;
    } cases[] = {
        {"dumb", "no cursor addressing, no colours"},
        {"vt100", "no colours"},    // addresses the cursor, in one colour
        {"vt52", "no colours"},
        {"xterm-256color", ""},
        {"linux", ""},
        {"screen", ""},
        {"no-such-terminal", ""},  // left to ncurses, which names it unknown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        EXPECT_EQ(missing_capabilities(c.term), c.missing);
    }
}

}  // namespace

}  // namespace qrb::terminal
