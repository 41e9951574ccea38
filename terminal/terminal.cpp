// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <new>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/devicewait.h"
#include "platform/signals.h"
#include "terminal/asciiglyph.h"
#include "terminal/cursesinc.h"
#include "terminal/keydecode.h"
#include "terminal/sizenotice.h"
#include "terminal/terminalcaps.h"

namespace qrb::terminal {

namespace {

constexpr int poll_timeout_ms = 40;   // the pause of one key poll when no key waits
constexpr int esc_delay_ms = 25;      // how long a lone ESC waits for the rest of a sequence
constexpr int ended_after = 100;      // empty reads in a row that mean the input has ended

Terminal* active = nullptr;
void restore_at_exit() {
    if (active) active->restore();
}

// Asks an xterm-like terminal that is smaller than the screen to grow;
// others ignore the request, and the size notice then asks the operator.
void ask_for_size() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
    if (ws.ws_row >= console::Screen::rows && ws.ws_col >= console::Screen::cols) return;
    char seq[32];
    const int n = std::snprintf(seq, sizeof seq, "\x1b[8;%d;%dt", std::max<int>(ws.ws_row, console::Screen::rows),
                                std::max<int>(ws.ws_col, console::Screen::cols));
    if (write(STDOUT_FILENO, seq, static_cast<size_t>(n)) < 0) return;  // only a request
}

bool utf8_locale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// "(TERM=name)" for a message about the terminal.
std::string term_named() {
    const char* name = std::getenv("TERM");
    return std::string("(TERM=") + (name ? name : "") + ")";
}

bool fits() { return LINES >= console::Screen::rows && COLS >= console::Screen::cols; }

// Sequences that many terminals send although their terminfo entry names
// others (PuTTY and rxvt with TERM=xterm, the Linux console): without these
// a Home or an F2 would arrive as ESC and loose characters.
void define_common_keys() {
    const struct {
        const char* sequence;
        int code;
    } keys[] = {
        {"\x1b[1~", KEY_HOME}, {"\x1b[7~", KEY_HOME}, {"\x1b[H", KEY_HOME},  {"\x1bOH", KEY_HOME},
        {"\x1b[4~", KEY_END},  {"\x1b[8~", KEY_END},  {"\x1b[F", KEY_END},   {"\x1bOF", KEY_END},
        {"\x1b[11~", KEY_F(1)}, {"\x1b[12~", KEY_F(2)}, {"\x1b[13~", KEY_F(3)}, {"\x1b[14~", KEY_F(4)},
        {"\x1bOP", KEY_F(1)},  {"\x1bOQ", KEY_F(2)},  {"\x1bOR", KEY_F(3)},  {"\x1bOS", KEY_F(4)},
        {"\x1b[[A", KEY_F(1)}, {"\x1b[[B", KEY_F(2)}, {"\x1b[[C", KEY_F(3)}, {"\x1b[[D", KEY_F(4)},
        {"\x1b[[E", KEY_F(5)},
    };
    for (const auto& k : keys)
        if (key_defined(k.sequence) == 0) define_key(k.sequence, k.code);
}

}  // namespace

Terminal::~Terminal() { restore(); }

