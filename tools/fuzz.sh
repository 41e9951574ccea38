#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the data-file reader, the log reader of qrbtally score, the
# rules-file reader of qrbtally check and whole check runs: builds the
# fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build-fuzz and runs each for a bounded
# time (FUZZ_SECONDS, default 60): the data-file reader from seeds the
# writer produced in a temporary directory, the log reader from the EDI
# fixtures, the rules reader from the example rules files, check from the
# hand-made contest with and without each example rules file.
# Exits non-zero when the fuzzer finds a fault; the input that shows it is
# kept in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
QRB_NEED_CLANG=1 bash tools/ensure-deps.sh
seconds="${FUZZ_SECONDS:-60}"
CXX=clang++ cmake -S . -B build-fuzz -DQRB_FUZZ=ON -DQRB_BENCH=OFF -DQRB_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" >/dev/null
cmake --build build-fuzz --target fuzz_datafile fuzz_edireader fuzz_rules fuzz_check -j "$(nproc 2>/dev/null || echo 2)"
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
mkdir "$corpus/datafile" "$corpus/edireader" "$corpus/rules" "$corpus/check"
cp tests/data/edi/* "$corpus/edireader/"
cp doc/rules/*.toml "$corpus/rules/"
# A check seed: a byte of options, a rules file and a NUL (or neither), the logs.
{ printf '\001'; cat tests/data/check/*.edi; } >"$corpus/check/plain"
for rules in doc/rules/*.toml; do
  { printf '\000'; cat "$rules"; printf '\000'; cat tests/data/check/*.edi; } >"$corpus/check/$(basename "$rules")"
done

# Runs one target on its corpus; tests/data/fuzz keeps inputs that once
# showed a fault.
fuzz() {
  local target=$1 seeds=$2
  local log=build-fuzz/$target.log
  if QRB_FUZZ_SEEDS="$seeds" ./build-fuzz/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -artifact_prefix=build-fuzz/ -print_final_stats=1 "$seeds" tests/data/fuzz >"$log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
    echo "fuzz $target: no fault in ${seconds} s"
  else
    grep -v -E '^#[0-9]+' "$log" | tail -n 60
    echo "fuzz $target: fault found; the input is in build-fuzz/"
    exit 1
  fi
}
fuzz fuzz_datafile "$corpus/datafile"
fuzz fuzz_edireader "$corpus/edireader"
fuzz fuzz_rules "$corpus/rules"
fuzz fuzz_check "$corpus/check"
