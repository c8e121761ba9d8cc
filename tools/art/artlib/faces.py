"""Tile face pictures: the 42 faces of each tile art set.

A face is drawn on a transparent 120x160 canvas; the game fits it into the tile's
face mask. Three themes share the layouts of the suits and differ in colours,
fonts and pip/stick drawing:
  classic - brush glyphs, red/green/blue suits, ornate coins and jointed sticks
  clear   - colour-blind-safe palette and a large corner index on every face
  jade    - modern flat shapes on jade and coral tones
"""
import math

import cairo

from .common import (FONT_BRUSH, FONT_CJK_SANS, FONT_LATIN, draw_text, linear, mix, new_surface,
                     radial, rgb, rounded_rect, save, set_color, shade, star_path)

FACE_W, FACE_H = 120, 160

# The names list: position i is the frame number of face i in every art set.
FACE_NAMES = ([f"dot{i}" for i in range(1, 10)] + [f"bamboo{i}" for i in range(1, 10)] +
              [f"character{i}" for i in range(1, 10)] +
              ["windEast", "windSouth", "windWest", "windNorth",
               "dragonRed", "dragonGreen", "dragonWhite"] +
              ["season"] * 4 + ["plant"] * 4)

NUMERALS = "一二三四五六七八九"
WINDS = "東南西北"
SEASONS = "春夏秋冬"
PLANTS = "梅蘭菊竹"

THEMES = {
    "classic": dict(
        glyph_font=FONT_BRUSH, glyph_bold=False,
        red=rgb("#c0262d"), green=rgb("#1b7a3a"), blue=rgb("#1f4e9a"), ink=rgb("#1d2433"),
        gold=rgb("#c08a1e"), pink=rgb("#e0708a"), purple=rgb("#7b4fa0"),
        pip_style="coin", stick_style="jointed", emboss=(1, 1, 1, 0.55), corner=False,
        season_accent=rgb("#1f4e9a"), plant_accent=rgb("#c0262d")),
    "clear": dict(
        # Okabe-Ito: distinguishable with the common forms of colour blindness.
        glyph_font=FONT_CJK_SANS, glyph_bold=False,
        red=rgb("#d55e00"), green=rgb("#009e73"), blue=rgb("#0072b2"), ink=rgb("#1a1a1a"),
        gold=rgb("#e69f00"), pink=rgb("#cc79a7"), purple=rgb("#cc79a7"),
        pip_style="target", stick_style="capsule", emboss=None, corner=True,
        season_accent=rgb("#0072b2"), plant_accent=rgb("#d55e00")),
    "jade": dict(
        glyph_font=FONT_CJK_SANS, glyph_bold=False,
        red=rgb("#d9553b"), green=rgb("#17876b"), blue=rgb("#1d4e63"), ink=rgb("#1f2d3a"),
        gold=rgb("#c49a2c"), pink=rgb("#e58a8a"), purple=rgb("#8a5fb0"),
        pip_style="flat", stick_style="flat", emboss=None, corner=False,
        medallion=rgb("#17876b", 0.12),
        season_accent=rgb("#1d4e63"), plant_accent=rgb("#d9553b")),
}


# ----------------------------------------------------------------------------- pips
def pip(ctx, x, y, r, color, t):
    style = t["pip_style"]
    if style == "coin":
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.set_source(radial(x, y, 0, r, [(0.0, shade(color, 1.15)), (1.0, shade(color, 0.8))],
                              fx=x - r * 0.3, fy=y - r * 0.3))
        ctx.fill()
        ctx.arc(x, y, r * 0.74, 0, 2 * math.pi)
        set_color(ctx, (1, 1, 1, 1))
        ctx.fill()
        # Eight notches on the inner ring give the coin its classic rosette.
        for k in range(8):
            a = k * math.pi / 4
            ctx.arc(x + math.cos(a) * r * 0.62, y + math.sin(a) * r * 0.62, r * 0.085, 0, 2 * math.pi)
            set_color(ctx, color)
            ctx.fill()
        ctx.arc(x, y, r * 0.44, 0, 2 * math.pi)
        set_color(ctx, color)
        ctx.fill()
        ctx.arc(x, y, r * 0.2, 0, 2 * math.pi)
        set_color(ctx, (1, 1, 1, 1))
        ctx.fill()
        ctx.arc(x, y, r - 0.6, 0, 2 * math.pi)
        set_color(ctx, shade(color, 0.6))
        ctx.set_line_width(1.2)
        ctx.stroke()
    elif style == "target":
        ctx.arc(x, y, r, 0, 2 * math.pi)
        set_color(ctx, color)
        ctx.fill()
        ctx.arc(x, y, r * 0.58, 0, 2 * math.pi)
        set_color(ctx, (1, 1, 1, 1))
        ctx.fill()
        ctx.arc(x, y, r * 0.3, 0, 2 * math.pi)
        set_color(ctx, color)
        ctx.fill()
    else:  # flat
        ctx.arc(x, y, r, 0, 2 * math.pi)
        set_color(ctx, color)
        ctx.fill()
        ctx.arc(x, y, r * 0.62, 0, 2 * math.pi)
        set_color(ctx, shade(color, 1.45))
        ctx.fill()
        ctx.arc(x, y, r * 0.3, 0, 2 * math.pi)
        set_color(ctx, color)
        ctx.fill()


