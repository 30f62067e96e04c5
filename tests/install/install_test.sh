#!/usr/bin/env bash
# Installs a build into a staging root the way the Debian package does
# (prefix /usr), checks that exactly the expected files land there, and runs
# the desktop entry, AppStream and manual page checks over the result.
#   install_test.sh <cmake> <build dir> <version>
# With --tree it checks an installed tree instead, such as the contents of the
# Debian package, where manual pages are compressed and the package's own files
# (given as paths under usr/) are expected too:
#   install_test.sh --tree <root> <version> [<package file>...]
set -euo pipefail

usage="usage: $0 <cmake> <build dir> <version> | --tree <root> <version> [<file>...]"
package_files=()
if [[ ${1:-} == --tree ]]; then
  root=${2:?$usage}/usr
  version=${3:?$usage}
  package_files=("${@:4}")
  where=$root
else
  cmake=${1:?$usage}
  build=${2:?$usage}
  version=${3:?$usage}
  stage=$build/install-test-root
  rm -rf "$stage"
  DESTDIR=$stage "$cmake" --install "$build" --prefix /usr >/dev/null
  root=$stage/usr
  where=$stage
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT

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
  "share/man/man1/BuyQV8.1                     manpage"
  "share/man/ja/man1/BuyQV8.1                  manpage"
)
for path in "${package_files[@]}"; do
  expected+=("$path file")
done
# The PDF text module, where the program looks for it: the program holds its
# path relative to the program's folder, and the name of its entry point.
module=$(strings -a -el "$root/bin/BuyQV8" 2>/dev/null | grep -m1 '/buyqv8_pdftext\.so$' || true)
entry=$(strings -a "$root/bin/BuyQV8" 2>/dev/null | grep -m1 '^buyqv8_repair_pdf_text_' || true)
if [[ -z $module || -z $entry ]]; then
  fail "bin/BuyQV8 names no PDF text module or entry point"
else
  module=$(realpath -m --relative-to="$root" "$root/bin/$module")
  expected+=("$module module")
fi

for row in "${expected[@]}"; do
  read -r path kind size <<<"$row"
  file=$root/$path
  [[ $kind == manpage && ! -f "$file" && -f "$file.gz" ]] && file=$file.gz
  if [[ ! -f "$file" ]]; then
    fail "$path is not installed"
    continue
  fi
  case $kind in
    program)
      [[ -x "$file" ]] || fail "$path is not executable"
      [[ "$(file -b "$file")" == ELF* ]] || fail "$path is not an ELF program: $(file -b "$file")"
      # qpdf is loaded with the PDF text module, never at the program's start.
      grep -q 'NEEDED.*\[libqpdf\.' <<<"$(readelf -d -W "$file")" && fail "$path links qpdf"
      ;;
    module)
      # A private module (no SONAME, in a folder of its own under lib) with
      # the entry point the program resolves; qpdf is its dependency.
      [[ "$(file -b "$file")" == "ELF "*" shared object"* ]] || fail "$path is not a shared object: $(file -b "$file")"
      [[ $path == lib/*buyqv8/* ]] || fail "$path is not in a private folder under lib"
      dynamic=$(readelf -d -W "$file")
      grep -q '(SONAME)' <<<"$dynamic" && fail "$path has a SONAME"
      grep -q 'NEEDED.*\[libqpdf\.' <<<"$dynamic" || fail "$path does not link qpdf"
      grep -qx "$entry" <<<"$(readelf --dyn-syms -W "$file" | awk '$7 != "UND" {print $8}')" ||
        fail "$path has no $entry"
      ;;
    desktop)
      desktop-file-validate "$file" || fail "$path: desktop-file-validate reports errors"
      ;;
    metainfo)
      # The desktop file name is the one the program reports, buyqv8, which is
      # not reverse-DNS; AppStream warns about that and nothing else may show.
      appstreamcli validate --no-net --strict --override=cid-desktopapp-is-not-rdns=pedantic "$file" >"$log" 2>&1 ||
        { cat "$log" >&2; fail "$path: appstreamcli validate reports issues"; }
      ;;
    manpage)
      # Rendered the way lintian checks it: any message from groff or man
      # (a bad macro, a line that cannot be broken) fails.
      if ! page=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>"$log" | grotty 2>>"$log") ||
         [[ -s "$log" ]]; then
        cat "$log" >&2
        fail "$path does not render cleanly"
      elif [[ $page != *"BuyQV8 $version"* ]]; then
        fail "$path does not name version $version"
      fi
      ;;
    png)
      [[ "$(file -b "$file")" == "PNG image data, $size x $size,"* ]] ||
        fail "$path is not a ${size}x${size} PNG: $(file -b "$file")"
      ;;
  esac
done

# Nothing else: no static libraries, test programs or headers.
unexpected=$(cd "$root" && find . -type f -printf '%P\n' | sed 's|^\(share/man/.*\)\.gz$|\1|' | sort |
  comm -23 - <(printf '%s\n' "${expected[@]}" | awk '{print $1}' | sort))
[[ -z "$unexpected" ]] || fail "unexpected files installed:"$'\n'"$unexpected"

# The pieces must refer to each other: the metainfo to the desktop file, the
# desktop entry to the program and the icon.
appstreamcli validate-tree --no-net --strict --override=cid-desktopapp-is-not-rdns=pedantic "$root" >"$log" 2>&1 ||
  { cat "$log" >&2; fail "appstreamcli validate-tree reports issues"; }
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

if ((failures > 0)); then
  echo "$failures check(s) failed; the installed files are in $where" >&2
  exit 1
fi
echo "PASS: installed files in $where"
