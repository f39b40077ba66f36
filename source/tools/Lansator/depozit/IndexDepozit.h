#pragma once
// The index of one release in the content store: which chunks, stored where in which pack, make
// each file, and which patches lead to a file from its versions in earlier releases.
//
// On the wire the index is one zstd frame (with its content size) of this body, little-endian,
// numbers as unsigned LEB128 ("v"), digests as 32 raw bytes:
//   "LDI1", version 2 (1 byte), v minim, v medie, v maxim (the chunk cutting, Blocuri.h),
//   1 byte: 1 when the previous release's index digest follows (32 bytes), else 0,
//   v packs, v chunks, v files, v patches, then
//   per pack:  digest, v size
//   per chunk, sorted by pack then offset: v pack minus the previous chunk's pack, v gap from the
//              previous chunk's end in the same pack (from 0 in a new one), v raw length,
//              v (stored length S times (kReferinteMaxime + 1) plus the reference count R; S 0:
//              stored raw, R 0, else a zstd frame S bytes long, shorter than raw), digest of the
//              raw bytes, R times v (this chunk's number minus the reference's minus 1)
//   per file:  v length of the prefix shared with the previous path, v suffix length, suffix,
//              v size, v chunk count, per chunk v zigzag(index - previous index - 1), then the
//              file's digest unless it has exactly one chunk (the chunk's digest is the file's)
//   per patch: v file, base digest, v base size, digest of the patch, v patch size
// The parser checks every field against the body's length before it allocates, and refuses what
// a publisher never writes: overlapping or out-of-pack chunks, a chunk twice, a path twice or
// unsafe, lengths that do not add up, a patch not shorter than its file's stored chunks, a
// reference that is not an earlier chunk of the same pack without references of its own.
#include <cstdint>
#include <string>
#include <vector>

#include "depozit/Digest.h"
#include "blocuri/Blocuri.h"

namespace lansator {

struct PachetIndex {
    DigestSha256 sha256{};
    std::uint64_t octeti = 0;
};

struct BucataIndex {
    DigestSha256 sha256{};          // of the raw bytes
    std::uint32_t pachet = 0;       // in IndexDepozit::pachete
    std::uint64_t pozitie = 0;      // in the pack
    std::uint32_t octeti = 0;       // raw, 1 to parametri.maxim
    std::uint32_t octetiStocati = 0;  // in the pack: octeti when raw, else a shorter zstd frame
    bool comprimata = false;
    // Earlier chunks of the same pack, none with references of its own, whose raw bytes joined in
    // this order are the frame's prefix (a compressed chunk only): similar content across files.
    std::vector<std::uint32_t> referinte;
};

struct FisierIndex {
    std::string cale;  // passes EsteCaleSigura
    std::uint64_t octeti = 0;
    DigestSha256 sha256{};
    std::vector<std::uint32_t> bucati;  // in IndexDepozit::bucati, in file order
};

// A zstd frame that turns the file's version `baza` into fisiere[fisier], with the old file as
// its reference prefix; stored as CalePetic(baza, that file's digest).
struct PeticIndex {
    std::uint32_t fisier = 0;
    DigestSha256 baza{};
    std::uint64_t octetiBaza = 0;
    DigestSha256 sha256{};  // of the patch's bytes
    std::uint64_t octeti = 0;
};

struct IndexDepozit {
    ParametriBlocuri parametri;
    bool areAnterior = false;
    DigestSha256 anterior{};  // the previous release's index, when areAnterior
    std::vector<PachetIndex> pachete;
    std::vector<BucataIndex> bucati;  // sorted by (pachet, pozitie)
    std::vector<FisierIndex> fisiere;
    std::vector<PeticIndex> petice;
};

// Limits the parser holds every index to (a launcher is a 32-bit process).
inline constexpr std::size_t kMarimeMaximaIndex = 256u * 1048576u;  // the body
inline constexpr std::size_t kLungimeMaximaCale = 4096;
// Patches exist for files whose old and new versions are both at most this long: the launcher
// maps the old file as the reference and the frame's window spans both (windowLog 28).
inline constexpr std::uint64_t kOctetiMaximPetic = 128u * 1048576u;
inline constexpr unsigned kFereastraPetic = 28;
// A chunk's references: at most this many, of at most this many raw bytes together (the
// launcher holds them in memory while it decodes the chunk).
inline constexpr std::size_t kReferinteMaxime = 4;
inline constexpr std::uint64_t kOctetiMaximiReferinte = 4u * 1048576u;
// The window a chunk's frame may ask for, its references included (DecompresorBucati's bound).
inline constexpr int kFereastraBucati = 23;

// The body; the index must be well formed (as ParseazaIndex accepts).
std::string SerializeazaIndex(const IndexDepozit& index);
// On false, eroare says why ("index de depozit invalid: ...") and index is unchanged.
bool ParseazaIndex(const std::string& corp, IndexDepozit& index, std::string& eroare);

// The wire form: the body compressed. False only when the library fails.
bool ScrieIndex(const IndexDepozit& index, std::string& octeti, std::string& eroare);
// The wire form as the manifest names it: its size and digest are checked first.
bool CitesteIndex(const std::string& octeti, std::uint64_t octetiAsteptati, const DigestSha256& sha256Asteptat,
                  IndexDepozit& index, std::string& eroare);

}  // namespace lansator
