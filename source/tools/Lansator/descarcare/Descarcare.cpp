#include "descarcare/Descarcare.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "descarcare/GolireInFundal.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"
#include "disc/InlocuireFisier.h"
#include "disc/RefuzInlocuire.h"
#include "sha256/Sha256.h"

namespace lansator {
namespace {
namespace fs = std::filesystem;

constexpr std::size_t kBlocCitire = 1048576;
constexpr int kPasAsteptare = 1500;
constexpr int kAsteptareMaxima = 4500;  // reached after the third attempt
constexpr int kPasEliberare = 250;
constexpr int kProbeEliberare = 60;  // 15 s for the player to close the program
constexpr long long kNumarateInPlus = 64LL << 20;  // bytes past the entry's size counted before a body is cut off

RezultatDescarcare Rezultat(int cod, DetaliuEroare detaliu, int codSistem = 0) {
    RezultatDescarcare rezultat;
    rezultat.cod = cod;
    rezultat.detaliu = std::move(detaliu);
    rezultat.codSistem = codSistem;
    return rezultat;
}

void Sterge(Disc& disc, const std::string& cale) {
    std::error_code ignorat;
    disc.Sterge(cale, ignorat);
}

// codSistem: errno of the failed call, or the error's own value when the library set no errno.
bool CreeazaDosarulParinte(Disc& disc, const std::string& tinta, std::error_code& eroare, int& codSistem) {
    const fs::path parinte = CaleDinUtf8(tinta).parent_path();
    if (parinte.empty()) return true;
    errno = 0;
    disc.CreeazaDosare(Utf8DinCale(parinte), eroare);
    codSistem = errno != 0 ? CauzaEsecului(errno) : CauzaEsecului(eroare);
    return !eroare;
}

enum class Citire { Reusita, Esuata, Oprita };

// Feeds the first `marime` bytes of the side file to the hash: Esuata when they cannot all be
// read, Oprita when continua refused.
Citire HasuiesteLateral(Disc& disc, const std::string& lateral, long long marime, Sha256& hash,
                        const FunctieContinuare& continua) {
    const Fisier fisier = disc.Deschide(lateral, "rb");
    if (!fisier) return Citire::Esuata;
    std::vector<char> bloc(kBlocCitire);
    for (long long ramas = marime; ramas > 0;) {
        if (continua && !continua()) return Citire::Oprita;
        const auto cerut = static_cast<std::size_t>(std::min<long long>(ramas, kBlocCitire));
        const std::size_t citit = std::fread(bloc.data(), 1, cerut, fisier.get());
        if (citit == 0) return Citire::Esuata;
        hash.Actualizeaza(bloc.data(), citit);
        ramas -= static_cast<long long>(citit);
    }
    return Citire::Reusita;
}

// One attempt, with its single allowance for restarting after a range the server did not honour,
// and one fresh start when a resumed side file turns out to hold another release's bytes.
RezultatDescarcare Incercare(Disc& disc, IHttp& http, const IntrareManifest& intrare, const std::string& tinta,
                             const std::string& lateral, const FunctieContinuare& continua,
                             const FunctiePunere& puneInLoc, const FunctieProgresFisier& laProgresFisier,
                             IJurnal& jurnal) {
    bool repornirePermisa = true;
    bool lateralVechiPermis = true;
    for (;;) {
        Sha256 hash;
        long long deLa = 0;
        const long long marimeTmp = disc.Fapte(lateral).marime;
        if (marimeTmp > intrare.octeti) {
            Sterge(disc, lateral);
        } else if (marimeTmp > 0) {
            const Citire citire = HasuiesteLateral(disc, lateral, marimeTmp, hash, continua);
            if (citire == Citire::Oprita) return Anulata();
            if (citire == Citire::Esuata) {
                Sterge(disc, lateral);
                hash = Sha256();
            } else if (marimeTmp == intrare.octeti) {
                if (EgalFaraMajuscule(hash.HexFinal(), intrare.sha256))
                    return puneInLoc(intrare, tinta, lateral, Fisier());
                Sterge(disc, lateral);
                hash = Sha256();
            } else {
                deLa = marimeTmp;
            }
        }
        errno = 0;
        Fisier fisier = disc.Deschide(lateral, deLa > 0 ? "r+b" : "wb");
        // A side file that cannot be reopened for writing (a link put in its place, now removed)
        // is not resumed.
        if (!fisier && deLa > 0 && errno != ELOOP) {
            deLa = 0;
            hash = Sha256();
            errno = 0;
            fisier = disc.Deschide(lateral, "wb");
        }
        if (fisier) {
            // Unbuffered, so that a full disk shows up in the write of the block that hit it.
            std::setvbuf(fisier.get(), nullptr, _IONBF, 0);
            if (deLa > 0 && !Pozitioneaza(fisier.get(), deLa)) fisier.reset();
        }
        if (!fisier && errno == ELOOP)
            return Rezultat(EroareDisc, Detaliu(CodDetaliu::LegaturaInDosar, {intrare.cale + ".tmp"}), ELOOP);
        if (!fisier) return Rezultat(EroareDisc, Detaliu(CodDetaliu::NuPotDeschide, {lateral}), CauzaEsecului(errno));

        GolireInFundal golireInFundal(disc, fisier.get(), lateral, deLa);
        long long prezenti = deLa;
        int codHttp = 0;
        bool scriereEsuata = false;
        int errnoScriere = 0;
        // Error bodies are never written, nor a whole body sent in answer to a range: appended
        // after the resume point it would pass for valid bytes if the transfer then broke off.
        const FunctieDate laDate = [&](const char* date, unsigned lungime) {
            const bool acceptat = codHttp == 0 || codHttp == 206 || (codHttp == 200 && deLa == 0);
            if (scriereEsuata || !acceptat) return false;
            // Nothing past the entry's size is written; what still arrives is only counted, for the
            // wrong-size message, and a host that never stops sending is cut off.
            if (static_cast<long long>(lungime) > intrare.octeti - prezenti) {
                prezenti += lungime;
                return prezenti - intrare.octeti <= kNumarateInPlus;
            }
            errno = 0;
            if (std::fwrite(date, 1, lungime, fisier.get()) != lungime) {
                scriereEsuata = true;
                errnoScriere = CauzaEsecului(errno);
                return false;
            }
            hash.Actualizeaza(date, lungime);
            prezenti += lungime;
            golireInFundal.DupaScriere(prezenti);
            if (laProgresFisier) laProgresFisier(prezenti, intrare.octeti);
            return true;
        };
        long long lungime = -1;
        DetaliuEroare eroare;
        const bool primit = http.Get(intrare.url, deLa, laDate, codHttp, lungime, eroare);
        int codGolire = 0;
        if (!golireInFundal.Incheie(codGolire) && !scriereEsuata) {
            scriereEsuata = true;
            errnoScriere = codGolire;
        }
        const bool complet = !scriereEsuata && primit && (codHttp == 200 || codHttp == 206) &&
                             prezenti == intrare.octeti;
        const bool digestBun = complet && EgalFaraMajuscule(hash.HexFinal(), intrare.sha256);
        // Placed through the handle that wrote it: the file is never opened again by name.
        if (digestBun) return puneInLoc(intrare, tinta, lateral, std::move(fisier));
        errno = 0;
        if (std::fclose(fisier.release()) != 0 && !scriereEsuata) {
            scriereEsuata = true;
            errnoScriere = CauzaEsecului(errno);
        }

        if (scriereEsuata) return Rezultat(EroareDisc, Detaliu(CodDetaliu::NuPotScrie, {lateral}), errnoScriere);
        if (!primit)
            return Rezultat(EroareTransfer, eroare.Gol() ? Detaliu(CodDetaliu::EroareRetea, {intrare.cale}) : eroare);
        if ((codHttp == 200 && deLa > 0) || codHttp == 416) {
            Sterge(disc, lateral);
            if (repornirePermisa) {
                repornirePermisa = false;
                jurnal.Scrie(intrare.cale + ": HTTP " + std::to_string(codHttp) + " la cererea de la octetul " +
                             std::to_string(deLa) + "; reiau de la zero");
                continue;
            }
            return Rezultat(EroareTransfer, Detaliu(CodDetaliu::PreaMulteReporniri, {intrare.cale}));
        }
        if (codHttp == 200 || codHttp == 206) {
            if (prezenti != intrare.octeti) {
                Sterge(disc, lateral);
                // A body cut off past the size still tells its full length when it declared one.
                const long long primiti = lungime >= 0 ? std::max(prezenti, deLa + lungime) : prezenti;
                return Rezultat(EroareTransfer, Detaliu(CodDetaliu::MarimeGresita, {intrare.cale, std::to_string(primiti),
                                                                                     std::to_string(intrare.octeti)}));
            }
            Sterge(disc, lateral);
            // The side file may have been left by an earlier release of the entry.
            if (deLa > 0 && lateralVechiPermis) {
                lateralVechiPermis = false;
                continue;
            }
            return Rezultat(DigestGresit, Detaliu(CodDetaliu::DigestGresit, {intrare.cale}));
        }
        return Rezultat(EroareTransfer, Detaliu(CodDetaliu::HttpPentru, {std::to_string(codHttp), intrare.url}));
    }
}

bool DormeIntreIncercari(int milisecunde) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milisecunde));
    return true;
}

