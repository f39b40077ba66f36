/*
 * Reads and writes the language and transfer settings through the Windows profile functions.
 * Readers take a list of candidate files and try them in order, key by key, so one file can supply
 * the language and another the speed limit. A missing or unusable value falls through to the next
 * file and finally to a default.
 */
#include "aplicatie/Setari.h"

#include <windows.h>

#include <algorithm>

#include <shlobj.h>

#include "aplicatie/Proces.h"
#include "sincronizare/Sincronizare.h"

namespace {
constexpr const wchar_t* kSectiune = L"lansator";
constexpr const wchar_t* kCheie = L"limba";
constexpr WORD kRomana = 0x18;  // LANG_ROMANIAN

// The key's whole decimal value from the first candidate where it has one; -1 when none does.
long long CitesteNumar(const std::vector<std::wstring>& candidati, const wchar_t* cheie) {
    for (const std::wstring& cale : candidati) {
        if (cale.empty()) continue;
        wchar_t valoare[24] = {};
        GetPrivateProfileStringW(kSectiune, cheie, L"", valoare, 24, cale.c_str());
        long long numar = 0;
        const wchar_t* c = valoare;
        // Stopping once the value reaches 2^40 rules out overflow. Digits left over, like the "x"
        // in "12x", fail the end test below, and the next candidate is tried.
        for (; *c >= L'0' && *c <= L'9' && numar < (1LL << 40); ++c) numar = numar * 10 + (*c - L'0');
        if (c != valoare && *c == L'\0') return numar;
    }
    return -1;
}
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
    // The low 10 bits hold the primary language, so regional variants match too: 0x0418 & 0x3ff is
    // 0x18.
    return (GetUserDefaultUILanguage() & 0x3ff) == kRomana ? 0 : 1;
}

int CitesteLimbaSalvata() { return CitesteLimba({CaleIniLansator(), CaleIniUtilizator()}); }

bool SalveazaLimba(int limba, const std::wstring& primul, const std::wstring& alDoilea) {
    const wchar_t* valoare = limba == 1 ? L"en" : L"ro";
    if (WritePrivateProfileStringW(kSectiune, kCheie, valoare, primul.c_str())) return true;
    if (alDoilea.empty()) return false;
    // The result is ignored because the folder may already exist; the write below decides success.
    CreateDirectoryW(DosarParinte(alDoilea).c_str(), nullptr);
    return WritePrivateProfileStringW(kSectiune, kCheie, valoare, alDoilea.c_str()) != 0;
}

SetariTransfer CitesteSetariTransfer(const std::vector<std::wstring>& candidati) {
    SetariTransfer setari;
    const long long transferuri = CitesteNumar(candidati, L"transferuri_paralele");
    if (transferuri >= 1) setari.transferuri = static_cast<unsigned>(std::min<long long>(transferuri, lansator::kTransferuriMaxime));
    const long long limita = CitesteNumar(candidati, L"limita_viteza");
    if (limita >= 0) setari.limitaKiB = limita;
    return setari;
}
