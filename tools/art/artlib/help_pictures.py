"""How-to-play pictures: a free tile and a blocked one, drawn with the game's own
ivory tiles and classic faces on a patch of the green felt.

- help_free_tile.png: two tiles side by side; the left one, marked with the
  selected overlay, is free (nothing on it, its left side open).
- help_blocked_tile.png: a row of three with a fourth lying half across the first
  two; the middle tile (both sides closed) and the first one (a tile on it) carry
  the cannot-be-selected overlay; the tile on top is free.

Tiles keep the board's geometry (spacing body width + 0.2 units, layer shift by the
edge) at half their art size, so they look as they do on a board.
"""
import cairo

from . import backgrounds, faces, styles
from .common import new_surface, paint_fitted, rounded_rect, save

SCALE = 0.5
MARGIN = 16
GAP = 0.2 * styles.PIXELS_PER_UNIT


def _tile(ctx, x, y, face, overlay=None):
    g = styles.SPRITE
    pad = g["shadow_pad"]
    sx, sy = g["shadow_offset"]
    ctx.set_source_surface(styles.sprite_shadow(), x - pad + sx, y - pad + sy)
    ctx.paint()
    ctx.set_source_surface(styles.sprite_body("ivory"), x, y)
    ctx.paint()
    ix, iy = g["inner"][:2]
    ctx.set_source_surface(styles.sprite_inner("ivory"), x + ix, y + iy)
    ctx.paint()
    if overlay is not None:
        ctx.set_source_surface(overlay, x, y)
        ctx.paint()
    mx, my, mw, mh, _ = g["mask"]
    paint_fitted(ctx, faces.render_face(face, "classic"), x + mx, y + my, mw, mh, 8)


def _picture(tiles, columns, rows, layers):
    """tiles: (layer, half column, half row, face, overlay) in drawing order."""
    g = styles.SPRITE
    step_x = g["body_w"] / 2 + GAP / 2
    step_y = g["body_h"] / 2 + GAP / 2
    w = (columns * step_x + g["edge"] + layers * g["edge"]) * SCALE + 2 * MARGIN
    h = (rows * step_y + g["edge"] + layers * g["edge"]) * SCALE + 2 * MARGIN
    surf, ctx = new_surface(w, h)
    rounded_rect(ctx, 0, 0, w, h, 14)
    pattern = cairo.SurfacePattern(backgrounds.felt())
    pattern.set_extend(cairo.EXTEND_REPEAT)
    pattern.set_matrix(cairo.Matrix(xx=3.0, yy=3.0))
    ctx.set_source(pattern)
    ctx.fill()
    ctx.save()
    ctx.translate(MARGIN, MARGIN)
    ctx.scale(SCALE, SCALE)
    for layer, c, r, face, overlay in tiles:
        x = c * step_x + (layers - layer) * g["edge"]
        y = r * step_y + (layers - layer) * g["edge"]
        _tile(ctx, x, y, face, overlay)
    ctx.restore()
    return surf


def free_tile():
    return _picture([(0, 0, 0, 9, styles.selected_overlay()), (0, 2, 0, 14, None)], 4, 2, 0)


def blocked_tile():
    cant = styles.cant_select_overlay()
    return _picture([(0, 0, 0, 3, cant), (0, 2, 0, 20, cant), (0, 4, 0, 27, None),
                     (1, 1, 0, 31, styles.selected_overlay())], 6, 2, 1)


def generate(out_root):
    save(free_tile(), f"{out_root}/ui/help_free_tile.png")
    save(blocked_tile(), f"{out_root}/ui/help_blocked_tile.png")
