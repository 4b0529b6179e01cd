#!/usr/bin/env bash
# Soak test: every scene in turn under the sanitizer build, driven by seeded random input (the
# player's keys, Escape, and touches and clicks all over the screen, so the menu buttons get
# pressed), for a chosen length of game time. Prints each run's memory at its start and end.
# Usage: tools/soak.sh [MINUTES_PER_SCENE] [SEED] [SCENE ...]   (defaults: 30, 1, every scene)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes="${1:-30}"
seed="${2:-1}"
shift $(($# > 2 ? 2 : $#))
game="$root/build/test/app/tolvaren"
[[ -x "$game" ]] || "$root/tools/build.sh" test >/dev/null
out="$root/build/soak"
mkdir -p "$out"
frames=$((minutes * 60 * 60))

scenes=("$@")
if ((${#scenes[@]} == 0)); then
    mapfile -t scenes < <(grep -o '"[^"]*": *"scenes/[^"]*"' "$root/content/scenes.json" | cut -d'"' -f2)
fi

# One input change every few frames: keys held and let go, Escape, touches and clicks.
make_replay() {
    local scene="$1" file="$2" runSeed="$3"
    awk -v seed="$runSeed" -v scene="$scene" -v frames="$frames" 'BEGIN {
        srand(seed);
        n = split("D A Space E F B W Escape", keys, " ");
        print "tolvaren replay 1"; print "scene " scene; print "end " frames;
        for (f = 1; f < frames; f += 1 + int(rand() * 20)) {
            r = rand(); x = int(rand() * 1920); y = int(rand() * 1080);
            if (r < 0.6) print f, "key", keys[1 + int(rand() * n)], (rand() < 0.5 ? "down" : "up");
            else if (r < 0.8) { print f, "touch 1 began", x, y; print f + 1, "touch 1 ended", x, y; f += 1 }
            else { print f, "mouse down", x, y; print f + 1, "mouse up", x, y; f += 1 }
        }
    }' > "$file"
}

rss() { awk '/VmRSS/ {print $2}' "/proc/$1/status" 2>/dev/null || true; }

# A scene runs again, with the next seed, whenever the input quits the game early (the menu's
# quit button), until it has covered the whole length.
for scene in "${scenes[@]}"; do
    covered=0 runs=0 first="" last="" reports=0 status=0 summary=""
    while ((covered < frames)); do
        replay="$out/${scene// /_}.replay"
        make_replay "$scene" "$replay" $((seed + runs))
        log="$out/${scene// /_}.log"
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --headless --replay "$replay" \
            --content "$root/content" >"$log" 2>&1 &
        pid=$!
        polls=0
        # "Start" is two seconds in, once the content is loaded and the scene runs.
        while kill -0 "$pid" 2>/dev/null; do
            now="$(rss "$pid")"
            if [[ -n "$now" ]]; then
                ((polls == 4)) && [[ -z "$first" ]] && first="$now"
                last="$now"
            fi
            polls=$((polls + 1))
            sleep 0.5
        done
        wait "$pid" || status=$?
        summary="$(grep -E '^headless: scene' "$log" | tail -1 || true)"
        ran="$(sed -E 's/.*, ([0-9]+) frames,.*/\1/' <<<"$summary")"
        [[ "$ran" =~ ^[0-9]+$ ]] || ran=0
        ((covered += ran > 0 ? ran : 1))
        reports=$((reports + $(grep -c -E 'ERROR: AddressSanitizer|runtime error' "$log" || true)))
        runs=$((runs + 1))
        ((status == 0)) || break
    done
    echo "soak: $scene: $runs runs, $covered frames ($((covered / 3600)) min of game time)," \
         "exit $status, memory ${first:-?} kB at start, ${last:-?} kB at end, sanitizer reports $reports"
done
