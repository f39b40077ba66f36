/*
 * Decides, for each run of the new file, whether it is copied from the old copy or fetched.
 * ConstruiestePlanBlocuri first cuts the old copy and notes where each wanted digest occurs, then
 * lays the map's chunks out in order, and finally gives up small copied runs that would split a
 * fetch in two. Adauga joins neighbouring runs in both of the last steps. The finished plan then
 * answers whether it is worth using and how many bytes are fetched up to a position.
 */
#include "blocuri/PlanBlocuri.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace lansator {
namespace {

// Bytes cut and hashed between two looks at continua; a read of the old copy is at most 4 MiB
// and the largest chunk.
constexpr long long kPasContinuare = 1048576;

// The digests are SHA-256 bytes: any eight of them are a good hash.
struct HashDigest {
    std::size_t operator()(const DigestBloc& digest) const noexcept {
        std::size_t valoare = 0;
        // Copies as many bytes as size_t has; memcpy is used because the digest array need not be
        // aligned for a size_t.
        std::memcpy(&valoare, digest.data(), sizeof valoare);
        return valoare;
    }
};

void Adauga(std::vector<SegmentBloc>& segmente, const SegmentBloc& segment) {
    if (!segmente.empty()) {
        SegmentBloc& ultimul = segmente.back();
        const bool amandouaDescarcate = ultimul.dinVechi < 0 && segment.dinVechi < 0;
        // The test for >= 0 matters: a fetched run of 20001 bytes has dinVechi -1, and -1 + 20001
        // would otherwise pass for a continuation at offset 20000.
        const bool continuaVechiul = ultimul.dinVechi >= 0 && segment.dinVechi == ultimul.dinVechi + ultimul.lungime;
        if (amandouaDescarcate || continuaVechiul) {
            ultimul.lungime += segment.lungime;
            return;
        }
    }
    segmente.push_back(segment);
}

}  // namespace

// With 60000 bytes copied and then 40000 fetched, position 80000 gives 80000 - 60000 = 20000. Runs
// that end before the position count in full, and the order of segmente allows the early break.
long long PlanBlocuri::DescarcatiPanaLa(long long pozitie) const {
    long long descarcati = 0;
    for (const SegmentBloc& segment : segmente) {
        if (segment.inceput >= pozitie) break;
        if (segment.dinVechi < 0)
            descarcati += pozitie < segment.inceput + segment.lungime ? pozitie - segment.inceput : segment.lungime;
    }
    return descarcati;
}

// The division rounds down, so below 10 bytes the threshold is 0 and the first test is what
// demands some reuse. A file of 1000000 bytes needs 100000 reused.
bool PlanBlocuri::Merita() const { return refolositi > 0 && refolositi >= octeti / 10; }

bool ConstruiestePlanBlocuri(Disc& disc, const HartaBlocuri& harta, const std::string& caleVeche, PlanBlocuri& plan,
                             const std::function<bool()>& continua) {
    std::unordered_set<std::uint32_t> lungimi;
    std::unordered_map<DigestBloc, long long, HashDigest> gasite;  // digest -> offset in the old copy
    for (const BlocHarta& bloc : harta.blocuri) {
        lungimi.insert(bloc.lungime);
        // An offset of -1 means not found so far. Chunks that repeat in the new file share one
        // entry, so a single old chunk can serve them all.
        gasite.emplace(bloc.digest, -1);
    }
    long long urmatoareaContinuare = 0;
    // Only chunks whose length the new file has are worth a digest.
    const bool citit = ParcurgeBlocuri(disc, caleVeche, harta.parametri,
                                       [&](long long pozitie, const unsigned char* date, std::size_t lungime) {
                                           // Asked at offset 0 already, then at the first chunk
                                           // starting 1 MiB or more after the previous question.
                                           if (continua && pozitie >= urmatoareaContinuare) {
                                               if (!continua()) return false;
                                               urmatoareaContinuare = pozitie + kPasContinuare;
                                           }
                                           if (lungimi.count(static_cast<std::uint32_t>(lungime)) == 0) return true;
                                           const auto gasit = gasite.find(CalculeazaDigestBloc(date, lungime));
                                           // The first occurrence in the old copy is kept and
                                           // later duplicates are ignored.
                                           if (gasit != gasite.end() && gasit->second < 0) gasit->second = pozitie;
                                           return true;
                                       });
    if (!citit) return false;

    std::vector<SegmentBloc> brute;
    long long pozitie = 0;
    for (const BlocHarta& bloc : harta.blocuri) {
        // at() cannot fail, as every digest of the map was inserted above. Those still at -1
        // become fetched runs.
        Adauga(brute, {pozitie, bloc.lungime, gasite.at(bloc.digest)});
        pozitie += bloc.lungime;
    }
    PlanBlocuri nou;
    nou.octeti = pozitie;
    for (std::size_t i = 0; i < brute.size(); ++i) {
        SegmentBloc segment = brute[i];
        // Looks at the joined runs in brute, so a neighbour is a whole run and not one chunk. A
        // copied run at either end of the file stays copied, since fetching it would save no
        // request.
        const bool intreDescarcate = i > 0 && i + 1 < brute.size() && brute[i - 1].dinVechi < 0 && brute[i + 1].dinVechi < 0;
        // Fetched 100000, copied 20000, fetched 50000 becomes one fetched run of 170000 through
        // Adauga: 20000 more bytes, one request less. A run of exactly 32768 stays copied.
        if (segment.dinVechi >= 0 && intreDescarcate && segment.lungime < kGolUnit) segment.dinVechi = -1;
        Adauga(nou.segmente, segment);
        (segment.dinVechi < 0 ? nou.deDescarcat : nou.refolositi) += segment.lungime;
    }
    plan = std::move(nou);
    return true;
}

}  // namespace lansator
