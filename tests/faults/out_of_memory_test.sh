#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A command that runs out of memory says so and ends with status 2; it
# does not abort. Usage: out_of_memory_test.sh QRBTALLY
set -euo pipefail
qrbtally=$1
if [ "${QRB_SANITIZED:-0}" = 1 ]; then
    echo "the sanitizers reserve more address space than the limit this test sets" >&2
    exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Two stations working each other 100,000 times: more than 30 MB to check.
for call in G4AAA G4BBB; do
    other=$([ $call = G4AAA ] && echo G4BBB || echo G4AAA)
    awk -v call=$call -v other=$other 'BEGIN {
        printf "[REG1TEST;1]\r\nPCall=%s\r\nPWWLo=IO91WM\r\nPBand=144 MHz\r\n[QSORecords;100000]\r\n", call
        for (i = 0; i < 100000; i++) {
            day = 1 + int(i / 1440) % 28; minute = i % 1440
            printf "2605%02d;%02d%02d;%s;1;59;%03d;59;%03d;;JO01AA;;;;;\r\n", day, int(minute / 60), minute % 60, other, i + 1, i + 1
        }
        printf "[END;]\r\n"
    }' > "$dir/$call.edi"
done

limit=30000  # KiB of address space: the program starts, the check does not fit
status=0
(ulimit -v $limit; "$qrbtally" check --help > /dev/null) || { echo "check --help fails within $limit KiB" >&2; exit 1; }
(ulimit -v $limit; exec "$qrbtally" check "$dir" > "$dir/out.tsv" 2> "$dir/err.txt") || status=$?
if [ "$status" != 2 ]; then
    echo "out of memory, check ended with status $status, not 2:" >&2
    cat "$dir/err.txt" >&2
    exit 1
fi
grep -qx 'qrbtally check: out of memory; the run is given up' "$dir/err.txt" ||
    { echo "no message that memory ran out:" >&2; cat "$dir/err.txt" >&2; exit 1; }
echo "out of memory: status 2 and a message"
