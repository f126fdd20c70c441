#!/usr/bin/env bash
# Starts the game from a build tree: tools/play.sh [BUILD_DIR] [tacklo-blocks options...].
set -euo pipefail
build=${1:-build}
program="$build/tacklo-blocks"
if [ ! -x "$program" ]; then
  echo "$program is not built; 'make build' (or 'make play') builds it." >&2
  exit 1
fi
exec "$program" "${@:2}"
