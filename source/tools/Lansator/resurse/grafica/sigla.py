"""The "Tavorin2" logo: gold lettering in Cinzel Decorative with a bevel, a dark outline and a
warm glow, under the emblem, on a transparent 912 x 410 canvas."""
import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

from emblema import emblema
from zgomot import culoare, estompeaza

LATIME, INALTIME = 912, 410
TEXT = "Tavorin2"


def _strat(rgb, alfa):
    """A straight-alpha RGBA layer as floats: colour (h, w, 3) or a single colour, alpha (h, w)."""
    rgb = np.broadcast_to(np.asarray(rgb, np.float32), alfa.shape + (3,))
    return np.concatenate([rgb, np.clip(alfa, 0, 1)[..., None]], axis=-1)


def _peste(jos, sus):
    """Porter-Duff "over" on straight-alpha float layers."""
    a_sus, a_jos = sus[..., 3:], jos[..., 3:]
    a = a_sus + a_jos * (1 - a_sus)
    rgb = (sus[..., :3] * a_sus + jos[..., :3] * a_jos * (1 - a_sus)) / np.maximum(a, 1e-6)
    return np.concatenate([rgb, a], axis=-1)


def _masca_text(cale_font, latime_maxima, baza):
    """The lettering at the largest size whose advance fits the width."""
    panza = Image.new("L", (LATIME, INALTIME), 0)
    d = ImageDraw.Draw(panza)
    marime = 240
    while d.textlength(TEXT, font=ImageFont.truetype(cale_font, marime)) > latime_maxima:
        marime -= 2
    font = ImageFont.truetype(cale_font, marime)
    latime = d.textlength(TEXT, font=font)
    d.text(((LATIME - latime) / 2, baza), TEXT, font=font, fill=255, anchor="ls")
    return np.asarray(panza, np.float32) / 255.0


def _auriu(alfa, sus, jos):
    """A metallic gold ramp from the top of the letters to their bottom, with a bevel."""
    y = np.arange(INALTIME, dtype=np.float32)[:, None]
    t = np.clip((y - sus) / (jos - sus), 0, 1)
    opriri = [(0.0, "#fff6d6"), (0.32, "#f3d488"), (0.52, "#c9913c"), (0.62, "#7d4f1c"),
              (0.78, "#c89748"), (1.0, "#f0d08a")]
    rgb = np.zeros((INALTIME, 1, 3), np.float32)
    for (t0, c0), (t1, c1) in zip(opriri, opriri[1:]):
        parte = np.clip((t - t0) / (t1 - t0), 0, 1)[..., None] * ((t >= t0) & (t <= t1))[..., None]
        rgb = np.where(((t >= t0) & (t <= t1))[..., None], culoare(c0) + (culoare(c1) - culoare(c0)) * parte, rgb)
    rgb = np.broadcast_to(rgb, (INALTIME, LATIME, 3)).copy()

    # Bevel: light from the upper left on the blurred letter shapes.
    relief = estompeaza(alfa, 2.2)
    gy, gx = np.gradient(relief)
    lumina = np.clip(-(gx * 0.6 + gy * 0.8) * 6, -1, 1)[..., None]
    rgb = np.where(lumina > 0, rgb + (1 - rgb) * lumina * 0.8, rgb * (1 + lumina * 0.55))
    return rgb


def genereaza(cale_font):
    alfa = _masca_text(cale_font, 860, 344)
    randuri = np.nonzero(alfa.max(axis=1) > 0.5)[0]
    sus, jos = randuri.min(), randuri.max()

    contur = np.asarray(Image.fromarray((alfa * 255).astype(np.uint8)).filter(ImageFilter.MaxFilter(7)),
                        np.float32) / 255.0
    contur = np.maximum(contur, estompeaza(contur, 1.0))

    strat = _strat([0, 0, 0], np.zeros((INALTIME, LATIME), np.float32))
    umbra = estompeaza(np.roll(contur, 7, axis=0), 7) * 0.85
    strat = _peste(strat, _strat(culoare("#000000"), umbra))
    halou = estompeaza(contur, 16) * 0.75
    strat = _peste(strat, _strat(culoare("#ef6a45"), halou))
    strat = _peste(strat, _strat(culoare("#1a0f08"), contur))
    strat = _peste(strat, _strat(_auriu(alfa, sus, jos), alfa))

    # Emblem above the lettering, with a short gold rule on each side.
    marime = 176
    x0, y0 = (LATIME - marime) // 2, 24
    linii = Image.new("L", (LATIME, INALTIME), 0)
    d = ImageDraw.Draw(linii)
    cy = y0 + marime // 2
    for a, b in ((120, x0 - 16), (x0 + marime + 16, LATIME - 120)):
        d.line([(a, cy), (b, cy)], fill=255, width=3)
        for px in (a, b):
            d.polygon([(px - 9, cy), (px, cy - 9), (px + 9, cy), (px, cy + 9)], fill=255)
    # A shorter rule under the lettering, with a diamond in the middle.
    yj = 374
    d.line([(250, yj), (LATIME - 250, yj)], fill=255, width=3)
    d.polygon([(LATIME / 2 - 14, yj), (LATIME / 2, yj - 10), (LATIME / 2 + 14, yj), (LATIME / 2, yj + 10)], fill=255)
    linii = np.asarray(linii, np.float32) / 255.0
    strat = _peste(strat, _strat(culoare("#1a0f08"), np.clip(estompeaza(linii, 2) * 2.2, 0, 1)))
    strat = _peste(strat, _strat(_auriu(linii, 0, INALTIME), linii))

    em = np.asarray(emblema(marime), np.float32) / 255.0
    strat_em = np.zeros((INALTIME, LATIME, 4), np.float32)
    strat_em[y0:y0 + marime, x0:x0 + marime] = em
    halou_em = estompeaza(strat_em[..., 3], 10) * 0.7
    strat = _peste(strat, _strat(culoare("#000000"), halou_em))
    strat = _peste(strat, strat_em)

    pixeli = np.clip(strat * 255 + 0.5, 0, 255).astype(np.uint8)
    return Image.fromarray(pixeli, "RGBA")
