#!/usr/bin/env bash
# Regenerates content/art and content/audio with our own generators. The game only reads the
# committed output, so run this after changing tools/artgen or tools/soundgen and commit both.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/assets"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVAREN_TESTS=OFF \
      -DTOLVAREN_BENCH=OFF >/dev/null
cmake --build "$build" --target artgen soundgen
"$build/tools/artgen" "$root/content/art"
"$build/tools/soundgen" "$root/content/audio"
