# SPDX-License-Identifier: GPL-3.0-or-later
# A printer that stops answering never holds the contest: while a line waits
# row 25 says so, a FIFO nobody reads brings the printer question within the
# time limit, "Y" lets the contest go on, a stop signal at the question ends
# the program at once with a rescue file of every shown contact, and a print
# command that does not end is not waited for at quit.
source "$(dirname "$0")/tmuxrig.sh"

# Title, information, printer yes, new contest, 144 MHz, RSGB, no page totals.
set_up_contest() {
    rig_wait_for "$TITLE_TEXT" 23
    rig_keys Space Space y 1 3 1 n
    rig_wait_for 'Home Locator:' 3
    rig_keys io91wm Enter
}
QUESTION='^Printer problem - Cancel printer\? Y/N'

NOTE='^Waiting for the printer\.\.\. *$'

# Nobody ever reads the printer: the header cannot be printed. Row 25 says
# it is waited for; a "y" typed meanwhile does not answer the question that
# follows.
mkfifo "$RIG_DIR/lpt"
RIG_ARGS="--printer $RIG_DIR/lpt --printer-timeout 2"
rig_start
set_up_contest
rig_wait_for "$NOTE" 25
rig_keys y
rig_wait_for "$QUESTION" 25
sleep 0.3
rig_matches "$QUESTION" 25 || fail "a key typed before the question answered it"
rig_keys n
rig_wait_for "$QUESTION" 25  # kept: tried again, and asked again
rig_keys y
rig_wait_for 'QSO Number:    1' 7
rig_keys G4ABC Enter JO01AA Enter
rig_wait_for 'Another station\? Y/N' 23
rig_matches 'Distance to JO01AA \(kms\):    56' 15 || fail "contest did not go on without the printer"
rig_keys n 5 y
rig_expect_exit 0

# The printer is read, then its reader goes: the third contact's line
# cannot be printed, and SIGTERM comes while the question is up.
rm -f "$RIG_DIR"/rescue-*.dat
cat "$RIG_DIR/lpt" >"$RIG_DIR/printed.txt" 2>/dev/null &
reader=$!
trap 'kill $reader 2>/dev/null || true; rig_cleanup' EXIT
rig_start
set_up_contest
rig_wait_for 'QSO Number:    1' 7
rig_keys G4ABC Enter JO01AA Enter
rig_wait_for 'Another station\? Y/N' 23
rig_keys y DL1XYZ Enter KN05AA Enter
rig_wait_for 'Distance to KN05AA' 15
kill "$reader"
wait "$reader" 2>/dev/null || true
rig_keys y G0LATE Enter IO91WN Enter
rig_wait_for "$QUESTION" 25
grep -a -c 'DL1XYZ' "$RIG_DIR/printed.txt" >/dev/null || fail "the second contact was not printed"
started=$(date +%s%N)
kill -TERM "$QRB_PID"
rig_wait_file status
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
[ "$(cat "$RIG_DIR/status")" = 143 ] || fail "exit status $(cat "$RIG_DIR/status") after SIGTERM"
# Acted on at once, not after the printer's time limit or later.
[ "$elapsed_ms" -lt 5000 ] || fail "SIGTERM took ${elapsed_ms} ms"
rescued=$(cd "$RIG_DIR" && ls rescue-*.dat 2>/dev/null | head -1)
[ -n "$rescued" ] || fail "no rescue file"
grep -a -c '' "$RIG_DIR/$rescued" | grep -qx 14 || fail "rescue file is not 12 lines plus 2 contacts"
grep -a 'G0LATE' "$RIG_DIR/$rescued" >/dev/null && fail "the contact whose result was never shown was rescued"

# The rescue file loads and the contest goes on (printing to a file now).
RIG_ARGS="--printer $RIG_DIR/paper.txt"
rig_start
rig_wait_for "$TITLE_TEXT" 23
rig_keys Space Space y 2
rig_wait_for 'Enter Filename:' 23
rig_keys "$rescued" Enter
rig_wait_for 'QSO Number:    3' 7
rig_matches 'Total points scored:       70         Max DX \(kms\):  1651' 18 || fail "loaded totals"
rig_keys Escape
rig_wait_for '^Quit Qrbtally\? Y/N' 25
rig_keys y
rig_expect_exit 0

# A printer that is read only after a while: the note stands until the line
# is printed, then row 25 is as it was.
rm -f "$RIG_DIR/lpt"
mkfifo "$RIG_DIR/lpt"
RIG_ARGS="--printer $RIG_DIR/lpt --printer-timeout 30"
rig_start
set_up_contest
rig_wait_for "$NOTE" 25
cat "$RIG_DIR/lpt" >"$RIG_DIR/late.txt" &
late=$!
rig_wait_for 'QSO Number:    1' 7
rig_wait_gone 'Waiting for the printer'
rig_matches '^ *$' 25 || fail "row 25 not as it was after the wait"
rig_keys Escape
rig_wait_for '^Quit Qrbtally\? Y/N' 25
rig_keys y
rig_expect_exit 0
wait "$late" 2>/dev/null || true
grep -a 'IO91WM' "$RIG_DIR/late.txt" >/dev/null || fail "the header was not printed once read"

# A print command that never ends: quit waits the time limit at most, then
# leaves it and says so once the terminal is back.
RIG_ARGS="--printer '|exec sleep 30' --printer-timeout 1"
rig_start
set_up_contest
rig_wait_for 'QSO Number:    1' 7
rig_keys Escape
rig_wait_for '^Quit Qrbtally\? Y/N' 25
rig_keys y
rig_expect_exit 0
rig_tmux capture-pane -pJ | grep -F "print command 'exec sleep 30' had not finished" >/dev/null ||
    fail "no word of the print command left running"
echo "ok"
