#pragma once
// Which parts of a new file an older copy on disk already holds: the copy is cut with the map's
// own parameters and each of its chunks is looked up among the map's chunks by length and digest.
#include <functional>
#include <string>
#include <vector>

#include "blocuri/HartaBlocuri.h"

namespace lansator {

// A run of the new file: copied from the old copy at dinVechi, or fetched (dinVechi < 0).
struct SegmentBloc {
    long long inceput = 0;
    long long lungime = 0;
    long long dinVechi = -1;
};

struct PlanBlocuri {
    std::vector<SegmentBloc> segmente;  // in order, covering the new file; no two fetched runs touch
    long long octeti = 0;
    long long refolositi = 0;
    long long deDescarcat = 0;

    // Bytes fetched to build the new file up to `pozitie` (progress counts these).
    long long DescarcatiPanaLa(long long pozitie) const;
    // Enough of the file is reused to be worth the range requests.
    bool Merita() const;
};

// Fetched runs closer than this are fetched as one range: a request costs more than the gap.
inline constexpr long long kGolUnit = 32768;

// False when the old copy cannot be read to its end, or when continua (asked at least once
// every 4 MiB, may be empty) refused.
bool ConstruiestePlanBlocuri(Disc& disc, const HartaBlocuri& harta, const std::string& caleVeche, PlanBlocuri& plan,
                             const std::function<bool()>& continua = nullptr);

}  // namespace lansator
