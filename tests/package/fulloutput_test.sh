# SPDX-License-Identifier: GPL-3.0-or-later
# Output that cannot be written, to a full device, is a failure: status 1
# and one line on standard error saying so. The same words with output that
# can be written end with 0 and say nothing.
set -euo pipefail
BIN=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
problems=0
printf 'G4ABC JO01AA\n' >"$WORK/log"
fail() { echo "FAIL: $*" >&2; problems=$((problems + 1)); }

# runs STDOUT WORDS...: the program with standard output on STDOUT, no
# input; sets status and err.
runs() {
    local out=$1
    shift
    status=0
    "$BIN" "$@" </dev/null >"$out" 2>"$WORK/err" || status=$?
    err=$(cat "$WORK/err")
}

while IFS='|' read -r words who; do
    read -ra args <<<"$words"
    runs /dev/null "${args[@]}"
    [ "$status" = 0 ] && [ -z "$err" ] || fail "'$words' to /dev/null: status $status, said '$err'"
    runs /dev/full "${args[@]}"
    [ "$status" = 1 ] || fail "'$words' to /dev/full: status $status, not 1"
    [ "$(wc -l <"$WORK/err")" = 1 ] && [[ $err == "$who: cannot write "* ]] ||
        fail "'$words' to /dev/full: said '$err'"
done <<CASES
--help|qrbtally
-h|qrbtally
--version|qrbtally
-V|qrbtally
help|qrbtally
qrb --help|qrbtally qrb
qrb -h|qrbtally qrb
score --help|qrbtally score
score -h|qrbtally score
export --help|qrbtally export
qrb IO91WM JO01AA|qrbtally qrb
score --home IO91WM $WORK/log|qrbtally score
score --check --home IO91WM $WORK/log|qrbtally score
CASES

[ "$problems" = 0 ] || exit 1
echo "ok"
