# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real program in a private tmux server and reads its pane.
# Sourced by the *_test.sh scripts, which get the program's path as $1.
set -euo pipefail

command -v tmux >/dev/null || { echo "SKIP: no tmux"; exit 77; }
QRB_BIN=$(realpath "$1")
export LC_ALL=C.UTF-8
unset TMUX
RIG_DIR=$(mktemp -d)
RIG_SOCKET=qrbtest-$$
rig_tmux() { tmux -L "$RIG_SOCKET" -f "$RIG_DIR/tmux.conf" "$@"; }
rig_cleanup() {
    rig_tmux kill-server >/dev/null 2>&1 || true
    rm -rf "$RIG_DIR"
}
trap rig_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- pane ---" >&2
    rig_tmux capture-pane -p >&2 2>/dev/null || true
    exit 1
}

# rig_until DESCRIPTION COMMAND...: runs the command every 0.1 s until it
# succeeds, for at most 10 s; then the test fails with the description.
rig_until() {
    local what=$1 i
    shift
    for ((i = 0; i < 100; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    fail "$what after 10 s"
}

# Waits for a file of the rig to appear.
rig_wait_file() { rig_until "no $1" test -s "$RIG_DIR/$1"; }

# rig_start [ROWS [TERM]]: starts the program in an 80-column pane. The
# wrapper writes the program's pid and, once it has ended, its exit status
# and the terminal's settings before and after (stty -g); the lines it prints
# before and after show whether the normal screen came back. RIG_ARGS are the
# program's arguments, RIG_ENV settings of its environment (LC_ALL=C).
rig_start() {
    local rows=${1:-25} term=${2:-tmux-256color}
    infocmp "$term" >/dev/null 2>&1 || term=screen
    rig_tmux kill-server >/dev/null 2>&1 || true
    rm -f "$RIG_DIR/pid" "$RIG_DIR/status" "$RIG_DIR/stty-before" "$RIG_DIR/stty-after"
    # A run stopped by a signal leaves its crash journal, which the next start
    # offers back; a test of that keeps it with RIG_KEEP_JOURNAL=1.
    [ "${RIG_KEEP_JOURNAL:-0}" = 1 ] || rm -f "$RIG_DIR"/*.JNL
    printf 'set -g default-terminal %s\nset -g status off\n' "$term" >"$RIG_DIR/tmux.conf"
    cat >"$RIG_DIR/run.sh" <<SCRIPT
cd "$RIG_DIR"
printf 'qrb-before\n'
stty -g > "$RIG_DIR/stty-before"
env ${RIG_ENV:-} bash -c 'echo \$\$ > "$RIG_DIR/pid"; exec "\$0" "\$@"' "$QRB_BIN" ${RIG_ARGS:-}
code=\$?
stty -g > "$RIG_DIR/stty-after"
echo \$code > "$RIG_DIR/status"
printf 'qrb-after\n'
exec sleep 600
SCRIPT
    rig_tmux new-session -d -x 80 -y "$rows" "bash $RIG_DIR/run.sh"
    rig_wait_file pid
    QRB_PID=$(cat "$RIG_DIR/pid")
}

# The pane as text; row N alone (from 1).
rig_pane() { rig_tmux capture-pane -p; }
rig_row() { rig_pane | sed -n "${1}p"; }

rig_matches() {
    if [ -n "${2:-}" ]; then rig_row "$2" | grep -E -- "$1" >/dev/null; else rig_pane | grep -E -- "$1" >/dev/null; fi
}
rig_shows_no() { ! rig_matches "$1"; }
rig_alternate_is() { [ "$(rig_tmux display -p '#{alternate_on}')" = "$1" ]; }

# rig_wait_for REGEX [ROW]: waits until the pane (or one row of it) matches.
rig_wait_for() { rig_until "no '$1'${2:+ on row $2}" rig_matches "$@"; }
# rig_wait_gone REGEX: waits until the pane no longer matches.
rig_wait_gone() { rig_until "'$1' still shown" rig_shows_no "$1"; }
# Waits until tmux's alternate-screen flag is 1 or 0.
rig_wait_alternate() { rig_until "alternate screen flag not $1" rig_alternate_is "$1"; }

rig_keys() { rig_tmux send-keys "$@"; }

# Waits for the program to end; checks its exit status and that the
# terminal is back on its normal screen with the settings it had.
rig_expect_exit() {
    rig_wait_file status
    local status
    status=$(cat "$RIG_DIR/status")
    [ "$status" = "$1" ] || fail "exit status $status, expected $1"
    cmp -s "$RIG_DIR/stty-before" "$RIG_DIR/stty-after" ||
        fail "terminal settings changed: $(cat "$RIG_DIR/stty-before") -> $(cat "$RIG_DIR/stty-after")"
    rig_wait_for '^qrb-after$'
    rig_pane | grep 'qrb-before' >/dev/null || fail "the normal screen did not come back"
    rig_alternate_is 0 || fail "still on the alternate screen"
}

# The title screen's last line.
TITLE_TEXT='Press ESC to quit or any other key to continue'

# From the title screen to the first contact of a new contest: no printer,
# 144 MHz, RSGB points, no page totals, at home in IO91WM.
rig_new_contest() {
    rig_wait_for "$TITLE_TEXT" 23
    rig_keys Space Space n 1 3 1 n
    rig_wait_for 'Home Locator:' 3
    rig_keys IO91WM Enter
    rig_wait_for 'QSO Number:    1' 7
}

# Two contacts shown (G4ABC at JO01AA and DL1XYZ at KN05AA: 70 points, the
# longest 1651 km), then a third callsign typed and no locator yet.
rig_two_contacts_and_a_half() {
    rig_keys G4ABC Enter JO01AA Enter
    rig_wait_for 'Another station\? Y/N' 23
    rig_keys y DL1XYZ Enter KN05AA Enter
    rig_wait_for 'Distance to KN05AA' 15
    rig_keys y G0HALF Enter
    rig_wait_for 'QSO Number:    3' 7
    rig_wait_for 'Other Station Locator: ■' 11
}
