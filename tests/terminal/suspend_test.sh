# SPDX-License-Identifier: GPL-3.0-or-later
# Stopped by job control (SIGTSTP from outside; Ctrl-Z is an ordinary key),
# the program gives the terminal back; brought back with fg it takes the
# terminal again, redraws and reads keys.
source "$(dirname "$0")/tmuxrig.sh"

printf 'set -g status off\n' >"$RIG_DIR/tmux.conf"
rig_tmux new-session -d -x 80 -y 25 "bash --norc --noprofile -i"
rig_keys "PS1='sh\$ '; cd '$RIG_DIR'" Enter
rig_keys "bash -c 'echo \$\$ > pid; exec \"\$0\"' '$QRB_BIN'" Enter
rig_wait_file pid
QRB_PID=$(cat "$RIG_DIR/pid")
rig_wait_for "$TITLE_TEXT"
rig_wait_alternate 1

kill -TSTP "$QRB_PID"
rig_wait_alternate 0
rig_wait_for 'Stopped'
grep -q '^State:.*T' "/proc/$QRB_PID/status" || fail "the program is not stopped"

rig_keys fg Enter
rig_wait_alternate 1
rig_wait_for "$TITLE_TEXT"
rig_keys x  # any key leaves the title screen
rig_wait_gone "$TITLE_TEXT"

kill -TERM "$QRB_PID"
rig_wait_alternate 0
rig_keys 'echo "status=$?"' Enter
rig_wait_for '^status=143$'
echo "ok"
