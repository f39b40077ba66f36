#pragma once
// What Disc needs from the operating system, one definition per system: DiscPosix.cpp here,
// platforma/DiscWindows.cpp on Windows.
#include <cstdio>
#include <string>
#include <system_error>

#include "disc/CaiLocale.h"
#include "disc/Fisier.h"

namespace lansator {

Fisier DeschideFisierSistem(const std::string& cale, const char* mod);
FapteFisier FapteFisierSistem(const std::string& cale);

// Makes the bytes of the closed file at cale durable; errno-style code on failure.
bool GolesteFisierul(const std::string& cale, int& codSistem);
// Makes the bytes of an open file whose stdio buffer is already empty durable.
bool GolesteFisierulDeschis(std::FILE* fisier, int& codSistem);
// Makes the names in the folder durable.
bool GolesteDosarul(const std::string& dosar, std::error_code& eroare);
// Renames the open file din over in, replacing it: on Windows through its handle when it was
// opened with DELETE access, by name otherwise.
bool RedenumesteFisierDeschis(std::FILE* fisier, const std::string& din, const std::string& in,
                              std::error_code& eroare);
// Renames din over in, replacing it, and returns once the new name is durable.
bool MutaCuScriereDirecta(const std::string& din, const std::string& in, std::error_code& eroare);

}  // namespace lansator
