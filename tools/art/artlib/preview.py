"""Previews for looking at the art (written to tools/art/out/, not committed).

The mock board stacks tiles the way the board lays them out: half-tile steps of
width + 0.2 units, each layer shifted up and left by the Offset size, tiles drawn
layer by layer and, within a layer, from the top row down and from the centre line
outwards. It is drawn at the size a 144-tile board has in a 1280x1024 window.
"""
import math
import os
import random

import cairo

from . import backgrounds, faces, styles
from .common import new_surface, paint_fitted, rgb, rounded_rect, set_color

SCREEN_TILE_W = 56.0  # on-screen width of one tile on a full board at 1280x1024


def tinted(src, color):
    """The picture multiplied by a colour, keeping its alpha (a sprite renderer's tint)."""
    w, h = src.get_width(), src.get_height()
    out, ctx = new_surface(w, h)
    ctx.set_source_surface(src, 0, 0)
    ctx.paint()
    ctx.set_operator(cairo.OPERATOR_MULTIPLY)
    ctx.set_source_rgba(color[0], color[1], color[2], 1.0)
    ctx.paint()
    ctx.set_operator(cairo.OPERATOR_DEST_IN)
    ctx.set_source_surface(src, 0, 0)
    ctx.paint()
    return out


def _layout():
    """(layer, half-column, half-row) anchors of a small turtle-like stack."""
    tiles = []
    for r in range(0, 12, 2):
        for c in range(0, 20, 2):
            if r in (0, 10) and c in (0, 18):
                continue
            tiles.append((0, c, r))
    for r in range(2, 10, 2):
        for c in range(4, 16, 2):
            tiles.append((1, c, r))
    for r in range(3, 8, 2):
        for c in range(7, 13, 2):
            tiles.append((2, c, r))
    tiles.append((3, 9, 5))
    tiles.append((0, -2, 5))
    tiles.append((0, 20, 5))
    return tiles


