"""Tile templates (tile styles): the body pictures that a face is placed on.

Two sprite styles (ivory, bamboo) and one plain style (flat). A body is the tile's
top face plus its depth edge, which lies along the right and the bottom side:
upper layers shift up and to the left, so the edges of a stack show to the lower
right and each layer adds one more edge band.

All geometry lives in STYLE_GEOMETRY so that the README, the mock board and the
pictures cannot drift apart.
"""
import math

from .common import (blur_alpha_surface, linear, mix, new_surface, rgb, rounded_rect, save,
                     set_color, shade)

PIXELS_PER_UNIT = 10

# Sprite tiles: body = top face (TOP_W x TOP_H at 0,0) + depth edge EDGE px right and down.
# The edge is the tile's thickness and the per-layer shift: thick enough that a
# stack of three reads as three at board size (about 9 screen pixels a layer).
SPRITE = dict(top_w=136, top_h=176, edge=22, radius=12,
              inner=(4, 4, 128, 168, 9),   # x, y, w, h, corner radius inside the body
              mask=(6, 6, 124, 164, 8),
              shadow_pad=22, shadow_offset=(4, 5), shadow_blur=8)
SPRITE["body_w"] = SPRITE["top_w"] + SPRITE["edge"]
SPRITE["body_h"] = SPRITE["top_h"] + SPRITE["edge"]

# Plain tile: the renderer's box is the whole texture and the layer shift is a tenth
# of it, so the edge is 14 px to the right and 18 px down.
PLAIN = dict(w=140, h=180, radius=11)
PLAIN["edge_x"] = PLAIN["w"] // 10
PLAIN["edge_y"] = PLAIN["h"] // 10
PLAIN["top_w"] = PLAIN["w"] - PLAIN["edge_x"]
PLAIN["top_h"] = PLAIN["h"] - PLAIN["edge_y"]

# The slab (the face's own thickness) is a clear step darker than the top, and the
# back darker still, so the edge band stands apart from the face of the tile below.
SPRITE_STYLES = {
    "ivory": dict(top_hi=rgb("#fdfbf5"), top_lo=rgb("#ece4d2"), slab=rgb("#d6c6a2"),
                  back=rgb("#9a6a32"), back_share=0.5, inner_hi=rgb("#fffefb"),
                  inner_lo=rgb("#f4efe3")),
    "bamboo": dict(top_hi=rgb("#fbfaf4"), top_lo=rgb("#e6e4d6"), slab=rgb("#cfcbb2"),
                   back=rgb("#1f6a3c"), back_share=0.6, inner_hi=rgb("#ffffff"),
                   inner_lo=rgb("#f1f1e8")),
}


def _side_layers(ctx, w, h, ex, ey, radius, slab, back, back_share):
    """Extrudes the top face's rounded outline along the diagonal to (ex, ey).

    Each step is filled with a left-to-right gradient that darkens at the far right,
    so the right side reads as turned away from a light at the upper left while the
    bottom side stays lighter."""
    steps = max(ex, ey) * 2
    for s in range(steps, 0, -1):
        f = s / steps
        dx, dy = ex * f, ey * f
        base = back if f > 1.0 - back_share else slab
        # A thin lighter lip where the face slab meets the back.
        if abs(f - (1.0 - back_share)) < 0.5 / steps * 2:
            base = shade(base, 1.1)
        rounded_rect(ctx, dx, dy, w, h, radius)
        ctx.set_source(linear(dx, 0, dx + w, 0, [(0.0, shade(base, 0.98)), (0.8, shade(base, 0.92)),
                                                (0.97, shade(base, 0.78)), (1.0, shade(base, 0.7))]))
        ctx.fill()


def _silhouette(ctx, w, h, ex, ey, radius):
    """Path of the whole body outline: the top face swept to the edge offset."""
    steps = max(ex, ey)
    for s in range(steps + 1):
        f = s / steps
        rounded_rect(ctx, ex * f, ey * f, w, h, radius)


