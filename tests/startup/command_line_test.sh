#!/usr/bin/env bash
# The program's command line, its choice of platform and its start-up
# failures, from outside: exit
# status, standard output and standard error for each case of a table, and
# that the program ends at once, without a window (a window would keep it
# running in its event loop until the time limit). The lines are expected in
# LANGUAGE, which the caller's locale asks for (en or ja).
#   command_line_test.sh <path to BuyQV8> <LANGUAGE>
set -uo pipefail

exe=${1:?usage: $0 <path to BuyQV8> <en|ja>}
language=${2:?usage: $0 <path to BuyQV8> <en|ja>}
[[ -x "$exe" ]] || { echo "no program at $exe" >&2; exit 1; }
[[ $language == en || $language == ja ]] || { echo "no language $language" >&2; exit 1; }
echo "locale: LC_ALL=${LC_ALL-(unset)} LC_MESSAGES=${LC_MESSAGES-(unset)} LANG=${LANG-(unset)}; lines in $language"

work=$(mktemp -d "${TMPDIR:-/tmp}/buyqv8-cli.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A display nothing listens on: a socket path that does not exist.
bad_display=":$((7000 + RANDOM % 1000))"
while [[ -e "/tmp/.X11-unix/X${bad_display#:}" ]]; do bad_display=":$((7000 + RANDOM % 1000))"; done

# The texts of the program in each language; tr TEXT prints it in $language.
if [[ $language == en ]]; then
  usage="Usage: BuyQV8 [options]
QV8 purchase simulator; opens its window on the Wayland or X11 display.

Options:
  -h, --help     Show this help and exit.
  -v, --version  Show the version and exit."
  help="$usage

In the window (copy, print and the comparison calculate first where needed):
  Ctrl+Return   計算実行: calculate, wherever the focus is
  Ctrl+Shift+C  見積をコピー: copy the result as text and as a table
  Ctrl+P        印刷...: print the result, or save it as a PDF file
  Ctrl+E        エディション比較...: every SKU's price side by side, with and without the subscription
  Ctrl+A        select all the text of the result box that has the focus
  right-click   a result box's menu: copy, select all, 見積をコピー, 印刷..., エディション比較..."
  unknown() { printf 'BuyQV8: Unknown option '\''%s'\''.\n%s' "$1" "$usage"; }
  unexpected() { printf 'BuyQV8: Unexpected argument '\''%s'\''%s.\n%s' "$1" "${2:+ ($2 characters)}" "$usage"; }
  no_display='BuyQV8: no display: neither WAYLAND_DISPLAY nor DISPLAY is set; BuyQV8 needs a Wayland or X11 display'
  empty_display='BuyQV8: no display: WAYLAND_DISPLAY is not set and DISPLAY is empty; BuyQV8 needs a Wayland or X11 display'
  characters() { printf ' (%s characters)' "$1"; }
  cannot_open_wayland() { printf 'cannot open the Wayland display "%s" (WAYLAND_DISPLAY)' "$1"; }
  cannot_open_x11() { printf 'cannot open the X11 display "%s" (DISPLAY)' "$1"; }
  both=%s'; '%s
  unsupported() { printf 'BuyQV8: the Qt platform "%s" (QT_QPA_PLATFORM) is not supported; BuyQV8 runs on "wayland" and "xcb", and on "offscreen" for tests' "$1"; }
else
  usage="使い方: BuyQV8 [オプション]
QV8 購入シミュレーション。
Wayland または X11 のディスプレイにウィンドウを開きます。

オプション:
  -h, --help     使い方とウィンドウのキー操作を表示して終了します。
  -v, --version  バージョンを表示して終了します。"
  help="$usage

ウィンドウのキー操作（コピー、印刷、比較は必要なら先に計算します）:
  Ctrl+Return   計算実行: フォーカスがどこにあっても計算します。
  Ctrl+Shift+C  見積をコピー: 結果をテキストと表としてコピーします。
  Ctrl+P        印刷...: 結果を印刷するか、PDF ファイルに保存します。
  Ctrl+E        エディション比較...: すべての SKU の金額を並べて比べます
                （サブスクリプションに加入する場合と加入しない場合）。
  Ctrl+A        フォーカスのある結果欄の文字をすべて選択します。
  右クリック    結果欄のメニュー: コピー、すべてを選択、
                見積をコピー、印刷...、エディション比較..."
  unknown() { printf 'BuyQV8: 不明なオプションです: '\''%s'\''\n%s' "$1" "$usage"; }
  unexpected() { printf 'BuyQV8: 予期しない引数です: '\''%s'\''%s\n%s' "$1" "${2:+（$2 文字）}" "$usage"; }
  no_display='BuyQV8: ディスプレイがありません: WAYLAND_DISPLAY も DISPLAY も設定されていません。BuyQV8 には Wayland か X11 のディスプレイが必要です'
  empty_display='BuyQV8: ディスプレイがありません: WAYLAND_DISPLAY が設定されておらず、DISPLAY が空です。BuyQV8 には Wayland か X11 のディスプレイが必要です'
  characters() { printf '（%s 文字）' "$1"; }
  cannot_open_wayland() { printf 'Wayland ディスプレイ "%s"（WAYLAND_DISPLAY）を開けません' "$1"; }
  cannot_open_x11() { printf 'X11 ディスプレイ "%s"（DISPLAY）を開けません' "$1"; }
  both=%s。%s
  unsupported() { printf 'BuyQV8: Qt プラットフォーム "%s"（QT_QPA_PLATFORM）には対応していません。BuyQV8 は "wayland" と "xcb" で動作し、テスト用に "offscreen" でも動作します' "$1"; }
fi
# A Wayland socket nothing listens on, in the private runtime folder.
bad_wayland=buyqv8-no-compositor
failures=0

# check NAME STATUS STDOUT STDERR -- ENV... -- ARGS...
# STDOUT and STDERR are the exact expected texts (without the last newline).
check() {
  local name=$1 status=$2 out=$3 err=$4
  shift 4
  [[ $1 == -- ]] && shift
  local envs=()
  while [[ $1 != -- ]]; do envs+=("$1"); shift; done
  shift
  local got
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${envs[@]}" \
    timeout 20 "$exe" "$@" >"$work/out" 2>"$work/err"
  got=$?
  local problems=()
  ((got == 124)) && problems+=("still running after 20 s (a window?)")
  ((got == status)) || problems+=("exit status $got, expected $status")
  [[ "$(cat "$work/out")" == "$out" ]] || problems+=("standard output differs")
  [[ "$(cat "$work/err")" == "$err" ]] || problems+=("standard error differs")
  if ((${#problems[@]})); then
    failures=$((failures + 1))
    echo "FAIL: $name: ${problems[*]}"
    echo "--- standard output ---"; cat "$work/out"
    echo "--- standard error ---"; cat "$work/err"
  else
    echo "ok: $name"
  fi
}

no_wayland="BuyQV8: $(cannot_open_wayland "$bad_wayland")"
no_x11="BuyQV8: $(cannot_open_x11 "$bad_display")"
long=$(printf 'x%.0s' {1..5000})
offscreen=QT_QPA_PLATFORM=offscreen

#     name                          status stdout          stderr                    -- environment       -- arguments
check "--help, no display"          0 "$help"             ""                        --                   -- --help
check "-h, no display"              0 "$help"             ""                        --                   -- -h
check "--version, no display"       0 "BuyQV8 1.0.0.4"    ""                        --                   -- --version
check "-v, no display"              0 "BuyQV8 1.0.0.4"    ""                        --                   -- -v
check "--help, display"             0 "$help"             ""                        -- "$offscreen"      -- --help
check "-h, display"                 0 "$help"             ""                        -- "$offscreen"      -- -h
check "--version, display"          0 "BuyQV8 1.0.0.4"    ""                        -- "$offscreen"      -- --version
check "-v, display"                 0 "BuyQV8 1.0.0.4"    ""                        -- "$offscreen"      -- -v
check "--version, bad display"      0 "BuyQV8 1.0.0.4"    ""                        -- "DISPLAY=$bad_display" -- --version
check "unknown option"              2 ""  "$(unknown --frobnicate)"                 -- "$offscreen"      -- --frobnicate
check "unknown option, a value"     2 ""  "$(unknown --frobnicate=1)"               -- "$offscreen"      -- --frobnicate=1
check "an argument"                 2 ""  "$(unexpected quote.txt)"                 -- "$offscreen"      -- quote.txt
check "Qt's -style"                 2 ""  "$(unknown -style)"                       -- "$offscreen"      -- -style fusion
check "Qt's -stylesheet"            2 ""  "$(unknown -stylesheet)"                  -- "$offscreen"      -- -stylesheet x.qss
check "Qt's -reverse"               2 ""  "$(unknown -reverse)"                     -- "$offscreen"      -- -reverse
check "Qt's -platform"              2 ""  "$(unknown -platform)"                    -- "$offscreen"      -- -platform offscreen
check "Qt's -reverse, no display"   2 ""  "$(unknown -reverse)"                     --                   -- -reverse
check "--help with Qt's -reverse"   2 ""  "$(unknown -reverse)"                     -- "$offscreen"      -- --help -reverse
check "a long argument"             2 ""  "$(unexpected "$(printf 'x%.0s' {1..64})..." 5000)" \
                                                                                    -- "$offscreen"      -- "$long"
check "control characters"          2 ""  "$(unknown '--\e[2J\nx')"                 -- "$offscreen"      -- $'--\e[2J\nx'

# The platform: Wayland first, X11 as the fallback, QT_QPA_PLATFORM above both.
# Each display given here cannot be opened, so the line tells which were tried.
check "neither display"             1 ""  "$no_display"                             --                   --
check "DISPLAY empty"               1 ""  "$empty_display"                          -- "DISPLAY="        --
check "Wayland only"                1 ""  "$no_wayland"                             -- "WAYLAND_DISPLAY=$bad_wayland" --
check "X11 only"                    1 ""  "$no_x11"                                 -- "DISPLAY=$bad_display" --
check "Wayland, then X11"           1 ""  "$(printf "$both" "$no_wayland" "${no_x11#BuyQV8: }")" \
                                                                                    -- "WAYLAND_DISPLAY=$bad_wayland" "DISPLAY=$bad_display" --
check "QT_QPA_PLATFORM=xcb"         1 ""  "$no_x11"                                 -- "WAYLAND_DISPLAY=$bad_wayland" "DISPLAY=$bad_display" QT_QPA_PLATFORM=xcb --
check "QT_QPA_PLATFORM=wayland"     1 ""  "$no_wayland"                             -- "WAYLAND_DISPLAY=$bad_wayland" "DISPLAY=$bad_display" QT_QPA_PLATFORM=wayland --

# Only the platforms the program runs on; Qt's others abort (linuxfb without
# a framebuffer), idle with no window (vkkhrdisplay, minimal), take over the
# screen (eglfs) or serve the window to the network (vnc).
for platform in nonsense linuxfb vkkhrdisplay eglfs minimal vnc wayland-egl "wayland;linuxfb:fb=/dev/fb0"; do
  name=${platform#*;}
  check "QT_QPA_PLATFORM=$platform" 1 "" "$(unsupported "${name%%:*}")" -- "DISPLAY=$bad_display" "QT_QPA_PLATFORM=$platform" --
done

# Values from the environment in a line: escaped and cut as arguments are.
long=$(printf 'x%.0s' {1..100000})
x64=$(printf 'x%.0s' {1..64})
check "DISPLAY escaped"             1 ""  "BuyQV8: $(cannot_open_x11 '\e[31mred\n2nd line')" \
                                                                                    -- $'DISPLAY=\e[31mred\n2nd line' --
# with its length after the closing quote
with_length() { local line=$1; printf '%s' "${line/...\"/...\"$(characters 100000)}"; }
check "DISPLAY cut"                 1 ""  "BuyQV8: $(with_length "$(cannot_open_x11 "$x64...")")" \
                                                                                    -- "DISPLAY=$long" --
check "WAYLAND_DISPLAY escaped"     1 ""  "BuyQV8: $(cannot_open_wayland '\e]0;title\x07')" \
                                                                                    -- $'WAYLAND_DISPLAY=\e]0;title\a' --
check "WAYLAND_DISPLAY cut"         1 ""  "BuyQV8: $(with_length "$(cannot_open_wayland "$x64...")")" \
                                                                                    -- "WAYLAND_DISPLAY=$long" --
# The right-to-left override as bytes: bash writes $'\u...' as UTF-8 only
# under a UTF-8 locale.
check "QT_QPA_PLATFORM escaped"     1 ""  "$(unsupported '\e[31m\u202e')"          -- $'QT_QPA_PLATFORM=\e[31m\xe2\x80\xae' --
check "QT_QPA_PLATFORM cut"         1 ""  "$(with_length "$(unsupported "$x64...")")" -- "QT_QPA_PLATFORM=$long" --

if ((failures)); then
  echo "$failures case(s) failed"
  exit 1
fi
echo "PASS: every case"
