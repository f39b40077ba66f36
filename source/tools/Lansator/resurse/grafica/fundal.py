"""The window's background: a citadel on a crag at dusk above misty valleys, lit by torches.

Coordinates are pixels of the 2000 x 1240 picture (twice the window's design units). The areas
where panels draw text are kept dark and calm: the title strip, the news column, the server
panel and the bottom strip.
"""
import numpy as np
from PIL import Image, ImageDraw

from zgomot import acoperire_sub, amesteca, culoare, estompeaza, fbm, netezit, profil

LATIME, INALTIME = 2000, 1240
CENTRU_LUMINA = (1190.0, 560.0)

# Areas where panels draw (pixels): news column, server panel, bottom strip, title strip.
COLOANA_STIRI = (68, 420, 1008, 984)
PANOU_SERVER = (1368, 144, 1948, 900)
BANDA_JOS = 1040
BANDA_TITLU = 92


def _grila():
    y, x = np.mgrid[0:INALTIME, 0:LATIME].astype(np.float32)
    return x, y


def _intins(zgomot):
    """Stretches noise made narrow to the picture's width: long horizontal wisps."""
    return np.asarray(Image.fromarray(zgomot, "F").resize((LATIME, INALTIME), Image.BICUBIC), np.float32)


def _lumina(x, y, cx, cy, rx, ry):
    d2 = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
    return np.exp(-d2)


