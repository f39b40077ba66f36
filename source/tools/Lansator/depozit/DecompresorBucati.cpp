/*
 * Streams one chunk at a time through zstd, or straight through when it is stored, while counting
 * and hashing what comes out. The order is Incepe or IncepePatch, then Adauga for the bytes as
 * they arrive, then Incheie, which alone confirms length and digest. Output therefore reaches the
 * receiver before the chunk is proven good, and must not be relied on until Incheie returns true.
 */
#include "depozit/DecompresorBucati.h"

#include <zstd.h>

#include <vector>

#include "depozit/Zstd.h"

namespace lansator {

struct DecompresorBucati::Context {
    ContextDecomprimare dctx = ContextNouDecomprimare();
    std::vector<char> iesire;  // the bounded buffer: one zstd output block
};

DecompresorBucati::DecompresorBucati(int ferestraLogMaxima) : context_(std::make_unique<Context>()) {
    // A decoder that could not be created is not reported here: Pregatit tells it, and stored
    // chunks still work without one.
    if (context_->dctx) {
        ZSTD_DCtx_setParameter(context_->dctx.get(), ZSTD_d_windowLogMax, ferestraLogMaxima);
        context_->iesire.resize(ZSTD_DStreamOutSize());
    }
}

DecompresorBucati::~DecompresorBucati() = default;

bool DecompresorBucati::Pregatit(std::string& eroare) const {
    if (context_->dctx) return true;
    eroare = "zstd: nu pot crea decompresorul";
    return false;
}

void DecompresorBucati::Incepe(const BucataAsteptata& bucata) {
    bucata_ = bucata;
    sha_ = Sha256();
    iesiti_ = 0;
    cadruIncheiat_ = false;
    inCurs_ = true;
    // Only the session is reset: a half-read frame is dropped, while the window limit set in the
    // constructor stays.
    if (context_->dctx) ZSTD_DCtx_reset(context_->dctx.get(), ZSTD_reset_session_only);
}

void DecompresorBucati::IncepePatch(const BucataAsteptata& fisierNou, const char* referinta,
                                    std::size_t marimeReferinta) {
    Incepe(fisierNou);
    // Set whatever the caller's value, because a patch is a zstd frame and must go through the
    // decoder.
    bucata_.comprimata = true;
    // A prefix serves the next frame only.
    if (context_->dctx) ZSTD_DCtx_refPrefix(context_->dctx.get(), referinta, marimeReferinta);
}

bool DecompresorBucati::Adauga(const char* date, std::size_t lungime, const FunctieIesire& laIesire,
                               std::string& eroare) {
    const auto trimite = [&](const char* octeti, std::size_t marime) {
        // Checked before hashing and delivery, so no byte past the expected length leaves. With
        // marime 100 and 90 already out, a block of 20 exceeds the 10 left and fails.
        if (static_cast<long long>(marime) > bucata_.marime - iesiti_) {
            eroare = "bucata mai lunga decat " + std::to_string(bucata_.marime) + " de octeti";
            return false;
        }
        iesiti_ += static_cast<long long>(marime);
        sha_.Actualizeaza(octeti, marime);
        if (laIesire && !laIesire(octeti, marime)) {
            eroare = "oprit";
            return false;
        }
        return true;
    };
    if (!inCurs_) {
        eroare = "octeti in afara unei bucati";
        return false;
    }
    if (!bucata_.comprimata) return trimite(date, lungime);
    if (!Pregatit(eroare)) return false;
    // Comes before the end-of-frame check, so an empty piece after the frame's end is no error.
    if (lungime == 0) return true;
    if (cadruIncheiat_) {
        eroare = "octeti dupa sfarsitul cadrului zstd";
        return false;
    }
    ZSTD_inBuffer intrare{date, lungime, 0};
    for (;;) {
        ZSTD_outBuffer iesire{context_->iesire.data(), context_->iesire.size(), 0};
        const std::size_t rest = ZSTD_decompressStream(context_->dctx.get(), &iesire, &intrare);
        if (ZSTD_isError(rest)) {
            eroare = std::string("zstd: ") + ZSTD_getErrorName(rest);
            return false;
        }
        if (!trimite(context_->iesire.data(), iesire.pos)) return false;
        // Zero means the frame is fully decoded and flushed. Input left over in this piece fails
        // here; bytes in a later call are caught by cadruIncheiat_ above.
        if (rest == 0) {
            cadruIncheiat_ = true;
            if (intrare.pos == intrare.size) return true;
            eroare = "octeti dupa sfarsitul cadrului zstd";
            return false;
        }
        // A full output buffer may hide more output; otherwise the input is used up.
        if (intrare.pos == intrare.size && iesire.pos < iesire.size) return true;
    }
}

bool DecompresorBucati::Incheie(std::string& eroare) {
    if (!inCurs_) {
        eroare = "nicio bucata inceputa";
        return false;
    }
    // Cleared before the checks, so the chunk is closed even when one fails and Adauga refuses
    // bytes until the next begin.
    inCurs_ = false;
    if (bucata_.comprimata && !cadruIncheiat_) {
        eroare = "cadru zstd incomplet";
        return false;
    }
    // Adauga already stops longer output, so what is caught here is a chunk that ended short.
    if (iesiti_ != bucata_.marime) {
        eroare = "bucata de " + std::to_string(iesiti_) + " octeti in loc de " + std::to_string(bucata_.marime);
        return false;
    }
    // Compared as text: the expected digest must use the same letter case as HexFinal.
    const std::string sha = sha_.HexFinal();
    if (sha != bucata_.sha256) {
        eroare = "SHA-256 gresit al bucatii: " + sha + " in loc de " + bucata_.sha256;
        return false;
    }
    return true;
}

}  // namespace lansator
