# SPDX-License-Identifier: GPL-3.0-or-later
# Memory running out in the middle of a contest (C++ allocations failing one,
# two, five and fifty times in a row): the terminal is put back, "out of
# memory" is said plainly, and the contacts go to a rescue file whenever the
# shortage ends within the rescue's tries; the exit status is 1.
source "$(dirname "$0")/tmuxrig.sh"
if [ "${QRB_SANITIZED:-0}" = 1 ]; then
    echo "SKIP: the sanitizers' allocator is not the one the test replaces"
    exit 77
fi
g++ -shared -fPIC -O2 -o "$RIG_DIR/failnew.so" "$(dirname "$0")/../faults/failnew.cc" ||
    fail "cannot build the allocation-failing library"

for times in 1 2 5 50; do
    rm -f "$RIG_DIR"/rescue-*.dat "$RIG_DIR/short" "$RIG_DIR/err.txt"
    RIG_ENV="LD_PRELOAD=$RIG_DIR/failnew.so QRB_FAIL_NEW_WHEN=$RIG_DIR/short QRB_FAIL_NEW_TIMES=$times" \
        RIG_ARGS="2>$RIG_DIR/err.txt" rig_start
    rig_new_contest
    rig_keys G4ABC Enter JO01AA Enter
    rig_wait_for 'Another station\? Y/N' 23
    touch "$RIG_DIR/short"
    rig_keys y DL1XYZ Enter KN05AA Enter
    rig_expect_exit 1
    grep -qx 'qrbtally: out of memory' "$RIG_DIR/err.txt" || fail "$times: no plain word: $(cat "$RIG_DIR/err.txt")"
    grep -q 'bad_alloc' "$RIG_DIR/err.txt" && fail "$times: the raw exception is shown"
    rescued=$(cd "$RIG_DIR" && ls rescue-*.dat 2>/dev/null | head -1 || true)
    if [ "$times" -le 5 ]; then
        [ -n "$rescued" ] || fail "$times failures: no rescue file: $(cat "$RIG_DIR/err.txt")"
        grep -a -c '' "$RIG_DIR/$rescued" | grep -Eqx '1[34]' || fail "$times: the rescue file holds no contact"
    else
        [ -n "$rescued" ] || grep -q 'could not write a rescue file' "$RIG_DIR/err.txt" ||
            fail "$times: nothing said of the rescue: $(cat "$RIG_DIR/err.txt")"
    fi
    echo "$times failures in a row: terminal back, out of memory said${rescued:+, $rescued}"
done
echo "ok"
