/*
 * Folds only A to Z, byte by byte and whatever the locale, so UTF-8 bytes above 127 pass through
 * unchanged and must match exactly.
 */
#include "comun/Text.h"

namespace lansator {
namespace {

char LiteraMica(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string LaLitereMici(std::string text) {
    for (char& c : text) c = LiteraMica(c);
    return text;
}

bool EgalFaraMajuscule(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LiteraMica(a[i]) != LiteraMica(b[i])) return false;
    }
    return true;
}

}  // namespace lansator
