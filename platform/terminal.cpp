// Placeholder until the ncurses backend lands: reads keys from stdin.
#include "platform/terminal.h"

#include <cstdio>

Terminal::~Terminal() { restore(); }
void Terminal::start() { started_ = true; }
void Terminal::restore() { started_ = false; }
std::string Terminal::poll() { return wait(); }
std::string Terminal::wait() {
    int ch = std::getchar();
    if (ch == EOF) throw Interrupted{1};
    return std::string(1, static_cast<char>(ch));
}
void Terminal::tone(int, float) {}
void Terminal::stop() {}
