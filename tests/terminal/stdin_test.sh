# SPDX-License-Identifier: GPL-3.0-or-later
# `qrbtally score` with no file, at a terminal, says it is reading standard
# input, as other filters do, and reads what is typed up to Ctrl-D.
source "$(dirname "$0")/tmuxrig.sh"

RIG_ARGS="score" rig_start
rig_wait_for '^qrbtally score: reading the log from standard input$'
rig_keys C-d
rig_expect_exit 2  # an empty log: nothing to score
echo "ok"
