#!/usr/bin/env python3
"""Writes content/replays/full-run.replay: Play on the menu, then each level's own replay shifted
to the replay frame in which that level was loaded in the run.

usage: tools/full-run.py [GAME]
  GAME: the game's executable (default build/release/app/tolvaren). The frames are found by
  playing: the run is written with the levels found so far and played headless, and the frame
  in which the next level first loads is read off the game's progress lines, one level at a time.
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
REPLAYS = ROOT / "content" / "replays"
RUN = REPLAYS / "full-run.replay"
LEVELS = ["level1", "level2", "level3", "level4", "level5"]
HEADER = """tolvaren replay 1
# The whole game in one run: Play on the menu, then each level's own replay from the frame its
# level was loaded in this run (written by tools/full-run.py). Level 3 dies once to the chief
# and restarts, as its own replay does; Level 5's last note plays the ending, which returns to
# the menu.
scene MainMenu
end {end}
60 key Return down
62 key Return up
"""


def shifted(level, start):
    events, end = [], start
    for line in (REPLAYS / f"{level}.replay").read_text().splitlines():
        line = line.strip()
        if line.startswith("end "):
            end = start + int(line.split()[1])
        elif line[:1].isdigit():
            frame, rest = line.split(" ", 1)
            events.append(f"{int(frame) + start} {rest}")
    return events, end


def write(loads):
    body, end = [], 600
    for level, start in zip(LEVELS, loads):
        events, end = shifted(level, start)
        body += [f"# {level}.replay from frame {start}"] + events
    RUN.write_text(HEADER.format(end=end) + "\n".join(body) + "\n")


def first_load(game, scene):
    """The frame in which `scene` first loads when the run as written is played."""
    out = subprocess.run([game, "--headless", "--content", str(ROOT / "content"), "--replay", str(RUN)],
                         capture_output=True, text=True, check=True).stdout
    for frame, name in re.findall(r'^headless: frame (\d+): scene "([^"]*)"', out, re.MULTILINE):
        if name == scene:
            return int(frame)
    sys.exit(f"full-run: {scene} never loads; the run so far ends in:\n{out[-600:]}")


def main(game):
    loads = []
    for number in range(1, len(LEVELS) + 1):
        write(loads)
        loads.append(first_load(game, f"Level {number}"))
        print(f"Level {number} loads in frame {loads[-1]}")
    write(loads)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build" / "release" / "app" / "tolvaren"))
