#include "aplicatie/Setari.h"

#include <windows.h>

#include <shlobj.h>

#include "aplicatie/Proces.h"

namespace {
constexpr const wchar_t* kSectiune = L"lansator";
constexpr const wchar_t* kCheie = L"limba";
constexpr WORD kRomana = 0x18;  // LANG_ROMANIAN
}  // namespace

std::wstring CaleIniUtilizator() {
    wchar_t dosar[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, dosar))) return {};
    return std::wstring(dosar) + L"\\Tavorin2\\lansator.ini";
}

std::wstring CaleIniLansator() { return dosarLansatorW + L"\\lansator.ini"; }

int CitesteLimba(const std::vector<std::wstring>& candidati) {
    for (const std::wstring& cale : candidati) {
        if (cale.empty()) continue;
        wchar_t valoare[16] = {};
        GetPrivateProfileStringW(kSectiune, kCheie, L"", valoare, 16, cale.c_str());
        if (CompareStringOrdinal(valoare, -1, L"ro", -1, TRUE) == CSTR_EQUAL) return 0;
        if (CompareStringOrdinal(valoare, -1, L"en", -1, TRUE) == CSTR_EQUAL) return 1;
    }
    return (GetUserDefaultUILanguage() & 0x3ff) == kRomana ? 0 : 1;
}

int CitesteLimbaSalvata() { return CitesteLimba({CaleIniLansator(), CaleIniUtilizator()}); }

bool SalveazaLimba(int limba, const std::wstring& primul, const std::wstring& alDoilea) {
    const wchar_t* valoare = limba == 1 ? L"en" : L"ro";
    if (WritePrivateProfileStringW(kSectiune, kCheie, valoare, primul.c_str())) return true;
    if (alDoilea.empty()) return false;
    CreateDirectoryW(DosarParinte(alDoilea).c_str(), nullptr);
    return WritePrivateProfileStringW(kSectiune, kCheie, valoare, alDoilea.c_str()) != 0;
}
