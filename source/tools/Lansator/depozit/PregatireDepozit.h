#pragma once
// The chunks a run needs, fetched from the store before the files are downloaded: the index
// named by the signed manifest is fetched and checked, the chunks of every planned entry that
// the index describes with the same size and digest are gathered, each pack is read whole when
// most of it is needed and as coalesced ranges otherwise (several per request where the host
// allows), and every chunk is decompressed on the way, checked, and kept in a cache folder.
// HttpDepozit then serves each such entry's bytes from there to the usual download, which
// writes, checks and places the file as for any other transfer. An entry whose chunks did not all
// arrive sound is downloaded on its own. An entry whose old copy is a patch's base gets the patch
// instead of its chunks, applied into the cache with the old copy as its reference.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "comun/Jurnal.h"
#include "depozit/ReferintaDepozit.h"
#include "depozit/RefolosireLocala.h"
#include "disc/Disc.h"
#include "manifest/Manifest.h"
#include "stare/StareLocala.h"
#include "transport/HttpIntervaleParalele.h"
#include "transport/IHttp.h"

namespace lansator {

struct DepozitPregatit {
    std::vector<std::string> fisiereCache;
    std::map<std::string, std::vector<LocBucata>> dupaUrl;  // an entry's URL: its chunks in order
    std::map<std::string, std::int64_t> marimi;             // and its size
    // Of the fetch: bytes received (the index included), requests, bytes of the chunks kept.
    long long octetiRetea = 0;
    long long octetiDeAdus = 0;  // the bytes the fetch plans to receive, known once the index is read
    // Called with octetiRetea after each block received; may be empty.
    std::function<void(long long)> laPrimire;
    void Primiti(long long octeti) {
        octetiRetea += octeti;
        if (laPrimire) laPrimire(octetiRetea);
    }
    // Installed bytes of the entries the fetch does not plan to bring (they come per file): all
    // of them until the index is read.
    long long octetiNeacoperiti = 0;
    int cereri = 0;
    long long octetiBucati = 0;
    int bucatiRefuzate = 0;
    int peticeFolosite = 0;
    RaportRefolosire refolosite;  // chunks read in the folder instead of fetched

    // HttpDepozit's record: URLs served to their end (a second request goes to the network) or
    // whose cache failed.
    std::mutex lacat;
    std::set<std::string> folosite;
    // HttpDepozit's bytes passed on from the network, and of those the bytes of covered entries
    // (whose cache failed, or asked again).
    std::atomic<long long> octetiDinRetea{0};
    std::atomic<long long> octetiReteaAcoperite{0};
};

struct OptiuniDepozit {
    // Share of a pack's bytes needed from which it is read whole: below it, a fresh install after
    // an update of the host would read the old versions of the changed chunks too.
    double pragPachetIntreg = 0.9;
    std::uint64_t golMaximUnit = 16384;   // ranges closer than this are asked as one
    // A file of at least this many bytes whose chunks are stored raw, and which the folder holds
    // nowhere, goes to its own download: the same bytes, over the connections a large file takes.
    std::uint64_t octetiMinimPropriu = static_cast<std::uint64_t>(OptiuniIntervale{}.prag);
};

// False with eroare when the store cannot be used at all (the index failed or was refused);
// then nothing was kept. Otherwise true, with the entries the store covers in pregatit (maybe
// none). urlBaza: the base of the manifest's URLs (".../date"). The cache files are named
// prefixCache + "." + a pack's digest (or "petice"), through the engine's Disc; the caller
// removes pregatit.fisiereCache after the run.
bool PregatesteDepozit(Disc& disc, IHttp& http, const std::string& urlBaza, const ReferintaDepozit& referinta,
                       const std::vector<IntrareManifest>& intrari, const std::string& prefixCache,
                       DepozitPregatit& pregatit, std::string& eroare, IJurnal& jurnal = JurnalNul(),
                       const FisiereLocale& locale = {}, const OptiuniDepozit& optiuni = {});

}  // namespace lansator
