#pragma once
// C stdio files opened by UTF-8 path (wide names on Windows), closed by their owner.
#include <cstdio>
#include <memory>
#include <string>

namespace lansator {

struct InchideFisier {
    void operator()(std::FILE* fisier) const noexcept {
        if (fisier != nullptr) std::fclose(fisier);
    }
};

// Empty after a failed open; errno then tells why.
using Fisier = std::unique_ptr<std::FILE, InchideFisier>;

// mod is an fopen mode such as "rb", "r+b" or "wb".
Fisier DeschideFisier(const std::string& cale, const char* mod);

// Seeks to a 64-bit offset from the start, also where long is 32 bits.
bool Pozitioneaza(std::FILE* fisier, long long pozitie);

}  // namespace lansator
