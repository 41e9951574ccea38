# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the fault tests that load a library of their own into the
# program under test (LD_PRELOAD): skipped under the sanitizers, whose
# runtime must be loaded first; a scratch folder $work removed at the end;
# fail MESSAGE; build_preload NAME SOURCE builds $work/NAME.so.
set -euo pipefail
if [ "${QRB_SANITIZED:-0}" = 1 ]; then
    echo "SKIP: the sanitizers' runtime must be loaded first"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
build_preload() {
    g++ -shared -fPIC -O2 -o "$work/$1.so" "$2" -ldl || fail "cannot build the library $1 from $2"
}
