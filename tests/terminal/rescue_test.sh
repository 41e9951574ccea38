# SPDX-License-Identifier: GPL-3.0-or-later
# Closing the terminal (SIGHUP) or SIGTERM in the middle of a contest leaves
# a rescue file with every contact whose result was shown; it loads from the
# main menu and the contest goes on with the same totals.
source "$(dirname "$0")/tmuxrig.sh"

run_contest_then() {
    local signal=$1
    rig_start
    rig_new_contest
    rig_two_contacts_and_a_half
    kill "-$signal" "$QRB_PID"
}

for signal in HUP TERM; do
    rm -f "$RIG_DIR"/rescue-*.dat
    run_contest_then "$signal"
    rig_wait_file status
    rescued=$(cd "$RIG_DIR" && ls rescue-*.dat 2>/dev/null | head -1)
    [ -n "$rescued" ] || fail "SIGTERM/SIGHUP ($signal) left no rescue file"
    grep -a -c '' "$RIG_DIR/$rescued" | grep -qx 14 || fail "rescue file is not 12 lines plus 2 contacts"
    grep -a 'G0HALF' "$RIG_DIR/$rescued" >/dev/null && fail "the half-entered contact was rescued"
    if [ "$signal" = TERM ]; then
        rig_tmux capture-pane -pJ | grep -F "$rescued" >/dev/null || fail "no word of the rescue file on the terminal"
    fi

    # Load it and go on.
    rig_start
    rig_wait_for "$TITLE_TEXT" 23
    rig_keys Space Space n 2
    rig_wait_for 'Enter Filename:' 23
    rig_keys "$rescued" Enter
    rig_wait_for 'QSO Number:    3' 7
    rig_matches 'Total points scored:       70         Max DX \(kms\):  1651' 18 || fail "loaded totals"
    rig_keys G4ABC Enter IO91WN Enter
    rig_wait_for 'Distance to IO91WN' 15
    rig_matches 'Duplicate QSO 1' 7 || fail "callsigns not loaded for the duplicate check"
    rig_matches 'Total points scored:       70' 18 || fail "duplicate scored"
    kill -TERM "$QRB_PID"
    rig_wait_file status
done
echo "ok"
