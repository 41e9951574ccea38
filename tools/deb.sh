#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as a Debian packager does: the build type None,
# so that the only compiler and linker flags are those of dpkg-buildflags
# with every hardening feature on (stack protector, fortified functions,
# read-only relocations, immediate binding; the compiler makes a PIE by
# default), then CPack. Only the program and its documents are built.
#   deb.sh FOLDER [CMAKE-ARGUMENT...]
# builds in FOLDER and prints the path of the package; JOBS sets the
# parallel jobs (2 unless given).
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: deb.sh FOLDER [CMAKE-ARGUMENT...]" >&2; exit 2; }
src=$(cd "$(dirname "$0")/.." && pwd)
out=$1
shift
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Run in the source folder: the -ffile-prefix-map of the flags names it,
# so the binary holds no path of this machine.
flags() { (cd "$src" && dpkg-buildflags --get "$1"); }
# CMake does not read CPPFLAGS; debhelper puts them before CXXFLAGS too.
# CPack would build every target (the tests too) before it installs: only
# the two it packs are built, here.
cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=None \
    "-DCMAKE_CXX_FLAGS=$(flags CPPFLAGS) $(flags CXXFLAGS)" "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)" \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "$@" >/dev/null
cmake --build "$out" -j "${JOBS:-2}" --target qrbtally docs >&2
rm -f "$out"/qrbtally_*.deb
(cd "$out" && cpack -G DEB >/dev/null)
ls "$(cd "$out" && pwd)"/qrbtally_*.deb
