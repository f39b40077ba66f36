/*
 * Opens a file once, hashes it through that handle and starts a process from its path, then proves
 * that the process runs the same file. Sha256 and Porneste both depend on the handle opened by the
 * constructor and return false without it. Neither calls the other, so comparing the hash before
 * the start is left to the caller.
 */
#include "aplicatie/LansatorNouDeschis.h"

#include <vector>

#include "aplicatie/JurnalLansator.h"
#include "aplicatie/Proces.h"
#include "platforma/PornireProgram.h"
#include "sha256/Sha256.h"

void (*laLansatorNouVerificat)(const std::wstring& cale) = nullptr;

namespace {

// Compares volume serial and file index, not paths, so two spellings of one file's path still
// match. A failed query counts as different.
bool AcelasiFisier(HANDLE unu, HANDLE altul) {
    BY_HANDLE_FILE_INFORMATION a = {};
    BY_HANDLE_FILE_INFORMATION b = {};
    return GetFileInformationByHandle(unu, &a) && GetFileInformationByHandle(altul, &b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace

LansatorNouDeschis::LansatorNouDeschis(const std::wstring& cale)
    : cale_(cale),
      fisier_(CreateFileW(cale.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {}

bool LansatorNouDeschis::Sha256(std::string& hex) const {
    if (!Deschis()) return false;
    LARGE_INTEGER inceput = {};
    // Reading moves the handle's file pointer; without the rewind a second call would start at the
    // end and hash no bytes.
    if (!SetFilePointerEx(fisier_.Get(), inceput, nullptr, FILE_BEGIN)) return false;
    lansator::Sha256 sha;
    std::vector<char> bloc(1 << 16);
    for (;;) {
        DWORD citit = 0;
        if (!ReadFile(fisier_.Get(), bloc.data(), static_cast<DWORD>(bloc.size()), &citit, nullptr)) return false;
        // A successful read of zero bytes marks the end of the file. hex is assigned only after
        // it, so a failed read leaves the caller's string unchanged.
        if (citit == 0) break;
        sha.Actualizeaza(bloc.data(), citit);
    }
    hex = sha.HexFinal();
    return true;
}

bool LansatorNouDeschis::Porneste(std::wstring linieComanda, ManerWindows& proces) const {
    if (!Deschis()) return false;
    // By its name in its folder, which is the folder it runs in; suspended until its image is
    // known to be the held file.
    const std::wstring::size_type separator = cale_.find_last_of(L"\\/");
    if (separator == std::wstring::npos) return false;
    ProgramPornit nou;
    DWORD eroare = 0;
    if (!PornesteDinDosar(cale_.substr(0, separator), cale_.substr(separator + 1), std::move(linieComanda), nou,
                          eroare, CREATE_SUSPENDED))
        return false;
    ManerWindows procesNou = std::move(nou.proces);
    const ManerWindows fir = std::move(nou.fir);
    std::vector<wchar_t> imagine(32768);
    // Goes in as the buffer's capacity and comes back as the path's length without the terminating
    // null.
    DWORD lungime = static_cast<DWORD>(imagine.size());
    bool acelasi = false;
    if (QueryFullProcessImageNameW(procesNou.Get(), 0, imagine.data(), &lungime)) {
        const ManerWindows pornit(CreateFileW(CaleLunga(std::wstring(imagine.data(), lungime)).c_str(), 0,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, 0, nullptr));
        acelasi = pornit.Valid() && AcelasiFisier(pornit.Get(), fisier_.Get());
    }
    // A failed image query or open also lands here, since acelasi starts false. The main thread is
    // still suspended, and proces stays untouched.
    if (!acelasi) {
        Jurnal().Scrie("lansatorul nou pornit nu e fisierul verificat; il opresc");
        TerminateProcess(procesNou.Get(), 1);
        return false;
    }
    ResumeThread(fir.Get());
    proces = std::move(procesNou);
    return true;
}