def big_dot(ctx, t):
    """The single dot: a large rosette coin."""
    cx, cy, r = 60, 80, 44
    c1, c2, c3 = t["green"], t["red"], t["blue"]
    if t["pip_style"] == "flat":
        for k, (rr, c) in enumerate(((1.0, c1), (0.84, shade(c1, 1.6)), (0.7, c3), (0.5, shade(c3, 1.5)),
                                     (0.36, c2), (0.16, shade(c2, 1.6)))):
            ctx.arc(cx, cy, r * rr, 0, 2 * math.pi)
            set_color(ctx, c)
            ctx.fill()
        return
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    set_color(ctx, c1)
    ctx.fill()
    ctx.arc(cx, cy, r * 0.86, 0, 2 * math.pi)
    set_color(ctx, (1, 1, 1, 1))
    ctx.fill()
    for k in range(16):
        a = k * math.pi / 8
        ctx.save()
        ctx.translate(cx + math.cos(a) * r * 0.66, cy + math.sin(a) * r * 0.66)
        ctx.rotate(a)
        ctx.scale(1.0, 0.55)
        ctx.arc(0, 0, r * 0.14, 0, 2 * math.pi)
        ctx.restore()
        set_color(ctx, c3 if k % 2 == 0 else c1)
        ctx.fill()
    ctx.arc(cx, cy, r * 0.46, 0, 2 * math.pi)
    set_color(ctx, c2)
    ctx.fill()
    ctx.arc(cx, cy, r * 0.3, 0, 2 * math.pi)
    set_color(ctx, (1, 1, 1, 1))
    ctx.fill()
    star_path(ctx, cx, cy, r * 0.24, r * 0.1, 8, 0)
    set_color(ctx, c2)
    ctx.fill()


def dots(ctx, n, t):
    G, R, B = t["green"], t["red"], t["blue"]
    layouts = {
        2: [(60, 46, 24, G), (60, 114, 24, B)],
        3: [(30, 36, 19, B), (60, 80, 19, R), (90, 124, 19, G)],
        4: [(34, 50, 21, B), (86, 50, 21, G), (34, 110, 21, G), (86, 110, 21, B)],
        5: [(30, 38, 18, B), (90, 38, 18, G), (60, 80, 18, R), (30, 122, 18, G), (90, 122, 18, B)],
        6: [(36, 32, 17, G), (84, 32, 17, G), (36, 84, 17, R), (84, 84, 17, R),
            (36, 126, 17, R), (84, 126, 17, R)],
        7: [(26, 24, 14, G), (60, 40, 14, G), (94, 56, 14, G), (38, 96, 16, R), (82, 96, 16, R),
            (38, 134, 16, R), (82, 134, 16, R)],
        8: [(x, y, 15, B) for y in (26, 62, 98, 134) for x in (36, 84)],
        9: [(x, y, 15, c) for y, c in ((32, B), (80, R), (128, G)) for x in (26, 60, 94)],
    }
    if n == 1:
        big_dot(ctx, t)
        return
    for x, y, r, c in layouts[n]:
        pip(ctx, x, y, r, c, t)


