# SPDX-License-Identifier: GPL-3.0-or-later
# On a file system that reserves no space (fallocate fails with EOPNOTSUPP),
# a save written in place (the data file has a second name) still saves,
# and loads whole under both names. Arguments: the save driver, the source
# of the library that refuses fallocate.
set -euo pipefail
if [ "${QRB_SANITIZED:-0}" = 1 ]; then
    echo "SKIP: the sanitizers' runtime must be loaded first"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
g++ -shared -fPIC -O2 -o "$work/nofallocate.so" "$2" || fail "cannot build the library"
cd "$work"
"$1" save contest.dat 300 >/dev/null || fail "first save"
ln contest.dat other.dat
for count in 200 300 250; do
    status=0
    LD_PRELOAD="$work/nofallocate.so" "$1" save contest.dat "$count" || status=$?
    [ "$status" = 0 ] || fail "the in-place save of $count contacts ended with $status"
    [ "$("$1" load contest.dat)" = "$count" ] || fail "contest.dat does not load as $count contacts"
    cmp -s contest.dat other.dat || fail "the other name differs"
done
ls -A | grep -q '\.copy$' && fail "a copy is left"
echo "ok"
