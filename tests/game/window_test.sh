#!/usr/bin/env bash
# The real window on a virtual X display: a player presses ready with the mouse; Ctrl+Q on the
# main menu ends the game with status 0 and SIGTERM (what the desktop sends when it ends a
# session) with 143, both having saved the progress. The window has its icon and a minimum size,
# F11 twice brings it back to its own size, and F9 keeps it on the screen. Without a display (or
# with one that does not answer) the program stops with one line, and without a sound card it
# says so once and plays on.
# Skipped (status 77) without Xvfb, xdotool, xprop and openbox.
# Usage: window_test.sh PROGRAM
set -uo pipefail
program=$1
# shellcheck source=tests/game/x_display.sh
source "$(dirname "$0")/x_display.sh"

if start ctrl-q; then
  # Keys go to the window under the pointer, where the click left it.
  xdotool key ctrl+q
  ended ctrl-q
fi
if start sigterm; then
  kill -TERM "$pid"
  ended sigterm 143
fi

# This run looks for a sound card as a player's would.
if SDL_AUDIODRIVER= start window; then
  hints=$(xprop -id "$window" WM_NORMAL_HINTS)
  echo "$hints" | grep -q "minimum size: 200 by 200" || fail "no minimum window size: $hints"
  icon=$(xprop -id "$window" _NET_WM_ICON | head -c 200)
  echo "$icon" | grep -q "Icon (64 x 64)" || fail "the window has no icon: $icon $(head -c 300 "$work/window.log")"
  before=$(geometry)
  xdotool key --window "$window" F11
  [ "$(settle_geometry NOT "$before")" != "$before" ] || fail "F11 did not make the window fill the screen ($before)"
  xdotool key --window "$window" F11
  after=$(settle_geometry IS "$before")
  [ "$after" = "$before" ] || fail "a second F11 left the window at $after, not $before"
  # Turned on its side a 540x960 window near the right edge would reach past the 1200-wide screen.
  xdotool windowmove "$window" 1000 0
  sleep 0.2
  xdotool key --window "$window" F9
  settle_geometry IS 960x540 >/dev/null
  sleep 0.2
  read -r x y < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
  [ "$(geometry)" = "960x540" ] || fail "F9 did not turn the window: $(geometry)"
  [ "$((x + 960))" -le 1200 ] || fail "the turned window reaches past the screen's edge at x=$x"
  [ "$((y + 540))" -le 1400 ] || fail "the turned window reaches past the screen's bottom at y=$y"
  kill -TERM "$pid"
  ended window 143
  grep -q "ALSA lib" "$work/window.log" && fail "ALSA's own messages reached the terminal: $(head -c 300 "$work/window.log")"
  if [ ! -e /dev/snd ] && [ -z "${PULSE_SERVER:-}" ]; then
    [ "$(grep -c "no audio device: playing silently" "$work/window.log")" -eq 1 ] ||
      fail "no single line about the missing sound card: $(head -c 300 "$work/window.log")"
  fi
fi

# Without a display the program stops at once instead of running with no window.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$program" --data-dir "$work/nodisplay" >"$work/nodisplay.log" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "without a display: status $status, expected 1"
grep -q "^tacklo-blocks: no display: set DISPLAY, or use --offscreen with --script$" "$work/nodisplay.log" ||
  fail "without a display: $(head -c 300 "$work/nodisplay.log")"
[ "$(wc -l <"$work/nodisplay.log")" -eq 1 ] || fail "without a display, more than one line: $(head -c 300 "$work/nodisplay.log")"

# A display that is named but does not answer makes SDL fall back to its offscreen driver as
# well: the program tries again for a moment, then stops with the same line.
for n in $(seq 200 249); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { nowhere=":$n"; break; }
done
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$nowhere" timeout 10 "$program" --data-dir "$work/deaddisplay" \
  >"$work/deaddisplay.log" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "with a display that does not answer: status $status, expected 1"
grep -q "^tacklo-blocks: no display: set DISPLAY, or use --offscreen with --script$" "$work/deaddisplay.log" ||
  fail "with a display that does not answer: $(head -c 300 "$work/deaddisplay.log")"

[ "$failures" -eq 0 ] && echo "window checks passed"
exit $((failures > 0))
