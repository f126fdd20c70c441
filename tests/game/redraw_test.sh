#!/usr/bin/env bash
# A paused window is still drawn: on a virtual X display the game loses the focus to another
# window and stops drawing (two captures in a row are the same), yet when that window passes over
# it and goes away the covered part shows the game again, and when it is resized to landscape
# it shows the screen laid out for its new shape, with no band of nothing beside an old frame.
# Skipped (status 77) without Xvfb, xdotool, xprop, openbox, xwd, xmessage and python3.
# Usage: redraw_test.sh PROGRAM
set -uo pipefail
program=$1
x_tools="xwd xmessage python3"
# shellcheck source=tests/game/x_display.sh
source "$(dirname "$0")/x_display.sh"
# at_most VALUE LIMIT: whether VALUE (a share from frame_check) is no more than LIMIT.
at_most() {
  awk -v v="$1" -v l="$2" 'BEGIN { exit !(v <= l) }'
}

# A capture of a window is what the screen shows there, so the window that takes the focus
# starts where it covers no part of the game's.
cover_pid=
if start redraw; then
  xmessage -geometry 300x100+0+1280 -name tacklo-cover "another window" >/dev/null 2>&1 &
  cover_pid=$!
  cover=
  for _ in $(seq 1 200); do
    cover=$(xdotool search --onlyvisible --name '^tacklo-cover$' 2>/dev/null | head -n 1)
    [ -n "$cover" ] && break
    sleep 0.05
  done
  [ -n "$cover" ] || fail "the other window did not appear"
  xdotool windowactivate --sync "$cover" 2>/dev/null
  # The game stops drawing once it knows it lost the focus; a loaded machine tells it late.
  still=1
  for _ in $(seq 1 20); do
    sleep 0.25
    capture first
    sleep 0.25
    capture second
    [ "$(check differ "$work/first.xwd" "$work/second.xwd")" = "0.0000" ] && { still=0; break; }
  done
  [ "$still" -eq 0 ] || fail "the game kept drawing without the focus"

  # Passed over the game and taken away again: the part it covered shows the game once more.
  read -r x y < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
  xdotool windowmove "$cover" "$((x + 100))" "$((y + 300))"
  sleep 0.3
  xdotool windowmove "$cover" 0 1280
  sleep 0.5
  capture exposed
  shown=$(check differ "$work/second.xwd" "$work/exposed.xwd")
  at_most "$shown" 0.001 || fail "after another window passed over the paused game, $shown of it differs from before"

  # Turned to landscape while paused: laid out for the new shape, not the old frame in a corner.
  xdotool windowsize "$window" 900 500
  [ "$(settle_geometry IS 900x500)" = 900x500 ] || fail "the window did not take the size 900x500"
  sleep 0.5
  capture resized
  [ "$(check size "$work/resized.xwd")" = 900x500 ] || fail "the capture is $(check size "$work/resized.xwd"), not 900x500"
  # The game's pictures have no colour over a third of an edge; what nobody drew is one colour.
  band=$(check flat "$work/resized.xwd")
  at_most "$band" 0.3 || fail "the paused window resized to 900x500 has an edge $band of one colour: not drawn for its size"
  sleep 0.5
  capture resized-later
  [ "$(check differ "$work/resized.xwd" "$work/resized-later.xwd")" = "0.0000" ] ||
    fail "the game went on drawing after the resize without the focus"
  kill -TERM "$pid"
  ended redraw 143
fi
[ -n "$cover_pid" ] && kill "$cover_pid" 2>/dev/null

[ "$failures" -eq 0 ] && echo "redraw checks passed"
exit $((failures > 0))
