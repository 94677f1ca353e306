#!/usr/bin/env bash
# End-to-end tests: the built game played under a real X server with a window manager, then the
# installation and the Debian package. Usage: tests/e2e/run.sh GAME_DIR [e2e.py options]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game_dir=$(cd "${1:?usage: run.sh GAME_DIR}" && pwd)
shift
status=0
python3 -B "$here/e2e.py" "$game_dir" "$@" || status=1
if [ $# -eq 0 ]; then
  "$here/package.sh" "$(dirname "$game_dir")" || status=1
fi
exit $status
