#pragma once
// ASCII case for names the network and the manifest compare: host names, paths, digests.
#include <string>

namespace lansator {

std::string LaLitereMici(std::string text);
bool EgalFaraMajuscule(const std::string& a, const std::string& b);

}  // namespace lansator
