#pragma once
// zstd frames of known size: the store's chunks and its index. A frame is decoded only into a
// buffer of the size the index gives, so a hostile frame cannot make anything larger.
#include <cstddef>
#include <memory>
#include <string>

struct ZSTD_CCtx_s;
struct ZSTD_DCtx_s;

namespace lansator {

struct EliberareZstd {
    void operator()(ZSTD_CCtx_s* context) const;
    void operator()(ZSTD_DCtx_s* context) const;
};
// One per thread; reused from frame to frame. Empty when the library could not allocate one.
using ContextComprimare = std::unique_ptr<ZSTD_CCtx_s, EliberareZstd>;
using ContextDecomprimare = std::unique_ptr<ZSTD_DCtx_s, EliberareZstd>;
ContextComprimare ContextNouComprimare();
ContextDecomprimare ContextNouDecomprimare();

// The content size a frame's header announces. False when it names none or is no frame.
bool OctetiAnuntati(const void* date, std::size_t lungime, unsigned long long& octeti, std::string& eroare);

// One frame with its content size, at the given level. False only when the library fails.
bool ComprimaCadru(ZSTD_CCtx_s& context, const void* date, std::size_t lungime, int nivel, std::string& iesire,
                   std::string& eroare);

// Exactly one frame whose content is exactly `octeti` bytes; anything else is refused with
// eroare ("cadru zstd invalid: ...") and iesire unchanged.
bool DecomprimaCadru(ZSTD_DCtx_s& context, const void* date, std::size_t lungime, std::size_t octeti,
                     std::string& iesire, std::string& eroare);

}  // namespace lansator