# ----------------------------------------------------------------------------- sticks
def stick(ctx, x, y, length, color, t, angle=0.0, width=13.0):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(math.radians(angle))
    w, h = width, length
    style = t["stick_style"]
    if style == "jointed":
        rounded_rect(ctx, -w / 2, -h / 2, w, h, w * 0.45)
        ctx.set_source(linear(-w / 2, 0, w / 2, 0, [(0.0, shade(color, 0.75)), (0.35, shade(color, 1.25)),
                                                     (1.0, shade(color, 0.7))]))
        ctx.fill()
        # Joints: the two ends and the middle swell slightly and carry a dark band.
        for jy in (-h / 2 + 3, 0, h / 2 - 3):
            rounded_rect(ctx, -w / 2 - 1.2, jy - 2.2, w + 2.4, 4.4, 2.0)
            set_color(ctx, shade(color, 0.62))
            ctx.fill()
        ctx.move_to(-w * 0.12, -h / 2 + 6)
        ctx.line_to(-w * 0.12, -3)
        ctx.move_to(-w * 0.12, 3)
        ctx.line_to(-w * 0.12, h / 2 - 6)
        set_color(ctx, (1, 1, 1, 0.55))
        ctx.set_line_width(1.3)
        ctx.stroke()
    elif style == "capsule":
        rounded_rect(ctx, -w / 2, -h / 2, w, h, w / 2)
        set_color(ctx, color)
        ctx.fill()
        ctx.move_to(-w / 2 + 1, 0)
        ctx.line_to(w / 2 - 1, 0)
        set_color(ctx, (1, 1, 1, 1))
        ctx.set_line_width(2.2)
        ctx.stroke()
    else:  # flat
        rounded_rect(ctx, -w / 2, -h / 2, w, h, w / 2)
        set_color(ctx, color)
        ctx.fill()
        rounded_rect(ctx, -w / 2 + 2.5, -h / 2 + 2.5, w - 5, h / 2 - 4, (w - 5) / 2)
        set_color(ctx, shade(color, 1.35))
        ctx.fill()
    ctx.restore()


def bird(ctx, t):
    """The single bamboo: a peacock-like bird on a bamboo shoot."""
    G, R, B, gold = t["green"], t["red"], t["blue"], t["gold"]
    # Tail fan behind the body.
    for k, c in enumerate([B, G, R, G, B]):
        a = math.radians(200 + k * 22)
        ctx.save()
        ctx.translate(68, 98)
        ctx.rotate(a)
        ctx.scale(1.0, 0.32)
        ctx.arc(36, 0, 22, 0, 2 * math.pi)
        ctx.restore()
        set_color(ctx, c)
        ctx.fill()
        ctx.save()
        ctx.translate(68 + math.cos(a) * 48, 98 + math.sin(a) * 48)
        ctx.arc(0, 0, 5, 0, 2 * math.pi)
        ctx.restore()
        set_color(ctx, gold)
        ctx.fill()
    # Body and wing.
    ctx.save()
    ctx.translate(70, 94)
    ctx.rotate(math.radians(-20))
    ctx.scale(1.0, 0.68)
    ctx.arc(0, 0, 24, 0, 2 * math.pi)
    ctx.restore()
    set_color(ctx, G)
    ctx.fill()
    ctx.move_to(58, 92)
    ctx.curve_to(70, 78, 92, 84, 96, 104)
    ctx.curve_to(84, 102, 70, 104, 58, 92)
    set_color(ctx, shade(G, 0.7))
    ctx.fill()
    # Neck and head.
    ctx.move_to(76, 80)
    ctx.curve_to(78, 60, 86, 48, 90, 44)
    ctx.line_to(98, 50)
    ctx.curve_to(92, 58, 88, 70, 88, 86)
    ctx.close_path()
    set_color(ctx, B)
    ctx.fill()
    ctx.arc(94, 44, 9, 0, 2 * math.pi)
    set_color(ctx, B)
    ctx.fill()
    ctx.move_to(102, 42)
    ctx.line_to(112, 46)
    ctx.line_to(102, 48)
    set_color(ctx, gold)
    ctx.fill()
    ctx.arc(96, 42, 2.4, 0, 2 * math.pi)
    set_color(ctx, (1, 1, 1, 1))
    ctx.fill()
    # Crest.
    for k in range(3):
        ctx.move_to(92, 36)
        ctx.line_to(86 + k * 5, 24)
        set_color(ctx, R)
        ctx.set_line_width(1.6)
        ctx.stroke()
        ctx.arc(86 + k * 5, 23, 2.2, 0, 2 * math.pi)
        ctx.fill()
    # Legs and the shoot it stands on.
    ctx.move_to(66, 112)
    ctx.line_to(62, 132)
    ctx.move_to(76, 112)
    ctx.line_to(76, 132)
    set_color(ctx, R)
    ctx.set_line_width(2.4)
    ctx.stroke()
    stick(ctx, 60, 138, 56, G, t, angle=90, width=9)


