#!/usr/bin/env bash
# Installation and the Debian package: `cmake --install` into a temporary prefix with every file
# where a desktop expects it, the desktop entry and AppStream metadata validated, cpack's .deb
# listed against the same list, checked by lintian and for hardening, unpacked into a temporary
# root (never installed on this machine), and the first-start scenario played against that
# unpacked tree. Usage: package.sh BUILD_DIR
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

# --- cmake --install to any prefix: every file where a Debian desktop expects it, nothing else
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -3 "$work/install.log")"
data=share/games/frostkeld
(cd "$prefix" && find . -type f -o -type l) | sed 's|^\./||' | grep -v "^$data/Frostkeld.languages/" |
  sort > "$work/installed.txt"
sort > "$work/expected.txt" <<LIST
bin/frostkeld-pack
games/frostkeld
$data/BebasNeue-OFL.txt
$data/Frostkeld.data
$data/Frostkeld.png
$data/Frostkeld.pointer
share/applications/$id.desktop
share/doc/frostkeld/README.md
share/doc/frostkeld/changelog.gz
share/doc/frostkeld/copyright
$(for size in 16 22 24 32 48 64 128 256; do echo "share/icons/hicolor/${size}x${size}/apps/$id.png"; done)
share/icons/hicolor/scalable/apps/$id.svg
share/lintian/overrides/frostkeld
share/man/man1/frostkeld-pack.1.gz
share/man/man6/frostkeld.6.gz
share/metainfo/$id.metainfo.xml
LIST
[ -f "$prefix/$data/Frostkeld.languages" ] && echo "$data/Frostkeld.languages" >> "$work/expected.txt"
sort -o "$work/expected.txt" "$work/expected.txt"
diff -u "$work/expected.txt" "$work/installed.txt" > "$work/layout.diff" ||
  fail "the installed tree is not as listed: $(grep '^[-+][^-+]' "$work/layout.diff" | head -5 | tr '\n' ' ')"
while read -r f; do
  [ -s "$prefix/$f" ] || fail "installed file $f is empty"
done < "$work/installed.txt"
[ -e "$prefix/$data/Frostkeld.languages/en_GB.language" ] || [ -f "$prefix/$data/Frostkeld.languages" ] ||
  fail "installed tree lacks the languages"
[ -x "$prefix/games/frostkeld" ] || fail "games/frostkeld is not a program"
"$prefix/games/frostkeld" --version | grep -q '^Frostkeld ' || fail "the installed game does not tell its version"
for size in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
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
for lang in de es fr it nl pl sv; do
  grep -q "^Name\[$lang\]=." "$prefix/share/applications/$id.desktop" &&
    grep -q "^Comment\[$lang\]=." "$prefix/share/applications/$id.desktop" &&
    grep -q "<summary xml:lang=\"$lang\">" "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "the desktop entry or the metadata has no name or summary in '$lang'"
done
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" > "$work/appstream.log" 2>&1 ||
  fail "AppStream metadata invalid: $(cat "$work/appstream.log")"
"$prefix/bin/frostkeld-pack" list "$prefix/$data/Frostkeld.data" > /dev/null ||
  fail "the installed frostkeld-pack cannot read the installed pack"

# --- cpack: the Debian package, looked into and unpacked, not installed
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" > "$work/cpack.log" 2>&1) ||
  fail "cpack failed: $(tail -5 "$work/cpack.log")"
deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "cpack made no .deb"
dpkg-deb -c "$deb" > "$work/contents.txt"
# The package holds exactly the installed tree, under /usr.
awk '{print $6}' "$work/contents.txt" | grep -v '/$' | sed 's|^\./usr/||' |
  grep -v "^$data/Frostkeld.languages/" | sort > "$work/packaged.txt"
diff -u "$work/expected.txt" "$work/packaged.txt" > "$work/package-layout.diff" ||
  fail "the package is not as listed: $(grep '^[-+][^-+]' "$work/package-layout.diff" | head -5 | tr '\n' ' ')"
if awk '{print $6}' "$work/contents.txt" | grep -v -e '^\./$' -e '^\./usr/' | grep -q .; then
  fail "the package puts files outside /usr: $(awk '{print $6}' "$work/contents.txt" | grep -v '^\./usr/' | head -3)"
fi
# lintian, Debian's own checks: no error and no warning (as a plain user where we can).
lintian_as=()
if [ "$(id -u)" -eq 0 ] && id nobody > /dev/null 2>&1; then
  chmod a+rx "$work" "$work/pkg" && chmod a+r "$deb"
  lintian_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/tmp)
fi
"${lintian_as[@]}" lintian --fail-on error,warning --info "$deb" > "$work/lintian.txt" 2>&1 ||
  fail "lintian: $(grep -E '^[EW]:' "$work/lintian.txt" | head -8 | tr '\n' ' ')$(tail -2 "$work/lintian.txt")"
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in
  *libsdl2*) ;;
  *) fail "the package does not depend on SDL: '$depends'" ;;
esac
[ "$(dpkg-deb -f "$deb" Package)" = frostkeld ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "package section"
dpkg -x "$deb" "$work/root"
# Hardened as Debian builds: position-independent, full RELRO, stack protector, fortified calls.
program=$work/root/usr/games/frostkeld
elf=$(readelf -W -h -l -d --dyn-syms "$program")
grep -q 'Type: *DYN' <<< "$elf" || fail "the packaged game is not position-independent"
grep -q 'BIND_NOW' <<< "$elf" || fail "the packaged game is not linked with -z now"
grep -q 'GNU_RELRO' <<< "$elf" || fail "the packaged game has no RELRO segment"
grep -q ' __stack_chk_fail@' <<< "$elf" || fail "the packaged game has no stack protector"
grep -q ' __[a-z]*printf_chk@' <<< "$elf" || fail "the packaged game calls no fortified function"
# The game from the unpacked tree finds its data in /usr/share/games/frostkeld from /usr/games.
python3 -B "$here/e2e.py" "$work/root/usr/share/games/frostkeld" --only first_start \
  --program "$program" --tool "$work/root/usr/bin/frostkeld-pack" ||
  fail "the first start from the unpacked package failed"
echo "PASS  package ($(basename "$deb"), $(du -h "$deb" | cut -f1), lintian without errors or warnings, $(( $(date +%s) - began )) s)"
rm -rf "$work"
