#!/bin/bash
# Regenerate the BuyQV8 application icon PNGs from the SVG sources: the
# desktop's sizes and the web app's 192 and 512 px (its manifest).
# Needs rsvg-convert (Debian package librsvg2-bin); uses optipng (package optipng) if present, keeping 8-bit RGBA.
set -euo pipefail
cd "$(dirname "$0")"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert not found: apt-get install librsvg2-bin" >&2; exit 1; }
render() { rsvg-convert -f png -w "$2" -h "$2" "$1" -o "buyqv8-$2.png"; }
render buyqv8-16.svg 16   # hand-tuned small versions
render buyqv8-24.svg 24
for size in 32 48 192 256 512; do render buyqv8.svg "$size"; done
if command -v optipng >/dev/null; then optipng -quiet -o7 -nc -nb -strip all buyqv8-*.png; fi
