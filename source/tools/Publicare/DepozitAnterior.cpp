/*
 * Reads back what earlier releases put in the store, so that a new one can build on it.
 * CitesteDepozitAnterior follows the chain of indexes from the newest to older ones, then maps
 * each chunk digest to a place in a pack that is present on disk. StocataDin copies such a place
 * out of the index together with its references, and CitesteBucata later uses that copy alone,
 * without the index, to recover the raw bytes. CaleInDepozit translates the served paths to local
 * ones for all of them.
 */
#include "DepozitAnterior.h"

#include <filesystem>
#include <system_error>

#include "CitireFisier.h"
#include "depozit/CaiDepozit.h"
#include "depozit/Petic.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"

namespace publicare {

std::string CaleInDepozit(const std::string& dosar, const std::string& caleSubDate) {
    // Paths under /date start with the store's own folder name, which `dosar` stands for.
    const std::string prefix = std::string(lansator::kDosarDepozit) + "/";
    // rfind with position 0 is a starts-with test. A path without the prefix is appended whole.
    return dosar + "/" + caleSubDate.substr(caleSubDate.rfind(prefix, 0) == 0 ? prefix.size() : 0);
}

// Copies the references recursively, so the result no longer depends on the index. The number must
// be within index.bucati, and references must not form a cycle, or the recursion would not end.
BucataStocata StocataDin(const lansator::IndexDepozit& index, std::uint32_t numar) {
    const lansator::BucataIndex& bucata = index.bucati[numar];
    const lansator::PachetIndex& pachet = index.pachete[bucata.pachet];
    BucataStocata stocata{pachet.sha256,     pachet.octeti, bucata.pozitie, bucata.octeti, bucata.octetiStocati,
                          bucata.comprimata, bucata.sha256, {}};
    for (const std::uint32_t referinta : bucata.referinte) stocata.referinte.push_back(StocataDin(index, referinta));
    return stocata;
}

bool CitesteDepozitAnterior(const std::string& dosar, const lansator::ReferintaDepozit& referinta, std::size_t maxim,
                            DepozitAnterior& anterior, std::string& eroare) {
    DepozitAnterior citit;
    lansator::DigestSha256 digest = referinta.sha256;
    for (std::size_t i = 0; i < maxim; ++i) {
        const std::string cale = CaleInDepozit(dosar, lansator::CaleIndex(digest));
        std::string octeti, motiv;
        lansator::IndexDepozit index;
        // The manifest gives a size only for the newest index. An older one is known just by its
        // digest, so its own length is passed as the expected size.
        const bool bun = CitesteFisier(cale, octeti) &&
                         lansator::CitesteIndex(octeti, i == 0 ? referinta.octeti : octeti.size(), digest, index, motiv);
        if (!bun && i == 0) {
            eroare = "indexul anterior " + cale + (motiv.empty() ? ": nu il pot citi" : ": " + motiv);
            return false;
        }
        if (!bun) break;
        citit.indexuri.push_back(std::move(index));
        citit.digesturi.push_back(digest);
        // The index just read names the next one by digest; the chain ends at one without a
        // predecessor or at maxim.
        if (!citit.indexuri.back().areAnterior) break;
        digest = citit.indexuri.back().anterior;
    }
    for (const lansator::IndexDepozit& index : citit.indexuri) {
        // Looked up once per pack, as many chunks share one.
        std::vector<bool> peDisc(index.pachete.size());
        for (std::size_t p = 0; p < index.pachete.size(); ++p) {
            std::error_code cod;
            const auto marime = std::filesystem::file_size(
                lansator::CaleDinUtf8(CaleInDepozit(dosar, lansator::CalePachet(index.pachete[p].sha256))), cod);
            // Compares sizes only, without reading the pack; the contents are checked by digest
            // when CitesteBucata reads a chunk.
            peDisc[p] = !cod && marime == index.pachete[p].octeti;
        }
        for (const lansator::BucataIndex& bucata : index.bucati) {
            // Indexes come newest first and the first entry stays, so a chunk held by several
            // releases points to the newest pack that is on disk.
            if (!peDisc[bucata.pachet] || citit.bucati.count(bucata.sha256) != 0) continue;
            // The distance from the start of the array is the chunk's number.
            citit.bucati[bucata.sha256] = StocataDin(index, static_cast<std::uint32_t>(&bucata - index.bucati.data()));
        }
    }
    // Assigned only here, so a failure above leaves the caller's value untouched.
    anterior = std::move(citit);
    return true;
}

bool CitesteBucata(const std::string& dosar, const BucataStocata& bucata, const lansator::DigestSha256& digest,
                   ZSTD_DCtx_s& context, std::string& octeti, std::string& eroare) {
    const std::string cale = CaleInDepozit(dosar, lansator::CalePachet(bucata.pachet));
    lansator::Disc disc;  // the plain one: the publisher's files are its own
    const lansator::Fisier fisier = disc.Deschide(cale, "rb");
    std::string stocat(bucata.octetiStocati, '\0');
    if (!fisier || !lansator::Pozitioneaza(fisier.get(), static_cast<long long>(bucata.pozitie)) ||
        std::fread(stocat.data(), 1, stocat.size(), fisier.get()) != stocat.size()) {
        eroare = "nu pot citi " + cale;
        return false;
    }
    std::string brut, prefix;
    // The references are joined in their listed order, since the frame was made against exactly
    // that prefix. Each one is read to the end before this chunk is decompressed, so the recursion
    // can share one context.
    for (const BucataStocata& referinta : bucata.referinte) {
        std::string octetiReferinta;
        if (!CitesteBucata(dosar, referinta, referinta.sha256, context, octetiReferinta, eroare)) return false;
        prefix += octetiReferinta;
    }
    if (!bucata.comprimata) {
        brut = std::move(stocat);
    } else if (!(bucata.referinte.empty()
                     ? lansator::DecomprimaCadru(context, stocat.data(), stocat.size(), bucata.octeti, brut, eroare)
                     : lansator::AplicaPetic(context, prefix, stocat, bucata.octeti, brut, eroare))) {
        eroare = cale + ": " + eroare;
        return false;
    }
    // Checks the raw bytes, not the stored ones, so a wrong prefix or a damaged pack shows here.
    // Each reference has passed the same check in its own call.
    if (lansator::DigestOcteti(brut.data(), brut.size()) != digest) {
        eroare = cale + ": o bucata nu are digestul din index";
        return false;
    }
    octeti = std::move(brut);
    return true;
}

}  // namespace publicare
