# The Debian package: named qrbtally_VERSION_ARCH.deb with the program's own
# version, its Depends found by dpkg-shlibdeps, holding the program, its
# manual page and the README. As root it is installed into a scratch root
# (its dependencies checked against this machine's packages), run, and
# removed; otherwise its files are unpacked and run.
set -euo pipefail
BIN=$1 BUILD=$3
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
problems=0
fail() { echo "FAIL: $*" >&2; problems=$((problems + 1)); }

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1 ||
    { cat "$WORK/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
read -r name version < <("$BIN" --version)
arch=$(dpkg --print-architecture)
deb=$WORK/out/qrbtally_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$WORK/out" >&2; echo "FAIL: no $(basename "$deb")" >&2; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "$name" ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version $(field Version), the program says $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[ "$(field Description | wc -l)" -ge 2 ] || fail "no long description"
for library in libc6 libncursesw6; do
    [[ ", $(field Depends)" == *", $library "* ]] || fail "Depends lacks $library: $(field Depends)"
done
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort >"$WORK/files"
printf '%s\n' ./usr/bin/qrbtally ./usr/share/doc/qrbtally/README.md ./usr/share/man/man1/qrbtally.1.gz |
    sort >"$WORK/expected"
diff "$WORK/expected" "$WORK/files" >&2 || fail "the package holds other files than expected"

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
    dpkg-deb -x "$deb" "$root"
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
