#pragma once
// C stdio files opened by UTF-8 path (wide names on Windows), closed by their owner.
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

namespace lansator {

struct InchideFisier {
    void operator()(std::FILE* fisier) const noexcept {
        if (fisier != nullptr) std::fclose(fisier);
    }
};

// Empty after a failed open; errno then tells why.
using Fisier = std::unique_ptr<std::FILE, InchideFisier>;

// Seeks to a 64-bit offset from the start, also where long is 32 bits.
bool Pozitioneaza(std::FILE* fisier, long long pozitie);

// errno-style cause of a file call that just failed: give it the errno of an fopen, fwrite or
// fclose, or the error_code of a filesystem call. Windows reports a file held open or locked by
// another program much as a refused permission (EACCES); its own code is read through
// CauzaDinCodWindows, so that EACCES means only a refusal that more rights could overcome.
int CauzaEsecului(int errnoApel);
int CauzaEsecului(const std::error_code& eroare);

}  // namespace lansator
