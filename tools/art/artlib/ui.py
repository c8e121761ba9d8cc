"""Interface pictures, drawn at twice their on-screen size.

One look throughout: a calm deep teal for controls, warm off-white panels, a warm
yellow focus ring for keyboard and remote navigation, white line icons with round
caps on a 96 px grid (8 px strokes, i.e. 4 px on screen).
"""
import math

import cairo

from .common import (FONT_BRUSH, FONT_LATIN, FONT_LATIN_SERIF, blur_alpha_surface, draw_text, linear,
                     new_surface, polar_polygon_path, radial, rgb, rounded_rect, save, set_color, shade,
                     star_path, text_path_centered)

TEAL = rgb("#2b6f78")
TEAL_DARK = rgb("#1e5259")
FOCUS = rgb("#ffc94d")
PANEL = rgb("#f8f5ef")
INK = rgb("#24323a")
ICON = 96
STROKE = 8.0

# 9-slice margins of the panel and the wide button (pixels from each edge).
PANEL_SIZE, PANEL_RADIUS, PANEL_SHADOW, PANEL_SLICE = 192, 36, 16, 64
BUTTON_W, BUTTON_H, BUTTON_SLICE = 480, 120, 60


def _drop_shadow(ctx, w, h, path_fn, offset, blur, alpha):
    sh, sctx = new_surface(w, h)
    sctx.translate(*offset)
    path_fn(sctx)
    set_color(sctx, (0.05, 0.08, 0.1, alpha))
    sctx.fill()
    blur_alpha_surface(sh, blur)
    ctx.set_source_surface(sh, 0, 0)
    ctx.paint()


# ----------------------------------------------------------------------------- buttons
def round_button(state):
    size = 128
    surf, ctx = new_surface(size, size)
    c, r = size / 2, 52
    pressed = state == "pressed"
    dy = 3 if pressed else 0
    _drop_shadow(ctx, size, size, lambda k: k.arc(c, c + dy, r, 0, 2 * math.pi),
                 (0, 2 if pressed else 5), 3 if pressed else 5, 0.45)
    fill = TEAL_DARK if pressed else TEAL
    ctx.arc(c, c + dy, r, 0, 2 * math.pi)
    ctx.set_source(linear(0, c - r, 0, c + r, [(0.0, shade(fill, 1.18)), (1.0, shade(fill, 0.88))]))
    ctx.fill()
    ctx.arc(c, c + dy, r - 1.5, math.pi * 1.1, math.pi * 1.9)
    set_color(ctx, (1, 1, 1, 0.22 if not pressed else 0.1))
    ctx.set_line_width(2)
    ctx.stroke()
    if state == "focused":
        ctx.arc(c, c, r + 5, 0, 2 * math.pi)
        set_color(ctx, FOCUS)
        ctx.set_line_width(6)
        ctx.stroke()
    return surf


def wide_button(state):
    w, h = BUTTON_W, BUTTON_H
    surf, ctx = new_surface(w, h)
    pressed = state == "pressed"
    dy = 3 if pressed else 0
    bx, by, bw, bh, br = 12, 10 + dy, w - 24, h - 28, (h - 28) / 2

    _drop_shadow(ctx, w, h, lambda k: rounded_rect(k, bx, by, bw, bh, br), (0, 2 if pressed else 5),
                 3 if pressed else 5, 0.4)
    fill = TEAL_DARK if pressed else TEAL
    rounded_rect(ctx, bx, by, bw, bh, br)
    ctx.set_source(linear(0, by, 0, by + bh, [(0.0, shade(fill, 1.15)), (1.0, shade(fill, 0.9))]))
    ctx.fill()
    rounded_rect(ctx, bx + 1.5, by + 1.5, bw - 3, bh - 3, br - 1.5)
    ctx.set_source(linear(0, by, 0, by + bh, [(0.0, (1, 1, 1, 0.25)), (0.5, (1, 1, 1, 0))]))
    ctx.set_line_width(2)
    ctx.stroke()
    if state == "focused":
        rounded_rect(ctx, bx - 5, by - 5, bw + 10, bh + 10, br + 5)
        set_color(ctx, FOCUS)
        ctx.set_line_width(6)
        ctx.stroke()
    return surf


