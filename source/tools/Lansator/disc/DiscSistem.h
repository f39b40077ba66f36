#pragma once
// What Disc needs from the operating system, one definition per system: DiscPosix.cpp here,
// platforma/DiscWindows.cpp on Windows.
#include <cstdio>
#include <string>
#include <system_error>

#include "disc/CaiLocale.h"
#include "disc/Fisier.h"
#include "disc/RefuzInlocuire.h"

namespace lansator {

// What stood in place of a file opened for writing.
enum class Legatura {
    Niciuna,
    Stergibila,    // a link or second name whose removal leaves the file it leads to as it is
    Nestergibila,  // one that every call on its name would pass on to that file (Wine shows a
                   // Unix symbolic link to a file as the file itself)
    PeDrum,        // a plain file, reached through a link among the folders under radacina
};

// "rb" opens as the C library does. The write modes ("wb", "r+b", "ab") follow no link and touch
// nothing before the opened file is known to be a plain file with a single name, reached by its
// own entry in its folder, and, when radacina is not empty, whose real path is radacina's own
// followed by cale's part under it; otherwise it is closed untouched, the result is empty and
// legatura says what it was. nou: the name must not exist yet (the file is made anew).
Fisier DeschideFisierSistem(const std::string& cale, const char* mod, bool nou, const std::string& radacina,
                            Legatura& legatura);

// No folder that exists below radacina down to cale (included) is a link; radacina itself may be.
bool DrumFaraLegaturi(const std::string& radacina, const std::string& cale);

bool DoarCitireSistem(const std::string& cale);
bool SeteazaDoarCitireSistem(const std::string& cale, bool doarCitire);
ProbaInlocuire ProbeazaTintaSistem(const std::string& cale);
// Whether another program holds tinta open so that it cannot be replaced or removed now. Asks
// without changing anything; false where the system replaces open files (POSIX) or cannot tell.
bool TintaTinutaDeschisa(const std::string& tinta);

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
