# SPDX-License-Identifier: GPL-3.0-or-later
# Saves written in place (the file has another name, or its directory takes
# no new files), their writes slowed and split as a slow device's, killed
# with SIGKILL at random moments: every time, the name loads as the old or
# the new contest whole. Two programs saving one hard-linked name at once:
# one saves, the other is refused with 70, and the file loads whole.
# Arguments: the save driver, the source of the slow-disk library.
source "$(dirname "$0")/preloadrig.sh"
build_preload slowio "$2"
install -m 755 "$1" "$work/savedriver"
slow=(env LD_PRELOAD="$work/slowio.so" QRB_SLOW_WRITE_MS=1 QRB_SPLIT_BYTES=64 QRB_SLOW_SYNC_MS=2)

# The case, its user (root cannot be kept out of a directory: the
# read-only-directory case runs as nobody) and its XDG_STATE_HOME, where a
# copy goes when the directory takes none.
setup_case() {
    local case=$1
    as=()
    rm -rf "${work:?}/case"
    mkdir -p "$work/case/logs" "$work/case/home" "$work/case/state"
    cd "$work/case"
    "$work/savedriver" save logs/contest.dat 300 >/dev/null || fail "first save"
    case $case in
    linked) ln logs/contest.dat other.dat ;;
    readonly)
        if [ "$(id -u)" = 0 ]; then
            chown -R 65534:65534 logs home state
            as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
        fi
        chmod 555 logs
        ;;
    esac
    export HOME=$work/case/home XDG_STATE_HOME=$work/case/state
}

loads() { "${as[@]}" "$work/savedriver" load logs/contest.dat; }

kill_rounds() {
    local case=$1 rounds=$2 now next round pid got finished=0
    setup_case "$case"
    now=300
    for ((round = 0; round < rounds; round++)); do
        next=$((now == 300 ? 200 : 300))
        "${as[@]}" "${slow[@]}" "$work/savedriver" save logs/contest.dat "$next" >/dev/null &
        pid=$!
        sleep "0.$(printf '%03d' $((RANDOM % 150)))"
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        got=$(loads) || fail "$case round $round: the load failed: $got"
        case $got in
        "$now") ;;
        "$next" | "$next finished") now=$next ;;
        *) fail "$case round $round: saving $next over $now, the load gave '$got'" ;;
        esac
        [ "${got#* }" = finished ] && finished=$((finished + 1))
        if [ "$case" = linked ]; then cmp -s logs/contest.dat other.dat || fail "$case: the other name differs"; fi
    done
    # The kills must have landed inside the in-place write, not only around it.
    [ "$finished" -gt 0 ] || fail "$case: no kill cut an in-place write in $rounds rounds"
    ls -A logs home state/qrbtally 2>/dev/null | grep -q '\.copy$' && fail "$case: a copy is left after the loads"
    # A save that runs to its end removes the temporary files the kills left.
    "${as[@]}" "$work/savedriver" save logs/contest.dat 250 >/dev/null || fail "$case: the last save"
    if ls -A logs home state/qrbtally 2>/dev/null | grep -q '^\.qrbtally-.*\.tmp$'; then fail "$case: temporary files left: $(ls -A logs home)"; fi
    echo "$case: $rounds kills, $finished cut in the middle of the in-place write"
}

kill_rounds linked 40
kill_rounds readonly 40

# Two programs saving one hard-linked name at once.
setup_case linked
for ((round = 0; round < 10; round++)); do
    "${slow[@]}" QRB_SLOW_WRITE_MS=3 "$work/savedriver" save logs/contest.dat 200 >/dev/null &
    first=$!
    sleep "0.0$((RANDOM % 5))"
    "${slow[@]}" QRB_SLOW_WRITE_MS=3 "$work/savedriver" save logs/contest.dat 250 >/dev/null &
    second=$!
    a=0 b=0
    wait "$first" || a=$?
    wait "$second" || b=$?
    [ "$(printf '%s\n' "$a" "$b" | sort -n | tr '\n' ' ')" = "0 70 " ] ||
        fail "round $round: the two saves ended with $a and $b, not 0 and 70"
    got=$(loads) || fail "round $round: the load failed: $got"
    want=$((a == 0 ? 200 : 250))
    [ "$got" = "$want" ] || fail "round $round: the winner saved $want, the load gave '$got'"
done
echo "ok"
