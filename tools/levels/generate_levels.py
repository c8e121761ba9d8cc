#!/usr/bin/env python3
"""Writes the shipped board layouts level01.xml .. level24.xml and levels.txt.

Each level is a list of layers; a layer is a set of tile anchors (row, column)
on the half-tile grid: a tile anchored at (r, c) covers rows r..r+1 and
columns c..c+1, so neighbours in a row are two columns apart and odd offsets
make half-tile staggers. The levels are numbered from the smallest board to
the largest. Run from anywhere; it writes next to itself (or into the folder
given as its argument). Check the result with
    mahjong --check-layout assets/layouts/level*.xml
"""
import os
import sys

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "layouts")


def block(r, c, rows, cols):
    """rows x cols tiles side by side, top-left anchor (r, c)."""
    return {(r + 2 * i, c + 2 * j) for i in range(rows) for j in range(cols)}


def row(r, c, n):
    return block(r, c, 1, n)


def col(r, c, n):
    return block(r, c, n, 1)


def diamond(r, c, radius):
    """Rows of 1, 2, .. radius+1, .. 2, 1 tiles, each row half a tile in, centred on column c."""
    out = set()
    for i in range(2 * radius + 1):
        n = radius + 1 - abs(radius - i)
        out |= row(r + 2 * i, c - (n - 1), n)
    return out


def union(*sets):
    out = set()
    for s in sets:
        out |= s
    return out


def mirror_cols(anchors, width):
    """Left-right mirror on a grid `width` half-columns wide (a tile takes two)."""
    return {(r, width - 2 - c) for (r, c) in anchors}


LEVELS = []


def level(name):
    def register(fn):
        LEVELS.append((name, fn()))
        return fn
    return register


@level("Garden Gate")
def _():
    return [block(0, 0, 3, 6), block(1, 3, 2, 3)]


@level("Two Ponds")
def _():
    left = block(0, 0, 3, 3)
    right = block(0, 10, 3, 3)
    return [union(left, right, {(2, 6), (2, 8)}), union(block(1, 1, 2, 2), block(1, 11, 2, 2))]


@level("Little Bridge")
def _():
    base = union(block(0, 0, 4, 2), block(0, 12, 4, 2), row(3, 4, 4))
    return [base, union(block(1, 1, 3, 1), block(1, 13, 3, 1), row(3, 5, 3)),
            {(3, 7), (3, 1), (3, 13)}]


@level("Staircase")
def _():
    return [block(0, 0, 2, 8), block(0, 6, 2, 5), block(0, 10, 2, 3), block(0, 12, 2, 2)]


@level("Crossroads")
def _():
    return [union(block(4, 0, 2, 10), block(0, 8, 2, 2), block(8, 8, 2, 2)),
            union(row(5, 1, 4), row(5, 11, 4)), block(4, 8, 2, 2)]


@level("Diamond")
def _():
    return [diamond(0, 10, 4) - {(8, 10)}, diamond(2, 10, 3), diamond(6, 10, 1)]


@level("Pyramid")
def _():
    return [block(0, 0, 4, 6), block(1, 1, 3, 5), block(2, 2, 2, 4), {(3, 5)}]


@level("Half Steps")
def _():
    return [union(*[row(2 * i, i % 2, 6) for i in range(5)]),
            union(*[row(2 * i + 1, 2 + (i % 2), 4) for i in range(4)]),
            union(*[row(2 * i + 2, 4 + (i % 2), 2) for i in range(3)])]


@level("Stone Arch")
def _():
    legs = union(block(0, 0, 5, 2), block(0, 18, 5, 2))
    span = union(row(0, 4, 7), row(2, 4, 7))
    return [union(legs, span), union(block(1, 1, 4, 1), block(1, 19, 4, 1), row(1, 5, 6)),
            union(row(1, 7, 4), {(3, 1), (3, 19)}), {(1, 9), (1, 11)}]


