#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The commands in a hostile world, as whole processes: two check --report
# runs into one folder at once, a site folder another run holds, each
# command under a file-size limit and a limit of address space, FIFOs and
# pipes as logs and rules files, a closed standard output, a folder that
# cannot be written, a rules file nested too deep and a band folder that is
# a link. Usage: hostile_world_test.sh QRBTALLY RULES-FILE
set -euo pipefail
qrbtally=$1
rules=$2
source "$(dirname "$0")/madeuplog.sh"
source "$(dirname "$0")/samesite.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
chmod 755 "$dir"
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}
# expect WHAT STATUS ERR-FILE TEXT: the status was STATUS and ERR-FILE says TEXT.
expect() {
    local what=$1 want=$2 got=$3 err=$4 text=$5
    [ "$got" = "$want" ] || fail "$what: status $got, not $want"
    if [ -n "$text" ] && ! grep -qF -- "$text" "$err"; then
        fail "$what: no '$text' said:"
        head -n 5 "$err" >&2
    fi
}
# run OUT ERR COMMAND...: the command's status in $status, never waiting
# more than 30 s (124: it hung).
run() {
    local out=$1 err=$2
    shift 2
    status=0
    timeout 30 "$@" >"$out" 2>"$err" || status=$?
}

# Two contests: ten pairs of stations, and the first five with five others.
mkdir "$dir/a" "$dir/b"
for n in 0 1 2 3 4 5 6 7 8 9; do
    made_up_log "G4A${n}A" IO91WM 0 30 "G4A${n}B" JO01AA >"$dir/a/g4a${n}a.edi"
    made_up_log "G4A${n}B" JO01AA 0 30 "G4A${n}A" IO91WM >"$dir/a/g4a${n}b.edi"
    if [ "$n" -lt 5 ]; then
        cp "$dir/a/g4a${n}a.edi" "$dir/a/g4a${n}b.edi" "$dir/b/"
    else
        made_up_log "G4B${n}A" IO92WM 0 20 "G4B${n}B" JO02AA >"$dir/b/g4b${n}a.edi"
        made_up_log "G4B${n}B" JO02AA 0 20 "G4B${n}A" IO92WM >"$dir/b/g4b${n}b.edi"
    fi
done
"$qrbtally" check --report "$dir/site-a" "$dir/a"
"$qrbtally" check --report "$dir/site-b" "$dir/b"
# A site keeps what the run before it published and lists what changed
# since, so two runs one after the other make a site of their own: b over
# a's site, a over b's, and b again over that.
cp -a "$dir/site-a" "$dir/site-ab"
"$qrbtally" check --report "$dir/site-ab" "$dir/b"
cp -a "$dir/site-b" "$dir/site-ba"
"$qrbtally" check --report "$dir/site-ba" "$dir/a"
cp -a "$dir/site-ba" "$dir/site-bab"
"$qrbtally" check --report "$dir/site-bab" "$dir/b"
# A long stream of pairs, and a long log to score and map.
yes 'IO91WM JO01AA' | head -n 100000 >"$dir/pairs" || true
made_up_log G4AAA IO91WM 0 1500 F6ZZZ JN18AA >"$dir/long.edi"
mkdir "$dir/maps"

# Two runs at once: the second waits for the first, and the site is the one
# the two make one after the other, in either order: from an empty folder
# a then b or b then a; over b's site b, a, b (b over its own site changes
# nothing) or b, a.
for round in 1 2 3 4 5 6 7 8 9 10; do
    rm -rf "$dir/site"
    one=site-ab other=site-ba
    if [ $((round % 2)) = 0 ]; then
        "$qrbtally" check --report "$dir/site" "$dir/b"
        one=site-bab other=site-ba
    fi
    "$qrbtally" check --report "$dir/site" "$dir/a" 2>"$dir/err-a" & first=$!
    "$qrbtally" check --report "$dir/site" "$dir/b" 2>"$dir/err-b" & second=$!
    wait "$first" || fail "round $round: the first run ended with status $?"
    wait "$second" || fail "round $round: the second run ended with status $?"
    if ! same_site "$dir/site" "$dir/$one" && ! same_site "$dir/site" "$dir/$other"; then
        fail "round $round: two runs at once left a site that neither order makes:"
        diff -r -q "$dir/undated-1" "$dir/undated-2" >&2 || true
    fi
done

# A run that holds the folder for longer than a second run waits: the
# second says so, with status 2, and leaves the site as it was.
cp -a "$dir/site-a" "$dir/held"
flock "$dir/held" sleep 14 & holder=$!
sleep 0.5
run "$dir/out" "$dir/err" "$qrbtally" check --report "$dir/held" "$dir/b"
kill "$holder" 2>/dev/null || true
wait "$holder" 2>/dev/null || true
expect "a held site" 2 "$status" "$dir/err" "another run is writing this site"
diff -r -q "$dir/held" "$dir/site-a" >/dev/null || fail "a held site was changed by the run that waited"

