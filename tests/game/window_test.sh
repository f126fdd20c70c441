#!/usr/bin/env bash
# The real window on a virtual X display: a player presses ready with the mouse, and both
# Ctrl+Q on the main menu and SIGTERM (what the desktop sends when it ends a session) save the
# progress and end the game with status 0. Skipped (status 77) without Xvfb and xdotool.
# Usage: window_test.sh PROGRAM
set -uo pipefail
program=$1
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || {
  echo "Xvfb and xdotool are not installed (tools/install-deps.sh); skipped"
  exit 77
}
work=$(mktemp -d "${TMPDIR:-/tmp}/tacklo-window-XXXXXX")
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for n in $(seq 150 199); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1200x1400x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 200); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY=$display SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
unset SDL_VIDEODRIVER

# wait_for TRACE EVENT PID: the trace names the event before the program ends or 20 s pass.
wait_for() {
  for _ in $(seq 1 400); do
    grep -q "^$2 " "$1" 2>/dev/null && return 0
    kill -0 "$3" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# start NAME: a run on a fresh data directory with the age answered, up to the main menu.
start() {
  mkdir -p "$work/$1"
  printf 'ageBand=2\nfirstBootDone=1\n' >"$work/$1/desktop-activity.cfg"
  TACKLO_STARTUP_TRACE="$work/$1.trace" "$program" --size 540x960 --data-dir "$work/$1" >"$work/$1.log" 2>&1 &
  pid=$!
  wait_for "$work/$1.trace" ready-enabled "$pid" || { fail "$1: the splash's button never became usable"; return 1; }
  window=$(xdotool search --sync --onlyvisible --name 'Tacklo Blocks' | head -n 1)
  # The ready button is in the middle, a fifth of the height from the bottom.
  xdotool mousemove --window "$window" 270 768 click 1
  # Input waits while the menu slides in, so the test waits for the slide to end.
  wait_for "$work/$1.trace" menu-settled "$pid" || { fail "$1: the click on ready did not open the main menu"; return 1; }
  [ -f "$work/$1/TACKLOSTATE2.QVR" ] && fail "$1: progress was written before anything asked for it"
  return 0
}

# ended NAME: the run ends by itself with status 0, having saved.
ended() {
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$1: the game did not end"
    kill -KILL "$pid"
  fi
  wait "$pid"
  local status=$?
  [ "$status" -eq 0 ] || fail "$1: status $status ($(tail -c 300 "$work/$1.log"))"
  [ -f "$work/$1/TACKLOSTATE2.QVR" ] || fail "$1: progress was not saved"
}

if start ctrl-q; then
  # Keys go to the window under the pointer, where the click left it.
  xdotool key ctrl+q
  ended ctrl-q
fi
if start sigterm; then
  kill -TERM "$pid"
  ended sigterm
fi

[ "$failures" -eq 0 ] && echo "window checks passed"
exit $((failures > 0))
