#pragma once
// Patches between two versions of a file: one zstd frame of the new version that uses the old one
// as its reference prefix (what `zstd --patch-from` writes), with a window spanning both.
#include <cstddef>
#include <string>

#include "depozit/Zstd.h"

namespace lansator {

// Both versions at most kOctetiMaximPetic bytes. False only when the library fails.
bool ComprimaPetic(ZSTD_CCtx_s& context, const std::string& vechi, const std::string& nou, int nivel,
                   std::string& petic, std::string& eroare);

// The new version, exactly `octeti` bytes (at most kOctetiMaximPetic), from the old one and the
// patch; a window above kFereastraPetic is refused. On false iesire is unchanged.
bool AplicaPetic(ZSTD_DCtx_s& context, const std::string& vechi, const std::string& petic, std::size_t octeti,
                 std::string& iesire, std::string& eroare);

}  // namespace lansator
