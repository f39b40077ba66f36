#!/usr/bin/env python3
"""Writes the game files of a demo release, the same bytes on every run.

    continut.py RELEASE FOLDER

RELEASE is 1 or 2. Every file's bytes come from a generator seeded with the release's
seed for that file and its path, and every file gets a fixed modification time, so two
builds give byte-identical folders (and manifests). Release 2 keeps most files of release 1
unchanged (same bytes, same time), changes some, adds some and removes some.
The demo programs (Tavorin2.exe, config.exe) are copied in by demo-host.sh.
"""
import os
import random
import sys

# path: (kind, size in bytes, seed). "text" files are readable lines, "bin" files random bytes.
LANSARE_1 = {
    "citeste.txt": ("text", 2_000, 1),
    "override/index.txt": ("text", 600, 1),
    "lib/motor.dll": ("bin", 900_000, 1),
    "lib/retea.dll": ("bin", 350_000, 1),
    "lib/sunet.dll": ("bin", 420_000, 1),
    "lib/grafica.dll": ("bin", 780_000, 1),
    "lib/fizica.dll": ("bin", 260_000, 1),
    "locale/ro/interfata.txt": ("text", 12_000, 1),
    "locale/ro/misiuni.txt": ("text", 30_000, 1),
    "locale/ro/știri_ăîâșț.txt": ("text", 3_000, 1),
    "locale/en/interfata.txt": ("text", 11_000, 1),
    "locale/en/misiuni.txt": ("text", 28_000, 1),
    "uiscript/fereastra.py": ("text", 8_000, 1),
    "uiscript/inventar.py": ("text", 9_500, 1),
    "uiscript/vechi.py": ("text", 4_000, 1),
    "uiscript/harta.py": ("text", 7_000, 1),
    "pack/harta1.bin": ("bin", 1_500_000, 1),
    "pack/harta2.bin": ("bin", 1_200_000, 1),
    "pack/harta3.bin": ("bin", 900_000, 1),
    "pack/monstri.bin": ("bin", 700_000, 1),
    "pack/efecte.bin": ("bin", 450_000, 1),
    "pack/sunete/ambient.bin": ("bin", 640_000, 1),
    "pack/sunete/lupta.bin": ("bin", 380_000, 1),
    "pack/sunete/interfata.bin": ("bin", 120_000, 1),
    "pack/texturi/teren.bin": ("bin", 820_000, 1),
    "pack/texturi/cer.bin": ("bin", 260_000, 1),
    "pack/texturi/apa.bin": ("bin", 190_000, 1),
    "setari/optiuni.cfg": ("text", 400, 1),
    "mobil/texturi_mobil.bin": ("bin", 300_000, 1),
    "gol.dat": ("bin", 0, 1),
}

SCHIMBATE_2 = ["override/index.txt", "lib/retea.dll", "pack/harta1.bin", "locale/ro/misiuni.txt",
               "setari/optiuni.cfg", "mobil/texturi_mobil.bin"]
ADAUGATE_2 = {
    "pack/harta4.bin": ("bin", 1_100_000, 2),
    "locale/ro/eveniment.txt": ("text", 2_500, 2),
    "locale/en/eveniment.txt": ("text", 2_400, 2),
}
STERSE_2 = ["uiscript/vechi.py", "pack/texturi/apa.bin"]

# 2026-01-01 and 2026-02-01, 00:00 UTC.
TIMP = {1: 1767225600, 2: 1769904000}

CUVINTE = ("tavorin", "sabie", "munte", "canal", "erou", "cetate", "dragon", "misiune", "aur",
           "padure", "rau", "lumina", "umbra", "scut", "vant", "piatra")


def Lansare(numar):
    if numar == 1:
        return dict(LANSARE_1)
    fisiere = {cale: date for cale, date in LANSARE_1.items() if cale not in STERSE_2}
    for cale in SCHIMBATE_2:
        tip, marime, _ = fisiere[cale]
        fisiere[cale] = (tip, marime + 1_000 if tip == "bin" else marime + 37, 2)
    fisiere.update(ADAUGATE_2)
    return fisiere


def Continut(cale, tip, marime, samanta):
    generator = random.Random(f"tavorin2-demo:{samanta}:{cale}")
    if tip == "bin":
        return generator.randbytes(marime)
    linii = []
    lungime = 0
    while lungime < marime:
        linie = " ".join(generator.choice(CUVINTE) for _ in range(generator.randint(4, 12))) + "\n"
        linii.append(linie)
        lungime += len(linie)
    return "".join(linii).encode("utf-8")[:marime]


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("1", "2"):
        sys.exit("utilizare: continut.py 1|2 DOSAR")
    numar = int(sys.argv[1])
    radacina = sys.argv[2]
    for cale, (tip, marime, samanta) in sorted(Lansare(numar).items()):
        tinta = os.path.join(radacina, *cale.split("/"))
        os.makedirs(os.path.dirname(tinta), exist_ok=True)
        with open(tinta, "wb") as fisier:
            fisier.write(Continut(cale, tip, marime, samanta))
        timp = TIMP[samanta]
        os.utime(tinta, (timp, timp))


if __name__ == "__main__":
    main()
