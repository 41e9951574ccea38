# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page renders without a warning, has the sections a manual page
# has, and names every command, option and environment variable the program
# has: the commands and options are read from the --help texts, the
# variables from the sources, so a new one that the page lacks fails here.
set -euo pipefail
BIN=$1 SRC=$2
PAGE=$SRC/doc/qrbtally.1
for tool in groff man; do command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }; done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
problems=0
fail() { echo "FAIL: $*" >&2; problems=$((problems + 1)); }

groff -man -ww -z "$PAGE" 2>"$WORK/groff.err" || fail "groff ended with status $?"
[ ! -s "$WORK/groff.err" ] || fail "groff warns: $(cat "$WORK/groff.err")"

# As a reader sees it, in a UTF-8 locale; the options are searched for as
# ASCII text, so one that does not show as typed is not found. Wide lines,
# no hyphenation: every option stays whole.
LC_ALL=C.UTF-8 MANWIDTH=200 MANROFFOPT=-ww man --nh --nj -l "$PAGE" >"$WORK/page.txt" 2>"$WORK/man.err" ||
    fail "man -l ended with status $?"
[ ! -s "$WORK/man.err" ] || fail "man -l warns: $(cat "$WORK/man.err")"

# The page is of this version.
version=$("$BIN" --version)
tail -n 1 "$WORK/page.txt" | grep -q -- "^$version " || fail "the page's footer does not name $version"

for section in NAME SYNOPSIS DESCRIPTION OPTIONS COMMANDS KEYS FILES ENVIRONMENT 'EXIT STATUS' EXAMPLES 'SEE ALSO'; do
    grep -qx -- "$section" "$WORK/page.txt" || fail "no section $section"
done
for key in ESC Enter Backspace F2 'Y, N'; do
    sed -n '/^KEYS$/,/^FILES$/p' "$WORK/page.txt" | grep -q "^ *$key\b" || fail "KEYS does not name $key"
done

# Whole words only: --per must not be found in --per-km.
names() { grep -q -E -- "(^|[^[:alnum:]-])$1([^[:alnum:]-]|$)" "$WORK/page.txt"; }

# The commands are the words after "qrbtally" on the usage lines.
"$BIN" --help >"$WORK/help" || fail "qrbtally --help ended with status $?"
mapfile -t commands < <(sed -nE 's/^(Usage:)? +qrbtally ([a-z][a-z0-9-]*)( .*)?$/\2/p' "$WORK/help" | sort -u)
[ ${#commands[@]} -gt 0 ] || fail "no command found in qrbtally --help"
for command in "${commands[@]}"; do
    grep -qx -- "   qrbtally $command" "$WORK/page.txt" || fail "no subsection for the command $command"
    "$BIN" "$command" --help >"$WORK/help.$command" || fail "qrbtally $command --help ended with status $?"
done

# Every option a --help text lists.
for help in "$WORK"/help*; do
    grep -oE -- '(^|[^[:alnum:]-])--?[[:alpha:]][[:alnum:]-]*' "$help" | sed -E 's/^[^-]//'
done | sort -u >"$WORK/options"
[ -s "$WORK/options" ] || fail "no option found in the --help texts"
while read -r option; do
    names "$option" || fail "the page does not name $option"
done <"$WORK/options"

# Every environment variable the program reads, under ENVIRONMENT.
sed -n '/^ENVIRONMENT$/,/^EXIT STATUS$/p' "$WORK/page.txt" >"$WORK/environment"
grep -rhoE --include='*.cpp' --include='*.h' --exclude-dir=tests --exclude-dir=fuzz --exclude-dir=bench \
    --exclude-dir='build*' 'getenv\("[A-Za-z_][A-Za-z0-9_]*"\)' "$SRC" | sed -E 's/getenv\("(.*)"\)/\1/' |
    sort -u >"$WORK/variables"
[ -s "$WORK/variables" ] || fail "no getenv found in the sources under $SRC"
while read -r variable; do
    grep -qE -- "(^|[^[:alnum:]_])$variable([^[:alnum:]_]|$)" "$WORK/environment" ||
        fail "ENVIRONMENT does not name $variable"
done <"$WORK/variables"

[ "$problems" = 0 ] || exit 1
echo "ok: $(wc -l <"$WORK/options") options, ${#commands[@]} commands, $(wc -l <"$WORK/variables") variables"
