#pragma once
// Names as Windows compares them. NTFS keeps an upper-case table of the BMP ($UpCase) and takes
// two names for one file when their characters are equal after that table; ASCII folding alone
// misses "Ăx" beside "ăx".
#include <string>

namespace lansator {

// The code point upper-cased: ASCII a-z, and every one-to-one upper-case mapping of the BMP at
// or above U+00C0 (Latin-1 Supplement, Latin Extended-A/B, IPA, Greek, Cyrillic, Armenian,
// Georgian, Latin and Greek Extended, Roman numerals, circled and fullwidth letters, ...).
// Everything else, the supplementary planes included, is returned as it is.
char32_t MajusculaWindows(char32_t cod);

// The key under which two paths name the same file on Windows: the UTF-8 text with each code
// point through MajusculaWindows. Bytes that are not UTF-8 are kept as they are.
std::string CheieNumeWindows(const std::string& utf8);

}  // namespace lansator
