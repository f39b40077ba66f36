#!/usr/bin/env python3
"""End-to-end tests of the launcher window: LansatorDemo.exe (the real window, its updates taken
from a host on loopback) under Xvfb and Wine, driven with xdotool like a player's mouse.

    fereastra_e2e.py --build BUILD --lansator EXE --joc EXE --config EXE [--teste-pe-ecran EXE] SCENARIO...
    fereastra_e2e.py ... --masoara          CPU time of the launcher, idle and while downloading

Each scenario publishes a small release (the demo game and configuration programs plus data
files), serves it with tests/aplicatie/server_lent.py (one log line per response: path, range
start, status, body bytes) on a free loopback port, opens a fresh game folder and runs the
launcher there on its own virtual display. Wine runs in a prefix of its own,
BUILD/wineprefix-fereastra, whose server is stopped after every scenario. Screenshots of every
scenario are kept in BUILD/fereastra-e2e/<scenario>/.
"""
import argparse
import hashlib
import json
import os
import random
import shutil
import socket
import struct
import subprocess
import sys
import time

AICI = os.path.dirname(os.path.abspath(__file__))
DEPOZIT = os.path.dirname(os.path.dirname(AICI))
WINE_RUN = os.path.join(DEPOZIT, "scripts", "wine-run.sh")

# Design-unit points of the window at scale 1 (the virtual display has 96 DPI).
PUNCTE = {
    "joaca": (860, 561),
    "inchide": (981, 23),
    "minimizeaza": (944, 23),
    "limba": (908, 23),
    "setari": (714, 587),
    "repara": (632, 587),
    "pauza": (566, 587),
}
# The PLAY hexagon's label: its pixels tell the two languages apart.
ZONA_JOACA = (790, 545, 150, 35)


class Esec(Exception):
    pass


def verifica(conditie, mesaj):
    if not conditie:
        raise Esec(mesaj)


def asteapta(conditie, secunde, mesaj, pas=0.1):
    limita = time.monotonic() + secunde
    while time.monotonic() < limita:
        if conditie():
            return
        time.sleep(pas)
    raise Esec("timeout (%ss): %s" % (secunde, mesaj))


def cale_windows(cale):
    return "Z:" + os.path.abspath(cale).replace("/", "\\")


def latime_pe(cale):
    """64 for a PE32+ (x86_64) program, 32 otherwise."""
    with open(cale, "rb") as f:
        date = f.read(4096)
    pe = struct.unpack("<I", date[60:64])[0]
    return 64 if date[pe + 4:pe + 6] == b"\x64\x86" else 32


class Wine:
    """Programs of one width, run by scripts/wine-run.sh in a prefix of the tests' own whose
    desktop takes the display of the first program after the server starts: the server is
    stopped between scenarios, so that each one gets a desktop on its own virtual display."""

    def __init__(self, prefix, program):
        self.prefix = prefix
        self.server = "/usr/lib/wine/wineserver64" if latime_pe(program) == 64 else "wineserver"
        self.opreste_serverul()

    def mediu(self, display, **altele):
        return dict(os.environ, LANSATOR_WINE_FERESTRE="1", DISPLAY=display, **altele)

    def porneste(self, argumente, display, cwd=None, iesire=None, **altele):
        """iesire: an open file for Wine's and the program's output (discarded when None)."""
        iesire = subprocess.DEVNULL if iesire is None else iesire
        return subprocess.Popen([WINE_RUN, self.prefix] + argumente, cwd=cwd, env=self.mediu(display, **altele),
                                stdin=subprocess.DEVNULL, stdout=iesire, stderr=iesire)

    def ruleaza(self, argumente, display, timeout=120):
        return subprocess.run([WINE_RUN, self.prefix] + argumente, env=self.mediu(display), stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=timeout)

    def opreste_serverul(self):
        if not os.path.exists(os.path.join(self.prefix, "system.reg")):
            return
        mediu = dict(os.environ, WINEPREFIX=self.prefix)
        subprocess.run([self.server, "-k"], env=mediu, capture_output=True, timeout=30)
        subprocess.run([self.server, "-w"], env=mediu, capture_output=True, timeout=30)


