#pragma once
// The old file a patch was made against, read whole into memory: zstd needs the reference in
// one piece for the whole frame. Bounded, since the launcher is a 32-bit program: a file above
// the limit is updated from chunks instead.
#include <string>
#include <vector>

#include "disc/Disc.h"

namespace lansator {

// maxim: kOctetiMaximPetic (IndexDepozit.h). False with eroare when the file cannot be read, is larger than maxim, or does not have
// marimeAsteptata bytes.
bool CitesteReferinta(Disc& disc, const std::string& cale, long long marimeAsteptata, long long maxim,
                      std::vector<char>& octeti, std::string& eroare);

}  // namespace lansator
