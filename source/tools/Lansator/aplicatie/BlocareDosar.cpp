#include "aplicatie/BlocareDosar.h"

#include <vector>

#include "platforma/ManerWindows.h"
#include "aplicatie/Proces.h"
#include "sincronizare/Sha256.h"

namespace {

ManerWindows blocareDosar;

std::wstring CaleCompleta(const std::wstring& cale) {
    std::vector<wchar_t> completa(32768);
    const DWORD lungime = GetFullPathNameW(cale.c_str(), static_cast<DWORD>(completa.size()), completa.data(), nullptr);
    std::wstring rezultat = lungime > 0 && lungime < completa.size() ? std::wstring(completa.data(), lungime) : cale;
    std::vector<wchar_t> lunga(32768);
    const DWORD lungimeLunga = GetLongPathNameW(rezultat.c_str(), lunga.data(), static_cast<DWORD>(lunga.size()));
    if (lungimeLunga > 0 && lungimeLunga < lunga.size()) rezultat.assign(lunga.data(), lungimeLunga);
    while (rezultat.size() > 3 && (rezultat.back() == L'\\' || rezultat.back() == L'/')) rezultat.pop_back();
    return rezultat;
}

std::wstring Majuscule(const std::wstring& text) {
    if (text.empty()) return text;
    const int lungime = static_cast<int>(text.size());
    std::wstring rezultat(text.size(), L'\0');
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.c_str(), lungime, rezultat.data(), lungime, nullptr,
                      nullptr, 0) != lungime)
        return text;
    return rezultat;
}

std::wstring DosarulProcesului(DWORD idProces) {
    const ManerWindows proces(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, idProces));
    if (!proces.Valid()) return {};
    std::vector<wchar_t> cale(32768);
    DWORD lungime = static_cast<DWORD>(cale.size());
    if (!QueryFullProcessImageNameW(proces.Get(), 0, cale.data(), &lungime)) return {};
    return DosarParinte(std::wstring(cale.data(), lungime));
}

struct Cautare {
    std::wstring nume;
    HWND gasita = nullptr;
};

BOOL CALLBACK VerificaFereastra(HWND fereastra, LPARAM parametru) {
    Cautare& cautare = *reinterpret_cast<Cautare*>(parametru);
    wchar_t clasa[64] = {};
    GetClassNameW(fereastra, clasa, 64);
    DWORD idProces = 0;
    GetWindowThreadProcessId(fereastra, &idProces);
    if (std::wstring(clasa) != L"Tavorin2LansatorWnd" || idProces == GetCurrentProcessId()) return TRUE;
    if (NumeBlocareDosar(DosarulProcesului(idProces)) != cautare.nume) return TRUE;
    cautare.gasita = fereastra;
    return FALSE;
}

}  // namespace

std::wstring NumeBlocareDosar(const std::wstring& dosar) {
    const std::string cale = Utf8DinW(Majuscule(CaleCompleta(dosar)));
    lansator::Sha256 sha;
    sha.Actualizeaza(cale.data(), cale.size());
    const std::string hex = sha.HexFinal();
    return L"Tavorin2Lansator-" + std::wstring(hex.begin(), hex.end());
}

bool BlocheazaDosarul(const std::wstring& dosar) {
    ManerWindows blocare(CreateMutexW(nullptr, FALSE, NumeBlocareDosar(dosar).c_str()));
    if (!blocare.Valid() || GetLastError() == ERROR_ALREADY_EXISTS) return false;
    blocareDosar = std::move(blocare);
    return true;
}

void ElibereazaDosarul() { blocareDosar = ManerWindows(); }

HWND FereastraLansatoruluiDin(const std::wstring& dosar) {
    Cautare cautare{NumeBlocareDosar(dosar)};
    EnumWindows(VerificaFereastra, reinterpret_cast<LPARAM>(&cautare));
    return cautare.gasita;
}

void AduceInFata(HWND fereastra) {
    if (IsIconic(fereastra)) ShowWindow(fereastra, SW_RESTORE);
    SetWindowPos(fereastra, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(fereastra);
}
