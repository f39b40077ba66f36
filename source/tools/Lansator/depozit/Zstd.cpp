/*
 * Turns the zstd library's one-shot calls into functions that return false and fill eroare on
 * failure, and assign their output only once the work has succeeded. Decompression first checks
 * the frame's extent and, through OctetiAnuntati, its announced size against the caller's numbers.
 * Contexts belong to the caller and are reset before each use, so no parameters carry over between
 * frames.
 */
#include "depozit/Zstd.h"

#include <zstd.h>

namespace lansator {
namespace {

bool Refuza(std::string& eroare, const std::string& motiv) {
    eroare = "cadru zstd invalid: " + motiv;
    return false;
}

}  // namespace

void EliberareZstd::operator()(ZSTD_CCtx_s* context) const { ZSTD_freeCCtx(context); }
void EliberareZstd::operator()(ZSTD_DCtx_s* context) const { ZSTD_freeDCtx(context); }

ContextComprimare ContextNouComprimare() { return ContextComprimare(ZSTD_createCCtx()); }
ContextDecomprimare ContextNouDecomprimare() { return ContextDecomprimare(ZSTD_createDCtx()); }

bool OctetiAnuntati(const void* date, std::size_t lungime, unsigned long long& octeti, std::string& eroare) {
    const unsigned long long anuntati = ZSTD_getFrameContentSize(date, lungime);
    // Both sentinels are huge unsigned values, so they must be ruled out before the number is used
    // as a size.
    if (anuntati == ZSTD_CONTENTSIZE_ERROR) return Refuza(eroare, "nu e un cadru zstd");
    if (anuntati == ZSTD_CONTENTSIZE_UNKNOWN) return Refuza(eroare, "cadrul nu isi anunta marimea");
    octeti = anuntati;
    return true;
}

bool ComprimaCadru(ZSTD_CCtx_s& context, const void* date, std::size_t lungime, int nivel, std::string& iesire,
                   std::string& eroare) {
    ZSTD_CCtx_reset(&context, ZSTD_reset_session_and_parameters);
    // The bound covers the worst case, since incompressible input comes out slightly larger than
    // it went in.
    std::string cadru(ZSTD_compressBound(lungime), '\0');
    const std::size_t scrisi = ZSTD_compressCCtx(&context, cadru.data(), cadru.size(), date, lungime, nivel);
    if (ZSTD_isError(scrisi)) {
        eroare = std::string("nu pot comprima: ") + ZSTD_getErrorName(scrisi);
        return false;
    }
    cadru.resize(scrisi);
    iesire = std::move(cadru);
    return true;
}

bool DecomprimaCadru(ZSTD_DCtx_s& context, const void* date, std::size_t lungime, std::size_t octeti,
                     std::string& iesire, std::string& eroare) {
    const std::size_t cadru = ZSTD_findFrameCompressedSize(date, lungime);
    if (ZSTD_isError(cadru)) return Refuza(eroare, ZSTD_getErrorName(cadru));
    // ZSTD_decompressDCtx would also decode further frames placed back to back; a 90-byte frame in
    // a 100-byte input stops here.
    if (cadru != lungime) return Refuza(eroare, "octeti dupa cadru");
    unsigned long long anuntati = 0;
    if (!OctetiAnuntati(date, lungime, anuntati, eroare)) return false;
    // Checked before the buffer is allocated: a frame announcing 5000 bytes when octeti is 4096 is
    // never decoded.
    if (anuntati != octeti)
        return Refuza(eroare, "continutul anuntat nu are " + std::to_string(octeti) + " octeti");
    std::string rezultat(octeti, '\0');
    ZSTD_DCtx_reset(&context, ZSTD_reset_session_and_parameters);
    const std::size_t scrisi = ZSTD_decompressDCtx(&context, rezultat.data(), rezultat.size(), date, lungime);
    if (ZSTD_isError(scrisi)) return Refuza(eroare, ZSTD_getErrorName(scrisi));
    if (scrisi != octeti) return Refuza(eroare, std::to_string(scrisi) + " octeti in loc de " + std::to_string(octeti));
    iesire = std::move(rezultat);
    return true;
}

}  // namespace lansator
