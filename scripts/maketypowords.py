#!/usr/bin/env python3
"""Writes the pop-up words' models into assets/typo/.

Each word is built from a 5 x 7 block letter face: one quad per run of lit
cells in a row, so the word's material draws the letters and not a plate
behind them. The model is centred on the origin, 0.8 high, facing +z; run it
again after a change:
    python3 scripts/maketypowords.py
"""
import os

from blockletters import LETTERS

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "typo")


# Model name, the letters it shows.
WORDS = {
    "bam": "BAM", "dottieattention": "!", "dottieskull": "*", "fizzle": "FIZZLE", "gameover": "GAME OVER",
    "genash": "GENASH", "gnirsh": "GNIRSH", "gunno": "GUNNO", "kicko": "KICKO", "pok": "POK", "pound": "POUND",
    "pseeow": "PSEEOW", "saved": "SAVED", "smash": "SMASH", "smurtle": "SMURTLE", "smush": "SMUSH",
    "souse": "SOUSE", "spak": "SPAK", "zot": "ZOT",
}

HEIGHT = 0.8
CELL = HEIGHT / 7


def runs(word):
    """(column, row, length) of every run of lit cells, rows from the top."""
    found = []
    for row in range(7):
        line = "".join(LETTERS[letter][row] + " " for letter in word)
        column = 0
        while column < len(line):
            if line[column] == "#":
                start = column
                while column < len(line) and line[column] == "#":
                    column += 1
                found.append((start, row, column - start))
            else:
                column += 1
    return found


def write(name, word):
    columns = len(word) * 6 - 1
    left = -columns * CELL / 2
    lines = ["# The pop-up word \"%s\": its letters, one quad per run of a row, facing +z." % name, "o " + name]
    corners = []
    faces = []
    for column, row, length in runs(word):
        x0, x1 = left + column * CELL, left + (column + length) * CELL
        y1 = HEIGHT / 2 - row * CELL
        y0 = y1 - CELL
        base = len(corners)
        corners += [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
        faces.append((base + 1, base + 2, base + 3))
        faces.append((base + 1, base + 3, base + 4))
    lines += ["v %.4f %.4f 0.0" % corner for corner in corners]
    lines += ["vt %.4f %.4f" % ((x - left) / (columns * CELL), (y + HEIGHT / 2) / HEIGHT) for x, y in corners]
    lines.append("vn 0.0 0.0 1.0")
    for a, b, c in faces:
        lines.append("f %d/%d/1 %d/%d/1 %d/%d/1" % (a, a, b, b, c, c))
    with open(os.path.join(OUT, name + ".obj"), "w") as out:
        out.write("\n".join(lines) + "\n")


def main():
    for name, word in WORDS.items():
        write(name, word)


if __name__ == "__main__":
    main()
