#pragma once
// Local paths and file facts. Every caller that records or compares sizes, times or digests
// uses these, so that values recorded by one are equal to values computed later by another.
#include <cstdint>
#include <filesystem>
#include <string>

#include "comun/Text.h"

namespace lansator {

// Native path with the same characters as the UTF-8 text.
std::filesystem::path CaleDinUtf8(const std::string& text);
std::string Utf8DinCale(const std::filesystem::path& cale);

// The folder joined with a relative path with the platform's separator (a backslash on
// Windows); the relative part keeps its own "/" separators. An entry's: Manifest.h.
std::string CaleLocala(const std::string& radacina, const std::string& cale);

// The system's own answers, past any Disc (the engine asks its Disc::Fapte): for the tools and
// the checks. Size in bytes, or -1 when the path is not a regular file or cannot be queried.
std::int64_t MarimeFisier(const std::string& cale);

// MarimeFisier and TimpModificare from one status query.
struct FapteFisier {
    std::int64_t marime = -1;
    std::int64_t timp = -1;
};
FapteFisier CitesteFapteFisier(const std::string& cale);

// (whole seconds since 1970-01-01 UTC - 6,437,664,000) x 10^9, or -1 when it cannot be read.
std::int64_t TimpModificare(const std::string& cale);

}  // namespace lansator