@level("Fortress")
def _():
    wall = union(row(0, 0, 8), row(12, 0, 8), col(2, 0, 5), col(2, 14, 5))
    keep = block(4, 4, 3, 4)
    towers = {(0, 0), (0, 14), (12, 0), (12, 14)}
    gates = {(0, 7), (12, 7)}
    return [union(wall, keep), union(towers, gates, block(5, 5, 2, 3)), towers | {(6, 6), (6, 8)}, towers]


@level("Twin Towers")
def _():
    base = union(block(0, 0, 4, 3), block(0, 14, 4, 3), row(2, 6, 4), row(4, 6, 4))
    return [base, union(block(1, 1, 3, 2), block(1, 15, 3, 2), row(3, 7, 3)),
            union(block(2, 2, 2, 1), block(2, 16, 2, 1), {(3, 9)}), {(3, 2), (3, 16)}, {(3, 2), (3, 16)},
            {(3, 2), (3, 16)}]


@level("Butterfly")
def _():
    wing = union(col(0, 0, 6), col(1, 2, 5), col(2, 4, 4), col(3, 6, 3), col(4, 8, 2))
    body = col(1, 11, 6)
    up = union(col(2, 2, 3), col(3, 4, 2), {(4, 6)})
    return [union(wing, mirror_cols(wing, 24), body), union(up, mirror_cols(up, 24), col(2, 11, 4)), col(3, 11, 2)]


@level("Lanterns")
def _():
    lantern = lambda c: [block(0, c, 4, 2), block(1, c + 1, 3, 1), {(3, c + 1)}]
    parts = [lantern(c) for c in (0, 10, 20)]
    string = row(0, 4, 3) | row(0, 14, 3)
    return [union(string, *[p[0] for p in parts]), union(*[p[1] for p in parts]), union(*[p[2] for p in parts])]


@level("Ring")
def _():
    return [block(0, 0, 8, 10) - block(4, 4, 4, 6), block(1, 1, 7, 9) - block(3, 3, 5, 7)]


@level("Harbour")
def _():
    quay = block(8, 0, 2, 12)
    piers = union(col(0, 2, 4), col(0, 10, 4), col(0, 18, 4))
    boats = union(block(1, 5, 2, 1), block(1, 13, 2, 1), block(1, 21, 2, 1))
    return [union(quay, piers, boats), union(row(9, 1, 11), col(1, 2, 3), col(1, 10, 3), col(1, 18, 3)), row(9, 4, 8)]


