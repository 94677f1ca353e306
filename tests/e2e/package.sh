#!/usr/bin/env bash
# Installation and the Debian packages: `cmake --install` into a temporary prefix with every file
# where a desktop expects it, the desktop entry and AppStream metadata validated; an install into
# a home's ~/.local started from its desktop entry; cpack's .deb listed against the same list,
# checked by lintian and for hardening; the Debian source and binary packages built from debian/
# and checked by lintian; each .deb unpacked into a temporary root (never installed on this
# machine) and the first-start scenario played against that unpacked tree.
# Usage: package.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: package.sh BUILD_DIR}" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d /tmp/frostkeld-package-XXXXXX)
began=$(date +%s)
started=()  # processes this script started, stopped by their id when it ends
stop_started() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2> /dev/null || true; done
  started=()
}
trap stop_started EXIT
fail() {
  echo "FAIL  package: $*"
  echo "      (files kept in $work)"
  exit 1
}
# hardened PROGRAM WHOSE: built as Debian hardens: position-independent, full RELRO, stack
# protector, fortified calls.
hardened() {
  local elf
  elf=$(readelf -W -h -l -d --dyn-syms "$1")
  grep -q 'Type: *DYN' <<< "$elf" || fail "$2's game is not position-independent"
  grep -q 'BIND_NOW' <<< "$elf" || fail "$2's game is not linked with -z now"
  grep -q 'GNU_RELRO' <<< "$elf" || fail "$2's game has no RELRO segment"
  grep -q ' __stack_chk_fail@' <<< "$elf" || fail "$2's game has no stack protector"
  grep -q ' __[a-z]*printf_chk@' <<< "$elf" || fail "$2's game calls no fortified function"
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
$data/NotoSans-OFL.txt
share/applications/$id.desktop
share/doc/frostkeld/README.md
share/doc/frostkeld/changelog.gz
share/doc/frostkeld/copyright
$(for size in 16 22 24 32 48 64 128 256; do echo "share/icons/hicolor/${size}x${size}/apps/$id.png"; done)
share/icons/hicolor/scalable/apps/$id.svg
share/icons/hicolor/symbolic/apps/$id-symbolic.svg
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
# Debian 12's validator predates the entry format's SingleMainWindow key (lintian knows it): that
# one message is expected, any other fails.
desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1 |
  grep -vF 'file contains key "SingleMainWindow" in group "Desktop Entry", but keys extending' > "$work/desktop.log" || true
[ ! -s "$work/desktop.log" ] || fail "desktop entry invalid: $(cat "$work/desktop.log")"
grep -qx 'SingleMainWindow=true' "$prefix/share/applications/$id.desktop" ||
  fail "the desktop entry does not say the game has a single window"
# Every shipped language but the default, by the locale tag the entry gives it.
tags=$(cd "$root/packaging" && python3 -B -c '
import os, sys, translate_desktop as t
ids = [n[:-len(".language")] for n in os.listdir(sys.argv[1]) if n.endswith(".language")]
print(" ".join(tag for i, tag in sorted(t.locale_tags(ids).items()) if i != t.DEFAULT))' "$root/assets/languages")
[ -n "$tags" ] || fail "no language but the default has a locale tag"
for lang in $tags; do
  grep -q "^Keywords\[$lang\]=.*;$" "$prefix/share/applications/$id.desktop" &&
    grep -q "<keyword xml:lang=\"$lang\">" "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "the desktop entry or the metadata has no keywords in '$lang'"
done
for lang in $tags; do
  grep -q "^Name\[$lang\]=." "$prefix/share/applications/$id.desktop" &&
    grep -q "^Comment\[$lang\]=." "$prefix/share/applications/$id.desktop" &&
    grep -q "<summary xml:lang=\"$lang\">" "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "the desktop entry or the metadata has no name or summary in '$lang'"
done
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" > "$work/appstream.log" 2>&1 ||
  fail "AppStream metadata invalid: $(cat "$work/appstream.log")"
"$prefix/bin/frostkeld-pack" list "$prefix/$data/Frostkeld.data" > /dev/null ||
  fail "the installed frostkeld-pack cannot read the installed pack"
grep -qxF "Exec=$prefix/games/frostkeld %F" "$prefix/share/applications/$id.desktop" ||
  fail "the entry does not start the program off the PATH by its path: $(grep '^Exec=' "$prefix/share/applications/$id.desktop")"

# --- a home install, in a folder with a space, started from its desktop entry as a launcher does
home="$work/home of a player"
local_prefix=$home/.local
cmake --install "$build" --prefix "$local_prefix" > "$work/install-home.log" 2>&1 ||
  fail "cmake --install into $local_prefix failed: $(tail -3 "$work/install-home.log")"
grep -qxF "Exec=\"$local_prefix/games/frostkeld\" %F" "$local_prefix/share/applications/$id.desktop" ||
  fail "the entry does not quote a path with a space: $(grep '^Exec=' "$local_prefix/share/applications/$id.desktop")"
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
started+=($!)
read -r display < "$work/display" || fail "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
# The launcher's environment is a login's: Debian's standard PATH, nothing of this build's.
env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games HOME="$home" DISPLAY=":$display" \
  XDG_DATA_HOME="$home/.local/share" LANG=C.UTF-8 SDL_AUDIODRIVER=dummy \
  gio launch "$local_prefix/share/applications/$id.desktop" > "$work/launch.log" 2>&1 ||
  fail "gio launch could not start the entry: $(cat "$work/launch.log")"
game=
window=
for _ in $(seq 300); do
  if [ -z "$game" ]; then
    for exe in /proc/[0-9]*/exe; do
      if [ "$(readlink "$exe" 2> /dev/null)" = "$local_prefix/games/frostkeld" ]; then
        game=${exe#/proc/}
        game=${game%/exe}
        started+=("$game")
        break
      fi
    done
  fi
  if [ -n "$game" ]; then
    window=$(DISPLAY=":$display" xdotool search --pid "$game" 2> /dev/null | head -1) || true
    [ -n "$window" ] && break
  fi
  sleep 0.1
done
[ -n "$game" ] || fail "the entry launched from $local_prefix started no game"
[ -n "$window" ] || fail "the game started from the entry opened no window"
stop_started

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
hardened "$work/root/usr/games/frostkeld" cpack
program=$work/root/usr/games/frostkeld
# The game from the unpacked tree finds its data in /usr/share/games/frostkeld from /usr/games.
python3 -B "$here/e2e.py" "$work/root/usr/share/games/frostkeld" --only first_start \
  --program "$program" --tool "$work/root/usr/bin/frostkeld-pack" ||
  fail "the first start from the unpacked package failed"

# --- the Debian source package and its binary packages, built from debian/ as a packager would
"$root/packaging/build_debian.sh" "$work/debian" > "$work/debian.log" 2>&1 ||
  fail "the Debian packages: $(tail -8 "$work/debian.log" | tr '\n' ' ')"
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
[ -f "$work/debian/frostkeld_$version.dsc" ] || fail "no source package frostkeld_$version.dsc"
# package, architecture, and a file each one must hold
while read -r package architecture file; do
  pkg=$work/debian/${package}_${version}_$architecture.deb
  [ -f "$pkg" ] || fail "no Debian package $(basename "$pkg")"
  # The listing is read whole first: grep -q leaving early would end the listing with SIGPIPE,
  # which pipefail takes for a failure.
  listing=$(dpkg-deb -c "$pkg" | awk '{print $6}')
  grep -qx "./$file" <<<"$listing" || fail "$package does not hold /$file"
  dpkg -x "$pkg" "$work/debroot"
done <<LIST
frostkeld $arch usr/games/frostkeld
frostkeld-data all usr/share/games/frostkeld/Frostkeld.data
frostkeld-pack $arch usr/bin/frostkeld-pack
LIST
# The program and the data are split by architecture: no data in the program's package, no
# program in the data's.
if dpkg-deb -c "$work/debian/frostkeld_${version}_$arch.deb" | grep -q '/usr/share/games/'; then
  fail "the frostkeld package carries data that belongs in frostkeld-data"
fi
if dpkg-deb -c "$work/debian/frostkeld-data_${version}_all.deb" | grep -q -e '/usr/games/' -e '/usr/bin/'; then
  fail "the frostkeld-data package carries a program"
fi
case "$(dpkg-deb -f "$work/debian/frostkeld_${version}_$arch.deb" Depends)" in
  *"frostkeld-data (= $version)"*libsdl2*) ;;
  *) fail "the frostkeld package depends on neither its own data nor SDL" ;;
esac
grep -qx 'Exec=frostkeld %F' "$work/debroot/usr/share/applications/$id.desktop" ||
  fail "the packaged entry does not start the game by its name"
hardened "$work/debroot/usr/games/frostkeld" "the Debian package"
python3 -B "$here/e2e.py" "$work/debroot/usr/share/games/frostkeld" --only first_start \
  --program "$work/debroot/usr/games/frostkeld" --tool "$work/debroot/usr/bin/frostkeld-pack" ||
  fail "the first start from the unpacked Debian packages failed"
echo "PASS  package ($(basename "$deb"), $(du -h "$deb" | cut -f1); frostkeld, frostkeld-data and frostkeld-pack from debian/; lintian without errors or warnings, $(( $(date +%s) - began )) s)"
rm -rf "$work"
