// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/commandprocess.h"

#include <malloc.h>

#include <csignal>

namespace qrb::platform {

void prepare_command_process() {
    std::signal(SIGXFSZ, SIG_IGN);
    mallopt(M_ARENA_MAX, command_arenas);
}

}  // namespace qrb::platform
