#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what a task needs on a Debian machine: as root with apt-get,
# otherwise it says the exact command to run.
#   ensure-deps.sh run    build and start the program
#   ensure-deps.sh test   also the tests and benchmarks (the default)
#   ensure-deps.sh ci     also clang++, clang-tidy and the fuzzer runtime
# QRB_NEED_CLANG=1 adds clang++ and the fuzzer runtime to any of them.
set -euo pipefail

task="${1:-test}"
case "$task" in
  run|test|ci) ;;
  *) echo "ensure-deps.sh: unknown task '$task' (run, test or ci)" >&2; exit 2 ;;
esac

need=()
lean=()  # installed without their recommended packages
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_file() { [ -e "$1" ]; }

have_cmd g++ || need+=(g++)
have_cmd cmake || need+=(cmake)
have_cmd make || need+=(make)
have_file /usr/include/ncursesw/ncurses.h || have_file /usr/include/ncurses.h || need+=(libncurses-dev)
# The rules files of `qrbtally check` (TOML).
have_file /usr/include/toml++/toml.h || need+=(libtomlplusplus-dev)
# The submissions store of `qrbtally accept --store` (SQLite).
have_file /usr/include/sqlite3.h || need+=(libsqlite3-dev)
if [ "$task" != run ]; then
  have_file /usr/include/gtest/gtest.h || need+=(libgtest-dev)
  have_file /usr/include/benchmark/benchmark.h || need+=(libbenchmark-dev)
  have_cmd tmux || need+=(tmux)
  # The results site's test opens its pages in headless Chromium.
  have_cmd chromium || need+=(chromium)
  # ... and reads what it prints of them (pdftotext).
  have_cmd pdftotext || need+=(poppler-utils)
  # ... and checks them with axe-core, an npm package (installed below).
  have_cmd npm || need+=(npm)
  # The manual page's test, and make deb (dpkg-shlibdeps finds the Depends
  # line; CPack tells binaries by `file`).
  have_cmd groff || need+=(groff-base)
  have_cmd man || need+=(man-db)
  have_cmd dpkg-shlibdeps || need+=(dpkg-dev)
  have_cmd file || need+=(file)
  # The package's test: lintian, and hardening-check from devscripts, whose
  # recommended packages (keyrings, upload tools) it does not need.
  have_cmd lintian || need+=(lintian)
  have_cmd hardening-check || lean+=(devscripts)
fi
if [ "$task" = ci ] || [ "${QRB_NEED_CLANG:-0}" = 1 ]; then
  have_cmd clang++ || need+=(clang)
  ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need+=(libclang-rt-dev)
fi
if [ "$task" = ci ]; then
  have_cmd run-clang-tidy || need+=(clang-tidy)
fi

if [ ${#need[@]} -ne 0 ] || [ ${#lean[@]} -ne 0 ]; then
  if [ "$(id -u)" = 0 ] && have_cmd apt-get; then
    echo "Installing: ${need[*]} ${lean[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q || true
    [ ${#need[@]} -eq 0 ] || apt-get install -y -q "${need[@]}"
    [ ${#lean[@]} -eq 0 ] || apt-get install -y -q --no-install-recommends "${lean[@]}"
  else
    echo "Missing dependencies. Install them with:" >&2
    [ ${#need[@]} -eq 0 ] || echo "  sudo apt-get install -y ${need[*]}" >&2
    [ ${#lean[@]} -eq 0 ] || echo "  sudo apt-get install -y --no-install-recommends ${lean[*]}" >&2
    exit 1
  fi
fi

# axe-core, the accessibility checker the site's browser test runs in its
# pages, from npm's registry into build/npm of this tree (QRB_NPM_PREFIX
# elsewhere; CMake's option of that name points the test there). The
# version is pinned: a new one's rules change what the test finds.
if [ "$task" != run ]; then
  axe_version=4.10.3
  prefix="${QRB_NPM_PREFIX:-$(cd "$(dirname "$0")/.." && pwd)/build/npm}"
  installed="$prefix/node_modules/axe-core/package.json"
  if ! grep -q "\"version\": \"$axe_version\"" "$installed" 2>/dev/null; then
    echo "Installing axe-core $axe_version into $prefix"
    mkdir -p "$prefix"
    npm install --prefix "$prefix" --no-audit --no-fund --save-exact "axe-core@$axe_version" >/dev/null
  fi
fi
