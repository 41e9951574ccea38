# SPDX-License-Identifier: GPL-3.0-or-later
# A word that is not a command, and `qrbtally help`, name every command and
# the screen (the same list `qrbtally --help` ends with); -V is --version.
set -euo pipefail
BIN=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

status=0
"$BIN" foo >"$WORK/out" 2>"$WORK/err" </dev/null || status=$?
[ "$status" = 2 ] || fail "'qrbtally foo' ended with $status, not 2"
[ ! -s "$WORK/out" ] || fail "'qrbtally foo' wrote on standard output"
head -1 "$WORK/err" | grep -qx "qrbtally: 'foo' is not a command; the commands are:" || fail "$(head -1 "$WORK/err")"
"$BIN" $'\e[2Jx' 2>"$WORK/err2" || true
grep -qF "'\\x1B[2Jx' is not a command" "$WORK/err2" || fail "the word is not escaped: $(head -1 "$WORK/err2")"

"$BIN" help >"$WORK/help" || fail "'qrbtally help' ended with $?"
"$BIN" --help >"$WORK/usage" || fail "'qrbtally --help' ended with $?"
for command in qrb score check export help; do
    for list in "$WORK/err" "$WORK/help" "$WORK/usage"; do
        grep -q "^  qrbtally $command " "$list" || fail "$(basename "$list") does not name $command"
    done
done
grep -q "^  qrbtally  .*the contest on the screen" "$WORK/help" || fail "help does not name the screen"
for option in --rules --report --map; do
    grep -q -- "$option" <(sed -n '1,/^$/p' "$WORK/usage") || fail "the usage lines do not list $option"
done
[ "$("$BIN" -V)" = "$("$BIN" --version)" ] || fail "-V is not --version"
echo "ok"
