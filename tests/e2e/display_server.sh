# Private display servers for the shell tests, the benchmarks and
# tools/screenshot, sourced by each:
#
#   start_xvfb WORKDIR SCREEN [XVFB_ARG...]
#       An Xvfb on the first free display (it picks the number itself and
#       writes it to a descriptor once it accepts connections, so two runs
#       never race for one number), with a SCREEN such as 1280x1024x24.
#       Waits until a client gets through, tries three times, then exports
#       DISPLAY and sets XVFB_PID. Without -noreset the server would reset
#       whenever its last client leaves (a probe, a search before the program
#       has connected) and refuse the next one during the reset.
#   start_weston WORKDIR WIDTHxHEIGHT SCALE
#       Debian's weston with its X11 backend: one output of WIDTHxHEIGHT
#       logical pixels at SCALE, drawn in a window of the X server in DISPLAY
#       (which must be large enough), the desktop shell with its panel, and
#       XWayland. Its X window takes real X input (xdotool) and weston hands
#       it on to its focused client. Exports WAYLAND_DISPLAY (a socket in
#       XDG_RUNTIME_DIR, which must be set) and sets WESTON_PID, WESTON_WINDOW
#       (its X window, given the X input focus). weston-debug prints its
#       debug streams (scene-graph, proto, ...).
#   xwayland_display WORKDIR
#       Prints the display weston's XWayland listens on.
#   start_openbox WORKDIR
#       Openbox on the X server in DISPLAY, waited for until it has set the
#       work area (_NET_WORKAREA). Sets WM_PID.
#   start_desktop WORKDIR SCREEN
#       A private desktop for one test: no session bus (a socket in WORKDIR
#       that does not exist), XDG_RUNTIME_DIR a new folder in WORKDIR, an
#       Xvfb with SCREEN and openbox on it (start_xvfb, start_openbox).
#   framed_window PID TITLE
#       Succeeds once process PID is running and a visible window titled
#       exactly TITLE has the frame extents the window manager sets
#       (_NET_FRAME_EXTENTS); sets WINDOW. For wait_until.
#   read_frame WINDOW
#       Sets WINDOW_WIDTH and WINDOW_HEIGHT (the client area) and FRAME_X,
#       FRAME_Y, FRAME_WIDTH and FRAME_HEIGHT (the window with its frame).
#   stop_processes PID...
#       Ends each process and waits for it; empty PIDs are skipped.
#
# Each start_ function returns non-zero with the server's output on standard
# error when the server does not come up. Stop what they started in the
# caller's EXIT trap, the program first, then openbox or weston, then Xvfb.

stop_processes() {
  local pid
  for pid in "$@"; do
    [[ -n "$pid" ]] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}

