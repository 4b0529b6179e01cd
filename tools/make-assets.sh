#!/usr/bin/env bash
# Regenerates content/art, content/audio and the installed game's icons (app/web/icons) with our
# own generators. The game only reads the committed output, so run this after changing
# tools/artgen or tools/soundgen and commit both.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh" <(echo optipng)
build="$root/build/assets"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVAREN_TESTS=OFF \
      -DTOLVAREN_BENCH=OFF >/dev/null
cmake --build "$build" --target artgen soundgen
"$build/tools/artgen" "$root/content/art" "$root/app/web/icons"
"$build/tools/soundgen" "$root/content/audio"
# The generator's PNGs recompressed, the same pixels in a fifth fewer bytes: a phone fetches
# every sheet before the menu. Each stays 8-bit RGBA (-nc -nb): a palette would save only a few
# kilobytes and send some sheets down another decoding path than the rest.
optipng -quiet -o2 -nc -nb "$root/content/art/"*.png
