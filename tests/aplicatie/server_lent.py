#!/usr/bin/env python3
"""Rate-limited static update host for the kill-and-restart test.

Serves GET of the files under --radacina over HTTP/1.1 on one loopback address, one request
per connection, "Range: bytes=A-" and "Range: bytes=A-B" answered with 206. Every connection is limited to --rata
bytes per second. Each finished or broken response appends one line to --jurnal:
    <path> <range start, -1 without a range> <status> <body bytes written to the socket>
A path given with --agata is accepted and never answered (a host that hangs): its request is
logged at once, with status 0, and the connection is held until the server ends.
Exits by itself after --durata seconds.
"""
import argparse
import os
import socketserver
import threading
import time
import urllib.parse

BLOC = 16384


class Cerere(socketserver.StreamRequestHandler):
    optiuni = None
    lacat = threading.Lock()

    def handle(self):
        linie = self.rfile.readline(65537).decode("latin-1").strip()
        interval = None
        while True:
            rand = self.rfile.readline(65537).decode("latin-1").strip()
            if not rand:
                break
            nume, _, valoare = rand.partition(":")
            if nume.strip().lower() == "range":
                interval = valoare.strip()
        parti = linie.split(" ")
        cale = urllib.parse.unquote(urllib.parse.urlsplit(parti[1]).path) if len(parti) == 3 else "/"
        radacina = os.path.realpath(self.optiuni.radacina)
        fisier = os.path.realpath(os.path.join(radacina, cale.lstrip("/")))
        inceput, cod, trimisi = -1, 404, 0
        if cale in self.optiuni.agata:
            self.noteaza(cale, -1, 0, 0)
            time.sleep(self.optiuni.durata)
            return
        try:
            if len(parti) != 3 or parti[0] != "GET" or not fisier.startswith(radacina + os.sep) \
                    or not os.path.isfile(fisier):
                self.antete(404, 0)
                return
            marime = os.path.getsize(fisier)
            cod, pozitie, sfarsit = 200, 0, marime
            extra = []
            primul, _, ultimul = interval[6:].partition("-") if interval and interval.startswith("bytes=") else ("", "", "")
            if primul.isdigit() and (ultimul == "" or ultimul.isdigit()):
                inceput = int(primul)
                if inceput >= marime or (ultimul and int(ultimul) < inceput):
                    cod = 416
                    self.antete(416, 0, ["Content-Range: bytes */%d" % marime])
                    return
                if ultimul:
                    sfarsit = min(int(ultimul) + 1, marime)
                cod, pozitie = 206, inceput
                extra = ["Content-Range: bytes %d-%d/%d" % (inceput, sfarsit - 1, marime)]
            self.antete(cod, sfarsit - pozitie, extra)
            pornire = time.monotonic()
            with open(fisier, "rb") as f:
                f.seek(pozitie)
                while pozitie + trimisi < sfarsit:
                    bloc = f.read(min(BLOC, sfarsit - pozitie - trimisi))
                    if not bloc:
                        break
                    self.wfile.write(bloc)
                    trimisi += len(bloc)
                    intarziere = pornire + trimisi / self.optiuni.rata - time.monotonic()
                    if intarziere > 0:
                        time.sleep(intarziere)
        except OSError:
            pass  # the client went away
        finally:
            self.noteaza(cale, inceput, cod, trimisi)

    def noteaza(self, cale, inceput, cod, trimisi):
        with Cerere.lacat, open(self.optiuni.jurnal, "a") as jurnal:
            jurnal.write("%s %d %d %d\n" % (cale, inceput, cod, trimisi))

    def antete(self, cod, lungime, extra=()):
        randuri = ["HTTP/1.1 %d X" % cod, "Content-Length: %d" % lungime, "Connection: close"] + list(extra)
        self.wfile.write(("\r\n".join(randuri) + "\r\n\r\n").encode("latin-1"))


class Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True


def main():
    argumente = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    argumente.add_argument("--adresa", required=True)
    argumente.add_argument("--radacina", required=True)
    argumente.add_argument("--jurnal", required=True)
    argumente.add_argument("--rata", type=float, default=2 << 20)
    argumente.add_argument("--durata", type=float, default=1200)
    argumente.add_argument("--pid", required=True)
    argumente.add_argument("--agata", action="append", default=[], help="a path never answered")
    optiuni = argumente.parse_args()
    Cerere.optiuni = optiuni
    gazda, _, port = optiuni.adresa.rpartition(":")
    server = Server((gazda, int(port)), Cerere)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    with open(optiuni.pid, "w") as f:
        f.write("%d\n" % os.getpid())
    time.sleep(optiuni.durata)
    os._exit(0)


if __name__ == "__main__":
    main()