# A band folder that is a link: nothing is written through it.
cp -a "$dir/site-a" "$dir/linked"
mkdir "$dir/outside"
echo "someone else's" >"$dir/outside/G4A0A.html"
mv "$dir/linked/144" "$dir/moved-144"
ln -s "$dir/outside" "$dir/linked/144"
run "$dir/out" "$dir/err" "$qrbtally" check --report "$dir/linked" "$dir/a"
expect "a band folder that is a link" 1 "$status" "$dir/err" "/144: is a link; a folder of the site is never followed"
[ "$(ls -A "$dir/outside")" = G4A0A.html ] && [ "$(cat "$dir/outside/G4A0A.html")" = "someone else's" ] ||
    fail "a run wrote through a band folder that is a link"

# Under a file-size limit every command says that its write failed, ends
# with status 1 and leaves no temporary file.
(
    ulimit -f 8
    run "$dir/out" "$dir/err" "$qrbtally" check "$dir/a"
    expect "check > file under ulimit -f" 1 "$status" "$dir/err" "cannot write the output: File too large"
    rm -rf "$dir/small"
    run "$dir/out" "$dir/err" "$qrbtally" check --report "$dir/small" "$dir/a"
    expect "check --report under ulimit -f" 1 "$status" "$dir/err" "cannot be written: File too large"
    left=$(find "$dir/small" -name '.qrbtally-*.tmp' | wc -l)
    [ "$left" = 0 ] || fail "check --report under ulimit -f left $left temporary files"
    run "$dir/out" "$dir/err" "$qrbtally" qrb - <"$dir/pairs"
    expect "qrb - > file under ulimit -f" 1 "$status" "$dir/err" "qrbtally qrb: cannot write the output: File too large"
    run /dev/null "$dir/err" "$qrbtally" score --map "$dir/maps/map.svg" "$dir/long.edi"
    expect "score --map under ulimit -f" 1 "$status" "$dir/err" "cannot be written: File too large"
    [ -z "$(ls -A "$dir/maps")" ] || fail "score --map under ulimit -f left: $(ls -A "$dir/maps")"
    run "$dir/out" "$dir/err" "$qrbtally" score --check "$dir/long.edi"
    expect "score > file under ulimit -f" 1 "$status" "$dir/err" "cannot write the output: File too large"
    exit "$failed"
) || failed=1

# Under a limit of address space a few times what a run uses, every
# command does its work as without it: 300 logs need some 30 MB.
if [ "${QRB_SANITIZED:-0}" != 1 ]; then
    mkdir "$dir/many"
    awk -v dir="$dir/many" 'BEGIN {
        for (i = 0; i < 300; i++) {
            file = sprintf("%s/s%03d.edi", dir, i)
            printf "[REG1TEST;1]\r\nPCall=G%dA%c%c\r\nPWWLo=IO%d%dWM\r\nPBand=144 MHz\r\n[QSORecords;100]\r\n", i % 10, 65 + int(i / 260), 65 + int(i / 10) % 26, i % 10, int(i / 10) % 10 > file
            for (k = 1; k <= 100; k++) {
                j = (i + k) % 300; t = (i * 7 + k * 13) % 1440
                printf "260502;%02d%02d;G%dA%c%c;1;59;%03d;59;%03d;;IO%d%dWM;;;;;\r\n", int(t / 60), t % 60, j % 10, 65 + int(j / 260), 65 + int(j / 10) % 26, k, k, j % 10, int(j / 10) % 10 > file
            }
            printf "[END;]\r\n" > file
            close(file)
        }
    }'
    "$qrbtally" check "$dir/many" >"$dir/many.tsv"
    long_status=0
    "$qrbtally" score --check --map "$dir/maps/free.svg" "$dir/long.edi" >"$dir/long.tsv" 2>/dev/null || long_status=$?
    "$qrbtally" check --report "$dir/many-site" "$dir/many"
    (
        ulimit -v 500000
        run "$dir/out" "$dir/err" "$qrbtally" check "$dir/many"
        expect "check of 300 logs under ulimit -v" 0 "$status" "$dir/err" ""
        cmp -s "$dir/out" "$dir/many.tsv" || fail "check under ulimit -v wrote other rows"
        run "$dir/out" "$dir/err" "$qrbtally" check --report "$dir/many-limited" "$dir/many"
        expect "check --report of 300 logs under ulimit -v" 0 "$status" "$dir/err" ""
        same_site "$dir/many-limited" "$dir/many-site" || fail "check --report under ulimit -v made another site"
        ulimit -v 100000
        run "$dir/out" "$dir/err" "$qrbtally" qrb - <"$dir/pairs"
        expect "qrb - under ulimit -v" 0 "$status" "$dir/err" ""
        [ "$(wc -l <"$dir/out")" = 100000 ] || fail "qrb - under ulimit -v wrote $(wc -l <"$dir/out") lines"
        run "$dir/out" "$dir/err" "$qrbtally" score --check --map "$dir/maps/limited.svg" "$dir/long.edi"
        expect "score under ulimit -v" "$long_status" "$status" "$dir/err" ""
        cmp -s "$dir/out" "$dir/long.tsv" && cmp -s "$dir/maps/limited.svg" "$dir/maps/free.svg" ||
            fail "score under ulimit -v scored or drew otherwise"
        exit "$failed"
    ) || failed=1
