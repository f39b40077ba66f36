/*
 * Chooses the block compression by asking the processor through CPUID; builds for other
 * architectures get the portable code.
 */
#include "sha256/Sha256Compresie.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace lansator::detaliu {

namespace {

FunctieCompresie AlegeCompresia() {
#if defined(__i386__) || defined(__x86_64__)
    if (AreShaHardware()) return ComprimaHardware;
#endif
    return ComprimaPortabil;
}

}  // namespace

bool AreShaHardware() {
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // Leaf 7, which carries the SHA bit, may be read only if the processor reports it.
    if (__get_cpuid_max(0, nullptr) < 7) return false;
    __cpuid(1, eax, ebx, ecx, edx);
    const bool ssse3 = (ecx & bit_SSSE3) != 0;
    const bool sse41 = (ecx & bit_SSE4_1) != 0;
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    const bool sha = (ebx & (1u << 29)) != 0;
    return ssse3 && sse41 && sha;
#else
    return false;
#endif
}

FunctieCompresie CompresiaAleasa() {
    // Initialised once, even when several threads make the first call together.
    static const FunctieCompresie aleasa = AlegeCompresia();
    return aleasa;
}

}  // namespace lansator::detaliu
