#include "ajutor/ProcesCopil.h"

#include <utility>
#include <vector>

#include "ajutor/DosarTemporar.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator::teste {

bool PornesteProces(const std::string& linieComanda, const std::string& dosar, const std::string& caleIesire,
                    ProcesCopil& copil, HANDLE jeton) {
    SECURITY_ATTRIBUTES mostenire = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    ManerWindows iesire(CreateFileW(Utf8InUtf16(caleIesire).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &mostenire, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!iesire.Valid()) return false;
    STARTUPINFOW pornire = {};
    pornire.cb = sizeof(pornire);
    pornire.dwFlags = STARTF_USESTDHANDLES;
    pornire.hStdInput = nullptr;
    pornire.hStdOutput = iesire.Get();
    pornire.hStdError = iesire.Get();
    std::wstring linie = Utf8InUtf16(linieComanda);
    std::vector<wchar_t> linieModificabila(linie.begin(), linie.end());
    linieModificabila.push_back(L'\0');
    PROCESS_INFORMATION informatii = {};
    // Wine starts its desktop process from the first process that needs a desktop: started from
    // a child, it would join the child's job and never end.
    GetDesktopWindow();
    ManerWindows lucrare(CreateJobObjectW(nullptr, nullptr));
    if (!lucrare.Valid()) return false;
    // No console at all: under 64-bit Wine a console of its own is a separate process that
    // outlives a killed child and keeps the test runner's output pipe open. Suspended until it
    // is in its job, so that nothing it starts escapes the job.
    const std::wstring dosarW = Utf8InUtf16(dosar);
    constexpr DWORD kFel = DETACHED_PROCESS | CREATE_SUSPENDED;
    const BOOL pornit = jeton != nullptr
                            ? CreateProcessAsUserW(jeton, nullptr, linieModificabila.data(), nullptr, nullptr, TRUE, kFel,
                                                   nullptr, dosarW.c_str(), &pornire, &informatii)
                            : CreateProcessW(nullptr, linieModificabila.data(), nullptr, nullptr, TRUE, kFel, nullptr,
                                             dosarW.c_str(), &pornire, &informatii);
    if (!pornit) return false;
    ManerWindows fir(informatii.hThread);
    ManerWindows proces(informatii.hProcess);
    if (!AssignProcessToJobObject(lucrare.Get(), proces.Get()) || ResumeThread(fir.Get()) == static_cast<DWORD>(-1)) {
        TerminateProcess(proces.Get(), 99);
        return false;
    }
    copil.proces = std::move(proces);
    copil.lucrare = std::move(lucrare);
    copil.caleIesire = caleIesire;
    return true;
}

namespace {

// Whether a process of the job still runs; false also when the job cannot be read. Wine keeps an
// ended process in its job's count while a handle to it is open, so each one is asked itself.
bool RuleazaInLucrare(HANDLE lucrare, bool& ruleaza) {
    struct {
        JOBOBJECT_BASIC_PROCESS_ID_LIST lista;
        ULONG_PTR restul[255];
    } procese = {};
    if (!QueryInformationJobObject(lucrare, JobObjectBasicProcessIdList, &procese, sizeof(procese), nullptr))
        return false;
    ruleaza = procese.lista.NumberOfAssignedProcesses > procese.lista.NumberOfProcessIdsInList;
    for (DWORD i = 0; i < procese.lista.NumberOfProcessIdsInList && !ruleaza; ++i) {
        const ManerWindows proces(
            OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(procese.lista.ProcessIdList[i])));
        ruleaza = proces.Valid() && WaitForSingleObject(proces.Get(), 0) == WAIT_TIMEOUT;
    }
    return true;
}

// True once no process of the job runs, polled for limitaMs at most.
bool LucrareaSeGoleste(HANDLE lucrare, DWORD limitaMs) {
    for (DWORD asteptat = 0;; asteptat += 10) {
        bool ruleaza = true;
        if (!RuleazaInLucrare(lucrare, ruleaza)) return false;
        if (!ruleaza) return true;
        if (asteptat >= limitaMs) return false;
        Sleep(10);
    }
}

}  // namespace

bool OpresteTot(ProcesCopil& copil) {
    TerminateJobObject(copil.lucrare.Get(), 9);
    return LucrareaSeGoleste(copil.lucrare.Get(), 10000);
}

bool AsteaptaTot(ProcesCopil& copil) {
    if (LucrareaSeGoleste(copil.lucrare.Get(), 120000)) return true;
    OpresteTot(copil);
    return false;
}

int AsteaptaProces(ProcesCopil& copil) {
    // A program that hangs fails its test in bounded time instead of stalling the suite.
    constexpr DWORD kLimitaMs = 120000;
    if (WaitForSingleObject(copil.proces.Get(), kLimitaMs) != WAIT_OBJECT_0) {
        TerminateProcess(copil.proces.Get(), 99);
        return -1;
    }
    DWORD cod = 0;
    if (!GetExitCodeProcess(copil.proces.Get(), &cod)) return -1;
    return static_cast<int>(cod);
}

int RuleazaProces(const std::string& linieComanda, const std::string& dosar, std::string& iesire, HANDLE jeton) {
    ProcesCopil copil;
    const std::string caleIesire = dosar + "\\..\\" + "iesire-" + std::to_string(GetCurrentProcessId()) + ".txt";
    if (!PornesteProces(linieComanda, dosar, caleIesire, copil, jeton)) return -1;
    const int cod = AsteaptaProces(copil);
    iesire = CitesteFisier(caleIesire);
    DeleteFileW(Utf8InUtf16(caleIesire).c_str());
    return cod;
}

}  // namespace lansator::teste
