// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the program beside the screen: one table, which the
// dispatch, `qrbtally help` and the usage all read.
#pragma once

#include <cstdio>
#include <string_view>

namespace qrb::app {

struct Command {
    const char* name;
    int (*run)(int argc, char** argv);  // the words after the command's name
    const char* what;                   // one line for the list
};

// The command of that name, or null.
const Command* find_command(std::string_view name);

// The lines naming every command and the screen, as help and the usage show
// them.
void list_commands(std::FILE* out);

}  // namespace qrb::app
