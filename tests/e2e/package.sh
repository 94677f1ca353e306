#!/usr/bin/env bash
# Installation and the Debian package: `cmake --install` into a temporary prefix with every file
# where a desktop expects it, the desktop entry and AppStream metadata validated, cpack's .deb
# listed and unpacked into a temporary root (never installed on this machine), and the first-start
# scenario played against that unpacked tree. Usage: package.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: package.sh BUILD_DIR}" && pwd)
work=$(mktemp -d /tmp/frostkeld-package-XXXXXX)
began=$(date +%s)
fail() {
  echo "FAIL  package: $*"
  echo "      (files kept in $work)"
  exit 1
}
[ -f "$build/CMakeCache.txt" ] || fail "$build is not a CMake build folder"
id=example.duskwane.Frostkeld

# --- cmake --install to any prefix
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -3 "$work/install.log")"
for f in lib/frostkeld/frostkeld lib/frostkeld/Frostkeld.data lib/frostkeld/Frostkeld.pointer \
    bin/frostkeld-pack share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg share/man/man6/frostkeld.6.gz \
    share/man/man1/frostkeld-pack.1.gz share/doc/frostkeld/BebasNeue-OFL.txt \
    share/doc/frostkeld/copyright; do
  [ -s "$prefix/$f" ] || fail "installed tree lacks $f"
done
[ -e "$prefix/lib/frostkeld/Frostkeld.languages" ] || fail "installed tree lacks the languages"
[ ! -e "$prefix/lib/frostkeld/Frostkeld.prefs" ] ||
  fail "a settings file next to the installed program would make it save there"
[ "$(readlink "$prefix/bin/frostkeld")" = ../lib/frostkeld/frostkeld ] ||
  fail "bin/frostkeld is not a link to ../lib/frostkeld/frostkeld"
[ -x "$prefix/bin/frostkeld" ] || fail "bin/frostkeld does not lead to a program"
for size in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -s "$png" ] || fail "no ${size}x${size} icon"
  python3 - "$png" "$size" <<'PY' || fail "icon $png is not a ${size}x${size} PNG"
import struct, sys
data = open(sys.argv[1], "rb").read(24)
size = int(sys.argv[2])
assert data[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", data[16:24]) == (size, size)
PY
done
gzip -t "$prefix/share/man/man6/frostkeld.6.gz" "$prefix/share/man/man1/frostkeld-pack.1.gz" ||
  fail "a man page is not a whole gzip file"
if man --warnings -l "$prefix/share/man/man6/frostkeld.6.gz" 2>&1 >/dev/null | grep -q .; then
  fail "the man page has formatting warnings"
fi
desktop-file-validate "$prefix/share/applications/$id.desktop" > "$work/desktop.log" 2>&1 ||
  fail "desktop entry invalid: $(cat "$work/desktop.log")"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" > "$work/appstream.log" 2>&1 ||
  fail "AppStream metadata invalid: $(cat "$work/appstream.log")"
"$prefix/bin/frostkeld-pack" list "$prefix/lib/frostkeld/Frostkeld.data" > /dev/null ||
  fail "the installed frostkeld-pack cannot read the installed pack"

# --- cpack: the Debian package, looked into and unpacked, not installed
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" > "$work/cpack.log" 2>&1) ||
  fail "cpack failed: $(tail -5 "$work/cpack.log")"
deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "cpack made no .deb"
dpkg-deb -c "$deb" > "$work/contents.txt"
for f in ./usr/lib/frostkeld/frostkeld ./usr/lib/frostkeld/Frostkeld.data ./usr/bin/frostkeld-pack \
    ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
    ./usr/share/icons/hicolor/48x48/apps/$id.png ./usr/share/man/man6/frostkeld.6.gz \
    ./usr/share/doc/frostkeld/copyright; do
  grep -q " $f\$" "$work/contents.txt" || fail "the package lacks $f"
done
grep -q ' ./usr/lib/frostkeld/Frostkeld.languages' "$work/contents.txt" ||
  fail "the package lacks the languages"
if awk '{print $6}' "$work/contents.txt" | grep -v -e '^\./$' -e '^\./usr/' | grep -q .; then
  fail "the package puts files outside /usr: $(awk '{print $6}' "$work/contents.txt" | grep -v '^\./usr/' | head -3)"
fi
grep -q ' ./usr/bin/frostkeld -> ../lib/frostkeld/frostkeld$' "$work/contents.txt" ||
  fail "the package lacks the link usr/bin/frostkeld"
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in
  *libsdl2*) ;;
  *) fail "the package does not depend on SDL: '$depends'" ;;
esac
[ "$(dpkg-deb -f "$deb" Package)" = frostkeld ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "package section"
dpkg -x "$deb" "$work/root"
python3 -B "$here/e2e.py" "$work/root/usr/lib/frostkeld" --only first_start \
  --program "$work/root/usr/bin/frostkeld" --tool "$work/root/usr/bin/frostkeld-pack" ||
  fail "the first start from the unpacked package failed"
echo "PASS  package ($(basename "$deb"), $(du -h "$deb" | cut -f1), $(( $(date +%s) - began )) s)"
rm -rf "$work"
