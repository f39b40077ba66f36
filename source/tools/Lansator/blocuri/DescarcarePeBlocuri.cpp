/*
 * Builds a new file from its old copy plus fetched ranges, and falls back to a whole download when
 * that cannot be done. AduHarta fetches and checks the block map, ConstruiestePlanBlocuri matches
 * it against the old copy, and HttpAsamblat then takes the HTTP client's place in the ordinary
 * IncearcaDescarcarea. For an entry that names a map, raport.motiv steers the flow: assembly goes
 * ahead while it is empty, and once filled it is the logged reason for the whole download. The
 * shorter overloads fill in callbacks and end in the first one.
 */
#include "blocuri/DescarcarePeBlocuri.h"

#include <chrono>
#include <thread>

#include "blocuri/AsamblareBlocuri.h"
#include "disc/CaiLocale.h"
#include "sha256/Sha256.h"

namespace lansator {
namespace {

// The map, checked against the entry: false with the reason the file is downloaded whole.
bool AduHarta(IHttp& http, const IntrareManifest& intrare, HartaBlocuri& harta, std::string& motiv) {
    std::string text;
    bool preaMare = false;
    int cod = 0;
    long long lungime = -1;
    std::string eroare;
    const bool primit = http.Get(
        intrare.urlHarta, 0,
        [&](const char* date, unsigned marime) {
            // Reads cod while the transfer is still running, so it relies on Get setting the
            // status before it delivers data. An error page's body is never collected as a map.
            if (cod != 200) return false;
            // Tested before the append, so text never grows past kMarimeMaximaHarta, whatever
            // length the host sends.
            preaMare = text.size() + marime > kMarimeMaximaHarta;
            if (!preaMare) text.append(date, marime);
            return !preaMare;
        },
        cod, lungime, eroare);
    if (!primit) {
        motiv = "harta de blocuri indisponibila: " + eroare;
        return false;
    }
    if (cod != 200) {
        motiv = "harta de blocuri indisponibila: HTTP " + std::to_string(cod);
        return false;
    }
    if (preaMare) {
        motiv = "harta de blocuri prea mare";
        return false;
    }
    // The digest is checked before parsing, so ParseazaHarta only sees the bytes the manifest
    // entry vouches for.
    Sha256 hash;
    hash.Actualizeaza(text.data(), text.size());
    if (!EgalFaraMajuscule(hash.HexFinal(), intrare.sha256Harta)) {
        motiv = "sha256 gresit la harta de blocuri";
        return false;
    }
    if (!ParseazaHarta(text, harta, motiv)) return false;
    // A well-formed map can still belong to another file. Its digest and size must both match the
    // entry, or the plan would assemble content that the entry's own checks refuse.
    if (!EgalFaraMajuscule(harta.sha256, intrare.sha256) || harta.octeti != intrare.octeti) {
        motiv = "harta de blocuri descrie alt fisier";
        return false;
    }
    return true;
}

}  // namespace

RezultatDescarcare IncearcaDescarcareaPeBlocuri(Disc& disc, IHttp& http, const IntrareManifest& intrare,
                                                const std::string& radacina,
                                                const FunctieProgresFisier& laProgresFisier,
                                                const FunctieAsteptare& asteapta, const FunctieContinuare& continua,
                                                const FunctiePunere& puneInLoc, RaportBlocuri& raport,
                                                IJurnal& jurnal) {
    // A report reused from an earlier entry must not carry over its motiv, since a leftover text
    // would force the whole download.
    raport = RaportBlocuri();
    const std::string tinta = CaleLocala(radacina, intrare);
    HartaBlocuri harta;
    PlanBlocuri plan;
    if (!intrare.urlHarta.empty()) {
        // A size of zero or less counts as no old copy, and the map is then not even requested.
        if (disc.Fapte(tinta).marime <= 0) {
            raport.motiv = "nicio copie veche";
        } else if (AduHarta(http, intrare, harta, raport.motiv)) {
            // False also comes back when continua refused in the middle of the cut. The motiv set
            // here is then inexact, but continua is asked again below and the run ends as
            // cancelled before the text is logged.
            if (!ConstruiestePlanBlocuri(disc, harta, tinta, plan, continua))
                raport.motiv = "nu pot citi " + tinta;
            else if (!plan.Merita())
                raport.motiv = "prea putin de refolosit";
        }
        // A run stopped while the map was fetched or the old copy cut wants no whole download.
        if (!raport.motiv.empty() && continua && !continua()) return Anulata();
    }
    // Captures raport by reference, so it logs the motiv that holds when it is called. It serves
    // both the early fallback and the one after a failed assembly, and logs nothing when the entry
    // names no map.
    const auto intreg = [&] {
        if (!raport.motiv.empty()) jurnal.Scrie(intrare.cale + ": descarc fisierul intreg -- " + raport.motiv);
        return IncearcaDescarcarea(disc, http, intrare, radacina, laProgresFisier, asteapta, continua, puneInLoc,
                                   jurnal);
    };
    // The URL needs its own test: an entry without a map leaves motiv empty too, but its plan was
    // never built.
    if (intrare.urlHarta.empty() || !raport.motiv.empty()) return intreg();

    // asamblat keeps references to plan, tinta and continua, so these must stay alive and
    // unchanged until the download below returns. The old copy at tinta is the source of the
    // reused runs during that time.
    HttpAsamblat asamblat(disc, http, intrare.url, plan, tinta, continua);
    FunctieProgresFisier progres;
    if (laProgresFisier) {
        // prezenti is a position in the new file, which also counts reused bytes, so it is
        // converted to fetched bytes. The total passed on is plan.deDescarcat, not the file size
        // received as the second argument.
        progres = [&](long long prezenti, long long) {
            laProgresFisier(plan.DescarcatiPanaLa(prezenti), plan.deDescarcat);
        };
    }
    RezultatDescarcare rezultat =
        IncearcaDescarcarea(disc, asamblat, intrare, radacina, progres, asteapta, continua, puneInLoc, jurnal);
    // Recorded before the result is examined, so a failed assembly still reports the requests it
    // made.
    raport.cereri = asamblat.Cereri();
    if (rezultat.cod == Reusit) {
        raport.asamblat = true;
        raport.refolositi = plan.refolositi;
        jurnal.Scrie(intrare.cale + ": asamblat din copia veche, " + std::to_string(plan.refolositi) +
                     " octeti refolositi, " + std::to_string(plan.deDescarcat) + " descarcati in " +
                     std::to_string(raport.cereri) + " cereri");
        return rezultat;
    }
    // A disk error stays one; a stopped run wants no further attempt.
    if (rezultat.cod == EroareDisc || !asteapta(0) || (continua && !continua())) return rezultat;
    // Whatever else went wrong with the assembly (a wrong digest, the old copy unreadable, ranges
    // refused), the plain download still stands; a side file left by it is a prefix of the file.
    raport.motiv = rezultat.Mesaj();
    // asamblat stays false and refolositi 0 here, while cereri keeps the count of the failed
    // attempt. The caller receives the result of the whole download, and progress is from now on
    // passed through unconverted.
    return intreg();
}

RezultatDescarcare IncearcaDescarcareaPeBlocuri(Disc& disc, IHttp& http, const IntrareManifest& intrare,
                                                const std::string& radacina, StareLocala& stare,
                                                const FunctieProgresFisier& laProgresFisier, RaportBlocuri& raport,
                                                const FunctieAsteptare& asteapta) {
    // With no continua, a stop can only come from asteapta answering false. The lambda captures
    // disc and stare by reference, which is enough because it is used only during this call, and
    // it hands over the open side file by move.
    return IncearcaDescarcareaPeBlocuri(
        disc, http, intrare, radacina, laProgresFisier, asteapta, nullptr,
        [&disc, &stare](const IntrareManifest& deAdus, const std::string& tinta, const std::string& lateral,
                        Fisier deschis) { return PuneInLoc(disc, deAdus, tinta, lateral, stare, std::move(deschis)); },
        raport);
}

RezultatDescarcare IncearcaDescarcareaPeBlocuri(Disc& disc, IHttp& http, const IntrareManifest& intrare,
                                                const std::string& radacina, StareLocala& stare,
                                                const FunctieProgresFisier& laProgresFisier, RaportBlocuri& raport) {
    return IncearcaDescarcareaPeBlocuri(disc, http, intrare, radacina, stare, laProgresFisier, raport,
                                        [](int milisecunde) {
                                            std::this_thread::sleep_for(std::chrono::milliseconds(milisecunde));
                                            return true;
                                        });
}

}  // namespace lansator
