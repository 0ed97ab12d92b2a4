#!/usr/bin/env python3
"""Writes candidate built-in puzzles: a layout of short runs of colours
hanging from the top row and a list of coming balls drawn from the colours
in the layout. Deterministic for a given difficulty, level and attempt.

usage: puzzlegen.py DIFFICULTY LEVEL ATTEMPT OUT_FOLDER
prints the file name written."""
import os
import random
import sys

NAMES = ("EASY", "MEDIUM", "HARD")
ROWS = 14
COLUMNS = 22


def params(difficulty, level):
    # Each difficulty starts a little above the last and climbs along its list.
    step = level / 11.0
    width = (9, 11, 13)[difficulty] + 2 * int(step * 3 + 0.5)
    colours = (3, 4, 5)[difficulty] + int(step * 1.99)
    rows = (2, 3, 3)[difficulty] + int(step * 2.99)
    move_down = (2, 4, 3)[difficulty] + int(step * 4)
    slack = (1.6, 1.35, 1.3)[difficulty] - 0.15 * step
    return min(width, 22), colours, min(rows, 8), move_down, slack


def generate(difficulty, level, attempt):
    rng = random.Random(difficulty * 1000003 + level * 1009 + attempt)
    width, colours, rows, move_down, slack = params(difficulty, level)
    cells = [[-1] * ROWS for _ in range(COLUMNS)]
    inner = list(range(1, width - 1))
    for r in range(rows):
        c = 1
        while c < width - 1:
            colour = rng.randrange(colours)
            run = rng.choice((1, 2, 2, 3))
            for _ in range(run):
                if c < width - 1:
                    cells[c][r] = colour
                    c += 1
    present = sorted({cells[c][r] for c in inner for r in range(rows)})
    count = len(inner) * rows
    balls = max(1, min(50, int(count * slack / 2.0)))
    next_balls = [rng.choice(present) for _ in range(balls)] + [0] * (50 - balls)
    name = "%s_%02d" % (NAMES[difficulty], level + 1)
    lines = [
        "VERSION: 2.00",
        "TYPE: 2",
        "WIDTH: %d" % width,
        "NUM_BALL_TYPES: %d" % colours,
        "NUM_NEXT_BALLS: %d" % balls,
        "NEXT_BALLS_TYPES: " + "".join("%d " % b for b in next_balls),
        "MOVE_DOWN_AMOUNT: %d" % move_down,
        "REMOVE_UP_AMOUNT: %d" % 2,
        "FALL_UP_AMOUNT: %d" % 3,
        "ARCADE_LAND_UP_AMOUNT: 0",
        "DIFFICULTY: %d" % difficulty,
        "LEVEL: %d" % (level + 1),
    ]
    for r in range(ROWS):
        lines.append("%02d: " % r + "".join("%d " % cells[c][r] for c in range(COLUMNS)))
    return name, "".join(line + "\r\n" for line in lines)


def main():
    difficulty, level, attempt = (int(a) for a in sys.argv[1:4])
    name, text = generate(difficulty, level, attempt)
    path = os.path.join(sys.argv[4], name.lower() + ".bpz")
    with open(path, "w", newline="") as f:
        f.write(text)
    print(path)


if __name__ == "__main__":
    main()