fi

# FIFOs named are refused at once; pipes handed over are read, as logs and
# as rules files.
mkfifo "$dir/fifo.edi" "$dir/fifo.toml"
"$qrbtally" check --rules "$rules" "$dir/a" >"$dir/ruled.tsv" 2>/dev/null || true
"$qrbtally" check "$dir/a" >"$dir/plain.tsv"
run "$dir/out" "$dir/err" "$qrbtally" check "$dir/fifo.edi" "$dir/a"
expect "a FIFO as a log" 1 "$status" "$dir/err" "fifo.edi: is a FIFO, not a file (a pipe is read when handed over: - or <(...))"
run "$dir/out" "$dir/err" "$qrbtally" check --rules "$dir/fifo.toml" "$dir/a"
expect "a FIFO as the rules file" 2 "$status" "$dir/err" "fifo.toml: is a FIFO, not a file"
run "$dir/out" "$dir/err" "$qrbtally" score "$dir/fifo.edi"
expect "a FIFO as score's log" 2 "$status" "$dir/err" "is a FIFO, not a file"
run "$dir/out" "$dir/err" "$qrbtally" check <(cat "$dir"/a/*.edi)
expect "logs through <(...)" 0 "$status" "$dir/err" ""
# The same verdicts; the file's name and the lines are the pipe's.
cmp -s <(cut -f1,2,5-11 "$dir/out") <(cut -f1,2,5-11 "$dir/plain.tsv") || fail "logs through <(...) gave other rows"
run "$dir/out" "$dir/err" "$qrbtally" check --rules <(cat "$rules") "$dir/a"
cmp -s "$dir/out" "$dir/ruled.tsv" || fail "rules through <(...) gave other rows"
run "$dir/out" "$dir/err" "$qrbtally" check --rules - "$dir/a" <"$rules"
cmp -s "$dir/out" "$dir/ruled.tsv" || fail "rules on standard input gave other rows"
run "$dir/out" "$dir/err" "$qrbtally" check --rules - - <"$rules"
expect "rules and a log both on standard input" 2 "$status" "$dir/err" "standard input cannot be both"

# A rules file nested deeper than any is refused at its place.
{ printf '['; for ((n = 0; n < 31000; n++)); do printf 'a.'; done; printf 'a]\n'; } >"$dir/deep.toml"
run "$dir/out" "$dir/err" "$qrbtally" check --rules "$dir/deep.toml" "$dir/a"
expect "a rules file nested too deep" 2 "$status" "$dir/err" "deep.toml:1:65: a table header nested more than 32 deep"

# Standard output closed: what is written there fails, and is said.
for command in "check $dir/a" "qrb IO91WM JO01AA" "score --check $dir/long.edi"; do
    status=0
    # shellcheck disable=SC2086
    timeout 30 "$qrbtally" $command >&- 2>"$dir/err" || status=$?
    expect "$command with standard output closed" 1 "$status" "$dir/err" "cannot write the output: Bad file descriptor"
done

# A site folder that cannot be written: nothing done, status 2.
mkdir "$dir/readonly"
if [ "$(id -u)" = 0 ]; then
    if command -v setpriv >/dev/null; then
        install -m 755 "$qrbtally" "$dir/qrbtally"
        chmod -R a+rX "$dir/a"
        run "$dir/out" "$dir/err" setpriv --reuid=65534 --regid=65534 --clear-groups -- \
            "$dir/qrbtally" check --report "$dir/readonly" "$dir/a"
        expect "a folder that cannot be written" 2 "$status" "$dir/err" "readonly: cannot be written: Permission denied"
    fi
else
    chmod 555 "$dir/readonly"
    run "$dir/out" "$dir/err" "$qrbtally" check --report "$dir/readonly" "$dir/a"
    expect "a folder that cannot be written" 2 "$status" "$dir/err" "readonly: cannot be written: Permission denied"
    chmod 755 "$dir/readonly"
fi
[ -z "$(ls -A "$dir/readonly")" ] || fail "something was written into a folder that cannot be written"

[ "$failed" = 0 ] && echo "a hostile world: every case said, with its status"
exit "$failed"
