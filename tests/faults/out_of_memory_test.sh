#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A command that runs out of memory says so and ends with status 2; it
# does not abort. Usage: out_of_memory_test.sh QRBTALLY
set -euo pipefail
qrbtally=$1
source "$(dirname "$0")/madeuplog.sh"
if [ "${QRB_SANITIZED:-0}" = 1 ]; then
    echo "the sanitizers reserve more address space than the limit this test sets" >&2
    exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Two stations working each other 100,000 times: more than 30 MB to check.
made_up_log G4AAA IO91WM 0 100000 G4BBB JO01AA > "$dir/G4AAA.edi"
made_up_log G4BBB IO91WM 0 100000 G4AAA JO01AA > "$dir/G4BBB.edi"

limit=30000  # KiB of address space: the program starts, the check does not fit
(ulimit -v $limit; "$qrbtally" check --help > /dev/null) || { echo "check --help fails within $limit KiB" >&2; exit 1; }
# Where memory runs out differs from run to run (the workers read side by
# side); a stack that had to grow then, to unwind, ended in SIGSEGV about
# one run in twenty. Several rounds find such a fault far more often.
for round in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do
    status=0
    (ulimit -v $limit; exec "$qrbtally" check "$dir" > "$dir/out.tsv" 2> "$dir/err.txt") || status=$?
    if [ "$status" != 2 ]; then
        echo "out of memory, check ended with status $status, not 2, in round $round:" >&2
        cat "$dir/err.txt" >&2
        exit 1
    fi
    grep -qx 'qrbtally check: out of memory; the run is given up' "$dir/err.txt" ||
        { echo "no message that memory ran out in round $round:" >&2; cat "$dir/err.txt" >&2; exit 1; }
done
echo "out of memory: status 2 and a message, 20 rounds"
