# SPDX-License-Identifier: GPL-3.0-or-later
# ESC on the title screen asks "Quit Qrbtally? " on the message line; Y
# ends the program with status 0 and the terminal back as it was.
source "$(dirname "$0")/tmuxrig.sh"

rig_start
rig_wait_for "$TITLE_TEXT"
rig_wait_for 'Press ESC to quit or any other key to continue' 23
rig_keys Escape
rig_wait_for '^Quit Qrbtally\? Y/N' 25
rig_keys y
rig_expect_exit 0
echo "ok"
