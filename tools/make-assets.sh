#!/usr/bin/env bash
# Regenerates content/art, content/audio and the installed game's icons (app/web/icons) with our
# own generators. The game only reads the committed output, so run this after changing
# tools/artgen or tools/soundgen and commit both.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/assets"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVAREN_TESTS=OFF \
      -DTOLVAREN_BENCH=OFF >/dev/null
cmake --build "$build" --target artgen soundgen
"$build/tools/artgen" "$root/content/art" "$root/app/web/icons"
"$build/tools/soundgen" "$root/content/audio"
