#include "platforma/Legaturi.h"

#include <windows.h>

#include <memory>
#include <vector>

#include "platforma/ManerWindows.h"

namespace {

struct InchideCautarea {
    void operator()(HANDLE cautare) const noexcept { FindClose(cautare); }
};
using Cautare = std::unique_ptr<void, InchideCautarea>;

// The folder's full path in the "\\?\" form, which no length limits.
std::wstring FormaExtinsa(const std::wstring& dosar) {
    if (dosar.rfind(L"\\\\?\\", 0) == 0) return dosar;
    std::vector<wchar_t> completa(32768);
    const DWORD lungime = GetFullPathNameW(dosar.c_str(), static_cast<DWORD>(completa.size()), completa.data(), nullptr);
    std::wstring cale = lungime > 0 && lungime < completa.size() ? std::wstring(completa.data(), lungime) : dosar;
    while (cale.size() > 3 && cale.back() == L'\\') cale.pop_back();
    // A network path loses its two leading backslashes and gains the UNC prefix: \\srv\date\joc
    // becomes \\?\UNC\srv\date\joc.
    if (cale.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + cale.substr(2);
    return L"\\\\?\\" + cale;
}

bool Egale(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace

std::wstring CaleFinala(HANDLE maner) {
    if (maner == nullptr || maner == INVALID_HANDLE_VALUE) return {};
    std::vector<wchar_t> cale(32768);
    const DWORD lungime = GetFinalPathNameByHandleW(maner, cale.data(), static_cast<DWORD>(cale.size()), 0);
    if (lungime == 0 || lungime >= cale.size()) return {};
    return std::wstring(cale.data(), lungime);
}

std::wstring PrimaLegatura(const std::wstring& dosar) {
    const std::wstring radacina = FormaExtinsa(dosar);
    // Paths relative to the folder; "" is the folder itself.
    std::vector<std::wstring> deVazut{L""};
    while (!deVazut.empty()) {
        const std::wstring curent = std::move(deVazut.back());
        deVazut.pop_back();
        const std::wstring complet = curent.empty() ? radacina : radacina + L"\\" + curent;
        WIN32_FIND_DATAW gasit = {};
        const HANDLE prima = FindFirstFileExW((complet + L"\\*").c_str(), FindExInfoBasic, &gasit, FindExSearchNameMatch,
                                              nullptr, FIND_FIRST_EX_LARGE_FETCH);
        if (prima == INVALID_HANDLE_VALUE) {
            // Nothing matched, as in an empty drive root, which has no "." entry: an empty folder
            // holds no link. Other errors leave the folder unlisted, so it is itself the answer.
            if (GetLastError() == ERROR_FILE_NOT_FOUND) continue;
            return curent.empty() ? L"." : curent;
        }
        const Cautare cautare(prima);
        do {
            const std::wstring nume = gasit.cFileName;
            if (nume == L"." || nume == L"..") continue;
            const std::wstring cale = curent.empty() ? nume : curent + L"\\" + nume;
            // Tested before the directory bit, because a junction carries both: a link is never
            // pushed, so the walk cannot leave the tree or go round in a loop.
            if ((gasit.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return cale;
            if ((gasit.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) deVazut.push_back(cale);
        } while (FindNextFileW(cautare.get(), &gasit));
        // The loop also ends when a listing breaks off halfway; only ERROR_NO_MORE_FILES proves
        // that the whole folder was seen.
        if (GetLastError() != ERROR_NO_MORE_FILES) return curent.empty() ? L"." : curent;
    }
    return {};
}

namespace {

ManerWindows DeschideFaraAcces(const std::wstring& cale) {
    return ManerWindows(CreateFileW(cale.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

}  // namespace

std::wstring CaleFinala(const std::wstring& cale) { return CaleFinala(DeschideFaraAcces(cale).Get()); }

namespace {

// An open file's path below its volume's root, "" when unknown. Wine's GetFinalPathNameByHandleW
// fails past MAX_PATH (ERROR_MORE_DATA whatever the buffer); this query does not, and names a
// symbolic link's target as that one does.
std::wstring CaleInVolum(HANDLE maner) {
    std::vector<unsigned char> spatiu(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t));
    auto* nume = reinterpret_cast<FILE_NAME_INFO*>(spatiu.data());
    if (!GetFileInformationByHandleEx(maner, FileNameInfo, nume, static_cast<DWORD>(spatiu.size()))) return {};
    return std::wstring(nume->FileName, nume->FileNameLength / sizeof(wchar_t));
}

// "\\?\X:\dir/f" -> "\dir\f"; "" for a path on no drive letter.
std::wstring FaraVolum(std::wstring extinsa) {
    if (extinsa.size() < 7 || extinsa.compare(0, 4, L"\\\\?\\") != 0 || extinsa[5] != L':') return {};
    for (wchar_t& c : extinsa) {
        if (c == L'/') c = L'\\';
    }
    return extinsa.substr(6);
}

// Wine shows a symbolic link to a file as the file itself: what a path opens must still be the
// entry of that name in its parent folder. What cannot be told counts as a link.
bool AjunsPrinNumeleSau(HANDLE maner, const std::wstring& cale) {
    const std::wstring::size_type separator = cale.find_last_of(L"\\/");
    if (separator == std::wstring::npos) return false;
    const std::wstring fisier = CaleFinala(maner);
    if (fisier.empty()) {
        const std::wstring inVolum = CaleInVolum(maner);
        const std::wstring asteptat = FaraVolum(FormaExtinsa(cale));
        return !inVolum.empty() && !asteptat.empty() && Egale(inVolum, asteptat);
    }
    // Most often no link is anywhere on the way: the path itself, made full, is the final one.
    if (Egale(fisier, FormaExtinsa(cale))) return true;
    const std::wstring parinte = CaleFinala(cale.substr(0, separator));
    return !parinte.empty() && Egale(fisier, parinte + L"\\" + cale.substr(separator + 1));
}

}  // namespace

bool EsteLegatura(const std::wstring& cale) {
    const DWORD atribute = GetFileAttributesW(cale.c_str());
    if (atribute == INVALID_FILE_ATTRIBUTES) return false;
    if ((atribute & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return true;
    return !AjunsPrinNumeleSau(DeschideFaraAcces(cale).Get(), cale);
}

FelFisier FelulFisierului(HANDLE maner, const std::wstring& cale) {
    // The two small classes, not GetFileInformationByHandle: under Wine that one also asks for the
    // volume, which costs about half a millisecond a file.
    FILE_BASIC_INFO baza = {};
    FILE_STANDARD_INFO standard = {};
    if (!GetFileInformationByHandleEx(maner, FileBasicInfo, &baza, sizeof(baza)) ||
        !GetFileInformationByHandleEx(maner, FileStandardInfo, &standard, sizeof(standard)))
        return FelFisier::LegaturaAscunsa;
    if ((baza.FileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0 ||
        standard.Directory || standard.NumberOfLinks != 1)
        return FelFisier::Legatura;
    return AjunsPrinNumeleSau(maner, cale) ? FelFisier::Propriu : FelFisier::LegaturaAscunsa;
}