RezultatDescarcare Descarca(Disc& disc, IHttp& http, const IntrareManifest& intrare, const std::string& radacina,
                            const FunctieProgresFisier& laProgresFisier, const FunctieAsteptare& asteapta,
                            const FunctieContinuare& continua, const FunctiePunere& puneInLoc, IJurnal& jurnal) {
    const std::string tinta = CaleLocala(radacina, intrare);
    const std::string lateral = tinta + ".tmp";
    std::error_code eroare;
    int codSistem = 0;
    if (!CreeazaDosarulParinte(disc, tinta, eroare, codSistem))
        return Rezultat(EroareDisc, Detaliu(CodDetaliu::NuPotCreaDosarul, {intrare.cale, eroare.message()}),
                        codSistem);
    for (int asteptare = kPasAsteptare;; asteptare += kPasAsteptare) {
        RezultatDescarcare rezultat =
            Incercare(disc, http, intrare, tinta, lateral, continua, puneInLoc, laProgresFisier, jurnal);
        if (rezultat.cod != EroareTransfer || asteptare >= kAsteptareMaxima) return rezultat;
        jurnal.Scrie(intrare.cale + ": " + rezultat.Mesaj() + "; reincerc peste " + std::to_string(asteptare) + " ms");
        if (!asteapta(asteptare)) return rezultat;
    }
}

