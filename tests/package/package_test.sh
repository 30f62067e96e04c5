#!/usr/bin/env bash
# Builds the Debian package the way the README says, from a clean copy of the
# source, and checks it as Debian does: lintian with no error, warning or info
# tag; hardening-check and blhc on the binaries and the build log; the
# staged-install checks on its contents; and, as root, that it installs,
# starts, finds its manual page and purges without a trace.
#   package_test.sh <source dir> <work dir> <version>
set -euo pipefail

src=${1:?usage: $0 <source dir> <work dir> <version>}
work=${2:?}
version=${3:?}
here=$(cd "$(dirname "$0")" && pwd)

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A clean copy: the files git tracks or would add, never build folders or an
# earlier package build's leftovers (all ignored). Without git (an exported
# tree), everything but the build folders.
rm -rf "$work"
tree=$work/buyqv8-$version
mkdir -p "$tree"
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [[ -e $f ]] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -C "$tree" -xf -
else
  tar -C "$src" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -C "$tree" -xf -
fi

echo "== dpkg-buildpackage -us -uc -b (log: $work/build.log)"
if ! (cd "$tree" && DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=2} dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1; then
  tail -n 60 "$work/build.log" >&2
  echo "FAIL: dpkg-buildpackage failed; the whole log is $work/build.log" >&2
  exit 1
fi
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=$work/buyqv8_${version}_$arch.deb
changes=$work/buyqv8_${version}_$arch.changes
[[ -f "$deb" && -f "$changes" ]] || { echo "FAIL: no $deb or $changes" >&2; exit 1; }
ls "$work"

# The .changes names both packages and the .buildinfo, so lintian sees all.
# Every tag counts, info and pedantic ones included: the package carries no
# overrides, so none may show.
echo "== lintian --pedantic --display-info $(basename "$changes")"
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$changes" >"$work/lintian.log" 2>&1 ||
  fail "lintian reports tags or fails"
grep -v '^running with root privileges is not recommended!$' "$work/lintian.log" || echo "(no tags)"

# The compiler and linker lines of the build carry every hardening flag.
echo "== blhc --bindnow build.log"
blhc --bindnow "$work/build.log" || fail "blhc finds compile or link lines without hardening flags"
missing=$(grep -E '^\[[0-9]+/[0-9]+\] /usr/bin/c\+\+ .* -c ' "$work/build.log" |
  grep -v -e '-fstack-clash-protection' || true)
[[ -z "$missing" ]] || fail "compiled without -fstack-clash-protection:"$'\n'"$missing"

root=$work/contents
dpkg-deb -x "$deb" "$root"
# Every item is yes, apart from those that are not the package's to fix:
# - Stack clash: no function has a frame large enough to need probes;
#   -fstack-clash-protection is on every compile line (checked above).
# - Control flow integrity: yes needs every linked object marked IBT and SHSTK,
#   and the C library's start files are not on some systems (Debian 12), so a
#   one-line program built here with -fcf-protection shows the same "no".
# - The PDF text module is a shared library, not an executable, so not PIE;
#   its only calls that fortification could check are the memcpy and memmove
#   of the C++ library's strings, whose sizes are known only at run time
#   (_FORTIFY_SOURCE is on every compile line: blhc, above).
toolchain_cet=no
probe=$work/cet-probe
echo 'int main(void) { return 0; }' | gcc -x c -fcf-protection -o "$probe" - &&
  readelf -n "$probe" | grep -q 'x86 feature: IBT, SHSTK' && toolchain_cet=yes
mapfile -t binaries < <(cd "$root" && find . -type f -printf '%P\n' | sort |
  while read -r f; do [[ "$(file -b "$f")" == ELF* ]] && echo "$f"; done)
