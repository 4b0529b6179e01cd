#!/usr/bin/env bash
# Configures and builds one flavour: release (play, benchmarks) or test (sanitizers on).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
flavour="${1:-release}"
jobs="$(nproc)"
case "$flavour" in
    release) args=(-DCMAKE_BUILD_TYPE=Release -DTOLVAREN_TESTS=OFF -DTOLVAREN_BENCH=ON) ;;
    test) args=(-DCMAKE_BUILD_TYPE=Debug -DTOLVAREN_SANITIZE=ON -DTOLVAREN_TESTS=ON -DTOLVAREN_BENCH=OFF) ;;
    *) echo "usage: build.sh release|test" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$flavour" -G Ninja "${args[@]}" >/dev/null
cmake --build "$root/build/$flavour" -j "$jobs"
