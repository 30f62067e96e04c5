#!/usr/bin/env bash
# Display servers that accept the connection and never answer, of both
# kinds: X11 over TCP and over a local socket, and Wayland. The program names
# each one that was tried in one line and ends with exit status 1 within
# about ten seconds, without a window; with a mute Wayland display and a
# working X11 one it opens its window on X11, as when Qt's Wayland plugin
# cannot start.
#   mute_display_test.sh <path to BuyQV8> <path to mute_server>
set -uo pipefail

exe=${1:?usage: $0 <path to BuyQV8> <path to mute_server>}
mute=${2:?usage: $0 <path to BuyQV8> <path to mute_server>}
[[ -x "$exe" && -x "$mute" ]] || { echo "no program at $exe or $mute" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/buyqv8-mute.XXXXXX")
source "$(dirname "$0")/display_server.sh"
servers=() xvfb_pid="" app_pid=""
cleanup() { stop_processes "$app_pid" "${servers[@]}" "$xvfb_pid"; rm -rf "$work"; }
trap cleanup EXIT
trap "exit 1" INT TERM HUP
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM
# The lines are checked in English (the start-up tests check them in Japanese too).
export LANG=C.UTF-8 LC_ALL=C.UTF-8
failures=0

# start_mute KIND ADDRESS: a mute server there; fails when the address is taken.
start_mute() {
  local out="$work/mute.${#servers[@]}"
  "$mute" "$1" "$2" >"$out" 2>&1 &
  local pid=$!
  until grep -q '^ready' "$out"; do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; return 1; }
    sleep 0.05
  done
  servers+=("$pid")
}

# Display numbers of mute X servers: one on TCP, one on a local socket (the
# abstract one, which Xlib and xcb try first); and one nothing listens on.
# Each from its own range: a plain ":N" is tried on TCP port 6000 + N too.
for n in $(shuf -i 7000-7299); do start_mute tcp $((6000 + n)) && { tcp_display=127.0.0.1:$n; break; }; done
for n in $(shuf -i 7300-7599); do
  [[ -e /tmp/.X11-unix/X$n ]] && continue
  start_mute abstract "/tmp/.X11-unix/X$n" && { local_display=:$n; break; }
done
for n in $(shuf -i 7600-7999); do
  [[ -e /tmp/.X11-unix/X$n ]] || { no_display=:$n; break; }
done
start_mute unix "$XDG_RUNTIME_DIR/buyqv8-mute" || { echo "FAIL: no mute Wayland server"; exit 1; }
[[ -n "${tcp_display:-}" && -n "${local_display:-}" ]] || { echo "FAIL: no mute X server"; exit 1; }

# check NAME STDERR ENV...: ends with exit status 1 and exactly STDERR, in at
# most 12 seconds.
check() {
  local name=$1 err=$2
  shift 2
  local start end got
  start=$(date +%s%N)
  env "$@" timeout 30 "$exe" >"$work/out" 2>"$work/err"
  got=$?
  end=$(date +%s%N)
  local ms=$(((end - start) / 1000000)) problems=()
  ((got == 1)) || problems+=("exit status $got, expected 1")
  ((ms <= 12000)) || problems+=("took $ms ms")
  [[ -s "$work/out" ]] && problems+=("standard output not empty")
  [[ "$(cat "$work/err")" == "$err" ]] || problems+=("standard error differs")
  if ((${#problems[@]})); then
    failures=$((failures + 1))
    echo "FAIL: $name: ${problems[*]}"
    echo "--- expected standard error ---"; echo "$err"
    echo "--- standard error ---"; cat "$work/err"
  else
    echo "ok: $name ($ms ms)"
  fi
}

x_tcp="the X11 display \"$tcp_display\" (DISPLAY) does not answer"
x_local="the X11 display \"$local_display\" (DISPLAY) does not answer"
wayland="the Wayland display \"buyqv8-mute\" (WAYLAND_DISPLAY) does not answer"
check "X11 over TCP"                "BuyQV8: $x_tcp"                  DISPLAY="$tcp_display"
check "X11 on a local socket"       "BuyQV8: $x_local"                DISPLAY="$local_display"
check "X11 chosen, Wayland set"     "BuyQV8: $x_local"                DISPLAY="$local_display" WAYLAND_DISPLAY=buyqv8-mute QT_QPA_PLATFORM=xcb
check "Wayland"                     "BuyQV8: $wayland"                WAYLAND_DISPLAY=buyqv8-mute
check "Wayland by its path"         "BuyQV8: ${wayland/buyqv8-mute/$XDG_RUNTIME_DIR/buyqv8-mute}" \
                                                                      WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/buyqv8-mute"
check "both mute"                   "BuyQV8: $wayland; $x_tcp"        WAYLAND_DISPLAY=buyqv8-mute DISPLAY="$tcp_display"
check "Wayland mute, X11 closed"    "BuyQV8: $wayland; cannot open the X11 display \"$no_display\" (DISPLAY)" \
                                                                      WAYLAND_DISPLAY=buyqv8-mute DISPLAY="$no_display"

# A mute Wayland display and a working X11 one: the window opens on X11, and
# one line says why.
if start_xvfb "$work" 1280x1024x24; then
  xvfb_pid=$XVFB_PID
  WAYLAND_DISPLAY=buyqv8-mute "$exe" >"$work/out" 2>"$work/err" &
  app_pid=$!
  shown() { xdotool search --onlyvisible --name '^QV8 購入シミュレーション' >/dev/null 2>&1; }
  expected="BuyQV8: $wayland; running on \"xcb\""
  if ! wait_until 30 shown; then
    failures=$((failures + 1)); echo "FAIL: falls back to X11: no window"; cat "$work/err"
  elif [[ "$(grep -v '^QStandardPaths:' "$work/err")" != "$expected" ]]; then
    failures=$((failures + 1)); echo "FAIL: falls back to X11: standard error differs"; cat "$work/err"
  else
    echo "ok: falls back to X11"
  fi
else
  failures=$((failures + 1)); echo "FAIL: Xvfb did not start"
fi

if ((failures)); then
  echo "$failures case(s) failed"
  exit 1
fi
echo "PASS: every mute display named, in time"
