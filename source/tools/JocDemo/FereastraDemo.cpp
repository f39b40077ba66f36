/*
 * Shows a small window with the program's name and command line, and closes it after four seconds
 * or on a left click. The start is logged first, before any window exists, so a failed window
 * creation still leaves its line. The text lives in the starting function and reaches the window
 * procedure through the window's user data. Destroying the window posts the quit message that ends
 * the message loop.
 */
#include "FereastraDemo.h"

#include <windows.h>

#include <memory>
#include <string>

namespace {

constexpr UINT_PTR kCronometruInchidere = 1;
constexpr UINT kMilisecundeDeschisa = 4000;

struct TextFereastra {
    std::wstring nume;
    std::wstring linieComanda;
};

void Deseneaza(HWND fereastra, const TextFereastra& text) {
    PAINTSTRUCT desen;
    const HDC dc = BeginPaint(fereastra, &desen);
    RECT zona;
    GetClientRect(fereastra, &zona);
    FillRect(dc, &zona, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(230, 190, 90));
    // The inset comes after the fill, so the black covers the whole client area and only the text
    // keeps a 16-pixel margin.
    InflateRect(&zona, -16, -16);
    const std::wstring continut = text.nume + L" (demo)\n\n" + text.linieComanda +
                                  L"\n\nSe inchide singur in cateva secunde sau la un clic.";
    DrawTextW(dc, continut.c_str(), -1, &zona, DT_LEFT | DT_TOP | DT_WORDBREAK);
    EndPaint(fereastra, &desen);
}

LRESULT CALLBACK ProceduraFereastra(HWND fereastra, UINT mesaj, WPARAM w, LPARAM l) {
    switch (mesaj) {
        case WM_PAINT: {
            // Messages sent while the window is being created arrive before the pointer is stored;
            // a paint without text goes to the default procedure, which validates the area.
            const auto* text = reinterpret_cast<const TextFereastra*>(GetWindowLongPtrW(fereastra, GWLP_USERDATA));
            if (text != nullptr) {
                Deseneaza(fereastra, *text);
                return 0;
            }
            break;
        }
        case WM_TIMER:
        case WM_LBUTTONDOWN:
            DestroyWindow(fereastra);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(fereastra, mesaj, w, l);
}

// With TAVORIN2_DEMO_JURNAL naming a file, each start appends one UTF-16 line to it:
// "<name>|<command line>|<current folder>", so that a test can see how the program was started.
void NoteazaPornirea(const wchar_t* nume) {
    wchar_t jurnal[MAX_PATH] = {};
    // A return of 0 means the variable is unset or empty, and nothing is logged.
    if (GetEnvironmentVariableW(L"TAVORIN2_DEMO_JURNAL", jurnal, MAX_PATH) == 0) return;
    wchar_t dosar[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, dosar);
    const std::wstring linie = std::wstring(nume) + L"|" + GetCommandLineW() + L"|" + dosar + L"\n";
    const HANDLE deschis = CreateFileW(jurnal, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (deschis == INVALID_HANDLE_VALUE) return;
    // The handle is wrapped only after the check above, because INVALID_HANDLE_VALUE is not null
    // and the deleter would run on it.
    const std::unique_ptr<void, decltype(&CloseHandle)> fisier(deschis, CloseHandle);
    DWORD scrisi = 0;
    // WriteFile counts bytes, not characters: a line of 9 characters takes 18 bytes.
    WriteFile(fisier.get(), linie.data(), static_cast<DWORD>(linie.size() * sizeof(wchar_t)), &scrisi, nullptr);
}

}  // namespace

int RuleazaFereastraDemo(const wchar_t* nume) {
    NoteazaPornirea(nume);
    TextFereastra text{nume, GetCommandLineW()};
    const HINSTANCE instanta = GetModuleHandleW(nullptr);
    WNDCLASSEXW clasa{};
    clasa.cbSize = sizeof clasa;
    clasa.lpfnWndProc = ProceduraFereastra;
    clasa.hInstance = instanta;
    clasa.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    clasa.lpszClassName = L"Tavorin2DemoWnd";
    if (RegisterClassExW(&clasa) == 0) return 1;
    const HWND fereastra = CreateWindowExW(0, clasa.lpszClassName, nume, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                                           CW_USEDEFAULT, CW_USEDEFAULT, 520, 220, nullptr, nullptr, instanta, nullptr);
    if (fereastra == nullptr) return 1;
    // The window keeps a bare pointer to this local, which stays valid because the function
    // returns only after the loop ends.
    SetWindowLongPtrW(fereastra, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&text));
    SetTimer(fereastra, kCronometruInchidere, kMilisecundeDeschisa, nullptr);
    ShowWindow(fereastra, SW_SHOWNORMAL);
    UpdateWindow(fereastra);
    MSG mesaj;
    // GetMessageW gives 0 for the quit message and -1 on an error; comparing with > 0 ends the
    // loop on both.
    while (GetMessageW(&mesaj, nullptr, 0, 0) > 0) {
        TranslateMessage(&mesaj);
        DispatchMessageW(&mesaj);
    }
    return 0;
}