// The record of the target just renamed into place.
IntrareStare Inregistrare(Disc& disc, const IntrareManifest& intrare, const std::string& tinta) {
    IntrareStare inregistrare;
    inregistrare.sha256 = LaLitereMici(intrare.sha256);
    const FapteFisier fapte = disc.Fapte(tinta);
    inregistrare.octeti = fapte.marime;
    inregistrare.mtime = fapte.timp;
    return inregistrare;
}

// Moves the flushed side file over the target by name, never removing the target first: a
// failed rename leaves the old file in place. A target another program holds open is EBUSY,
// which more rights would not cure; the rename itself says "access denied" for it on Windows.
RezultatDescarcare RedenumesteLateral(Disc& disc, const std::string& tinta, const std::string& fisierLateral) {
    std::error_code eroare;
    int cauza = 0;
    CreeazaDosarulParinte(disc, tinta, eroare, cauza);
    const FunctieMutare muta = [&](std::error_code& e) { return disc.Redenumeste(fisierLateral, tinta, e); };
    if (!InlocuiesteFaraStergere(disc, muta, tinta, eroare, cauza))
        return Rezultat(EroareDisc, Detaliu(CodDetaliu::NuPotRedenumi, {fisierLateral, tinta, eroare.message()}),
                        cauza);
    return Rezultat(Reusit, DetaliuEroare());
}

