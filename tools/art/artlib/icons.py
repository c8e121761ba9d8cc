"""The application icon: two stacked tiles of the classic set, the front one showing the
red dragon, drawn as vectors so the same drawing gives every PNG size and the SVG.

Written to assets/icons/hicolor/<size>x<size>/apps/<id>.png and
assets/icons/hicolor/scalable/apps/<id>.svg (<id> being the launcher's application id), the layout of a freedesktop icon theme,
so the install step copies the folder as it stands.
"""
import os

import cairo

from .common import linear, rgb, rounded_rect, set_color
from .faces import FACE_H, FACE_W, THEMES, draw_face

APP_ID = "com.fennelharbor.mahjong"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
RED_DRAGON = 31

# The drawing is laid out on a 256-unit square and scaled to each size.
UNIT = 256.0
TILE_W, TILE_H = 136.0, 176.0
EDGE = 16.0  # the depth of a tile, drawn below and to the right of its top face
BACK_SHIFT = (-40.0, -28.0)
RADIUS = 16.0


def _tile(ctx, x, y, face_index=None):
    """One tile whose top face's corner is at (x, y): depth edge, top face, optional face."""
    # Drop shadow, then the edge (the tile's thickness), then the top face.
    rounded_rect(ctx, x + EDGE + 4, y + EDGE + 6, TILE_W, TILE_H, RADIUS)
    set_color(ctx, (0, 0, 0, 0.28))
    ctx.fill()
    rounded_rect(ctx, x + EDGE, y + EDGE, TILE_W, TILE_H, RADIUS)
    ctx.set_source(linear(x, y, x + EDGE + TILE_W, y + EDGE + TILE_H,
                          [(0.0, rgb("#d9c7a0")), (1.0, rgb("#9a6a35"))]))
    ctx.fill()
    for step in range(1, int(EDGE)):
        # A solid slab between top and edge so the thickness reads at 16 px too.
        rounded_rect(ctx, x + step, y + step, TILE_W, TILE_H, RADIUS)
        set_color(ctx, rgb("#c9ab78"))
        ctx.fill()
    rounded_rect(ctx, x, y, TILE_W, TILE_H, RADIUS)
    ctx.set_source(linear(x, y, x, y + TILE_H, [(0.0, rgb("#fffdf7")), (1.0, rgb("#ece3cf"))]))
    ctx.fill_preserve()
    set_color(ctx, rgb("#8a6a40", 0.55))
    ctx.set_line_width(2.0)
    ctx.stroke()
    if face_index is not None:
        ctx.save()
        inset = 8.0
        ctx.translate(x + inset, y + inset)
        ctx.scale((TILE_W - 2 * inset) / FACE_W, (TILE_H - 2 * inset) / FACE_H)
        draw_face(ctx, face_index, THEMES["classic"])
        ctx.restore()


def draw_icon(ctx, size):
    ctx.scale(size / UNIT, size / UNIT)
    # Centre the pair: the back tile's top-left to the front tile's far edge.
    left = (UNIT - (TILE_W + EDGE - BACK_SHIFT[0])) / 2.0 - BACK_SHIFT[0]
    top = (UNIT - (TILE_H + EDGE - BACK_SHIFT[1])) / 2.0 - BACK_SHIFT[1]
    _tile(ctx, left + BACK_SHIFT[0], top + BACK_SHIFT[1])
    _tile(ctx, left, top, RED_DRAGON)


def generate(out_root):
    base = os.path.join(out_root, "icons", "hicolor")
    for size in SIZES:
        folder = os.path.join(base, f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
        ctx = cairo.Context(surf)
        ctx.set_antialias(cairo.ANTIALIAS_BEST)
        draw_icon(ctx, size)
        surf.flush()
        surf.write_to_png(os.path.join(folder, f"{APP_ID}.png"))
    folder = os.path.join(base, "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    svg = cairo.SVGSurface(os.path.join(folder, f"{APP_ID}.svg"), UNIT, UNIT)
    svg.restrict_to_version(cairo.SVG_VERSION_1_1)
    draw_icon(cairo.Context(svg), UNIT)
    svg.finish()
