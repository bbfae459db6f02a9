#!/usr/bin/env python3
"""Draws the start dialog's pictures into assets/textures/setup/.

Plain shapes and a 5 x 7 pixel letter face, drawn at the size the dialog
shows and stored at the next power-of-two size; run it again after a change:
    python3 scripts/makesetuppictures.py
"""
import os
import struct
import zlib

from blockletters import LETTERS

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "textures", "setup")


def power_of_two(size):
    result = 1
    while result < size:
        result *= 2
    return result


class Picture:
    def __init__(self, width, height, colour=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [list(colour) for _ in range(width * height)]

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.pixels[y * self.width + x] = list(colour)

    def frame(self, x0, y0, x1, y1, colour, thickness=1):
        self.fill(x0, y0, x1, y0 + thickness, colour)
        self.fill(x0, y1 - thickness, x1, y1, colour)
        self.fill(x0, y0, x0 + thickness, y1, colour)
        self.fill(x1 - thickness, y0, x1, y1, colour)

    def text(self, x, y, words, colour, scale=2):
        for letter in words:
            rows = LETTERS[letter]
            for row, line in enumerate(rows):
                for column, dot in enumerate(line):
                    if dot == "#":
                        self.fill(x + column * scale, y + row * scale, x + (column + 1) * scale,
                                  y + (row + 1) * scale, colour)
            x += 6 * scale

    def save(self, name):
        # Textures get mipmaps, which need power-of-two sizes: the drawing is
        # stretched onto the next one, and the widget stretches it back.
        width, height = power_of_two(self.width), power_of_two(self.height)
        rows = []
        for y in range(height):
            source = self.pixels[(y * self.height // height) * self.width:][:self.width]
            rows.append(b"\0" + bytes(c for x in range(width) for c in source[x * self.width // width]))
        raw = b"".join(rows)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(os.path.join(OUT, name), "wb") as out:
            out.write(png)


CARD = (34, 46, 62, 255)
PAPER = (226, 220, 200, 255)
INK = (240, 236, 220, 255)
BRIGHT = (255, 210, 90, 255)
CLEAR = (0, 0, 0, 0)
# The choices and their lists are 150 wide and start half way across the
# 300 wide card: their pictures end this far in, inside the card's frame.
FIELD = 142


WORDS = {
    "en": {"resolution": "RESOLUTION", "quality": "QUALITY", "language": "LANGUAGE", "fullscreen": "FULL SCREEN",
           "vsync": "VSYNC", "showagain": "SHOW AGAIN", "start": "START", "quit": "QUIT"},
    "de": {"resolution": "AUFLÖSUNG", "quality": "QUALITÄT", "language": "SPRACHE", "fullscreen": "VOLLBILD",
           "vsync": "VSYNC", "showagain": "WIEDER ZEIGEN", "start": "STARTEN", "quit": "BEENDEN"},
}


def label(name, words, width=150, height=19, colour=INK):
    picture = Picture(width, height)
    picture.text(8, (height - 14) // 2, words, colour)
    picture.save(name)


def check_box(prefix, words):
    for state, mark in (("n_on", True), ("n_off", False)):
        picture = Picture(300, 19)
        picture.text(8, 2, words, INK)
        picture.frame(268, 2, 284, 18, INK)
        if mark:
            picture.fill(271, 5, 281, 15, BRIGHT)
        picture.save(prefix + state + ".png")


def button(prefix, words):
    for state, colour in (("n", INK), ("a", BRIGHT)):
        picture = Picture(150, 38)
        picture.frame(10, 6, 140, 32, colour, 2)
        picture.text(75 - len(words) * 6, 12, words, colour)
        picture.save(prefix + state + ".png")


def arrow(name, up, colour):
    picture = Picture(20, 20)
    for row in range(8):
        y = 6 + row if up else 13 - row
        picture.fill(10 - row, y, 10 + row, y + 1, colour)
    picture.save(name)


def main():
    os.makedirs(OUT, exist_ok=True)
    card = Picture(300, 300, CARD)
    card.frame(0, 0, 300, 300, PAPER, 3)
    card.text(60, 30, "PEBBLEWICK", BRIGHT, 3)
    card.save("setupdialog_card.png")
    # The choices show their values in the GUI's black text on this light strip.
    strip = Picture(150, 14)
    strip.fill(0, 0, FIELD, 14, PAPER)
    strip.save("empty.png")

    stripes = Picture(150, 32)
    for y in range(32):
        stripes.fill(0, y, FIELD, y + 1, PAPER if (y // 16) % 2 == 0 else (206, 200, 180, 255))
    stripes.save("setup_streifen.png")
    line = Picture(16, 12)
    line.fill(0, 5, 16, 7, CARD)
    line.save("setup_streifenlinie.png")
    marker = Picture(150, 16)
    marker.fill(0, 0, FIELD, 16, (255, 210, 90, 160))
    marker.save("setup_streifen_marker.png")
    arrow("setup_scrollup_n.png", True, CARD)
    arrow("setup_scrollup_a.png", True, (200, 120, 20, 255))
    arrow("setup_scrolldown_n.png", False, CARD)
    arrow("setup_scrolldown_a.png", False, (200, 120, 20, 255))

    clip = Picture(150, 38)
    clip.frame(0, 10, FIELD, 28, PAPER, 1)
    clip.save("setup_paperclip.png")
    # The worded pictures, once per language with texts; the dialog shows
    # those of the language the settings name ("de_" before the file name).
    # A language keeps the English picture where its word is the same.
    pictures = [(label, "setup_resolution_n.png", "resolution"), (label, "setup_quality.png", "quality"),
                (label, "setup_language_n.png", "language"), (check_box, "setup_fullscr_", "fullscreen"),
                (check_box, "setup_vsync_", "vsync"), (check_box, "setup_showagain_", "showagain"),
                (button, "setup_startgame_", "start"), (button, "setup_quit_", "quit")]
    for language, words in WORDS.items():
        for draw, name, key in pictures:
            if language == "en":
                draw(name, words[key])
            elif words[key] != WORDS["en"][key]:
                draw(language + "_" + name, words[key])

    pointer = Picture(32, 32)
    for row in range(16):
        pointer.fill(0, row, row // 2 + 1, row + 1, INK)
    pointer.frame(0, 0, 2, 16, CARD)
    pointer.save("mauszeiger_32x32.png")


if __name__ == "__main__":
    main()
