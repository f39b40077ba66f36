#pragma once
// Content-defined chunking: a rolling "gear" hash picks the chunk boundaries, so an insertion
// or a deletion moves only the chunks next to it. The gear table and the boundary rule belong
// to version 1 of the block map (HartaBlocuri.h): the publisher and the launcher must cut alike.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "disc/Disc.h"

namespace lansator {

struct ParametriBlocuri {
    std::uint32_t minim = 16384;   // no boundary before this many bytes
    std::uint32_t medie = 65536;   // a power of two: the target average
    std::uint32_t maxim = 262144;  // a chunk is cut here when no boundary came
};

// The boundary test looks at the last 64 bytes only; the rule needs minim >= this.
inline constexpr std::uint32_t kFereastraBlocuri = 64;

// True when the values can be used: kFereastraBlocuri <= minim <= medie <= maxim, medie a power
// of two, maxim at most 16 MiB.
bool ParametriValizi(const ParametriBlocuri& parametri);

// Length of the chunk that starts at date[0]: the first boundary within disponibil bytes, or
// maxim. When neither is within reach, 0 unless sfarsit (the data ends there): then disponibil.
std::size_t LungimeBloc(const ParametriBlocuri& parametri, const unsigned char* date, std::size_t disponibil,
                        bool sfarsit);

// Reads the file in order and calls laBloc(offset, bytes, length) for each chunk; false from
// laBloc stops the walk. False when the file cannot be read to its end (or laBloc stopped it).
using FunctieBloc = std::function<bool(long long pozitie, const unsigned char* date, std::size_t lungime)>;
bool ParcurgeBlocuri(Disc& disc, const std::string& cale, const ParametriBlocuri& parametri, const FunctieBloc& laBloc);

}  // namespace lansator
