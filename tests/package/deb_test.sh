# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, built as `make deb` builds it (tools/deb.sh: the
# build type None with dpkg-buildflags' hardening flags, by the compiler of
# this build): named qrbtally_VERSION_ARCH.deb with the program's own
# version, its Depends found by dpkg-shlibdeps, holding the program, its
# manual page, the README, QRBT22.DOC, the copyright file and the changelog. Its
# program is hardened as hardening-check sees it, lintian finds no error,
# the copyright file is in Debian's machine-readable form and the changelog
# names the program's version. As root it is installed into a scratch root
# (its dependencies checked against this machine's packages), run, and
# removed; otherwise its files are unpacked and run.
set -euo pipefail
BIN=$1 SRC=$2 BUILD=$3
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps dpkg-buildflags dpkg-parsechangelog hardening-check lintian; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
problems=0
fail() { echo "FAIL: $*" >&2; problems=$((problems + 1)); }

# The packager's build is kept in the build folder, so a second run only
# packs again.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD/CMakeCache.txt"; }
deb=$(JOBS=2 bash "$SRC/tools/deb.sh" "$BUILD/deb-package" "-DCMAKE_CXX_COMPILER=$(cached CMAKE_CXX_COMPILER)" \
    "-DQRB_WERROR=$(cached QRB_WERROR)" 2>"$WORK/build.log" | tail -n 1) ||
    { tail -n 40 "$WORK/build.log" >&2; echo "FAIL: tools/deb.sh" >&2; exit 1; }
read -r name version < <("$BIN" --version)
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "qrbtally_${version}_${arch}.deb" ] || { echo "FAIL: the package is $deb" >&2; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "$name" ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version $(field Version), the program says $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[ "$(field Description | wc -l)" -ge 2 ] || fail "no long description"
for library in libc6 libncursesw6 libtomlplusplus3; do
    [[ ", $(field Depends)" == *", $library "* ]] || fail "Depends lacks $library: $(field Depends)"
done
doc=./usr/share/doc/qrbtally
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort >"$WORK/files"
printf '%s\n' ./usr/bin/qrbtally $doc/README.md $doc/QRBT22.DOC $doc/copyright $doc/changelog.gz $doc/rules/iaru-r1-vhf.toml \
    $doc/rules/uk-activity.toml $doc/rules/national-championship.toml $doc/rules/national-activity.toml \
    ./usr/share/man/man1/qrbtally.1.gz |
    sort >"$WORK/expected"
diff "$WORK/expected" "$WORK/files" >&2 || fail "the package holds other files than expected"

# Errors fail; warnings and information tags are shown in the test's log.
lintian --fail-on error --display-info "$deb" >"$WORK/lintian.log" 2>&1 ||
    fail "lintian: $(grep -v 'root privileges' "$WORK/lintian.log")"
grep -E '^[WIP]: ' "$WORK/lintian.log" || true

dpkg-deb -x "$deb" "$WORK/files.d"
hardening-check "$WORK/files.d/usr/bin/qrbtally" >"$WORK/hardening.log" 2>&1 || true
for feature in 'Position Independent Executable' 'Stack protected' 'Fortify Source functions' \
    'Read-only relocations' 'Immediate binding'; do
    grep -q "^ $feature: yes" "$WORK/hardening.log" || fail "hardening-check: $(grep "^ $feature:" "$WORK/hardening.log")"
done

# The changelog: Debian's format, compressed without a name or time (flags
# and time in the gzip header are zero), its latest entry this version.
changelog=$WORK/files.d/$doc/changelog.gz
[ "$(od -An -tx1 -j3 -N5 "$changelog" | tr -d ' ')" = 0000000000 ] || fail "changelog.gz holds a name or a time"
gzip -dc "$changelog" >"$WORK/changelog"
cmp -s "$WORK/changelog" "$SRC/doc/changelog" || fail "changelog.gz is not doc/changelog"
[ "$(dpkg-parsechangelog -l "$WORK/changelog" -S Version 2>&1)" = "$version" ] ||
    fail "the changelog's latest version is $(dpkg-parsechangelog -l "$WORK/changelog" -S Version 2>&1), not $version"

# The copyright file: a header paragraph naming the format, a Files: *
# paragraph, and a paragraph of its own for each licence a Files paragraph
# names, with the licence's text.
copyright=$WORK/files.d/$doc/copyright
[ -f "$copyright" ] || fail "no copyright file"
[ ! -f "$copyright" ] || awk -v RS= -v format='https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' '
    NR == 1 { if ($0 !~ ("(^|\n)Format: " format "(\n|$)")) { print "no Format: " format; bad = 1 }; next }
    /^Files: / {
        if ($0 ~ /^Files: \*(\n|$)/) all = 1
        if ($0 !~ /\nCopyright: [^\n]*[0-9][0-9][0-9][0-9] /) { print "a Files paragraph without a Copyright year"; bad = 1 }
        if (match($0, /\nLicense: [^\n]+/)) named[substr($0, RSTART + 10, RLENGTH - 10)] = 1
        else { print "a Files paragraph without a License"; bad = 1 }
        next
    }
    /^License: / { if (split($0, lines, "\n") > 2) texts[substr(lines[1], 10)] = 1 }
    END {
        if (!all) { print "no Files: * paragraph"; bad = 1 }
        for (l in named) if (!(l in texts)) { print "no text for the licence " l; bad = 1 }
        exit bad
    }' "$copyright" >"$WORK/copyright.log" || fail "copyright: $(cat "$WORK/copyright.log")"
grep -q '^License: GPL-3+$' "$copyright" 2>/dev/null || fail "the copyright file does not say GPL-3+"

root=$WORK/root
if [ "$(id -u)" = 0 ]; then
    admin=$root/var/lib/dpkg
    mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
    cp /var/lib/dpkg/status "$admin/status"
    touch "$admin/available"
    # Any path filters of this machine's dpkg set-up would leave the page out.
    dpkg --root="$root" --path-include='*' -i "$deb" >"$WORK/dpkg.log" 2>&1 ||
        fail "dpkg -i: $(cat "$WORK/dpkg.log")"
    [ "$(dpkg-query --admindir="$admin" -W -f='${Status}' qrbtally)" = "install ok installed" ] ||
        fail "dpkg does not list qrbtally as installed"
else
    echo "not root: the package is unpacked, not installed"
    root=$WORK/files.d
fi
[ "$("$root/usr/bin/qrbtally" --version)" = "$name $version" ] || fail "the installed program does not run"
MANWIDTH=80 man -l "$root/usr/share/man/man1/qrbtally.1.gz" >"$WORK/page.txt" 2>&1 || true
grep -q '^NAME$' "$WORK/page.txt" || fail "the installed page does not show"
if [ "$(id -u)" = 0 ]; then
    dpkg --root="$root" -r qrbtally >"$WORK/dpkg.log" 2>&1 || fail "dpkg -r: $(cat "$WORK/dpkg.log")"
    left=$(find "$root" -path "$root/var" -prune -o -type f -print)
    [ -z "$left" ] || fail "left after dpkg -r: $left"
fi

[ "$problems" = 0 ] || exit 1
echo "ok"