def panel():
    s, pad = PANEL_SIZE, PANEL_SHADOW
    surf, ctx = new_surface(s, s)
    x, y, w, h = pad, pad - 4, s - 2 * pad, s - 2 * pad
    _drop_shadow(ctx, s, s, lambda k: rounded_rect(k, x, y, w, h, PANEL_RADIUS), (0, 6), 7, 0.45)
    rounded_rect(ctx, x, y, w, h, PANEL_RADIUS)
    ctx.set_source(linear(0, y, 0, y + h, [(0.0, shade(PANEL, 1.3)), (1.0, shade(PANEL, 0.97))]))
    ctx.fill()
    rounded_rect(ctx, x + 1, y + 1, w - 2, h - 2, PANEL_RADIUS - 1)
    set_color(ctx, rgb("#d9d2c3"))
    ctx.set_line_width(2)
    ctx.stroke()
    rounded_rect(ctx, x + 8, y + 8, w - 16, h - 16, PANEL_RADIUS - 8)
    set_color(ctx, rgb("#e6dfd0", 0.9))
    ctx.set_line_width(2)
    ctx.stroke()
    return surf


# ----------------------------------------------------------------------------- icons
def _line(ctx, *pts, width=STROKE):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.set_line_width(width)
    ctx.stroke()


def _magnifier(ctx, sign):
    ctx.arc(40, 40, 24, 0, 2 * math.pi)
    ctx.set_line_width(STROKE)
    ctx.stroke()
    _line(ctx, (58, 58), (80, 80), width=STROKE * 1.4)
    _line(ctx, (28, 40), (52, 40))
    if sign > 0:
        _line(ctx, (40, 28), (40, 52))


def icon_zoom_in(ctx):
    _magnifier(ctx, 1)


def icon_zoom_out(ctx):
    _magnifier(ctx, -1)


def _eye(ctx):
    ctx.move_to(10, 48)
    ctx.curve_to(28, 20, 68, 20, 86, 48)
    ctx.curve_to(68, 76, 28, 76, 10, 48)
    ctx.close_path()
    ctx.set_line_width(STROKE)
    ctx.stroke()
    ctx.arc(48, 48, 12, 0, 2 * math.pi)
    ctx.fill()


def icon_eye_on(ctx):
    _eye(ctx)


def icon_eye_off(ctx):
    _eye(ctx)
    _slash(ctx)


def _slash(ctx):
    # The slash is cut out of the drawing first, so it stays legible over the icon.
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    _line(ctx, (16, 14), (82, 84), width=STROKE * 2.4)
    ctx.restore()
    _line(ctx, (16, 14), (82, 84))


def icon_hint(ctx):
    ctx.move_to(36, 62)
    ctx.curve_to(36, 54, 22, 48, 22, 36)
    ctx.arc(48, 36, 26, math.pi, 2 * math.pi)
    ctx.curve_to(74, 48, 60, 54, 60, 62)
    ctx.close_path()
    ctx.set_line_width(STROKE)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()
    _line(ctx, (36, 74), (60, 74))
    _line(ctx, (40, 86), (56, 86))
    ctx.arc(48, 30, 4, 0, 2 * math.pi)
    ctx.fill()


def icon_shuffle(ctx):
    ctx.move_to(10, 28)
    ctx.curve_to(40, 28, 50, 68, 78, 68)
    ctx.move_to(10, 68)
    ctx.curve_to(40, 68, 50, 28, 78, 28)
    ctx.set_line_width(STROKE)
    ctx.stroke()
    for y in (28, 68):
        ctx.move_to(90, y)
        ctx.line_to(72, y - 13)
        ctx.line_to(72, y + 13)
        ctx.close_path()
        ctx.fill()