# wait_until SECONDS COMMAND...: runs COMMAND until it succeeds or the time is up.
wait_until() {
  local end=$((SECONDS + $1)); shift
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

XVFB_PID=""
start_xvfb() {
  local work=$1 screen=$2; shift 2
  local attempt number
  for attempt in 1 2 3; do
    : >"$work/xvfb.display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset "$@" \
      3>"$work/xvfb.display" >"$work/xvfb.log" 2>&1 &
    XVFB_PID=$!
    _xvfb_ready() {
      kill -0 "$XVFB_PID" 2>/dev/null || return 0  # gone: stop waiting
      [[ "$(wc -l <"$work/xvfb.display")" -ge 1 ]] &&
        DISPLAY=:$(head -n 1 "$work/xvfb.display") xdpyinfo >/dev/null 2>&1
    }
    if wait_until 20 _xvfb_ready && kill -0 "$XVFB_PID" 2>/dev/null; then
      number=$(head -n 1 "$work/xvfb.display")
      export DISPLAY=:$number
      return 0
    fi
    stop_processes "$XVFB_PID"
    XVFB_PID=""
  done
  echo "Xvfb ($screen) did not start; its output:" >&2
  cat "$work/xvfb.log" >&2
  return 1
}

WESTON_PID="" WESTON_WINDOW=""
start_weston() {
  local work=$1 size=$2 scale=$3
  local socket=buyqv8-weston-$$
  # A configuration of its own, so that the user's weston.ini plays no part.
  cat >"$work/weston.ini" <<'EOF'
[core]
idle-time=0
[shell]
locking=false
# The panel's one launcher starts nothing: a stray click on it would open a
# terminal over the window under test.
[launcher]
icon=/usr/share/weston/terminal.png
path=/bin/true
EOF
  # --debug offers weston's debug streams (the scene graph with every
  # surface's place, the protocol) to weston-debug.
  weston --config="$work/weston.ini" --backend=x11-backend.so --use-pixman --idle-time=0 --xwayland \
    --socket="$socket" --width="${size%x*}" --height="${size#*x}" --scale="$scale" --output-count=1 \
    --debug --log="$work/weston.log" >"$work/weston.out" 2>&1 &
  WESTON_PID=$!
  export WAYLAND_DISPLAY=$socket
  _weston_ready() {
    kill -0 "$WESTON_PID" 2>/dev/null || return 0
    [[ -S "$XDG_RUNTIME_DIR/$socket" ]] && weston-info >/dev/null 2>&1 &&
      WESTON_WINDOW=$(xdotool search --classname '^weston-1$' 2>/dev/null | head -n 1) && [[ -n "$WESTON_WINDOW" ]] &&
      # The desktop shell has put up its panel: the output is ready for clients.
      timeout 5 weston-debug scene-graph 2>/dev/null | grep -q 'panel for output'
  }
  if wait_until 30 _weston_ready && kill -0 "$WESTON_PID" 2>/dev/null; then
    # Weston's X11 backend hands keys to its clients only while its window
    # has the X input focus, which no window manager gives it here.
    xdotool windowfocus --sync "$WESTON_WINDOW"
    return 0
  fi
  echo "weston ($size at $scale) did not start; its output:" >&2
  cat "$work/weston.out" "$work/weston.log" >&2
  stop_processes "$WESTON_PID"
  WESTON_PID=""
  return 1
}

xwayland_display() {
  sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$1/weston.log" | tail -n 1
}

WM_PID=""
start_openbox() {
  local work=$1
  openbox >"$work/wm.log" 2>&1 &
  WM_PID=$!
  _workarea_set() {
    kill -0 "$WM_PID" 2>/dev/null || return 0
    xprop -root _NET_WORKAREA 2>/dev/null | grep -q =
  }
  if wait_until 20 _workarea_set && kill -0 "$WM_PID" 2>/dev/null; then
    return 0
  fi
  echo "openbox did not start; its output:" >&2
  cat "$work/wm.log" >&2
  stop_processes "$WM_PID"
  WM_PID=""
  return 1
}

WINDOW=""
framed_window() {
  local pid=$1 title=$2
  kill -0 "$pid" 2>/dev/null || return 1
  # Qt maps helper windows too; only the main window is visible with this name.
  WINDOW=$(xdotool search --onlyvisible --name "^${title//./\\.}\$" 2>/dev/null | head -n 1)
  [[ -n "$WINDOW" ]] && xprop -id "$WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | grep -q =
}

WINDOW_WIDTH="" WINDOW_HEIGHT="" FRAME_X="" FRAME_Y="" FRAME_WIDTH="" FRAME_HEIGHT=""
read_frame() {
  local x y width height left right top bottom
  eval "$(xwininfo -id "$1" | awk -F: '
    /Absolute upper-left X/ {print "x=" $2+0} /Absolute upper-left Y/ {print "y=" $2+0}
    /^ *Width/ {print "width=" $2+0} /^ *Height/ {print "height=" $2+0}')"
  IFS=', ' read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //')
  WINDOW_WIDTH=$width WINDOW_HEIGHT=$height
  FRAME_X=$((x - left)) FRAME_Y=$((y - top))
  FRAME_WIDTH=$((width + left + right)) FRAME_HEIGHT=$((height + top + bottom))
}

start_desktop() {
  local work=$1 screen=$2
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  start_xvfb "$work" "$screen" || { echo "FAIL: Xvfb did not start"; return 1; }
  # A window manager, so that a window becomes active and takes the focus.
  start_openbox "$work" || { echo "FAIL: openbox did not start"; return 1; }
}
