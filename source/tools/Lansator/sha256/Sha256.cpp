/*
 * Computes SHA-256 over data arriving in pieces of any size. Actualizeaza compresses full 64-byte
 * blocks and keeps the remainder in bloc_, HexFinal pads that remainder and formats the state, and
 * the text and file helpers each run one context through both.
 */
#include "sha256/Sha256.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "disc/Fisier.h"
#include "sha256/Sha256Compresie.h"

namespace lansator {

Sha256::Sha256() : Sha256(detaliu::CompresiaAleasa()) {}

Sha256::Sha256(FunctieCompresie compresie)
    : stare_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19},
      octeti_(0),
      bloc_{},
      inBloc_(0),
      compresie_(compresie) {}

void Sha256::Actualizeaza(const void* date, std::size_t lungime) {
    // Returning here keeps a null pointer with length 0 away from memcpy.
    if (lungime == 0) return;
    const auto* octeti = static_cast<const std::uint8_t*>(date);
    octeti_ += lungime;
    if (inBloc_ > 0) {
        // Tops up the partial block first. With 10 bytes waiting and 100 arriving, 54 complete the
        // block and the other 46 end up in bloc_.
        const std::size_t completare = lungime < 64 - inBloc_ ? lungime : 64 - inBloc_;
        std::memcpy(bloc_ + inBloc_, octeti, completare);
        inBloc_ += completare;
        octeti += completare;
        lungime -= completare;
        if (inBloc_ < 64) return;
        compresie_(stare_, bloc_, 1);
        inBloc_ = 0;
    }
    // Whole blocks are compressed straight from the caller's buffer.
    const std::size_t blocuri = lungime / 64;
    if (blocuri > 0) {
        compresie_(stare_, octeti, blocuri);
        octeti += blocuri * 64;
        lungime -= blocuri * 64;
    }
    std::memcpy(bloc_, octeti, lungime);
    // Always below 64 here, so HexFinal has room for its 0x80 byte.
    inBloc_ = lungime;
}

std::string Sha256::HexFinal() {
    const std::uint64_t biti = octeti_ * 8;
    bloc_[inBloc_++] = 0x80;
    // The last 8 bytes of the final block hold the bit length. With 55 bytes waiting, the marker
    // makes 56 and all fits; with 56 it makes 57, so this block is zero-filled and compressed, and
    // the length goes into another.
    if (inBloc_ > 56) {
        std::memset(bloc_ + inBloc_, 0, 64 - inBloc_);
        compresie_(stare_, bloc_, 1);
        inBloc_ = 0;
    }
    std::memset(bloc_ + inBloc_, 0, 56 - inBloc_);
    for (int i = 0; i < 8; ++i) bloc_[56 + i] = static_cast<std::uint8_t>(biti >> (56 - 8 * i));
    compresie_(stare_, bloc_, 1);
    inBloc_ = 0;

    static const char cifre[] = "0123456789abcdef";
    std::string hex(64, '0');
    for (int i = 0; i < 32; ++i) {
        // Takes each state word from its high byte down: i = 5 reads stare_[1] shifted right by
        // 16.
        const auto octet = static_cast<std::uint8_t>(stare_[i / 4] >> (24 - 8 * (i % 4)));
        hex[2 * i] = cifre[octet >> 4];
        hex[2 * i + 1] = cifre[octet & 15];
    }
    return hex;
}

std::string Sha256Text(const std::string& octeti) {
    Sha256 hash;
    hash.Actualizeaza(octeti.data(), octeti.size());
    return hash.HexFinal();
}

bool Sha256Fisier(Disc& disc, const std::string& cale, std::string& hex) {
    return Sha256Fisier(disc, cale, hex, nullptr);
}

bool Sha256Fisier(Disc& disc, const std::string& cale, std::string& hex, const std::function<bool()>& continua) {
    const Fisier fisier = disc.Deschide(cale, "rb");
    if (!fisier) return false;
    // One 1 MiB buffer per thread, reused: zero-filling a fresh one for each of thousands of
    // small files would cost more than hashing them.
    thread_local std::vector<unsigned char> tampon(1048576);
    Sha256 context;
    std::size_t citit;
    for (;;) {
        if (continua && !continua()) return false;
        citit = std::fread(tampon.data(), 1, tampon.size(), fisier.get());
        // A short read does not end the loop, only an empty one; the checks below then tell
        // end-of-file from failure.
        if (citit == 0) break;
        context.Actualizeaza(tampon.data(), citit);
    }
    // A directory opened on POSIX fails its first read: an error, not end-of-file.
    if (std::ferror(fisier.get()) != 0 || std::feof(fisier.get()) == 0) return false;
    hex = context.HexFinal();
    return true;
}

}  // namespace lansator
