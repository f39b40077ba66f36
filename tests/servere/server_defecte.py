#!/usr/bin/env python3
"""Update host that misbehaves on request, for the HTTP client's and the worker's tests.

Serves GET over HTTP/1.1 on one or more loopback addresses (one process, shared state), one
request per connection ("Connection: close"), never compressed:
  /sintetic/<N>[/<anything>]  N bytes; byte i is i % 251 (the suffix only makes the path unique)
  any other path              the file under --radacina, else 404
Without a range: 200. "Range: bytes=A-" or "bytes=A-B": 206 with Content-Range, or 416 when
A is past the end. Several ranges ("bytes=A-B,C-D"): 206 multipart/byteranges, one part each.

Control paths (GET, answer JSON; parameters in the query string):
  /_control/adauga?cale=P&...   queue one behaviour for path P (its next request takes it):
      cod=C           answer status C with a small text body instead of the content
      faraInterval=1  ignore the Range header (answer 200 with the whole content)
      corp=K          send K bytes more (K > 0) or fewer (K < 0) than the content, with a
                      Content-Length that matches what is sent
      taie=N          declare the whole length, send N body bytes, then reset the connection
      inchide=N       declare the whole length, send N body bytes, then close normally
      opreste=N       send N body bytes, then stall until /_control/elibereaza?cale=P (or for
                      at most asteapta=S seconds, default 20), then send the rest
      opresteAntete=1 stall the same way before the status line, then answer as usual
      mutaInterval=K  answer a range with 206 from K bytes past the byte asked (Content-Range
                      and body both start there)
      unInterval=1    answer a request for several ranges with a plain 206 of its first range
      repeta=K        the same behaviour for the next K requests (default 1)
  /_control/elibereaza?cale=P   end the current or next stall on P
  /_control/cereri?cale=P       the requests received for P, in order:
      [{"adresa": "127.x.y.z:port", "linie": "GET /p HTTP/1.1", "antete": ["Name: value", ...],
        "corp": body bytes handed to the connection so far}]
  /_control/sterge?cale=P       forget P's queue and requests

Each tested path should be unique to its test, so that tests can run in parallel. The process
writes --pid, then --gata once listening, and exits by itself after --durata seconds.
"""
import argparse
import http.client
import json
import os
import socket
import socketserver
import struct
import threading
import time
import urllib.parse

MODEL = bytes(range(251))
DELIMITATOR = "3d6b6a416f9b5"


