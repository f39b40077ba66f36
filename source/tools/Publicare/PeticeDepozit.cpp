/*
 * Makes patches from a file's versions in recent releases to its current one and keeps those that
 * save bytes. ScriePeticele first pairs versions by path and works out what each patch has to
 * beat, then runs Calculeaza on the pairs in parallel, and at the end gathers the results on the
 * calling thread. Each task writes only to its own SarcinaPetic. Tasks point into
 * anterior.indexuri, which must not change until they are done.
 */
#include "PeticeDepozit.h"

#include <algorithm>
#include <set>

#include "CitireFisier.h"
#include "Paralel.h"
#include "ScriereManifest.h"
#include "depozit/CaiDepozit.h"
#include "depozit/Petic.h"

namespace publicare {
namespace {

constexpr unsigned kPeticeInParalel = 2;

// One pair of old and new versions. After Calculeaza, eroare makes the whole call fail, faraBaza
// is only counted, and scris means a patch to publish. None of the three is set when the patch
// would save nothing.
struct SarcinaPetic {
    std::size_t fisier = 0;
    const lansator::IndexDepozit* index = nullptr;
    const lansator::FisierIndex* vechi = nullptr;
    std::uint64_t economie = 0;  // stored bytes of the new chunks the old version lacks
    bool scris = false;
    bool faraBaza = false;  // the store no longer holds the old version
    lansator::PeticIndex petic;
    std::string eroare;
};

// Joins the chunks in the order of fisier.bucati, whose numbers are positions in index.bucati.
// continut is set only after the last chunk was read, so a failure leaves no partial version in
// it.
bool Reconstruieste(const std::string& dosar, const lansator::IndexDepozit& index, const lansator::FisierIndex& fisier,
                    ZSTD_DCtx_s& context, std::string& continut, std::string& eroare) {
    std::string rezultat;
    rezultat.reserve(static_cast<std::size_t>(fisier.octeti));
    for (const std::uint32_t numar : fisier.bucati) {
        std::string octeti;
        if (!CitesteBucata(dosar, StocataDin(index, numar), index.bucati[numar].sha256, context, octeti, eroare))
            return false;
        rezultat += octeti;
    }
    continut = std::move(rezultat);
    return true;
}

void Calculeaza(const FisierDepozit& nou, const OptiuniDepozit& optiuni, SarcinaPetic& sarcina) {
    lansator::PeticIndex& petic = sarcina.petic;
    petic.baza = sarcina.vechi->sha256;
    petic.octetiBaza = sarcina.vechi->octeti;
    lansator::DigestSha256 tinta{};
    lansator::DigestDinHex(nou.sha256, tinta);
    const std::string cale = CaleInDepozit(optiuni.dosar, lansator::CalePetic(petic.baza, tinta));
    std::string octeti;
    if (!CitesteFisier(cale, octeti)) {
        // Made per task, because a zstd context cannot serve two threads at once.
        const lansator::ContextDecomprimare decomprimare = lansator::ContextNouDecomprimare();
        const lansator::ContextComprimare comprimare = lansator::ContextNouComprimare();
        std::string vechi, continutNou;
        if (!decomprimare || !comprimare) {
            sarcina.eroare = "memorie insuficienta pentru peticul " + cale;
            return;
        }
        // An old version the store no longer holds only means no patch.
        std::string motiv;
        if (!Reconstruieste(optiuni.dosar, *sarcina.index, *sarcina.vechi, *decomprimare, vechi, motiv)) {
            sarcina.faraBaza = true;
            return;
        }
        // Unlike a missing old version, this is an error: the new file is part of the release, and
        // another size means that it changed after it was listed.
        if (!CitesteFisier(nou.caleLocala, continutNou) || continutNou.size() != static_cast<std::size_t>(nou.octeti)) {
            sarcina.eroare = "nu pot citi " + nou.caleLocala;
            return;
        }
        if (!lansator::ComprimaPetic(*comprimare, vechi, continutNou, optiuni.nivel, octeti, sarcina.eroare)) return;
        // A patch that is not shorter is never written. With economie = 5000, a patch of 5000
        // bytes is dropped and one of 4999 is kept.
        if (octeti.size() >= sarcina.economie) return;
        if (!ScrieAtomic(cale, octeti, sarcina.eroare)) return;
    }
    // Tested again for a patch found in the store: economie is worked out anew in each run, so a
    // patch that once paid off may not do so now.
    if (octeti.empty() || octeti.size() >= sarcina.economie) return;
    petic.octeti = octeti.size();
    petic.sha256 = lansator::DigestOcteti(octeti.data(), octeti.size());
    sarcina.scris = true;
}

}  // namespace

bool ScriePeticele(const std::vector<FisierDepozit>& fisiere,
                   const std::vector<std::vector<lansator::DigestSha256>>& bucatiFisiere,
                   const std::map<lansator::DigestSha256, std::uint32_t>& stocati, const DepozitAnterior& anterior,
                   const OptiuniDepozit& optiuni, std::vector<PeticScris>& petice, std::size_t& faraBaza,
                   std::string& eroare) {
    // Versions are matched by path alone, so a renamed file gets no patch from its old name.
    std::map<std::string, std::size_t> dupaCale;
    for (std::size_t i = 0; i < fisiere.size(); ++i) dupaCale[fisiere[i].cale] = i;
    std::vector<SarcinaPetic> sarcini;
    // The same two contents can meet again in another release or under another path. One patch
    // serves them all, and no two tasks then write the same patch file.
    std::set<std::pair<lansator::DigestSha256, std::string>> perechi;
    const std::size_t lansari = std::min(optiuni.lansariPetice, anterior.indexuri.size());
    for (std::size_t k = 0; k < lansari; ++k) {
        const lansator::IndexDepozit& index = anterior.indexuri[k];
        for (const lansator::FisierIndex& vechi : index.fisiere) {
            const auto gasit = dupaCale.find(vechi.cale);
            if (gasit == dupaCale.end()) continue;
            const FisierDepozit& nou = fisiere[gasit->second];
            lansator::DigestSha256 digestNou{};
            lansator::DigestDinHex(nou.sha256, digestNou);
            // The insert stands last, so only a pair that passed the other tests is marked as
            // taken.
            if (vechi.sha256 == digestNou || vechi.octeti == 0 || nou.octeti == 0 ||
                vechi.octeti > lansator::kOctetiMaximPetic ||
                static_cast<std::uint64_t>(nou.octeti) > lansator::kOctetiMaximPetic ||
                !perechi.insert({vechi.sha256, nou.sha256}).second)
                continue;
            std::set<lansator::DigestSha256> aveaVechiul;
            for (const std::uint32_t b : vechi.bucati) aveaVechiul.insert(index.bucati[b].sha256);
            SarcinaPetic sarcina;
            sarcina.fisier = gasit->second;
            sarcina.index = &index;
            sarcina.vechi = &vechi;
            // Example: the new version has chunks A, B and C, stored in 100, 200 and 300 bytes,
            // and the old one has A and C; economie is 200. stocati must hold every chunk of the
            // new files, since at() throws for a missing one.
            for (const lansator::DigestSha256& bucata : bucatiFisiere[gasit->second])
                if (aveaVechiul.count(bucata) == 0) sarcina.economie += stocati.at(bucata);
            // Zero means that the old version already has all the chunks, so no patch could be
            // shorter.
            if (sarcina.economie > 0) sarcini.push_back(std::move(sarcina));
        }
    }
    // Each task holds both versions (up to 128 MiB each) and a compressor with a window up to
    // 256 MiB: two at a time keep a publish of large files within a few GiB.
    PentruFiecare(sarcini.size(), std::min(FireEfective(optiuni.fire), kPeticeInParalel),
                  [&](std::size_t i) { Calculeaza(fisiere[sarcini[i].fisier], optiuni, sarcini[i]); });
    // Gathered in task order, so the result does not depend on which thread finished first. petice
    // is replaced only when no task failed; patches already written stay in the store, where a
    // later run finds them.
    std::vector<PeticScris> scrise;
    for (const SarcinaPetic& sarcina : sarcini) {
        if (!sarcina.eroare.empty()) {
            eroare = sarcina.eroare;
            return false;
        }
        if (sarcina.scris) scrise.push_back({fisiere[sarcina.fisier].cale, sarcina.petic});
        if (sarcina.faraBaza) ++faraBaza;
    }
    petice = std::move(scrise);
    return true;
}

}  // namespace publicare
