// Bytes and requests of the store on a real pair of releases:
//   bench_depozit_octeti VECHI NOU LUCRU
// publishes VECHI, then NOU with VECHI's store as the earlier one (publicare's defaults), into
// LUCRU/depozit, and prints for the launcher's fetch (PregatesteDepozit, from a host that
// answers every range with its own request): a fresh install of NOU, the update of a folder
// holding VECHI to NOU (the entries whose bytes changed, patches where the old copy is their base),
// and the update of a folder holding NOU to a release without patches in which NOU's largest file
// gains an insertion and the next largest moves, with and without the chunks the folder holds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ScriereDepozit.h"
#include "depozit/PregatireDepozit.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"
#include "sha256/Sha256.h"

namespace {

using namespace lansator;

const std::string kBaza = "http://gazda/date";

// Serves LUCRU as /date, counting requests and body bytes.
class HttpDosar : public IHttp {
public:
    explicit HttpDosar(std::string dosar) : dosar_(std::move(dosar)) {}
    bool Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp, long long& lungime,
             DetaliuEroare& eroare) override {
        // An end of -1 means up to the end of the file. The request is counted in GetInterval, so
        // it must not be counted here as well.
        return GetInterval(url, deLa, -1, laDate, codHttp, lungime, eroare);
    }
    bool GetInterval(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                     int& codHttp, long long& lungime, DetaliuEroare&) override {
        // Counted before the file is opened, so a request answered with 404 counts too.
        ++cereri;
        const Fisier fisier = disc_.Deschide(dosar_ + url.substr(kBaza.size()), "rb");
        if (!fisier) {
            codHttp = 404;
            // A missing file is still an answered request: the result is true and the caller has
            // to look at codHttp.
            return true;
        }
        const long long marime = MarimeFisier(dosar_ + url.substr(kBaza.size()));
        // panaLa is exclusive and is cut to the file's size. For a file of 1,000 bytes, a request
        // from 200 to 5,000 becomes 200 to 1,000, with a length of 800 and code 206.
        if (panaLa < 0 || panaLa > marime) panaLa = marime;
        // Code 200 is given only when the answer covers the whole file, from the first byte to the
        // last.
        codHttp = deLa > 0 || panaLa < marime ? 206 : 200;
        lungime = panaLa - deLa;
        Pozitioneaza(fisier.get(), deLa);
        std::vector<char> tampon(65536);
        // Sends at most 64 KiB at a time: a range of 100,000 bytes goes out as 65,536 and then
        // 34,464. It ends early when the file runs out or when laDate returns false; the block
        // that laDate refused is already in octeti, as it would have been sent.
        for (long long ramasi = lungime; ramasi > 0;) {
            const std::size_t n = std::fread(tampon.data(), 1, ramasi < 65536 ? static_cast<std::size_t>(ramasi) : 65536,
                                             fisier.get());
            if (n == 0) break;
            ramasi -= static_cast<long long>(n);
            octeti += static_cast<long long>(n);
            if (!laDate(tampon.data(), static_cast<unsigned>(n))) break;
        }
        return true;
    }
    long long cereri = 0;
    long long octeti = 0;

private:
    std::string dosar_;
    Disc disc_;
};

// One release in the two forms the benchmark needs: fisiere is what ScrieDepozitul publishes,
// intrari is what PregatesteDepozit is asked to fetch. Both lists are filled together, in the same
// order, and octeti is the sum of the raw sizes.
struct Lansare {
    std::vector<publicare::FisierDepozit> fisiere;
    std::vector<IntrareManifest> intrari;
    long long octeti = 0;
};

// Walks the folder with its subfolders and hashes each regular file. Paths are kept relative to
// the root with forward slashes, so the same file has the same path in both releases and can be
// looked up by it. The order is whatever the directory iterator yields, so callers that need a
// particular order must sort.
Lansare Citeste(const std::string& dosar) {
    lansator::Disc disc;
    Lansare lansare;
    const std::filesystem::path radacina = CaleDinUtf8(dosar);
    for (const auto& intrare : std::filesystem::recursive_directory_iterator(radacina)) {
        if (!intrare.is_regular_file()) continue;
        const std::string cale = intrare.path().lexically_relative(radacina).generic_string();
        std::string sha;
        Sha256Fisier(disc, Utf8DinCale(intrare.path()), sha);
        const auto octeti = static_cast<std::int64_t>(intrare.file_size());
        lansare.fisiere.push_back({cale, Utf8DinCale(intrare.path()), sha, octeti, 0});
        lansare.intrari.push_back({cale, sha, kBaza + "/" + cale, "comun", "instalare", octeti, 0, "", ""});
        lansare.octeti += octeti;
    }
    return lansare;
}

