#pragma once
// Which earlier chunks each new chunk is compressed against: a zstd frame with similar content
// as its prefix stores what the chunk shares with other files (two bundles of the same code, a
// locale file beside its siblings, the common header of small sources) once, as a solid stream
// would, while each chunk stays one frame the launcher can fetch by its range.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace publicare {

// A sample of the chunk's 32-byte windows, chosen by their content (about one in 64), sorted
// and without repeats: two chunks that share text share these.
std::vector<std::uint64_t> Trasaturi(const char* date, std::size_t lungime);

// For each chunk of a run (in pack order), the earlier chunks of the run it is compressed
// against, ascending: at most kReferinteMaxime, of at most kOctetiMaximiReferinte raw bytes,
// each sharing at least 1/16 of the chunk's sample, none with references of its own.
std::vector<std::vector<std::size_t>> AlegeReferinte(const std::vector<std::vector<std::uint64_t>>& trasaturi,
                                                     const std::vector<std::uint32_t>& octeti);

}  // namespace publicare
