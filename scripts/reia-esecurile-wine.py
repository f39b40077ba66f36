#!/usr/bin/env python3
"""reia-esecurile-wine.py BUILD JUNIT -- after a failed CTest run of tests under Wine.

The suite's one rerun rule: a failed test runs once more only when its own output shows that
Wine failed it, not the test:
- a test program that printed nothing at all, beside wine-run.sh's line naming its exit code:
  Wine never started it (the test programs write their output unbuffered, so one that crashed
  still shows how far it got);
- a test program whose Google Test summary says every test passed, with no failure line, yet
  whose process ended with a code other than 0: Wine 8 now and then crashes a process on its way
  out (exit 139, SIGSEGV in NtCurrentTeb, after the program's last line);
- a window scenario whose only failure is that the launcher window never showed: Wine's start-up
  under a virtual display now and then never brings the program up.
Any other failure, a test that did not run, or a second failure of the same test stands.
Exit 0 only when every failure was Wine's and each passed when run again.
"""
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

build, junit = sys.argv[1:3]
# wine-run.sh's own line for a test program that ended with a code other than 0.
COD_IESIRE = re.compile(r"^wine-run: \S+ ended with exit code \d+$")
TOATE_TRECUTE = re.compile(r"^\[  PASSED  \] \d+ tests?\.$")
FARA_FEREASTRA = re.compile(r"^FAIL \S+: timeout \([\d.]+s\): the launcher window shows\b")


def motiv_wine(linii):
    """Why Wine, not the test, failed this run; None when the failure is the test's own."""
    if all(COD_IESIRE.match(linie) for linie in linii):
        return "printed nothing"
    if any(TOATE_TRECUTE.match(linie) for linie in linii) and not any("[  FAILED  ]" in l for l in linii):
        return "passed, then its process crashed"
    esecuri = [linie for linie in linii if linie.startswith("FAIL ")]
    if esecuri and all(FARA_FEREASTRA.match(linie) for linie in esecuri):
        return "its window never showed"
    return None


ale_wine, altele, coduri = [], [], []
for caz in ET.parse(junit).getroot().iter("testcase"):
    stare = caz.get("status")
    sarit = caz.find("skipped")
    if stare == "run" or stare == "disabled":
        continue
    if stare == "notrun" and sarit is not None and sarit.get("message") == "SKIP_REGULAR_EXPRESSION_MATCHED":
        continue
    linii = [linie.strip() for linie in (caz.findtext("system-out") or "").splitlines() if linie.strip()]
    motiv = motiv_wine(linii) if stare == "fail" else None
    if motiv:
        ale_wine.append("%s (%s)" % (caz.get("name"), motiv))
        coduri.extend(linie for linie in linii if COD_IESIRE.match(linie))
    else:
        altele.append(caz.get("name"))

if altele or not ale_wine:
    sys.exit(1)
print("test: %d failure(s) were Wine's, not the tests'; running them again: %s"
      % (len(ale_wine), ", ".join(ale_wine)), flush=True)
for linie in coduri:
    print("test: " + linie, flush=True)
tipar = "^(%s)$" % "|".join(re.escape(nume.rsplit(" (", 1)[0]) for nume in ale_wine)
cod = subprocess.call(["ctest", "--output-on-failure", "--timeout", "600", "-R", tipar], cwd=build)
print("test: run again: %s" % ("all passed" if cod == 0 else "failed again"), flush=True)
sys.exit(0 if cod == 0 else 1)