def icon_options(ctx):
    cx = cy = 48
    teeth = 8
    ctx.new_path()
    # Each tooth: two corners out at radius 38, two back at the rim.
    polar_polygon_path(ctx, cx, cy, [(38 if (k % 4) in (1, 2) else 29, (k / (teeth * 4)) * 2 * math.pi)
                                     for k in range(teeth * 4)])
    ctx.new_sub_path()
    ctx.arc_negative(cx, cy, 13, 2 * math.pi, 0)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.fill()


def icon_help(ctx):
    text_path_centered(ctx, "?", 48, 48, FONT_LATIN, 120, bold=True, max_h=72)
    ctx.fill()


def _circular_arrow(ctx, start, end, r=30):
    ctx.new_path()
    ctx.arc(48, 50, r, start, end)
    ctx.set_line_width(STROKE)
    ctx.stroke()
    ax, ay = 48 + r * math.cos(end), 50 + r * math.sin(end)
    tx, ty = -math.sin(end), math.cos(end)  # tangent along the arc's direction
    nx, ny = math.cos(end), math.sin(end)
    ctx.move_to(ax + tx * 16, ay + ty * 16)
    ctx.line_to(ax + nx * 13 - tx * 3, ay + ny * 13 - ty * 3)
    ctx.line_to(ax - nx * 13 - tx * 3, ay - ny * 13 - ty * 3)
    ctx.close_path()
    ctx.fill()


def icon_restart(ctx):
    _circular_arrow(ctx, math.radians(-60), math.radians(230))


def icon_undo(ctx):
    # A hook back to the left: the last move taken back.
    ctx.new_path()
    ctx.move_to(40, 74)
    ctx.line_to(56, 74)
    ctx.arc_negative(56, 52, 22, math.radians(90), math.radians(-90))
    ctx.line_to(34, 30)
    ctx.set_line_width(STROKE)
    ctx.stroke()
    ctx.move_to(12, 30)
    ctx.line_to(36, 14)
    ctx.line_to(36, 46)
    ctx.close_path()
    ctx.fill()


def icon_home(ctx):
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    _line(ctx, (12, 48), (48, 16), (84, 48))
    ctx.move_to(24, 44)
    ctx.line_to(24, 82)
    ctx.line_to(72, 82)
    ctx.line_to(72, 44)
    ctx.set_line_width(STROKE)
    ctx.stroke()
    rounded_rect(ctx, 40, 56, 16, 26, 3)
    ctx.fill()


def icon_quit(ctx):
    ctx.new_path()
    ctx.arc(48, 52, 30, math.radians(-55), math.radians(235))
    ctx.set_line_width(STROKE)
    ctx.stroke()
    _line(ctx, (48, 12), (48, 48))


def _speaker(ctx):
    ctx.move_to(12, 38)
    ctx.line_to(28, 38)
    ctx.line_to(48, 20)
    ctx.line_to(48, 76)
    ctx.line_to(28, 58)
    ctx.line_to(12, 58)
    ctx.close_path()
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.fill_preserve()
    ctx.set_line_width(4)
    ctx.stroke()


def icon_sound_on(ctx):
    _speaker(ctx)
    for r in (14, 28):
        ctx.new_path()
        ctx.arc(50, 48, r, math.radians(-45), math.radians(45))
        ctx.set_line_width(STROKE * 0.85)
        ctx.stroke()


def icon_sound_off(ctx):
    _speaker(ctx)
    _line(ctx, (60, 36), (84, 60), width=STROKE * 0.85)
    _line(ctx, (84, 36), (60, 60), width=STROKE * 0.85)


