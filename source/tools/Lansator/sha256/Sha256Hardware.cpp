// Block compression with the x86 SHA extensions. Only this file's functions use them, through
// target attributes, so the rest of the program needs no special compiler flags.
#include "sha256/Sha256Compresie.h"

#if defined(__i386__) || defined(__x86_64__)

#include <immintrin.h>

#define LANSATOR_SHA_NI __attribute__((target("sha,sse4.1,ssse3")))

namespace lansator::detaliu {

namespace {

// Four rounds: the schedule words plus their constants, two rounds per instruction.
LANSATOR_SHA_NI inline __attribute__((always_inline)) void PatruRunde(__m128i& abef, __m128i& cdgh,
                                                                       __m128i w, int runda) {
    const __m128i kw = _mm_add_epi32(
        w, _mm_load_si128(reinterpret_cast<const __m128i*>(kConstanteRunda + runda)));
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, kw);
    abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(kw, 0x0E));
}

// The next four schedule words from the previous sixteen.
LANSATOR_SHA_NI inline __attribute__((always_inline)) __m128i Urmatoarele(__m128i w0, __m128i w1,
                                                                           __m128i w2, __m128i w3) {
    const __m128i t = _mm_add_epi32(_mm_sha256msg1_epu32(w0, w1), _mm_alignr_epi8(w3, w2, 4));
    return _mm_sha256msg2_epu32(t, w3);
}

LANSATOR_SHA_NI inline __attribute__((always_inline)) __m128i CitesteCuvinte(const std::uint8_t* p,
                                                                              __m128i ordine) {
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), ordine);
}

}  // namespace

// The 32-bit Windows ABI only promises a 4-byte aligned stack: realign it so that any
// 16-byte spill of a vector register is safe.
LANSATOR_SHA_NI __attribute__((force_align_arg_pointer)) void ComprimaHardware(std::uint32_t stare[8],
                                                                               const std::uint8_t* date,
                                                                               std::size_t blocuri) {
    const __m128i ordine = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);

    // The instructions keep the state as {A,B,E,F} and {C,D,G,H}.
    const auto* cuvinte = reinterpret_cast<const __m128i*>(stare);
    const __m128i dcba = _mm_shuffle_epi32(_mm_loadu_si128(cuvinte), 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(cuvinte + 1), 0x1B);
    __m128i abef = _mm_alignr_epi8(dcba, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, dcba, 0xF0);

    for (; blocuri > 0; --blocuri, date += 64) {
        const __m128i abefInainte = abef;
        const __m128i cdghInainte = cdgh;

        __m128i w0 = CitesteCuvinte(date, ordine);
        __m128i w1 = CitesteCuvinte(date + 16, ordine);
        __m128i w2 = CitesteCuvinte(date + 32, ordine);
        __m128i w3 = CitesteCuvinte(date + 48, ordine);
        PatruRunde(abef, cdgh, w0, 0);
        PatruRunde(abef, cdgh, w1, 4);
        PatruRunde(abef, cdgh, w2, 8);
        PatruRunde(abef, cdgh, w3, 12);
        for (int runda = 16; runda < 64; runda += 16) {
            w0 = Urmatoarele(w0, w1, w2, w3);
            PatruRunde(abef, cdgh, w0, runda);
            w1 = Urmatoarele(w1, w2, w3, w0);
            PatruRunde(abef, cdgh, w1, runda + 4);
            w2 = Urmatoarele(w2, w3, w0, w1);
            PatruRunde(abef, cdgh, w2, runda + 8);
            w3 = Urmatoarele(w3, w0, w1, w2);
            PatruRunde(abef, cdgh, w3, runda + 12);
        }

        abef = _mm_add_epi32(abef, abefInainte);
        cdgh = _mm_add_epi32(cdgh, cdghInainte);
    }

    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(stare), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(stare + 4), _mm_alignr_epi8(dchg, feba, 8));
}

}  // namespace lansator::detaliu

#endif