def bamboos(ctx, n, t):
    G, R, B = t["green"], t["red"], t["blue"]
    if n == 1:
        bird(ctx, t)
        return
    L = 58
    layouts = {
        2: [(60, 46, L, G, 0), (60, 116, L, B, 0)],
        3: [(60, 46, L, B, 0), (38, 116, L, G, 0), (82, 116, L, G, 0)],
        4: [(38, 46, L, B, 0), (82, 46, L, G, 0), (38, 116, L, G, 0), (82, 116, L, B, 0)],
        5: [(28, 44, 52, G, 0), (92, 44, 52, B, 0), (60, 80, 52, R, 0), (28, 118, 52, B, 0),
            (92, 118, 52, G, 0)],
        6: [(x, y, L, G if y < 80 else B, 0) for y in (46, 116) for x in (28, 60, 92)],
        7: [(60, 28, 40, R, 0)] + [(x, y, 40, G if y < 110 else B, 0) for y in (80, 130)
                                   for x in (28, 60, 92)],
        8: [(20, 46, L, G, 0), (46, 46, L, G, -24), (74, 46, L, G, 24), (100, 46, L, G, 0),
            (20, 116, L, B, 0), (46, 116, L, B, 24), (74, 116, L, B, -24), (100, 116, L, B, 0)],
        9: [(x, y, 42, R if x == 60 else (G if x == 28 else B), 0) for y in (30, 80, 130)
            for x in (28, 60, 92)],
    }
    for x, y, length, c, a in layouts[n]:
        stick(ctx, x, y, length, c, t, angle=a)


# ----------------------------------------------------------------------------- glyph faces
def glyph(ctx, text, cx, cy, size, color, t, max_w=None, max_h=None):
    draw_text(ctx, text, cx, cy, t["glyph_font"], size, color, bold=t["glyph_bold"],
              max_w=max_w, max_h=max_h, emboss=t["emboss"])


def characters(ctx, n, t):
    glyph(ctx, NUMERALS[n - 1], 60, 42, 64, t["ink"], t, max_w=92, max_h=56)
    glyph(ctx, "萬", 60, 112, 78, t["red"], t, max_w=98, max_h=78)


def wind(ctx, k, t):
    glyph(ctx, WINDS[k], 60, 82, 100, t["ink"], t, max_w=104, max_h=116)


def dragon(ctx, k, t):
    if k == 0:
        glyph(ctx, "中", 60, 82, 104, t["red"], t, max_w=100, max_h=120)
    elif k == 1:
        glyph(ctx, "發", 60, 82, 104, t["green"], t, max_w=104, max_h=120)
    else:
        # The white dragon is an empty frame: a double border with corner blocks.
        c = t["blue"]
        ctx.set_line_join(cairo.LINE_JOIN_MITER)
        rounded_rect(ctx, 16, 16, 88, 128, 6)
        set_color(ctx, c)
        ctx.set_line_width(6)
        ctx.stroke()
        rounded_rect(ctx, 26, 26, 68, 108, 3)
        ctx.set_line_width(2.5)
        ctx.stroke()
        for x, y in ((16, 16), (104, 16), (16, 144), (104, 144)):
            ctx.rectangle(x - 7, y - 7, 14, 14)
            ctx.fill()
            ctx.rectangle(x - 3, y - 3, 6, 6)
            set_color(ctx, (1, 1, 1, 1))
            ctx.fill()
            set_color(ctx, c)


# ----------------------------------------------------------------------------- pictures
def petal_flower(ctx, cx, cy, r, petals, color, center, petal_w=0.55, rot=0.0):
    for k in range(petals):
        a = rot + k * 2 * math.pi / petals
        ctx.save()
        ctx.translate(cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55)
        ctx.rotate(a)
        ctx.scale(1.0, petal_w)
        ctx.arc(0, 0, r * 0.5, 0, 2 * math.pi)
        ctx.restore()
        set_color(ctx, color)
        ctx.fill()
    ctx.arc(cx, cy, r * 0.24, 0, 2 * math.pi)
    set_color(ctx, center)
    ctx.fill()


