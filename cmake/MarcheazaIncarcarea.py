#!/usr/bin/env python3
"""MarcheazaIncarcarea.py PROGRAM.exe: points the PE load-configuration directory at the
program's _load_config_used structure (aplicatie/CautareDll.cpp), which GNU ld 2.40 does not do
itself. The structure's own first field gives the directory's size."""
import struct
import sys

INTRARE_CONFIGURARE_INCARCARE = 10


def marcheaza(cale):
    with open(cale, "r+b") as f:
        date = bytearray(f.read())
        pe = struct.unpack_from("<I", date, 0x3C)[0]
        if date[pe:pe + 4] != b"PE\0\0":
            raise SystemExit("%s: not a PE file" % cale)
        sectiuni, simboluri, numar_simboluri, marime_optional = struct.unpack_from("<2xH4xIIH", date, pe + 4)
        optional = pe + 24
        pe32plus = struct.unpack_from("<H", date, optional)[0] == 0x20B
        directoare = optional + (112 if pe32plus else 96)
        tabel = optional + marime_optional
        # Per section: its address in memory and its offset in the file.
        adrese = [struct.unpack_from("<12xI4xI", date, tabel + 40 * i) for i in range(sectiuni)]
        nume_cautat = b"_load_config_used" if pe32plus else b"__load_config_used"
        siruri = simboluri + 18 * numar_simboluri
        i = 0
        while i < numar_simboluri:
            intrare = simboluri + 18 * i
            nume = bytes(date[intrare:intrare + 8])
            if nume[:4] == b"\0\0\0\0":
                inceput = siruri + struct.unpack_from("<I", nume, 4)[0]
                nume = bytes(date[inceput:date.index(b"\0", inceput)])
            valoare, sectiune = struct.unpack_from("<Ih", date, intrare + 8)
            if nume.rstrip(b"\0") == nume_cautat and sectiune > 0:
                adresa, brut = adrese[sectiune - 1]
                marime = struct.unpack_from("<I", date, brut + valoare)[0]
                struct.pack_into("<II", date, directoare + 8 * INTRARE_CONFIGURARE_INCARCARE, adresa + valoare, marime)
                f.seek(0)
                f.write(date)
                return
            i += 1 + date[intrare + 17]
    raise SystemExit("%s: no %s symbol (stripped, or aplicatie/CautareDll.cpp not linked)" % (cale, nume_cautat.decode()))


if __name__ == "__main__":
    for program in sys.argv[1:]:
        marcheaza(program)
