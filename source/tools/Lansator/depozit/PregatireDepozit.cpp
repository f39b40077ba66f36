/*
 * Brings files listed in a manifest into local cache files and records where their bytes lie
 * there. PregatesteDepozit fetches the index and sorts the entries into patched files, files left
 * to their own download, and files built from chunks. Chunks found in the folder go to one cache,
 * the others are streamed from their packs through CititorPachet, and patches come last. The
 * vector locuri ties the steps together by mapping a chunk number to its place in a cache. A
 * failed pack or patch is logged and the run goes on; a failed index ends it, as does cancelling
 * while chunks are gathered.
 */
#include "depozit/PregatireDepozit.h"

#include <algorithm>
#include <unordered_map>

#include "comun/ControlRulare.h"
#include "comun/Text.h"
#include "depozit/CaiDepozit.h"
#include "depozit/DecompresorBucati.h"
#include "depozit/IndexDepozit.h"
#include "depozit/ReferintaPatch.h"
#include "disc/CaiLocale.h"
#include "disc/Fisier.h"

namespace lansator {
namespace {

// Collects the index in memory and has CitesteIndex check and parse it. A body shorter than
// announced gets through the download but fails the size check there.
bool AduIndexul(IHttp& http, const std::string& url, const ReferintaDepozit& referinta, IndexDepozit& index,
                DepozitPregatit& pregatit, std::string& eroare) {
    std::string octeti;
    int cod = 0;
    long long lungime = -1;
    const bool primit = http.Get(
        url, 0,
        [&](const char* date, unsigned marime) {
            pregatit.Primiti(marime);
            // The size in the manifest is the limit, so a longer body is refused before it takes
            // memory; its bytes count as received either way.
            if (octeti.size() + marime > referinta.octeti) return false;
            octeti.append(date, marime);
            return true;
        },
        cod, lungime, eroare);
    if (!primit) return false;
    if (cod != 200) {
        eroare = "HTTP " + std::to_string(cod) + " pentru " + url;
        return false;
    }
    return CitesteIndex(octeti, referinta.octeti, referinta.sha256, index, eroare);
}

// The chunks of one pack that the run needs, in pack order, and where they go in the cache.
class CititorPachet {
public:
    // bucati must be in pack order without repeats, because Date walks it once, forwards. What is
    // passed by reference or pointer is kept that way and must outlive the object.
    CititorPachet(const IndexDepozit& index, const std::vector<std::uint32_t>& bucati, std::FILE* cache,
                  std::uint32_t fisierCache, std::vector<LocBucata>& locuri, DepozitPregatit& pregatit,
                  IJurnal& jurnal)
        : index_(index), bucati_(bucati), cache_(cache), fisierCache_(fisierCache), locuri_(locuri),
          pregatit_(pregatit), jurnal_(jurnal) {}

