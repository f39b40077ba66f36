/*
 * Joins the site's address and a page's path, widens them to UTF-16 and hands them to the shell
 * through a replaceable pointer.
 */
#include "aplicatie/PaginiSite.h"

#include <string>

#include "ConfigurareLansator.h"
#include "aplicatie/Proces.h"
#include "transport/winhttp/Utf8InUtf16.h"

HINSTANCE(WINAPI* deschidereShell)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT) = ShellExecuteW;

void DeschidePagina(const char* cale) {
    const std::wstring adresa = lansator::Utf8InUtf16(std::string(lansator::kSite) + cale);
    deschidereShell(fereastraPrincipala, L"open", adresa.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
