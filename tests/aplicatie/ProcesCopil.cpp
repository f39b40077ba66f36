/*
 * Runs a program as a child process and collects its output through a file instead of a pipe, so
 * nobody has to read while the child runs. PornesteProces opens the file and starts the child,
 * AsteaptaProces waits for it, and RuleazaProces chains the two, then reads and deletes the file.
 * The process handle in ProcesCopil links the steps, so waiting is valid only after a successful
 * start.
 */
#include "aplicatie/ProcesCopil.h"

#include <vector>

#include "comun/DosarTemporar.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator::teste {

bool PornesteProces(const std::string& linieComanda, const std::string& dosar, const std::string& caleIesire,
                    ProcesCopil& copil, HANDLE jeton) {
    // The TRUE makes the file handle inheritable; without it the child could not write to the
    // handles passed in STARTUPINFOW.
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
    // CreateProcessW may write into the command line, so it needs a mutable buffer ending in zero.
    std::vector<wchar_t> linieModificabila(linie.begin(), linie.end());
    linieModificabila.push_back(L'\0');
    PROCESS_INFORMATION informatii = {};
    // No console at all: under 64-bit Wine a console of its own is a separate process that
    // outlives a killed child and keeps the test runner's output pipe open.
    const std::wstring dosarW = Utf8InUtf16(dosar);
    const BOOL pornit = jeton != nullptr
                            ? CreateProcessAsUserW(jeton, nullptr, linieModificabila.data(), nullptr, nullptr, TRUE,
                                                   DETACHED_PROCESS, nullptr, dosarW.c_str(), &pornire, &informatii)
                            : CreateProcessW(nullptr, linieModificabila.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS,
                                             nullptr, dosarW.c_str(), &pornire, &informatii);
    if (!pornit) return false;
    // The thread handle is not needed and closes on return, as does this side's handle to the
    // output file.
    ManerWindows fir(informatii.hThread);
    copil.proces = ManerWindows(informatii.hProcess);
    copil.caleIesire = caleIesire;
    return true;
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
    // The file lies beside dosar, not in it, so the child's folder gains no extra file. The
    // process id keeps runners working at the same time apart.
    const std::string caleIesire = dosar + "\\..\\" + "iesire-" + std::to_string(GetCurrentProcessId()) + ".txt";
    if (!PornesteProces(linieComanda, dosar, caleIesire, copil, jeton)) return -1;
    const int cod = AsteaptaProces(copil);
    iesire = CitesteFisier(caleIesire);
    DeleteFileW(Utf8InUtf16(caleIesire).c_str());
    return cod;
}

}  // namespace lansator::teste
