"""The curl sides of the download benchmarks: native curl and curl.exe under the same Wine prefix,
each fetching a release's files from a config file into a folder of LUCRU, timed, checked for
size and then removed."""
import os
import shutil
import subprocess
import sys
import time


class Laturi:
    def __init__(self, lucru, url, lista, wine_run, prefix, curl_windows):
        self.lucru, self.lista = lucru, lista
        self.wine_run, self.prefix, self.curl_windows = wine_run, prefix, curl_windows
        # Native curl writes under LUCRU/curl; curl.exe under curl-wine, relative to its folder.
        with open(os.path.join(lucru, "curl.cfg"), "w") as f:
            for intrare in lista:
                f.write('url = "%s/%s"\noutput = "%s/curl/%s"\n' % (url, intrare["cale"], lucru, intrare["cale"]))
        with open(os.path.join(lucru, "curl-wine.cfg"), "w") as f:
            for intrare in lista:
                f.write('url = "%s/%s"\noutput = "curl-wine/%s"\n' % (url, intrare["cale"], intrare["cale"]))

    def nativ(self, *optiuni):
        inceput = time.monotonic()
        subprocess.run(["curl", "-sS", "--fail", "--create-dirs"] + list(optiuni) +
                       ["-K", os.path.join(self.lucru, "curl.cfg")], check=True, stderr=subprocess.DEVNULL)
        timp = time.monotonic() - inceput
        shutil.rmtree(os.path.join(self.lucru, "curl"))
        return timp

    def exe(self, *optiuni):
        inceput = time.monotonic()
        # Its parallel progress meter ignores -s: its output is shown only when it fails.
        proces = subprocess.run([self.wine_run, self.prefix, self.curl_windows, "-sS", "--fail", "--create-dirs"] +
                                list(optiuni) + ["-K", "curl-wine.cfg"], cwd=self.lucru,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        timp = time.monotonic() - inceput
        if proces.returncode != 0:
            sys.exit("curl.exe ended with %d:\n%s" % (proces.returncode, proces.stdout[-2000:]))
        for intrare in self.lista:
            if os.path.getsize(os.path.join(self.lucru, "curl-wine", intrare["cale"])) != intrare["octeti"]:
                sys.exit("curl.exe: wrong size: " + intrare["cale"])
        shutil.rmtree(os.path.join(self.lucru, "curl-wine"))
        return timp
