#include "aplicatie/CautareDll.h"

#include <windows.h>
#include <delayimp.h>

#include <cstddef>
#include <string>

// The image's load configuration: its DependentLoadFlags field (Reserved1 in these headers)
// makes the loader take the static imports from System32 alone (Windows 10 1607 on). The link
// points the image's load-configuration directory at this symbol (cmake/MarcheazaIncarcarea.py).
// No SafeSEH table, as in an image without the directory: SEHandlerTable and its count stay 0.
extern "C" const IMAGE_LOAD_CONFIG_DIRECTORY _load_config_used = {
    sizeof(IMAGE_LOAD_CONFIG_DIRECTORY), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, LOAD_LIBRARY_SEARCH_SYSTEM32,
    0, 0, 0, 0};
static_assert(offsetof(IMAGE_LOAD_CONFIG_DIRECTORY, Reserved1) == (sizeof(void*) == 8 ? 78 : 54),
              "Reserved1 is DependentLoadFlags");

namespace {

// Older systems ignore DependentLoadFlags, so the DLLs that are not KnownDLLs are delay-loaded
// (cmake/ImporturiIntarziate.cmake) and taken here by full System32 path; their own
// dependencies are then looked up beside them first. A DLL that is not there stops the program
// at its first use instead of being looked for elsewhere.
FARPROC WINAPI IncarcaDinSystem32(unsigned notificare, PDelayLoadInfo informatii) {
    if (notificare != dliNotePreLoadLibrary) return nullptr;
    wchar_t sistem[MAX_PATH] = {};
    const UINT lungime = GetSystemDirectoryW(sistem, MAX_PATH);
    if (lungime == 0 || lungime >= MAX_PATH) FatalAppExitW(0, L"System32");
    std::wstring cale(sistem, lungime);
    cale += L'\\';
    for (const char* litera = informatii->szDll; *litera != '\0'; ++litera) cale += static_cast<wchar_t>(*litera);
    const HMODULE modul = LoadLibraryExW(cale.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (modul == nullptr) FatalAppExitW(0, cale.c_str());
    return reinterpret_cast<FARPROC>(modul);
}

}  // namespace

extern "C" {
PfnDliHook __pfnDliNotifyHook2 = IncarcaDinSystem32;
}

void RestrangeCautareaDll() {
    using Functie = BOOL(WINAPI*)(DWORD);
    // Windows 7 has it only with update KB2533623; without it the current folder at least leaves
    // the search.
    const auto restrange = reinterpret_cast<Functie>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (restrange == nullptr || !restrange(LOAD_LIBRARY_SEARCH_SYSTEM32)) SetDllDirectoryW(L"");
}
