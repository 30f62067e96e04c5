#!/usr/bin/env bash
# The window under a real dark desktop theme: Qt's GTK 3 platform theme with
# GTK's dark Adwaita, on an Xvfb with openbox. The window tests' contrast
# checks run on the desktop's own palette there: unchecked choices, the
# focus frames and a focused choice's indicator at 3 : 1 or more against the
# window, a disabled choice's at 2 : 1 and its caption at 3 : 1; and the printed page
# stays dark ink on white paper.
#   dark_theme_test.sh <path to BuyQV8, unused> <path to window_tests> <path to quotation_output_tests>
set -euo pipefail

tests=${2:?usage: $0 <path to BuyQV8> <path to window_tests> <path to quotation_output_tests>}
output_tests=${3:?usage: $0 <path to BuyQV8> <path to window_tests> <path to quotation_output_tests>}
[[ -x "$tests" ]] || { echo "no window tests at $tests" >&2; exit 1; }
[[ -x "$output_tests" ]] || { echo "no output tests at $output_tests" >&2; exit 1; }

export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_SCALE_FACTOR_ROUNDING_POLICY

work=$(mktemp -d "${TMPDIR:-/tmp}/buyqv8-dark.XXXXXX")
source "$(dirname "$0")/display_server.sh"
cleanup() { stop_processes "$WM_PID" "$XVFB_PID"; rm -rf "$work"; }
trap cleanup EXIT
trap "exit 1" INT TERM HUP

start_desktop "$work" 1280x1024x24 || exit 1

status=0
QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark \
  "$output_tests" "thePrintedPageIsDarkInkOnWhitePaper:desktop's palette" >"$work/page" 2>&1 || status=$?
QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark \
  "$tests" "uncheckedChoicesStandOut:desktop's palette" "focusIsVisibleOnTheBoxesAndTheButton:desktop's palette, Memo1" \
  "focusIsVisibleOnTheBoxesAndTheButton:desktop's palette, Memo2" \
  "focusIsVisibleOnTheBoxesAndTheButton:desktop's palette, Button1" \
  "focusIsVisibleOnTheChoices:desktop's palette, rbQV7" "focusIsVisibleOnTheChoices:desktop's palette, rbKorvane" \
  "focusIsVisibleOnTheChoices:desktop's palette, chbDravonUpg" "disabledChoicesStayVisible:desktop's palette" \
  >>"$work/out" 2>&1 || status=$?
cat "$work/page" "$work/out"
# The theme must have reached Qt: every window colour measured is dark.
windows=$(cat "$work/page" "$work/out" | grep -o 'window #[0-9a-f]\{6\}' | sort -u | cut -c 9-)
[[ -n "$windows" ]] || { echo "FAIL: nothing measured"; exit 1; }
for colour in $windows; do
  if ((16#${colour:0:2} >= 0x80 || 16#${colour:2:2} >= 0x80 || 16#${colour:4:2} >= 0x80)); then
    echo "FAIL: the window is #$colour, not dark: the GTK 3 platform theme did not apply"
    exit 1
  fi
done
((status == 0)) || { echo "FAIL: see above"; exit 1; }
echo "PASS: unchecked, focused and disabled choices and the focus frames stand out under GTK's dark theme (window #$windows), and the page prints dark on white"