def _note(ctx):
    ctx.save()
    ctx.translate(30, 70)
    ctx.rotate(-0.35)
    ctx.scale(1.25, 0.9)
    ctx.arc(0, 0, 11, 0, 2 * math.pi)
    ctx.restore()
    ctx.fill()
    ctx.save()
    ctx.translate(70, 62)
    ctx.rotate(-0.35)
    ctx.scale(1.25, 0.9)
    ctx.arc(0, 0, 11, 0, 2 * math.pi)
    ctx.restore()
    ctx.fill()
    _line(ctx, (42, 68), (42, 20), (82, 12), (82, 60), width=STROKE * 0.8)
    _line(ctx, (42, 32), (82, 24), width=STROKE * 1.2)


def icon_music_on(ctx):
    _note(ctx)


def icon_music_off(ctx):
    _note(ctx)
    _slash(ctx)


def icon_back(ctx):
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    _line(ctx, (80, 48), (20, 48))
    _line(ctx, (44, 22), (18, 48), (44, 74))


def icon_play(ctx):
    ctx.move_to(32, 18)
    ctx.line_to(80, 48)
    ctx.line_to(32, 78)
    ctx.close_path()
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.fill_preserve()
    ctx.set_line_width(6)
    ctx.stroke()


def icon_pause(ctx):
    for x in (26, 56):
        rounded_rect(ctx, x, 20, 16, 56, 4)
        ctx.fill()


def icon_close(ctx):
    _line(ctx, (24, 24), (72, 72))
    _line(ctx, (72, 24), (24, 72))


ICONS = {
    "zoom_in": icon_zoom_in, "zoom_out": icon_zoom_out, "eye_on": icon_eye_on, "eye_off": icon_eye_off,
    "hint": icon_hint, "shuffle": icon_shuffle, "options": icon_options, "help": icon_help,
    "restart": icon_restart, "undo": icon_undo, "home": icon_home, "quit": icon_quit, "sound_on": icon_sound_on,
    "sound_off": icon_sound_off, "music_on": icon_music_on, "music_off": icon_music_off,
    "back": icon_back, "play": icon_play, "pause": icon_pause, "close": icon_close,
}


def icon(fn, color=(1, 1, 1, 1)):
    surf, ctx = new_surface(ICON, ICON)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    set_color(ctx, color)
    fn(ctx)
    return surf


# ----------------------------------------------------------------------------- small pictures
def star(full):
    size = 96
    surf, ctx = new_surface(size, size)
    c = size / 2
    if full:
        _drop_shadow(ctx, size, size, lambda k: star_path(k, c, c + 1, 42, 19, 5), (0, 3), 3, 0.35)
        star_path(ctx, c, c, 42, 19, 5)
        ctx.set_source(linear(0, 8, 0, 88, [(0.0, rgb("#ffe27a")), (1.0, rgb("#f0a500"))]))
        ctx.fill_preserve()
        set_color(ctx, rgb("#c77f00"))
        ctx.set_line_width(3)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke()
        star_path(ctx, c, c - 3, 26, 11, 5)
        set_color(ctx, (1, 1, 1, 0.25))
        ctx.fill()
    else:
        star_path(ctx, c, c, 42, 19, 5)
        set_color(ctx, (0.2, 0.25, 0.3, 0.25))
        ctx.fill_preserve()
        set_color(ctx, rgb("#9aa5ad"))
        ctx.set_line_width(4)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke()
    return surf


def lock():
    surf, ctx = new_surface(96, 96)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.new_path()
    ctx.arc(48, 40, 18, math.pi, 2 * math.pi)
    ctx.line_to(66, 48)
    ctx.move_to(30, 48)
    ctx.line_to(30, 40)
    set_color(ctx, rgb("#6c7880"))
    ctx.set_line_width(9)
    ctx.stroke()
    rounded_rect(ctx, 18, 44, 60, 44, 9)
    ctx.set_source(linear(0, 44, 0, 88, [(0.0, rgb("#ffd466")), (1.0, rgb("#e09a18"))]))
    ctx.fill_preserve()
    set_color(ctx, rgb("#b07412"))
    ctx.set_line_width(2.5)
    ctx.stroke()
    ctx.arc(48, 62, 6, 0, 2 * math.pi)
    set_color(ctx, rgb("#6b4306"))
    ctx.fill()
    rounded_rect(ctx, 45.5, 62, 5, 14, 2.5)
    ctx.fill()
    return surf