@level("Checkerboard")
def _():
    base = block(0, 0, 6, 8)
    top = {(r, c) for (r, c) in block(1, 1, 5, 7) if ((r // 2) + (c // 2)) % 2 == 0}
    crown = {(r, c) for (r, c) in block(2, 2, 4, 6) if ((r // 2) + (c // 2)) % 2 == 0}
    return [base, top, crown]


@level("Mountain Pass")
def _():
    left = [block(0, 0, 6, 5), block(1, 1, 5, 4), block(2, 2, 4, 3)]
    right = [mirror_cols(l, 26) for l in left]
    layers = [union(l, r) for l, r in zip(left, right)]
    layers[0] |= row(5, 10, 3) | row(7, 10, 3)
    return layers


@level("Great Wall")
def _():
    wall = union(row(2, 0, 14), row(4, 1, 13), row(6, 0, 14))
    battlements = {(0, 4 * i) for i in range(7)}
    return [union(wall, battlements), union(row(3, 1, 13), row(5, 2, 12)), row(4, 3, 11), row(4, 9, 5) - {(4, 17)}]


@level("Hourglass")
def _():
    top = union(row(0, 0, 9), row(2, 2, 7), row(4, 4, 5), row(6, 6, 3))
    neck = {(8, 8)}
    bottom = union(row(10, 6, 3), row(12, 4, 5), row(14, 2, 7), row(16, 0, 9))
    l1 = union(row(1, 1, 8), row(3, 3, 6), row(13, 3, 6), row(15, 1, 8))
    l2 = union(row(2, 4, 5), row(14, 4, 5), {(7, 8), (9, 8)})
    return [union(top, neck, bottom), l1, l2, union(row(2, 7, 2), row(14, 7, 2), {(8, 8)})]


@level("Turtle")
def _():
    t = lambda x, y: (2 * y, 2 * x)
    bottom = set()
    for y, (first, last) in enumerate([(1, 12), (3, 10), (2, 11), (1, 12), (1, 12), (2, 11), (3, 10), (1, 12)]):
        bottom |= {t(x, y) for x in range(first, last + 1)}
    bottom |= {(7, 0), (7, 26), (7, 28)}
    layer1 = {t(x, y) for x in range(4, 10) for y in range(1, 7)}
    layer2 = {t(x, y) for x in range(5, 9) for y in range(2, 6)}
    layer3 = {t(x, y) for x in range(6, 8) for y in range(3, 5)}
    return [bottom, layer1, layer2, layer3, {(7, 13)}]


@level("Castle Keep")
def _():
    towers = {(1, 1), (1, 15), (11, 1), (11, 15)}
    return [block(0, 0, 7, 9), block(1, 1, 6, 8) - block(5, 5, 2, 4), towers | {(6, 8)}, towers]


@level("Dragon")
def _():
    body = union(row(6, 0, 16), row(8, 2, 14), row(4, 6, 10), row(10, 10, 8))
    head = block(0, 26, 3, 3)
    tail = union(col(8, 0, 3), {(12, 2)})
    l1 = union(row(7, 3, 13), row(5, 9, 8), block(1, 27, 2, 2))
    l2 = union(row(6, 8, 8), {(2, 28)})
    return [union(body, head, tail), l1, l2, row(6, 12, 3)]


@level("Temple")
def _():
    return [block(0, 0, 8, 8), block(1, 1, 7, 7), block(3, 3, 5, 5), block(6, 5, 2, 3)]


@level("Emperor")
def _():
    hall = [block(0, 6, 7, 6), block(1, 7, 6, 5), block(2, 8, 5, 4)]
    wing = [block(2, 0, 5, 3), block(3, 1, 4, 2), block(4, 2, 3, 1)]
    return [union(h, w, mirror_cols(w, 24)) for h, w in zip(hall, wing)]


def normalised(layers):
    """Moves the layout to the grid's top-left corner, so the grid is as large as the board."""
    anchors = [a for layer in layers for a in layer]
    top = min(r for r, _ in anchors)
    left = min(c for _, c in anchors)
    return [{(r - top, c - left) for (r, c) in layer} for layer in layers]


def check(name, layers):
    for index, layer in enumerate(layers):
        for (r, c) in layer:
            for dr, dc in ((0, 1), (1, -1), (1, 0), (1, 1)):
                if (r + dr, c + dc) in layer:
                    raise ValueError(f"{name}: tiles overlap on layer {index} at {(r, c)}")
    if sum(len(layer) for layer in layers) % 2:
        raise ValueError(f"{name}: odd tile count")


def layout_xml(layers):
    layers = normalised(layers)
    anchors = [a for layer in layers for a in layer]
    height = max(r for r, _ in anchors) + 2
    width = max(c for _, c in anchors) + 2
    lines = ["<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<layout>",
             "  <board>", f"    <width>{width}</width>", f"    <height>{height}</height>", "  </board>"]
    for layer in layers:
        rows = []
        for r in range(height):
            rows.append("".join("1" if (r, c) in layer else "0" for c in range(width)))
        lines.append("  <layer>")
        lines.append("    " + "\n    +".join(rows))
        lines.append("  </layer>")
    lines.append("</layout>")
    return "\n".join(lines) + "\n"


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else HERE
    index = []
    # Levels run from the smallest board to the largest; definition order breaks ties.
    ordered = sorted(LEVELS, key=lambda level: sum(len(layer) for layer in level[1]))
    for number, (name, layers) in enumerate(ordered, start=1):
        check(name, layers)
        count = sum(len(l) for l in layers)
        file = f"level{number:02d}.xml"
        with open(os.path.join(out, file), "w") as f:
            f.write(layout_xml(layers))
        index.append(f"{file} {name}")
        print(f"{file} {count:4d} tiles {len(layers)} layers  {name}")
    with open(os.path.join(out, "levels.txt"), "w") as f:
        f.write("\n".join(index) + "\n")


if __name__ == "__main__":
    main()
