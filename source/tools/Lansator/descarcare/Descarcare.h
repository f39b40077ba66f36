#pragma once
// Download of one manifest entry into its side file, with resume, checks and the final move.
#include <functional>
#include <string>

#include "comun/ControlRulare.h"
#include "comun/DetaliuEroare.h"
#include "comun/Jurnal.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"
#include "manifest/Manifest.h"
#include "stare/StareLocala.h"
#include "transport/IHttp.h"

namespace lansator {

enum CodDescarcare { Reusit = 0, DigestGresit = 1, EroareTransfer = 2, EroareDisc = 3 };

struct RezultatDescarcare {
    int cod = Reusit;
    DetaliuEroare detaliu;  // the reason, without the entry; none on success
    int codSistem = 0;  // errno-style number with EroareDisc: 13 a refused permission, 16 a file in use

    std::string Mesaj() const { return TextDetaliu(detaliu); }
};

// Called after every block written to the side file with (bytes now in it, entry size).
using FunctieProgresFisier = std::function<void(long long, long long)>;

// jurnal gets each retry and each restart from zero with its reason.
RezultatDescarcare IncearcaDescarcarea(Disc& disc, IHttp& http, const IntrareManifest& intrare,
                                       const std::string& radacina, StareLocala& stare,
                                       const FunctieProgresFisier& laProgresFisier, IJurnal& jurnal = JurnalNul());

// Waits the given number of milliseconds between attempts; false when the wait was cut short
// and no further attempt is wanted. The overload above sleeps for real.
using FunctieAsteptare = std::function<bool(int milisecunde)>;
RezultatDescarcare IncearcaDescarcarea(Disc& disc, IHttp& http, const IntrareManifest& intrare,
                                       const std::string& radacina, StareLocala& stare,
                                       const FunctieProgresFisier& laProgresFisier, const FunctieAsteptare& asteapta,
                                       IJurnal& jurnal = JurnalNul());

// Asked between the blocks of local work (reading back a side file or an old copy, copying from
// it), at least once every 4 MiB: waits while the run is paused; false when the work is to stop.
// Empty: the work never stops. The overloads above never stop.
using FunctieContinuare = std::function<bool()>;

// The result of work given up because the run was cancelled (or stopped by another failure).
RezultatDescarcare Anulata();

// What becomes of a side file of the right size and digest; the overloads above use PuneInLoc.
// deschis is the side file still open from the download that wrote it (its buffer empty), or
// empty for one found complete on disk; it is the callee's to close. Once continua refuses,
// the call returns Anulata() and the side file stays as it is.
using FunctiePunere = std::function<RezultatDescarcare(const IntrareManifest& intrare, const std::string& tinta,
                                                       const std::string& fisierLateral, Fisier deschis)>;
RezultatDescarcare IncearcaDescarcarea(Disc& disc, IHttp& http, const IntrareManifest& intrare,
                                       const std::string& radacina, const FunctieProgresFisier& laProgresFisier,
                                       const FunctieAsteptare& asteapta, const FunctieContinuare& continua,
                                       const FunctiePunere& puneInLoc, IJurnal& jurnal = JurnalNul());

// Makes the verified side file durable, moves it over the target and records it in stare. A
// flush that fails is a write error of the side file, which then stays. deschis: as FunctiePunere's.
RezultatDescarcare PuneInLoc(Disc& disc, const IntrareManifest& intrare, const std::string& tinta,
                             const std::string& fisierLateral, StareLocala& stare, Fisier deschis = Fisier());

// PuneInLoc for a side file already made durable; one still open (deschis) is renamed through
// its handle and then closed, so that it is never opened again by name. A target another
// program holds is probed every 250 ms through asteaptaEliberarea (false: the run was cancelled,
// and the side file stays) and replaced as soon as it is free, for 15 s at most; empty: not
// waited for.
RezultatDescarcare PuneInLocGolit(Disc& disc, const IntrareManifest& intrare, const std::string& tinta,
                                  const std::string& fisierLateral, StareLocala& stare, Fisier deschis = Fisier(),
                                  const FunctieAsteptare& asteaptaEliberarea = nullptr);

// The result of a flush of the side file that failed with codSistem.
RezultatDescarcare GolireEsuata(const std::string& fisierLateral, int codSistem);

}  // namespace lansator