// A refused replacement, told apart before anyone asks for more rights: a mark set again in
// the meantime is cleared once more, a file another program holds is named (EBUSY), and only a
// real refusal keeps its EACCES.
RezultatDescarcare ExplicaRefuzul(Disc& disc, const IntrareManifest& intrare, const std::string& tinta,
                                  const std::string& fisierLateral, const RezultatDescarcare& esec) {
    const ProbaInlocuire proba = disc.ProbeazaTinta(tinta);
    switch (CitesteRefuzul(esec.codSistem, proba)) {
        case CauzaRefuzului::Refuzat:
            return esec;
        case CauzaRefuzului::Folosit:
            disc.Jurnal().Scrie(intrare.cale + ": " + TextFolosit(proba.programe) + "; nu cer drepturi de administrator");
            return Rezultat(EroareDisc, DetaliuFolosit(proba.programe), EBUSY);
        case CauzaRefuzului::DoarCitire:
            break;
    }
    if (!disc.SeteazaDoarCitire(tinta, false)) return esec;
    disc.Jurnal().Scrie(intrare.cale + ": fisier doar-citire; scot atributul pentru inlocuire");
    RezultatDescarcare rezultat = RedenumesteLateral(disc, tinta, fisierLateral);
    disc.SeteazaDoarCitire(tinta, true);
    return rezultat;
}

// Waits for the program named in folosit ("folosit de config.exe") to let the target go, probing
// it without touching it, and places the side file as soon as it is free.
RezultatDescarcare AsteaptaEliberarea(Disc& disc, const IntrareManifest& intrare, const std::string& tinta,
                                      const std::string& fisierLateral, const RezultatDescarcare& folosit,
                                      const FunctieAsteptare& asteapta) {
    disc.Jurnal().Scrie(intrare.cale + ": astept sa fie eliberat (" + folosit.Mesaj() + ")");
    for (int proba = 0; proba < kProbeEliberare; ++proba) {
        if (!asteapta(kPasEliberare)) {
            disc.Jurnal().Scrie(intrare.cale + ": asteptare anulata; fisierul lateral ramane");
            return Anulata();
        }
        if (disc.TinutaDeschisa(tinta)) continue;
        RezultatDescarcare rezultat = RedenumesteLateral(disc, tinta, fisierLateral);
        if (rezultat.cod != Reusit && rezultat.codSistem != 0 && rezultat.codSistem != EBUSY)
            rezultat = ExplicaRefuzul(disc, intrare, tinta, fisierLateral, rezultat);
        if (rezultat.cod == Reusit) disc.Jurnal().Scrie(intrare.cale + ": eliberat; inlocuit");
        if (rezultat.codSistem != EBUSY) return rezultat;
    }
    disc.Jurnal().Scrie(intrare.cale + ": tot " + folosit.Mesaj() + " dupa " +
                       std::to_string(kProbeEliberare * kPasEliberare / 1000) + " s");
    return folosit;
}

}  // namespace

RezultatDescarcare IncearcaDescarcarea(Disc& disc, IHttp& http, const IntrareManifest& intrare,
                                       const std::string& radacina, StareLocala& stare,
                                       const FunctieProgresFisier& laProgresFisier, const FunctieAsteptare& asteapta,
                                       IJurnal& jurnal) {
    return Descarca(
        disc, http, intrare, radacina, laProgresFisier, asteapta, nullptr,
        [&disc, &stare](const IntrareManifest& deAdus, const std::string& tinta, const std::string& lateral,
                        Fisier deschis) { return PuneInLoc(disc, deAdus, tinta, lateral, stare, std::move(deschis)); },
        jurnal);
}

