#pragma once
// Internal to the SHA-256 context: compression of whole 64-byte blocks and the choice,
// made once at run time, between the x86 SHA extensions and the portable code.
#include <cstddef>
#include <cstdint>

namespace lansator::detaliu {

// The 64 round constants of FIPS 180-4, 16-byte aligned for vector loads.
alignas(16) extern const std::uint32_t kConstanteRunda[64];

// Compresses `blocuri` consecutive 64-byte blocks from `date` (any alignment) into `stare`.
using FunctieCompresie = void (*)(std::uint32_t stare[8], const std::uint8_t* date, std::size_t blocuri);

void ComprimaPortabil(std::uint32_t stare[8], const std::uint8_t* date, std::size_t blocuri);
#if defined(__i386__) || defined(__x86_64__)
void ComprimaHardware(std::uint32_t stare[8], const std::uint8_t* date, std::size_t blocuri);
#endif

// True when the processor has the SHA extensions with SSSE3 and SSE4.1.
bool AreShaHardware();

// The code chosen at run time for this processor.
FunctieCompresie CompresiaAleasa();

}  // namespace lansator::detaliu
