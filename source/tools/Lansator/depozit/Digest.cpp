/*
 * Converts SHA-256 digests between raw bytes and hexadecimal text, and hashes a memory block by
 * taking Sha256's hex result back through the same parser.
 */
#include "depozit/Digest.h"

#include "sha256/Sha256.h"

namespace lansator {
namespace {

// Returns 0 to 15, or -1 for a character that is not hexadecimal.
int ValoareHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

DigestSha256 DigestOcteti(const void* date, std::size_t lungime) {
    Sha256 hash;
    hash.Actualizeaza(date, lungime);
    DigestSha256 digest{};
    DigestDinHex(hash.HexFinal(), digest);
    return digest;
}

std::string HexDigest(const DigestSha256& digest) {
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    for (const unsigned char octet : digest) {
        // High half first: the byte 0xAB gives "ab".
        hex.push_back(kHex[octet >> 4]);
        hex.push_back(kHex[octet & 15]);
    }
    return hex;
}

bool DigestDinHex(const std::string& hex, DigestSha256& digest) {
    if (hex.size() != 2 * digest.size()) return false;
    // Filled apart from the caller's digest, so a bad character halfway leaves that one untouched.
    DigestSha256 nou{};
    for (std::size_t i = 0; i < nou.size(); ++i) {
        const int sus = ValoareHex(hex[2 * i]), jos = ValoareHex(hex[2 * i + 1]);
        if (sus < 0 || jos < 0) return false;
        // "3f" gives 3 * 16 + 15 = 63.
        nou[i] = static_cast<unsigned char>(sus * 16 + jos);
    }
    digest = nou;
    return true;
}

}  // namespace lansator
