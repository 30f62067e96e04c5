#!/usr/bin/env bash
# End to end through a real X server: starts the built program on a private
# Xvfb display, presses 計算実行 with a real mouse click, copies the items box
# with Ctrl+A, Ctrl+C and checks what the clipboard holds against the
# quotation for the default choices; then opens the print dialog and its
# file dialog and cancels both, and checks that nothing was written under a
# private HOME.
#   quotation_clipboard_test.sh <path to BuyQV8>
set -euo pipefail

exe=${1:?usage: $0 <path to BuyQV8>}
[[ -x "$exe" ]] || { echo "no program at $exe" >&2; exit 1; }

# Amounts are grouped with the locale's separator; C.UTF-8 groups with a comma.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

work=$(mktemp -d "${TMPDIR:-/tmp}/buyqv8-e2e.XXXXXX")
source "$(dirname "$0")/display_server.sh"
xvfb_pid="" app_pid="" xclip_pid=""
cleanup() {
  stop_processes "$xclip_pid" "$app_pid" "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 1" INT TERM HUP

fail() {
  echo "FAIL: $*" >&2
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "--- Xvfb is gone; its output ---" >&2
    cat "$work/xvfb.log" >&2
  fi
  if [[ -s "$work/app.log" ]]; then
    echo "--- program output ---" >&2
    cat "$work/app.log" >&2
  fi
  exit 1
}

# Runs "$@" until it succeeds or $1 seconds have passed, so that a stuck step
# ends the test here, with cleanup, well before CTest's own timeout.
retry() { wait_until "$@"; }

start_xvfb "$work" 1280x1024x24 || fail "Xvfb did not start"
xvfb_pid=$XVFB_PID

# No session bus at all, as on a desktop without one: the program must not
# start one (libdbus would through dbus-launch on the X11 display, leaving a
# bus daemon behind and writing under ~/.dbus), nor reach the caller's.
unset DBUS_SESSION_BUS_ADDRESS XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME
export HOME="$work/home"
mkdir "$HOME"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

"$exe" >"$work/app.log" 2>&1 &
app_pid=$!
app_alive() { kill -0 "$app_pid" 2>/dev/null; }

# Qt maps helper windows too; only the main window is visible with this name.
title='QV8 購入シミュレーション v1.11'
find_window() {
  app_alive || fail "the program exited before its window appeared"
  win=$(xdotool search --onlyvisible --name "^${title//./\\.}\$" 2>/dev/null | head -n 1)
  [[ -n "$win" ]]
}
win=""
retry 60 find_window || fail "no visible window named '$title'"
[[ "$(xdotool getwindowname "$win")" == "$title" ]] || fail "window name is '$(xdotool getwindowname "$win")'"

eval "$(xdotool getwindowgeometry --shell "$win")"
[[ "${WIDTH}x${HEIGHT}" == 1034x778 ]] || fail "window is ${WIDTH}x${HEIGHT}, expected 1034x778"

# Clicks the centre of a control given by its window-relative geometry.
click_centre() {  # x y width height
  xdotool mousemove --sync --window "$win" $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1
}
click_centre 896 702 113 50   # Button1, 計算実行
click_centre 360 33 649 264   # Memo1, the items box
# No window manager gives the window the input focus; ask for it directly.
xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers ctrl+a ctrl+c

# The program takes the clipboard only once it has handled Ctrl+C.
read_clipboard() {
  app_alive || fail "the program exited during the test"
  timeout 5 xclip -o -selection clipboard >"$work/clipboard" 2>/dev/null &
  xclip_pid=$!
  wait "$xclip_pid" || { xclip_pid=""; return 1; }
  xclip_pid=""
  [[ -s "$work/clipboard" ]]
}
retry 30 read_clipboard || fail "the clipboard stayed empty after Ctrl+A, Ctrl+C in the items box"

# The window shows U+005C as the yen mark U+00A5; no newline after the last line.
expected=(
  $'・Vantrel QV8 Corvalo バージョンアップ・キャンペーン \t¥131,000'
  $'・Vantrel QV8 Corvalo アップデートサブスクリプション \t¥72,000'
  ''
  $'　合計金額: \t¥203,000'
  $'　次回更新額 (暫定): \t¥74,900'
)
(IFS=$'\n'; printf '%s' "${expected[*]}") >"$work/expected"

if ! cmp -s "$work/expected" "$work/clipboard"; then
  # Tabs as ^I and line ends as $, so that blanks show.
  diff -u --label expected --label clipboard <(cat -ET "$work/expected"; echo) \
    <(cat -ET "$work/clipboard"; echo) >&2 || true
  fail "the copied items differ from the quotation for the default choices"
fi
app_alive || fail "the program exited during the test"

# Ctrl+P, then the file dialog behind the print dialog's "..." (Alt+F goes
# to the file name, Tab to the button), both cancelled with Escape. Qt's
# file dialog would keep its history in ~/.config/QtProject.conf.
windows_at_least() { app_alive || fail "the program exited during the test"; (($(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l) >= $1)); }
windows_at_most() { app_alive || fail "the program exited during the test"; (($(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l) <= $1)); }
# Each key goes to a dialog only once it has the input focus: a dialog's
# window is visible before Qt has given it the focus, and a key sent then
# goes to the window below.
focused() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]; }
new_window() {  # the visible window of the program that is none of "$@"
  local id known
  for id in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    for known in "$@"; do [[ $id == "$known" ]] && continue 2; done
    echo "$id"; return 0
  done
  return 1
}
xdotool key --clearmodifiers ctrl+p
retry 30 windows_at_least 2 || fail "Ctrl+P opened no print dialog"
dialog=$(new_window "$win")
xdotool windowfocus --sync "$dialog"
retry 30 focused "$dialog" || fail "the print dialog never had the focus"
xdotool key --clearmodifiers alt+f Tab space
retry 30 windows_at_least 3 || fail "the print dialog's ... opened no file dialog"
files=$(new_window "$win" "$dialog")
xdotool windowfocus --sync "$files"
retry 30 focused "$files" || fail "the file dialog never had the focus"
xdotool key --clearmodifiers Escape
retry 30 windows_at_most 2 || fail "Escape left the file dialog open"
xdotool windowfocus --sync "$dialog"
retry 30 focused "$dialog" || fail "the print dialog did not have the focus back"
xdotool key --clearmodifiers Escape
retry 30 windows_at_most 1 || fail "Escape left the print dialog open"

# A bus launched for the program would hold its address under ~/.dbus.
stop_processes "$app_pid"; app_pid=""
if [[ -e "$HOME/.dbus" ]]; then
  fail "a session bus was started for the program: $(find "$HOME/.dbus" | tr '\n' ' ')"
fi
written=$(cd "$HOME" && find . -mindepth 1)
[[ -z "$written" ]] || fail "the program wrote under HOME: $(echo $written)"
echo "PASS: window ${WIDTH}x${HEIGHT}, items copied as expected, nothing written under HOME"
