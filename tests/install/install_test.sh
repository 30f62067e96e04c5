#!/usr/bin/env bash
# Installs a build into a staging root the way the Debian package does
# (prefix /usr), checks that exactly the expected files land there, and runs
# the desktop entry and AppStream validators over the result.
#   install_test.sh <cmake> <build dir> <version>
set -euo pipefail

cmake=${1:?usage: $0 <cmake> <build dir> <version>}
build=${2:?}
version=${3:?}

stage=$build/install-test-root
rm -rf "$stage"
DESTDIR=$stage "$cmake" --install "$build" --prefix /usr >/dev/null
root=$stage/usr

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Every installed file, and what it must be.
expected=(
  "bin/BuyQV8                                  program"
  "share/applications/buyqv8.desktop           desktop"
  "share/metainfo/buyqv8.metainfo.xml          metainfo"
  "share/icons/hicolor/16x16/apps/buyqv8.png   png 16"
  "share/icons/hicolor/24x24/apps/buyqv8.png   png 24"
  "share/icons/hicolor/32x32/apps/buyqv8.png   png 32"
  "share/icons/hicolor/48x48/apps/buyqv8.png   png 48"
  "share/icons/hicolor/256x256/apps/buyqv8.png png 256"
)

for row in "${expected[@]}"; do
  read -r path kind size <<<"$row"
  file=$root/$path
  if [[ ! -f "$file" ]]; then
    fail "$path is not installed"
    continue
  fi
  case $kind in
    program)
      [[ -x "$file" ]] || fail "$path is not executable"
      [[ "$(file -b "$file")" == ELF* ]] || fail "$path is not an ELF program: $(file -b "$file")"
      ;;
    desktop)
      desktop-file-validate "$file" || fail "$path: desktop-file-validate reports errors"
      ;;
    metainfo)
      # The desktop file name is the one the program reports, buyqv8, which is
      # not reverse-DNS; AppStream warns about that and nothing else may show.
      appstreamcli validate --no-net --strict --override=cid-desktopapp-is-not-rdns=pedantic "$file" >"$stage.log" 2>&1 ||
        { cat "$stage.log" >&2; fail "$path: appstreamcli validate reports issues"; }
      ;;
    png)
      [[ "$(file -b "$file")" == "PNG image data, $size x $size,"* ]] ||
        fail "$path is not a ${size}x${size} PNG: $(file -b "$file")"
      ;;
  esac
done

# Nothing else: no static libraries, test programs or headers.
unexpected=$(cd "$root" && find . -type f -printf '%P\n' | sort |
  comm -23 - <(printf '%s\n' "${expected[@]}" | awk '{print $1}' | sort))
[[ -z "$unexpected" ]] || fail "unexpected files installed:"$'\n'"$unexpected"

# The pieces must refer to each other: the metainfo to the desktop file, the
# desktop entry to the program and the icon.
appstreamcli validate-tree --no-net --strict --override=cid-desktopapp-is-not-rdns=pedantic "$root" >"$stage.log" 2>&1 ||
  { cat "$stage.log" >&2; fail "appstreamcli validate-tree reports issues"; }
desktop=$root/share/applications/buyqv8.desktop
if [[ -f "$desktop" ]]; then
  declare -A entry=()
  while IFS='=' read -r key value; do
    [[ "$key" == *[![:space:]]* && "$key" != \[* && "$key" != \#* ]] && entry[$key]=$value
  done <"$desktop"
  exec_program=${entry[Exec]%% *}
  [[ -n "$exec_program" && -x "$root/bin/$exec_program" ]] || fail "Exec=${entry[Exec]:-} does not name the installed program"
  [[ -f "$root/share/icons/hicolor/48x48/apps/${entry[Icon]:-}.png" ]] || fail "Icon=${entry[Icon]:-} names no installed icon"
  for key in 'Name[ja]' 'Comment[ja]' Comment; do
    [[ -n "${entry[$key]:-}" ]] || fail "the desktop entry has no $key"
  done
fi

# The release listed for software centres is the version being installed.
metainfo=$root/share/metainfo/buyqv8.metainfo.xml
if [[ -f "$metainfo" ]] && ! grep -q "<release version=\"$version\"" "$metainfo"; then
  fail "the metainfo lists no release $version"
fi

rm -f "$stage.log"
if ((failures > 0)); then
  echo "$failures check(s) failed; the staged install is in $stage" >&2
  exit 1
fi
echo "PASS: install into $stage"
