// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/keydecode.h"

#include "platform/cp437.h"
#include "terminal/cursesinc.h"

namespace qrb::terminal {

namespace {

std::string extended(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

// Scan codes of F1 to F12 with no shift, Shift, Ctrl and Alt. xterm-like
// terminals report Shift-Fn as F(n+12), Ctrl-Fn as F(n+24), Alt-Fn as F(n+48).
int function_scan(int n) {
    static constexpr int plain[12] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134};
    static constexpr int shift[12] = {84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 135, 136};
    static constexpr int ctrl[12] = {94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 137, 138};
    static constexpr int alt[12] = {104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 139, 140};
    if (n >= 1 && n <= 12) return plain[n - 1];
    if (n >= 13 && n <= 24) return shift[n - 13];
    if (n >= 25 && n <= 36) return ctrl[n - 25];
    if (n >= 49 && n <= 60) return alt[n - 49];
    return 0;
}

// Scan codes of the cursor block and keypad; shifted cursor keys give the
// same codes, as on the PC with Num Lock off.
int cursor_scan(unsigned code) {
    switch (code) {
        case KEY_UP: case KEY_SR: return 72;
        case KEY_DOWN: case KEY_SF: return 80;
        case KEY_LEFT: case KEY_SLEFT: return 75;
        case KEY_RIGHT: case KEY_SRIGHT: return 77;
        case KEY_HOME: case KEY_SHOME: case KEY_A1: return 71;
        case KEY_END: case KEY_SEND: case KEY_C1: return 79;
        case KEY_PPAGE: case KEY_SPREVIOUS: case KEY_A3: return 73;
        case KEY_NPAGE: case KEY_SNEXT: case KEY_C3: return 81;
        case KEY_IC: case KEY_SIC: return 82;
        case KEY_DC: case KEY_SDC: return 83;
        case KEY_B2: return 76;
        case KEY_BTAB: return 15;
        default: return 0;
    }
}

}  // namespace

std::string pc_key(TermKey key) {
    if (key.function) {
        if (key.value == KEY_BACKSPACE) return "\x08";
        if (key.value == KEY_ENTER) return "\r";
        if (key.value >= static_cast<unsigned>(KEY_F0) && key.value <= static_cast<unsigned>(KEY_F(63))) {
            const int scan = function_scan(static_cast<int>(key.value) - KEY_F0);
            return scan ? extended(scan) : "";
        }
        const int scan = cursor_scan(key.value);
        return scan ? extended(scan) : "";
    }
    switch (key.value) {
        case 127: case 8: return "\x08";  // terminals send DEL or BS for Backspace
        case '\n': case '\r': return "\r";
        case 0: return extended(3);  // Ctrl-@ is NUL and scan code 3 on the PC
        default: break;
    }
    // The other control characters (Ctrl-C, Ctrl-Z, ESC, TAB ...) are the PC's too.
    if (key.value < 32) return std::string(1, static_cast<char>(key.value));
    // A typed or pasted symbol is text: one that the PC shows for a control
    // byte (a note for CR, an arrow for ESC) must not act as that key.
    const int byte = platform::cp437_from_unicode(static_cast<char32_t>(key.value));
    if (byte < 32 || byte == 127) return "";
    return std::string(1, static_cast<char>(byte));
}

}  // namespace qrb::terminal
