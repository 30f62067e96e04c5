#!/usr/bin/env bash
# QT_SCALE_FACTOR from outside, on the offscreen platform: a value that is
# not a number above zero and at most 3 ends the program at once with one
# line and exit status 1, before any window; any other value opens the
# window (the program is still running, in its event loop, when the time is
# up).
#   scale_factor_test.sh <path to BuyQV8>
set -uo pipefail

exe=${1:?usage: $0 <path to BuyQV8>}
[[ -x "$exe" ]] || { echo "no program at $exe" >&2; exit 1; }

# The lines are English in this locale (command_line_test.sh checks them in
# Japanese too).
export LANG=C.UTF-8 LC_ALL=C.UTF-8
work=$(mktemp -d "${TMPDIR:-/tmp}/buyqv8-scale.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0

refused() { printf 'BuyQV8: QT_SCALE_FACTOR is "%s", not a number above zero and at most 3' "$1"; }

# check VALUE STATUS STDERR: STATUS 124 means the window is open when the
# time is up.
check() {
  local value=$1 status=$2 err=$3 got
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR="$value" \
    timeout 3 "$exe" >"$work/out" 2>"$work/err"
  got=$?
  local problems=()
  ((got == status)) || problems+=("exit status $got, expected $status")
  [[ -s "$work/out" ]] && problems+=("standard output not empty")
  [[ "$(grep -v '^QStandardPaths:' "$work/err")" == "$err" ]] || problems+=("standard error differs")
  if ((${#problems[@]})); then
    failures=$((failures + 1))
    echo "FAIL: QT_SCALE_FACTOR=$(printf '%q' "${value:0:40}"): ${problems[*]}"
    echo "--- standard error ---"; cat "$work/err"
  else
    echo "ok: QT_SCALE_FACTOR=$(printf '%q' "${value:0:40}")"
  fi
}

long=$(printf '9%.0s' {1..5000})x

#     value          status  standard error
check 0              1       "$(refused 0)"
check -1             1       "$(refused -1)"
check -0.5           1       "$(refused -0.5)"
check nan            1       "$(refused nan)"
check inf            1       "$(refused inf)"
check 1e999          1       "$(refused 1e999)"
check 3.01           1       "$(refused 3.01)"      # not drawn whole on a common screen
check 4              1       "$(refused 4)"
check 8              1       "$(refused 8)"
check 20             1       "$(refused 20)"
check 1e4            1       "$(refused 1e4)"
check 1e10           1       "$(refused 1e10)"
check 1e308          1       "$(refused 1e308)"
check abc            1       "$(refused abc)"
check 1,5            1       "$(refused 1,5)"
check $'2\e[31m'     1       "$(refused '2\e[31m')"
check $'1\n2'        1       "$(refused '1\n2')"
check $'1\xe2\x80\xae5' 1      "$(refused '1\u202e5')"  # right-to-left override
check '%1'           1       "$(refused '%1')"      # no placeholder of the line's
# Cut, with its length after the closing quote.
cut=$(refused "$(printf '9%.0s' {1..64})...")
check "$long"        1       "${cut/...\"/...\" (5001 characters)}"
# Drawn: below 1 by the window's own shrinking (down to half), above by Qt.
check 1e-300         124     ""
check 0.01           124     ""
check 0.6            124     ""
check 1              124     ""
check 1.25           124     ""
check 1.5            124     ""
check 2.5            124     ""
check 3              124     ""
check ""             124     ""

if ((failures)); then
  echo "$failures case(s) failed"
  exit 1
fi
echo "PASS: every value refused or drawn"
