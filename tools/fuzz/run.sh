#!/bin/sh
# Builds a libFuzzer harness with clang (AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs it.  Usage: tools/fuzz/run.sh [level|replay] [RUNS] [extra libFuzzer flags]
#   level   any bytes as a scene, template, project or scene list, built with physics and
#           animation and run for a few frames (the default)
#   replay  any bytes as an input replay, played for a few frames
# RUNS defaults to 1000000 executions (per worker with -workers=N). Findings land in
# build/fuzz/findings/.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/build/fuzz"
target=level
case "${1:-}" in level|replay) target=$1; shift ;; esac
runs=${1:-1000000}
[ $# -gt 0 ] && shift
mkdir -p "$out/corpus-$target" "$out/findings" "$out/obj"

cxx=clang++-14
command -v "$cxx" >/dev/null 2>&1 || cxx=clang++
flags="-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$root"
flags="$flags -DTOLVAREN_SOURCE_DIR=\"$root\" $(pkg-config --cflags sdl2)"

case "$target" in
    level) sources="$root/platform/*.cpp $root/platform/level/*.cpp $root/platform/physics/*.cpp
                    $root/platform/animation/*.cpp $root/tests/level/LevelTestKinds.cpp"
           libs="-lbox2d" ;;
    replay) sources="$root/platform/*.cpp $root/platform/replay/Replay.cpp $root/platform/input/Input.cpp"
            libs="$(pkg-config --libs sdl2)" ;;
esac

# Object files are rebuilt only when their source is newer.
objects=""
for src in $sources "$root/tools/fuzz/${target}_fuzzer.cpp"; do
    obj="$out/obj/$(echo "$src" | sed "s|$root/||; s|/|_|g").o"
    if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ]; then
        echo "compiling ${src#$root/}"
        # The harness gets the fuzzer's main; the libraries only its instrumentation.
        case "$src" in
            */*_fuzzer.cpp) $cxx $flags -c "$src" -o "$obj" ;;
            *) $cxx $(echo "$flags" | sed 's/fuzzer,/fuzzer-no-link,/') -c "$src" -o "$obj" ;;
        esac
    fi
    objects="$objects $obj"
done
# Headers change too: relink always (cheap).
$cxx $flags $objects $libs -o "$out/${target}_fuzzer"

# Seeds: every file of the kind the repository has.
case "$target" in
    level) find "$root/tests/level/fixtures" "$root/content" -name '*.json' -exec cp {} "$out/corpus-$target/" \; ;;
    replay) find "$root/content/replays" "$root/tests" -name '*.replay' -exec cp {} "$out/corpus-$target/" \; ;;
esac

cd "$out"
"./${target}_fuzzer" -runs="$runs" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$out/findings/" -print_final_stats=1 "$@" "corpus-$target"
