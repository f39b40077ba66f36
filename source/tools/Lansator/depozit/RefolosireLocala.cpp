/*
 * Fills the cache with chunks already present in the local folder, so that they need not be
 * fetched. A first pass reads recorded files whose digest is in the index, at offsets known in
 * advance; a second cuts the old copies of planned files and looks each piece up by digest. Both
 * mark what they find in the shared locuri, so a chunk found once is not sought again. The second
 * pass must follow the first, because its lookup table is built once from what is still missing.
 * False means the run was cancelled.
 */
#include "depozit/RefolosireLocala.h"

#include <map>
#include <unordered_set>

#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"
#include "manifest/Manifest.h"

namespace lansator {
namespace {

// Keeps references to what it is given, so all of it must outlive the object, and does not close
// the cache. Positions are counted from zero, so the cache must be at its start when the object is
// made.
class Refolosire {
public:
    Refolosire(Disc& disc, const IndexDepozit& index, const std::vector<bool>& ceruta, const FisiereLocale& locale,
               std::FILE* cache, std::uint32_t fisierCache, std::uint32_t fara, std::vector<LocBucata>& locuri,
               RaportRefolosire& raport, IJurnal& jurnal)
        : disc_(disc), index_(index), ceruta_(ceruta), locale_(locale), cache_(cache), fisierCache_(fisierCache), fara_(fara),
          locuri_(locuri), raport_(raport), jurnal_(jurnal) {}

    // Without a callback the work is never cancelled.
    bool Continua() const { return !locale_.continua || locale_.continua(); }
    // The value fara in locuri marks a chunk that has no place yet. Chunks that were not asked for
    // never count as missing.
    bool Lipseste(std::uint32_t b) const { return ceruta_[b] && locuri_[b].fisier == fara_; }

    // Bytes that hash to chunk b, kept in the cache.
    void Pastreaza(std::uint32_t b, const unsigned char* date, std::size_t lungime, long long& octeti) {
        // The place is recorded only after the whole chunk is written, so a short write leaves it
        // missing.
        if (std::fwrite(date, 1, lungime, cache_) != lungime) {
            scriereEsuata_ = true;
            return;
        }
        locuri_[b] = LocBucata{fisierCache_, scrisi_, static_cast<std::uint32_t>(lungime)};
        scrisi_ += lungime;
        octeti += static_cast<long long>(lungime);
        ++raport_.bucati;
    }

    // The chunks of fisier (from the index) read at their offsets in the local file cale.
    bool DinFisier(const FisierIndex& fisier, const std::string& cale) {
        Fisier local;
        std::vector<unsigned char> tampon;
        std::uint64_t pozitie = 0;
        for (const std::uint32_t b : fisier.bucati) {
            const BucataIndex& bucata = index_.bucati[b];
            const std::uint64_t aici = pozitie;
            // Advanced for skipped chunks too, since offsets are sums of the sizes before. With
            // chunks of 100, 50 and 70 bytes, the third is read at 150 even when the second is
            // already held.
            pozitie += bucata.octeti;
            if (!Lipseste(b)) continue;
            if (!Continua()) return false;
            // Opened at the first missing chunk, so a file with nothing to give is not touched.
            if (!local) local = disc_.Deschide(CaleLocala(locale_.radacina, cale), "rb");
            tampon.resize(bucata.octeti);
            if (!local || !Pozitioneaza(local.get(), static_cast<long long>(aici)) ||
                std::fread(tampon.data(), 1, tampon.size(), local.get()) != tampon.size()) {
                jurnal_.Scrie("nu pot citi " + cale + " pentru bucatile lui " + fisier.cale);
                // True, because only this file is given up: the chunks already kept stay, and
                // other files can still be tried.
                return true;
            }
            // The recorded digest does not prove what is on the disc now, so each chunk is hashed
            // again. A mismatch costs that chunk alone.
            if (DigestOcteti(tampon.data(), tampon.size()) != bucata.sha256) {
                jurnal_.Scrie("bucata " + HexDigest(bucata.sha256) + " din " + cale + " nu se potriveste: se aduce");
                ++raport_.refuzate;
                continue;
            }
            Pastreaza(b, tampon.data(), tampon.size(), raport_.octetiFisiere);
        }
        return true;
    }

    // The old copy of fisier cut as the publisher cuts, each piece looked up by its digest among
    // the chunks still missing; stops once fisier's own chunks are all found.
    bool DinCopiaVeche(const FisierIndex& fisier) {
        // Built on the first call and reused for later files, so it can still hold chunks found
        // since; that is why each match is tested with Lipseste again.
        if (cautate_.empty())
            for (std::uint32_t b = 0; b < index_.bucati.size(); ++b)
                if (Lipseste(b)) cautate_.emplace(index_.bucati[b].sha256, b);
        // A set, because a file may list the same chunk several times and one copy settles them
        // all.
        std::unordered_set<std::uint32_t> aleLui;
        for (const std::uint32_t b : fisier.bucati)
            if (Lipseste(b)) aleLui.insert(b);
        ++raport_.copiiTaiate;
        bool anulat = false;
        // The cut must use the index's own parameters, or unchanged content would give pieces with
        // other digests.
        ParcurgeBlocuri(disc_, CaleLocala(locale_.radacina, fisier.cale), index_.parametri,
                        [&](long long, const unsigned char* date, std::size_t lungime) {
                            if (!Continua()) {
                                anulat = true;
                                return false;
                            }
                            const auto gasit = cautate_.find(DigestOcteti(date, lungime));
                            if (gasit == cautate_.end() || !Lipseste(gasit->second)) return true;
                            // Pieces that belong to other files are kept as well, though only this
                            // file's own chunks decide when to stop.
                            Pastreaza(gasit->second, date, lungime, raport_.octetiCopiiVechi);
                            aleLui.erase(gasit->second);
                            return !aleLui.empty() && !scriereEsuata_;
                        });
        // The walk also ends early when everything is found or a write fails; only cancellation
        // gives false.
        return !anulat;
    }

