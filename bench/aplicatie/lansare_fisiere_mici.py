#!/usr/bin/env python3
"""lansare_fisiere_mici.py LUCRU FISIERE MARIME PE_DOSAR

Writes a release of FISIERE files of MARIME random bytes under LUCRU/date, as
d<NN>/f<NNNNN>.bin with PE_DOSAR files to a folder, and its manifest.json (unsigned)."""
import hashlib
import json
import os
import sys

lucru, n, marime, pe_dosar = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
lista = []
for i in range(n):
    cale = "d%02d/f%05d.bin" % (i // pe_dosar, i)
    continut = os.urandom(marime)
    os.makedirs(os.path.join(lucru, "date", os.path.dirname(cale)), exist_ok=True)
    with open(os.path.join(lucru, "date", cale), "wb") as f:
        f.write(continut)
    lista.append({"cale": cale, "octeti": marime, "sha256": hashlib.sha256(continut).hexdigest()})
with open(os.path.join(lucru, "date", "manifest.json"), "w") as f:
    json.dump({"versiune": "1", "fisiere": lista}, f, indent=1)
