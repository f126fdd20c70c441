#!/usr/bin/env bash
# make install into a temporary root: the program, its assets, the launcher entry, the
# metadata and the icons land under the prefix, the desktop's validators accept the entry and
# the metadata, and the installed program finds its assets from its own location and runs.
# Usage: install_test.sh BUILD_DIR FLOW_DIR
set -uo pipefail
build=$1
flows=$2
root=$(mktemp -d "${TMPDIR:-/tmp}/tacklo-install-XXXXXX")
trap 'rm -rf "$root"' EXIT
prefix=/opt/tacklo-test
id=org.quorvel.tackloblocks
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >"$root/install.log" 2>&1 || {
  cat "$root/install.log"
  exit 1
}
top="$root$prefix"
for f in bin/tacklo-blocks share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/tacklo-blocks/globals/level-defs.bin share/tacklo-blocks/globals/english_global_text.xml \
  share/tacklo-blocks/fonts/arial.ttf share/tacklo-blocks/high/ui/legacy/sheet.plist \
  share/tacklo-blocks/low/ui/legacy/sheet.png share/tacklo-blocks/audio/ping2_50.mp3; do
  [ -f "$top/$f" ] || fail "$f was not installed"
done
for size in 16 24 32 48 64 128 256 512; do
  [ -f "$top/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no ${size}x${size} icon"
done
# Nothing of the build system travels with the assets.
if find "$top/share/tacklo-blocks" -name 'CMakeFiles' -o -name '*.cmake' -o -name Makefile | grep -q .; then
  fail "build-system files were installed with the assets"
fi

desktop-file-validate "$top/share/applications/$id.desktop" || fail "desktop-file-validate refused the entry"
appstreamcli validate --no-net "$top/share/metainfo/$id.metainfo.xml" || fail "appstreamcli refused the metadata"
grep -q '^Categories=Game;LogicGame;$' "$top/share/applications/$id.desktop" || fail "the entry's categories"
version=$("$top/bin/tacklo-blocks" --version | sed 's/^tacklo-blocks //')
grep -q "<release version=\"$version\"" "$top/share/metainfo/$id.metainfo.xml" ||
  fail "the metadata's release is not the program's version $version"

# The installed copy runs with no hint of where the build tree is.
mkdir -p "$root/data"
printf 'ageBand=2\nfirstBootDone=1\n' >"$root/data/desktop-activity.cfg"
if ! (cd "$root" && env -u TACKLO_ASSET_DIR "$top/bin/tacklo-blocks" --offscreen \
  --script "$flows/first_run_no_age.tks" --data-dir "$root/data" >"$root/run.log" 2>&1); then
  tail -n 20 "$root/run.log"
  fail "the installed program did not run the first-run script"
fi

[ "$failures" -eq 0 ] && echo "install checks passed"
exit $((failures > 0))
