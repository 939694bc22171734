#!/usr/bin/python3
"""Draws the home-screen pictures that ship with the Showcase: the two app-icon atlases (grids of
square app tiles in the order the home screens cut them) and the default wallpaper. The tiles are
our own simple designs: a coloured plate with a plain geometric glyph.

Run from the repository root: scripts/generate_appicon_showcase_pictures.py
Needs Pillow (Debian: python3-pil).
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "appicon_showcase")
SS = 4  # supersampling for smooth edges

# name -> (top colour, bottom colour, glyph, glyph colour)
TILES = {
    "FaceTime": ("#4BE37A", "#16B84B", "camera", "#FFFFFF"),
    "Calendar": ("#FFFFFF", "#F1F1F1", "calendar", "#F0443A"),
    "Photos": ("#FFFFFF", "#F4F4F4", "petals", None),
    "Camera": ("#D9DCE0", "#9EA3AA", "lens", "#2B2E33"),
    "Mail": ("#4FB3FF", "#1A6EF0", "envelope", "#FFFFFF"),
    "Notes": ("#FFFFFF", "#F7F3E6", "lines", "#F5C443"),
    "Reminders": ("#FFFFFF", "#F4F4F4", "dots", None),
    "Clock": ("#1E1E1F", "#0B0B0C", "clock", "#FFFFFF"),
    "News": ("#FF5A6A", "#F0294A", "fold", "#FFFFFF"),
    "TV": ("#2B2B2E", "#0E0E10", "screen", "#FFFFFF"),
    "Games": ("#FF7AC8", "#7A5CFF", "stick", "#FFFFFF"),
    "App Store": ("#3FC2FF", "#1777F2", "triangle", "#FFFFFF"),
    "Maps": ("#9BE08A", "#5DBB63", "pin", "#F0443A"),
    "Health": ("#FFFFFF", "#F4F4F4", "heart", "#FF375F"),
    "Wallet": ("#1C1C1E", "#000000", "cards", None),
    "Settings": ("#A9AEB5", "#747980", "gear", "#E9EAEC"),
    "Phone": ("#5EE87F", "#20C04A", "handset", "#FFFFFF"),
    "Safari": ("#FFFFFF", "#EDEFF2", "compass", "#1E88F5"),
    "Messages": ("#6BEA82", "#22C04C", "bubble", "#FFFFFF"),
    "Music": ("#FF6D82", "#F8344F", "note", "#FFFFFF"),
    "Finder": ("#7FD0FF", "#1E86F0", "face", "#FFFFFF"),
    "Apps": ("#F3A3FF", "#6C63FF", "grid", "#FFFFFF"),
    "Contacts": ("#D8D5CF", "#B3AEA6", "person", "#6E6A63"),
    "iPhone Mirroring": ("#E9EBEF", "#C4C8CF", "device", "#3A3D42"),
    "System Settings": ("#A9AEB5", "#6E737A", "gear", "#E9EAEC"),
    "Downloads": ("#62B9FF", "#2E7CF6", "arrow", "#FFFFFF"),
    "Trash": ("#E6E8EC", "#B9BDC4", "bin", "#7E838B"),
}

IPHONE = ["FaceTime", "Calendar", "Photos", "Camera", "Mail", "Notes", "Reminders", "Clock", "News", "TV",
          "Games", "App Store", "Maps", "Health", "Wallet", "Settings", "Phone", "Safari", "Messages", "Music"]
MAC = ["Finder", "Apps", "Safari", "Messages", "Mail", "Maps", "Photos", "FaceTime", "Phone", "Calendar",
       "Contacts", "Reminders", "Notes", "TV", "Music", "Games", "App Store", "iPhone Mirroring", "System Settings",
       "Downloads", "Trash"]


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def vertical_gradient(size, top, bottom):
    top, bottom = rgb(top), rgb(bottom)
    column = Image.new("RGB", (1, size))
    for y in range(size):
        t = y / max(1, size - 1)
        column.putpixel((0, y), tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    return column.resize((size, size))


def glyph(d, kind, s, colour):
    """Draws a glyph centred in an s x s box."""
    c = rgb(colour) if colour else None
    m = s / 2
    u = s / 100.0
    if kind == "camera":
        d.rounded_rectangle([22 * u, 34 * u, 64 * u, 66 * u], radius=8 * u, fill=c)
        d.polygon([(64 * u, 50 * u), (80 * u, 36 * u), (80 * u, 64 * u)], fill=c)
    elif kind == "calendar":
        d.rectangle([0, 0, s, 24 * u], fill=c)
        for i in range(3):
            for j in range(4):
                x, y = 22 * u + j * 16 * u, 38 * u + i * 16 * u
                d.ellipse([x, y, x + 9 * u, y + 9 * u], fill=(60, 60, 64))
    elif kind == "petals":
        colours = ["#FF9F0A", "#FFD60A", "#30D158", "#64D2FF", "#0A84FF", "#BF5AF2", "#FF375F", "#FF453A"]
        for i, col in enumerate(colours):
            a = i * math.pi / 4
            cx, cy = m + math.cos(a) * 18 * u, m + math.sin(a) * 18 * u
            d.ellipse([cx - 14 * u, cy - 14 * u, cx + 14 * u, cy + 14 * u], fill=rgb(col) + (200,))
    elif kind == "lens":
        d.ellipse([22 * u, 22 * u, 78 * u, 78 * u], fill=c)
        d.ellipse([34 * u, 34 * u, 66 * u, 66 * u], fill=(70, 90, 130))
        d.ellipse([42 * u, 40 * u, 50 * u, 48 * u], fill=(220, 230, 255))
    elif kind == "envelope":
        d.rounded_rectangle([18 * u, 30 * u, 82 * u, 70 * u], radius=5 * u, fill=c)
        d.line([(20 * u, 32 * u), (50 * u, 54 * u), (80 * u, 32 * u)], fill=(30, 110, 240), width=int(4 * u))
    elif kind == "lines":
        d.rectangle([0, 0, s, 22 * u], fill=c)
        for i in range(4):
            y = 38 * u + i * 14 * u
            d.line([(16 * u, y), (84 * u, y)], fill=(200, 200, 200), width=int(2.5 * u))
    elif kind == "dots":
        for i, col in enumerate(["#0A84FF", "#FF453A", "#FF9F0A"]):
            y = 28 * u + i * 22 * u
            d.ellipse([18 * u, y, 32 * u, y + 14 * u], fill=rgb(col))
            d.line([(40 * u, y + 7 * u), (82 * u, y + 7 * u)], fill=(190, 190, 190), width=int(3 * u))
    elif kind == "clock":
        d.ellipse([12 * u, 12 * u, 88 * u, 88 * u], fill=c)
        d.line([(m, m), (m, 26 * u)], fill=(20, 20, 20), width=int(4 * u))
        d.line([(m, m), (70 * u, 60 * u)], fill=(20, 20, 20), width=int(4 * u))
        d.line([(m, m), (34 * u, 70 * u)], fill=(255, 149, 0), width=int(2 * u))
    elif kind == "fold":
        d.polygon([(24 * u, 24 * u), (50 * u, 44 * u), (50 * u, 80 * u), (24 * u, 60 * u)], fill=c)
        d.polygon([(76 * u, 24 * u), (50 * u, 44 * u), (50 * u, 80 * u), (76 * u, 60 * u)], fill=c + (170,))
    elif kind == "screen":
        d.rounded_rectangle([18 * u, 28 * u, 82 * u, 66 * u], radius=6 * u, outline=c, width=int(5 * u))
        d.line([(40 * u, 76 * u), (60 * u, 76 * u)], fill=c, width=int(5 * u))
    elif kind == "stick":
        d.rounded_rectangle([16 * u, 36 * u, 84 * u, 68 * u], radius=16 * u, fill=c)
        d.ellipse([26 * u, 46 * u, 38 * u, 58 * u], fill=(122, 92, 255))
        d.ellipse([62 * u, 46 * u, 74 * u, 58 * u], fill=(255, 122, 200))
    elif kind == "triangle":
        w = int(7 * u)
        d.line([(34 * u, 74 * u), (58 * u, 26 * u)], fill=c, width=w)
        d.line([(66 * u, 74 * u), (42 * u, 26 * u)], fill=c, width=w)
        d.line([(26 * u, 60 * u), (74 * u, 60 * u)], fill=c, width=w)
    elif kind == "pin":
        d.rectangle([0, 56 * u, s, 64 * u], fill=(250, 215, 90))
        d.rectangle([40 * u, 0, 48 * u, s], fill=(255, 255, 255))
        d.ellipse([36 * u, 22 * u, 64 * u, 50 * u], fill=c)
        d.polygon([(38 * u, 42 * u), (62 * u, 42 * u), (50 * u, 64 * u)], fill=c)
    elif kind == "heart":
        d.ellipse([24 * u, 28 * u, 52 * u, 56 * u], fill=c)
        d.ellipse([48 * u, 28 * u, 76 * u, 56 * u], fill=c)
        d.polygon([(25 * u, 47 * u), (75 * u, 47 * u), (50 * u, 76 * u)], fill=c)
    elif kind == "cards":
        for i, col in enumerate(["#34C759", "#FF9F0A", "#FF453A", "#0A84FF"]):
            y = 24 * u + i * 10 * u
            d.rounded_rectangle([16 * u, y, 84 * u, y + 30 * u], radius=5 * u, fill=rgb(col))
    elif kind == "gear":
        for i in range(8):
            a = i * math.pi / 4
            x, y = m + math.cos(a) * 30 * u, m + math.sin(a) * 30 * u
            d.ellipse([x - 9 * u, y - 9 * u, x + 9 * u, y + 9 * u], fill=c)
        d.ellipse([22 * u, 22 * u, 78 * u, 78 * u], fill=c)
        d.ellipse([38 * u, 38 * u, 62 * u, 62 * u], fill=(110, 115, 122))
    elif kind == "handset":
        d.rounded_rectangle([30 * u, 24 * u, 46 * u, 48 * u], radius=6 * u, fill=c)
        d.rounded_rectangle([54 * u, 54 * u, 78 * u, 70 * u], radius=6 * u, fill=c)
        d.line([(38 * u, 44 * u), (58 * u, 62 * u)], fill=c, width=int(10 * u))
    elif kind == "compass":
        d.ellipse([14 * u, 14 * u, 86 * u, 86 * u], fill=c)
        d.polygon([(m, m), (68 * u, 30 * u), (56 * u, 56 * u)], fill=(255, 59, 48))
        d.polygon([(m, m), (32 * u, 70 * u), (44 * u, 44 * u)], fill=(255, 255, 255))
    elif kind == "bubble":
        d.ellipse([16 * u, 22 * u, 84 * u, 74 * u], fill=c)
        d.polygon([(24 * u, 62 * u), (18 * u, 80 * u), (40 * u, 68 * u)], fill=c)
    elif kind == "note":
        d.line([(42 * u, 28 * u), (42 * u, 66 * u)], fill=c, width=int(6 * u))
        d.line([(66 * u, 22 * u), (66 * u, 60 * u)], fill=c, width=int(6 * u))
        d.polygon([(39 * u, 26 * u), (69 * u, 18 * u), (69 * u, 30 * u), (39 * u, 38 * u)], fill=c)
        d.ellipse([26 * u, 58 * u, 45 * u, 74 * u], fill=c)
        d.ellipse([50 * u, 52 * u, 69 * u, 68 * u], fill=c)
    elif kind == "face":
        d.rectangle([m, 0, s, s], fill=(235, 240, 245))
        d.ellipse([30 * u, 34 * u, 38 * u, 46 * u], fill=(40, 40, 40))
        d.ellipse([62 * u, 34 * u, 70 * u, 46 * u], fill=(40, 40, 40))
        d.arc([28 * u, 44 * u, 72 * u, 74 * u], 20, 160, fill=(40, 40, 40), width=int(4 * u))
    elif kind == "grid":
        for i in range(3):
            for j in range(3):
                x, y = 22 * u + j * 20 * u, 22 * u + i * 20 * u
                d.rounded_rectangle([x, y, x + 15 * u, y + 15 * u], radius=4 * u, fill=c)
    elif kind == "person":
        d.ellipse([36 * u, 22 * u, 64 * u, 50 * u], fill=c)
        d.pieslice([22 * u, 52 * u, 78 * u, 100 * u], 180, 360, fill=c)
    elif kind == "device":
        d.rounded_rectangle([34 * u, 16 * u, 66 * u, 84 * u], radius=8 * u, outline=c, width=int(5 * u))
        d.line([(44 * u, 24 * u), (56 * u, 24 * u)], fill=c, width=int(3 * u))
    elif kind == "arrow":
        d.line([(m, 20 * u), (m, 66 * u)], fill=c, width=int(10 * u))
        d.polygon([(30 * u, 56 * u), (70 * u, 56 * u), (50 * u, 80 * u)], fill=c)
    elif kind == "bin":
        d.rectangle([28 * u, 22 * u, 72 * u, 28 * u], fill=c)
        d.polygon([(30 * u, 32 * u), (70 * u, 32 * u), (66 * u, 82 * u), (34 * u, 82 * u)], outline=c,
                  width=int(4 * u))
        for x in (42, 50, 58):
            d.line([(x * u, 40 * u), (x * u, 74 * u)], fill=c, width=int(3 * u))
    else:
        raise ValueError(kind)


def tile(name, side, rounded):
    """One app tile, side x side pixels; rounded tiles leave a transparent margin around a squircle-ish
    plate (the laptop's dock shows them as they are), square ones fill the cell (phones clip them)."""
    top, bottom, kind, colour = TILES[name]
    big = side * SS
    plate = vertical_gradient(big, top, bottom).convert("RGBA")
    art = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    glyph(ImageDraw.Draw(art), kind, big, colour)
    plate.alpha_composite(art)
    if rounded:
        margin = round(big * 0.1)
        mask = Image.new("L", (big, big), 0)
        ImageDraw.Draw(mask).rounded_rectangle([margin, margin, big - margin, big - margin], radius=big * 0.18,
                                               fill=255)
        shrunk = plate.resize((big - 2 * margin, big - 2 * margin), Image.LANCZOS)
        plate = Image.new("RGBA", (big, big), (0, 0, 0, 0))
        plate.paste(shrunk, (margin, margin))
        plate.putalpha(mask)
    return plate.resize((side, side), Image.LANCZOS)


def atlas(names, columns, cell, rounded, path):
    rows = math.ceil(len(names) / columns)
    sheet = Image.new("RGBA", (columns * cell, rows * cell), (0, 0, 0, 0))
    for i, name in enumerate(names):
        sheet.paste(tile(name, cell, rounded), ((i % columns) * cell, (i // columns) * cell))
    sheet.save(path, optimize=True)


def wallpaper(path, size=1200):
    """Soft colour fields over a deep blue: calm enough to sit behind app icons."""
    small = size // 8
    base = vertical_gradient(small, "#1B2A52", "#0E1224").convert("RGBA")
    blobs = Image.new("RGBA", (small, small), (0, 0, 0, 0))
    d = ImageDraw.Draw(blobs)
    for cx, cy, r, col in [(0.2, 0.25, 0.45, "#5B4BDB"), (0.85, 0.35, 0.4, "#1F8FD6"), (0.5, 0.9, 0.5, "#C2417A"),
                           (0.75, 0.75, 0.25, "#F28C38")]:
        d.ellipse([(cx - r) * small, (cy - r) * small, (cx + r) * small, (cy + r) * small], fill=rgb(col) + (150,))
    base.alpha_composite(blobs.filter(ImageFilter.GaussianBlur(small * 0.12)))
    base.resize((size, size), Image.BICUBIC).convert("RGB").save(path, quality=82, optimize=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    # 20 cells of 192 px in 4 columns: cells 0-15 the grid, 16-19 the dock; cut with a 3 px inset.
    atlas(IPHONE, 4, 192, False, os.path.join(OUT, "iphone_home_apps.png"))
    # 21 cells of 128 px in 6 columns, in dock order.
    atlas(MAC, 6, 128, True, os.path.join(OUT, "macbook_dock.png"))
    wallpaper(os.path.join(OUT, "macbook_pro_wallpaper.jpg"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