def branch(ctx, pts, width, color):
    ctx.move_to(*pts[0])
    for i in range(1, len(pts) - 2, 3):
        ctx.curve_to(*pts[i], *pts[i + 1], *pts[i + 2])
    set_color(ctx, color)
    ctx.set_line_width(width)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()


def leaf(ctx, x0, y0, x1, y1, bulge, color):
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    dx, dy = x1 - x0, y1 - y0
    nx, ny = -dy, dx
    ln = math.hypot(nx, ny) or 1
    nx, ny = nx / ln * bulge, ny / ln * bulge
    ctx.move_to(x0, y0)
    ctx.curve_to(mx + nx, my + ny, mx + nx, my + ny, x1, y1)
    ctx.curve_to(mx - nx, my - ny, mx - nx, my - ny, x0, y0)
    set_color(ctx, color)
    ctx.fill()


def picture_plum(ctx, t):
    brown = rgb("#6b4a2e")
    branch(ctx, [(22, 132), (40, 110), (50, 96), (62, 84), (74, 72), (84, 58), (98, 40)], 5, brown)
    branch(ctx, [(54, 92), (44, 80), (36, 70), (30, 56)], 3, brown)
    for x, y, r in ((96, 44, 15), (64, 80, 14), (32, 60, 12), (40, 112, 11), (84, 94, 9)):
        petal_flower(ctx, x, y, r, 5, t["pink"], t["gold"], 0.8)


def picture_orchid(ctx, t):
    G = t["green"]
    for x1, y1, b in ((20, 56, 8), (40, 40, -6), (96, 50, -8), (108, 92, -6), (30, 96, 6)):
        leaf(ctx, 60, 134, x1, y1, b, G)
    for x, y in ((72, 58), (52, 72)):
        for k in range(5):
            a = -math.pi / 2 + k * 2 * math.pi / 5
            leaf(ctx, x, y, x + math.cos(a) * 14, y + math.sin(a) * 14, 5, t["purple"])
        ctx.arc(x, y, 3, 0, 2 * math.pi)
        set_color(ctx, t["gold"])
        ctx.fill()


def picture_chrysanthemum(ctx, t):
    G = t["green"]
    branch(ctx, [(60, 140), (60, 120), (58, 100), (60, 80)], 3.5, G)
    leaf(ctx, 60, 118, 30, 104, 8, G)
    leaf(ctx, 60, 108, 92, 96, -8, G)
    for ring, (r, n, c) in enumerate(((30, 20, t["gold"]), (22, 16, shade(t["gold"], 0.85)),
                                      (13, 12, shade(t["gold"], 0.7)))):
        petal_flower(ctx, 60, 66, r, n, c, t["red"], 0.28, rot=ring * 0.2)


def picture_bamboo_plant(ctx, t):
    G = t["green"]
    for x, top in ((44, 30), (70, 46)):
        stick(ctx, x, (top + 140) / 2, 140 - top, G, t, width=9)
    for x0, y0, x1, y1, b in ((46, 60, 18, 44, 5), (46, 60, 24, 74, -5), (70, 76, 102, 60, -5),
                              (70, 76, 104, 86, 5), (70, 100, 96, 112, 5)):
        leaf(ctx, x0, y0, x1, y1, b, shade(G, 0.85))


def picture_spring(ctx, t):
    # Willow strands in bud and a pair of swallows.
    brown = rgb("#6b4a2e")
    branch(ctx, [(14, 30), (40, 22), (70, 22), (106, 34)], 3.5, brown)
    for k in range(6):
        x = 22 + k * 15
        y = 25 if 2 <= k <= 3 else 28
        ctx.move_to(x, y)
        ctx.curve_to(x - 3, y + 30, x + 4, y + 60, x - 2, y + 86 - abs(k - 2.5) * 10)
        set_color(ctx, shade(t["green"], 1.2))
        ctx.set_line_width(1.6)
        ctx.stroke()
        for j in range(4):
            yy = y + 16 + j * 17
            leaf(ctx, x, yy, x + (5 if j % 2 else -5), yy + 7, 2.2, t["green"])
    for (bx, by, s) in ((44, 112, 1.0), (82, 96, 0.8)):
        ctx.save()
        ctx.translate(bx, by)
        ctx.scale(s, s)
        ctx.move_to(-22, -4)
        ctx.curve_to(-12, -12, -4, -8, 0, 0)
        ctx.curve_to(4, -8, 12, -12, 22, -4)
        ctx.curve_to(12, -4, 6, 2, 2, 8)
        ctx.line_to(0, 14)
        ctx.line_to(-2, 8)
        ctx.curve_to(-6, 2, -12, -4, -22, -4)
        ctx.restore()
        set_color(ctx, t["ink"])
        ctx.fill()


