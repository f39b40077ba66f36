#include "disc/Fisier.h"

#include <cerrno>
#include <cstdlib>

#include "disc/CauzaWindows.h"

namespace lansator {

bool Pozitioneaza(std::FILE* fisier, long long pozitie) {
#ifdef _WIN32
    return _fseeki64(fisier, pozitie, SEEK_SET) == 0;
#else
    return fseeko(fisier, static_cast<off_t>(pozitie), SEEK_SET) == 0;
#endif
}

#ifdef _WIN32
// The C library keeps the system's own code of its last failure in _doserrno; it maps more than
// a refused access to EACCES.
int CauzaEsecului(int errnoApel) {
    return errnoApel == EACCES && _doserrno != 0 ? CauzaDinCodWindows(_doserrno) : errnoApel;
}

int CauzaEsecului(const std::error_code& eroare) {
    if (eroare.category() == std::system_category()) return CauzaDinCodWindows(static_cast<unsigned long>(eroare.value()));
    return eroare == std::errc::permission_denied ? EACCES : eroare.value();
}
#else
int CauzaEsecului(int errnoApel) { return errnoApel; }

int CauzaEsecului(const std::error_code& eroare) {
    return eroare == std::errc::permission_denied ? EACCES : eroare.value();
}
#endif

}  // namespace lansator