    bool ScriereEsuata() const { return scriereEsuata_; }

private:
    Disc& disc_;
    const IndexDepozit& index_;
    const std::vector<bool>& ceruta_;
    const FisiereLocale& locale_;
    std::FILE* cache_;
    const std::uint32_t fisierCache_;
    const std::uint32_t fara_;
    std::vector<LocBucata>& locuri_;
    RaportRefolosire& raport_;
    IJurnal& jurnal_;
    std::map<DigestSha256, std::uint32_t> cautate_;  // the chunks missing after the recorded files
    std::uint64_t scrisi_ = 0;
    bool scriereEsuata_ = false;
};

// Still-missing stored bytes of fisier's chunks.
std::uint64_t StocatiLipsa(const IndexDepozit& index, const FisierIndex& fisier, const Refolosire& refolosire) {
    // Counts stored sizes, which is what a fetch would bring, not unpacked ones. A chunk listed
    // twice in the file is counted twice.
    std::uint64_t octeti = 0;
    for (const std::uint32_t b : fisier.bucati)
        if (refolosire.Lipseste(b)) octeti += index.bucati[b].octetiStocati;
    return octeti;
}

}  // namespace

bool RefolosesteLocal(Disc& disc, const IndexDepozit& index, const std::vector<std::uint32_t>& planificate,
                      const std::vector<bool>& ceruta, const FisiereLocale& locale, std::FILE* cache,
                      std::uint32_t fisierCache, std::uint32_t fara, std::vector<LocBucata>& locuri,
                      RaportRefolosire& raport, IJurnal& jurnal) {
    // Nothing to reuse is not a cancellation, so the caller gets true and every chunk stays
    // missing.
    if (locale.stare == nullptr || locale.radacina.empty()) return true;
    Refolosire refolosire(disc, index, ceruta, locale, cache, fisierCache, fara, locuri, raport, jurnal);
    // A recorded file whose digest the index describes holds that file's chunks at its offsets,
    // whatever its path (unchanged, or the old place of a file that moved).
    std::map<DigestSha256, const FisierIndex*> dupaDigest;
    // For files with equal digests the first is kept, which is enough because their content is the
    // same.
    for (const FisierIndex& fisier : index.fisiere) dupaDigest.emplace(fisier.sha256, &fisier);
    for (const auto& [cale, inregistrare] : locale.stare->fisiere) {
        DigestSha256 digest{};
        // The state file is the launcher's own, but a path from it is read only where a manifest could put it.
        if (!EsteCaleSigura(cale) || !DigestDinHex(inregistrare.sha256, digest)) continue;
        const auto gasit = dupaDigest.find(digest);
        // The size on disc is asked last, only for a file that could still supply a missing chunk.
        if (gasit == dupaDigest.end() || static_cast<std::int64_t>(gasit->second->octeti) != inregistrare.octeti ||
            StocatiLipsa(index, *gasit->second, refolosire) == 0 ||
            disc.Fapte(CaleLocala(locale.radacina, cale)).marime != inregistrare.octeti)
            continue;
        if (!refolosire.DinFisier(*gasit->second, cale)) return false;
        if (refolosire.ScriereEsuata()) break;
    }
    for (const std::uint32_t f : planificate) {
        if (refolosire.ScriereEsuata()) break;
        const FisierIndex& fisier = index.fisiere[f];
        if (fisier.bucati.size() < 2) continue;
        // Worked out anew for each file, since the copies cut before it may have supplied some of
        // its chunks.
        const std::uint64_t lipsa = StocatiLipsa(index, fisier, refolosire);
        const std::int64_t vechi = disc.Fapte(CaleLocala(locale.radacina, fisier.cale)).marime;
        // Cutting can read the old copy to its end, so the missing bytes must be enough both in
        // themselves and against its size. Testing vechi first keeps the cast to unsigned on
        // positive values.
        if (vechi <= 0 || lipsa < kOctetiMinimiCopieVeche || lipsa < static_cast<std::uint64_t>(vechi) / kRaportCopieVeche)
            continue;
        if (!refolosire.DinCopiaVeche(fisier)) return false;
    }
    // A failed write is only logged: chunks without a recorded place still count as missing.
    if (refolosire.ScriereEsuata()) jurnal.Scrie("nu pot scrie bucatile refolosite in cache");
    return true;
}

}  // namespace lansator
