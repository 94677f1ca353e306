#!/usr/bin/env bash
# Installs the Debian packages of the named lists of scripts/dependencies.txt that are missing,
# with apt's own download and unpacking progress (a fresh machine fetches some hundred
# megabytes); quiet when none is missing. Usage: setup.sh [LIST...]   (default: play)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || set -- play
for list in "$@"; do
  grep -qx "\[$list\]" "$here/dependencies.txt" || { echo "setup.sh: no list [$list]" >&2; exit 2; }
done
mapfile -t wanted < <(awk -v lists=" $* " '
  /^[[:space:]]*(#|$)/ { next }
  /^\[.*\]$/ { name = substr($0, 2, length($0) - 2); chosen = index(lists, " " name " ") > 0; next }
  chosen { print $1 }' "$here/dependencies.txt")
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
