#pragma once
// The chunks of a pack as they arrive from the wire: each one decompressed on the way through a
// bounded buffer (zstd frames, or bytes stored as they are) and checked against its length and
// SHA-256 before the next begins. A publisher's patch is read the same way, with the old file as
// the frame's reference. A hostile or damaged frame ends in an error, never in memory
// that grows with what the frame claims.
#include <functional>
#include <memory>
#include <string>

#include "sha256/Sha256.h"

namespace lansator {

// What the index says of one chunk.
struct BucataAsteptata {
    long long marime = 0;     // bytes once decompressed
    std::string sha256;       // of the decompressed bytes
    bool comprimata = true;   // a zstd frame; false: stored as it is
};

// Decompressed bytes of the current chunk, in order; false stops (the decompressor then fails
// with "oprit").
using FunctieIesire = std::function<bool(const char* date, std::size_t lungime)>;

class DecompresorBucati {
public:
    // ferestraLogMaxima bounds the window a frame may ask for (2^n bytes of decoder memory);
    // frames asking more fail.
    explicit DecompresorBucati(int ferestraLogMaxima = 23);
    ~DecompresorBucati();
    DecompresorBucati(const DecompresorBucati&) = delete;
    DecompresorBucati& operator=(const DecompresorBucati&) = delete;

    // False (with eroare) when the decoder could not be made.
    bool Pregatit(std::string& eroare) const;

    // Begins a chunk; a chunk not finished is dropped.
    void Incepe(const BucataAsteptata& bucata);
    // Begins a frame made against referinta as its prefix (a patch's old file, or a chunk's
    // references joined), which must stay in place until Incheie; checked as a chunk.
    void IncepePatch(const BucataAsteptata& fisierNou, const char* referinta, std::size_t marimeReferinta);
    // The chunk's stored bytes, in any pieces. False with eroare on a fault: a damaged frame,
    // more bytes than the chunk's length, or bytes after the frame's end.
    bool Adauga(const char* date, std::size_t lungime, const FunctieIesire& laIesire, std::string& eroare);
    // Every stored byte of the chunk has been given: the frame must be complete and the length
    // and digest those of the index.
    bool Incheie(std::string& eroare);

private:
    struct Context;
    std::unique_ptr<Context> context_;
    BucataAsteptata bucata_;
    Sha256 sha_;
    long long iesiti_ = 0;
    bool cadruIncheiat_ = false;
    bool inCurs_ = false;
};

}  // namespace lansator