class Stare:
    def __init__(self, radacina):
        self.radacina = os.path.realpath(radacina)
        self.lacat = threading.Lock()
        self.cozi = {}
        self.cereri = {}
        self.eliberari = {}

    def eliberare(self, cale):
        with self.lacat:
            return self.eliberari.setdefault(cale, threading.Event())

    def urmatorul_comportament(self, cale):
        with self.lacat:
            coada = self.cozi.get(cale)
            if not coada:
                return {}
            comportament = coada[0]
            comportament["repeta"] -= 1
            if comportament["repeta"] <= 0:
                coada.pop(0)
            return comportament

    def continut(self, cale):
        parti = cale.split("/")
        if len(parti) >= 3 and parti[1] == "sintetic" and parti[2].isdigit():
            marime = int(parti[2])
            return (MODEL * (marime // len(MODEL) + 1))[:marime]
        fisier = os.path.realpath(os.path.join(self.radacina, cale.lstrip("/")))
        if not fisier.startswith(self.radacina + os.sep) or not os.path.isfile(fisier):
            return None
        with open(fisier, "rb") as f:
            return f.read()


def intreg(valoare, implicit=0):
    try:
        return int(valoare)
    except (TypeError, ValueError):
        return implicit


class Cerere(socketserver.StreamRequestHandler):
    stare = None
    inregistrare = None  # this request's entry in the log; None for control requests

    def handle(self):
        linie = self.rfile.readline(65537).decode("latin-1").rstrip("\r\n")
        if not linie:
            return
        antete = []
        while True:
            rand = self.rfile.readline(65537).decode("latin-1").rstrip("\r\n")
            if not rand:
                break
            antete.append(rand)
        parti = linie.split(" ")
        if len(parti) != 3 or parti[0] != "GET":
            self.raspunde(405, b"doar GET\n")
            return
        url = urllib.parse.urlsplit(parti[1])
        if url.path.startswith("/_control/"):
            self.control(url.path, dict(urllib.parse.parse_qsl(url.query)))
            return
        stare = self.stare
        gazda, port = self.server.server_address[:2]
        self.inregistrare = {"adresa": "%s:%d" % (gazda, port), "linie": linie, "antete": antete, "corp": 0}
        with stare.lacat:
            stare.cereri.setdefault(url.path, []).append(self.inregistrare)
        self.serveste(url.path, antete, stare.urmatorul_comportament(url.path))

    def control(self, cale, parametri):
        stare = self.stare
        tinta = parametri.get("cale", "")
        if cale == "/_control/adauga":
            comportament = {k: v for k, v in parametri.items() if k != "cale"}
            comportament["repeta"] = max(1, intreg(parametri.get("repeta"), 1))
            with stare.lacat:
                stare.cozi.setdefault(tinta, []).append(comportament)
            rezultat = {"ok": True}
        elif cale == "/_control/elibereaza":
            stare.eliberare(tinta).set()
            rezultat = {"ok": True}
        elif cale == "/_control/cereri":
            with stare.lacat:
                rezultat = list(stare.cereri.get(tinta, []))
        elif cale == "/_control/sterge":
            with stare.lacat:
                stare.cozi.pop(tinta, None)
                stare.cereri.pop(tinta, None)
                stare.eliberari.pop(tinta, None)
            rezultat = {"ok": True}
        else:
            self.raspunde(404, b"control necunoscut\n")
            return
        self.raspunde(200, json.dumps(rezultat).encode(), "application/json")

    def serveste(self, cale, antete, comportament):
        if comportament.get("opresteAntete"):
            self.asteapta_eliberarea(cale, comportament)
        if "cod" in comportament:
            cod = intreg(comportament["cod"], 500)
            self.raspunde(cod, ("<html>eroare %d</html>\n" % cod).encode())
            return
        continut = self.stare.continut(cale)
        if continut is None:
            self.raspunde(404, b"<html>negasit</html>\n")
            return
        cod, extra, corp, tip = 200, [], continut, "application/octet-stream"
        interval = next((a.split(":", 1)[1].strip() for a in antete if a.lower().startswith("range:")), None)
        if interval and not comportament.get("faraInterval"):
            intervale = self.citeste_intervale(interval, len(continut))
            if not intervale:
                self.raspunde(416, b"", antete_extra=["Content-Range: bytes */%d" % len(continut)])
                return
            if comportament.get("unInterval"):
                intervale = intervale[:1]
            if len(intervale) == 1:
                inceput, sfarsit = intervale[0]
                inceput = min(inceput + intreg(comportament.get("mutaInterval")), sfarsit)
                cod, corp = 206, continut[inceput:sfarsit + 1]
                extra = ["Content-Range: bytes %d-%d/%d" % (inceput, sfarsit, len(continut))]
            else:
                cod, tip, corp = 206, "multipart/byteranges; boundary=" + DELIMITATOR, b""
                for inceput, sfarsit in intervale:
                    corp += ("\r\n--%s\r\nContent-Type: application/octet-stream\r\n"
                             "Content-Range: bytes %d-%d/%d\r\n\r\n" % (DELIMITATOR, inceput, sfarsit,
                                                                       len(continut))).encode("latin-1")
                    corp += continut[inceput:sfarsit + 1]
                corp += ("\r\n--%s--\r\n" % DELIMITATOR).encode("latin-1")
        delta = intreg(comportament.get("corp"))
        if delta > 0:
            corp = corp + b"X" * delta
        elif delta < 0:
            corp = corp[:max(0, len(corp) + delta)]
        self.trimite_antete(cod, len(corp), tip, extra)
        if "taie" in comportament or "inchide" in comportament:
            n = intreg(comportament.get("taie", comportament.get("inchide")))
            self.scrie_corp(corp[:n])
            self.wfile.flush()
            if "taie" in comportament:
                # SO_LINGER with a zero time-out: the close sends a reset, as a dropped link does.
                self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            else:
                self.connection.shutdown(socket.SHUT_WR)
            return
        if "opreste" in comportament:
            n = intreg(comportament["opreste"])
            self.scrie_corp(corp[:n])
            self.wfile.flush()
            self.asteapta_eliberarea(cale, comportament)
            corp = corp[n:]
        try:
            self.scrie_corp(corp)
        except OSError:
            pass  # the client went away (a paused or stopped transfer)

    def asteapta_eliberarea(self, cale, comportament):
        eliberare = self.stare.eliberare(cale)
        eliberare.wait(intreg(comportament.get("asteapta"), 20))
        eliberare.clear()

    @staticmethod
    def citeste_intervale(text, marime):
        """[(first, last)] of "bytes=A-B,C-" clipped to the content; [] when any is unsatisfiable."""
        if not text.startswith("bytes="):
            return []
        intervale = []
        for bucata in text[6:].split(","):
            a, _, b = bucata.strip().partition("-")
            if not a.isdigit() or int(a) >= marime:
                return []
            intervale.append((int(a), min(int(b), marime - 1) if b.isdigit() else marime - 1))
        return intervale

    def trimite_antete(self, cod, lungime, tip, extra=()):
        randuri = ["HTTP/1.1 %d %s" % (cod, http.client.responses.get(cod, "Cod")),
                   "Content-Type: " + tip, "Content-Length: %d" % lungime, "Connection: close"]
        randuri.extend(extra)
        self.wfile.write(("\r\n".join(randuri) + "\r\n\r\n").encode("latin-1"))

    def raspunde(self, cod, corp, tip="text/html", antete_extra=()):
        self.trimite_antete(cod, len(corp), tip, antete_extra)
        self.scrie_corp(corp)

    def scrie_corp(self, date):
        # Counted before the write, so a client that has read the body never finds it missing.
        if self.inregistrare is not None:
            with self.stare.lacat:
                self.inregistrare["corp"] += len(date)
        self.wfile.write(date)


class Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True


def main():
    argumente = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    argumente.add_argument("--adresa", action="append", required=True, help="host:port, repeatable")
    argumente.add_argument("--radacina", required=True)
    argumente.add_argument("--durata", type=float, default=1200, help="seconds before exiting by itself")
    argumente.add_argument("--pid")
    argumente.add_argument("--gata")
    optiuni = argumente.parse_args()

    Cerere.stare = Stare(optiuni.radacina)
    for adresa in optiuni.adresa:
        gazda, _, port = adresa.rpartition(":")
        server = Server((gazda, int(port)), Cerere)
        threading.Thread(target=server.serve_forever, daemon=True).start()
    if optiuni.pid:
        with open(optiuni.pid, "w") as f:
            f.write("%d\n" % os.getpid())
    if optiuni.gata:
        with open(optiuni.gata, "w") as f:
            f.write("gata\n")
    time.sleep(optiuni.durata)
    os._exit(0)


if __name__ == "__main__":
    main()
