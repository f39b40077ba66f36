// Portable block compression: the 64 rounds unrolled over rotating register names, the
// message schedule kept in a 16-word ring.
#include "sha256/Sha256Compresie.h"

namespace lansator::detaliu {

alignas(16) const std::uint32_t kConstanteRunda[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

namespace {

inline std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

inline std::uint32_t CitesteBigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// One round; the caller rotates the roles of the eight words instead of moving them.
inline void Runda(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t& d, std::uint32_t e,
                  std::uint32_t f, std::uint32_t g, std::uint32_t& h, std::uint32_t kw) {
    h += (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + (g ^ (e & (f ^ g))) + kw;
    d += h;
    // Maj(a, b, c) in the form whose b ^ c is the previous round's a ^ b.
    h += (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + (((a ^ b) & (b ^ c)) ^ b);
}

// W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16], in place in the ring. The schedule is
// off the rounds' dependency chain, so its sigmas use the nested form with fewer operations.
inline std::uint32_t Extinde(std::uint32_t w[16], int i) {
    const std::uint32_t w2 = w[(i + 14) & 15];
    const std::uint32_t w15 = w[(i + 1) & 15];
    w[i] += (Rotr(Rotr(w2, 2) ^ w2, 17) ^ (w2 >> 10)) + w[(i + 9) & 15] +
            (Rotr(Rotr(w15, 11) ^ w15, 7) ^ (w15 >> 3));
    return w[i];
}

// Sixteen rounds starting at round j; the schedule words come from `cuvant(i)`.
template <typename Cuvant>
inline void SaisprezeceRunde(std::uint32_t s[8], int j, Cuvant cuvant) {
    const std::uint32_t* k = kConstanteRunda + j;
    Runda(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], k[0] + cuvant(0));
    Runda(s[7], s[0], s[1], s[2], s[3], s[4], s[5], s[6], k[1] + cuvant(1));
    Runda(s[6], s[7], s[0], s[1], s[2], s[3], s[4], s[5], k[2] + cuvant(2));
    Runda(s[5], s[6], s[7], s[0], s[1], s[2], s[3], s[4], k[3] + cuvant(3));
    Runda(s[4], s[5], s[6], s[7], s[0], s[1], s[2], s[3], k[4] + cuvant(4));
    Runda(s[3], s[4], s[5], s[6], s[7], s[0], s[1], s[2], k[5] + cuvant(5));
    Runda(s[2], s[3], s[4], s[5], s[6], s[7], s[0], s[1], k[6] + cuvant(6));
    Runda(s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[0], k[7] + cuvant(7));
    Runda(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], k[8] + cuvant(8));
    Runda(s[7], s[0], s[1], s[2], s[3], s[4], s[5], s[6], k[9] + cuvant(9));
    Runda(s[6], s[7], s[0], s[1], s[2], s[3], s[4], s[5], k[10] + cuvant(10));
    Runda(s[5], s[6], s[7], s[0], s[1], s[2], s[3], s[4], k[11] + cuvant(11));
    Runda(s[4], s[5], s[6], s[7], s[0], s[1], s[2], s[3], k[12] + cuvant(12));
    Runda(s[3], s[4], s[5], s[6], s[7], s[0], s[1], s[2], k[13] + cuvant(13));
    Runda(s[2], s[3], s[4], s[5], s[6], s[7], s[0], s[1], k[14] + cuvant(14));
    Runda(s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[0], k[15] + cuvant(15));
}

}  // namespace

void ComprimaPortabil(std::uint32_t stare[8], const std::uint8_t* date, std::size_t blocuri) {
    for (; blocuri > 0; --blocuri, date += 64) {
        std::uint32_t s[8];
        for (int i = 0; i < 8; ++i) s[i] = stare[i];
        std::uint32_t w[16];
        SaisprezeceRunde(s, 0, [&](int i) { return w[i] = CitesteBigEndian(date + 4 * i); });
        for (int j = 16; j < 64; j += 16) SaisprezeceRunde(s, j, [&](int i) { return Extinde(w, i); });
        for (int i = 0; i < 8; ++i) stare[i] += s[i];
    }
}

}  // namespace lansator::detaliu
