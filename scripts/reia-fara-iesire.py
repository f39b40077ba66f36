#!/usr/bin/env python3
"""reia-fara-iesire.py BUILD JUNIT -- after a failed CTest run of the tests under Wine.

A test program that printed nothing at all, beside wine-run.sh's line naming its exit code, never
reached its first line: Wine did not start it. (The test programs write their output unbuffered,
so one that crashed still shows how far it got.) Such tests run once more. Any other failure,
or a test that did not run, stands.
Exit 0 only when every failure was of that kind and each passed when run again.
"""
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

build, junit = sys.argv[1:3]
# wine-run.sh's own line for a test program that ended with a code other than 0.
COD_IESIRE = re.compile(r"^wine-run: \S+ ended with exit code \d+$")
tacute, altele, coduri = [], [], []
for caz in ET.parse(junit).getroot().iter("testcase"):
    stare = caz.get("status")
    sarit = caz.find("skipped")
    if stare == "run" or stare == "disabled":
        continue
    if stare == "notrun" and sarit is not None and sarit.get("message") == "SKIP_REGULAR_EXPRESSION_MATCHED":
        continue
    linii = [linie.strip() for linie in (caz.findtext("system-out") or "").splitlines() if linie.strip()]
    if stare == "fail" and all(COD_IESIRE.match(linie) for linie in linii):
        tacute.append(caz.get("name"))
        coduri.extend(linii)
    else:
        altele.append(caz.get("name"))

if altele or not tacute:
    sys.exit(1)
print("test: Wine did not start %d test program(s), which printed nothing; running them again: %s"
      % (len(tacute), " ".join(tacute)), flush=True)
for linie in coduri:
    print("test: " + linie, flush=True)
tipar = "^(%s)$" % "|".join(re.escape(nume) for nume in tacute)
cod = subprocess.call(["ctest", "--output-on-failure", "--timeout", "600", "-R", tipar], cwd=build)
print("test: run again: %s" % ("all passed" if cod == 0 else "failed again"), flush=True)
sys.exit(0 if cod == 0 else 1)