[[ " ${binaries[*]} " == *" usr/bin/BuyQV8 "* ]] || fail "no usr/bin/BuyQV8 among the package's binaries"
for binary in "${binaries[@]}"; do
  echo "== hardening-check $binary"
  report=$(hardening-check "$root/$binary" 2>&1 || true)
  echo "$report"
  library=no
  [[ "$(file -b "$root/$binary")" == *"shared object"* && $binary == usr/lib/* ]] && library=yes
  while IFS=: read -r item result; do
    result=${result# }
    case $item in
      *"Position Independent Executable")
        [[ $result == yes* || ($library == yes && $result == "no, regular shared library (ignored)") ]] ||
          fail "$binary: $item: $result" ;;
      *"Fortify Source functions")
        [[ $result == yes* || ($library == yes && $result == "no, only unprotected functions found!") ]] ||
          fail "$binary: $item: $result" ;;
      *"Stack clash protection")
        [[ $result == yes* || $result == unknown* ]] || fail "$binary: $item: $result" ;;
      *"Control flow integrity")
        [[ $result == yes* || $toolchain_cet == no ]] || fail "$binary: $item: $result" ;;
      " "*)
        [[ $result == yes* ]] || fail "$binary: $item: $result" ;;
    esac
  done <<<"$report"
done

echo "== staged-install checks on the package's contents"
bash "$here/../install/install_test.sh" --tree "$root" "$version" \
  share/doc/buyqv8/copyright share/doc/buyqv8/changelog.gz || fail "the package's contents fail the install checks"

# Installing touches the whole system, so only as root, never when the package
# is already installed (someone's own copy), and always purged again.
if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: install and removal (not root)"
elif [[ ! $(dpkg-query -W -f='${db:Status-Status}' buyqv8 2>/dev/null || true) =~ ^(not-installed)?$ ]]; then
  echo "SKIP: install and removal (buyqv8 is already on this system)"
else
  apt_get=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q --no-install-recommends)
  purge() { "${apt_get[@]}" purge buyqv8 >"$work/purge.log" 2>&1; }
  trap 'purge || true' EXIT
  trap 'exit 1' INT TERM HUP
  echo "== apt-get install ./$(basename "$deb")"
  if "${apt_get[@]}" install "$deb" >"$work/install.log" 2>&1; then
    # --version needs no display; the window itself starts and keeps
    # running (offscreen) until stopped.
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM BuyQV8 --version 2>"$work/run.log") ||
      { cat "$work/run.log" >&2; fail "BuyQV8 --version failed"; }
    [[ $out == "BuyQV8 $version" ]] || fail "BuyQV8 --version printed '$out'"
    set +e
    QT_QPA_PLATFORM=offscreen timeout 3 BuyQV8 >"$work/run.log" 2>&1
    status=$?
    set -e
    ((status == 124)) || { cat "$work/run.log" >&2; fail "the installed BuyQV8 ended with $status instead of running"; }
    man -w BuyQV8 >/dev/null || fail "man -w BuyQV8 finds no page"
    man -w -L ja BuyQV8 | grep -q '/ja/' || fail "man -w -L ja BuyQV8 finds no Japanese page"
    echo "== apt-get purge buyqv8"
    purge || { cat "$work/purge.log" >&2; fail "apt-get purge buyqv8 failed"; }
    trap - EXIT
    status=$(dpkg-query -W -f='${db:Status-Status}' buyqv8 2>/dev/null || true)
    [[ -z $status || $status == not-installed ]] || fail "buyqv8 is $status after the purge"
    left=$(cd "$root" && find . -type f -printf '/%P\n' | while read -r f; do
      [[ -e $f || -e $f.gz ]] && echo "$f"; done || true)
    [[ -z "$left" ]] || fail "files left after the purge:"$'\n'"$left"
  else
    cat "$work/install.log" >&2
    fail "apt-get install failed"
  fi
fi

if ((failures > 0)); then
  echo "$failures check(s) failed; the package is in $work" >&2
  exit 1
fi
echo "PASS: package $(basename "$deb")"
