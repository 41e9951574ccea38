# SPDX-License-Identifier: GPL-3.0-or-later
# A contest run by hand in a real terminal, printer on: the results read
# from the pane, and the printed log byte for byte the one "qrbtally score"
# prints for the same contacts.
source "$(dirname "$0")/tmuxrig.sh"

RIG_ARGS="--printer $RIG_DIR/printed.txt"
rig_start
rig_wait_for "$TITLE_TEXT" 23
# Title, information, printer yes, new contest, 144 MHz, RSGB, page totals
# of 25.
rig_keys Space Space y 1 3 1 y 1
rig_wait_for 'Home Locator:' 3
rig_keys io91wm Enter
rig_wait_for 'QSO Number:    1' 7
rig_keys G4ABC Enter JO01AA Enter
rig_wait_for 'Another station\? Y/N' 23
rig_matches 'Distance to JO01AA \(kms\):    56      Points scored:     3' 15 || fail "JO01AA result"
rig_matches 'Bearing: 168' 11 || fail "JO01AA bearing"
rig_keys y DL1XYZ Enter kn05aa Enter
rig_wait_for 'Distance to KN05AA' 15
rig_matches 'Distance to KN05AA \(kms\):  1651      Points scored:    67' 15 || fail "KN05AA result"
rig_matches 'Total points scored:       70         Max DX \(kms\):  1651' 18 || fail "totals"
rig_keys y G4ABC Enter nil Enter
rig_wait_for 'Distance to NIL' 15
rig_matches 'Duplicate QSO 1' 7 || fail "duplicate not shown"
# To the log menu, print the total score, quit.
rig_keys n
rig_wait_for '<3> Print total score' 23
rig_keys 3 5
rig_wait_for '^Quit Qrbtally\? Y/N' 25
rig_keys y
rig_expect_exit 0

printf 'G4ABC JO01AA\nDL1XYZ KN05AA\nG4ABC NIL\n' >"$RIG_DIR/log.txt"
"$QRB_BIN" score --home IO91WM --per-page 25 "$RIG_DIR/log.txt" >"$RIG_DIR/scored.txt"
cmp "$RIG_DIR/printed.txt" "$RIG_DIR/scored.txt" || {
    diff <(cat -A "$RIG_DIR/printed.txt") <(cat -A "$RIG_DIR/scored.txt") >&2
    fail "qrbtally score printed other bytes than the contest typed in"
}
grep -a 'DUPE QSO    1' "$RIG_DIR/printed.txt" >/dev/null || fail "no duplicate in the printed log"
echo "ok"
