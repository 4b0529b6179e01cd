#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it: in a window where there is a display,
# otherwise the headless demo run. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh" release
game="$root/build/release/app/tolvaren"
cd "$root"
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    exec "$game" "$@"
fi
echo "no display: playing the headless demo"
exec "$game" --headless --demo "$@"
