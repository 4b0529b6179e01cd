#!/usr/bin/env bash
# Builds the browser version (tools/web.sh) and plays it in Debian's Chromium, headless, with
# touch events only (tests/web/touch-play.mjs). Screenshots and figures land in build/web-test/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/web.sh"
"$root/tools/install-deps.sh" "$root/tools/web-test-packages.txt"
# Debian's nodejs comes without npm; other builds of node bring their own.
if ! command -v npm >/dev/null; then "$root/tools/install-deps.sh" <(echo npm); fi
cd "$root/tests/web"
npm ci --no-audit --no-fund --loglevel=error
node touch-play.mjs "$root/build/web" "$root/build/web-test"
