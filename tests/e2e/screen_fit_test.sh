#!/usr/bin/env bash
# The whole window, frame included, inside the available area of real Xvfb
# screens of the common sizes and centred on it, at the common desktop scales given both ways:
# as Xft.dpi (read by Qt from the X resources) and as QT_SCALE_FACTOR. One
# Xvfb and one window manager (openbox) per screen size; the frame is read
# from the window manager's _NET_FRAME_EXTENTS.
#   screen_fit_test.sh <path to BuyQV8>
set -euo pipefail

exe=${1:?usage: $0 <path to BuyQV8>}
[[ -x "$exe" ]] || { echo "no program at $exe" >&2; exit 1; }

export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_SCALE_FACTOR_ROUNDING_POLICY

work=$(mktemp -d "${TMPDIR:-/tmp}/buyqv8-fit.XXXXXX")
source "$(dirname "$0")/display_server.sh"
xvfb_pid="" wm_pid="" app_pid=""
stop() { stop_processes "$@"; }
cleanup() { stop "$app_pid" "$wm_pid" "$xvfb_pid"; rm -rf "$work"; }
trap cleanup EXIT
trap "exit 1" INT TERM HUP

export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

retry() { wait_until "$@"; }  # seconds command...

failures=0
title='QV8 購入シミュレーション v1.11'

# check_scale SCREEN LABEL ENV...: starts the program with ENV, reads its
# frame and checks it against the work area.
check_scale() {
  local screen=$1 label=$2; shift 2
  env "$@" "$exe" >"$work/app.log" 2>&1 &
  app_pid=$!
  if ! retry 30 framed_window "$app_pid" "$title"; then
    echo "FAIL: $screen $label: no framed window"; cat "$work/app.log"
    failures=$((failures + 1)); stop "$app_pid"; app_pid=""; return
  fi
  read_frame "$WINDOW"
  local width=$WINDOW_WIDTH height=$WINDOW_HEIGHT
  local fx=$FRAME_X fy=$FRAME_Y fw=$FRAME_WIDTH fh=$FRAME_HEIGHT
  local problems=()
  ((fx >= area_x && fy >= area_y)) || problems+=("frame starts at $fx,$fy, above or left of the work area")
  ((fx + fw <= area_x + area_w && fy + fh <= area_y + area_h)) || problems+=("frame ends at $((fx + fw)),$((fy + fh)), beyond the work area")
  # Centred with the frame openbox draws, within 2 px: twice the centres
  # apart by at most 4.
  local off_x=$((2 * fx + fw - 2 * area_x - area_w)) off_y=$((2 * fy + fh - 2 * area_y - area_h))
  ((off_x >= -4 && off_x <= 4 && off_y >= -4 && off_y <= 4)) ||
    problems+=("frame centre $((off_x / 2)),$((off_y / 2)) px off the work area's")
  if ((${#problems[@]})); then
    echo "FAIL: $screen $label: window ${width}x${height}, frame ${fw}x${fh}+${fx}+${fy}: ${problems[*]}"
    failures=$((failures + 1))
  else
    echo "ok: $screen $label: window ${width}x${height}, frame ${fw}x${fh}+${fx}+${fy}"
  fi
  echo "$screen $label ${width}x${height}" >>"$work/sizes"
  stop "$app_pid"; app_pid=""
}

for screen in 1366x768 1920x1080 2560x1440 3840x2160; do
  start_xvfb "$work" "${screen}x24" || { echo "FAIL: Xvfb did not start for $screen"; exit 1; }
  xvfb_pid=$XVFB_PID
  start_openbox "$work" || { echo "FAIL: openbox did not start"; exit 1; }
  wm_pid=$WM_PID
  IFS=', ' read -r area_x area_y area_w area_h _ < <(xprop -root _NET_WORKAREA | sed 's/.*= //')

  for dpi in 96 120 144 192; do
    echo "Xft.dpi: $dpi" | xrdb -nocpp -merge -
    check_scale "$screen" "Xft.dpi $dpi"
  done
  echo "Xft.dpi: 96" | xrdb -nocpp -merge -
  for factor in 1 1.25 1.5 2; do
    check_scale "$screen" "QT_SCALE_FACTOR $factor" QT_SCALE_FACTOR=$factor
  done
  stop "$wm_pid" "$xvfb_pid"; wm_pid="" xvfb_pid=""
done

# Whole factors where they fit: the layout's own pixels at 100 % and at 125 %
# (rounded to 1), twice them where 200 % fits; where it does not, the largest
# quarter step that does, drawn by Qt at 2 from a layout shrunk in whole
# pixels, so in steps of two device pixels.
expect_size() {
  grep -qx "$1 $2" "$work/sizes" || { echo "FAIL: $1 is not $2"; failures=$((failures + 1)); }
}
expect_size "1920x1080 Xft.dpi 96" 1034x778
expect_size "1920x1080 Xft.dpi 120" 1034x778
expect_size "3840x2160 Xft.dpi 144" 2068x1556
expect_size "3840x2160 Xft.dpi 192" 2068x1556
expect_size "1920x1080 Xft.dpi 192" 1292x972
expect_size "2560x1440 Xft.dpi 192" 1552x1168

if ((failures)); then
  echo "$failures case(s) failed"
  exit 1
fi
echo "PASS: every window inside its screen's work area, centred"
