#!/usr/bin/env bash
# Builds the Debian source package and the binary packages from debian/ in a copy of the source
# tree (so the tree itself stays clean), then runs lintian on the source and binary uploads and
# fails on any error or warning. Leaves the .dsc, the .debs, the .changes and lintian.txt in
# OUT_DIR. Usage: build_debian.sh OUT_DIR [JOBS]   (JOBS defaults to the number of processors)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:?usage: build_debian.sh OUT_DIR [JOBS]}" && cd "$1" && pwd)
jobs=${2:-$(nproc)}
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
tree=$out/frostkeld-$version
rm -rf "$tree"
mkdir -p "$tree"
# What a fresh clone holds (with any file not yet committed), never a build folder.
if git -C "$root" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf -) | tar -C "$tree" -xf -
else
  tar -C "$root" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$tree" -xf -
fi
(cd "$tree" && dpkg-buildpackage -S -us -uc -d) > "$out/source.log" 2>&1 ||
  { tail -20 "$out/source.log"; echo "build_debian.sh: the source package failed (see $out/source.log)" >&2; exit 1; }
(cd "$tree" && dpkg-buildpackage -b -us -uc -j"$jobs") > "$out/binary.log" 2>&1 ||
  { tail -30 "$out/binary.log"; echo "build_debian.sh: the binary packages failed (see $out/binary.log)" >&2; exit 1; }
rm -rf "$tree"
# lintian as a plain user where we can: it refuses some checks as root.
lintian_as=()
if [ "$(id -u)" -eq 0 ] && id nobody > /dev/null 2>&1; then
  chmod -R a+rX "$out"
  lintian_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/tmp)
fi
status=0
"${lintian_as[@]}" lintian --fail-on error,warning --info "$out"/frostkeld_"${version}"_source.changes \
  "$out"/frostkeld_"${version}"_"$(dpkg --print-architecture)".changes > "$out/lintian.txt" 2>&1 || status=1
cat "$out/lintian.txt"
[ $status -eq 0 ] || { echo "build_debian.sh: lintian found errors or warnings" >&2; exit 1; }