def _cer(rng, x, y):
    sus, mijloc, orizont = culoare("#0c090b"), culoare("#2b1712"), culoare("#7a3a1a")
    t = np.clip(y / 760.0, 0, 1)[..., None]
    cer = np.where(t < 0.55, sus + (mijloc - sus) * (t / 0.55),
                   mijloc + (orizont - mijloc) * np.clip((t - 0.55) / 0.45, 0, 1) ** 1.4)
    cx, cy = CENTRU_LUMINA
    cer = cer + culoare("#c8622a") * (0.55 * _lumina(x, y, cx, cy + 60, 900, 330))[..., None]
    cer = cer + culoare("#f0a050") * (0.9 * _lumina(x, y, cx, cy + 40, 420, 200))[..., None]
    cer = cer + culoare("#ffe0a0") * (0.8 * _lumina(x, y, cx, cy + 30, 200, 110))[..., None]

    # Long clouds, lit from below near the glow.
    nori = _intins(fbm(rng, LATIME // 5, INALTIME, 90, octave=6))
    densitate = np.clip((nori - 0.45) * 2.6, 0, 1) * np.clip((780 - y) / 300, 0, 1)
    densitate *= 1 - 0.7 * _lumina(x, y, cx, cy + 20, 380, 200)
    aprindere = np.clip(_lumina(x, y, cx, cy, 900, 420) * 1.4, 0, 1)[..., None]
    culoareNori = culoare("#1a100e") * (1 - aprindere) + culoare("#b4562a") * aprindere
    cer = amesteca(cer, culoareNori, densitate * 0.85)
    margine = np.clip(densitate - estompeaza(densitate, 6), 0, 1)
    cer = cer + culoare("#ffb066") * (margine * 2.2 * aprindere[..., 0])[..., None]

    # Faint rays fanning out from the glow behind the citadel.
    unghi = np.arctan2(y - (cy + 60), x - cx)
    raze = netezit(rng, 720, 1, 6)[0]
    raze = raze[((unghi + np.pi) / (2 * np.pi) * 719).astype(np.int32)]
    putereRaze = np.clip(raze - 0.45, 0, 1) * _lumina(x, y, cx, cy, 1100, 520) * np.clip((720 - y) / 200, 0, 1)
    cer = cer + culoare("#ffb070") * (putereRaze * 0.22)[..., None]

    # A few faint stars high up.
    stele = np.zeros((INALTIME, LATIME), np.float32)
    for _ in range(260):
        sx, sy = rng.integers(0, LATIME), int(rng.beta(1.2, 4.0) * 420)
        stele[sy, sx] = rng.uniform(0.25, 1.0)
    stele = estompeaza(stele, 0.8) * 2.5 * (1 - densitate)
    return cer + culoare("#fff1d8") * np.clip(stele, 0, 1)[..., None] * 0.5


def _creasta(rng, baza, amplitudine, varfuri, celula):
    """A mountain ridge: sharp peaks with sloping flanks, roughened by fractal noise."""
    px = np.arange(LATIME, dtype=np.float32)
    inaltime = np.zeros(LATIME, np.float32)
    for _ in range(varfuri):
        x0 = rng.uniform(-100, LATIME + 100)
        h = amplitudine * rng.uniform(0.5, 1.0)
        panta = rng.uniform(0.45, 0.75)
        inaltime = np.maximum(inaltime, h - panta * np.abs(px - x0))
    asperitate = profil(rng, LATIME, 0, amplitudine * 0.35, celula, octave=7)
    return baza - inaltime + asperitate


def _munti(rng, imagine, x, y):
    cx, cy = CENTRU_LUMINA
    straturi = [  # baseline, amplitude, peaks, noise cell, colour, haze
        (760, 330, 9, 160, "#34190f", 0.35),
        (850, 250, 8, 120, "#1f100a", 0.22),
        (930, 170, 7, 100, "#110906", 0.1),
    ]
    for baza, amplitudine, varfuri, celula, hexa, ceata in straturi:
        linie = _creasta(rng, baza, amplitudine, varfuri, celula)
        acoperire = acoperire_sub(linie, INALTIME)
        # Haze: lighter and warmer towards the glow and near the ridge.
        aproape = np.clip(1 - (y - linie[None, :]) / 260, 0, 1)
        lumina = _lumina(x, y, cx, cy, 700, 320)
        strat = culoare(hexa) + culoare("#c0602a")[None, None, :] * (ceata * aproape * lumina)[..., None]
        # Ridge texture: faint vertical gullies.
        textura = netezit(rng, LATIME, INALTIME, 14)
        strat = strat * (0.85 + 0.3 * textura)[..., None]
        imagine = amesteca(imagine, strat, acoperire)
        # Rim light on the ridge where it faces the glow.
        rama = np.exp(-((y - linie[None, :] - 2) / 2.0) ** 2) * acoperire
        aproapeDeLumina = _lumina(x, y, cx, cy, 420, 260)
        imagine = imagine + culoare("#ff9a50") * (rama * aproapeDeLumina * ceata * 0.9)[..., None]
        imagine = _ceata(rng, imagine, x, y, baza + 20, 70, 0.30 + ceata * 0.3)
    return imagine


def _ceata(rng, imagine, x, y, centru, grosime, putere):
    zgomot = _intins(fbm(rng, LATIME // 6, INALTIME, 60, octave=4))
    banda = np.exp(-((y - centru) / grosime) ** 2)
    cx, cy = CENTRU_LUMINA
    lumina = np.clip(_lumina(x, y, cx, cy, 800, 400), 0, 1)[..., None]
    culoareCeata = culoare("#3a2a24") * (1 - lumina) + culoare("#d69a68") * lumina
    return amesteca(imagine, culoareCeata, banda * (0.35 + 0.65 * zgomot) * putere)


def _masca_desen(desen, scara=2):
    """Draws with `desen(draw, s)` on a canvas `scara` times larger and returns the coverage."""
    panza = Image.new("L", (LATIME * scara, INALTIME * scara), 0)
    desen(ImageDraw.Draw(panza), scara)
    return np.asarray(panza.resize((LATIME, INALTIME), Image.LANCZOS), np.float32) / 255.0


def _stanca(d, s, rng):
    """The crag under the citadel: a jagged outline through a few fixed points."""
    repere = [(780, 1010), (830, 940), (880, 870), (925, 800), (965, 740), (1000, 680), (1025, 620), (1040, 570),
              (1342, 570), (1360, 620), (1390, 680), (1425, 740), (1465, 800), (1510, 870), (1560, 940), (1620, 1010)]
    puncte = []
    for (xa, ya), (xb, yb) in zip(repere, repere[1:]):
        for t in np.linspace(0, 1, 6, endpoint=False):
            jx = rng.normal(0, 9) if ya != yb else 0
            jy = rng.normal(0, 7) if ya != yb else 0
            puncte.append((xa + (xb - xa) * t + jx, ya + (yb - ya) * t + jy))
    puncte.append(repere[-1])
    d.polygon([(px * s, py * s) for px, py in puncte], fill=255)


def _turn(d, s, x0, x1, sus, jos, varf=None, creneluri=True):
    d.rectangle([x0 * s, sus * s, x1 * s, jos * s], fill=255)
    if varf is not None:
        d.polygon([((x0 - 8) * s, sus * s), ((x1 + 8) * s, sus * s), ((x0 + x1) / 2 * s, varf * s)], fill=255)
    elif creneluri:
        latime = x1 - x0
        n = max(2, int(latime // 16))
        pas = latime / (2 * n - 1)
        for i in range(n):
            cx0 = x0 - 4 + i * 2 * pas
            d.rectangle([cx0 * s, (sus - 14) * s, (cx0 + pas + (8 if i == n - 1 else 0)) * s, sus * s], fill=255)


def _cetate(d, s, rng):
    _stanca(d, s, rng)
    _turn(d, s, 1080, 1300, 500, 600)                          # curtain wall
    _turn(d, s, 1050, 1100, 390, 600, varf=300)                # left tower
    _turn(d, s, 1282, 1328, 420, 600, varf=338)                # right tower
    _turn(d, s, 1140, 1245, 330, 510)                          # keep
    _turn(d, s, 1176, 1210, 236, 340, varf=132)                # keep's spire
    _turn(d, s, 1118, 1142, 420, 510, varf=372)                # small turrets
    _turn(d, s, 1243, 1265, 430, 510, varf=386)
    d.polygon([(1193 * s, 132 * s), (1193 * s, 100 * s), (1232 * s, 110 * s), (1193 * s, 120 * s)], fill=255)
    d.line([(1193 * s, 132 * s), (1193 * s, 96 * s)], fill=255, width=2 * s)


def _ferestre(d, s):
    for fx, fy, w, h in [(1070, 430, 7, 14), (1070, 480, 7, 14), (1300, 460, 7, 13), (1164, 370, 8, 16),
                         (1214, 370, 8, 16), (1189, 400, 9, 18), (1190, 270, 6, 13), (1128, 450, 5, 10),
                         (1252, 460, 5, 10), (1110, 540, 6, 10), (1268, 540, 6, 10), (1150, 445, 6, 12),
                         (1226, 445, 6, 12)]:
        d.rectangle([fx * s, fy * s, (fx + w) * s, (fy + h) * s], fill=255)
    d.rectangle([1178 * s, 555 * s, 1204 * s, 600 * s], fill=255)       # gate
    d.ellipse([1178 * s, 542 * s, 1204 * s, 568 * s], fill=255)


def _silueta(imagine, masca, x, y, culoareCorp, culoareContur):
    imagine = amesteca(imagine, culoare(culoareCorp), masca)
    contur = np.clip(masca - estompeaza(masca, 2.5), 0, 1) * 1.6
    cx, cy = CENTRU_LUMINA
    return imagine + culoare(culoareContur) * (contur * np.clip(_lumina(x, y, cx, cy - 120, 420, 420), 0, 1))[..., None]


def _luminite(imagine, puncte, raza, culoareLumina, putere):
    harta = np.zeros((INALTIME, LATIME), np.float32)
    for px, py in puncte:
        harta[int(py), int(px)] = 1.0
    halou = estompeaza(harta, raza) * (2 * np.pi * raza * raza)
    nucleu = estompeaza(harta, 1.6) * (2 * np.pi * 1.6 * 1.6)
    return imagine + culoare(culoareLumina) * (putere * halou + np.clip(nucleu, 0, 1))[..., None]


def _padure(rng, d, s, x0, x1, baza, inaltime):
    xc = x0
    while xc < x1:
        h = inaltime * rng.uniform(0.55, 1.0)
        w = h * rng.uniform(0.22, 0.3)
        jos = baza(xc)
        trepte = 6
        for i in range(trepte):
            t0 = i / trepte
            yv = jos - h * (0.15 + t0 * 0.85)
            latimeTreapta = w * (1 - t0) * 0.9 + 4
            d.polygon([((xc - latimeTreapta) * s, (yv + h * 0.22) * s), ((xc + latimeTreapta) * s, (yv + h * 0.22) * s),
                       (xc * s, (yv - h * 0.1) * s)], fill=255)
        d.rectangle([(xc - 3) * s, (jos - h * 0.2) * s, (xc + 3) * s, jos * s], fill=255)
        xc += w * rng.uniform(0.7, 1.3)


def _prim_plan(rng, imagine, x, y):
    # Near slopes rising at both sides and a dark valley floor.
    stanga = lambda px: 800 + 0.00035 * (px - 40) ** 2 + 30 * np.sin(px / 90)
    dreapta = lambda px: 790 + 0.0004 * (1980 - px) ** 2 + 25 * np.sin(px / 70)

    def desen(d, s):
        poligon = [(0, INALTIME)] + [(px, min(INALTIME, stanga(px))) for px in range(0, 900, 10)] + [(900, INALTIME)]
        d.polygon([(px * s, py * s) for px, py in poligon], fill=255)
        poligon = [(1400, INALTIME)] + [(px, min(INALTIME, dreapta(px))) for px in range(1400, LATIME + 10, 10)]
        poligon += [(LATIME, INALTIME)]
        d.polygon([(px * s, py * s) for px, py in poligon], fill=255)
        _padure(rng, d, s, -20, 760, stanga, 150)
        _padure(rng, d, s, 1480, 2030, dreapta, 150)
        vale = [(0, INALTIME), (0, 1010)] + [(px, 1000 + 18 * np.sin(px / 130)) for px in range(0, LATIME + 10, 20)]
        vale += [(LATIME, INALTIME)]
        d.polygon([(px * s, py * s) for px, py in vale], fill=255)

    masca = _masca_desen(desen)
    return _silueta(imagine, masca, x, y, "#080504", "#6a3418")


def _scantei(rng, imagine):
    harta = np.zeros((INALTIME, LATIME), np.float32)
    for _ in range(70):
        px = rng.normal(1190, 260)
        py = 1000 - rng.gamma(2.0, 140)
        if 0 <= px < LATIME and 0 <= py < INALTIME:
            harta[int(py), int(px)] = rng.uniform(0.4, 1.0)
    halou = estompeaza(harta, 3.0) * 30
    nucleu = estompeaza(harta, 0.9) * 4
    return imagine + culoare("#ff9a40") * np.clip(halou + nucleu, 0, 1.2)[..., None]


def _zona_calma(x, y, x0, y0, x1, y1, moliciune):
    dx = np.maximum(np.maximum(x0 - x, x - x1), 0)
    dy = np.maximum(np.maximum(y0 - y, y - y1), 0)
    return np.exp(-((dx * dx + dy * dy) / (moliciune * moliciune)))


def _linisteste(imagine, x, y):
    """Darkens and softens the areas where panels draw text."""
    estompata = np.stack([estompeaza(imagine[..., c], 10) for c in range(3)], axis=-1)
    zone = np.maximum(_zona_calma(x, y, *COLOANA_STIRI, 90), _zona_calma(x, y, *PANOU_SERVER, 90))
    imagine = amesteca(imagine, estompata, zone * 0.8)
    imagine = imagine * (1 - 0.45 * zone)[..., None]

    jos = np.clip((y - (BANDA_JOS - 120)) / 160, 0, 1) ** 1.5
    imagine = amesteca(imagine, culoare("#0b0807"), jos * 0.88)
    sus = np.clip(1 - (y - BANDA_TITLU + 10) / 40, 0, 1)
    imagine = amesteca(imagine, culoare("#0a0807"), sus * 0.82)
    # A faint gold hairline under the title strip, right of the logo.
    linie = np.exp(-((y - BANDA_TITLU) / 1.2) ** 2) * np.clip((x - 900) / 200, 0, 1) * np.clip((LATIME - x) / 200, 0, 1)
    return imagine + culoare("#e2bd6e") * (linie * 0.22)[..., None]


def _vigneta(imagine, x, y):
    dx = (x - LATIME / 2) / (LATIME * 0.62)
    dy = (y - INALTIME * 0.52) / (INALTIME * 0.62)
    return imagine * np.clip(1 - 0.75 * (dx * dx + dy * dy) ** 1.3, 0.12, 1)[..., None]


def genereaza(rng):
    x, y = _grila()
    imagine = _cer(rng, x, y)
    imagine = _munti(rng, imagine, x, y)

    masca = _masca_desen(lambda d, s: _cetate(d, s, rng))
    imagine = _silueta(imagine, masca, x, y, "#0e0807", "#ff9a48")
    # Stone and rock faces, barely lit: courses of blocks and rough patches.
    piatra = netezit(rng, LATIME, INALTIME, 5) * 0.6 + netezit(rng, LATIME, INALTIME, 40) * 0.4
    randuri = (0.5 + 0.5 * np.cos(y * (2 * np.pi / 9))) * (y < 600)
    textura = np.clip(piatra * 0.8 + randuri * 0.2 - 0.45, 0, 1)
    imagine = imagine + culoare("#5a3018") * (masca * textura * 0.35)[..., None]
    ferestre = _masca_desen(_ferestre)
    imagine = imagine + culoare("#ffb050") * (estompeaza(ferestre, 7) * 1.2)[..., None]
    imagine = amesteca(imagine, culoare("#ffd490"), ferestre)

    # A winding path down the crag, lit by torches at its bends.
    t = np.linspace(0, 1, 400)
    drum = [(1191 + (40 + 110 * u) * np.sin(u * 5.5 * np.pi), 604 + 360 * u) for u in t]
    urma = _masca_desen(lambda d, s: d.line([(px * s, py * s) for px, py in drum], fill=255, width=3 * s))
    coturi = [drum[int(i)] for i in np.linspace(36, 399, 5)]
    harta = np.zeros((INALTIME, LATIME), np.float32)
    for px, py in coturi:
        harta += _lumina(x, y, px, py, 120, 70)
    imagine = amesteca(imagine, culoare("#7a4020"), urma * np.clip(harta, 0, 1) * 0.35)
    imagine = imagine + culoare("#ff7a28") * (np.clip(harta, 0, 1) * 0.08)[..., None]
    torte = [(1160, 572), (1222, 572)] + coturi
    imagine = _luminite(imagine, torte, 12, "#ff8a30", 0.8)
    imagine = _ceata(rng, imagine, x, y, 940, 70, 0.7)
    imagine = _prim_plan(rng, imagine, x, y)
    imagine = _scantei(rng, imagine)
    imagine = _linisteste(imagine, x, y)
    imagine = _vigneta(imagine, x, y)
    imagine = imagine + (rng.random((INALTIME, LATIME, 1), np.float32) - 0.5) * (3.0 / 255)
    return Image.fromarray((np.clip(imagine, 0, 1) * 255 + 0.5).astype(np.uint8), "RGB")
