#!/usr/bin/env bash
# The web edition's tests: builds the site (web/build.sh), installs the pinned
# npm packages, writes the native engine's side with web_native_dump from the
# native build NATIVE_BUILD_DIR, and runs the parity, browser, page, arrival,
# comparison, site finishing, development server, nginx and offline tests
# with Node's test runner, whose summary closes the output.
#   bash tests/web/run.sh [NATIVE_BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
native=$(realpath -m "${1:-build}")

site=$(bash web/build.sh build-web)
# npm ci wipes node_modules; only when the lock file changed since.
if [[ ! web/node_modules/.package-lock.json -nt web/package-lock.json ]]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
fi
cmake --build "$native" --target web_native_dump >/dev/null
dump="$native/tests/web-native.json"
"$native/tests/web_native_dump" > "$dump"

BUYQV8_SITE_DIR=$site BUYQV8_NATIVE_DUMP=$dump \
  node --test --test-concurrency=1 tests/web/parity.test.mjs tests/web/browser.test.mjs tests/web/page.test.mjs tests/web/arrival.test.mjs \
    tests/web/comparison.test.mjs tests/web/finish_site.test.mjs tests/web/serve.test.mjs tests/web/nginx.test.mjs tests/web/offline.test.mjs