void Terminal::start() {
    if (started_) return;
    // Only the character type: numbers are formatted and read the same in
    // every locale.
    std::setlocale(LC_CTYPE, "");
    utf8_ = utf8_locale();
    // Before anything is sent: a terminal that cannot show the screen is
    // left as it was.
    if (const std::string missing = missing_capabilities(nullptr); !missing.empty())
        throw std::runtime_error("the terminal cannot draw the screen " + term_named() + ": " + missing);
    // Before ncurses, which takes SIGINT and SIGTERM for itself only when
    // nobody else has them.
    platform::catch_stop_signals();
    ask_for_size();
    SCREEN* term = newterm(nullptr, stdout, stdin);
    if (!term) {
        platform::release_stop_signals();
        throw std::runtime_error("cannot drive the terminal " + term_named());
    }
    term_ = term;
    raw();  // Ctrl-C and Ctrl-Z are keys: a contest is never stopped by a slip
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    define_common_keys();
    meta(stdscr, TRUE);
    leaveok(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    curs_set(0);
    set_escdelay(esc_delay_ms);
    wtimeout(stdscr, 0);
    if (has_colors()) start_color();
    palette_ = choose_palette(has_colors(), COLORS, COLOR_PAIRS);
    for (int pair = 1; pair <= last_pair(palette_); ++pair)
        init_pair(static_cast<short>(pair), pair_fg(palette_, pair), pair_bg(palette_, pair));
    started_ = true;
    too_small_ = false;
    empty_reads_ = 0;
    frame_.invalidate();
    static bool hooked = false;
    if (!hooked) std::atexit(restore_at_exit);
    hooked = true;
    active = this;
}

void Terminal::restore() {
    if (!started_) return;
    // The last frame, so that a terminal without an alternate screen is left
    // showing what the program last drew; with no memory left to draw it,
    // the terminal is put back all the same.
    try {
        render();
    } catch (const std::bad_alloc&) {
    }
    started_ = false;
    if (active == this) active = nullptr;
    curs_set(1);
    endwin();
    delscreen(static_cast<SCREEN*>(term_));
    term_ = nullptr;
    platform::release_stop_signals();
}

void Terminal::render() {
    if (!started_ || !screen_) return;
    if (!fits()) {
        show_notice();
        return;
    }
    if (too_small_) {
        too_small_ = false;
        werase(stdscr);
        frame_.invalidate();
    }
    const std::vector<CellRun> runs = frame_.update(*screen_);
    if (runs.empty()) return;  // an idle screen sends nothing
    cchar_t cells[console::Screen::cols];
    for (const CellRun& run : runs) {
        for (int i = 0; i < run.length; ++i) {
            const console::Cell& cell = screen_->at(run.row, run.col + i);
            const CellLook look = cell_look(cell, palette_);
            char32_t glyph = look.hidden ? U' ' : platform::cp437_glyph(cell.ch);
            attr_t attrs = A_NORMAL;
            if (look.bold) attrs |= A_BOLD;
            if (look.blink) attrs |= A_BLINK;
            if (!utf8_ && glyph >= 0x80) {
                const AsciiGlyph stand_in = ascii_glyph(glyph);
                glyph = static_cast<unsigned char>(stand_in.ch);
                if (stand_in.reverse) attrs |= A_REVERSE;
            }
            const wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
            setcchar(&cells[i], text, attrs, look.pair, nullptr);
        }
        mvwadd_wchnstr(stdscr, run.row - 1, run.col - 1, cells, run.length);
    }
    wrefresh(stdscr);
}

void Terminal::show_notice() {
    if (too_small_ && notice_width_ == COLS && notice_height_ == LINES) return;
    too_small_ = true;
    notice_width_ = COLS;
    notice_height_ = LINES;
    wattrset(stdscr, A_NORMAL);
    werase(stdscr);
    const std::vector<std::string> lines = size_notice(COLS, LINES);
    const int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
    for (int i = 0; i < static_cast<int>(lines.size()) && top + i < LINES; ++i) {
        const int width = static_cast<int>(lines[i].size());
        mvwaddnstr(stdscr, top + i, std::max(0, (COLS - width) / 2), lines[i].c_str(), width);
    }
    wrefresh(stdscr);
}

// Everything is drawn again: what the terminal kept over the resize, and a
// size notice that may have reached beyond the screen, are gone.
void Terminal::resized() {
    werase(stdscr);
    clearok(curscr, TRUE);
    frame_.invalidate();
    too_small_ = false;
    render();
}

void Terminal::check_stop() { platform::stop_if_asked(); }

// The next key ncurses has or can read at once into `key` ("" when none);
// false when nothing at all was read. A resize is dealt with here, and keys
// typed while the terminal is too small to show the screen are dropped with
// a bell: the operator could not see what they would do.
bool Terminal::take_key(std::string& key) {
    bool read_any = false;
    key.clear();
    for (;;) {
        wint_t ch = 0;
        const int got = wget_wch(stdscr, &ch);
        if (got == ERR) return read_any;
        read_any = true;
        if (got == KEY_CODE_YES && ch == KEY_RESIZE) {
            resized();
            continue;
        }
        key = pc_key({got == KEY_CODE_YES, static_cast<unsigned>(ch)});
        if (!key.empty() && fits()) return true;
        if (!key.empty()) ::beep();  // dropped, and the operator should know
        key.clear();
    }
}

std::string Terminal::next_key(int timeout_ms) {
    if (!started_) throw std::logic_error("the terminal is not started");
    check_stop();
    render();
    std::string key;
    if (take_key(key)) {
        empty_reads_ = 0;
        if (!key.empty()) return key;
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&input, 1, timeout_ms);
    check_stop();
    if (ready > 0 && !(input.revents & POLLIN)) throw platform::Interrupted{SIGHUP};  // hung up
    // Read also after EINTR: SIGWINCH leaves a resize to be read.
    if (take_key(key)) {
        empty_reads_ = 0;
    } else if (ready > 0 && ++empty_reads_ >= ended_after) {
        throw platform::Interrupted{SIGHUP};  // ready to read, yet nothing comes: end of input
    }
    return key;
}

std::string Terminal::poll() { return next_key(poll_timeout_ms); }

std::string Terminal::wait() {
    for (;;) {
        std::string key = next_key(platform::stop_check_ms);
        if (!key.empty()) return key;
    }
}

void Terminal::discard() {
    if (started_) flushinp();
}

// A terminal has no speaker: both tones ring its bell, which never blocks.
void Terminal::tone(int /*hz*/, float /*ticks*/) {
    if (started_) ::beep();
}

void Terminal::stop() {}

}  // namespace qrb::terminal
