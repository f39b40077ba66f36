/*
 * Makes and applies patches as single zstd frames that refer to the old version as their prefix.
 * Both functions limit the sizes, reset the context they are given, set parameters, refer to the
 * prefix and then run one frame; the order matters, since the reset drops earlier settings and the
 * prefix serves the next frame only. Each works in a local buffer and moves it to the caller's
 * string on success, so a failure leaves that string as it was.
 */
#include "depozit/Petic.h"

#include <zstd.h>

#include "depozit/IndexDepozit.h"

namespace lansator {
namespace {

bool EsecZstd(std::string& eroare, const char* operatie, std::size_t cod) {
    eroare = std::string(operatie) + ": " + ZSTD_getErrorName(cod);
    return false;
}

// The smallest power of two covering both versions, as `--patch-from` picks it.
int FereastraPentru(std::size_t octeti) {
    // Sizes adding up to 3,000,000 bytes get 22, as 2^21 is 2,097,152 and 2^22 is 4,194,304.
    // Stopping at kFereastraPetic loses nothing, because two versions of 128 MiB make exactly
    // 2^28.
    int fereastra = 10;  // the format's smallest window
    while (fereastra < static_cast<int>(kFereastraPetic) && (std::size_t{1} << fereastra) < octeti) ++fereastra;
    return fereastra;
}

}  // namespace

bool ComprimaPetic(ZSTD_CCtx_s& context, const std::string& vechi, const std::string& nou, int nivel,
                   std::string& petic, std::string& eroare) {
    if (vechi.size() > kOctetiMaximPetic || nou.size() > kOctetiMaximPetic) {
        eroare = "nu pot face un petic peste " + std::to_string(kOctetiMaximPetic) + " octeti";
        return false;
    }
    ZSTD_CCtx_reset(&context, ZSTD_reset_session_and_parameters);
    std::size_t cod = ZSTD_CCtx_setParameter(&context, ZSTD_c_compressionLevel, nivel);
    if (!ZSTD_isError(cod))
        cod = ZSTD_CCtx_setParameter(&context, ZSTD_c_windowLog, FereastraPentru(vechi.size() + nou.size()));
    if (!ZSTD_isError(cod)) cod = ZSTD_CCtx_setParameter(&context, ZSTD_c_enableLongDistanceMatching, 1);
    // zstd keeps the pointer without copying, so vechi must stay unchanged until ZSTD_compress2
    // returns.
    if (!ZSTD_isError(cod)) cod = ZSTD_CCtx_refPrefix(&context, vechi.data(), vechi.size());
    if (ZSTD_isError(cod)) return EsecZstd(eroare, "nu pot pregati peticul", cod);
    // Room for the worst case, so the frame can't fail for lack of space.
    std::string cadru(ZSTD_compressBound(nou.size()), '\0');
    const std::size_t scrisi = ZSTD_compress2(&context, cadru.data(), cadru.size(), nou.data(), nou.size());
    if (ZSTD_isError(scrisi)) return EsecZstd(eroare, "nu pot face peticul", scrisi);
    cadru.resize(scrisi);
    petic = std::move(cadru);
    return true;
}

bool AplicaPetic(ZSTD_DCtx_s& context, const std::string& vechi, const std::string& petic, std::size_t octeti,
                 std::string& iesire, std::string& eroare) {
    if (octeti > kOctetiMaximPetic || vechi.size() > kOctetiMaximPetic) {
        eroare = "petic invalid: fisier peste " + std::to_string(kOctetiMaximPetic) + " octeti";
        return false;
    }
    ZSTD_DCtx_reset(&context, ZSTD_reset_session_and_parameters);
    // zstd's default limit for streaming is 27, which would refuse the patches with the largest
    // window.
    std::size_t cod = ZSTD_DCtx_setParameter(&context, ZSTD_d_windowLogMax, static_cast<int>(kFereastraPetic));
    if (!ZSTD_isError(cod)) cod = ZSTD_DCtx_refPrefix(&context, vechi.data(), vechi.size());
    if (ZSTD_isError(cod)) return EsecZstd(eroare, "petic invalid", cod);
    std::string rezultat(octeti, '\0');
    ZSTD_inBuffer intrare{petic.data(), petic.size(), 0};
    ZSTD_outBuffer tinta{rezultat.data(), rezultat.size(), 0};
    // Streaming into a buffer of the announced size: a frame that would write more stops with
    // output left over, never grows anything.
    std::size_t ramas = 0;
    for (;;) {
        const std::size_t intrat = intrare.pos, iesit = tinta.pos;
        ramas = ZSTD_decompressStream(&context, &tinta, &intrare);
        if (ZSTD_isError(ramas)) return EsecZstd(eroare, "petic invalid", ramas);
        // Zero means the frame is complete. No progress on either side means the patch is cut
        // short or the buffer is full, and another call would not change that.
        if (ramas == 0 || (intrare.pos == intrat && tinta.pos == iesit)) break;
    }
    // With 100 bytes expected, a frame of 120 stops with ramas nonzero, one of 80 ends at
    // tinta.pos 80, and bytes after the frame leave intrare.pos short of the size.
    if (ramas != 0 || intrare.pos != intrare.size || tinta.pos != tinta.size) {
        eroare = "petic invalid: nu da exact " + std::to_string(octeti) + " octeti";
        return false;
    }
    iesire = std::move(rezultat);
    return true;
}

}  // namespace lansator
