/*
 * Builds the store's relative paths from digests, so a name follows from content alone;
 * HexDigest's lower-case output fixes the spelling.
 */
#include "depozit/CaiDepozit.h"

namespace lansator {

std::string CalePachet(const DigestSha256& pachet) {
    return std::string(kDosarDepozit) + "/pachete/" + HexDigest(pachet) + ".pak";
}

std::string CaleIndex(const DigestSha256& index) { return std::string(kDosarDepozit) + "/index/" + HexDigest(index); }

std::string CalePetic(const DigestSha256& baza, const DigestSha256& tinta) {
    return std::string(kDosarDepozit) + "/petice/" + HexDigest(baza) + "-" + HexDigest(tinta);
}

}  // namespace lansator
