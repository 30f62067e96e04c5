#!/usr/bin/env bash
# Two monitors side by side on one Xvfb (RandR monitors), the primary one
# second: the window, frame included, opens inside the primary monitor and
# fits it, whatever monitor holds the stored layout's position.
#   primary_screen_test.sh <path to BuyQV8>
set -euo pipefail

exe=${1:?usage: $0 <path to BuyQV8>}
[[ -x "$exe" ]] || { echo "no program at $exe" >&2; exit 1; }

export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_SCALE_FACTOR_ROUNDING_POLICY

work=$(mktemp -d "${TMPDIR:-/tmp}/buyqv8-primary.XXXXXX")
source "$(dirname "$0")/display_server.sh"
xvfb_pid="" wm_pid="" app_pid=""
cleanup() { stop_processes "$app_pid" "$wm_pid" "$xvfb_pid"; rm -rf "$work"; }
trap cleanup EXIT
trap "exit 1" INT TERM HUP

export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The left monitor is first and holds the layout's stored position (0, 0);
# the primary one is a laptop screen, too small for the window at 100 %.
# The monitors last as long as the server (start_xvfb gives it -noreset).
start_xvfb "$work" 2390x768x24 || { echo "FAIL: Xvfb did not start"; exit 1; }
xvfb_pid=$XVFB_PID
xrandr --setmonitor left 1024/270x768/203+0+0 none
xrandr --setmonitor '*primary' 1366/361x768/203+1024+0 none
xrandr --listmonitors
primary_x=1024 primary_y=0 primary_w=1366 primary_h=768

start_openbox "$work" || { echo "FAIL: openbox did not start"; exit 1; }
wm_pid=$WM_PID

"$exe" >"$work/app.log" 2>&1 &
app_pid=$!
wait_until 30 framed_window "$app_pid" 'QV8 購入シミュレーション v1.11' ||
  { echo "FAIL: no framed window"; cat "$work/app.log"; exit 1; }

read_frame "$WINDOW"
fx=$FRAME_X fy=$FRAME_Y fw=$FRAME_WIDTH fh=$FRAME_HEIGHT
echo "window ${WINDOW_WIDTH}x${WINDOW_HEIGHT}, frame ${fw}x${fh}+${fx}+${fy}"
if ((fx >= primary_x && fy >= primary_y && fx + fw <= primary_x + primary_w && fy + fh <= primary_y + primary_h)); then
  echo "PASS: the window opens inside the primary monitor"
else
  echo "FAIL: the frame is not inside the primary monitor ${primary_w}x${primary_h}+${primary_x}+${primary_y}"
  exit 1
fi
