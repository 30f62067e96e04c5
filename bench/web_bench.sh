#!/usr/bin/env bash
# The web edition's benchmark (bench/web_bench.mjs): builds the site, installs
# the pinned npm packages and measures in headless Chromium; then the site as
# deployed, through nginx and its service worker (bench/web_deploy_bench.mjs).
# scripts/bench runs it last with the desktop program's start-up median of
# the same run, in milliseconds, for the ratio; on its own it gives no ratio.
#   bash bench/web_bench.sh [DESKTOP_STARTUP_MS]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup bench
site=$(bash web/build.sh build-web)
if [[ ! web/node_modules/.package-lock.json -nt web/package-lock.json ]]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
fi
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
node bench/web_bench.mjs "$site" "${1:-}"
node bench/web_deploy_bench.mjs "$site"
