#include <atomic>

#include "sha256/Sha256Compresie.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace lansator::detaliu {

namespace {

std::atomic<bool> doarPortabil{false};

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

void FolosestePortabil(bool portabil) { doarPortabil.store(portabil, std::memory_order_relaxed); }

void Comprima(std::uint32_t stare[8], const std::uint8_t* date, std::size_t blocuri) {
    static const FunctieCompresie aleasa = AlegeCompresia();
    const FunctieCompresie functie = doarPortabil.load(std::memory_order_relaxed) ? ComprimaPortabil : aleasa;
    functie(stare, date, blocuri);
}

}  // namespace lansator::detaliu
