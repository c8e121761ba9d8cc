"""Shared drawing helpers for the art generator: surfaces, shapes, text, PNG output.

Everything here is deterministic: no clocks, no unseeded randomness, so a rerun
writes byte-identical PNGs.
"""
import math
import os

import cairo

# Font families resolved through fontconfig by cairo's toy font API.
FONT_BRUSH = "AR PL UKai CN"          # brush-style CJK for the traditional set
FONT_CJK_SANS = "WenQuanYi Micro Hei"  # clean CJK for the modern sets
FONT_LATIN = "DejaVu Sans"
FONT_LATIN_SERIF = "DejaVu Serif"


def rgb(hex_str, alpha=1.0):
    """'#rrggbb' -> (r, g, b, a) floats."""
    h = hex_str.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, alpha)


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def shade(c, factor):
    """Darken (factor < 1) or lighten (factor > 1, towards white) a colour."""
    r, g, b, a = c
    if factor <= 1.0:
        return (r * factor, g * factor, b * factor, a)
    t = factor - 1.0
    return (r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a)


def new_surface(w, h):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    ctx = cairo.Context(surf)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    return surf, ctx


def save(surf, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    surf.flush()
    surf.write_to_png(path)


def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def set_color(ctx, c):
    ctx.set_source_rgba(*c)


def linear(x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for off, c in stops:
        g.add_color_stop_rgba(off, *c)
    return g


def radial(cx, cy, r0, r1, stops, fx=None, fy=None):
    g = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, r0, cx, cy, r1)
    for off, c in stops:
        g.add_color_stop_rgba(off, *c)
    return g


def select_font(ctx, family, size, bold=False):
    ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)


def text_path_centered(ctx, text, cx, cy, family, size, bold=False, max_w=None, max_h=None):
    """Adds the outline of `text` to the path, its ink box centred on (cx, cy).

    The ink box (not the advance box) is centred, so CJK glyphs and numerals sit
    optically in the middle of their slot. Shrinks the size to fit max_w/max_h."""
    select_font(ctx, family, size, bold)
    ext = ctx.text_extents(text)
    scale = 1.0
    if max_w and ext.width > max_w:
        scale = min(scale, max_w / ext.width)
    if max_h and ext.height > max_h:
        scale = min(scale, max_h / ext.height)
    if scale < 1.0:
        select_font(ctx, family, size * scale, bold)
        ext = ctx.text_extents(text)
    x = cx - ext.width / 2.0 - ext.x_bearing
    y = cy - ext.height / 2.0 - ext.y_bearing
    ctx.move_to(x, y)
    ctx.text_path(text)
    return ext


def draw_text(ctx, text, cx, cy, family, size, color, bold=False, max_w=None, max_h=None,
              outline=None, outline_w=0.0, emboss=None):
    """Filled text centred on (cx, cy), optionally with an outline and a soft emboss
    (a light offset copy below-right, as if the glyph were carved into the face)."""
    if emboss is not None:
        ctx.save()
        ctx.translate(0.9, 1.1)
        text_path_centered(ctx, text, cx, cy, family, size, bold, max_w, max_h)
        set_color(ctx, emboss)
        ctx.fill()
        ctx.restore()
    text_path_centered(ctx, text, cx, cy, family, size, bold, max_w, max_h)
    set_color(ctx, color)
    if outline is not None and outline_w > 0:
        ctx.fill_preserve()
        set_color(ctx, outline)
        ctx.set_line_width(outline_w)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke()
    else:
        ctx.fill()


def polar_polygon_path(ctx, cx, cy, corners):
    """A closed path through corners given as (radius, angle) about (cx, cy)."""
    for i, (r, a) in enumerate(corners):
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


def star_path(ctx, cx, cy, r_out, r_in, points=5, rotation=-math.pi / 2):
    polar_polygon_path(ctx, cx, cy, [(r_out if i % 2 == 0 else r_in, rotation + i * math.pi / points)
                                     for i in range(points * 2)])


def blur_alpha_surface(surf, radius):
    """Box-blurs an ARGB32 surface three times (close to a Gaussian) in place.

    Uses numpy on the raw premultiplied pixels; blurring premultiplied values is
    exactly what a soft shadow or glow needs."""
    import numpy as np
    surf.flush()
    w, h = surf.get_width(), surf.get_height()
    stride = surf.get_stride()
    buf = surf.get_data()
    arr = np.ndarray(shape=(h, stride // 4, 4), dtype=np.uint8, buffer=buf)
    data = arr[:, :w, :].astype(np.float64)
    r = max(1, int(radius))
    for _ in range(3):
        for axis in (0, 1):
            pad = [(0, 0)] * 3
            pad[axis] = (r, r)
            padded = np.pad(data, pad, mode="constant")
            csum = np.cumsum(padded, axis=axis)
            zero_shape = list(csum.shape)
            zero_shape[axis] = 1
            csum = np.concatenate([np.zeros(zero_shape), csum], axis=axis)
            n = data.shape[axis]
            hi = np.take(csum, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
            lo = np.take(csum, np.arange(0, n), axis=axis)
            data = (hi - lo) / (2 * r + 1)
    arr[:, :w, :] = np.clip(np.rint(data), 0, 255).astype(np.uint8)
    surf.mark_dirty()


def shadow_of(path_fn, w, h, offset, radius, color):
    """A surface of size (w, h) holding a blurred, offset silhouette drawn by path_fn(ctx)."""
    surf, ctx = new_surface(w, h)
    ctx.translate(*offset)
    path_fn(ctx)
    set_color(ctx, color)
    ctx.fill()
    blur_alpha_surface(surf, radius)
    return surf


def paint_fitted(ctx, pic, x, y, w, h, radius, margin=4):
    """Paints `pic` scaled to fit the box (x, y, w, h) less `margin`, centred and
    clipped to the box's rounded outline: a face on its tile."""
    s = min(w / (pic.get_width() + margin), h / (pic.get_height() + margin))
    ctx.save()
    rounded_rect(ctx, x, y, w, h, radius)
    ctx.clip()
    ctx.translate(x + (w - pic.get_width() * s) / 2, y + (h - pic.get_height() * s) / 2)
    ctx.scale(s, s)
    ctx.set_source_surface(pic, 0, 0)
    ctx.paint()
    ctx.restore()
