#!/usr/bin/env python3
"""Checks which programs carry the build's test public key:
   cheie_test_absenta.py KEY_HEX --fara PROGRAM... --cu PROGRAM...
The programs after --fara must hold it in no form (hexadecimal text in either case, or the raw
65 bytes); those after --cu must hold it, which shows that the search finds it."""
import sys


def contine(cale, cheie):
    with open(cale, "rb") as f:
        continut = f.read()
    forme = [cheie.lower().encode(), cheie.upper().encode(), bytes.fromhex(cheie)]
    return any(forma in continut for forma in forme)


def main():
    argumente = sys.argv[1:]
    if len(argumente) < 1 or len(argumente[0]) != 130 or "--fara" not in argumente or "--cu" not in argumente:
        print(__doc__, file=sys.stderr)
        return 2
    cheie = argumente[0]
    fara = argumente[argumente.index("--fara") + 1:argumente.index("--cu")]
    cu = argumente[argumente.index("--cu") + 1:]
    gresite = [cale + ": trusts the test key" for cale in fara if contine(cale, cheie)]
    gresite += [cale + ": the test key was not found" for cale in cu if not contine(cale, cheie)]
    for linie in gresite:
        print(linie, file=sys.stderr)
    return 1 if gresite else 0


if __name__ == "__main__":
    sys.exit(main())