    // Cuts the incoming bytes into chunks and skips what lies between them. With chunks at [100,
    // 150) and [180, 200), a piece of 100 bytes from position 90 skips 10, completes the first
    // chunk, skips 30 and gives the second its first 10 bytes; a piece from 190 goes on there.
    // Pieces must come in ascending order, without holes inside a chunk. The result is true even
    // after a refused chunk, so the rest of the pack can still be used.
    bool Date(long long pozitie, const char* date, unsigned marime) {
        pregatit_.Primiti(marime);
        const long long sfarsit = pozitie + marime;
        while (pozitie < sfarsit && urmatoarea_ < bucati_.size()) {
            const BucataIndex& bucata = index_.bucati[bucati_[urmatoarea_]];
            const long long inceput = static_cast<long long>(bucata.pozitie);
            const long long capat = inceput + bucata.octetiStocati;
            if (sfarsit <= inceput) return true;
            if (pozitie < inceput) {
                date += inceput - pozitie;
                pozitie = inceput;
            }
            // Stored lengths are at least 1, so this position is met once per chunk, and a chunk
            // split over several pieces is not restarted.
            if (pozitie == inceput) Incepe(bucata);
            const long long parte = (capat < sfarsit ? capat : sfarsit) - pozitie;
            // A refused chunk is no longer decoded, but its bytes are still stepped over, so the
            // next chunk begins at its own position.
            if (!stricata_) {
                std::string eroare;
                const FunctieIesire scrie = [this](const char* octeti, std::size_t n) {
                    const std::size_t scrisi = std::fwrite(octeti, 1, n, cache_);
                    // Counts what was really written, even on a short write, because later chunks
                    // take their place in the cache from scrisi_.
                    scrisi_ += scrisi;
                    return scrisi == n;
                };
                if (!decompresor_.Adauga(date, static_cast<std::size_t>(parte), scrie, eroare)) Refuza(bucata, eroare);
            }
            date += parte;
            pozitie += parte;
            if (pozitie == capat) Incheie(bucata);
        }
        return true;
    }

private:
    // Notes where the decoded chunk will start in the cache, which differs from its place in the
    // pack since gaps are dropped and frames expand. Clearing stricata_ keeps one refused chunk
    // from spoiling the next.
    void Incepe(const BucataIndex& bucata) {
        inceputBucata_ = scrisi_;
        stricata_ = false;
        const BucataAsteptata asteptata{bucata.octeti, HexDigest(bucata.sha256), bucata.comprimata};
        if (bucata.referinte.empty()) {
            decompresor_.Incepe(asteptata);
            return;
        }
        std::string eroare;
        // Without its references the chunk can't be decoded. Refuza sets stricata_, which keeps
        // Date from feeding the decoder while the chunk's bytes go by.
        if (!CitesteReferintele(bucata, eroare)) {
            decompresor_.Incepe(asteptata);
            Refuza(bucata, eroare);
            return;
        }
        decompresor_.IncepePatch(asteptata, prefix_.data(), prefix_.size());
    }
    // The references' checked bytes, read back from this pack's cache (the index puts them
    // before the chunk) through the handle that writes it, which then goes on at its end: at
    // most kOctetiMaximiReferinte in memory.
    bool CitesteReferintele(const BucataIndex& bucata, std::string& eroare) {
        prefix_.clear();
        bool citit = true;
        for (const std::uint32_t r : bucata.referinte) {
            const LocBucata& loc = locuri_[r];
            // A reference refused in this pack has either no place or one in the folder's cache,
            // whose number differs. Neither can be read through this handle, so the chunk that
            // needs it is refused too.
            if (loc.fisier != fisierCache_) {
                eroare = "referinta " + HexDigest(index_.bucati[r].sha256) + " lipseste";
                return false;
            }
            const std::size_t inceput = prefix_.size();
            prefix_.resize(inceput + loc.octeti);
            // A C stream needs a reposition between writing and reading, and this one finds the
            // reference as well. After a first failure the remaining reads are skipped.
            citit = citit && Pozitioneaza(cache_, static_cast<long long>(loc.pozitie)) &&
                    std::fread(&prefix_[inceput], 1, loc.octeti, cache_) == loc.octeti;
        }
        // The return to the end stands first in the condition, so it happens even when a read
        // failed. Otherwise the next chunk would be written over earlier ones while scrisi_ went
        // on counting from the end.
        if (!Pozitioneaza(cache_, static_cast<long long>(scrisi_)) || !citit) {
            eroare = "nu pot citi " + pregatit_.fisiereCache[fisierCache_];
            return false;
        }
        return true;
    }
    // Logs and counts a chunk once: when Adauga has already failed, the later call from Incheie
    // finds stricata_ set and adds nothing.
    void Refuza(const BucataIndex& bucata, const std::string& eroare) {
        if (!stricata_) {
            jurnal_.Scrie("bucata " + HexDigest(bucata.sha256) + " refuzata: " + eroare);
            ++pregatit_.bucatiRefuzate;
        }
        stricata_ = true;
    }
    // Runs when the chunk's last stored byte has passed. An accepted chunk gets its place in
    // locuri_ here, with its raw length because the cache holds decoded bytes. A place it had in
    // the folder's cache, as a reference may, is replaced; CitesteReferintele depends on that.
    void Incheie(const BucataIndex& bucata) {
        std::string eroare;
        if (!stricata_ && decompresor_.Incheie(eroare)) {
            locuri_[bucati_[urmatoarea_]] = LocBucata{fisierCache_, inceputBucata_, bucata.octeti};
            pregatit_.octetiBucati += bucata.octeti;
        } else {
            Refuza(bucata, eroare);
        }
        // A refused chunk's bytes stay in the cache, unused.
        ++urmatoarea_;
    }

