#!/bin/sh
# Builds the level loader's libFuzzer harness with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it.  Usage: tools/fuzz/run.sh [RUNS] [extra libFuzzer flags]
# RUNS defaults to 1000000 executions. Findings land in build/fuzz/findings/.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/build/fuzz"
runs=${1:-1000000}
[ $# -gt 0 ] && shift
mkdir -p "$out/corpus" "$out/findings" "$out/obj"

cxx=clang++-14
command -v "$cxx" >/dev/null 2>&1 || cxx=clang++
flags="-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$root"
flags="$flags -DTOLVAREN_SOURCE_DIR=\"$root\""

# Object files are rebuilt only when their source is newer.
objects=""
for src in "$root"/platform/*.cpp "$root"/platform/level/*.cpp "$root"/platform/physics/*.cpp \
           "$root"/tests/level/LevelTestKinds.cpp \
           "$root"/tools/fuzz/level_fuzzer.cpp; do
    obj="$out/obj/$(echo "$src" | sed "s|$root/||; s|/|_|g").o"
    if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ]; then
        echo "compiling ${src#$root/}"
        # The harness gets the fuzzer's main; the libraries only its instrumentation.
        case "$src" in
            */level_fuzzer.cpp) $cxx $flags -c "$src" -o "$obj" ;;
            *) $cxx $(echo "$flags" | sed 's/fuzzer,/fuzzer-no-link,/') -c "$src" -o "$obj" ;;
        esac
    fi
    objects="$objects $obj"
done
# Headers change too: relink always (cheap).
$cxx $flags $objects -lbox2d -o "$out/level_fuzzer"

# Seeds: every level data file the repository has.
find "$root/tests/level/fixtures" "$root/content" -name '*.json' -exec cp {} "$out/corpus/" \;

cd "$out"
./level_fuzzer -runs="$runs" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$out/findings/" -print_final_stats=1 "$@" corpus
