/*
 * Gathers side files in Adauga and does the disk work for the whole batch in Incheie, where the
 * flushes are spread over threads and the rest runs on the calling thread. Outcomes travel by
 * index: coduri[i] belongs to asteptate_[i], so a failed flush holds back its own entry and the
 * others still go on. The batch keeps references to the disk, the root and the state, which must
 * outlive it, and it can be filled again after Incheie.
 */
#include "descarcare/LotPunere.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

#include "comun/NumeWindows.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"

namespace lansator {
namespace {

// errno-style code of each file's flush, 0 for a flush that succeeded.
template <typename Asteptate>
std::vector<int> GolesteToate(Disc& disc, const Asteptate& asteptate, unsigned fire) {
    // Sized before any thread starts, and each slot is written by the one thread that drew its
    // index, so no lock is needed.
    std::vector<int> coduri(asteptate.size(), 0);
    std::atomic<std::size_t> urmatorul{0};
    const auto lucreaza = [&] {
        for (std::size_t i = urmatorul++; i < asteptate.size(); i = urmatorul++) {
            int cod = 0;
            const auto& asteptat = asteptate[i];
            const bool golit = asteptat.deschis ? disc.GolesteDeschis(asteptat.deschis.get(), asteptat.lateral, cod)
                                                : disc.GolesteCale(asteptat.lateral, cod);
            // A failure that brought no code would read as success in coduri, so EIO stands in for
            // it.
            if (!golit) coduri[i] = cod != 0 ? cod : EIO;
        }
    };
    std::vector<std::thread> ajutoare;
    // The calling thread counts as one: with fire 4 and 2 files, 2 are wanted and one helper
    // starts. An empty batch starts none.
    const std::size_t ajutoareDorite = std::min<std::size_t>(fire, asteptate.size());
    try {
        while (ajutoare.size() + 1 < ajutoareDorite) ajutoare.emplace_back(lucreaza);
    } catch (const std::system_error&) {
        // Fewer threads only make it slower.
    }
    // The caller drains the same counter, so every file is flushed even when no helper could be
    // started.
    lucreaza();
    for (std::thread& ajutor : ajutoare) ajutor.join();
    return coduri;
}

}  // namespace

LotPunere::LotPunere(Disc& disc, const std::string& radacina, StareLocala& stare, unsigned fire,
                     FunctieAsteptare asteaptaEliberarea)
    : disc_(disc),
      radacina_(radacina),
      stare_(stare),
      fire_(std::max(fire, 1u)),
      asteaptaEliberarea_(std::move(asteaptaEliberarea)) {}

void LotPunere::Adauga(const IntrareManifest& intrare, const std::string& tinta, const std::string& fisierLateral,
                       Fisier deschis) {
    // The cap is applied before counting; a handle dropped here makes GolesteToate flush that file
    // by name.
    if (deschis && deschise_ >= kDeschiseMaxime) deschis.reset();
    if (deschis) ++deschise_;
    asteptate_.push_back(Asteptat{intrare, tinta, fisierLateral, std::move(deschis)});
    tinte_.insert(CheieNumeWindows(tinta));
    octeti_ += intrare.octeti;
}

bool LotPunere::Contine(const std::string& tinta) const {
    return tinte_.count(CheieNumeWindows(tinta)) != 0;
}

RezultatLot LotPunere::Incheie() {
    RezultatLot rezultat;
    const std::vector<int> coduri = GolesteToate(disc_, asteptate_, fire_);
    // The records of the files about to be replaced are withdrawn durably first: after a crash a
    // record must never vouch for bytes that are no longer there.
    std::vector<std::pair<std::string, IntrareStare>> retrase;
    // Only a path that had a record is withdrawn, by journalling an empty IntrareStare for it.
    for (const Asteptat& asteptat : asteptate_)
        if (stare_.fisiere.erase(asteptat.intrare.cale) != 0) retrase.emplace_back(asteptat.intrare.cale, IntrareStare());
    // The journal's own name too: it may have just been created.
    DetaliuEroare eroareRetragere;
    std::error_code eroareJurnal;
    // Nothing withdrawn counts as durable, so a batch of new files does not touch the journal
    // here.
    const bool retrasDurabil =
        retrase.empty() || (AdaugaInJurnal(disc_, radacina_, retrase, eroareRetragere) &&
                            disc_.GolesteNumele({CaleLocala(radacina_, kNumeJurnalStare)}, eroareJurnal));
    if (eroareJurnal) eroareRetragere = Detaliu(CodDetaliu::NuPotScrie, {CaleLocala(radacina_, kNumeJurnalStare)});
    std::vector<std::pair<std::string, IntrareStare>> inregistrari;
    std::vector<std::string> puse;
    for (std::size_t i = 0; i < asteptate_.size(); ++i) {
        Asteptat& asteptat = asteptate_[i];
        // Only files whose old record was withdrawn depend on that journal write; a file without
        // one is placed even when the write failed.
        const bool retras = std::any_of(retrase.begin(), retrase.end(),
                                        [&](const auto& retrasa) { return retrasa.first == asteptat.intrare.cale; });
        RezultatDescarcare punere;
        if (coduri[i] != 0) {
            punere = GolireEsuata(asteptat.lateral, coduri[i]);
        } else if (retras && !retrasDurabil) {
            punere.cod = EroareDisc;
            punere.detaliu = eroareRetragere;
        } else {
            punere = PuneInLocGolit(disc_, asteptat.intrare, asteptat.tinta, asteptat.lateral, stare_,
                                    std::move(asteptat.deschis), asteaptaEliberarea_);
        }
        if (punere.cod == Reusit) {
            rezultat.fisierePuse += 1;
            rezultat.octetiPusi += asteptat.intrare.octeti;
            // Taken from the state after the placement, so the journal gets the same record the
            // state holds.
            inregistrari.emplace_back(asteptat.intrare.cale, stare_.fisiere[asteptat.intrare.cale]);
            puse.push_back(asteptat.tinta);
        } else if (rezultat.esec.cod == Reusit) {
            rezultat.esec = punere;
            rezultat.caleEsuata = asteptat.intrare.cale;
        }
    }
    // A record must not outlive a crash that undid its rename: the names first, then the journal.
    std::error_code eroareNume;
    if (!inregistrari.empty() && disc_.GolesteNumele(puse, eroareNume)) {
        DetaliuEroare ignorata;
        AdaugaInJurnal(disc_, radacina_, inregistrari, ignorata);
    }
    // This also lets go of the handles that were not moved out above, those of files that failed
    // before their placement.
    asteptate_.clear();
    tinte_.clear();
    octeti_ = 0;
    deschise_ = 0;
    return rezultat;
}

}  // namespace lansator