    const IndexDepozit& index_;
    const std::vector<std::uint32_t>& bucati_;
    std::FILE* cache_;
    const std::uint32_t fisierCache_;
    std::vector<LocBucata>& locuri_;  // by chunk number
    DepozitPregatit& pregatit_;
    IJurnal& jurnal_;
    DecompresorBucati decompresor_;
    // Position in bucati_ of the chunk being read or awaited.
    std::size_t urmatoarea_ = 0;
    std::uint64_t scrisi_ = 0;  // bytes in the cache file
    std::uint64_t inceputBucata_ = 0;
    // Set by a refusal and kept until the next chunk starts.
    bool stricata_ = false;
    std::string prefix_;  // the current chunk's references, while it decodes
};

// The patch that leads from the local copy of fisier to its new version; null when there is
// none or the copy is not its base.
const PeticIndex* PeticPentru(Disc& disc, const IndexDepozit& index, std::uint32_t fisier,
                              const FisiereLocale& locale) {
    // Without a record of the folder there is no digest to compare a patch's base with.
    if (locale.stare == nullptr || locale.radacina.empty()) return nullptr;
    const FisierIndex& nou = index.fisiere[fisier];
    const auto local = locale.stare->fisiere.find(nou.cale);
    if (local == locale.stare->fisiere.end() || nou.octeti > kOctetiMaximPetic) return nullptr;
    // The result points into index.petice, so index must not change while it is in use.
    for (const PeticIndex& petic : index.petice) {
        // The recorded digest decides; the file itself is not hashed here, and its size on disc is
        // compared as a quick sign that it has changed. The size is asked for last, so just a
        // matching base costs a look at the disc.
        if (petic.fisier == fisier && EgalFaraMajuscule(HexDigest(petic.baza), local->second.sha256) &&
            disc.Fapte(CaleLocala(locale.radacina, nou.cale)).marime == static_cast<std::int64_t>(petic.octetiBaza))
            return &petic;
    }
    return nullptr;
}

// True when the store brings nothing to a new large file: its chunks are raw (compression saves
// under 5 %) and the folder holds none of them (no copy at its path, no recorded file with its
// digest). Its own download moves the same bytes over several connections, where the packs
// come over one and are then copied once more from the cache.
bool DescarcaPropriu(Disc& disc, const IndexDepozit& index, const FisierIndex& fisier, const FisiereLocale& locale,
                     const OptiuniDepozit& optiuni) {
    if (fisier.octeti < optiuni.octetiMinimPropriu) return false;
    std::uint64_t stocati = 0;
    for (const std::uint32_t b : fisier.bucati) stocati += index.bucati[b].octetiStocati;
    // The 5 % test in whole numbers: of 1000 bytes, 949 stored give 18980 < 19000 and the store is
    // used, while 950 give 19000 and the file may go its own way.
    if (stocati * 20 < fisier.octeti * 19) return false;
    // A size of 0 or more means that a file exists at that path, even an empty one.
    if (!locale.radacina.empty() && disc.Fapte(CaleLocala(locale.radacina, fisier.cale)).marime >= 0) return false;
    if (locale.stare == nullptr) return true;
    const std::string sha = HexDigest(fisier.sha256);
    for (const auto& inregistrat : locale.stare->fisiere)
        if (EgalFaraMajuscule(inregistrat.second.sha256, sha)) return false;
    return true;
}

// The new file from the patch and the old copy, into the cache; false (logged) when it fails.
bool AplicaPeticul(Disc& disc, IHttp& http, const std::string& urlBaza, const FisierIndex& fisier,
                   const PeticIndex& petic, const FisiereLocale& locale, std::FILE* cache, std::uint64_t& scrisi,
                   DepozitPregatit& pregatit, IJurnal& jurnal) {
    std::vector<char> referinta;
    std::string eroare;
    if (!CitesteReferinta(disc, CaleLocala(locale.radacina, fisier.cale), static_cast<long long>(petic.octetiBaza),
                          static_cast<long long>(kOctetiMaximPetic), referinta, eroare)) {
        jurnal.Scrie("peticul pentru " + fisier.cale + " nu se foloseste: " + eroare);
        return false;
    }
    // A patch's window spans both versions, so the decoder is built with kFereastraPetic instead
    // of its default.
    DecompresorBucati decompresor(static_cast<int>(kFereastraPetic));
    decompresor.IncepePatch({static_cast<long long>(fisier.octeti), HexDigest(fisier.sha256), true}, referinta.data(),
                            referinta.size());
    const FunctieIesire scrie = [&](const char* octeti, std::size_t n) {
        const std::size_t scrise = std::fwrite(octeti, 1, n, cache);
        // Advances even if the patch fails later, so the caller's next patch is recorded at the
        // true end of the cache.
        scrisi += scrise;
        return scrise == n;
    };
    int cod = 0;
    long long lungime = -1;
    bool stricat = false;
    const std::string url = urlBaza + "/" + CalePetic(petic.baza, fisier.sha256);
    ++pregatit.cereri;
    const bool primit = http.Get(
        url, 0,
        [&](const char* date, unsigned marime) {
            pregatit.Primiti(marime);
            // cod is filled by Get and read here, so the status has to be known before the body
            // arrives; the body of an error answer is then not fed to the decoder.
            stricat = cod != 200 || !decompresor.Adauga(date, marime, scrie, eroare);
            return !stricat;
        },
        cod, lungime, eroare);
    // Incheie stands last, so it is asked just after a complete answer with status 200 and has the
    // final say on the decoded file.
    if (!primit || stricat || cod != 200 || !decompresor.Incheie(eroare)) {
        jurnal.Scrie("peticul " + url + " nu se foloseste: " + (cod != 200 && primit ? "HTTP " + std::to_string(cod) : eroare));
        return false;
    }
    return true;
}

// Whole when most of the pack is needed, else the chunks' ranges joined across small gaps.
std::vector<IntervalOcteti> IntervaleleUnuiPachet(const IndexDepozit& index, std::uint32_t pachet,
                                                  const std::vector<std::uint32_t>& bucati,
                                                  const OptiuniDepozit& optiuni) {
    std::uint64_t necesari = 0;
    for (const std::uint32_t b : bucati) necesari += index.bucati[b].octetiStocati;
    const std::uint64_t total = index.pachete[pachet].octeti;
    // Compares the stored bytes needed with the pack's size: with pragPachetIntreg at 0.8, needing
    // 800 bytes out of 1000 fetches the whole pack as one interval.
    if (static_cast<double>(necesari) >= optiuni.pragPachetIntreg * static_cast<double>(total))
        return {{0, static_cast<long long>(total)}};
    std::vector<IntervalOcteti> intervale;
    for (const std::uint32_t b : bucati) {
        const long long deLa = static_cast<long long>(index.bucati[b].pozitie);
        const long long panaLa = deLa + index.bucati[b].octetiStocati;
        // Needs bucati in pack order. Intervals are half open, so with golMaximUnit at 100 the
        // chunks [0, 50) and [120, 200) join into [0, 200), and CititorPachet drops the 70 bytes
        // between them.
        if (!intervale.empty() && deLa - intervale.back().panaLa <= static_cast<long long>(optiuni.golMaximUnit))
            intervale.back().panaLa = panaLa;
        else
            intervale.push_back({deLa, panaLa});
    }
    return intervale;
}

// The planned chunks the folder holds, into the cache file prefixCache + ".locale" (logged);
// false when cancelled.
bool IaBucatileDinDosar(Disc& disc, const IndexDepozit& index, const std::vector<std::uint32_t>& planificate,
                        const std::vector<bool>& ceruta, const FisiereLocale& locale, const std::string& prefixCache,
                        std::uint32_t fara, std::vector<LocBucata>& locuri, DepozitPregatit& pregatit,
                        IJurnal& jurnal) {
    if (planificate.empty() || locale.stare == nullptr || locale.radacina.empty()) return true;
    const std::string caleCache = prefixCache + ".locale";
    const Fisier cache = disc.Deschide(caleCache, "wb");
    if (!cache) {
        // Not a failure: the chunks get no place and are fetched from their packs.
        jurnal.Scrie("nu pot deschide " + caleCache);
        return true;
    }
    pregatit.fisiereCache.push_back(caleCache);
    const bool continuat =
        RefolosesteLocal(disc, index, planificate, ceruta, locale, cache.get(),
                         static_cast<std::uint32_t>(pregatit.fisiereCache.size() - 1), fara, locuri,
                         pregatit.refolosite, jurnal);
    // After a failed flush it is unknown which chunks reached the disc, so all places are
    // withdrawn, and the report with them. No pack has been fetched yet, so the places lost are
    // just those set by RefolosesteLocal.
    if (std::fflush(cache.get()) != 0) {
        jurnal.Scrie("nu pot scrie " + caleCache);
        std::fill(locuri.begin(), locuri.end(), LocBucata{fara, 0, 0});
        pregatit.refolosite = RaportRefolosire();
    }
    const RaportRefolosire& r = pregatit.refolosite;
    jurnal.Scrie("depozit: " + std::to_string(r.bucati) + " bucati luate din dosar in loc sa se aduca, " +
                 std::to_string(r.octetiFisiere + r.octetiCopiiVechi) + " octeti (" + std::to_string(r.octetiFisiere) +
                 " din fisiere cunoscute, " + std::to_string(r.octetiCopiiVechi) + " din " +
                 std::to_string(r.copiiTaiate) + " copii vechi taiate)" +
                 (r.refuzate > 0 ? ", " + std::to_string(r.refuzate) + " bucati locale schimbate se aduc"
                                 : std::string()));
    return continuat;
}

}  // namespace

// False means that the index could not be had or that the run was cancelled while chunks were
// gathered. Otherwise the result is true even when nothing could be prepared, so the caller must
// look in dupaUrl for each file; one that is absent there still has to come another way.
bool PregatesteDepozit(Disc& disc, IHttp& http, const std::string& urlBaza, const ReferintaDepozit& referinta,
                       const std::vector<IntrareManifest>& intrari, const std::string& prefixCache,
                       DepozitPregatit& pregatit, std::string& eroare, IJurnal& jurnal, const FisiereLocale& locale,
                       const OptiuniDepozit& optiuni) {
    IndexDepozit index;
    ++pregatit.cereri;
    pregatit.octetiDeAdus = static_cast<long long>(referinta.octeti);
    // Starts with the whole run as uncovered; a file's size is taken off once a patch or chunks
    // are planned for it.
    for (const IntrareManifest& intrare : intrari) pregatit.octetiNeacoperiti += intrare.octeti;
    if (!AduIndexul(http, urlBaza + "/" + referinta.index, referinta, index, pregatit, eroare)) return false;

    std::unordered_map<std::string, const FisierIndex*> dupaCale;
    // The pointers go into index.fisiere, and their distance from its start later gives the file
    // number, so index must stay unchanged from here on.
    for (const FisierIndex& fisier : index.fisiere) dupaCale[fisier.cale] = &fisier;
    // Each chunk is fetched once, whichever files share it.
    const std::uint32_t fara = 0xFFFFFFFFu;
    std::vector<LocBucata> locuri(index.bucati.size(), LocBucata{fara, 0, 0});
    std::vector<const IntrareManifest*> acoperite;
    std::vector<std::uint32_t> planificate;  // their files in the index
    std::vector<std::pair<const IntrareManifest*, const PeticIndex*>> petice;
    std::vector<bool> ceruta(index.bucati.size(), false);
    for (const IntrareManifest& intrare : intrari) {
        const auto gasit = dupaCale.find(intrare.cale);
        // The index must agree with the manifest on digest and size as well as path, or the file
        // is left out of the plan.
        if (gasit == dupaCale.end() || !EgalFaraMajuscule(HexDigest(gasit->second->sha256), intrare.sha256) ||
            static_cast<std::int64_t>(gasit->second->octeti) != intrare.octeti)
            continue;
        const PeticIndex* petic =
            PeticPentru(disc, index, static_cast<std::uint32_t>(gasit->second - index.fisiere.data()), locale);
        // A file with a usable patch asks for no chunks; if the patch fails later, the file stays
        // absent from dupaUrl.
        if (petic != nullptr) {
            pregatit.octetiNeacoperiti -= intrare.octeti;
            petice.emplace_back(&intrare, petic);
            continue;
        }
        if (DescarcaPropriu(disc, index, *gasit->second, locale, optiuni)) {
            jurnal.Scrie("depozit: " + intrare.cale + " se descarca intreg, bucatile lui nu sunt comprimate");
            continue;
        }
        pregatit.octetiNeacoperiti -= intrare.octeti;
        acoperite.push_back(&intrare);
        planificate.push_back(static_cast<std::uint32_t>(gasit->second - index.fisiere.data()));
        // One flag per chunk, so a chunk shared by several files, or repeated in one, is asked for
        // once.
        for (const std::uint32_t b : gasit->second->bucati) ceruta[b] = true;
    }

    if (!IaBucatileDinDosar(disc, index, planificate, ceruta, locale, prefixCache, fara, locuri, pregatit, jurnal)) {
        eroare = kTextAnulat;
        return false;
    }
    // A fetched chunk's references come with it from its pack (they have none of their own), even
    // where the folder holds them: its decoder reads them in that pack's cache.
    std::vector<std::vector<std::uint32_t>> pePachet(index.pachete.size());
    // Kept apart from ceruta, since a reference is fetched even when no planned file asks for it.
    std::vector<bool> adusa(index.bucati.size(), false);
    const auto adu = [&](std::uint32_t b) {
        if (adusa[b]) return;
        adusa[b] = true;
        pePachet[index.bucati[b].pachet].push_back(b);
    };
    // If chunk 7 is missing and refers to 5 and 6, all three go on the pack's list, once each,
    // however many chunks refer to them.
    for (std::uint32_t b = 0; b < index.bucati.size(); ++b) {
        if (!ceruta[b] || locuri[b].fisier != fara) continue;
        for (const std::uint32_t r : index.bucati[b].referinte) adu(r);
        adu(b);
    }

    for (const auto& intrarePetic : petice) pregatit.octetiDeAdus += static_cast<long long>(intrarePetic.second->octeti);
    // The intervals are worked out for all packs before the first one is downloaded, so
    // octetiDeAdus is complete when their bytes start to arrive.
    std::vector<std::vector<IntervalOcteti>> intervalePachet(pePachet.size());
    for (std::uint32_t pachet = 0; pachet < pePachet.size(); ++pachet) {
        std::vector<std::uint32_t>& bucati = pePachet[pachet];
        if (bucati.empty()) continue;
        // adu puts references next to the chunk that needs them, which can break the order: chunk
        // 3, then chunk 9 with reference 2, gives 3, 2, 9. CititorPachet needs pack order, and
        // sorting also puts references ahead of the chunks that use them.
        std::sort(bucati.begin(), bucati.end(), [&](std::uint32_t a, std::uint32_t b) {
            return index.bucati[a].pozitie < index.bucati[b].pozitie;
        });
        intervalePachet[pachet] = IntervaleleUnuiPachet(index, pachet, bucati, optiuni);
        for (const IntervalOcteti& interval : intervalePachet[pachet])
            pregatit.octetiDeAdus += interval.panaLa - interval.deLa;
    }
    for (std::uint32_t pachet = 0; pachet < pePachet.size(); ++pachet) {
        std::vector<std::uint32_t>& bucati = pePachet[pachet];
        if (bucati.empty()) continue;
        const std::string caleCache = prefixCache + "." + HexDigest(index.pachete[pachet].sha256);
        // Created empty, then written and read back (a chunk's references) through one handle.
        const Fisier cache = disc.Deschide(caleCache, "wb") ? disc.Deschide(caleCache, "r+b") : Fisier();
        if (!cache) {
            // The pack is skipped; its missing chunks stay without a place, and the files that
            // need them are left out at the end.
            jurnal.Scrie("nu pot deschide " + caleCache);
            continue;
        }
        const auto fisierCache = static_cast<std::uint32_t>(pregatit.fisiereCache.size());
        pregatit.fisiereCache.push_back(caleCache);
        CititorPachet cititor(index, bucati, cache.get(), fisierCache, locuri, pregatit, jurnal);
        const std::vector<IntervalOcteti>& intervale = intervalePachet[pachet];
        const std::string url = urlBaza + "/" + CalePachet(index.pachete[pachet].sha256);
        int cod = 0;
        std::string eroarePachet;
        ++pregatit.cereri;
        const bool reusit = http.GetIntervale(
            url, intervale, [&](long long pozitie, const char* date, unsigned marime) {
                return cititor.Date(pozitie, date, marime);
            },
            cod, eroarePachet);
        // Chunks finished before the failure keep their places and can still complete files. In
        // HTTP, 200 stands for a whole body and 206 for ranges.
        if (!reusit || (cod != 200 && cod != 206)) {
            jurnal.Scrie("pachetul " + url + " nu a sosit: " + (reusit ? "HTTP " + std::to_string(cod) : eroarePachet));
            // Cancelling is recognised by its text, so kTextAnulat has to arrive here unchanged.
            if (!reusit && eroarePachet == kTextAnulat) {
                eroare = kTextAnulat;
                return false;
            }
        }
        if (std::fflush(cache.get()) != 0) jurnal.Scrie("nu pot scrie " + caleCache);
    }

    // Patched files share one cache file and lie in it one after another.
    if (!petice.empty()) {
        const std::string caleCache = prefixCache + ".petice";
        const Fisier cache = disc.Deschide(caleCache, "wb");
        const auto fisierCache = static_cast<std::uint32_t>(pregatit.fisiereCache.size());
        if (cache) pregatit.fisiereCache.push_back(caleCache);
        std::uint64_t scrisi = 0;
        for (const auto& [intrare, petic] : petice) {
            const FisierIndex& fisier = *dupaCale[intrare->cale];
            // Where this file's bytes will start. Leftovers of a failed patch lie before it, and
            // nothing points to them.
            const std::uint64_t inceput = scrisi;
            if (!cache ||
                !AplicaPeticul(disc, http, urlBaza, fisier, *petic, locale, cache.get(), scrisi, pregatit, jurnal))
                continue;
            // The whole file is one piece. Its length fits 32 bits, as PeticPentru admits files of
            // at most kOctetiMaximPetic.
            pregatit.dupaUrl[intrare->url] = {LocBucata{fisierCache, inceput, static_cast<std::uint32_t>(fisier.octeti)}};
            pregatit.marimi[intrare->url] = intrare->octeti;
            ++pregatit.peticeFolosite;
        }
        if (cache && std::fflush(cache.get()) != 0) jurnal.Scrie("nu pot scrie " + caleCache);
    }

    // A file counts as prepared only when each of its chunks has a place; an incomplete one is
    // dropped as a whole. The list keeps file order, so joining the pieces gives the file, and a
    // file without chunks gets an empty list.
    for (const IntrareManifest* intrare : acoperite) {
        std::vector<LocBucata> fisier;
        bool complet = true;
        for (const std::uint32_t b : dupaCale[intrare->cale]->bucati) {
            complet = complet && locuri[b].fisier != fara;
            fisier.push_back(locuri[b]);
        }
        if (!complet) continue;
        pregatit.dupaUrl[intrare->url] = std::move(fisier);
        pregatit.marimi[intrare->url] = intrare->octeti;
    }
    // octetiBucati counts accepted chunks at their raw length, references included, so it can be
    // above or below the bytes received.
    jurnal.Scrie("depozit: " + std::to_string(pregatit.dupaUrl.size()) + " din " + std::to_string(intrari.size()) +
                 " fisiere din bucati (" + std::to_string(pregatit.peticeFolosite) + " din petice), " + std::to_string(pregatit.cereri) + " cereri, " +
                 std::to_string(pregatit.octetiRetea) + " octeti primiti pentru " +
                 std::to_string(pregatit.octetiBucati) + " octeti de bucati" +
                 (pregatit.refolosite.bucati > 0
                      ? ", " + std::to_string(pregatit.refolosite.octetiFisiere + pregatit.refolosite.octetiCopiiVechi) +
                            " refolositi din dosar"
                      : std::string()) +
                 (pregatit.bucatiRefuzate > 0 ? ", " + std::to_string(pregatit.bucatiRefuzate) + " bucati refuzate"
                                              : std::string()));
    return true;
}

}  // namespace lansator
