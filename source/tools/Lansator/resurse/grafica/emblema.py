"""The game's emblem (a gold eight-pointed star on a dark red medallion) and the icon group."""
import io
import math
import struct

import numpy as np
from PIL import Image, ImageDraw

# Icon sizes of the launcher's icon group; each is stored as a PNG image.
MARIMI_ICOANA = (16, 20, 24, 32, 40, 48, 64, 96, 128, 256)
SUPRAESANTIONARE = 4


def _rgba(hexa, alfa=255):
    return tuple(int(hexa[i:i + 2], 16) for i in (1, 3, 5)) + (alfa,)


def _gradient_radial(marime, interior, exterior, cx=0.5, cy=0.5, raza=0.5):
    y, x = np.mgrid[0:marime, 0:marime].astype(np.float32) / marime
    t = np.clip(np.hypot(x - cx, y - cy) / raza, 0, 1)[..., None]
    a, b = np.array(_rgba(interior), np.float32), np.array(_rgba(exterior), np.float32)
    return Image.fromarray((a + (b - a) * t).astype(np.uint8), "RGBA")


def _cu_masca(imagine, masca):
    rezultat = Image.new("RGBA", imagine.size, (0, 0, 0, 0))
    rezultat.paste(imagine, (0, 0), masca)
    return rezultat


def _stea(d, c, raza_lunga, raza_scurta, raza_interioara, lumina, umbra, unghi0=-90.0):
    """Eight points, each split along its axis into a lit and a shaded facet."""
    for i in range(8):
        unghi = math.radians(unghi0 + i * 45)
        raza = raza_lunga if i % 2 == 0 else raza_scurta
        varf = (c + raza * math.cos(unghi), c + raza * math.sin(unghi))
        stanga = (c + raza_interioara * math.cos(unghi - math.radians(22.5)),
                  c + raza_interioara * math.sin(unghi - math.radians(22.5)))
        dreapta = (c + raza_interioara * math.cos(unghi + math.radians(22.5)),
                   c + raza_interioara * math.sin(unghi + math.radians(22.5)))
        d.polygon([(c, c), stanga, varf], fill=lumina[i % len(lumina)])
        d.polygon([(c, c), varf, dreapta], fill=umbra[i % len(umbra)])


def emblema(marime):
    """The emblem as a square RGBA image; small sizes get fewer, bolder details."""
    simplu = marime <= 24
    m = marime * SUPRAESANTIONARE
    c = m / 2
    imagine = Image.new("RGBA", (m, m), (0, 0, 0, 0))

    # Gold ring, then the dark red field inside it.
    disc = Image.new("L", (m, m), 0)
    ImageDraw.Draw(disc).ellipse([m * 0.02, m * 0.02, m * 0.98, m * 0.98], fill=255)
    imagine = Image.alpha_composite(imagine, _cu_masca(
        _gradient_radial(m, "#fff0c0", "#8a5a1e", cx=0.35, cy=0.3, raza=0.8), disc))
    grosime = 0.10 if simplu else 0.075
    camp = Image.new("L", (m, m), 0)
    ImageDraw.Draw(camp).ellipse([m * grosime, m * grosime, m * (1 - grosime), m * (1 - grosime)], fill=255)
    imagine = Image.alpha_composite(imagine, _cu_masca(
        _gradient_radial(m, "#6a2416", "#1c0a07", cy=0.45, raza=0.5), camp))

    d = ImageDraw.Draw(imagine)
    if marime >= 64:
        # A thin inner gold line and small studs around the field.
        r = m * (0.5 - grosime - 0.03)
        d.ellipse([c - r, c - r, c + r, c + r], outline=_rgba("#c99a4e"), width=max(1, int(m * 0.012)))
        for i in range(16):
            unghi = math.radians(i * 22.5 + 11.25)
            px, py = c + r * 0.92 * math.cos(unghi), c + r * 0.92 * math.sin(unghi)
            rs = m * 0.012
            d.ellipse([px - rs, py - rs, px + rs, py + rs], fill=_rgba("#d8ae62"))

    lumina = [_rgba("#fff4cc"), _rgba("#f2d48a")]
    umbra = [_rgba("#b07a30"), _rgba("#8a5a22")]
    if simplu:
        # Four bold points and short diagonals: the shape that survives 16 pixels.
        _stea(d, c, m * 0.40, m * 0.2, m * 0.15, lumina, umbra)
    else:
        # Broader points where the icon is small, so the star stays legible.
        interioara = 0.085 if marime >= 64 else 0.13
        _stea(d, c, m * 0.37, m * 0.24, m * interioara, lumina, umbra)
        # The gem in the middle: the accent colour with a highlight.
        rg = m * 0.075
        d.ellipse([c - rg, c - rg, c + rg, c + rg], fill=_rgba("#2a0f08"))
        rg2 = rg * 0.8
        geam = _gradient_radial(m, "#ffd0a0", "#a02c14", cx=0.47, cy=0.47, raza=rg2 / m * 1.6)
        masca = Image.new("L", (m, m), 0)
        ImageDraw.Draw(masca).ellipse([c - rg2, c - rg2, c + rg2, c + rg2], fill=255)
        imagine = Image.alpha_composite(imagine, _cu_masca(geam, masca))
    return imagine.resize((marime, marime), Image.LANCZOS)


def scrie_icoana(cale):
    """An .ico of every size, each entry a 32-bit PNG."""
    imagini = []
    for marime in MARIMI_ICOANA:
        flux = io.BytesIO()
        emblema(marime).save(flux, "PNG")
        imagini.append((marime, flux.getvalue()))
    antet = struct.pack("<HHH", 0, 1, len(imagini))
    pozitie = len(antet) + 16 * len(imagini)
    intrari, date = b"", b""
    for marime, png in imagini:
        latura = 0 if marime == 256 else marime
        intrari += struct.pack("<BBBBHHII", latura, latura, 0, 0, 1, 32, len(png), pozitie)
        pozitie += len(png)
        date += png
    with open(cale, "wb") as fisier:
        fisier.write(antet + intrari + date)
