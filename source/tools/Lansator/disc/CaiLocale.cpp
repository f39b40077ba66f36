/*
 * Converts paths between UTF-8 text and the native form, and reads a file's size and time from one
 * status query. The query has a variant for each platform, with wide characters on Windows so that
 * names outside the code page are reached too. MarimeFisier and TimpModificare each pick one value
 * from CitesteFapteFisier.
 */
#include "disc/CaiLocale.h"

#include <sys/stat.h>
#include <sys/types.h>

namespace lansator {
namespace {

constexpr std::int64_t kSecundeDeLa1970La2174 = 6437664000LL;
constexpr std::int64_t kNanosecunde = 1000000000LL;

// One status query through the C runtime: type, size and whole-second time since 1970 UTC.
#ifdef _WIN32
using InformatiiFisier = struct _stat64;
bool CitesteInformatii(const std::string& cale, InformatiiFisier& informatii) {
    return _wstat64(CaleDinUtf8(cale).c_str(), &informatii) == 0;
}
bool EsteFisierObisnuit(const InformatiiFisier& informatii) {
    return (informatii.st_mode & _S_IFMT) == _S_IFREG;
}
#else
using InformatiiFisier = struct stat;
bool CitesteInformatii(const std::string& cale, InformatiiFisier& informatii) {
    return stat(cale.c_str(), &informatii) == 0;
}
bool EsteFisierObisnuit(const InformatiiFisier& informatii) {
    return S_ISREG(informatii.st_mode);
}
#endif

}  // namespace

std::filesystem::path CaleDinUtf8(const std::string& text) {
    return std::filesystem::u8path(text);
}

std::string Utf8DinCale(const std::filesystem::path& cale) {
    return cale.u8string();
}

std::string CaleLocala(const std::string& radacina, const std::string& cale) {
    // Joining with an absolute cale would drop radacina, so cale has to be relative.
    return Utf8DinCale(CaleDinUtf8(radacina) / CaleDinUtf8(cale));
}

FapteFisier CitesteFapteFisier(const std::string& cale) {
    FapteFisier fapte;
    InformatiiFisier informatii{};
    if (!CitesteInformatii(cale, informatii)) return fapte;
    // A folder keeps marime at -1 but still gets its time below.
    if (EsteFisierObisnuit(informatii)) fapte.marime = static_cast<std::int64_t>(informatii.st_size);
    const std::int64_t secunde = static_cast<std::int64_t>(informatii.st_mtime);
    // Times before 2174 come out negative: 1,700,000,000 seconds give -4,737,664,000 x 10^9, which
    // still fits in 64 bits.
    fapte.timp = (secunde - kSecundeDeLa1970La2174) * kNanosecunde;
    return fapte;
}

std::int64_t MarimeFisier(const std::string& cale) {
    return CitesteFapteFisier(cale).marime;
}

std::int64_t TimpModificare(const std::string& cale) {
    return CitesteFapteFisier(cale).timp;
}

}  // namespace lansator
