#!/usr/bin/env bash
# Builds the game for the browser into build/web/ (index.html and what it loads) with Debian's
# emscripten. The libraries are built once from Debian's source packages and cached outside the
# clone (tools/web-deps.sh); after that a build takes seconds. Serve the folder with
# tools/serve.py, which sends the precompressed copies written last.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh" "$root/tools/web-packages.txt"
deps="$(bash "$root/tools/web-deps.sh" | tail -n 1)"
build="$root/build/web-cmake"
out="$root/build/web"
# Emscripten's optimiser needs Debian's node modules; the machine's node may not be Debian's.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# The header-only libraries, alone in a folder: the browser build must not see /usr/include.
headers="$build/headers"
mkdir -p "$headers"
for library in nlohmann valijson CLI; do ln -sfn "/usr/include/$library" "$headers/$library"; done

# A new library prefix (another Debian version, another emscripten) invalidates what CMake found
# in the old one.
if [[ -f $build/deps-prefix && $(cat "$build/deps-prefix") != "$deps" ]]; then
    rm -f "$build/CMakeCache.txt"
fi
mkdir -p "$build"
echo "$deps" > "$build/deps-prefix"

# Optimised for size: a phone fetches the whole game before the menu shows, and a frame's work
# (under 2 ms of the 16.7 in headless Chromium on a desktop) leaves room for it.
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DTOLVAREN_TESTS=OFF -DTOLVAREN_BENCH=OFF -DTOLVAREN_TOOLS=OFF \
    -DTOLVAREN_WEB_HEADERS="$headers" -DCMAKE_PREFIX_PATH="$deps" -DCMAKE_FIND_ROOT_PATH="$deps" \
    >/dev/null
cmake --build "$build" --target tolvaren -j "$(nproc)"

mkdir -p "$out"
cp "$build/app/tolvaren.js" "$build/app/tolvaren.wasm" "$build/app/tolvaren.data" \
   "$root/app/web/index.html" "$root/app/web/manifest.webmanifest" "$out/"
mkdir -p "$out/icons"
cp "$root/app/web/icons/"*.png "$out/icons/"

# The worker that keeps the game for playing offline caches these files under a stamp of their
# contents: a new build is a new worker, and its activation drops the old build's cache.
icons=("$root/app/web/icons/"*.png)
offline=(index.html tolvaren.js tolvaren.wasm tolvaren.data manifest.webmanifest "${icons[@]#"$root/app/web/"}")
stamp="$(cd "$out" && sha256sum "${offline[@]}" | sha256sum | cut -c1-16)"
list="$(printf '"%s", ' "${offline[@]}")"
sed -e "s|@STAMP@|$stamp|" -e "s|\"@FILES@\"|${list%, }|" "$root/app/web/sw.js" > "$out/sw.js"

# Last, over everything now in the folder: a brotli and a gzip copy beside each file, for the
# server to send whichever the browser takes (a phone then fetches about a third of the bytes).
# Copies of an older build go first, so none outlives its file.
find "$out" -type f \( -name '*.br' -o -name '*.gz' \) -delete
mapfile -d '' files < <(find "$out" -type f -print0)
for file in "${files[@]}"; do
    brotli --best --force --keep "$file"
    gzip -9 --no-name --force --keep "$file"
done
echo "web build: $out ($(du -sh "$out" | cut -f1)); serve it with: python3 tools/serve.py $out" >&2
