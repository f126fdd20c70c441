# The real window on a virtual X display, shared by the window tests: sourced after `program` is
# set, it checks the tools named in `x_tools` (Xvfb, xdotool, xprop and openbox always), starts Xvfb and a
# window manager, and gives fail, wait_for, start, ended, geometry, settle_geometry, and (for
# tests that name xwd and python3) capture and check.
# Skips the test (status 77) when a tool is missing.
for tool in Xvfb xdotool xprop openbox ${x_tools:-}; do
  command -v "$tool" >/dev/null || {
    echo "$tool is not installed (tools/install-deps.sh); skipped"
    exit 77
  }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/tacklo-window-XXXXXX")
xvfb=
wm=
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Xvfb picks a free display itself and names it once it listens, so that window tests run side
# by side never share one.
Xvfb -displayfd 3 -screen 0 1200x1400x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 200); do [ -s "$work/display" ] && break; sleep 0.05; done
display=":$(head -n 1 "$work/display")"
# Full screen and the focus are the window manager's to grant, as on a player's desktop.
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 1 200); do
  DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done
export DISPLAY=$display SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
unset SDL_VIDEODRIVER

# wait_for TRACE EVENT PID: the trace names the event before the program ends or 60 s pass
# (a loaded machine starts slowly; a quick one returns at once).
wait_for() {
  for _ in $(seq 1 1200); do
    grep -q "^$2 " "$1" 2>/dev/null && return 0
    kill -0 "$3" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# start NAME: a run on a fresh data directory with the age answered (or on NAME's data directory
# as the test left it), up to the main menu; sets pid and window.
start() {
  mkdir -p "$work/$1"
  local fresh=1
  [ -f "$work/$1/TACKLOSTATE2.QVR" ] && fresh=0
  printf 'ageBand=2\nfirstBootDone=1\n' >"$work/$1/desktop-activity.cfg"
  TACKLO_STARTUP_TRACE="$work/$1.trace" "$program" --size 540x960 --data-dir "$work/$1" >"$work/$1.log" 2>&1 &
  pid=$!
  # The game's own window, not the frame the window manager draws around it.
  window=
  for _ in $(seq 1 600); do
    window=$(xdotool search --onlyvisible --pid "$pid" --name 'Tacklo Blocks' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$window" ] || { fail "$1: no window appeared ($(tail -c 300 "$work/$1.log"))"; return 1; }
  # A window that loses the focus goes to the background and waits, as a game should; a window
  # manager still settling can take the focus from the new window, so the test gives it the
  # focus as a player's first click would.
  xdotool windowactivate --sync "$window" 2>/dev/null
  wait_for "$work/$1.trace" ready-enabled "$pid" || { fail "$1: the splash's button never became usable"; return 1; }
  # The ready button is in the middle, a fifth of the height from the bottom.
  xdotool mousemove --window "$window" 270 768 click 1
  # Input waits while the menu slides in, so the test waits for the slide to end.
  wait_for "$work/$1.trace" menu-settled "$pid" || { fail "$1: the click on ready did not open the main menu"; return 1; }
  [ "$fresh" -eq 1 ] && [ -f "$work/$1/TACKLOSTATE2.QVR" ] && fail "$1: progress was written before anything asked for it"
  return 0
}

# ended NAME [STATUS]: the run ends by itself with STATUS (0 unless given), having saved.
ended() {
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$1: the game did not end"
    kill -KILL "$pid"
  fi
  wait "$pid"
  local status=$?
  [ "$status" -eq "${2:-0}" ] || fail "$1: status $status, expected ${2:-0} ($(tail -c 300 "$work/$1.log"))"
  [ -f "$work/$1/TACKLOSTATE2.QVR" ] || fail "$1: progress was not saved"
}

# geometry: the window's size as WxH.
geometry() {
  xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'
}

# settle_geometry NOT|IS SIZE: waits up to 5 s for the window to leave (or reach) SIZE, since a
# loaded machine answers a key late; prints the size it ends at.
settle_geometry() {
  local now
  for _ in $(seq 1 100); do
    now=$(geometry)
    if [ "$1" = NOT ] && [ "$now" != "$2" ]; then break; fi
    if [ "$1" = IS ] && [ "$now" = "$2" ]; then break; fi
    sleep 0.05
  done
  echo "$now"
}

# capture NAME: what the screen shows of the game's window, as $work/NAME.xwd.
capture() {
  xwd -silent -id "$window" >"$work/$1.xwd"
}

# check ARGS: frame_check.py's answer about captures (see there).
check() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/frame_check.py" "$@"
}