def mock_board(style, art, background, out_path, plain=False):
    W, H = 1100, 760
    surf, ctx = new_surface(W, H)
    bg = getattr(backgrounds, {"felt_green": "felt", "wood_dark": "wood", "silk_blue": "silk",
                               "slate": "slate"}[background])()
    # The board repeats its background 15 times across the plane; here ~1/3 scale.
    pat = cairo.SurfacePattern(bg)
    pat.set_extend(cairo.EXTEND_REPEAT)
    m = cairo.Matrix(xx=3.0, yy=3.0)
    pat.set_matrix(m)
    pat.set_filter(cairo.FILTER_GOOD)
    ctx.set_source(pat)
    ctx.paint()

    if plain:
        g = styles.PLAIN
        body = styles.plain_texture(False)
        dark_body = styles.plain_texture(True)
        tile_w, tile_h = g["w"], g["h"]
        off_x, off_y = g["edge_x"], g["edge_y"]
        face_box = (3, 3, g["top_w"] - 6, g["top_h"] - 6)
        inner = mask = shadow = sel = cant = None
    else:
        g = styles.SPRITE
        body = styles.sprite_body(style)
        dark_body = None
        inner = styles.sprite_inner(style)
        shadow = styles.sprite_shadow()
        sel = styles.selected_overlay()
        cant = styles.cant_select_overlay()
        tile_w, tile_h = g["body_w"], g["body_h"]
        off_x = off_y = g["edge"]
        mx, my, mw, mh, mr = g["mask"]
        face_box = (mx, my, mw, mh)
    gap = 0.2 * styles.PIXELS_PER_UNIT
    scale = SCREEN_TILE_W / (tile_w + gap)
    face_pics = [faces.render_face(i, art) for i in range(42)]

    rng = random.Random(5)
    tiles = _layout()
    faces_for = [rng.randrange(42) for _ in tiles]
    # Which tiles show which state in the preview.
    top_layer = max(t[0] for t in tiles)
    selected_idx = next(i for i, t in enumerate(tiles) if t[0] == top_layer)
    blocked_idx = next(i for i, t in enumerate(tiles) if t == (1, 6, 4))
    dark_set = {i for i, t in enumerate(tiles) if t[0] == 0 and t[1] >= 16}
    hinted = [(0, 2, 10), (1, 14, 8)]

    ctx.save()
    ctx.translate(90, 70)
    ctx.scale(scale, scale)
    normal_dark = (0.62, 0.63, 0.68)
    for layer in range(top_layer + 1):
        in_layer = [(i, t) for i, t in enumerate(tiles) if t[0] == layer]
        cx_board = 9 * (tile_w + gap) / 2

        def key(item):
            _, (_, c, r) = item
            x = c * (tile_w / 2 + gap / 2) - cx_board
            y = -r * (tile_h / 2 + gap / 2)
            return math.sqrt(x * x + (10000 - y) ** 2)

        for i, (_, c, r) in sorted(in_layer, key=key):
            x = c * (tile_w / 2 + gap / 2) - layer * off_x
            y = r * (tile_h / 2 + gap / 2) - layer * off_y
            darkened = i in dark_set
            tint = normal_dark if darkened else (1, 1, 1)
            if shadow is not None:
                pad = styles.SPRITE["shadow_pad"]
                sx, sy = styles.SPRITE["shadow_offset"]
                ctx.set_source_surface(shadow, x - pad + sx, y - pad + sy)
                ctx.paint()
            if plain:
                ctx.set_source_surface(dark_body if darkened else body, x, y)
                ctx.paint()
            else:
                ctx.set_source_surface(tinted(body, tint) if darkened else body, x, y)
                ctx.paint()
                ix, iy = styles.SPRITE["inner"][:2]
                ctx.set_source_surface(tinted(inner, tint) if darkened else inner, x + ix, y + iy)
                ctx.paint()
                if i == selected_idx:
                    ctx.set_source_surface(sel, x, y)
                    ctx.paint()
                if i == blocked_idx:
                    ctx.set_source_surface(cant, x, y)
                    ctx.paint()
            fx, fy, fw, fh = face_box
            pic = face_pics[faces_for[i]]
            paint_fitted(ctx, tinted(pic, tint) if darkened else pic, x + fx, y + fy, fw, fh, 8)
    if not plain:
        from . import effects
        g = styles.SPRITE
        marker = effects.highlight_marker(g["top_w"], g["top_h"], g["edge"], g["edge"], g["radius"])
        m = effects.HIGHLIGHT_MARGIN
        for layer, c, r in hinted:
            x = c * (tile_w / 2 + gap / 2) - layer * off_x
            y = r * (tile_h / 2 + gap / 2) - layer * off_y
            ctx.set_source_surface(marker, x - m, y - m)
            ctx.paint()
    ctx.restore()
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    surf.write_to_png(out_path)


