# SPDX-License-Identifier: GPL-3.0-or-later
# The install rules put the program, its manual page, the README, the
# plain-text manual QRBT22.DOC the information screen names, the copyright
# file and the changelog, and nothing else, under the prefix below
# DESTDIR; the installed program runs and the page shows. Uninstalling takes
# exactly those files away again.
set -euo pipefail
BIN=$1 SRC=$2 BUILD=$3
command -v man >/dev/null || { echo "SKIP: no man"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
problems=0
fail() { echo "FAIL: $*" >&2; problems=$((problems + 1)); }
version=$("$BIN" --version)

for prefix in /usr /usr/local /opt/qrbtally; do
    stage=$WORK/stage$(echo "$prefix" | tr / _)
    root=$stage$prefix
    DESTDIR=$stage cmake --install "$BUILD" --prefix "$prefix" >"$WORK/install.log" ||
        { fail "$prefix: install failed: $(cat "$WORK/install.log")"; continue; }
    (cd "$stage" && find . -type f | sort) >"$WORK/files"
    doc=$prefix/share/doc/qrbtally
    printf '.%s\n' "$prefix/bin/qrbtally" "$doc/README.md" "$doc/QRBT22.DOC" "$doc/copyright" "$doc/changelog.gz" \
        "$doc/rules/iaru-r1-vhf.toml" "$doc/rules/uk-activity.toml" "$doc/rules/national-championship.toml" \
        "$doc/rules/national-activity.toml" "$prefix/share/man/man1/qrbtally.1.gz" | sort >"$WORK/expected"
    diff "$WORK/expected" "$WORK/files" >&2 || fail "$prefix: other files installed than expected"

    [ "$("$root/bin/qrbtally" --version)" = "$version" ] || fail "$prefix: the installed program says another version"
    cmp -s "$SRC/README.md" "$root/share/doc/qrbtally/README.md" || fail "$prefix: README differs"
    cmp -s "$SRC/doc/copyright" "$root/share/doc/qrbtally/copyright" || fail "$prefix: copyright differs"
    cmp -s "$SRC/doc/QRBT22.DOC" "$root/share/doc/qrbtally/QRBT22.DOC" || fail "$prefix: QRBT22.DOC differs"
    for rules in iaru-r1-vhf.toml uk-activity.toml national-championship.toml national-activity.toml; do
        cmp -s "$SRC/doc/rules/$rules" "$root/share/doc/qrbtally/rules/$rules" || fail "$prefix: $rules differs"
    done
    gzip -dc "$root/share/doc/qrbtally/changelog.gz" | cmp -s "$SRC/doc/changelog" - ||
        fail "$prefix: the installed changelog is not the one in doc/"
    gzip -dc "$root/share/man/man1/qrbtally.1.gz" | cmp -s "$SRC/doc/qrbtally.1" - ||
        fail "$prefix: the installed page is not the one in doc/"
    MANWIDTH=80 man -l "$root/share/man/man1/qrbtally.1.gz" >"$WORK/page.txt" 2>&1 || true
    grep -q '^NAME$' "$WORK/page.txt" ||
        fail "$prefix: man -l does not show the installed page"

    # A file of another program beside ours stays.
    touch "$root/share/man/man1/other.1"
    DESTDIR=$stage cmake -DQRB_BUILD="$BUILD" -DQRB_PREFIX="$prefix" -P "$SRC/cmake/uninstall.cmake" \
        >"$WORK/uninstall.log" || fail "$prefix: uninstall failed: $(cat "$WORK/uninstall.log")"
    left=$(cd "$stage" && find . -type f)
    [ "$left" = ".$prefix/share/man/man1/other.1" ] || fail "$prefix: after uninstall: ${left:-nothing}"
    [ ! -e "$root/share/doc/qrbtally" ] || fail "$prefix: the documentation folder is left"
done

[ "$problems" = 0 ] || exit 1
echo "ok"
