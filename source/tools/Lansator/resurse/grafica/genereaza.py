#!/usr/bin/env python3
"""Regenerates the launcher's artwork: fundal.jpg, sigla.png and Lansator.ico in resurse/.

    python3 genereaza.py [--fonturi DIR] [--doar fundal|sigla|icoana]

Needs numpy and Pillow (Debian: python3-numpy python3-pil) and the pinned Cinzel Decorative font
(scripts/fonturi.sh). The output depends only on the fixed seeds below.
"""
import argparse
import os
import sys

import numpy as np

AICI = os.path.dirname(os.path.abspath(__file__))
RESURSE = os.path.dirname(AICI)
sys.path.insert(0, AICI)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--fonturi", default=os.path.join(RESURSE, "../../../../extern/fonturi"))
    parser.add_argument("--doar", choices=["fundal", "sigla", "icoana"])
    args = parser.parse_args()

    if args.doar in (None, "fundal"):
        import fundal
        imagine = fundal.genereaza(np.random.default_rng(2174))
        imagine.save(os.path.join(RESURSE, "fundal.jpg"), "JPEG", quality=90, progressive=False, optimize=False)
    if args.doar in (None, "sigla"):
        import sigla
        font = os.path.join(args.fonturi, "CinzelDecorative_700Bold.ttf")
        sigla.genereaza(font).save(os.path.join(RESURSE, "sigla.png"), "PNG")
    if args.doar in (None, "icoana"):
        import emblema
        emblema.scrie_icoana(os.path.join(RESURSE, "Lansator.ico"))


if __name__ == "__main__":
    main()
