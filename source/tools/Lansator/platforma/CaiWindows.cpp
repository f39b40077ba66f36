/*
 * Moves Windows paths between their plain, "\\?\" prefixed, long-name and 8.3 forms, and reads the
 * program's own path. The conversions pass through CaleLunga before asking the system, so long
 * input is accepted, and FaraPrefix takes the added prefix off the result. A conversion that fails
 * returns its input, so a caller cannot tell failure from a path that needed no change.
 */
#include "platforma/CaiWindows.h"

namespace {
template <typename Text>
Text Parinte(const Text& cale, const typename Text::value_type* separatori) {
    const auto pozitie = cale.find_last_of(separatori);
    if (pozitie == Text::npos) return Text(1, '.');
    return cale.substr(0, pozitie);
}
}  // namespace

std::string DosarParinte(const std::string& cale) { return Parinte(cale, "\\/"); }
std::wstring DosarParinte(const std::wstring& cale) { return Parinte(cale, L"\\/"); }

namespace {

// The UNC form is tested first because it also begins with "\\?\". "\\?\UNC\srv\d" loses 8
// characters and gets "\\" back, giving "\\srv\d"; "\\?\C:\d" just loses 4.
std::wstring FaraPrefix(const std::wstring& cale) {
    if (cale.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + cale.substr(8);
    if (cale.rfind(L"\\\\?\\", 0) == 0) return cale.substr(4);
    return cale;
}

// The path as GetLongPathNameW or GetShortPathNameW gives it (without a prefix it did not
// have); cale when the call fails.
template <typename Conversie>
std::wstring Convertita(const std::wstring& cale, Conversie conversie) {
    const std::wstring intrare = CaleLunga(cale);
    const DWORD marime = conversie(intrare.c_str(), nullptr, 0);
    if (marime == 0) return cale;
    std::wstring rezultat(marime, L'\0');
    const DWORD lungime = conversie(intrare.c_str(), rezultat.data(), marime);
    // The sizing call counts the terminator and a successful second call does not, so a length of
    // marime or more means the path grew in between.
    if (lungime == 0 || lungime >= marime) return cale;
    rezultat.resize(lungime);
    return cale.rfind(L"\\\\?\\", 0) == 0 ? rezultat : FaraPrefix(rezultat);
}

}  // namespace

std::wstring CaleModulW() {
    // A full buffer means the path may have been cut: try again with a larger one.
    for (DWORD marime = MAX_PATH;; marime *= 2) {
        std::wstring cale(marime, L'\0');
        const DWORD lungime = GetModuleFileNameW(nullptr, cale.data(), marime);
        // Sizes run 260, 520 and so on up to 33280, where the loop ends even if the path was cut.
        // A failed call gives length 0 and so an empty string.
        if (lungime < marime || marime >= 32768) {
            cale.resize(lungime < marime ? lungime : marime);
            return cale;
        }
    }
}

std::wstring CaleLunga(const std::wstring& cale) {
    // MAX_PATH counts the terminator, so 259 characters still fit unprefixed.
    if (cale.size() < MAX_PATH || cale.rfind(L"\\\\?\\", 0) == 0) return cale;
    if (cale.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + cale.substr(2);
    return L"\\\\?\\" + cale;
}

std::wstring FormaLunga(const std::wstring& cale) { return Convertita(cale, GetLongPathNameW); }

std::wstring CaleScurta(const std::wstring& cale) {
    if (cale.size() < MAX_PATH) return cale;
    const std::wstring lunga = CaleLunga(cale);
    const DWORD marime = GetShortPathNameW(lunga.c_str(), nullptr, 0);
    if (marime == 0) return cale;
    std::wstring scurta(marime, L'\0');
    const DWORD lungime = GetShortPathNameW(lunga.c_str(), scurta.data(), marime);
    if (lungime == 0 || lungime >= marime) return cale;
    scurta.resize(lungime);
    // Without its prefix the short path must fit MAX_PATH.
    scurta = FaraPrefix(scurta);
    // A volume without short names can give back a path that is still too long; the caller then
    // gets cale as it came.
    return scurta.size() < MAX_PATH ? scurta : cale;
}

bool RuleazaSubWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // Wine's own ntdll exports this name and the one in Windows does not, so finding it is enough
    // and it is not called.
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
