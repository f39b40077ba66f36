/*
 * Opens C stdio files by UTF-8 path and seeks in them with 64-bit offsets, choosing the Windows or
 * POSIX call at compile time.
 */
#include "sincronizare/Fisier.h"

#include "sincronizare/CaiLocale.h"

namespace lansator {

Fisier DeschideFisier(const std::string& cale, const char* mod) {
#ifdef _WIN32
    // Widening char by char is enough because fopen modes are plain ASCII.
    const std::wstring modLat(mod, mod + std::char_traits<char>::length(mod));
    return Fisier(_wfopen(CaleDinUtf8(cale).c_str(), modLat.c_str()));
#else
    return Fisier(std::fopen(cale.c_str(), mod));
#endif
}

bool Pozitioneaza(std::FILE* fisier, long long pozitie) {
#ifdef _WIN32
    return _fseeki64(fisier, pozitie, SEEK_SET) == 0;
#else
    return fseeko(fisier, static_cast<off_t>(pozitie), SEEK_SET) == 0;
#endif
}

}  // namespace lansator