def contact_sheet(paths, out_path, cell=(180, 200), cols=8, bg=rgb("#6d7a86")):
    rows = (len(paths) + cols - 1) // cols
    surf, ctx = new_surface(cols * cell[0], rows * cell[1])
    set_color(ctx, bg)
    ctx.paint()
    for k, p in enumerate(paths):
        img = cairo.ImageSurface.create_from_png(p)
        s = min(1.0, (cell[0] - 10) / img.get_width(), (cell[1] - 10) / img.get_height())
        x = (k % cols) * cell[0] + (cell[0] - img.get_width() * s) / 2
        y = (k // cols) * cell[1] + (cell[1] - img.get_height() * s) / 2
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(s, s)
        ctx.set_source_surface(img, 0, 0)
        ctx.paint()
        ctx.restore()
    surf.write_to_png(out_path)


def generate(assets_root, out_dir):
    mock_board("ivory", "classic", "felt_green", f"{out_dir}/mock_ivory_classic_felt.png")
    mock_board("bamboo", "jade", "wood_dark", f"{out_dir}/mock_bamboo_jade_wood.png")
    mock_board("flat", "clear", "slate", f"{out_dir}/mock_flat_clear_slate.png", plain=True)
    mock_board("ivory", "clear", "silk_blue", f"{out_dir}/mock_ivory_clear_silk.png")
    ui_preview(assets_root, f"{out_dir}/ui_preview.png")
    for art, style in (("classic", "ivory"), ("clear", "ivory"), ("jade", "bamboo")):
        faces_at_board_size(art, style, f"{out_dir}/faces_small_{art}.png")
    for sub in ("tiles/classic", "tiles/clear", "tiles/jade", "styles/ivory", "styles/bamboo",
                "styles/flat", "backgrounds", "effects", "ui"):
        d = os.path.join(assets_root, sub)
        if not os.path.isdir(d):
            continue
        pngs = sorted(os.path.join(d, f) for f in os.listdir(d) if f.endswith(".png"))
        if pngs:
            contact_sheet(pngs, f"{out_dir}/sheet_{sub.replace('/', '_')}.png")


def ui_preview(assets_root, out_path):
    """Icons on their round buttons, the button states, a panel stretched by its
    9-slice margins with a text button inside, and the small pictures."""
    from . import ui
    W, H = 1400, 900
    surf, ctx = new_surface(W, H)
    bg = backgrounds.silk()
    pat = cairo.SurfacePattern(bg)
    pat.set_extend(cairo.EXTEND_REPEAT)
    ctx.set_source(pat)
    ctx.paint()
    load = lambda n: cairo.ImageSurface.create_from_png(os.path.join(assets_root, "ui", n))
    states = [load(f"round_button_{s}.png") for s in ("normal", "pressed", "focused")]
    for k, name in enumerate(ui.ICONS):
        x, y = 20 + (k % 9) * 150, 20 + (k // 9) * 150
        btn = states[k % 3] if k < 3 else states[0]
        ctx.set_source_surface(btn, x, y)
        ctx.paint()
        ic = load(f"icon_{name}.png")
        ctx.save()
        ctx.translate(x + 64 - 30, y + 64 - 30 + (3 if btn is states[1] else 0))
        ctx.scale(60 / 96, 60 / 96)
        ctx.set_source_surface(ic, 0, 0)
        ctx.paint()
        ctx.restore()
    # A 9-slice panel stretched to 640x380.
    p = load("dialog_panel.png")
    m, ps = ui.PANEL_SLICE, ui.PANEL_SIZE
    px, py, pw, ph = 20, 330, 640, 380
    src = [0, m, ps - m, ps]
    dst_x = [px, px + m, px + pw - m, px + pw]
    dst_y = [py, py + m, py + ph - m, py + ph]
    for i in range(3):
        for j in range(3):
            sw, sh = src[i + 1] - src[i], src[j + 1] - src[j]
            dw, dh = dst_x[i + 1] - dst_x[i], dst_y[j + 1] - dst_y[j]
            ctx.save()
            ctx.rectangle(dst_x[i], dst_y[j], dw, dh)
            ctx.clip()
            ctx.translate(dst_x[i], dst_y[j])
            ctx.scale(dw / sw, dh / sh)
            ctx.translate(-src[i], -src[j])
            ctx.set_source_surface(p, 0, 0)
            ctx.get_source().set_filter(cairo.FILTER_BILINEAR)
            ctx.paint()
            ctx.restore()
    for k, s in enumerate(("normal", "pressed", "focused")):
        b = load(f"text_button_{s}.png")
        ctx.set_source_surface(b, 700, 330 + k * 130)
        ctx.paint()
    for k, n in enumerate(("star_empty", "star_full", "lock", "checkmark", "spinner")):
        ctx.set_source_surface(load(f"{n}.png"), 60 + k * 130, 740)
        ctx.paint()
    ctx.set_source_surface(load("logo.png"), 640, 720 - 60)
    ctx.paint()
    surf.write_to_png(out_path)


def faces_at_board_size(art, style, out_path):
    """All 42 faces on their bodies at the on-screen size of a full board."""
    g = styles.SPRITE
    body = styles.sprite_body(style)
    scale = SCREEN_TILE_W / g["body_w"]
    cols = 14
    cw, ch = g["body_w"] + 10, g["body_h"] + 10
    surf, ctx = new_surface(int(cols * cw * scale) + 4, int(3 * ch * scale) + 4)
    set_color(ctx, rgb("#24503a"))
    ctx.paint()
    ctx.scale(scale, scale)
    mx, my, mw, mh, _ = g["mask"]
    for i in range(42):
        x, y = (i % cols) * cw + 5, (i // cols) * ch + 5
        ctx.set_source_surface(body, x, y)
        ctx.paint()
        pic = faces.render_face(i, art)
        ctx.set_source_surface(pic, x + mx + 2, y + my + 2)
        ctx.paint()
    surf.write_to_png(out_path)
