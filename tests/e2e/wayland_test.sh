#!/usr/bin/env bash
# The program natively on a Wayland desktop: Debian's weston, nested in an
# Xvfb through its X11 backend, with its desktop shell (a panel at the top)
# and XWayland, so that both DISPLAY and WAYLAND_DISPLAY are set as on a
# real Wayland session. For each output size and scale: the program chooses
# Wayland by itself, its surface (Qt's title bar included) lies inside the
# output, it draws at the output's buffer scale, 計算実行 takes a real click,
# and 見積をコピー (Ctrl+Shift+C) offers the result on the Wayland clipboard
# as plain text and as HTML. Clicks and keys go as real X input to weston's
# window, which weston hands on to its focused client; where things are is
# read from weston's own debug streams (scene graph, protocol).
#   wayland_test.sh <path to BuyQV8>
# With SHOT=PREFIX set, each output is also saved as PREFIX-<output>.png.
set -euo pipefail

exe=${1:?usage: $0 <path to BuyQV8>}
[[ -x "$exe" ]] || { echo "no program at $exe" >&2; exit 1; }
source "$(dirname "$0")/display_server.sh"

export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_SCALE_FACTOR_ROUNDING_POLICY XDG_SESSION_TYPE

work=$(mktemp -d "${TMPDIR:-/tmp}/buyqv8-wayland.XXXXXX")
app_pid="" proto_pid="" weston_pid="" xvfb_pid=""
cleanup() { stop_processes "$app_pid" "$proto_pid" "$weston_pid" "$xvfb_pid"; rm -rf "$work"; }
trap cleanup EXIT
trap "exit 1" INT TERM HUP

export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

title='QV8 購入シミュレーション v1.11'
failures=0
problems=()
problem() { problems+=("$*"); }

# The view of the program's top-level surface in weston's scene graph:
# prints "x1 y1 x2 y2 ox1 oy1 ox2 oy2", the surface and its opaque part (the
# window without Qt's decoration) in the output's logical pixels.
window_view() {
  weston-debug scene-graph 2>/dev/null | awk -v title="'$title'" '
    /^\tView / { inside = index($0, "role xdg_toplevel") && index($0, title) }
    inside && /^\t\tposition:/ { gsub(/[(),]/, " "); p = $2 " " $3 " " $5 " " $6 }
    inside && /^\t\t\[opaque:/ { gsub(/[(),\]]/, " "); o = $2 " " $3 " " $5 " " $6 }
    END { if (p != "" && o != "") print p, o }'
}