RezultatDescarcare IncearcaDescarcarea(Disc& disc, IHttp& http, const IntrareManifest& intrare,
                                       const std::string& radacina, StareLocala& stare,
                                       const FunctieProgresFisier& laProgresFisier, IJurnal& jurnal) {
    return IncearcaDescarcarea(disc, http, intrare, radacina, stare, laProgresFisier, DormeIntreIncercari, jurnal);
}

RezultatDescarcare IncearcaDescarcarea(Disc& disc, IHttp& http, const IntrareManifest& intrare,
                                       const std::string& radacina, const FunctieProgresFisier& laProgresFisier,
                                       const FunctieAsteptare& asteapta, const FunctieContinuare& continua,
                                       const FunctiePunere& puneInLoc, IJurnal& jurnal) {
    return Descarca(disc, http, intrare, radacina, laProgresFisier, asteapta, continua, puneInLoc, jurnal);
}

RezultatDescarcare Anulata() { return Rezultat(EroareTransfer, Detaliu(CodDetaliu::Anulat)); }

RezultatDescarcare GolireEsuata(const std::string& fisierLateral, int codSistem) {
    return Rezultat(EroareDisc, Detaliu(CodDetaliu::NuPotScrie, {fisierLateral}), codSistem);
}

RezultatDescarcare PuneInLoc(Disc& disc, const IntrareManifest& intrare, const std::string& tinta,
                             const std::string& fisierLateral, StareLocala& stare, Fisier deschis) {
    int codSistem = 0;
    const bool golit = deschis ? disc.GolesteDeschis(deschis.get(), fisierLateral, codSistem)
                               : disc.GolesteCale(fisierLateral, codSistem);
    if (!golit) return GolireEsuata(fisierLateral, codSistem);
    return PuneInLocGolit(disc, intrare, tinta, fisierLateral, stare, std::move(deschis));
}

RezultatDescarcare PuneInLocGolit(Disc& disc, const IntrareManifest& intrare, const std::string& tinta,
                                  const std::string& fisierLateral, StareLocala& stare, Fisier deschis,
                                  const FunctieAsteptare& asteaptaEliberarea) {
    // Read-only game files are the player's own mark: Windows refuses to replace them, and
    // administrator rights would not help. The mark goes for the replacement and comes back on
    // the new file.
    const bool doarCitire = disc.DoarCitire(tinta) && disc.SeteazaDoarCitire(tinta, false);
    if (doarCitire) disc.Jurnal().Scrie(intrare.cale + ": fisier doar-citire; scot atributul pentru inlocuire");
    std::error_code eroare;
    const bool mutat = deschis && disc.RedenumesteDeschis(deschis.get(), fisierLateral, tinta, eroare);
    deschis.reset();
    // By name otherwise, and where the target is held open or read-only: that way tells why.
    if (!mutat) {
        RezultatDescarcare rezultat = RedenumesteLateral(disc, tinta, fisierLateral);
        if (rezultat.cod != Reusit && rezultat.codSistem != 0)
            rezultat = ExplicaRefuzul(disc, intrare, tinta, fisierLateral, rezultat);
        if (rezultat.codSistem == EBUSY && asteaptaEliberarea)
            rezultat = AsteaptaEliberarea(disc, intrare, tinta, fisierLateral, rezultat, asteaptaEliberarea);
        if (rezultat.cod != Reusit) {
            if (doarCitire) disc.SeteazaDoarCitire(tinta, true);
            return rezultat;
        }
    }
    if (doarCitire) disc.SeteazaDoarCitire(tinta, true);
    stare.fisiere[intrare.cale] = Inregistrare(disc, intrare, tinta);
    return Rezultat(Reusit, DetaliuEroare());
}

}  // namespace lansator
