# SPDX-License-Identifier: GPL-3.0-or-later
# In a terminal smaller than 80x25 the program says what size it needs and
# waits; keys typed meanwhile are dropped; once the terminal is big enough
# the screen is drawn whole, at the top left of a larger terminal.
source "$(dirname "$0")/tmuxrig.sh"

rig_start 24
rig_wait_for 'needs a terminal of at least 80x25; this one is 80x24'
rig_keys x  # unseen, so dropped: the title screen must stay
rig_tmux resize-window -x 80 -y 25
rig_wait_for "$TITLE_TEXT"
sleep 0.5
rig_pane | grep -E "$TITLE_TEXT" >/dev/null || fail "a key typed while the terminal was too small was acted on"

# A wide, low terminal: the notice is one line reaching past column 80,
# and must not stay there when the screen comes back.
rig_tmux resize-window -x 120 -y 20
rig_wait_for 'this one is 120x20'
rig_tmux resize-window -x 70 -y 30
rig_wait_for 'this one is 70x30'
rig_tmux resize-window -x 120 -y 20
rig_wait_for 'this one is 120x20'
rig_tmux resize-window -x 100 -y 30
rig_wait_for "$TITLE_TEXT"
rig_pane | grep 'needs a terminal' >/dev/null && fail "size notice left on the screen"
# The screen sits at the top left: nothing of it beyond column 80 or row 25.
rig_pane | sed -n '26,30p' | grep '[^ ]' >/dev/null && fail "text below row 25"
rig_pane | perl -CSD -ne 'chomp; print substr($_, 80), "\n" if length > 80' | grep '[^ ]' >/dev/null && fail "text right of column 80"

kill -TERM "$QRB_PID"
rig_expect_exit 143
echo "ok"
