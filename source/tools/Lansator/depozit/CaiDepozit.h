#pragma once
// Where the store lives under the update host's /date base, and how the manifest names it.
#include <string>

#include "depozit/Digest.h"

namespace lansator {

// The manifest's top-level key: {"index": "depozit/index/<sha256>", "sha256": "...", "octeti": N}.
inline constexpr const char* kCheieDepozit = "depozit";
inline constexpr const char* kDosarDepozit = "depozit";

std::string CalePachet(const DigestSha256& pachet);                            // depozit/pachete/<sha256>.pak
std::string CaleIndex(const DigestSha256& index);                              // depozit/index/<sha256>
std::string CalePetic(const DigestSha256& baza, const DigestSha256& tinta);  // depozit/petice/<baza>-<tinta>

}  // namespace lansator
