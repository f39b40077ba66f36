#pragma once
// zstd frames made the way the publisher makes them, for the store's tests.
#include <zstd.h>

#include <string>

namespace lansator::teste {

// One frame of date.
inline std::string Comprima(const std::string& date, int nivel = 3) {
    ZSTD_CCtx* c = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(c, ZSTD_c_compressionLevel, nivel);
    std::string iesire(ZSTD_compressBound(date.size()), '\0');
    const std::size_t n = ZSTD_compress2(c, iesire.data(), iesire.size(), date.data(), date.size());
    ZSTD_freeCCtx(c);
    iesire.resize(ZSTD_isError(n) ? 0 : n);
    return iesire;
}

// A patch from vechi to nou as "zstd --long=27 --patch-from=vechi nou" writes it.
inline std::string Patch(const std::string& vechi, const std::string& nou) {
    ZSTD_CCtx* c = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(c, ZSTD_c_compressionLevel, 19);
    ZSTD_CCtx_setParameter(c, ZSTD_c_enableLongDistanceMatching, 1);
    ZSTD_CCtx_setParameter(c, ZSTD_c_windowLog, 27);
    ZSTD_CCtx_refPrefix(c, vechi.data(), vechi.size());
    std::string iesire(ZSTD_compressBound(nou.size()), '\0');
    const std::size_t n = ZSTD_compress2(c, iesire.data(), iesire.size(), nou.data(), nou.size());
    ZSTD_freeCCtx(c);
    iesire.resize(ZSTD_isError(n) ? 0 : n);
    return iesire;
}

}  // namespace lansator::teste
