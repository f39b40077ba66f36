#pragma once
// publicare generate's content store: the release's files cut into chunks, the chunks no earlier
// release holds compressed into new packs (in the launcher's download order), patches from the
// files' versions in the last releases, and the index that ties them together.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "depozit/ReferintaDepozit.h"
#include "blocuri/Blocuri.h"

namespace publicare {

struct FisierDepozit {
    std::string cale;        // as the manifest gives it
    std::string caleLocala;  // the file on disk
    std::string sha256;      // lower case; checked again while cutting
    std::int64_t octeti = 0;
    std::int32_t prioritate = 0;  // the download class the launcher gives it
};

// Chunks of 256 KiB on average (64 KiB to 1 MiB), cut like the block maps: each chunk is one
// frame (alone, or against similar earlier chunks: ReferinteBucati.h), and on binaries 256 KiB
// stores 7 % less than 64 KiB with an index a quarter the size, while the patches cover small
// edits (docs/depozit.md gives the measurements).
inline constexpr lansator::ParametriBlocuri kParametriDepozit{65536, 262144, 1048576};

struct OptiuniDepozit {
    std::string dosar;  // the store folder, served as /date/depozit
    unsigned fire = 0;  // 0: every core
    int nivel = 19;
    lansator::ParametriBlocuri parametri = kParametriDepozit;
    std::uint64_t marimePachet = 16u * 1048576u;  // a pack is closed once it holds this many bytes
    // An earlier pack is reused only when the release needs at least this share of its bytes;
    // otherwise the chunks it needs go into new packs, so a fresh install reads little it drops.
    double folosireMinima = 0.5;
    std::size_t lansariPetice = 3;  // patches from the files' versions in this many earlier releases
    bool areAnterior = false;
    lansator::ReferintaDepozit anterior;  // the index the previous manifest names
};

struct RezultatDepozit {
    bool reusit = false;
    std::string eroare;
    std::string avertisment;  // the earlier store could not be read: nothing was reused from it
    std::vector<std::string> lasate;  // paths left out: their bytes are not those of their digest
    lansator::ReferintaDepozit referinta;
    std::size_t bucati = 0, bucatiNoi = 0, pacheteNoi = 0, pacheteRefolosite = 0, petice = 0;
    std::size_t peticeFaraBaza = 0;  // patches not made: the old version's packs are gone
    std::size_t necitite = 0;  // files cut as an earlier index gives their digest, without reading them
    std::uint64_t octetiPachete = 0;  // of every pack the release uses: a fresh install's bytes
    std::uint64_t octetiNoi = 0;      // written to new packs
};

// Every path once. The output depends on the files and the options only, not on the threads.
RezultatDepozit ScrieDepozitul(const std::vector<FisierDepozit>& fisiere, const OptiuniDepozit& optiuni);

}  // namespace publicare
