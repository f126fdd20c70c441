#!/usr/bin/env bash
# Quick clicks on the real window: a press and its release that reach the game together (a
# touchpad's tap, xdotool's click) still press what the screens look for once a frame: on a
# virtual X display a quick click on the main menu's trophy strip opens the trophy screen.
# Skipped (status 77) without Xvfb, xdotool, xprop, openbox, xwd and python3.
# Usage: click_test.sh PROGRAM
set -uo pipefail
program=$1
x_tools="xwd python3"
# shellcheck source=tests/game/x_display.sh
source "$(dirname "$0")/x_display.sh"

if start click; then
  # The demo board moves on the main menu: how much of the window it changes by itself.
  capture menu
  sleep 1.5
  capture menu-later
  moving=$(check differ "$work/menu.xwd" "$work/menu-later.xwd")
  # The strip of cups under the demo board, a quarter of the height from the bottom.
  xdotool mousemove --window "$window" 245 727 click 1
  sleep 1.5
  capture after
  # The trophy screen shares only the background picture with the menu.
  changed=$(check differ "$work/menu-later.xwd" "$work/after.xwd")
  awk -v c="$changed" -v m="$moving" 'BEGIN { exit !(c > m + 0.15) }' ||
    fail "a quick click on the trophy strip changed $changed of the window, the menu alone $moving: no trophy screen"
  kill -TERM "$pid"
  ended click 143
fi

[ "$failures" -eq 0 ] && echo "click checks passed"
exit $((failures > 0))