def port_liber():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Ecran:
    """A virtual display of its own."""

    def __init__(self):
        citire, scriere = os.pipe()
        self.proces = subprocess.Popen(
            ["Xvfb", "-displayfd", str(scriere), "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-dpi", "96"],
            pass_fds=(scriere,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(scriere)
        numar = b""
        while not numar.endswith(b"\n"):
            bucata = os.read(citire, 16)
            if not bucata:
                raise Esec("Xvfb did not start")
            numar += bucata
        os.close(citire)
        self.display = ":" + numar.decode().strip()

    def comanda(self, *argumente):
        return subprocess.run(list(argumente), env=dict(os.environ, DISPLAY=self.display), capture_output=True,
                              text=True, timeout=30)

    def captura(self, cale):
        self.comanda("import", "-window", "root", cale)

    def pixeli(self, fereastra, zona):
        """Raw RGB bytes of a rectangle of the window (design units at scale 1)."""
        x, y, latime, inaltime = zona
        rezultat = subprocess.run(["import", "-window", str(fereastra), "-crop", "%dx%d+%d+%d" % (latime, inaltime, x, y),
                                   "rgb:-"], env=dict(os.environ, DISPLAY=self.display), capture_output=True,
                                  timeout=30)
        return rezultat.stdout

    def in_fata(self, *ferestre):
        """Of the given windows, the one highest in the stacking order."""
        copii = self.comanda("xwininfo", "-root", "-children").stdout.splitlines()
        for linie in copii:  # topmost first
            campuri = linie.split()
            if campuri and campuri[0].startswith("0x") and str(int(campuri[0], 16)) in ferestre:
                return str(int(campuri[0], 16))
        return None

    def opreste(self):
        self.proces.terminate()
        self.proces.wait(10)


class Gazda:
    """A release published under /date, its manifest signed with cheie, and served by
    server_lent.py."""

    def __init__(self, dosar, programe, cheie, rata, versiune="1", mare=0):
        self.dosar = dosar
        self.radacina = os.path.join(dosar, "radacina")
        self.date = os.path.join(self.radacina, "date")
        self.jurnal = os.path.join(dosar, "jurnal.txt")
        self.port = port_liber()
        self.url = "http://127.0.0.1:%d/date" % self.port
        self.rata = rata
        self.proces = None
        os.makedirs(self.date, exist_ok=True)
        aleator = random.Random(12)
        self.fisiere = {
            "Tavorin2.exe": open(programe["joc"], "rb").read(),
            "config.exe": open(programe["config"], "rb").read(),
            "pack/harta.bin": bytes(aleator.getrandbits(8) for _ in range(200000)),
            "locale/ro/texte.txt": "Bun venit în Tavorin2\n".encode() * 200,
            "gol.txt": b"",
        }
        if mare:
            self.fisiere["pack/mare.bin"] = bytes(aleator.getrandbits(8) for _ in range(mare))
        self.cheie = cheie
        self.publica(versiune)
        with open(os.path.join(self.date, "stare.json"), "w") as f:
            json.dump({"online": True, "jucatori": 412, "canale": [
                {"nume": "CH1", "incarcare": 0.2}, {"nume": "CH2", "incarcare": 0.6}, {"nume": "CH3", "incarcare": 0.95}]}, f)
        with open(os.path.join(self.date, "noutati.json"), "w", encoding="utf-8") as f:
            json.dump([{"data": "12 DEC", "titlu": "Sezonul de iarnă", "text": "Zăpadă pe hărțile de nord.",
                        "data_en": "12 DEC", "titlu_en": "Winter season", "text_en": "Snow on the northern maps."}],
                      f, ensure_ascii=False)

    def publica(self, versiune, **altele):
        """Writes the release's files (and altele, path -> bytes) and its signed manifest."""
        self.fisiere.update(altele)
        intrari = []
        for cale, continut in sorted(self.fisiere.items()):
            tinta = os.path.join(self.date, cale)
            os.makedirs(os.path.dirname(tinta), exist_ok=True)
            with open(tinta, "wb") as f:
                f.write(continut)
            intrari.append({"cale": cale, "octeti": len(continut), "sha256": hashlib.sha256(continut).hexdigest()})
        manifest = {"versiune": versiune, "total_octeti": sum(len(c) for c in self.fisiere.values()),
                    "fisiere": intrari}
        with open(os.path.join(self.date, "manifest.json"), "w") as f:
            json.dump(manifest, f, indent=1)
        # The launcher uses only a manifest signed with a key it trusts: the test build's own.
        subprocess.run(["openssl", "dgst", "-sha256", "-sign", self.cheie, "-out",
                        os.path.join(self.date, "manifest.json.sig"), os.path.join(self.date, "manifest.json")],
                       check=True, capture_output=True)

    def porneste(self, agata=()):
        """agata: paths the host accepts and never answers."""
        open(self.jurnal, "a").close()
        self.proces = subprocess.Popen(
            [sys.executable, os.path.join(AICI, "server_lent.py"), "--adresa", "127.0.0.1:%d" % self.port,
             "--radacina", self.radacina, "--jurnal", self.jurnal, "--pid", os.path.join(self.dosar, "server.pid"),
             "--rata", str(self.rata), "--durata", "600"] + [a for cale in agata for a in ("--agata", cale)],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def asculta():
            try:
                socket.create_connection(("127.0.0.1", self.port), 0.2).close()
                return True
            except OSError:
                return False
        asteapta(asculta, 10, "the update host listens")

    def opreste(self):
        if self.proces:
            self.proces.terminate()
            self.proces.wait(10)
            self.proces = None

    def cereri(self, cale=None):
        with open(self.jurnal) as f:
            linii = [l.split() for l in f if l.strip()]
        return [l for l in linii if cale is None or l[0] == cale]


class Lansator:
    """LansatorDemo.exe started in a game folder on a display."""

    def __init__(self, e2e, joc, url, *argumente, iesire=None):
        self.e2e = e2e
        self.proces = e2e.wine.porneste([os.path.join(joc, "Lansator.exe"), "--url-actualizare", url] + list(argumente),
                                        e2e.ecran.display, cwd=joc, iesire=iesire,
                                        TAVORIN2_DEMO_JURNAL=cale_windows(e2e.jurnal_joc))
        self.fereastra = None

    def gaseste_fereastra(self, secunde=60, oricare=False):
        """The launcher's window; with oricare, any launcher window on the display (one this
        process handed over to)."""
        def gasita():
            proces = [] if oricare else ["--pid", str(self.proces.pid)]
            rezultat = self.e2e.ecran.comanda("xdotool", "search", "--onlyvisible", *proces, "--name", "^Tavorin2$")
            for id_ in rezultat.stdout.split():
                geometrie = self.e2e.ecran.comanda("xdotool", "getwindowgeometry", id_).stdout
                if "1000x620" in geometrie:
                    self.fereastra = id_
                    return True
            return False
        asteapta(gasita, secunde, "the launcher window shows")
        return self.fereastra

    def apasa(self, buton):
        x, y = PUNCTE[buton]
        ecran = self.e2e.ecran
        ecran.comanda("xdotool", "mousemove", "--window", self.fereastra, str(x - 3), str(y))
        time.sleep(0.15)
        ecran.comanda("xdotool", "mousemove", "--window", self.fereastra, str(x), str(y))
        time.sleep(0.15)
        ecran.comanda("xdotool", "click", "1")
        time.sleep(0.3)

    def captura(self, nume):
        self.e2e.ecran.captura(os.path.join(self.e2e.rezultate, nume + ".png"))

    def asteapta_iesirea(self, secunde=20):
        try:
            return self.proces.wait(secunde)
        except subprocess.TimeoutExpired:
            raise Esec("the launcher did not exit within %ss" % secunde)

    def opreste(self):
        if self.proces.poll() is None:
            self.proces.kill()
            self.proces.wait(10)


class E2e:
    def __init__(self, optiuni, scenariu):
        self.optiuni = optiuni
        self.scenariu = scenariu
        self.radacina = os.path.join(optiuni.build, "fereastra-e2e")
        self.rezultate = os.path.join(self.radacina, scenariu)
        shutil.rmtree(self.rezultate, ignore_errors=True)
        os.makedirs(self.rezultate)
        self.prefix = os.path.join(optiuni.build, "wineprefix-fereastra")
        self.wine = Wine(self.prefix, optiuni.lansator)
        self.jurnal_joc = os.path.join(self.rezultate, "porniri-joc.txt")
        self.ecran = Ecran()
        self.gazde = []
        self.lansatoare = []

    def gazda(self, rata=4 << 20, mare=0, porneste=True, agata=()):
        gazda = Gazda(os.path.join(self.rezultate, "gazda%d" % len(self.gazde)),
                      {"joc": self.optiuni.joc, "config": self.optiuni.config},
                      os.path.join(self.optiuni.build, "cheie-test", "privee.pem"), rata, mare=mare)
        self.gazde.append(gazda)
        if porneste:
            gazda.porneste(agata)
        return gazda

    def dosar_joc(self, nume="joc"):
        dosar = os.path.join(self.rezultate, nume)
        os.makedirs(dosar, exist_ok=True)
        shutil.copy(self.optiuni.lansator, os.path.join(dosar, "Lansator.exe"))
        return dosar

    def lansator(self, joc, url, *argumente, iesire=None):
        lansator = Lansator(self, joc, url, *argumente, iesire=iesire)
        self.lansatoare.append(lansator)
        return lansator

    def porniri_joc(self):
        if not os.path.exists(self.jurnal_joc):
            return []
        return [l.split("|") for l in open(self.jurnal_joc, encoding="utf-16-le").read().splitlines() if l]

    def inchide(self):
        for lansator in self.lansatoare:
            lansator.opreste()
        for gazda in self.gazde:
            gazda.opreste()
        self.wine.opreste_serverul()
        self.ecran.opreste()


def fisiere_identice(gazda, joc):
    for cale, continut in gazda.fisiere.items():
        tinta = os.path.join(joc, cale)
        verifica(os.path.exists(tinta), "%s is missing" % cale)
        verifica(open(tinta, "rb").read() == continut, "%s differs from the release" % cale)
        verifica(not os.path.exists(tinta + ".tmp"), "%s.tmp remains" % cale)


def la_zi(joc, versiune="1"):
    def gata():
        try:
            stare = json.load(open(os.path.join(joc, "stare_descarcare.json")))
            return stare.get("complet") is True and stare.get("versiune") == versiune
        except (OSError, ValueError):
            return False
    return gata


def asteapta_gata(lansator, joc, secunde=120):
    asteapta(la_zi(joc), secunde, "the folder is up to date")
    time.sleep(1.0)  # the window's next copies show stage 6


def deschide_la_zi(e, joc, gazda):
    """A launcher on joc, its window found and the folder brought up to date."""
    lansator = e.lansator(joc, gazda.url)
    lansator.gaseste_fereastra()
    asteapta_gata(lansator, joc)
    return lansator


def descarcare_lenta(e, prag):
    """A launcher downloading a big file slowly, once prag bytes of it arrived: the host, the
    game folder, the launcher and the side file."""
    gazda = e.gazda(rata=400 << 10, mare=3 << 20)
    joc = e.dosar_joc()
    lansator = e.lansator(joc, gazda.url)
    lansator.gaseste_fereastra()
    parte = os.path.join(joc, "pack", "mare.bin.tmp")
    asteapta(lambda: os.path.exists(parte) and os.path.getsize(parte) > prag, 60, "the big file downloads")
    return gazda, joc, lansator, parte


# Scenarios ---------------------------------------------------------------------------------

def scenariu_gata_si_joaca(e):
    gazda = e.gazda()
    joc = e.dosar_joc("joc cu spatii")
    lansator = e.lansator(joc, gazda.url)
    lansator.gaseste_fereastra()
    lansator.captura("inceput")
    asteapta_gata(lansator, joc)
    fisiere_identice(gazda, joc)
    verifica(open(os.path.join(joc, "version.txt")).read() == "version 1", "version.txt")
    lansator.captura("gata-de-joc")
    lansator.apasa("joaca")
    verifica(lansator.asteapta_iesirea() == 0, "the launcher exits with 0 after PLAY")
    asteapta(lambda: e.porniri_joc(), 20, "the game starts")
    nume, linie, dosar = e.porniri_joc()[0]
    cale = cale_windows(os.path.join(joc, "Tavorin2.exe"))
    verifica(nume == "Tavorin2", "the game started: %s" % nume)
    verifica(linie == '"%s"' % cale, "the game's command line is the quoted path: %s" % linie)
    verifica(dosar.rstrip("\\").lower() == cale_windows(joc).lower(), "the game runs in its folder: %s" % dosar)


def fereastra_vizibila(lansator):
    rezultat = lansator.e2e.ecran.comanda("xdotool", "search", "--onlyvisible", "--pid", str(lansator.proces.pid),
                                          "--name", "^Tavorin2$")
    return bool(rezultat.stdout.split())


def scenariu_joaca_cu_starea_agatata(e):
    """PLAY while the status and news requests hang: the window goes at once, the program soon."""
    gazda = e.gazda(agata=("/date/stare.json", "/date/noutati.json"))
    joc = e.dosar_joc()
    lansator = e.lansator(joc, gazda.url)
    lansator.gaseste_fereastra()
    asteapta_gata(lansator, joc)
    verifica(gazda.cereri("/date/stare.json"), "the status request hangs at the host")
    lansator.apasa("joaca")
    apasat = time.monotonic()
    asteapta(lambda: not fereastra_vizibila(lansator), 2, "the window is gone within 2 s of PLAY", pas=0.05)
    cod = lansator.asteapta_iesirea(5)
    print("joaca: fereastra disparuta, procesul incheiat in %.2f s" % (time.monotonic() - apasat), flush=True)
    verifica(cod == 0, "the launcher exits with 0 after PLAY (%s)" % cod)
    asteapta(lambda: e.porniri_joc(), 20, "the game starts")


def scenariu_inchide_cu_manifestul_agatat(e):
    """Closing while the manifest request hangs ends the program; the next start shows its window."""
    gazda = e.gazda(agata=("/date/manifest.json",))
    joc = e.dosar_joc()
    lansator = e.lansator(joc, gazda.url)
    lansator.gaseste_fereastra()
    asteapta(lambda: gazda.cereri("/date/manifest.json"), 30, "the manifest request hangs at the host")
    lansator.apasa("inchide")
    apasat = time.monotonic()
    lansator.asteapta_iesirea(5)
    print("inchide: procesul incheiat in %.2f s" % (time.monotonic() - apasat), flush=True)
    urmatorul = e.lansator(joc, gazda.url)
    urmatorul.gaseste_fereastra(30)


def scenariu_setari(e):
    gazda = e.gazda()
    joc = e.dosar_joc()
    lansator = deschide_la_zi(e, joc, gazda)
    # config.exe came with this update: Settings starts it at once, and after a restart.
    lansator.apasa("setari")
    asteapta(lambda: any(p[0] == "config" for p in e.porniri_joc()), 20, "config.exe starts after the first install")
    lansator.apasa("inchide")
    verifica(lansator.asteapta_iesirea() == 0, "the launcher exits with 0 when closed")
    lansator = deschide_la_zi(e, joc, gazda)
    lansator.apasa("setari")
    asteapta(lambda: len([p for p in e.porniri_joc() if p[0] == "config"]) == 2, 20, "config.exe starts")
    time.sleep(0.5)
    verifica(lansator.proces.poll() is None, "the launcher stays open after Settings")
    lansator.captura("dupa-setari")
    lansator.apasa("inchide")
    verifica(lansator.asteapta_iesirea() == 0, "the launcher exits with 0 when closed")


def scenariu_limba(e):
    gazda = e.gazda()
    joc = e.dosar_joc()
    ini_utilizator = os.path.join(e.prefix, "drive_c", "users", os.environ.get("USER", "root"), "AppData",
                                  "Roaming", "Tavorin2", "lansator.ini")
    if os.path.exists(ini_utilizator):
        os.remove(ini_utilizator)
    with open(os.path.join(joc, "lansator.ini"), "w") as f:
        f.write("[lansator]\r\nlimba=ro\r\n")
    lansator = deschide_la_zi(e, joc, gazda)
    romana = e.ecran.pixeli(lansator.fereastra, ZONA_JOACA)
    lansator.captura("romana")
    lansator.apasa("limba")
    time.sleep(0.3)
    engleza = e.ecran.pixeli(lansator.fereastra, ZONA_JOACA)
    lansator.captura("engleza")
    verifica(romana and engleza and romana != engleza, "the next frame is drawn in the other language")
    text = open(os.path.join(joc, "lansator.ini"), encoding="utf-8", errors="replace").read().lower()
    verifica("limba=en" in text, "lansator.ini holds the new language: %r" % text)
    lansator.apasa("inchide")
    verifica(lansator.asteapta_iesirea() == 0, "exit 0")

    # The next start reads the launcher folder's file before the per-user one.
    os.makedirs(os.path.dirname(ini_utilizator), exist_ok=True)
    with open(ini_utilizator, "w") as f:
        f.write("[lansator]\r\nlimba=ro\r\n")
    lansator = deschide_la_zi(e, joc, gazda)
    verifica(e.ecran.pixeli(lansator.fereastra, ZONA_JOACA) == engleza, "English again at the next start")
    lansator.apasa("inchide")
    lansator.asteapta_iesirea()
    os.remove(os.path.join(joc, "lansator.ini"))
    lansator = deschide_la_zi(e, joc, gazda)
    verifica(e.ecran.pixeli(lansator.fereastra, ZONA_JOACA) == romana, "the per-user file decides without the other")
    os.remove(ini_utilizator)


def scenariu_pauza(e):
    gazda, joc, lansator, parte = descarcare_lenta(e, 300000)
    lansator.apasa("pauza")
    time.sleep(1.5)
    lansator.captura("in-pauza")
    marime, cereri = os.path.getsize(parte), len(gazda.cereri())
    time.sleep(4)
    verifica(os.path.getsize(parte) == marime, "no bytes arrive while paused")
    verifica(len(gazda.cereri()) == cereri, "no request ends while paused")
    verifica(os.path.exists(parte) and not os.path.exists(os.path.join(joc, "pack", "mare.bin")), "still paused")
    lansator.apasa("pauza")
    asteapta_gata(lansator, joc, 90)
    fisiere_identice(gazda, joc)
    cereri_mare = gazda.cereri("/date/pack/mare.bin")
    verifica(len(cereri_mare) >= 2 and int(cereri_mare[-1][1]) > 0, "the transfer resumes with a range: %s" % cereri_mare)
    lansator.captura("dupa-reluare")


def scenariu_reparare(e):
    gazda = e.gazda()
    joc = e.dosar_joc()
    lansator = deschide_la_zi(e, joc, gazda)
    tinta = os.path.join(joc, "pack", "harta.bin")
    stat = os.stat(tinta)
    with open(tinta, "r+b") as f:
        f.write(b"\0" * 1000)
    os.utime(tinta, ns=(stat.st_atime_ns, stat.st_mtime_ns))
    manifest_inainte = len(gazda.cereri("/date/manifest.json"))
    lansator.apasa("repara")
    asteapta(lambda: len(gazda.cereri("/date/pack/harta.bin")) >= 2, 60, "Repair downloads the damaged file again")
    asteapta(lambda: open(tinta, "rb").read() == gazda.fisiere["pack/harta.bin"], 60, "the damaged file is repaired")
    verifica(len(gazda.cereri("/date/manifest.json")) == manifest_inainte + 1, "one repair run")
    time.sleep(1)
    fisiere_identice(gazda, joc)
    lansator.captura("dupa-reparare")


def scenariu_reincearca(e):
    gazda = e.gazda(porneste=False)
    joc = e.dosar_joc()
    lansator = e.lansator(joc, gazda.url)
    lansator.gaseste_fereastra()
    time.sleep(4)  # the host does not answer: stage 9
    lansator.captura("eroare")
    verifica(not os.path.exists(os.path.join(joc, "stare_descarcare.json")), "nothing written without a host")
    gazda.porneste()
    lansator.apasa("joaca")
    asteapta_gata(lansator, joc)
    fisiere_identice(gazda, joc)
    lansator.captura("dupa-reincercare")


def scenariu_inchidere_in_descarcare(e):
    gazda, joc, lansator, parte = descarcare_lenta(e, 200000)
    lansator.apasa("inchide")
    verifica(lansator.asteapta_iesirea() == 0, "the launcher exits with 0 while downloading")
    stare = json.load(open(os.path.join(joc, "stare_descarcare.json")))
    verifica(stare.get("complet") is not True, "the interrupted run is not recorded complete")
    verifica(not os.path.exists(os.path.join(joc, "pack", "mare.bin")), "no half file under the final name")
    # The next start resumes from the side file and finishes.
    lansator = e.lansator(joc, gazda.url)
    lansator.gaseste_fereastra()
    asteapta_gata(lansator, joc, 90)
    fisiere_identice(gazda, joc)
    reluari = [c for c in gazda.cereri("/date/pack/mare.bin") if int(c[1]) > 0]
    verifica(reluari, "the next run resumes with a range")


INCHIDERI = 50


def raport_de_cadere(text):
    """The lines by which Wine reports a crash; its set-up notices are not among them."""
    return [l for l in text.splitlines()
            if "Unhandled exception" in l or (l.startswith("wine: ") and "configuration" not in l)]


def scenariu_inchideri_repetate(e):
    """Closed at random moments while it downloads, the launcher always exits with 0 and
    without a crash, the files it finished are the release's, and the next start resumes."""
    gazda = e.gazda(rata=32 << 10, mare=8 << 20)
    joc = e.dosar_joc()
    aleator = random.Random(18)
    for inchidere in range(INCHIDERI):
        jurnal = os.path.join(e.rezultate, "iesire-%02d.txt" % inchidere)
        with open(jurnal, "wb") as iesire:
            lansator = e.lansator(joc, gazda.url, iesire=iesire)
            lansator.gaseste_fereastra()
            time.sleep(aleator.uniform(0.0, 3.0))
            lansator.apasa("inchide")
            cod = lansator.asteapta_iesirea(60)
        verifica(cod == 0, "close %d: the launcher exits with %s" % (inchidere, cod))
        cadere = raport_de_cadere(open(jurnal, errors="replace").read())
        verifica(not cadere, "close %d: Wine reports a crash: %s" % (inchidere, cadere))
        for cale, continut in gazda.fisiere.items():
            tinta = os.path.join(joc, cale)
            if os.path.exists(tinta):
                verifica(open(tinta, "rb").read() == continut, "close %d: %s differs from the release" % (inchidere, cale))
    verifica(not la_zi(joc)(), "every close came before the download ended")
    lansator = e.lansator(joc, gazda.url)
    lansator.gaseste_fereastra()
    asteapta_gata(lansator, joc, 600)
    fisiere_identice(gazda, joc)
    verifica([c for c in gazda.cereri("/date/pack/mare.bin") if int(c[1]) > 0], "a later run resumes with a range")


def dosar_neansi_si_lung(e, dosar):
    """A fresh sync, Settings and PLAY, then a published launcher swapped in, all in a folder
    outside every ANSI code page."""
    gazda = e.gazda()
    joc = e.dosar_joc(dosar)
    lansator = deschide_la_zi(e, joc, gazda)
    fisiere_identice(gazda, joc)
    # config.exe came with this first update: Settings starts it without a restart.
    lansator.apasa("setari")
    asteapta(lambda: any(p[0] == "config" for p in e.porniri_joc()), 20, "config.exe starts")
    lansator.apasa("joaca")
    verifica(lansator.asteapta_iesirea() == 0, "the launcher exits with 0 after PLAY")
    asteapta(lambda: any(p[0] == "Tavorin2" for p in e.porniri_joc()), 20, "the game starts")
    _, linie, dosar_joc = next(p for p in e.porniri_joc() if p[0] == "Tavorin2")
    cale = cale_windows(os.path.join(joc, "Tavorin2.exe"))
    if len(cale) < 260:
        verifica(linie == '"%s"' % cale, "the game's command line is the quoted path: %s" % linie)
        verifica(dosar_joc.rstrip("\\").lower() == cale_windows(joc).lower(), "the game runs in its folder: %s" % dosar_joc)
    else:
        # Past MAX_PATH the game gets the short form of its path.
        verifica(linie.upper().endswith('\\TAVORIN2.EXE"') and dosar_joc, "the game started by its short path: %s" % linie)

    # A new launcher is published: one run fetches it, the next start swaps it in. The demo
    # game and configuration program close by themselves after 4 s; while the game runs the
    # launcher would not update.
    time.sleep(6)
    nou = open(e.optiuni.lansator, "rb").read() + b"versiunea 2"
    gazda.publica("1", **{"Lansator.exe": nou})
    lansator = deschide_la_zi(e, joc, gazda)
    asteapta(lambda: os.path.exists(os.path.join(joc, "Lansator.exe.new")), 60, "the new launcher is fetched")
    verifica(open(os.path.join(joc, "Lansator.exe.new"), "rb").read() == nou, "Lansator.exe.new is the published one")
    lansator.apasa("inchide")
    verifica(lansator.asteapta_iesirea() == 0, "the launcher exits with 0 when closed")
    lansator = e.lansator(joc, gazda.url)
    verifica(lansator.asteapta_iesirea(60) == 0, "the old launcher hands over and exits with 0")
    lansator.gaseste_fereastra(oricare=True)
    asteapta(lambda: open(os.path.join(joc, "Lansator.exe"), "rb").read() == nou, 30, "the new launcher is in place")
    verifica(not os.path.exists(os.path.join(joc, "Lansator.exe.new")), "no Lansator.exe.new remains")
    lansator.captura("lansatorul-nou")


def scenariu_dosar_neansi(e):
    dosar_neansi_si_lung(e, "Jocuri \u0218tefan \u021b")


def scenariu_cale_lunga(e):
    dosar = "cale lunga"
    while len(cale_windows(os.path.join(e.rezultate, dosar))) < 270:
        dosar = os.path.join(dosar, "dosar adanc de joc %d" % len(dosar))
    dosar_neansi_si_lung(e, os.path.join(dosar, "Jocuri \u0218tefan \u021b"))


def scenariu_zi_de_patch(e):
    """A side file of release 1 left by a closed window, then release 2 published: the next
    run resumes it, finds the digest wrong and fetches the file again from byte 0 in the same
    attempt, ending ready to play with no error."""
    gazda, joc, lansator, parte = descarcare_lenta(e, 300000)
    lansator.apasa("inchide")
    verifica(lansator.asteapta_iesirea() == 0, "the launcher exits with 0 while downloading")
    verifica(os.path.getsize(parte) > 0, "release 1's side file stays")
    gazda.publica("2", **{"pack/mare.bin": bytes(random.Random(13).getrandbits(8) for _ in range(3 << 20))})
    cereri_inainte = len(gazda.cereri("/date/pack/mare.bin"))
    lansator = e.lansator(joc, gazda.url)
    lansator.gaseste_fereastra()
    asteapta(la_zi(joc, "2"), 120, "the folder is brought to release 2")
    time.sleep(1.0)
    lansator.captura("gata-release-2")
    fisiere_identice(gazda, joc)
    cereri = [int(c[1]) for c in gazda.cereri("/date/pack/mare.bin")[cereri_inainte:]]
    verifica(len(cereri) == 2 and cereri[0] > 0 and cereri[1] == -1,
             "one resume from the side file, then one request from byte 0: %s" % cereri)
    verifica(lansator.proces.poll() is None, "the launcher stays open, ready to play")


def scenariu_joc_ruleaza(e):
    gazda = e.gazda()
    joc = e.dosar_joc()
    altundeva = os.path.join(e.rezultate, "alt-dosar")
    os.makedirs(altundeva)
    shutil.copy(e.optiuni.joc, os.path.join(altundeva, "TAVORIN2.EXE"))
    jocul = e.wine.porneste([os.path.join(altundeva, "TAVORIN2.EXE")], e.ecran.display, cwd=altundeva)
    try:
        time.sleep(2)
        lansator = e.lansator(joc, gazda.url)
        lansator.gaseste_fereastra()
        time.sleep(2)
        lansator.captura("joc-pornit")
        verifica(gazda.cereri("/date/manifest.json") == [], "no manifest request while the game runs")
        verifica(not os.path.exists(os.path.join(joc, "stare_descarcare.json")), "nothing updated")
        lansator.apasa("inchide")
        verifica(lansator.asteapta_iesirea() == 0, "exit 0")
    finally:
        jocul.kill()
        jocul.wait(10)


def scenariu_al_doilea(e):
    gazda = e.gazda()
    joc = e.dosar_joc()
    primul = deschide_la_zi(e, joc, gazda)
    fereastra = primul.fereastra
    # A launcher of another folder opens over it (the virtual display has no window manager,
    # so the stacking order of the display's windows tells which one is in front).
    altul = e.lansator(e.dosar_joc("alt-joc"), gazda.url)
    alta = altul.gaseste_fereastra()
    asteapta(lambda: e.ecran.in_fata(fereastra, alta) == alta, 10, "the other launcher is in front")
    al_doilea = e.lansator(joc, gazda.url)
    verifica(al_doilea.asteapta_iesirea(60) == 0, "the second launcher exits with 0")
    asteapta(lambda: e.ecran.in_fata(fereastra, alta) == fereastra, 10, "the first window comes to the front")
    primul.captura("primul-in-fata")
    verifica(len(gazda.cereri("/date/manifest.json")) == 2, "one worker per folder: two folders, two manifest requests")
    verifica(primul.proces.poll() is None, "the first launcher still runs")
    # The same folder through a symbolic link (Wine shows it as an ordinary folder): another path,
    # the same folder's lock.
    legatura = joc + "-legatura"
    os.symlink(joc, legatura)
    e.ecran.comanda("xdotool", "windowraise", alta)
    asteapta(lambda: e.ecran.in_fata(fereastra, alta) == alta, 10, "the other launcher is in front again")
    prin_legatura = e.lansator(legatura, gazda.url)
    verifica(prin_legatura.asteapta_iesirea(60) == 0, "the launcher started through the link exits with 0")
    asteapta(lambda: e.ecran.in_fata(fereastra, alta) == fereastra, 10, "the first window comes to the front again")
    verifica(len(gazda.cereri("/date/manifest.json")) == 2, "the launcher started through the link syncs nothing")
    verifica(primul.proces.poll() is None, "the first launcher still runs")


def png_marime(cale):
    with open(cale, "rb") as f:
        antet = f.read(24)
    verifica(antet[:8] == b"\x89PNG\r\n\x1a\n", "%s is a PNG" % cale)
    return struct.unpack(">II", antet[16:24])


def png_pixeli(cale, zona):
    """RGB bytes of a rectangle of a PNG."""
    x, y, latime, inaltime = zona
    return subprocess.run(["/usr/bin/convert", cale, "-crop", "%dx%d+%d+%d" % (latime, inaltime, x, y), "rgb:-"],
                          capture_output=True, timeout=60).stdout


def scenariu_captura(e):
    gazda = e.gazda()

    # The demonstration state needs no host: the launcher players get renders it.
    def captura(nume, *argumente, url=None):
        cale = os.path.join(e.rezultate, nume)
        if url is None:
            program = [os.path.join(os.path.dirname(e.optiuni.lansator), "Lansator.exe")]
        else:
            program = [e.optiuni.lansator, "--url-actualizare", url]
        rezultat = e.wine.ruleaza(program + ["--captura", cale_windows(cale)] + list(argumente), e.ecran.display)
        return rezultat.returncode, cale

    cazuri = [
        ("demo.png", ["--demo"], (1000, 620)),
        ("demo-2.5.png", ["--demo", "--scara", "2.5"], (2500, 1550)),
        ("demo-7.png", ["--demo", "--scara", "7"], (3000, 1860)),
        ("demo-abc.png", ["--demo", "--scara", "abc"], (1000, 620)),
        ("demo-en.png", ["--demo", "--limba", "en"], (1000, 620)),
        ("demo-ro.png", ["--demo", "--limba", "ro"], (1000, 620)),
    ]
    for nume, argumente, marime in cazuri:
        cod, cale = captura(nume, *argumente)
        verifica(cod == 0, "%s: exit %d" % (nume, cod))
        verifica(png_marime(cale) == marime, "%s: %s, not %s" % (nume, png_marime(cale), marime))
    verifica(png_pixeli(os.path.join(e.rezultate, "demo-en.png"), ZONA_JOACA) !=
             png_pixeli(os.path.join(e.rezultate, "demo-ro.png"), ZONA_JOACA), "the English capture is in English")

    cod, cale = captura(os.path.join("nu-exista", "a.png"), "--demo")
    verifica(cod == 1 and not os.path.exists(cale), "a folder that does not exist: exit 1, got %d" % cod)

    # Live: the host answers, then it is down (the checking and loading states).
    cod, viu = captura("viu.png", "--limba", "ro", url=gazda.url)
    verifica(cod == 0 and png_marime(viu) == (1000, 620), "live capture")
    verifica(gazda.cereri("/date/stare.json") and gazda.cereri("/date/noutati.json"), "live capture polls the host")
    verifica(not gazda.cereri("/date/manifest.json"), "capture mode runs no update")
    gazda.opreste()
    cod, jos = captura("gazda-oprita.png", "--limba", "ro", url=gazda.url)
    verifica(cod == 0 and png_marime(jos) == (1000, 620), "live capture with the host down is written")
    verifica(png_pixeli(viu, (684, 72, 290, 200)) != png_pixeli(jos, (684, 72, 290, 200)),
             "the server panel differs when nothing could be read")


def pozitie(e, fereastra):
    """The window's top-left corner on the display."""
    for linie in e.ecran.comanda("xdotool", "getwindowgeometry", fereastra).stdout.splitlines():
        if "Position:" in linie:
            x, y = linie.split()[1].split(",")
            return int(x), int(y)
    raise Esec("no geometry for window %s" % fereastra)


def scenariu_tragere(e):
    """Dragging the title bar moves the window with the pointer; a press on a button does not."""
    gazda = e.gazda()
    joc = e.dosar_joc()
    lansator = e.lansator(joc, gazda.url)
    fereastra = lansator.gaseste_fereastra()
    asteapta_gata(lansator, joc)
    x, y = pozitie(e, fereastra)
    ecran = e.ecran
    ecran.comanda("xdotool", "mousemove", "--window", fereastra, "400", "20")
    time.sleep(0.2)
    ecran.comanda("xdotool", "mousedown", "1")
    time.sleep(0.2)
    for _ in range(10):
        ecran.comanda("xdotool", "mousemove_relative", "--", "-12", "9")
        time.sleep(0.05)
    ecran.comanda("xdotool", "mouseup", "1")
    asteapta(lambda: pozitie(e, fereastra) == (x - 120, y + 90), 10,
             "the window follows the dragged title bar from %s (now at %s)" % ((x, y), pozitie(e, fereastra)))
    lansator.captura("dupa-tragere")
    # The same drag starting on the language switch only switches the language.
    mutata = pozitie(e, fereastra)
    px, py = PUNCTE["limba"]
    ecran.comanda("xdotool", "mousemove", "--window", fereastra, str(px), str(py))
    time.sleep(0.2)
    ecran.comanda("xdotool", "mousedown", "1")
    ecran.comanda("xdotool", "mousemove_relative", "--", "0", "40")
    time.sleep(0.2)
    ecran.comanda("xdotool", "mouseup", "1")
    time.sleep(0.5)
    verifica(pozitie(e, fereastra) == mutata, "a press on a button moves no window")
    lansator.apasa("inchide")
    verifica(lansator.asteapta_iesirea() == 0, "exit 0")


def scenariu_fereastra_pe_ecran(e):
    """The window's responses that need a display and no host: teste_fereastra_pe_ecran.exe
    (minimise and restore, a change of DPI while open), run on this scenario's display."""
    verifica(e.optiuni.teste_pe_ecran, "--teste-pe-ecran is needed")
    rezultat = e.wine.ruleaza([e.optiuni.teste_pe_ecran], e.ecran.display)
    with open(os.path.join(e.rezultate, "teste.txt"), "wb") as f:
        f.write(rezultat.stdout + rezultat.stderr)
    verifica(rezultat.returncode == 0 and b"[  PASSED  ] 2 tests" in rezultat.stdout,
             "the window's tests on a display pass (exit %d):\n%s" % (rezultat.returncode, rezultat.stdout.decode(errors="replace")[-3000:]))


def scenariu_lansator_doar_citire(e):
    """A read-only Lansator.exe and a release naming a new launcher: the first start fetches it,
    the next one runs it under the old name, still read-only, and it runs again from there."""
    gazda = e.gazda(porneste=False)
    nou = open(e.optiuni.lansator, "rb").read() + b"versiunea 2"  # trailing bytes leave it runnable
    gazda.publica("1", **{"Lansator.exe": nou})
    gazda.porneste()
    joc = e.dosar_joc()
    lansator_vechi = os.path.join(joc, "Lansator.exe")
    os.chmod(lansator_vechi, 0o444)  # Wine's read-only attribute
    primul = deschide_la_zi(e, joc, gazda)
    asteapta(lambda: os.path.exists(os.path.join(joc, "Lansator.exe.new")), 30, "the new launcher waits beside the old")
    verifica(open(lansator_vechi, "rb").read() != nou, "the running launcher is left alone")
    primul.apasa("inchide")
    verifica(primul.asteapta_iesirea() == 0, "the first launcher exits with 0")

    al_doilea = e.lansator(joc, gazda.url)
    verifica(al_doilea.asteapta_iesirea(60) == 0, "the old launcher hands over and exits with 0")
    al_doilea.gaseste_fereastra(oricare=True)  # the new launcher's, a process Wine started
    asteapta(lambda: not os.path.exists(os.path.join(joc, "Lansator.exe.new")), 30, "the new launcher takes the name")
    verifica(open(lansator_vechi, "rb").read() == nou, "Lansator.exe is the new launcher")
    verifica(os.stat(lansator_vechi).st_mode & 0o222 == 0, "Lansator.exe is still read-only")
    verifica(not os.path.exists(os.path.join(joc, "Lansator.exe.new.sha256")), "the digest beside it is gone")
    al_doilea.captura("lansatorul-nou")
    al_doilea.apasa("inchide")
    asteapta(lambda: not fereastra_vizibila_oricare(e), 20, "the new launcher's window closes")

    # Started again, Lansator.exe is the launcher the release names: it opens its own window and
    # fetches no other.
    cereri = len(gazda.cereri("/date/manifest.json"))
    al_treilea = e.lansator(joc, gazda.url)
    al_treilea.gaseste_fereastra()
    asteapta(lambda: len(gazda.cereri("/date/manifest.json")) > cereri, 30, "the new launcher asks for the manifest")
    asteapta_gata(al_treilea, joc)
    time.sleep(1.0)
    verifica(not os.path.exists(os.path.join(joc, "Lansator.exe.new")), "no other launcher is fetched")
    verifica(len(gazda.cereri("/date/Lansator.exe")) == 1, "the new launcher was downloaded once")
    al_treilea.apasa("inchide")
    verifica(al_treilea.asteapta_iesirea() == 0, "the new launcher exits with 0")


def fereastra_vizibila_oricare(e):
    rezultat = e.ecran.comanda("xdotool", "search", "--onlyvisible", "--name", "^Tavorin2$")
    return bool(rezultat.stdout.split())

SCENARII = {nume[len("scenariu_"):]: f for nume, f in globals().items() if nume.startswith("scenariu_")}


def cpu_secunde(pid):
    with open("/proc/%d/stat" % pid) as f:
        campuri = f.read().rsplit(")", 1)[1].split()
    return (int(campuri[11]) + int(campuri[12])) / os.sysconf("SC_CLK_TCK")


def masoara(e):
    """CPU time of the launcher process over 30 s: idle in stage 6, and while downloading."""
    gazda = e.gazda(rata=1 << 20, mare=48 << 20)
    joc = e.dosar_joc()
    lansator = e.lansator(joc, gazda.url)
    lansator.gaseste_fereastra()
    parte = os.path.join(joc, "pack", "mare.bin.tmp")
    asteapta(lambda: os.path.exists(parte), 60, "the download starts")
    inceput = cpu_secunde(lansator.proces.pid)
    time.sleep(30)
    descarcare = cpu_secunde(lansator.proces.pid) - inceput
    asteapta_gata(lansator, joc, 120)
    time.sleep(2)
    inceput = cpu_secunde(lansator.proces.pid)
    time.sleep(30)
    inactiv = cpu_secunde(lansator.proces.pid) - inceput
    print("cost_descarcare_procent_nucleu %.2f" % (100 * descarcare / 30), flush=True)
    print("cost_inactiv_procent_nucleu %.2f (goal <= 1)" % (100 * inactiv / 30), flush=True)


def main():
    argumente = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    argumente.add_argument("--build", required=True)
    argumente.add_argument("--lansator", required=True, help="LansatorDemo.exe")
    argumente.add_argument("--joc", required=True, help="the demo Tavorin2.exe")
    argumente.add_argument("--config", required=True, help="the demo config.exe")
    argumente.add_argument("--teste-pe-ecran", help="teste_fereastra_pe_ecran.exe")
    argumente.add_argument("--masoara", action="store_true")
    argumente.add_argument("scenarii", nargs="*")
    optiuni = argumente.parse_args()
    alese = ["masoara"] if optiuni.masoara else (optiuni.scenarii or sorted(SCENARII))
    esecuri = 0
    for nume in alese:
        e = E2e(optiuni, nume)
        pornire = time.monotonic()
        try:
            (masoara if nume == "masoara" else SCENARII[nume])(e)
            if nume != "masoara":
                print("ok   %s (%.1f s)" % (nume, time.monotonic() - pornire), flush=True)
        except (Esec, OSError, subprocess.SubprocessError) as eroare:
            esecuri += 1
            print("FAIL %s: %s (screenshots in %s)" % (nume, eroare, e.rezultate), flush=True)
        finally:
            e.inchide()
    return 1 if esecuri else 0


if __name__ == "__main__":
    sys.exit(main())