// Appends to octeti, so the caller passes an empty string. fread returns 0 both at the end and on
// an error; ferror tells the two apart, and a partly read file gives false.
bool CitesteTot(lansator::Disc& disc, const std::string& cale, std::string& octeti) {
    const Fisier fisier = disc.Deschide(cale, "rb");
    if (!fisier) return false;
    char tampon[65536];
    for (std::size_t n; (n = std::fread(tampon, 1, sizeof(tampon), fisier.get())) > 0;) octeti.append(tampon, n);
    return std::ferror(fisier.get()) == 0;
}

// True only when fwrite accepted every byte; an empty string creates an empty file and succeeds.
bool ScrieTot(lansator::Disc& disc, const std::string& cale, const std::string& octeti) {
    const Fisier fisier = disc.Deschide(cale, "wb");
    return fisier && std::fwrite(octeti.data(), 1, octeti.size(), fisier.get()) == octeti.size();
}

}  // namespace

int main(int argc, char** argv) {
    lansator::Disc disc;
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_depozit_octeti VECHI NOU LUCRU\n");
        return 2;
    }
    const std::string lucru = argv[3];
    const Lansare vechi = Citeste(argv[1]);
    const Lansare nou = Citeste(argv[2]);
    publicare::OptiuniDepozit optiuni;
    optiuni.dosar = lucru + "/depozit";
    std::filesystem::create_directories(CaleDinUtf8(optiuni.dosar));
    // Started after both folders have been read and hashed, so the printed time covers the two
    // publications alone.
    const auto inceput = std::chrono::steady_clock::now();
    const publicare::RezultatDepozit primul = publicare::ScrieDepozitul(vechi.fisiere, optiuni);
    optiuni.areAnterior = true;
    // VECHI has to be published first: the reference that comes out of it is what ties the second
    // publication to the earlier store.
    optiuni.anterior = primul.referinta;
    const publicare::RezultatDepozit alDoilea = publicare::ScrieDepozitul(nou.fisiere, optiuni);
    if (!primul.reusit || !alDoilea.reusit) {
        std::fprintf(stderr, "publicare: %s%s\n", primul.eroare.c_str(), alDoilea.eroare.c_str());
        return 1;
    }
    std::printf("published both in %.1f s; new release: %zu files, %lld bytes, %zu patches\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - inceput).count(),
                nou.fisiere.size(), nou.octeti, alDoilea.petice);

    // A fresh install of the new release.
    {
        // Each scenario makes its own HttpDosar, so the counters start from zero, and names its
        // own cache folder, so what one scenario fetched does not shorten the next.
        HttpDosar http(lucru);
        DepozitPregatit pregatit;
        std::string eroare;
        if (!PregatesteDepozit(disc, http, kBaza, alDoilea.referinta, nou.intrari, lucru + "/cache-nou", pregatit,
                               eroare)) {
            std::fprintf(stderr, "fresh install: %s\n", eroare.c_str());
            return 1;
        }
        // The ratio compares the bytes sent by the host with the raw size of the release: 30 MB
        // sent for 100 MB of files prints 0.300.
        std::printf("fresh install: %zu of %zu files from the store, %lld requests, %lld bytes on the wire "
                    "(index %llu), raw %lld: %.3f of raw\n",
                    pregatit.dupaUrl.size(), nou.intrari.size(), http.cereri, http.octeti,
                    static_cast<unsigned long long>(alDoilea.referinta.octeti), nou.octeti,
                    static_cast<double>(http.octeti) / static_cast<double>(nou.octeti));
    }

    // The update of a folder that holds the old release.
    {
        // Describes the VECHI folder as an installed copy: each path with the digest and size
        // found when the folder was read.
        StareLocala stare;
        std::map<std::string, std::string> shaVechi;
        for (const auto& f : vechi.fisiere) {
            stare.fisiere[f.cale] = {f.sha256, f.octeti, -1};
            shaVechi[f.cale] = f.sha256;
        }
        std::vector<IntrareManifest> schimbate;
        long long octetiSchimbati = 0;
        for (const IntrareManifest& intrare : nou.intrari) {
            const auto gasit = shaVechi.find(intrare.cale);
            // Skips a file only when the same path has the same digest. The lookup is by path, so
            // a file that moved counts as changed even though its bytes exist elsewhere in the old
            // folder. Files that NOU dropped never appear here.
            if (gasit != shaVechi.end() && gasit->second == intrare.sha256) continue;
            schimbate.push_back(intrare);
            octetiSchimbati += intrare.octeti;
        }
        HttpDosar http(lucru);
        DepozitPregatit pregatit;
        std::string eroare;
        // The local files are VECHI itself, read in place, with the state above saying what it
        // holds.
        if (!PregatesteDepozit(disc, http, kBaza, alDoilea.referinta, schimbate, lucru + "/cache-actualizare", pregatit,
                               eroare, JurnalNul(), FisiereLocale{argv[1], &stare, {}})) {
            std::fprintf(stderr, "update: %s\n", eroare.c_str());
            return 1;
        }
        std::printf("update: %zu changed files (%lld bytes), %zu from the store (%d by patch), %lld requests, "
                    "%lld bytes on the wire (index %llu), %lld bytes read in the folder\n",
                    schimbate.size(), octetiSchimbati, pregatit.dupaUrl.size(), pregatit.peticeFolosite, http.cereri,
                    http.octeti, static_cast<unsigned long long>(alDoilea.referinta.octeti),
                    pregatit.refolosite.octetiFisiere + pregatit.refolosite.octetiCopiiVechi);
    }

    // A third release without patches: NOU's largest file gains 1,000 bytes in its middle and its
    // second largest moves to another folder; the update of a folder that holds NOU, with and
    // without the chunks the folder already has.
    {
        std::vector<publicare::FisierDepozit> fisiere = nou.fisiere;
        // Sorts a copy, largest first, so that indexes 0 and 1 are the two files to alter while
        // nou.fisiere keeps describing the untouched folder.
        std::sort(fisiere.begin(), fisiere.end(), [](const auto& a, const auto& b) { return a.octeti > b.octeti; });
        // With fewer than two files there is nothing to pair up, so the run ends here as a
        // success, with the first two results already printed.
        if (fisiere.size() < 2) return 0;
        std::string mare;
        if (!CitesteTot(disc, fisiere[0].caleLocala, mare)) return 1;
        // The bytes on both sides of the insertion stay the same, but the second half shifts by
        // 1,000. A file of 10,000,000 bytes is cut at 5,000,000 and grows to 10,001,000.
        mare.insert(mare.size() / 2, std::string(1000, 'x'));
        // The altered copy goes into LUCRU because the NOU folder must stay as it is: it plays the
        // installed folder below.
        const std::string caleMare = lucru + "/cu-insertie";
        if (!ScrieTot(disc, caleMare, mare)) return 1;
        // Local path, digest and size change together, so that the entry describes the altered
        // bytes; the published path stays the same.
        fisiere[0].caleLocala = caleMare;
        fisiere[0].sha256 = Sha256Text(mare);
        fisiere[0].octeti = static_cast<std::int64_t>(mare.size());
        // Kept for the printed line, since the next statement overwrites the path.
        const std::string mutatDin = fisiere[1].cale;
        // Only the published path changes. The local file and digest stay, so the content asked
        // for under the new path is content the NOU folder already holds.
        fisiere[1].cale = "mutat/" + fisiere[1].cale;
        // The options are reused: areAnterior is still true from the second publication, and only
        // the reference moves on to the newest store.
        optiuni.anterior = alDoilea.referinta;
        optiuni.lansariPetice = 0;
        const publicare::RezultatDepozit alTreilea = publicare::ScrieDepozitul(fisiere, optiuni);
        if (!alTreilea.reusit) {
            std::fprintf(stderr, "publicare: %s\n", alTreilea.eroare.c_str());
            return 1;
        }
        StareLocala stare;
        // Built from nou.fisiere and not from the altered list, because the folder being updated
        // still holds NOU.
        for (const auto& f : nou.fisiere) stare.fisiere[f.cale] = {f.sha256, f.octeti, -1};
        std::vector<IntrareManifest> schimbate;
        // Only the two altered files are fetched; the rest are the same in NOU. Their entries are
        // made anew because nou.intrari still has the old path, digest and size.
        for (const std::size_t i : {std::size_t{0}, std::size_t{1}})
            schimbate.push_back({fisiere[i].cale, fisiere[i].sha256, kBaza + "/" + fisiere[i].cale, "comun",
                                 "instalare", fisiere[i].octeti, 0, "", ""});
        for (const bool dinDosar : {false, true}) {
            HttpDosar http(lucru);
            DepozitPregatit pregatit;
            std::string eroare;
            // The first pass gets an empty FisiereLocale and so knows of no folder; the second
            // gets NOU and its state. Everything else but the cache folder is equal, so the
            // difference between the two lines is what the folder's chunks save.
            const FisiereLocale locale = dinDosar ? FisiereLocale{argv[2], &stare, {}} : FisiereLocale{};
            const auto start = std::chrono::steady_clock::now();
            if (!PregatesteDepozit(disc, http, kBaza, alTreilea.referinta, schimbate,
                                   lucru + (dinDosar ? "/cache-local" : "/cache-fara"), pregatit, eroare, JurnalNul(),
                                   locale)) {
                std::fprintf(stderr, "move and insertion: %s\n", eroare.c_str());
                return 1;
            }
            std::printf("move and insertion, %s: %s (%lld bytes) gains 1,000 bytes, %s (%lld bytes) moves; "
                        "%lld requests, %lld bytes on the wire (index %llu), %lld bytes read in the folder, %.2f s\n",
                        dinDosar ? "chunks of the folder" : "no chunks of the folder", fisiere[0].cale.c_str(),
                        static_cast<long long>(fisiere[0].octeti), mutatDin.c_str(),
                        static_cast<long long>(fisiere[1].octeti), http.cereri, http.octeti,
                        static_cast<unsigned long long>(alTreilea.referinta.octeti),
                        pregatit.refolosite.octetiFisiere + pregatit.refolosite.octetiCopiiVechi,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    return 0;
}
