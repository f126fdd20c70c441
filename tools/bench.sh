#!/usr/bin/env bash
# Runs every benchmark of a build tree and prints its figures.
set -euo pipefail
build=${1:-build}
shopt -s nullglob
benches=("$build"/bench/*)
if [ ${#benches[@]} -eq 0 ]; then
  echo "No benchmarks built in $build/bench."
  exit 0
fi
for b in "${benches[@]}"; do
  if [ -f "$b" ] && [ -x "$b" ]; then
    echo "== $(basename "$b")"
    "$b"
  fi
done
