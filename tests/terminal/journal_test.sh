# SPDX-License-Identifier: GPL-3.0-or-later
# kill -9 in the middle of a contest: no rescue file can be written, but the
# crash journal holds every contact whose result was shown. The next start
# in the same directory offers them back before the title screen; yes and
# the printer question lead to the next contact with the same totals.
source "$(dirname "$0")/tmuxrig.sh"

rig_start
rig_new_contest
rig_two_contacts_and_a_half
kill -KILL "$QRB_PID"
rig_wait_file status
[ -s "$RIG_DIR/QRBTALLY.JNL" ] || fail "no journal after kill -9"

RIG_KEEP_JOURNAL=1 rig_start
rig_wait_for 'Contacts 1 to 2 of a contest not yet saved' 8
rig_matches 'Take them back and go on with the contest\? Y/N' 12 || fail "no question"
rig_keys y
rig_wait_for 'Are you using a printer\? Y/N' 6
rig_keys n
rig_wait_for 'QSO Number:    3' 7
rig_matches 'Total points scored:       70         Max DX \(kms\):  1651' 18 || fail "the totals taken back"
rig_keys G4ABC Enter IO91WN Enter
rig_wait_for 'Distance to IO91WN' 15
rig_matches 'Duplicate QSO 1' 7 || fail "callsigns not taken back for the duplicate check"

# Declined, the journal is set aside and the title screen follows.
kill -KILL "$QRB_PID"
rig_wait_file status
RIG_KEEP_JOURNAL=1 rig_start
rig_wait_for 'Contacts 1 to 3 of a contest not yet saved' 8
rig_keys n
rig_wait_for "$TITLE_TEXT" 23
[ -e "$RIG_DIR/QRBTALLY.JNL" ] && fail "the declined journal is still there"
[ -s "$RIG_DIR/QRBTALLY.JNL.BAD" ] || fail "the declined journal was not set aside"
rig_keys Escape y
rig_expect_exit 0
echo "ok"
