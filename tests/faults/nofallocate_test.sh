# SPDX-License-Identifier: GPL-3.0-or-later
# On a file system that reserves no space (fallocate fails with EOPNOTSUPP),
# a save written in place (the data file has a second name) still saves,
# and loads whole under both names. Arguments: the save driver, the source
# of the library that refuses fallocate.
source "$(dirname "$0")/preloadrig.sh"
build_preload nofallocate "$2"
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
