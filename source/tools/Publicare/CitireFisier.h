#pragma once
// Whole small files (rules, manifests) read into memory.
#include <string>

namespace publicare {

// False when the path is not a readable regular file; text is then unchanged.
bool CitesteFisier(const std::string& cale, std::string& text);

}  // namespace publicare
