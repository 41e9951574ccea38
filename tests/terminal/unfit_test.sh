# SPDX-License-Identifier: GPL-3.0-or-later
# A terminal that cannot draw the screen ends the program at once: one line
# naming what it lacks, status 1, nothing sent to the terminal and its modes
# as they were.
source "$(dirname "$0")/tmuxrig.sh"

# An entry of our own for the case no shipped one has: colours but no
# cursor addressing.
export TERMINFO=$RIG_DIR/terminfo
printf '%s\n' 'qrbnocup|colours without cursor addressing,' \
    '	cols#80, lines#25, colors#8, pairs#64,' \
    '	setab=\E[4%p1%dm, setaf=\E[3%p1%dm, clear=\E[H\E[J,' >"$RIG_DIR/nocup.src"
tic -o "$TERMINFO" "$RIG_DIR/nocup.src"

# The program behind a wrapper that notes the terminal modes before and after
# it and keeps its standard error apart.
REAL_BIN=$QRB_BIN
QRB_BIN=$RIG_DIR/wrapped.sh
cat >"$QRB_BIN" <<SCRIPT
#!/bin/bash
stty -g >"$RIG_DIR/modes-before"
"$REAL_BIN" "\$@" 2>"$RIG_DIR/stderr"
status=\$?
stty -g >"$RIG_DIR/modes-after"
exit \$status
SCRIPT
chmod +x "$QRB_BIN"

while read -r term missing; do
    rig_start 25 "$term"
    rig_expect_exit 1
    [ "$(rig_row 2)" = qrb-after ] || fail "TERM=$term: the program wrote to the terminal"
    expected="qrbtally: the terminal cannot draw the screen (TERM=$term): $missing"
    [ "$(cat "$RIG_DIR/stderr")" = "$expected" ] ||
        fail "TERM=$term: said '$(cat "$RIG_DIR/stderr")', not '$expected'"
    cmp -s "$RIG_DIR/modes-before" "$RIG_DIR/modes-after" || fail "TERM=$term: terminal modes changed"
done <<'CASES'
dumb no cursor addressing, no colours
vt100 no colours
qrbnocup no cursor addressing
CASES
echo "ok"