# end_case LABEL DIR X_DISPLAY SHOT_NAME: reports a case by its problems,
# saves the X screen as $SHOT-SHOT_NAME.png when SHOT is set, and stops the
# case's program and servers.
end_case() {
  local label=$1 dir=$2 x_display=$3 shot_name=$4
  if ((${#problems[@]})); then
    failures=$((failures + 1))
    echo "FAIL: $label: ${problems[*]}"
    echo "--- program output ---"; cat "$dir/app.log"
  else
    echo "ok: $label"
  fi
  [[ -n "${SHOT:-}" ]] && DISPLAY=$x_display import -window root "$SHOT-$shot_name.png"
  stop_processes "$app_pid" "$proto_pid" "$weston_pid" "$xvfb_pid"
  app_pid="" proto_pid="" weston_pid="" xvfb_pid=""
}

# check OUTPUT SCALE: one weston output; the program on it, then its checks.
check() {
  local output=$1 scale=$2 width=${1%x*} height=${1#*x}
  local label="$output at scale $scale"
  problems=()
  mkdir -p "$work/$label"
  local dir="$work/$label"
  # Room beside weston's window, for the pointer to enter it from.
  start_xvfb "$dir" "$((width * scale + 64))x$((height * scale + 64))x24" || exit 1
  xvfb_pid=$XVFB_PID
  local x_display=$DISPLAY
  start_weston "$dir" "$output" "$scale" || exit 1
  weston_pid=$WESTON_PID
  # As on a Wayland desktop, DISPLAY names its XWayland.
  DISPLAY=$(xwayland_display "$dir")

  # Every request of every client, to see the buffer scale the program sets.
  weston-debug proto >"$dir/proto" 2>/dev/null &
  proto_pid=$!
  env DISPLAY="$DISPLAY" "$exe" >"$dir/app.log" 2>&1 &
  app_pid=$!
  local view=""
  find_view() { kill -0 "$app_pid" 2>/dev/null && view=$(window_view) && [[ -n "$view" ]]; }
  if ! wait_until 30 find_view; then
    problem "no top-level surface titled '$title'"
  else
    read -r x1 y1 x2 y2 ox1 oy1 ox2 oy2 <<<"$view"
    echo "$label: surface ($x1,$y1)-($x2,$y2), window ($ox1,$oy1)-($ox2,$oy2)"
    ((x1 >= 0 && y1 >= 0 && x2 <= width && y2 <= height)) ||
      problem "surface ($x1,$y1)-($x2,$y2) is not inside the output ${width}x${height}"

    # The buffer scale the program's top-level surface is drawn at: the
    # client that titled the window, its last wl_surface.set_buffer_scale.
    # weston-debug may write the protocol a little after the scene graph shows the window.
    local client=""
    find_client() {
      client=$(grep -F ".set_title(\"$title\")" "$dir/proto" | grep -o 'client 0x[0-9a-f]*' | tail -n 1)
      [[ -n "$client" ]]
    }
    wait_until 10 find_client || { problem "no client titled its window in the protocol"; client="no client"; }
    local buffer_scale
    buffer_scale=$(grep -F "$client rq wl_surface@" "$dir/proto" | grep -o 'set_buffer_scale([0-9]*)' | tail -n 1 | tr -dc 0-9)
    [[ "${buffer_scale:-1}" == "$scale" ]] || problem "buffer scale ${buffer_scale:-1}, expected $scale"

    # 計算実行 (Button1, 896,702 113x50 in the 1034x778 layout), clicked at its
    # centre as the window shows it; X pixels are the output's logical pixels
    # times its scale. A window still settling (a slow start, a sanitizer
    # build) may move between reads, so its place is read before each click.
    local bx by
    aim() {
      read -r _ _ _ _ ox1 oy1 ox2 oy2 <<<"$(window_view)"
      bx=$(awk -v a="$ox1" -v b="$ox2" -v s="$scale" 'BEGIN { printf "%d", (a + (b - a) * (896 + 56.5) / 1034) * s }')
      by=$(awk -v a="$oy1" -v b="$oy2" -v s="$scale" 'BEGIN { printf "%d", (a + (b - a) * (702 + 25) / 778) * s }')
    }
    # The copy is disabled until the first calculation, so a selection set
    # by the program shows that the click was taken. It is watched in the
    # protocol: wl-paste would take the keyboard focus from the window. A
    # window that has only just appeared may miss the first click, so click
    # and press again until it shows or time is up.
    selection_set() { grep -F "$client rq wl_data_device@" "$dir/proto" | grep -q '\.set_selection(wl_data_source@'; }
    click_and_copy() {
      kill -0 "$app_pid" 2>/dev/null || return 0
      aim
      # Weston's window lies at the screen's origin, so its pixels are the
      # screen's. Weston follows the pointer once it has entered its window,
      # which a pointer already inside when the window appeared never did.
      DISPLAY=$x_display xdotool mousemove $((width * scale + 32)) $((height * scale + 32)) sleep 0.1 \
        mousemove "$bx" "$by" sleep 0.1 click 1
      DISPLAY=$x_display xdotool key --clearmodifiers ctrl+shift+c
      wait_until 3 selection_set
    }
    offered() { timeout 5 wl-paste --list-types >"$dir/types" 2>/dev/null && grep -qx text/html "$dir/types"; }
    if ! wait_until 20 click_and_copy || ! selection_set; then
      problem "the program set no selection after 計算実行 and Ctrl+Shift+C (clicked at $bx,$by in X pixels)"
      echo "--- the program's last requests and events ---"
      grep -F "$client " "$dir/proto" | tail -n 15 | cut -c 1-200
    elif ! wait_until 10 offered; then
      problem "the Wayland clipboard does not offer text/html (offers: $(tr '\n' ' ' <"$dir/types" 2>/dev/null))"
    else
      grep -qx text/plain "$dir/types" || problem "the Wayland clipboard offers no text/plain"
      timeout 5 wl-paste --no-newline --type text/plain >"$dir/text" || true
      timeout 5 wl-paste --no-newline --type text/html >"$dir/html" || true
      # The default choices: Vantrel Corvalo, upgrade campaign, with the subscription.
      grep -q $'合計金額: \t¥203,000' "$dir/text" || problem "the copied text has no total of ¥203,000"
      grep -q '¥203,000' "$dir/html" && grep -qi '<table' "$dir/html" || problem "the copied HTML has no table with ¥203,000"
    fi
    kill -0 "$app_pid" 2>/dev/null || problem "the program exited during the test"
  fi
  end_case "$label" "$dir" "$x_display" "${label// /_}"
}

# pdf_by_default: 計算実行 and 印刷... with the keyboard alone, the print dialog
# accepted as it opens. It proposes the page title and .pdf in the documents
# folder, as Qt does on X11 (in the working folder there); Qt alone proposes
# only the home folder on Wayland, which cannot be saved to. The saved file
# must read back as the quotation.
pdf_by_default() {
  local label="PDF saved from the print dialog's defaults" width=1920 height=1080
  problems=()
  local dir="$work/pdf"
  mkdir -p "$dir/home/Documents"
  start_xvfb "$dir" "$((width + 64))x$((height + 64))x24" || exit 1
  xvfb_pid=$XVFB_PID
  local x_display=$DISPLAY
  start_weston "$dir" "${width}x${height}" 1 || exit 1
  weston_pid=$WESTON_PID
  DISPLAY=$(xwayland_display "$dir")
  weston-debug proto >"$dir/proto" 2>/dev/null &
  proto_pid=$!
  local pdf="$dir/home/Documents/QV8 購入シミュレーション結果.pdf"
  env HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" DISPLAY="$DISPLAY" "$exe" >"$dir/app.log" 2>&1 &
  app_pid=$!
  # Keys reach the surface that has the keyboard focus: the window, once
  # weston has entered it, and then the print dialog.
  enters() { grep -c "wl_keyboard@[0-9]*\.enter(" "$dir/proto"; }
  focused() { kill -0 "$app_pid" 2>/dev/null && (($(enters) > ${1:-0})); }
  dialog_shown() {
    kill -0 "$app_pid" 2>/dev/null &&
      weston-debug scene-graph 2>/dev/null | grep -q "role xdg_toplevel.*'印刷'"
  }
  saved() { [[ -s "$pdf" ]] && ! pgrep -P "$app_pid" >/dev/null && pdftotext -layout "$pdf" "$dir/text" 2>/dev/null; }
  if ! wait_until 30 focused; then
    problem "the window never got the keyboard focus"
  else
    # From the first focus, the customer's position: Tab to 計算実行, Space, Ctrl+P.
    local before
    before=$(enters)
    DISPLAY=$x_display xdotool key --clearmodifiers --delay 50 Tab Tab Tab Tab Tab Tab Tab Tab space ctrl+p
    if ! wait_until 20 dialog_shown; then
      problem "no print dialog after 計算実行 and Ctrl+P"
    elif ! wait_until 20 focused "$before"; then
      # Shown is not yet focused: a key sent before would go to the window.
      problem "the print dialog never got the keyboard focus"
    else
      DISPLAY=$x_display xdotool key --clearmodifiers Return
      if ! wait_until 20 saved; then
        problem "no PDF file at $pdf after accepting the print dialog (in the folder: $(ls -A "$dir/home/Documents" "$dir/home" | tr '\n' ' '))"
      else
        grep -q '合計金額: *¥203,000' "$dir/text" && grep -q 'QV8 購入シミュレーション結果' "$dir/text" ||
          problem "the PDF does not read as the quotation: $(head -c 400 "$dir/text")"
      fi
    fi
  fi
  end_case "$label" "$dir" "$x_display" pdf
}

check 1920x1080 1
check 1920x1080 2
# Below the 1034 x 778 layout with Qt's title bar and weston's panel: the
# window is fitted into what is left.
check 1366x768 1
pdf_by_default

if ((failures)); then
  echo "$failures case(s) failed"
  exit 1
fi
echo "PASS: natively on Wayland at every output"
