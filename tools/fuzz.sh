#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the data-file reader, the contacts' companion file and crash
# journal readers, the log readers (EDI, ADIF, Cabrillo) and writers,
# "qrbtally qrb -",
# "qrbtally score" with its options, the rules-file and decisions-file readers
# of qrbtally check and whole check runs: builds the fuzz targets with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer, leaks found at exit) in
# build-fuzz and runs them side by side, each for FUZZ_SECONDS (default 60),
# so the whole run takes about FUZZ_SECONDS: the data-file reader, the
# companion file and the journal from seeds the writers produced in a
# temporary directory, the log reader and score from
# the EDI fixtures, qrb from a few streams of pairs, the rules reader from the
# example rules files and seeds of deep nesting (with the dictionary
# fuzz/rules.dict), check from the hand-made contest with and without each
# example rules file, and check's results site from the hand-made contest with
# and without a hostile log and ranked on the sum of its bands. score, qrb and
# check take their options from the first bytes of each input (3, 1 and 1),
# which the seeds set. Exits non-zero when the fuzzer finds a fault; the
# input that shows it is kept in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
QRB_NEED_CLANG=1 bash tools/ensure-deps.sh
seconds="${FUZZ_SECONDS:-60}"
targets=(fuzz_datafile fuzz_contacts fuzz_edireader fuzz_qrbstream fuzz_score fuzz_rules fuzz_decisions fuzz_check)
CXX=clang++ cmake -S . -B build-fuzz -DQRB_FUZZ=ON -DQRB_BENCH=OFF -DQRB_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" >/dev/null
cmake --build build-fuzz --target "${targets[@]}" -j "$(nproc 2>/dev/null || echo 2)"
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
for target in "${targets[@]}"; do mkdir "$corpus/$target"; done
cp tests/data/edi/* tests/data/formats/* "$corpus/fuzz_edireader/"

# score: the option bytes (see fuzz/fuzz_score.cpp) before each fixture:
# the printed log from IO91WM, the check, the summary under iaru with a
# multiplier, km with page totals, a refused --summary, the check with
# --calls distinct.
n=0
for file in tests/data/edi/* tests/data/check/g4aaa.edi; do
  for options in '\x00\x01\x00' '\x01\x00\x00' '\x0f\x00\x02' '\x10\x59\x00' '\x02\x00\x00' '\x81\x00\x00'; do
    n=$((n + 1))
    { printf "$options"; cat "$file"; } >"$corpus/fuzz_score/seed$n"
  done
done
printf '\x00\x01\x00G4ABC JO01AA\nDL1XYZ kn05aa\n# a comment\n\nF6NIL NIL\nG4ABC IO91WN\n' >"$corpus/fuzz_score/list"
# qrb: the option byte (see fuzz/fuzz_qrbstream.cpp) before each stream.
printf '\x00IO91WM JO01AA\nio91wm kn05aa\r\n\n  IO91WM\tJO01AA  \rIO91WM ZZ00AA\nIO91WM\n' >"$corpus/fuzz_qrbstream/mixed"
printf '\x93\xef\xbb\xbfIO91WM JO01AA\r\nJO01AA IO91WM\r\nKN05AA RR99XX' >"$corpus/fuzz_qrbstream/tsv"
printf '\xd0IO91WM JO01AA\nIO91WM JO01A\nAA00AA RR99XX\n' >"$corpus/fuzz_qrbstream/band"
cp doc/rules/*.toml "$corpus/fuzz_rules/"
# Nesting just past what the reader takes, and far past it: a header and a
# key of many dotted parts, arrays and inline tables in each other.
deep() { local piece=$1 times=$2; for ((n = 0; n < times; n++)); do printf '%s' "$piece"; done; }
for times in 33 5000; do
  { printf '['; deep a. "$times"; printf 'a]\n'; } >"$corpus/fuzz_rules/header$times"
  { deep a. "$times"; printf 'a = 1\n'; } >"$corpus/fuzz_rules/key$times"
  { printf 'x = '; deep '[{a = ' "$times"; } >"$corpus/fuzz_rules/values$times"
done
# decisions: one of each action.
cat >"$corpus/fuzz_decisions/each" <<'SEED'
[[decision]]
call = "G4AAA"
band = "144"
line = 10
action = "reinstate"
reason = "QSO confirmed by the partner's paper log"

[[decision]]
call = "G4AAA"
band = 144
time = 2026-05-02T14:10:00Z
qso = "G4BBB"
action = "void"
reason = "r"

[[decision]]
call = "G4BBB"
band = "2m"
action = "shift-time"
minutes = -25
from = 2026-05-02T16:20:00+01:00
reason = "clock"

[[decision]]
call = "F6DDD"
band = "144"
action = "swap-serials"
reason = "columns"

[[decision]]
call = "PA3EEE"
band = "144"
action = "check-log"
reason = "late"

[[decision]]
call = "DL1CCC"
band = "144"
action = "disqualify"
reason = "power"
SEED
# check: a byte of options (see fuzz/fuzz_check.cpp), a rules file and a NUL
# (or neither), the logs.
{ printf '\001'; cat tests/data/check/*.edi; } >"$corpus/fuzz_check/plain"
for rules in doc/rules/*.toml; do
  { printf '\000'; cat "$rules"; printf '\000'; cat tests/data/check/*.edi; } >"$corpus/fuzz_check/$(basename "$rules")"
done
# The results site (option 32) of the same contest, and of it with a log
# whose fields hold markup and paths.
{ printf '\040'; cat tests/data/check/*.edi; } >"$corpus/fuzz_check/site"
{
  printf '\040'
  cat tests/data/check/*.edi
  printf '[REG1TEST;1]\nTName=<script>x</script> &amp\nPCall=../../\"&<b>EVIL\nPWWLo=IO91WM\nPBand=144 MHz\n'
  printf 'PSect=<img src=x>\nCToSc==1+1\n[QSORecords;2]\n260502;1410;G4AAA;1;59;001;59;"><b>;;IO91WM;57;;N;N;\n'
  printf '260502;1420;<i>X</i>;1;59;002;59;002;;<u>;1;;N;N;\n[END;]\n'
} >"$corpus/fuzz_check/site-hostile"
# And the site of the same logs entered in a category ranked on the sum of
# their bands: the entrant pages' sums.
{
  printf '\040name = "Club Test"\n[period]\nstart = 2026-05-02T00:00:00Z\nend = 2026-05-04T00:00:00Z\n'
  printf '[bands]\n144 = 1\n432 = 2\n[categories."ALL BANDS"]\nsections = ["MB"]\nbands = ["144", "432"]\n'
  printf 'total = "sum"\n\000'
  sed 's/^PBand=.*/&\nPSect=MB\r/' tests/data/check/*.edi
} >"$corpus/fuzz_check/site-sums"

# And private reports, with a log disqualified: the index's list of them.
{
  printf '\040reports = "private"\n[disqualified]\ncalls = ["SM5HHH"]\n\000'
  cat tests/data/check/*.edi
} >"$corpus/fuzz_check/site-private"

# Runs one target on its corpus; tests/data/fuzz keeps inputs that once
# showed a fault.
fuzz() {
  local target=$1 seeds=$2 dict=()
  [ -f "fuzz/${target#fuzz_}.dict" ] && dict=(-dict="fuzz/${target#fuzz_}.dict")
  QRB_FUZZ_SEEDS="$seeds" ./build-fuzz/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -artifact_prefix=build-fuzz/ -print_final_stats=1 "${dict[@]}" "$seeds" tests/data/fuzz \
    >"build-fuzz/$target.log" 2>&1
}
pids=()
for target in "${targets[@]}"; do
  fuzz "$target" "$corpus/$target" &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log=build-fuzz/$target.log
  if wait "${pids[$i]}"; then
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
    echo "fuzz $target: no fault in ${seconds} s"
  else
    grep -v -E '^#[0-9]+' "$log" | tail -n 60
    echo "fuzz $target: fault found; the input is in build-fuzz/"
    failed=1
  fi
done
exit "$failed"
