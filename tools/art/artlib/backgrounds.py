"""Board backgrounds: 256x256 pictures that repeat seamlessly across the board plane.

Every texture is built from periodic pieces only (value noise on a wrapped lattice,
sines with whole periods, shapes drawn again one period away), so the right edge
continues the left one and the bottom continues the top. They stay dark and low in
contrast: the tiles are what the player reads.
"""
import math

import cairo
import numpy as np

from .common import save

SIZE = 256


def periodic_noise(rng, cells_x, cells_y, size=SIZE):
    """Smooth value noise in [0, 1] that wraps with the picture size."""
    lattice = rng.random((cells_y, cells_x))
    ys = np.arange(size) * cells_y / size
    xs = np.arange(size) * cells_x / size
    y0 = np.floor(ys).astype(int)
    x0 = np.floor(xs).astype(int)
    fy = ys - y0
    fx = xs - x0
    sy = fy * fy * (3 - 2 * fy)
    sx = fx * fx * (3 - 2 * fx)
    y1 = (y0 + 1) % cells_y
    x1 = (x0 + 1) % cells_x
    a = lattice[np.ix_(y0, x0)]
    b = lattice[np.ix_(y0, x1)]
    c = lattice[np.ix_(y1, x0)]
    d = lattice[np.ix_(y1, x1)]
    top = a + (b - a) * sx[None, :]
    bottom = c + (d - c) * sx[None, :]
    return top + (bottom - top) * sy[:, None]


def fbm(rng, base_cells, octaves, aspect=(1, 1), gain=0.5):
    total = np.zeros((SIZE, SIZE))
    amp, norm = 1.0, 0.0
    cells = base_cells
    for _ in range(octaves):
        total += amp * periodic_noise(rng, min(cells * aspect[0], SIZE), min(cells * aspect[1], SIZE))
        norm += amp
        amp *= gain
        cells *= 2
    return total / norm


def to_surface(rgb_array):
    """Float RGB array in [0, 1] (h, w, 3) -> opaque cairo surface."""
    h, w, _ = rgb_array.shape
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, w, h)
    stride = surf.get_stride()
    buf = np.ndarray(shape=(h, stride // 4, 4), dtype=np.uint8, buffer=surf.get_data())
    px = np.clip(np.rint(rgb_array * 255), 0, 255).astype(np.uint8)
    buf[:, :w, 0] = px[:, :, 2]
    buf[:, :w, 1] = px[:, :, 1]
    buf[:, :w, 2] = px[:, :, 0]
    buf[:, :w, 3] = 255
    surf.mark_dirty()
    return surf


def colorize(value, dark, light):
    dark = np.array(dark)[None, None, :]
    light = np.array(light)[None, None, :]
    return dark + (light - dark) * value[:, :, None]


def hex3(h):
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def felt():
    rng = np.random.default_rng(11)
    cloud = fbm(rng, 4, 3)
    fibres = fbm(rng, 32, 3, aspect=(1, 3))      # short fibres, mostly vertical
    grain = rng.random((SIZE, SIZE))
    v = 0.5 + (cloud - 0.5) * 0.3 + (fibres - 0.5) * 0.45 + (grain - 0.5) * 0.16
    return to_surface(colorize(np.clip(v, 0, 1), hex3("#1d4a31"), hex3("#31704b")))


def wood():
    rng = np.random.default_rng(23)
    y = np.arange(SIZE)[:, None] / SIZE
    x = np.arange(SIZE)[None, :] / SIZE
    warp = fbm(rng, 1, 3, aspect=(2, 1))
    # Rings: whole periods across the height, gently bent by periodic noise.
    rings = np.sin(2 * math.pi * (5 * y + 0.45 * warp + 0.04 * np.sin(2 * math.pi * x)))
    rings = (rings + 1) / 2
    streaks = fbm(rng, 2, 5, aspect=(1, 12))      # fine grain along the board
    fine = fbm(rng, 8, 2, aspect=(1, 32))        # thin dark lines of late wood
    pores = rng.random((SIZE, SIZE))
    v = 0.16 * rings ** 2 + 0.5 * streaks + 0.22 * fine ** 2 + 0.12 * pores
    v = (v - v.min()) / (v.max() - v.min())
    return to_surface(colorize(np.clip(v, 0, 1), hex3("#24150d"), hex3("#5e3c25")))


def slate():
    rng = np.random.default_rng(37)
    cloud = fbm(rng, 2, 5, gain=0.55)
    strata = fbm(rng, 2, 4, aspect=(1, 6))
    grain = rng.random((SIZE, SIZE))
    v = 0.6 * cloud + 0.15 * strata + 0.25 * grain
    v = (v - v.min()) / (v.max() - v.min())
    return to_surface(colorize(0.2 + 0.6 * v, hex3("#272c33"), hex3("#4a525c")))


def silk():
    """Deep blue silk with a faint wave (seigaiha) pattern woven in."""
    rng = np.random.default_rng(41)
    sheen = fbm(rng, 2, 3)
    weave = rng.random((SIZE, SIZE))
    base = 0.45 + (sheen - 0.5) * 0.5 + (weave - 0.5) * 0.08
    surf = to_surface(colorize(np.clip(base, 0, 1), hex3("#162640"), hex3("#2c4772")))
    ctx = cairo.Context(surf)
    r = 32.0
    ctx.set_line_width(1.6)
    # Rows of concentric half-circles; every shape is also drawn one period away so
    # the pattern crosses the edges without a break.
    for row in range(int(2 * SIZE / r)):
        cy = row * r / 2
        shift = (row % 2) * r
        for col in range(int(SIZE / (2 * r))):
            cx = col * 2 * r + shift
            for ox in (-SIZE, 0, SIZE):
                for oy in (-SIZE, 0, SIZE):
                    for k, a in ((1.0, 0.08), (0.72, 0.055), (0.44, 0.04)):
                        ctx.new_path()
                        ctx.arc(cx + ox, cy + oy, r * k, math.pi, 2 * math.pi)
                        ctx.set_source_rgba(0.78, 0.86, 1.0, a)
                        ctx.stroke()
    return surf


BACKGROUNDS = {"felt_green": felt, "wood_dark": wood, "silk_blue": silk, "slate": slate}


def generate(out_root):
    for name, fn in BACKGROUNDS.items():
        save(fn(), f"{out_root}/backgrounds/{name}.png")
