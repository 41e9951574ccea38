# SPDX-License-Identifier: GPL-3.0-or-later
# Every signal from outside that would end the program, sent with a contact
# not yet saved: a rescue file that loads, the terminal put back with the
# settings it had, and the exit status 128 + the signal's number. A fault of
# the program's own writes nothing.
source "$(dirname "$0")/tmuxrig.sh"

# One contact shown and not saved, then the signal; the status it ended with.
contact_then() {
    rm -f "$RIG_DIR"/rescue-*.dat
    rig_start
    rig_new_contest
    rig_keys G4ABC Enter JO01AA Enter
    rig_wait_for 'Another station\? Y/N' 23
    echo "SIG$1"
    kill "-$1" "$QRB_PID"
    expected=$((128 + $(kill -l "$1")))
}
rescued() { (cd "$RIG_DIR" && ls rescue-*.dat 2>/dev/null | head -1); }

for signal in HUP INT QUIT USR1 USR2 ALRM TERM STKFLT IO PROF VTALRM XCPU PWR RTMIN RTMIN+1 RTMAX TRAP SYS; do
    contact_then "$signal"
    rig_expect_exit "$expected"
    file=$(rescued)
    [ -n "$file" ] || fail "SIG$signal left no rescue file"
    if [ ! -e "$RIG_DIR/first.dat" ]; then
        mv "$RIG_DIR/$file" "$RIG_DIR/first.dat"
    else
        cmp -s "$RIG_DIR/first.dat" "$RIG_DIR/$file" || fail "SIG$signal rescued another contest"
    fi
done

# Nothing is rescued from a state that may be corrupt. (Built with the
# sanitizers, their own handler reports the fault and ends with status 1.)
for signal in SEGV ABRT; do
    contact_then "$signal"
    rig_wait_file status
    [ "${QRB_SANITIZED:-0}" = 1 ] || [ "$(cat "$RIG_DIR/status")" = "$expected" ] ||
        fail "SIG$signal: status $(cat "$RIG_DIR/status")"
    [ -z "$(rescued)" ] || fail "SIG$signal wrote a rescue file"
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
