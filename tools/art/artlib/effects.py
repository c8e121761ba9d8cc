"""Effect sprites: the highlight marker around a tile and the particle sprites.

Particle sprites are white or nearly so, so that an effect tints them with its own
start colour; only the petal carries its colour, since a petal is always pink.
"""
import math

from .common import (blur_alpha_surface, new_surface, radial, rgb, rounded_rect, save, set_color,
                     star_path)
from .styles import PLAIN, SPRITE

HIGHLIGHT_MARGIN = 18


def _swept_outline(ctx, w, h, ex, ey, r, grow):
    """The path of a whole body (its top face swept along the edge), grown by
    `grow` on every side, inside a marker's margin."""
    m = HIGHLIGHT_MARGIN
    steps = max(ex, ey)
    for s in range(steps + 1):
        f = s / steps
        rounded_rect(ctx, m + ex * f - grow, m + ey * f - grow, w + 2 * grow, h + 2 * grow, r + grow)


def _paint_glow(ctx, surf, outline, grow, colour, blur, times=1):
    """A soft glow round the body's outline (grown by `grow`), painted `times` over."""
    glow, gctx = new_surface(surf.get_width(), surf.get_height())
    outline(gctx, grow)
    set_color(gctx, colour)
    gctx.fill()
    blur_alpha_surface(glow, blur)
    for _ in range(times):
        ctx.set_source_surface(glow, 0, 0)
        ctx.paint()


def _cut_body(ctx, outline):
    """Clears the body's own footprint, so a frame never covers the tile."""
    import cairo
    ctx.set_operator(cairo.OPERATOR_DEST_OUT)
    outline(ctx, 0)
    set_color(ctx, (0, 0, 0, 1))
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_OVER)


def highlight_marker(w, h, ex, ey, r):
    """A glow frame around a whole body: the top face (w x h, corner radius r) swept
    along its depth edge (ex, ey)."""
    m = HIGHLIGHT_MARGIN
    surf, ctx = new_surface(w + ex + 2 * m, h + ey + 2 * m)

    def outline(c, grow):
        _swept_outline(c, w, h, ex, ey, r, grow)

    _paint_glow(ctx, surf, outline, 9, rgb("#4fd2ff", 1.0), 5, times=2)
    import cairo
    # Leave the tile itself unobscured: cut the body's footprint out of the glow.
    _cut_body(ctx, outline)
    # A crisp bright line hugging the body, and one just inside the top face, so the
    # frame reads even where neighbours leave no room for the glow.
    outline_ring = new_surface(surf.get_width(), surf.get_height())
    ring, rctx = outline_ring
    outline(rctx, 2.5)
    set_color(rctx, rgb("#dff7ff", 1.0))
    rctx.fill()
    rctx.set_operator(cairo.OPERATOR_DEST_OUT)
    outline(rctx, 0)
    set_color(rctx, (0, 0, 0, 1))
    rctx.fill()
    ctx.set_source_surface(ring, 0, 0)
    ctx.paint()
    rounded_rect(ctx, m + 2.5, m + 2.5, w - 5, h - 5, r - 2)
    set_color(ctx, rgb("#27b6ef", 0.95))
    ctx.set_line_width(4)
    ctx.stroke()
    return surf


def focus_ring(w, h, ex, ey, r):
    """The keyboard's focus ring: the same frame as the highlight marker (so it
    sits on a tile the same way) but a bold amber band with a dark rim, which
    reads on light tiles, on the felt and beside the marker's cyan glow."""
    import cairo
    m = HIGHLIGHT_MARGIN
    surf, ctx = new_surface(w + ex + 2 * m, h + ey + 2 * m)

    def outline(c, grow):
        _swept_outline(c, w, h, ex, ey, r, grow)

    def band(outer, inner, colour):
        layer, lctx = new_surface(surf.get_width(), surf.get_height())
        outline(lctx, outer)
        set_color(lctx, colour)
        lctx.fill()
        lctx.set_operator(cairo.OPERATOR_DEST_OUT)
        outline(lctx, inner)
        set_color(lctx, (0, 0, 0, 1))
        lctx.fill()
        ctx.set_source_surface(layer, 0, 0)
        ctx.paint()

    _paint_glow(ctx, surf, outline, 12, rgb("#ffcf4a", 0.9), 4)
    band(10, 0, rgb("#3a2400", 0.85))
    band(8.5, 1.5, rgb("#ffb21f", 1.0))
    band(5, 3.5, rgb("#fff1c2", 1.0))
    _cut_body(ctx, outline)
    # A line just inside the top face, so the ring shows where neighbours crowd it.
    rounded_rect(ctx, m + 3, m + 3, w - 6, h - 6, r - 2)
    set_color(ctx, rgb("#ffb21f", 0.95))
    ctx.set_line_width(5)
    ctx.stroke()
    return surf


def soft_dot(size=64):
    surf, ctx = new_surface(size, size)
    c = size / 2
    ctx.arc(c, c, c, 0, 2 * math.pi)
    ctx.set_source(radial(c, c, 0, c, [(0.0, (1, 1, 1, 1)), (0.25, (1, 1, 1, 0.8)),
                                       (0.6, (1, 1, 1, 0.25)), (1.0, (1, 1, 1, 0))]))
    ctx.fill()
    return surf


