#include "aplicatie/CautareDll.h"

#include <windows.h>

#include <cstddef>

// The image's load configuration: its DependentLoadFlags field (Reserved1 in these headers)
// makes the loader take the static imports from System32 alone (Windows 10 1607 on). The link
// points the image's load-configuration directory at this symbol (cmake/MarcheazaIncarcarea.py).
// No SafeSEH table, as in an image without the directory: SEHandlerTable and its count stay 0.
extern "C" const IMAGE_LOAD_CONFIG_DIRECTORY _load_config_used = {
    sizeof(IMAGE_LOAD_CONFIG_DIRECTORY), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, LOAD_LIBRARY_SEARCH_SYSTEM32,
    0, 0, 0, 0};
static_assert(offsetof(IMAGE_LOAD_CONFIG_DIRECTORY, Reserved1) == (sizeof(void*) == 8 ? 78 : 54),
              "Reserved1 is DependentLoadFlags");

void RestrangeCautareaDll() {
    using Functie = BOOL(WINAPI*)(DWORD);
    // Windows 7 has it only with update KB2533623; without it the current folder at least leaves
    // the search.
    const auto restrange = reinterpret_cast<Functie>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (restrange == nullptr || !restrange(LOAD_LIBRARY_SEARCH_SYSTEM32)) SetDllDirectoryW(L"");
}
