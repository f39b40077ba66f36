#include "platforma/PornireProgram.h"

#include "platforma/CaiWindows.h"

bool PornesteDinDosar(const std::wstring& dosar, const std::wstring& nume, std::wstring linie,
                      ProgramPornit& pornit, DWORD& eroare, DWORD steaguri) {
    // The program goes by a name relative to the current directory: Wine turns an absolute
    // program name into its long form in a MAX_PATH buffer and, past that length, starts from
    // whatever the buffer held. Windows takes both forms alike.
    const std::wstring dosarScurt = CaleScurta(dosar);
    const bool inDosar = SetCurrentDirectoryW(dosarScurt.c_str()) != 0;
    const std::wstring program = inDosar ? L".\\" + nume : CaleScurta(dosar + L"\\" + nume);
    STARTUPINFOW pornire = {};
    pornire.cb = sizeof(pornire);
    PROCESS_INFORMATION proces = {};
    if (!CreateProcessW(program.c_str(), linie.data(), nullptr, nullptr, FALSE, steaguri, nullptr, dosarScurt.c_str(),
                        &pornire, &proces)) {
        eroare = GetLastError();
        return false;
    }
    pornit.proces = ManerWindows(proces.hProcess);
    pornit.fir = ManerWindows(proces.hThread);
    return true;
}
