/*
 * Asks the Windows Restart Manager which processes hold a file open and turns the answer into a
 * list of distinct program names. The library is bound at run time: Rm resolves its four entry
 * points once, SesiuneRm opens a session only when all four were found, and ProgrameDetinatoare
 * registers the path in that session before asking for the list. A failure to load, open, register
 * or list ends in an empty result, so a caller cannot tell "no holder" from "could not ask".
 */
#include "platforma/ProgrameDetinatoare.h"

#include <windows.h>
#include <restartmanager.h>

#include <algorithm>
#include <filesystem>

#include "platforma/ManerWindows.h"
#include "disc/CaiLocale.h"

namespace {

using FunctieStart = DWORD(WINAPI*)(DWORD*, DWORD, WCHAR*);
using FunctieInregistrare = DWORD(WINAPI*)(DWORD, UINT, LPCWSTR*, UINT, RM_UNIQUE_PROCESS*, UINT, LPCWSTR*);
using FunctieLista = DWORD(WINAPI*)(DWORD, UINT*, UINT*, RM_PROCESS_INFO*, LPDWORD);
using FunctieSfarsit = DWORD(WINAPI*)(DWORD);

struct RestartManager {
    FunctieStart start = nullptr;
    FunctieInregistrare inregistrare = nullptr;
    FunctieLista lista = nullptr;
    FunctieSfarsit sfarsit = nullptr;
};

template <typename Functie>
Functie Adresa(HMODULE modul, const char* nume) {
    // A missing export comes back as null, which SesiuneRm checks for.
    return reinterpret_cast<Functie>(reinterpret_cast<void*>(GetProcAddress(modul, nume)));
}

// rstrtmgr.dll is no KnownDLL: loaded by its full System32 path, never from the game folder,
// once, and kept for the life of the process. Without it the holders go unnamed.
const RestartManager& Rm() {
    static const RestartManager rm = [] {
        RestartManager incarcat;
        wchar_t sistem[MAX_PATH] = {};
        const UINT lungime = GetSystemDirectoryW(sistem, MAX_PATH);
        // GetSystemDirectoryW returns 0 on failure and the size it needs when the buffer is too
        // small. Either way there is no usable path, and the four pointers stay null.
        if (lungime == 0 || lungime >= MAX_PATH) return incarcat;
        const std::wstring cale = std::wstring(sistem, lungime) + L"\\rstrtmgr.dll";
        const HMODULE modul = LoadLibraryExW(cale.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (modul == nullptr) return incarcat;
        incarcat.start = Adresa<FunctieStart>(modul, "RmStartSession");
        incarcat.inregistrare = Adresa<FunctieInregistrare>(modul, "RmRegisterResources");
        incarcat.lista = Adresa<FunctieLista>(modul, "RmGetList");
        incarcat.sfarsit = Adresa<FunctieSfarsit>(modul, "RmEndSession");
        return incarcat;
    }();
    return rm;
}

// One Restart Manager session, ended in the destructor only if it was really started. It is not
// copyable, because two owners would end the same session twice.
class SesiuneRm {
public:
    SesiuneRm() {
        const RestartManager& rm = Rm();
        if (rm.start == nullptr || rm.inregistrare == nullptr || rm.lista == nullptr || rm.sfarsit == nullptr) return;
        // RmStartSession writes a key of CCH_RM_SESSION_KEY characters and a terminator here,
        // hence the extra element.
        WCHAR cheie[CCH_RM_SESSION_KEY + 1] = {};
        deschisa_ = rm.start(&sesiune_, 0, cheie) == ERROR_SUCCESS;
    }
    ~SesiuneRm() {
        if (deschisa_) Rm().sfarsit(sesiune_);
    }
    SesiuneRm(const SesiuneRm&) = delete;
    SesiuneRm& operator=(const SesiuneRm&) = delete;

    bool Deschisa() const { return deschisa_; }
    DWORD Get() const { return sesiune_; }

private:
    DWORD sesiune_ = 0;
    bool deschisa_ = false;
};

std::string NumeProces(const RM_PROCESS_INFO& informatii) {
    const ManerWindows proces(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, informatii.Process.dwProcessId));
    if (proces.Valid()) {
        wchar_t imagine[MAX_PATH] = {};
        // Goes in as the capacity of the buffer and comes back as the length of the path without
        // its terminator.
        DWORD lungime = MAX_PATH;
        if (QueryFullProcessImageNameW(proces.Get(), 0, imagine, &lungime) && lungime > 0)
            return lansator::Utf8DinCale(std::filesystem::path(std::wstring(imagine, lungime)).filename());
    }
    // Reached when the process cannot be opened, or when its image path cannot be read or does not
    // fit in MAX_PATH.
    return lansator::Utf8DinCale(std::filesystem::path(std::wstring(informatii.strAppName)));
}

}  // namespace

std::vector<std::string> ProgrameDetinatoare(const std::wstring& cale) {
    std::vector<std::string> programe;
    const SesiuneRm sesiune;
    if (!sesiune.Deschisa()) return programe;
    const RestartManager& rm = Rm();
    LPCWSTR fisiere[] = {cale.c_str()};
    if (rm.inregistrare(sesiune.Get(), 1, fisiere, 0, nullptr, 0, nullptr) != ERROR_SUCCESS) return programe;
    std::vector<RM_PROCESS_INFO> procese;
    DWORD rezultat = ERROR_MORE_DATA;
    // The list may grow between the two calls.
    for (int incercare = 0; incercare < 3 && rezultat == ERROR_MORE_DATA; ++incercare) {
        // The first pass offers no room and so learns the count: with three holders it gets
        // ERROR_MORE_DATA and necesare 3, and the second pass fills three entries. If a fourth
        // holder appears in between, the third pass has room for it; a list that still grows after
        // that is given up.
        UINT necesare = 0;
        UINT primite = static_cast<UINT>(procese.size());
        DWORD motive = 0;
        rezultat = rm.lista(sesiune.Get(), &necesare, &primite, procese.empty() ? nullptr : procese.data(), &motive);
        // Fewer entries than offered may have been written; cutting the vector keeps blank ones
        // from being named.
        if (rezultat == ERROR_SUCCESS) procese.resize(primite);
        else if (rezultat == ERROR_MORE_DATA) procese.resize(necesare);
    }
    if (rezultat != ERROR_SUCCESS) return programe;
    for (const RM_PROCESS_INFO& proces : procese) {
        const std::string nume = NumeProces(proces);
        // Several processes of one program give a single name, in the order first listed.
        if (!nume.empty() && std::find(programe.begin(), programe.end(), nume) == programe.end()) programe.push_back(nume);
    }
    return programe;
}
