#pragma once
// A SHA-256 digest as its 32 bytes: the store names packs, chunks, indexes and patches by it.
#include <array>
#include <cstddef>
#include <string>

namespace lansator {

using DigestSha256 = std::array<unsigned char, 32>;

DigestSha256 DigestOcteti(const void* date, std::size_t lungime);

// 64 lower-case hexadecimal characters.
std::string HexDigest(const DigestSha256& digest);

// False (digest unchanged) unless hex is 64 hexadecimal characters of either case.
bool DigestDinHex(const std::string& hex, DigestSha256& digest);

}  // namespace lansator