def picture_summer(ctx, t):
    # A lotus over water under the sun.
    ctx.arc(84, 38, 16, 0, 2 * math.pi)
    set_color(ctx, t["gold"])
    ctx.fill()
    for k in range(3):
        y = 118 + k * 9
        ctx.move_to(14, y)
        for i in range(4):
            ctx.rel_curve_to(6, -5, 18, -5, 24, 0)
        set_color(ctx, shade(t["blue"], 1.3))
        ctx.set_line_width(2.2)
        ctx.stroke()
    for k, a in enumerate((-60, -30, 0, 30, 60)):
        ctx.save()
        ctx.translate(56, 100)
        ctx.rotate(math.radians(a))
        ctx.move_to(0, 0)
        ctx.curve_to(-12, -14, -8, -30, 0, -40)
        ctx.curve_to(8, -30, 12, -14, 0, 0)
        ctx.restore()
        set_color(ctx, t["pink"] if k % 2 == 0 else shade(t["pink"], 0.85))
        ctx.fill()


def picture_autumn(ctx, t):
    # A maple leaf and the moon.
    ctx.arc(32, 36, 14, 0, 2 * math.pi)
    set_color(ctx, shade(t["gold"], 1.3))
    ctx.fill()
    c = t["red"]
    cx, cy = 62, 80
    # Five pointed lobes with serrated edges, as a polar outline.
    steps = 240
    for s in range(steps + 1):
        th = -math.pi / 2 + s * 2 * math.pi / steps
        rel = th + math.pi / 2
        lobe = abs(math.cos(2.5 * rel)) ** 0.7
        r = 16 + 28 * lobe + 2.2 * math.cos(25 * rel)
        if abs(math.sin(rel / 2)) > 0.93:  # notch where the stem leaves the leaf
            r *= 0.55
        x, y = cx + math.cos(th) * r, cy + math.sin(th) * r * 0.95
        if s == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()
    set_color(ctx, c)
    ctx.fill()
    for k in range(5):
        a = -math.pi / 2 + k * 2 * math.pi / 5
        ctx.move_to(cx, cy)
        ctx.line_to(cx + math.cos(a) * 36, cy + math.sin(a) * 34)
    set_color(ctx, shade(c, 0.7))
    ctx.set_line_width(1.2)
    ctx.stroke()
    branch(ctx, [(cx, cy), (cx, cy + 20), (cx - 2, cy + 36), (cx - 8, cy + 50)], 3, shade(c, 0.6))


def picture_winter(ctx, t):
    # A snowflake over a pine sprig.
    c = t["blue"]
    cx, cy = 60, 64
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for k in range(6):
        a = k * math.pi / 3
        ex, ey = cx + math.cos(a) * 36, cy + math.sin(a) * 36
        ctx.move_to(cx, cy)
        ctx.line_to(ex, ey)
        for f in (0.5, 0.75):
            bx, by = cx + math.cos(a) * 36 * f, cy + math.sin(a) * 36 * f
            for s in (-1, 1):
                b = a + s * math.pi / 4
                ctx.move_to(bx, by)
                ctx.line_to(bx + math.cos(b) * 10, by + math.sin(b) * 10)
    set_color(ctx, c)
    ctx.set_line_width(3.2)
    ctx.stroke()
    G = t["green"]
    branch(ctx, [(20, 136), (46, 128), (74, 124), (102, 118)], 3, rgb("#6b4a2e"))
    for k in range(7):
        x = 28 + k * 11
        y = 130 - k * 2
        leaf(ctx, x, y, x - 4, y - 14, 2.5, G)
        leaf(ctx, x, y, x + 6, y + 10, 2.5, G)


