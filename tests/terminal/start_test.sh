# SPDX-License-Identifier: GPL-3.0-or-later
# The program starts in an 80x25 terminal, shows the title screen in its
# colours, and a stop signal ends it with the terminal put back.
source "$(dirname "$0")/tmuxrig.sh"

for term in tmux-256color screen; do
    for sig in TERM HUP INT; do
        rig_start 25 "$term"
        rig_wait_for "$TITLE_TEXT"
        rig_alternate_is 1 || fail "not on the alternate screen"
        rig_pane | grep 'needs a terminal' >/dev/null && fail "size notice in an 80x25 terminal"
        # The normal screen is white on blue.
        rig_tmux capture-pane -e -p | grep $'\e\\[44m' >/dev/null || fail "no blue background ($term)"
        kill -s "$sig" "$QRB_PID"
        rig_expect_exit $((128 + $(kill -l "$sig")))
    done
done
echo "ok"
