#!/usr/bin/env bash
# Prints the build targets whose programs the tests picked by a ctest label expression run, so
# that a build can make just what those tests need (the targets bring their own asset steps).
# Usage: tools/test-programs.sh BUILD_DIR LABELS   (BUILD_DIR configured; LABELS as ctest -L)
set -euo pipefail
build=$(cd "$1" && pwd)
labels=$2
targets=$(cmake --build "$build" --target help | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p')
ctest --test-dir "$build" -N -L "$labels" --show-only=json-v1 |
python3 -c '
import json, os, sys
build, targets = sys.argv[1], set(sys.argv[2].split())
wanted = set()
for test in json.load(sys.stdin)["tests"]:
    # Before a build ctest cannot give the command of a program not made yet: a test named after
    # its program stands for it, and the cases of a test program stand as one placeholder.
    name = test["name"].removesuffix("_NOT_BUILT")
    if name in targets:
        wanted.add(name)
    for arg in test.get("command") or []:
        name = os.path.basename(arg)
        if arg.startswith(build + "/") and name in targets:
            wanted.add(name)
if not wanted:
    sys.exit("no test programs for those labels")
print(" ".join(sorted(wanted)))
' "$build" "$targets"
