/*
 * Writes and reads the five words that hand a run from a launcher to its helper. ArgumenteAjutor
 * and CitesteParametriAjutor must keep the same order and number of words.
 */
#include "aplicatie/ParametriAjutor.h"

#include <cerrno>
#include <cwchar>

#include "transport/winhttp/Utf8InUtf16.h"

namespace {

// A decimal number of at most 20 digits, nothing else.
bool Numar(const std::wstring& text, unsigned long long& valoare) {
    // wcstoull alone would accept leading spaces and a sign, turning "-1" into a huge value.
    // Twenty digits fit 18446744073709551615, the 64-bit maximum; a larger number of that length
    // is caught through errno.
    if (text.empty() || text.size() > 20 || text.find_first_not_of(L"0123456789") != std::wstring::npos) return false;
    wchar_t* sfarsit = nullptr;
    errno = 0;
    valoare = std::wcstoull(text.c_str(), &sfarsit, 10);
    return errno == 0 && sfarsit != nullptr && *sfarsit == L'\0';
}

}  // namespace

bool CitesteParametriAjutor(std::vector<std::wstring>& argumente, ParametriAjutor& parametri, std::string& eroare) {
    bool numit = false;
    // Searches everywhere, so a misplaced option is reported as an error instead of passing for an
    // ordinary start.
    for (const std::wstring& argument : argumente) numit = numit || argument == kOptiuneAjutor;
    if (!numit) return false;
    // With 7 arguments i is 2, and the two words before it remain for the front end.
    const std::size_t i = argumente.size() >= 5 ? argumente.size() - 5 : 0;
    unsigned long long id = 0, blocare = 0, teava = 0, mod = 0;
    // The size test comes first because the indexing relies on it. The id must fit a DWORD, or the
    // cast below would cut it.
    if (argumente.size() < 5 || argumente[i] != kOptiuneAjutor || !Numar(argumente[i + 1], id) || id == 0 ||
        id > 0xFFFFFFFFull || !Numar(argumente[i + 2], blocare) || !Numar(argumente[i + 3], teava) || teava == 0 ||
        !Numar(argumente[i + 4], mod) || mod > 1) {
        eroare = "parametri gresiti pentru " + lansator::Utf8DinW(kOptiuneAjutor);
        return false;
    }
    parametri.idParinte = static_cast<DWORD>(id);
    parametri.blocare = blocare;
    parametri.teava = teava;
    parametri.mod = mod == 1 ? lansator::ModRulare::Reparare : lansator::ModRulare::Actualizare;
    argumente.resize(i);
    return true;
}

std::wstring ArgumenteAjutor(const ParametriAjutor& parametri) {
    return std::wstring(kOptiuneAjutor) + L" " + std::to_wstring(parametri.idParinte) + L" " +
           std::to_wstring(parametri.blocare) + L" " + std::to_wstring(parametri.teava) + L" " +
           (parametri.mod == lansator::ModRulare::Reparare ? L"1" : L"0");
}
