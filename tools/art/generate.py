#!/usr/bin/python3
"""Regenerates every committed picture of the game from code.

    /usr/bin/python3 tools/art/generate.py            # all assets + previews
    /usr/bin/python3 tools/art/generate.py --no-preview

Writes into assets/ (committed) and previews into tools/art/out/ (not committed).
Needs python3-cairo and python3-numpy and the fonts named in tools/art/README.md.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from artlib import backgrounds, effects, faces, help_pictures, icons, preview, styles, ui  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(HERE, "..", "..", "assets")))
    parser.add_argument("--out", default=os.path.join(HERE, "out"))
    parser.add_argument("--no-preview", action="store_true")
    args = parser.parse_args()

    os.makedirs(os.path.join(args.assets, "tiles"), exist_ok=True)
    for step in (faces, styles, backgrounds, effects, ui, icons, help_pictures):
        step.generate(args.assets)
    if not args.no_preview:
        preview.generate(args.assets, args.out)
    print(f"assets written to {args.assets}")


if __name__ == "__main__":
    main()
