#!/usr/bin/env bash
# Return in the print dialog's file name field prints under each desktop
# theme, which orders the dialog's buttons its own way: Qt's default and the
# GTK 3 platform theme, light and dark, on an Xvfb with openbox.
#   print_dialog_keys_test.sh <path to BuyQV8, unused> <path to quotation_output_tests>
set -euo pipefail

tests=${2:?usage: $0 <path to BuyQV8> <path to quotation_output_tests>}
[[ -x "$tests" ]] || { echo "no output tests at $tests" >&2; exit 1; }

export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_SCALE_FACTOR_ROUNDING_POLICY

work=$(mktemp -d "${TMPDIR:-/tmp}/buyqv8-keys.XXXXXX")
source "$(dirname "$0")/display_server.sh"
cleanup() { stop_processes "$WM_PID" "$XVFB_PID"; rm -rf "$work"; }
trap cleanup EXIT
trap "exit 1" INT TERM HUP

start_desktop "$work" 1280x1024x24 || exit 1

failures=0
for theme in "" gtk3 gtk3:dark; do
  gtk_theme=Adwaita
  [[ $theme == *:dark ]] && gtk_theme=Adwaita:dark
  status=0
  QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=${theme%:dark} GTK_THEME=$gtk_theme \
    "$tests" returnInTheFileNameField >"$work/out" 2>&1 || status=$?
  if ((status)); then
    cat "$work/out"
    echo "FAIL: theme '${theme:-default}'"
    failures=$((failures + 1))
  else
    echo "ok: theme '${theme:-default}': $(grep -c '^PASS   : .*returnInTheFileNameField' "$work/out") cases"
  fi
done
((failures == 0)) || exit 1
echo "PASS: Return in the file name field prints under every theme"
