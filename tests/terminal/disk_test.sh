# SPDX-License-Identifier: GPL-3.0-or-later
# A load of something that is not a file gives a message and the prompt back
# at once; a save to a FIFO whose reader has stopped is given up after
# --printer-timeout; a save on a slow disk shows "Saving data" and the
# finished name for as long as it takes.
source "$(dirname "$0")/tmuxrig.sh"

# Main menu, load.
to_load_prompt() {
    rig_wait_for "$TITLE_TEXT" 23
    rig_keys Space Space n 2
    rig_wait_for 'Enter Filename:' 23
}

# A new contest of one contact, saved from the log menu under a name.
save_one_contact_as() {
    rig_wait_for "$TITLE_TEXT" 23
    rig_keys Space Space n 1 3 1 n
    rig_wait_for 'Home Locator:' 3
    rig_keys io91wm Enter G4ABC Enter JO01AA Enter
    rig_wait_for 'Another station\? Y/N' 23
    rig_keys n
    rig_wait_for '<1> Save data' 21
    rig_keys 1 "$1" Enter
}

mkfifo "$RIG_DIR/pipe.dat"
sleep 600 <>"$RIG_DIR/pipe.dat" >/dev/null 2>&1 &  # a writer that stays
holder=$!
trap 'kill $holder 2>/dev/null || true; rig_cleanup' EXIT
rig_start
to_load_prompt
for name in /dev/tty pipe.dat /dev/zero; do
    rig_keys "$name" Enter
    rig_wait_for "^SOMETHING'S WRONG - ERROR  75" 25
    rig_wait_for 'Enter Filename: ■' 23
    rig_keys x  # the prompt takes keys again
    rig_wait_for 'Enter Filename: x■' 23
    rig_keys BSpace
    rig_wait_for 'Enter Filename: ■' 23
done
kill "$holder"
rig_keys Escape
rig_wait_for 'Load data file'
kill -TERM "$QRB_PID"
rig_expect_exit 143

# A FIFO whose reader has stopped, its buffer full: with --printer-timeout 1
# the save is a fault after about a second, not the default ten.
mkfifo "$RIG_DIR/stall.dat"
sleep 600 <>"$RIG_DIR/stall.dat" >/dev/null 2>&1 &  # reads nothing
holder=$!
cat /dev/zero >"$RIG_DIR/stall.dat" 2>/dev/null &  # fills the buffer, then waits
filler=$!
trap 'kill $holder $filler 2>/dev/null || true; rig_cleanup' EXIT
RIG_ARGS="--printer $RIG_DIR/paper.txt --printer-timeout 1"
rig_start
save_one_contact_as stall.dat
started=$(date +%s%N)
rig_wait_for '^Saving data' 25
rig_wait_for '^Disk read/write error' 25
waited_ms=$((($(date +%s%N) - started) / 1000000))
[ "$waited_ms" -lt 6000 ] || fail "the save to a stalled FIFO took ${waited_ms} ms with a 1 s limit"
rig_wait_for 'Enter Filename: ■' 23
kill "$holder" "$filler"
rig_keys Escape 5 y
rig_expect_exit 0

# A slow disk: every fsync takes two seconds.
if [ "${QRB_SANITIZED:-0}" != 1 ]; then
    g++ -shared -fPIC -O2 -o "$RIG_DIR/slowsync.so" "$(dirname "$0")/slowsync.cc" -ldl ||
        fail "cannot build the slow-disk library"
    RIG_ARGS="--printer $RIG_DIR/paper.txt"
    export LD_PRELOAD="$RIG_DIR/slowsync.so" QRB_SLOW_SYNC_MS=2000
    rig_start
    unset LD_PRELOAD
    save_one_contact_as log.dat
    rig_wait_for '^Saving data' 25
    rig_matches '^ Enter Filename: LOG\.DAT *$' 23 || fail "the finished name is not shown during the save"
    rig_wait_gone 'Saving data'
    [ -s "$RIG_DIR/LOG.DAT" ] || fail "not saved"
    rig_keys 5 y
    rig_expect_exit 0
fi
echo "ok"
