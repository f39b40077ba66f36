#pragma once
// The site's pages that SITE, DISCORD and ACCOUNT open in the player's browser.
#include <windows.h>
#include <shellapi.h>

// Opens the site's address followed by cale ("" for the home page, "/discord", "/account")
// through deschidereShell.
void DeschidePagina(const char* cale);

// How an address reaches the browser: ShellExecuteW with "open"; tests put their own here to
// record it.
extern HINSTANCE(WINAPI* deschidereShell)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
