// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/scriptedconsole.h"

#include <csignal>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "platform/cp437.h"

namespace qrb::test {

namespace {

// Stands in the queue for a stop signal; no key decodes to it.
const std::string stop_marker = "\xff<STOP>";

// An extended key is two bytes, a zero and then the scan code: F1 is 0 and 59. The braces build
// the string from its characters, so the leading zero does not end it.
std::string extended(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

// Maps the names allowed between angle brackets to the bytes queued for them. NUL is built with a
// count because the literal "\0" would convert to an empty string. LT is needed because a bare <
// opens a name.
const std::map<std::string, std::string>& named_keys() {
    static const std::map<std::string, std::string> keys = {
        {"CR", "\r"},          {"ESC", "\x1b"},       {"BS", "\b"},          {"TAB", "\t"},
        {"NUL", std::string(1, '\0')},                {"LT", "<"},
        {"F1", extended(59)},  {"F2", extended(60)},  {"F3", extended(61)},  {"F4", extended(62)},
        {"F5", extended(63)},  {"F6", extended(64)},  {"F7", extended(65)},  {"F8", extended(66)},
        {"F9", extended(67)},  {"F10", extended(68)}, {"F11", extended(133)}, {"F12", extended(134)},
        {"UP", extended(72)},  {"LEFT", extended(75)}, {"RIGHT", extended(77)}, {"DOWN", extended(80)},
        {"HOME", extended(71)}, {"END", extended(79)}, {"PGUP", extended(73)}, {"PGDN", extended(81)},
        {"INS", extended(82)}, {"DEL", extended(83)},
    };
    return keys;
}

}  // namespace

// Queues one entry for each plain character or bracketed name, so "A<CR>B" gives three. A bad
// script throws only when the faulty name is reached, with the keys before it already queued.
void ScriptedKeys::add(const std::string& script) {
    for (size_t i = 0; i < script.size(); ++i) {
        if (script[i] != '<') {
            push(std::string(1, script[i]));
            continue;
        }
        const size_t end = script.find('>', i);
        if (end == std::string::npos) throw std::invalid_argument("unclosed < in key script");
        const std::string name = script.substr(i + 1, end - i - 1);
        // Moves to the closing bracket; the loop's own step then passes it.
        i = end;
        if (name == "STOP") {
            push(stop_marker);
            continue;
        }
        // An empty entry stands for a poll that finds no key. "IDLE5" takes the count from the
        // text after the fourth character and queues five; plain "IDLE" queues one.
        if (name.rfind("IDLE", 0) == 0) {
            const int count = name.size() > 4 ? std::stoi(name.substr(4)) : 1;
            for (int n = 0; n < count; ++n) push("");
            continue;
        }
        const auto found = named_keys().find(name);
        if (found == named_keys().end()) throw std::invalid_argument("unknown key <" + name + ">");
        push(found->second);
    }
}

// The stop marker travels through the queue like a key, so the signal strikes at its exact place
// in the script. Both poll and wait turn it into the exception, and neither hands the marker to
// the caller.
std::string ScriptedKeys::poll() {
    std::string key = console::QueuedKeys::poll();
    if (key == stop_marker) throw platform::Interrupted{SIGTERM};
    return key;
}

std::string ScriptedKeys::wait() {
    std::string key = console::QueuedKeys::wait();
    if (key == stop_marker) throw platform::Interrupted{SIGTERM};
    return key;
}

// The empty entries of <IDLE> do not count as typed keys either.
bool ScriptedKeys::typed(std::string_view key) const { return !key.empty() && key != stop_marker; }

// Counts only tones of exactly 400 Hz for 2 ticks; other recorded tones are left out. The float
// comparison is exact, which suits a whole number such as 2.
int RecordingSpeaker::beeps() const {
    int n = 0;
    for (const Tone& t : tones) n += (t == Tone{400, 2});
    return n;
}

// Trailing spaces are dropped, so a blank fifth row is just "05|". Colours and blinking do not
// appear in the dump; check them with colours().
std::string screen_dump(const console::Screen& screen) {
    std::string out;
    for (int r = 1; r <= console::Screen::rows; ++r) {
        char label[8];
        std::snprintf(label, sizeof label, "%02d|", r);
        std::string row = platform::cp437_to_utf8(screen.row_text(r));
        while (!row.empty() && row.back() == ' ') row.pop_back();
        out += label + row + "\n";
    }
    return out;
}

// The first cell is read before the loop, so row and col must name a real cell even when length is
// 0.
std::string colours(const console::Screen& screen, int row, int col, int length) {
    const console::Cell& first = screen.at(row, col);
    for (int c = col; c < col + length; ++c) {
        const console::Cell& cell = screen.at(row, c);
        if (cell.fg != first.fg || cell.bg != first.bg || cell.blink != first.blink) return "mixed";
    }
    // Blinking adds 16 to the foreground: 7 on 1 gives "7/1", and the same blinking gives "23/1".
    return std::to_string(first.fg + (first.blink ? 16 : 0)) + "/" + std::to_string(first.bg);
}

}  // namespace qrb::test
