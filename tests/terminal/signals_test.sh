# SPDX-License-Identifier: GPL-3.0-or-later
# Every signal from outside that would end the program, sent with a contact
# not yet saved: a rescue file that loads, the terminal put back with the
# settings it had, and the exit status 128 + the signal's number.
source "$(dirname "$0")/tmuxrig.sh"

signals="HUP INT QUIT USR1 USR2 ALRM TERM STKFLT IO PROF VTALRM XCPU PWR RTMIN RTMIN+1 RTMAX"
first=""
for signal in $signals; do
    rm -f "$RIG_DIR"/rescue-*.dat
    rig_start
    rig_wait_for "$TITLE_TEXT" 23
    rig_keys Space Space n 1 3 1 n
    rig_wait_for 'Home Locator:' 3
    rig_keys IO91WM Enter G4ABC Enter JO01AA Enter
    rig_wait_for 'Another station\? Y/N' 23
    echo "SIG$signal"
    kill "-$signal" "$QRB_PID"
    rig_expect_exit $((128 + $(kill -l "$signal")))
    rescued=$(cd "$RIG_DIR" && ls rescue-*.dat 2>/dev/null | head -1)
    [ -n "$rescued" ] || fail "SIG$signal left no rescue file"
    if [ -z "$first" ]; then
        first=$rescued
        mv "$RIG_DIR/$rescued" "$RIG_DIR/first.dat"
    else
        cmp -s "$RIG_DIR/first.dat" "$RIG_DIR/$rescued" || fail "SIG$signal rescued another contest"
    fi
done

# The rescued contest loads and goes on.
rig_start
rig_wait_for "$TITLE_TEXT" 23
rig_keys Space Space n 2
rig_wait_for 'Enter Filename:' 23
rig_keys first.dat Enter
rig_wait_for 'QSO Number:    2' 7
rig_matches 'Total points scored:        3         Max DX \(kms\):    56' 18 || fail "loaded totals"
kill -TERM "$QRB_PID"
rig_expect_exit 143
echo "ok"
