# SPDX-License-Identifier: GPL-3.0-or-later
# A contest typed on the real flow, with saves among its contacts, its disk
# slowed and its writes split as a slow device's, killed with SIGKILL at
# random moments; in half the rounds the contacts are then taken back from
# the journal, typed on, and killed again. Every time a new start takes back
# every contact counted before the kill (at most the one whose journal line
# was being written is missing from "counted"), and no other. Then the same
# with a power cut: the bytes not yet flushed to the disk are lost.
# Arguments: the journal driver, the slow-disk library's source, the
# power-cut library's source.
source "$(dirname "$0")/preloadrig.sh"
build_preload slowio "$2"
build_preload powercut "$3"
driver=$1
# The power cut loses what was not flushed, and keeps what was.
if command -v python3 >/dev/null; then
    (cd "$work" && LD_PRELOAD="$work/powercut.so" python3 -c '
import os
lost = os.open("lost", os.O_WRONLY | os.O_CREAT)
os.write(lost, b"gone")
kept = os.open("kept", os.O_WRONLY | os.O_CREAT)
os.write(kept, b"here")
os.fsync(kept)
os.kill(os.getpid(), 9)') 2>/dev/null || true
    [ ! -s "$work/lost" ] && [ "$(cat "$work/kept")" = here ] || fail "the power-cut library does not cut"
fi

# One run of the driver killed at a random moment; sets `counted` to the
# last contact it said was in the journal (or saved).
killed_run() {
    local mode=$1 seed=$2 preload=$3 pid
    env LD_PRELOAD="$preload" QRB_SLOW_SYNC_MS=1 QRB_SLOW_WRITE_MS=0 QRB_SPLIT_BYTES=97 \
        "$driver" "$mode" "$seed" >"$work/said" 2>"$work/err" &
    pid=$!
    sleep "0.$(printf '%03d' $((RANDOM % 400)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    counted=$(sed -n 's/^\(counted\|saved\) //p' "$work/said" | tail -1)
    counted=${counted:-0}
}

# What a new start takes back must be every contact counted, and the one in
# flight at most besides.
taken_back() {
    local round=$1 got
    got=$(cd "$work/round" && "$driver" check)
    case $got in
    wrong*) fail "round $round: $got" ;;
    esac
    back=${got%% *}
    [ "$back" -ge "$before" ] || fail "round $round: $before contacts counted before the kill, $back taken back ($got)"
    [ "$back" -le $((counted + 1)) ] || fail "round $round: $back taken back, only $counted counted"
}

rounds() {
    local name=$1 preload=$2 count=$3 round resumed=0 most=0 saved=0
    for ((round = 0; round < count; round++)); do
        rm -rf "$work/round"
        mkdir "$work/round"
        cd "$work/round"
        before=0
        killed_run type "$round" "$preload"
        before=$counted
        grep -q '^saved' "$work/said" && saved=$((saved + 1))
        taken_back "$round"
        [ "$back" -gt "$most" ] && most=$back
        if [ $((round % 2)) = 1 ] && [ -n "$(ls ./*.JNL 2>/dev/null)" ]; then
            before=$back
            killed_run resume "$round" "$preload"
            [ "$counted" -gt "$before" ] || counted=$before
            before=$counted
            taken_back "$round (taken back, typed on)"
            resumed=$((resumed + 1))
        fi
        cd "$work"
    done
    [ "$most" -gt 0 ] || fail "$name: no round counted a contact before its kill"
    [ "$saved" -gt 0 ] || fail "$name: no round saved before its kill"
    [ "$resumed" -gt 0 ] || fail "$name: no round was taken back and typed on"
    echo "$name: $count rounds, $saved with saves, $resumed taken back and killed again, up to $most contacts"
}

rounds kill "$work/slowio.so" 40
rounds "power cut" "$work/powercut.so:$work/slowio.so" 40
echo "ok"
