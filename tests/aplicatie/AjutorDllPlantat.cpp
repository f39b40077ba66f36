// Planted beside a program under the name of a system DLL: when loaded, it leaves
// "<its file name>.martor" in its own folder.
#include <windows.h>

#include <string>

BOOL WINAPI DllMain(HINSTANCE modul, DWORD motiv, LPVOID) {
    if (motiv != DLL_PROCESS_ATTACH) return TRUE;
    std::wstring cale(32768, L'\0');
    cale.resize(GetModuleFileNameW(modul, cale.data(), static_cast<DWORD>(cale.size())));
    const HANDLE martor = CreateFileW((cale + L".martor").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (martor != INVALID_HANDLE_VALUE) CloseHandle(martor);
    return TRUE;
}