def sparkle(size=64):
    surf, ctx = new_surface(size, size)
    c = size / 2
    ctx.arc(c, c, c * 0.5, 0, 2 * math.pi)
    ctx.set_source(radial(c, c, 0, c * 0.5, [(0.0, (1, 1, 1, 0.7)), (1.0, (1, 1, 1, 0))]))
    ctx.fill()
    for rot, r_out, r_in in ((-math.pi / 2, c * 0.98, c * 0.12), (-math.pi / 4, c * 0.55, c * 0.1)):
        star_path(ctx, c, c, r_out, r_in, 4, rot)
        ctx.set_source(radial(c, c, 0, r_out, [(0.0, (1, 1, 1, 1)), (0.5, (1, 1, 1, 0.85)),
                                               (1.0, (1, 1, 1, 0.2))]))
        ctx.fill()
    return surf


def star_particle(size=48):
    surf, ctx = new_surface(size, size)
    c = size / 2
    star_path(ctx, c, c, c * 0.92, c * 0.4, 5)
    set_color(ctx, (1, 1, 1, 1))
    ctx.fill_preserve()
    set_color(ctx, (0.85, 0.85, 0.85, 1))
    ctx.set_line_width(1.2)
    ctx.stroke()
    return surf


def petal(size=48):
    surf, ctx = new_surface(size, size)
    c = size / 2
    ctx.move_to(c, size * 0.08)
    ctx.curve_to(size * 0.95, size * 0.25, size * 0.8, size * 0.85, c, size * 0.94)
    ctx.curve_to(size * 0.2, size * 0.85, size * 0.05, size * 0.25, c, size * 0.08)
    ctx.close_path()
    ctx.set_source(radial(c, size * 0.75, 0, size * 0.7, [(0.0, rgb("#fff0f4")), (0.6, rgb("#f8b4c6")),
                                                          (1.0, rgb("#e77f9c"))]))
    ctx.fill()
    ctx.move_to(c, size * 0.2)
    ctx.curve_to(c + 2, size * 0.45, c - 2, size * 0.65, c, size * 0.86)
    set_color(ctx, rgb("#ffffff", 0.55))
    ctx.set_line_width(1.2)
    ctx.stroke()
    return surf


def confetti(w=24, h=14):
    surf, ctx = new_surface(w, h)
    rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, 2.5)
    set_color(ctx, (1, 1, 1, 1))
    ctx.fill()
    rounded_rect(ctx, 0.5, h * 0.55, w - 1, h * 0.45 - 0.5, 2.5)
    set_color(ctx, (0.82, 0.82, 0.82, 1))  # a shaded half, so tumbling reads as turning
    ctx.fill()
    return surf


def ring(size=128):
    surf, ctx = new_surface(size, size)
    c = size / 2
    ctx.arc(c, c, c * 0.78, 0, 2 * math.pi)
    set_color(ctx, (1, 1, 1, 1))
    ctx.set_line_width(size * 0.07)
    ctx.stroke()
    blur_alpha_surface(surf, 3)
    ctx.arc(c, c, c * 0.78, 0, 2 * math.pi)
    set_color(ctx, (1, 1, 1, 0.9))
    ctx.set_line_width(size * 0.025)
    ctx.stroke()
    return surf


def flare(size=128):
    """Soft rays for the win burst."""
    surf, ctx = new_surface(size, size)
    c = size / 2
    for k in range(12):
        a = k * math.pi / 6
        w = 0.09 if k % 2 == 0 else 0.05
        ctx.move_to(c, c)
        ctx.arc(c, c, c * (0.98 if k % 2 == 0 else 0.7), a - w, a + w)
        ctx.close_path()
    ctx.set_source(radial(c, c, 0, c, [(0.0, (1, 1, 1, 0.9)), (1.0, (1, 1, 1, 0))]))
    ctx.fill()
    ctx.arc(c, c, c * 0.3, 0, 2 * math.pi)
    ctx.set_source(radial(c, c, 0, c * 0.3, [(0.0, (1, 1, 1, 1)), (1.0, (1, 1, 1, 0))]))
    ctx.fill()
    return surf


def generate(out_root):
    d = f"{out_root}/effects"
    g = SPRITE
    save(highlight_marker(g["top_w"], g["top_h"], g["edge"], g["edge"], g["radius"]), f"{d}/highlight_marker.png")
    save(focus_ring(g["top_w"], g["top_h"], g["edge"], g["edge"], g["radius"]), f"{d}/focus_ring.png")
    p = PLAIN
    save(highlight_marker(p["top_w"], p["top_h"], p["edge_x"], p["edge_y"], p["radius"]),
         f"{d}/highlight_marker_flat.png")
    save(soft_dot(), f"{d}/particle_soft_dot.png")
    save(sparkle(), f"{d}/particle_sparkle.png")
    save(star_particle(), f"{d}/particle_star.png")
    save(petal(), f"{d}/particle_petal.png")
    save(confetti(), f"{d}/particle_confetti.png")
    save(ring(), f"{d}/particle_ring.png")
    save(flare(), f"{d}/particle_flare.png")
