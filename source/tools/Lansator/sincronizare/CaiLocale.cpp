/*
 * Turns UTF-8 path strings into std::filesystem paths and back, and reads the size and
 * modification time of local files. Text goes through CaleDinUtf8 before it reaches a wide Windows
 * call, so names outside the system code page survive. Both file queries answer failure with -1
 * instead of throwing, and the case helpers fold ASCII letters only.
 */
#include "sincronizare/CaiLocale.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <system_error>

#include "sincronizare/Manifest.h"

namespace lansator {
namespace {

constexpr std::int64_t kSecundeDeLa1970La2174 = 6437664000LL;
constexpr std::int64_t kNanosecunde = 1000000000LL;

// Leaves bytes above 127 alone, so UTF-8 sequences stay intact and the locale has no say; accented
// letters in different cases therefore stay different.
char LiteraMica(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::filesystem::path CaleDinUtf8(const std::string& text) {
    return std::filesystem::u8path(text);
}

std::string Utf8DinCale(const std::filesystem::path& cale) {
    return cale.u8string();
}

std::string CaleLocala(const std::string& radacina, const std::string& cale) {
    return Utf8DinCale(CaleDinUtf8(radacina) / CaleDinUtf8(cale));
}

std::string CaleLocala(const std::string& radacina, const IntrareManifest& intrare) {
    return CaleLocala(radacina, intrare.cale);
}

// An empty file gives 0; a missing path, a folder or a failed query gives -1, so test for a
// negative result, not for zero.
std::int64_t MarimeFisier(const std::string& cale) {
    std::error_code eroare;
    const std::filesystem::path p = CaleDinUtf8(cale);
    const std::filesystem::file_status stare = std::filesystem::status(p, eroare);
    if (eroare || !std::filesystem::is_regular_file(stare)) return -1;
    const std::uintmax_t marime = std::filesystem::file_size(p, eroare);
    if (eroare) return -1;
    return static_cast<std::int64_t>(marime);
}

std::int64_t TimpModificare(const std::string& cale) {
    // The C runtime's stat gives whole seconds since 1970 UTC on both platforms.
#ifdef _WIN32
    struct _stat64 informatii {};
    if (_wstat64(CaleDinUtf8(cale).c_str(), &informatii) != 0) return -1;
#else
    struct stat informatii {};
    if (stat(cale.c_str(), &informatii) != 0) return -1;
#endif
    const std::int64_t secunde = static_cast<std::int64_t>(informatii.st_mtime);
    // Counts nanoseconds from 2174, so present-day times are negative: st_mtime 0 gives
    // -6437664000000000000, which still fits 64 bits. Real results are multiples of 1000000000 and
    // cannot be mistaken for the -1 of a failure.
    return (secunde - kSecundeDeLa1970La2174) * kNanosecunde;
}

std::string LaLitereMici(std::string text) {
    for (char& c : text) c = LiteraMica(c);
    return text;
}

bool EgalFaraMajuscule(const std::string& a, const std::string& b) {
    // Equal sizes also keep b[i] within range in the loop.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LiteraMica(a[i]) != LiteraMica(b[i])) return false;
    }
    return true;
}

}  // namespace lansator
