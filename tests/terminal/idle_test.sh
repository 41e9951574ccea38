# SPDX-License-Identifier: GPL-3.0-or-later
# An idle title screen costs (almost) no processor time, sends nothing to
# the terminal once drawn, and the program stays small.
source "$(dirname "$0")/tmuxrig.sh"

cputicks() { awk '{ print $14 + $15 }' "/proc/$QRB_PID/stat"; }

rig_start
rig_wait_for "$TITLE_TEXT"
sleep 1  # let the first frame settle
: >"$RIG_DIR/output"
rig_tmux pipe-pane -o "cat >> '$RIG_DIR/output'"
seconds=6
before=$(cputicks)
start=$(date +%s.%N)
sleep "$seconds"
after=$(cputicks)
end=$(date +%s.%N)
rig_tmux pipe-pane
hz=$(getconf CLK_TCK)
bytes=$(stat -c %s "$RIG_DIR/output")
rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$QRB_PID/status")
percent=$(awk -v t=$((after - before)) -v hz="$hz" -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", 100 * t / hz / (b - a) }')
echo "idle: cpu ${percent}% of a core ($((after - before)) ticks of 1/$hz s in ${seconds} s), ${bytes} bytes to the terminal, VmRSS ${rss} kB"
awk -v p="$percent" 'BEGIN { exit !(p < 1.0) }' || fail "idle cpu ${percent}% (limit 1%)"
[ "$bytes" -eq 0 ] || fail "an idle screen sent $bytes bytes"
# The sanitizers' shadow memory makes a sanitized build larger.
[ "${QRB_SANITIZED:-0}" = 1 ] || [ "$rss" -lt 10240 ] || fail "resident size ${rss} kB (limit 10 MB)"

kill -TERM "$QRB_PID"
rig_expect_exit 143
echo "ok"