def sprite_body(style):
    g, c = SPRITE, SPRITE_STYLES[style]
    surf, ctx = new_surface(g["body_w"], g["body_h"])
    w, h, e, r = g["top_w"], g["top_h"], g["edge"], g["radius"]
    _side_layers(ctx, w, h, e, e, r, c["slab"], c["back"], c["back_share"])
    # Top face: soft light from the upper left, a bright rim on the lit sides and a
    # darker rim on the shaded ones, so the face reads as slightly domed.
    rounded_rect(ctx, 0, 0, w, h, r)
    ctx.set_source(linear(0, 0, w, h, [(0.0, c["top_hi"]), (1.0, c["top_lo"])]))
    ctx.fill()
    rounded_rect(ctx, 1.5, 1.5, w - 3, h - 3, r - 1.5)
    ctx.set_source(linear(0, 0, w, h, [(0.0, (1, 1, 1, 0.9)), (0.5, (1, 1, 1, 0.0)),
                                       (0.5, (0, 0, 0, 0.0)), (1.0, (0, 0, 0, 0.16))]))
    ctx.set_line_width(2.5)
    ctx.stroke()
    # Crisp outline of the face's edge against the side and of the whole body.
    rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, r)
    set_color(ctx, (0.2, 0.16, 0.1, 0.35))
    ctx.set_line_width(1.0)
    ctx.stroke()
    outline_surf, octx = new_surface(g["body_w"], g["body_h"])
    _outline_of_union(octx, w, h, e, r)
    ctx.set_source_surface(outline_surf, 0, 0)
    ctx.paint()
    return surf


def _outline_of_union(ctx, w, h, e, r):
    """A 1 px dark line around the body silhouette (the union of the swept rects)."""
    ctx.set_line_width(2.0)
    _silhouette(ctx, w - 0.0, h - 0.0, e, e, r)
    ctx.set_fill_rule(0)  # winding: the union
    set_color(ctx, (0.16, 0.12, 0.08, 0.55))
    ctx.fill()
    # Keep only a thin ring: cut the union shrunk by 1 px away again.
    import cairo
    ctx.set_operator(cairo.OPERATOR_DEST_OUT)
    steps = e
    for s in range(steps + 1):
        f = s / steps
        rounded_rect(ctx, e * f + 1, e * f + 1, w - 2, h - 2, r - 1)
    set_color(ctx, (0, 0, 0, 1))
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_OVER)


def sprite_inner(style):
    g, c = SPRITE, SPRITE_STYLES[style]
    x, y, w, h, r = g["inner"]
    surf, ctx = new_surface(w, h)
    rounded_rect(ctx, 0, 0, w, h, r)
    ctx.set_source(linear(0, 0, w * 0.4, h, [(0.0, c["inner_hi"]), (1.0, c["inner_lo"])]))
    ctx.fill()
    # A faint inner shadow at the top and left: the panel sits a hair below the rim.
    rounded_rect(ctx, 0.75, 0.75, w - 1.5, h - 1.5, r)
    ctx.set_source(linear(0, 0, w, h, [(0.0, (0.35, 0.28, 0.18, 0.22)), (0.45, (0.35, 0.28, 0.18, 0.0)),
                                       (0.55, (1, 1, 1, 0.0)), (1.0, (1, 1, 1, 0.7))]))
    ctx.set_line_width(1.5)
    ctx.stroke()
    return surf


def sprite_mask():
    x, y, w, h, r = SPRITE["mask"]
    surf, ctx = new_surface(w, h)
    rounded_rect(ctx, 0, 0, w, h, r)
    set_color(ctx, (1, 1, 1, 1))
    ctx.fill()
    return surf


def _body_shadow(w, h, ex, ey, radius):
    """A body's drop shadow: its outline (top face swept along the edge), blurred.
    Dark and soft: the board lengthens and darkens it for each layer up."""
    pad = SPRITE["shadow_pad"]
    surf, ctx = new_surface(w + ex + 2 * pad, h + ey + 2 * pad)
    ctx.translate(pad, pad)
    _silhouette(ctx, w, h, ex, ey, radius)
    set_color(ctx, (0.03, 0.02, 0.01, 0.72))
    ctx.fill()
    blur_alpha_surface(surf, SPRITE["shadow_blur"])
    return surf


def sprite_shadow():
    g = SPRITE
    return _body_shadow(g["top_w"], g["top_h"], g["edge"], g["edge"], g["radius"])


def _top_overlay(fill, border, glow):
    """An overlay the size of the body that colours the top face only."""
    g = SPRITE
    surf, ctx = new_surface(g["body_w"], g["body_h"])
    w, h, r = g["top_w"], g["top_h"], g["radius"]
    rounded_rect(ctx, 0, 0, w, h, r)
    set_color(ctx, fill)
    ctx.fill()
    glow_surf, gctx = new_surface(g["body_w"], g["body_h"])
    rounded_rect(gctx, 4, 4, w - 8, h - 8, r - 3)
    set_color(gctx, glow)
    gctx.set_line_width(6)
    gctx.stroke()
    blur_alpha_surface(glow_surf, 3)
    ctx.save()
    rounded_rect(ctx, 0, 0, w, h, r)
    ctx.clip()
    ctx.set_source_surface(glow_surf, 0, 0)
    ctx.paint()
    ctx.restore()
    rounded_rect(ctx, 2, 2, w - 4, h - 4, r - 1.5)
    set_color(ctx, border)
    ctx.set_line_width(3.5)
    ctx.stroke()
    return surf


