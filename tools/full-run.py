#!/usr/bin/env python3
"""Writes content/replays/full-run.replay: Play on the menu, then each level's own replay shifted
to the replay frame in which that level was loaded in the run.

usage: tools/full-run.py F1 F2 F3 F4 F5
  Fn: the replay frame in which Level n loads in the full run. Find them one at a time: write
  the run with the frames known so far, play it (the FullRun test prints each scene's frame with
  TOLVAREN_TRACE=1) and read off the next.
"""
import pathlib
import sys

REPLAYS = pathlib.Path(__file__).resolve().parent.parent / "content" / "replays"
LEVELS = ["level1", "level2", "level3", "level4", "level5"]
HEADER = """tolvaren replay 1
# The whole game in one run: Play on the menu, then each level's own replay from the frame its
# level was loaded in this run (written by tools/full-run.py). Levels 3 and 5 die once (to
# the chief, to the wolf) and restart, as their own replays do; the last note returns to the
# menu.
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


def main(loads):
    body, end = [], 600
    for level, start in zip(LEVELS, loads):
        events, end = shifted(level, start)
        body += [f"# {level}.replay from frame {start}"] + events
    (REPLAYS / "full-run.replay").write_text(HEADER.format(end=end) + "\n".join(body) + "\n")


if __name__ == "__main__":
    main([int(a) for a in sys.argv[1:]])
