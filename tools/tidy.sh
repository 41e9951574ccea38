#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# clang-tidy over every source of the tree, the checks in .clang-tidy. The
# sources and their flags come from build-tidy, configured (not built) with
# clang++ and every optional target, the fuzz targets included, so a new
# folder is checked as soon as the build compiles it; a source in no
# target would be checked by nothing, and is reported as such. JOBS sets
# the parallel jobs (2 unless given).
set -euo pipefail
cd -P "$(dirname "$0")/.."
dir=build-tidy
CXX=clang++ cmake -S . -B "$dir" -DQRB_FUZZ=ON -DQRB_BENCH=ON >/dev/null

listed=$(sed -n 's/^ *"file": "\(.*\)",*$/\1/p' "$dir/compile_commands.json" | sort -u)
# Build folders (those with a CMakeCache.txt) hold sources of CMake's own;
# every other .cpp is ours.
unlisted=$(find "$PWD" -type d \( -name .git -o -exec test -e '{}/CMakeCache.txt' \; \) -prune -o \
    -name '*.cpp' -print | sort | comm -23 - <(echo "$listed"))
if [ -n "$unlisted" ]; then
    echo "clang-tidy: no target compiles these, so nothing checks them:" >&2
    echo "$unlisted" >&2
    exit 1
fi

log=$dir/tidy.log
if ! run-clang-tidy -quiet -p "$dir" -j "${JOBS:-2}" >"$log" 2>&1; then
    sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E 'warning:|error:' -A3
    exit 1
fi
echo "clang-tidy: nothing to report ($(echo "$listed" | wc -l) sources)"
