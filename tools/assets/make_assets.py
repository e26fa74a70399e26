#!/usr/bin/env python3
"""Draws Tamadrop's match-screen artwork and synthesizes its sound effects.

Writes six PNG images and eight WAV sounds into data/ (or --out DIR), and the
application icon in the usual sizes into its icons/ folder, laid out as the
hicolor icon theme is (icons/NxN/apps/tamadrop.png). Only the
standard library is used and the little noise there is comes from a fixed-seed
generator, so every run writes the same bytes. tests/tools/assets compares the
committed files in data/ with a fresh run: after changing the artwork or the
sounds, run this script and commit data/ with the change.

The modules beside it: drawing (shapes painted on pixel buffers), lettering
(fonts), noise (the fixed-seed generator), png_writer, artwork (which pictures
are made) and sounds (which sounds are made, and their synthesis).
"""

import argparse
import os

import artwork
import sounds

DEFAULT_OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=DEFAULT_OUT, help="folder to write into (default: the repository's data/)")
    out = parser.parse_args().out
    os.makedirs(out, exist_ok=True)
    for name, make in {**artwork.IMAGES, **artwork.ICONS}.items():
        write(os.path.join(out, name), make())
    for name, make in sounds.SOUNDS.items():
        write(os.path.join(out, name), sounds.encode_wav(make()))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as file:
        file.write(data)


if __name__ == "__main__":
    main()
