#!/usr/bin/env bash
# The catalogue of the terminal texts is whole: lupdate, run over the
# sources as the build's buyqv8_app_lupdate target runs it but on a copy,
# finds no text the catalogue lacks, none it keeps that the sources no longer
# have, and changes nothing; lrelease finds every text translated.
#   catalogue_test.sh <lupdate> <lrelease> <catalogue.ts> <lupdate option>... -- <source>...
set -uo pipefail

usage="usage: $0 <lupdate> <lrelease> <catalogue.ts> <lupdate option>... -- <source>..."
lupdate=${1:?$usage} lrelease=${2:?$usage} catalogue=${3:?$usage}
shift 3
options=()
while (($#)) && [[ $1 != -- ]]; do options+=("$1"); shift; done
(($#)) || { echo "$usage" >&2; exit 1; }
shift
(($#)) || { echo "no sources" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/buyqv8-catalogue.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  failures=$((failures + 1))
  echo "FAIL: $1"
  [[ -n ${2:-} ]] && cat "$2"
}

# lupdate on a copy of the same name: it reports the texts it found, new and
# already there, and any it removed; nothing else is expected.
copy="$work/$(basename "$catalogue")"
cp "$catalogue" "$copy"
if ! "$lupdate" "${options[@]}" "$@" -ts "$copy" >"$work/lupdate.log" 2>&1; then
  fail "lupdate failed" "$work/lupdate.log"
else
  found=$(sed -n 's/^ *Found \([0-9]*\) source text(s) (0 new and \1 already existing)$/\1/p' "$work/lupdate.log")
  other=$(grep -v -e "^Updating '.*'\.\.\.$" -e '^ *Found [0-9]* source text(s) (0 new and [0-9]* already existing)$' \
          "$work/lupdate.log")
  if [[ -z $found || $found -eq 0 || -n $other ]]; then
    fail "lupdate's report: texts missing from the catalogue, texts the sources no longer have, or a warning" \
         "$work/lupdate.log"
  fi
  diff -u "$catalogue" "$copy" >"$work/diff" || fail "the catalogue is not what lupdate makes of the sources" "$work/diff"
fi

# lrelease: every text finished, none left out for want of a translation.
if ! "$lrelease" "$catalogue" -qm "$work/catalogue.qm" >"$work/lrelease.log" 2>&1; then
  fail "lrelease failed" "$work/lrelease.log"
else
  released=$(sed -n 's/^ *Generated \([0-9]*\) translation(s) (\1 finished and 0 unfinished)$/\1/p' "$work/lrelease.log")
  if [[ -z $released ]] || [[ -n ${found:-} && $released != "$found" ]] || grep -q 'Ignored' "$work/lrelease.log"; then
    fail "lrelease's report: untranslated or unfinished texts (lupdate found ${found:-none})" "$work/lrelease.log"
  fi
fi

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "PASS: $found texts, every one translated"
