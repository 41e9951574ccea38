#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check judges a big contest side by side, and check --report makes the
# pages side by side; where the system gives it no thread (a user's process
# limit reached), it does the work itself and writes the same rows and the
# same site. Usage: no_threads_test.sh QRBTALLY
set -euo pipefail
qrbtally=$1
source "$(dirname "$0")/madeuplog.sh"
source "$(dirname "$0")/samesite.sh"
if [ "${QRB_SANITIZED:-0}" = 1 ]; then
    echo "the sanitizers' own threads need the process limit this test takes away" >&2
    exit 77
fi
if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null; then
    echo "the process limit binds only an unprivileged user: needs root and setpriv" >&2
    exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
chmod 755 "$dir"
# The unprivileged user may not reach the build folder: a copy it can run.
install -m 755 "$qrbtally" "$dir/qrbtally"
qrbtally=$dir/qrbtally
# The logs in a folder of their own: check reads every file of a folder.
logs=$dir/logs
mkdir -m 755 "$logs"

# Two stations working each other 15,000 times a minute apart, enough
# records for the work to be shared out; and a third that works the second
# 50 times and logs its call as G4BCB each time, busted calls whose search
# falls in the last part of the records.
made_up_log G4AAA IO91WM 0 15000 G4BBB JO01AA > "$logs/G4AAA.edi"
made_up_log G4BBB JO01AA 0 15000 G4AAA IO91WM > "$logs/G4BBB.edi"
made_up_log G4BBB JO01AA 20000 50 G4CCC JO22AA | sed '1,/QSORecords/d; /END/d' > "$logs/more"
# The second station's log holds both: its records of the third after the first's.
sed -i "s/\[QSORecords;15000\]/[QSORecords;15050]/; /\[END;\]/e cat $logs/more" "$logs/G4BBB.edi"
rm "$logs/more"
made_up_log G4CCC JO22AA 20000 50 G4BCB JO01AA > "$logs/G4CCC.edi"
chmod 644 "$logs"/*.edi

"$qrbtally" check "$logs" > "$dir/threads.tsv"
status=0
setpriv --reuid=65534 --regid=65534 --clear-groups -- \
    bash -c 'ulimit -u 1; exec "$0" check "$1"' "$qrbtally" "$logs" > "$dir/alone.tsv" || status=$?
if [ "$status" != 0 ]; then
    echo "with no thread to be had, check ended with status $status" >&2
    exit 1
fi
if ! cmp -s "$dir/threads.tsv" "$dir/alone.tsv"; then
    echo "with no thread to be had, check wrote other rows" >&2
    diff "$dir/threads.tsv" "$dir/alone.tsv" | head >&2
    exit 1
fi
rows=$(wc -l < "$dir/alone.tsv")
[ "$rows" = 30101 ] || { echo "expected 30,101 rows, got $rows" >&2; exit 1; }
busted=$(grep -c $'\tbusted-call\t' "$dir/alone.tsv" || true)
[ "$busted" = 50 ] || { echo "expected 50 busted calls, got $busted" >&2; exit 1; }

mkdir -m 777 "$dir/site-threads" "$dir/site-alone"
"$qrbtally" check --report "$dir/site-threads" "$logs"/*.edi
setpriv --reuid=65534 --regid=65534 --clear-groups -- \
    bash -c 'ulimit -u 1; exec "$0" check --report "$1" "$2"/*.edi' "$qrbtally" "$dir/site-alone" "$logs" || status=$?
if [ "$status" != 0 ]; then
    echo "with no thread to be had, check --report ended with status $status" >&2
    exit 1
fi
if ! same_site "$dir/site-threads" "$dir/site-alone"; then
    diff -r "$dir/undated-1" "$dir/undated-2" >&2 || true
    echo "with no thread to be had, check --report wrote another site" >&2
    exit 1
fi
[ -s "$dir/site-alone/144/G4AAA.svg" ] || { echo "no map of G4AAA's log" >&2; exit 1; }
echo "check without threads: the same $rows rows and the same site"