def checkmark():
    surf, ctx = new_surface(96, 96)
    _drop_shadow(ctx, 96, 96, lambda k: k.arc(48, 48, 40, 0, 2 * math.pi), (0, 3), 3, 0.35)
    ctx.arc(48, 48, 40, 0, 2 * math.pi)
    ctx.set_source(linear(0, 8, 0, 88, [(0.0, rgb("#4fbf7a")), (1.0, rgb("#2a9455"))]))
    ctx.fill()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    _line(ctx, (28, 50), (42, 64), (68, 34), width=10)
    set_color(ctx, (1, 1, 1, 1))
    ctx.move_to(28, 50)
    ctx.line_to(42, 64)
    ctx.line_to(68, 34)
    ctx.set_line_width(10)
    ctx.stroke()
    return surf


def spinner():
    """Twelve spokes fading around the circle; the loader rotates it in 30 degree steps."""
    size = 128
    surf, ctx = new_surface(size, size)
    c = size / 2
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for k in range(12):
        a = -math.pi / 2 + k * math.pi / 6
        alpha = 0.15 + 0.85 * (k / 11.0)
        ctx.move_to(c + math.cos(a) * 28, c + math.sin(a) * 28)
        ctx.line_to(c + math.cos(a) * 52, c + math.sin(a) * 52)
        set_color(ctx, (1, 1, 1, alpha))
        ctx.set_line_width(10)
        ctx.stroke()
    return surf


def logo():
    w, h = 760, 240
    surf, ctx = new_surface(w, h)
    # A small tile standing in front of the word.
    tx, ty, tw, th = 24, 26, 132, 172
    _drop_shadow(ctx, w, h, lambda k: rounded_rect(k, tx, ty, tw + 12, th + 12, 16), (4, 6), 6, 0.45)
    rounded_rect(ctx, tx + 12, ty + 12, tw, th, 16)
    set_color(ctx, rgb("#2f7a4c"))
    ctx.fill()
    rounded_rect(ctx, tx, ty, tw, th, 16)
    ctx.set_source(linear(tx, ty, tx + tw, ty + th, [(0.0, rgb("#fffdf6")), (1.0, rgb("#ebe3cf"))]))
    ctx.fill()
    draw_text(ctx, "中", tx + tw / 2, ty + th / 2, FONT_BRUSH, 120, rgb("#c0262d"), max_w=tw - 24,
              max_h=th - 30)
    # The word: warm gold with a dark rim and a soft shadow.
    def word(k):
        text_path_centered(k, "Mahjong", 470, 118, FONT_LATIN_SERIF, 132, bold=True, max_w=560)

    _drop_shadow(ctx, w, h, word, (3, 6), 6, 0.5)
    word(ctx)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    set_color(ctx, rgb("#3b2410"))
    ctx.set_line_width(10)
    ctx.stroke()
    word(ctx)
    ctx.set_source(linear(0, 60, 0, 170, [(0.0, rgb("#fff1b8")), (0.5, rgb("#f6c24a")),
                                          (1.0, rgb("#d68a12"))]))
    ctx.fill()
    return surf


def generate(out_root):
    d = f"{out_root}/ui"
    for state in ("normal", "pressed", "focused"):
        save(round_button(state), f"{d}/round_button_{state}.png")
        save(wide_button(state), f"{d}/text_button_{state}.png")
    save(panel(), f"{d}/dialog_panel.png")
    for name, fn in ICONS.items():
        save(icon(fn), f"{d}/icon_{name}.png")
    save(star(False), f"{d}/star_empty.png")
    save(star(True), f"{d}/star_full.png")
    save(lock(), f"{d}/lock.png")
    save(checkmark(), f"{d}/checkmark.png")
    save(spinner(), f"{d}/spinner.png")
    save(logo(), f"{d}/logo.png")
