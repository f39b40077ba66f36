"""Smooth noise and small array helpers shared by the artwork scripts."""
import numpy as np
from PIL import Image


def netezit(rng, latime, inaltime, celula):
    """Value noise in [0, 1]: a random grid of `celula`-pixel cells, bicubically enlarged."""
    gx = max(2, int(np.ceil(latime / celula)) + 3)
    gy = max(2, int(np.ceil(inaltime / celula)) + 3)
    grila = rng.random((gy, gx)).astype(np.float32)
    mare = Image.fromarray(grila, mode="F").resize((gx * celula, gy * celula), Image.BICUBIC)
    return np.asarray(mare, dtype=np.float32)[celula:celula + inaltime, celula:celula + latime]


def fbm(rng, latime, inaltime, celula, octave=5, persistenta=0.5):
    """Fractal noise normalised to [0, 1]."""
    total = np.zeros((inaltime, latime), np.float32)
    amplitudine, suma = 1.0, 0.0
    for _ in range(octave):
        total += amplitudine * netezit(rng, latime, inaltime, max(2, int(celula)))
        suma += amplitudine
        amplitudine *= persistenta
        celula /= 2
    total /= suma
    return (total - total.min()) / (total.max() - total.min() + 1e-6)


def profil(rng, latime, baza, amplitudine, celula, octave=6):
    """A 1-D ridge line: the height in pixels of each column."""
    linie = fbm(rng, latime, 1, celula, octave)[0]
    return baza - amplitudine * linie


def estompeaza(masca, sigma):
    """Gaussian blur of a 2-D float array (edges mirrored), through the FFT."""
    margine = int(3 * sigma) + 1
    extins = np.pad(masca.astype(np.float32), margine, mode="reflect")
    fy = np.fft.fftfreq(extins.shape[0])[:, None]
    fx = np.fft.rfftfreq(extins.shape[1])[None, :]
    nucleu = np.exp(-2 * (np.pi * sigma) ** 2 * (fx * fx + fy * fy))
    rezultat = np.fft.irfft2(np.fft.rfft2(extins) * nucleu, s=extins.shape)
    return rezultat[margine:-margine, margine:-margine].astype(np.float32)


def culoare(hexa):
    """'#rrggbb' as a float RGB triple in [0, 1]."""
    return np.array([int(hexa[i:i + 2], 16) / 255.0 for i in (1, 3, 5)], np.float32)


def amesteca(baza, strat, opacitate):
    """Paints a colour (or colour image) over `baza` with a per-pixel opacity."""
    a = np.clip(opacitate, 0, 1)[..., None]
    return baza * (1 - a) + strat * a


def acoperire_sub(profil_y, inaltime):
    """Anti-aliased coverage of the area below a ridge line."""
    y = np.arange(inaltime, dtype=np.float32)[:, None]
    return np.clip(y - profil_y[None, :] + 0.5, 0, 1)
