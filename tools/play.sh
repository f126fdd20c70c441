#!/usr/bin/env bash
# Starts the game from a build tree; says honestly what exists when the game itself is not built yet.
set -euo pipefail
build=${1:-build}
if [ -x "$build/tacklo" ]; then
  exec "$build/tacklo" "${@:2}"
fi
echo "The game's window is not built yet. What can be run so far:"
found=0
for tool in "$build"/tools/*; do
  if [ -f "$tool" ] && [ -x "$tool" ]; then
    echo "  $tool --help"
    found=1
  fi
done
[ $found -eq 1 ] || echo "  (no tools yet; 'make test' runs the engine's tests)"