def selected_overlay():
    return _top_overlay(rgb("#ffd24a", 0.18), rgb("#e8a200", 0.95), rgb("#ffc300", 0.9))


def cant_select_overlay():
    surf = _top_overlay(rgb("#e04040", 0.16), rgb("#c62828", 0.95), rgb("#ff5a5a", 0.8))
    # Diagonal hatching in the corners says "blocked" without relying on the red alone.
    import cairo
    g = SPRITE
    ctx = cairo.Context(surf)
    ctx.save()
    rounded_rect(ctx, 2, 2, g["top_w"] - 4, g["top_h"] - 4, g["radius"] - 1.5)
    ctx.clip()
    for k in range(-20, 40):
        x = k * 9
        ctx.move_to(x, 0)
        ctx.line_to(x - g["top_h"], g["top_h"])
    set_color(ctx, rgb("#c62828", 0.10))
    ctx.set_line_width(2.5)
    ctx.stroke()
    ctx.restore()
    return surf


# Flat, but not thin: the bottom side a clear step below the top, the back a deep
# blue and a dark line round the whole body, so each layer's band shows.
FLAT_COLORS = dict(top=rgb("#f5f2ea"), rim=rgb("#ffffff", 0.9), side_bottom=rgb("#bdb29a"),
                   side_right=rgb("#a39780"), back=rgb("#2f5f8f"), line=rgb("#2a241a", 0.7))


def plain_texture(dark=False):
    """The flat style's body texture; the dark variant is the darkened-tile material."""
    g = PLAIN
    c = dict(FLAT_COLORS)
    if dark:
        # Dimmed and cooled, not just darkened: the tile recedes while the face
        # (tinted separately) stays legible.
        tint = rgb("#8a8f9c")
        for k in ("top", "side_bottom", "side_right", "back"):
            r0, g0, b0, a0 = c[k]
            c[k] = (r0 * tint[0], g0 * tint[1], b0 * tint[2], a0)
        c["rim"] = rgb("#ffffff", 0.25)
    surf, ctx = new_surface(g["w"], g["h"])
    w, h, r, ex, ey = g["top_w"], g["top_h"], g["radius"], g["edge_x"], g["edge_y"]
    steps = max(ex, ey) * 2
    for s in range(steps, 0, -1):
        f = s / steps
        base = c["back"] if f > 0.55 else c["side_bottom"]
        rounded_rect(ctx, ex * f, ey * f, w, h, r)
        ctx.set_source(linear(ex * f, 0, ex * f + w, 0, [(0.0, base), (0.9, base),
                                                        (0.93, shade(base, 0.85)), (1.0, shade(base, 0.8))]))
        ctx.fill()
    rounded_rect(ctx, 0, 0, w, h, r)
    set_color(ctx, c["top"])
    ctx.fill()
    rounded_rect(ctx, 1.5, 1.5, w - 3, h - 3, r - 1)
    set_color(ctx, c["rim"])
    ctx.set_line_width(2)
    ctx.stroke()
    rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, r)
    set_color(ctx, c["line"])
    ctx.set_line_width(1)
    ctx.stroke()
    return surf


def plain_shadow():
    """The flat style's drop shadow, made as the sprite one."""
    g = PLAIN
    return _body_shadow(g["top_w"], g["top_h"], g["edge_x"], g["edge_y"], g["radius"])


def generate(out_root):
    for style in SPRITE_STYLES:
        d = f"{out_root}/styles/{style}"
        save(sprite_body(style), f"{d}/tile_body.png")
        save(sprite_inner(style), f"{d}/tile_inner.png")
        save(sprite_mask(), f"{d}/face_mask.png")
        save(sprite_shadow(), f"{d}/tile_shadow.png")
        save(selected_overlay(), f"{d}/selected_overlay.png")
        save(cant_select_overlay(), f"{d}/cant_select_overlay.png")
    save(plain_texture(False), f"{out_root}/styles/flat/tile_texture.png")
    save(plain_texture(True), f"{out_root}/styles/flat/tile_texture_dark.png")
    save(plain_shadow(), f"{out_root}/styles/flat/tile_shadow.png")
