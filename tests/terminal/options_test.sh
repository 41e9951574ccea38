# SPDX-License-Identifier: GPL-3.0-or-later
# The printer's time limit is whole seconds from 1 to 3600, from the option
# or the environment; anything else is a usage error before anything starts.
set -u
bin=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
# Given with "=", as a word after the option that starts with "-" is no value.
for bad in 0 3601 abc 5s -1 ""; do
    "$bin" --printer-timeout="$bad" </dev/null >/dev/null 2>"${TMPDIR:-/tmp}/qrbopt.$$"
    [ $? = 2 ] || fail "--printer-timeout '$bad' not refused"
    grep -q 'printer-timeout wants whole seconds' "${TMPDIR:-/tmp}/qrbopt.$$" || fail "no message for '$bad'"
    QRBTALLY_PRINTER_TIMEOUT=$bad "$bin" </dev/null >/dev/null 2>&1
    st=$?
    if [ -n "$bad" ]; then [ $st = 2 ] || fail "QRBTALLY_PRINTER_TIMEOUT='$bad' not refused"; fi
done
rm -f "${TMPDIR:-/tmp}/qrbopt.$$"
# A good value passes the options; without a terminal the program then says
# it needs one (status 1).
for good in 1 10 3600; do
    "$bin" --printer-timeout="$good" </dev/null >/dev/null 2>&1
    [ $? = 1 ] || fail "--printer-timeout=$good refused"
done
echo "ok"
