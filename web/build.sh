#!/usr/bin/env bash
# Builds the web edition into BUILD_DIR (default build-web) with emscripten's
# toolchain over the project's own CMakeLists, and prints the site's folder,
# BUILD_DIR/web/site. Run from anywhere; the packages come from
# `scripts/setup web`.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
# Debian's emscripten finds its acorn module only through NODE_PATH.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
if [[ ! -f "$build/build.ninja" ]]; then
  emcmake cmake -S . -B "$build" -G Ninja -DBUYQV8_BUILD_WEB=ON -DBUYQV8_BUILD_UI=OFF -DBUILD_TESTING=OFF \
    -DBUYQV8_WARNINGS_AS_ERRORS=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" >&2
echo "$PWD/$build/web/site"