SEASON_PICTURES = [picture_spring, picture_summer, picture_autumn, picture_winter]
PLANT_PICTURES = [picture_plum, picture_orchid, picture_chrysanthemum, picture_bamboo_plant]


def bonus(ctx, k, is_season, t):
    """Seasons and plants: a small picture, their glyph and numeral in the top corners."""
    if t.get("medallion"):
        ctx.arc(60, 92, 46, 0, 2 * math.pi)
        set_color(ctx, t["medallion"])
        ctx.fill()
    ctx.save()
    ctx.translate(60, 92)
    ctx.scale(0.82, 0.82)
    ctx.translate(-60, -80)
    (SEASON_PICTURES if is_season else PLANT_PICTURES)[k](ctx, t)
    ctx.restore()
    accent = t["season_accent"] if is_season else t["plant_accent"]
    glyph(ctx, (SEASONS if is_season else PLANTS)[k], 92, 24, 34, accent, t, max_w=32, max_h=34)
    if not t["corner"]:
        draw_text(ctx, str(k + 1), 22, 24, FONT_LATIN, 26, accent, bold=True)


# ----------------------------------------------------------------------------- corner index
def corner_index(ctx, i, t):
    """Large numeral or letter in the top-left corner, plus a small suit mark, so the face
    reads without knowing the characters."""
    if i < 27:
        suit, n = divmod(i, 9)
        label = str(n + 1)
        color = (t["blue"], t["green"], t["red"])[suit]
    elif i < 31:
        label, color, suit = "ESWN"[i - 27], t["ink"], 3
    elif i < 34:
        label, color, suit = "RGW"[i - 31], (t["red"], t["green"], t["blue"])[i - 31], 4
    else:
        label = str((i - 34) % 4 + 1)
        color = t["season_accent"] if i < 38 else t["plant_accent"]
        suit = 5 if i < 38 else 6
    halo = (1, 1, 1, 0.95)
    draw_text(ctx, label, 16, 21, FONT_LATIN, 38, color, bold=True, outline=halo, outline_w=4)
    draw_text(ctx, label, 16, 21, FONT_LATIN, 38, color, bold=True)
    y = 52
    if suit == 0:
        ctx.arc(15, y, 6.5, 0, 2 * math.pi)
        set_color(ctx, color)
        ctx.fill()
        ctx.arc(15, y, 2.6, 0, 2 * math.pi)
        set_color(ctx, (1, 1, 1, 1))
        ctx.fill()
    elif suit == 1:
        rounded_rect(ctx, 11.5, y - 8, 7, 16, 3.5)
        set_color(ctx, color)
        ctx.fill()
    elif suit == 2:
        draw_text(ctx, "萬", 15, y, t["glyph_font"], 16, color)
    elif suit == 5:
        draw_text(ctx, "S", 15, y, FONT_LATIN, 15, color, bold=True)
    elif suit == 6:
        draw_text(ctx, "F", 15, y, FONT_LATIN, 15, color, bold=True)


# ----------------------------------------------------------------------------- faces
def draw_face(ctx, i, t):
    if i < 9:
        dots(ctx, i + 1, t)
    elif i < 18:
        bamboos(ctx, i - 8, t)
    elif i < 27:
        characters(ctx, i - 17, t)
    elif i < 31:
        wind(ctx, i - 27, t)
    elif i < 34:
        dragon(ctx, i - 31, t)
    elif i < 38:
        bonus(ctx, i - 34, True, t)
    else:
        bonus(ctx, i - 38, False, t)


def render_face(i, theme_name):
    t = THEMES[theme_name]
    surf, ctx = new_surface(FACE_W, FACE_H)
    if t["corner"]:
        # Leave the top-left corner to the index: the motif shrinks towards the bottom right.
        ctx.save()
        ctx.translate(26, 24)
        ctx.scale(0.78, 0.84)
        draw_face(ctx, i, t)
        ctx.restore()
        corner_index(ctx, i, t)
    else:
        draw_face(ctx, i, t)
    return surf


def generate(out_root):
    with open(f"{out_root}/tiles/names.txt", "w", encoding="utf-8") as f:
        f.write("\n".join(FACE_NAMES) + "\n")
    for theme in THEMES:
        for i in range(len(FACE_NAMES)):
            save(render_face(i, theme), f"{out_root}/tiles/{theme}/face{i:02d}.png")
