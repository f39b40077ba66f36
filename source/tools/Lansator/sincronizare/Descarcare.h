#pragma once
// Download of one manifest entry into its side file, with resume, checks and the final move.
#include <functional>
#include <string>

#include "http/IHttp.h"
#include "sincronizare/Manifest.h"
#include "sincronizare/StareLocala.h"

namespace lansator {

enum CodDescarcare { Reusit = 0, DigestGresit = 1, EroareTransfer = 2, EroareDisc = 3 };

struct RezultatDescarcare {
    int cod = Reusit;
    std::string mesaj;  // ready to be shown after the entry's path
    int codSistem = 0;  // errno-style number with EroareDisc: 13 a refused permission, 16 a file in use
};

// Called after every block written to the side file with (bytes now in it, entry size).
using FunctieProgresFisier = std::function<void(long long, long long)>;

RezultatDescarcare IncearcaDescarcarea(IHttp& http, const IntrareManifest& intrare, const std::string& radacina,
                                       StareLocala& stare, const FunctieProgresFisier& laProgresFisier);

// Waits the given number of milliseconds between attempts; the overload above sleeps for real.
using FunctieAsteptare = std::function<void(int milisecunde)>;
RezultatDescarcare IncearcaDescarcarea(IHttp& http, const IntrareManifest& intrare, const std::string& radacina,
                                       StareLocala& stare, const FunctieProgresFisier& laProgresFisier,
                                       const FunctieAsteptare& asteapta);

// Moves the verified side file over the target and records it in stare.
RezultatDescarcare PuneInLoc(const IntrareManifest& intrare, const std::string& tinta, const std::string& fisierLateral,
                             StareLocala& stare);

}  // namespace lansator
