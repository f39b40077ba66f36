#include "aplicatie/BlocareDosar.h"

#include <sddl.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platforma/ManerWindows.h"
#include "aplicatie/Proces.h"
#include "sincronizare/Sha256.h"

namespace {

// Empty while nothing is held, also after FaraScriere. Closing it deletes the lock file, which is
// opened with delete-on-close.
ManerWindows blocareDosar;

// Absolute path, short names expanded, trailing separators cut; a step that fails keeps the text
// it had. Both calls return the needed size when the buffer is too small, hence the checks against
// it. The loop stops at three characters so that "C:\" stays a root: "C:" means the current folder
// of that drive.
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

// Uses the invariant locale, so that one path gives the same key whatever the user's language
// (Turkish maps "i" differently). On failure the text comes back unchanged.
std::wstring Majuscule(const std::wstring& text) {
    if (text.empty()) return text;
    const int lungime = static_cast<int>(text.size());
    std::wstring rezultat(text.size(), L'\0');
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.c_str(), lungime, rezultat.data(), lungime, nullptr,
                      nullptr, 0) != lungime)
        return text;
    return rezultat;
}

// FILE_ID_INFO and FileIdInfo (Windows 8), hidden by the headers from programs that start on 7.
struct IdFisier128 {
    ULONGLONG volum;
    BYTE id[16];
};
constexpr auto kClasaIdFisier128 = static_cast<FILE_INFO_BY_HANDLE_CLASS>(18);

// The folder's volume serial number and file ID, the same through every path that reaches it
// (links, junctions, drive letters, "\\?\"); empty when the file system cannot give them.
std::wstring IdentitateDosar(const std::wstring& dosar) {
    // Access 0 asks for metadata only, and FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW
    // open a folder. Links are followed, so the ID is the target's.
    const ManerWindows deschis(CreateFileW(dosar.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!deschis.Valid()) return {};
    unsigned long long volum = 0;
    unsigned long long idSus = 0;
    unsigned long long idJos = 0;
    IdFisier128 id128 = {};
    BY_HANDLE_FILE_INFORMATION informatii = {};
    // 128-bit IDs (ReFS) from Windows 8 on; the 64-bit index before.
    if (GetFileInformationByHandleEx(deschis.Get(), kClasaIdFisier128, &id128, sizeof(id128))) {
        volum = id128.volum;
        std::memcpy(&idJos, id128.id, sizeof(idJos));
        std::memcpy(&idSus, id128.id + sizeof(idJos), sizeof(idSus));
    } else if (GetFileInformationByHandle(deschis.Get(), &informatii)) {
        volum = informatii.dwVolumeSerialNumber;
        // High part 1 and low part 2 give 0x100000002; the cast comes first because shifting a
        // 32-bit value by 32 is undefined.
        idJos = (static_cast<unsigned long long>(informatii.nFileIndexHigh) << 32) | informatii.nFileIndexLow;
    } else {
        return {};
    }
    // An all-zero ID tells no folder from another, so it counts as no identity.
    if (idSus == 0 && idJos == 0) return {};
    wchar_t text[64] = {};
    // 16 + 1 + 32 = 49 characters, within the 64 of the buffer.
    std::swprintf(text, 64, L"%016llx-%016llx%016llx", volum, idSus, idJos);
    return text;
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
    // Global: other users' sessions (fast user switching) see the same object.
    const std::wstring identitate = IdentitateDosar(dosar);
    if (!identitate.empty()) return L"Global\\Tavorin2Lansator-" + identitate;
    // No identity (the folder cannot be opened, or its file system gives no IDs): the path's text.
    const std::string cale = Utf8DinW(Majuscule(CaleCompleta(dosar)));
    lansator::Sha256 sha;
    sha.Actualizeaza(cale.data(), cale.size());
    const std::string hex = sha.HexFinal();
    return L"Global\\Tavorin2Lansator-cale-" + std::wstring(hex.begin(), hex.end());
}

bool BlocheazaDosarul(const std::wstring& dosar) {
    // Every local user may open the object (synchronise, query), so that another user's launcher
    // sees it taken; only its creator holds more. An object it may not open is held by someone.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;0x00100001;;;WD)", SDDL_REVISION_1, &descriptor,
                                                              nullptr))
        return false;
    const std::unique_ptr<void, decltype(&LocalFree)> descriptorDetinut(descriptor, LocalFree);
    SECURITY_ATTRIBUTES atribute = {sizeof(atribute), descriptor, FALSE};
    ManerWindows blocare(CreateMutexExW(&atribute, NumeBlocareDosar(dosar).c_str(), 0, SYNCHRONIZE));
    if (!blocare.Valid() || GetLastError() == ERROR_ALREADY_EXISTS) return false;
    blocareDosar = std::move(blocare);
    return true;
}

// Assigning an empty handle closes the held one; with nothing held it has no effect. Work in the
// folder must have stopped before, as another process may take the lock immediately.
void ElibereazaDosarul() { blocareDosar = ManerWindows(); }

HWND FereastraLansatoruluiDin(const std::wstring& dosar) {
    Cautare cautare{NumeBlocareDosar(dosar)};
    EnumWindows(VerificaFereastra, reinterpret_cast<LPARAM>(&cautare));
    return cautare.gasita;
}

void AduceInFata(HWND fereastra) {
    if (IsIconic(fereastra)) ShowWindow(fereastra, SW_RESTORE);
    // Raises the window without moving or sizing it; this comes before SetForegroundWindow, which
    // Windows may refuse to a process that is not in the foreground itself.
    SetWindowPos(fereastra, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(fereastra);
}
