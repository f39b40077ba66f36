/*
 * Turns a DPI value into the interface scale and design sizes into pixels, asking the window
 * first, then the system, then the screen's device context.
 */
#include "aplicatie/Scara.h"

#include <cmath>

namespace {

template <typename Functie>
Functie DinUser32(const char* nume) {
    // Looked up at run time because older Windows versions lack these functions. A direct import
    // would keep the program from starting there.
    return reinterpret_cast<Functie>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), nume)));
}

}  // namespace

float LimiteazaScara(float scara) {
    if (scara >= 3.0f) return 3.0f;
    if (scara <= 1.0f) return 1.0f;
    return scara;
}

float ScaraSistem() {
    using FunctieDpiSistem = UINT(WINAPI*)();
    UINT dpi = 0;
    if (const auto dpiSistem = DinUser32<FunctieDpiSistem>("GetDpiForSystem")) dpi = dpiSistem();
    if (dpi == 0) {
        const HDC ecran = GetDC(nullptr);
        dpi = static_cast<UINT>(GetDeviceCaps(ecran, LOGPIXELSX));
        ReleaseDC(nullptr, ecran);
    }
    // 96 DPI is scale 1, so 144 gives 1.5 and 384 is held at 3.
    return LimiteazaScara(static_cast<float>(dpi) / 96.0f);
}

float ScaraFereastra(HWND fereastra) {
    using FunctieDpiFereastra = UINT(WINAPI*)(HWND);
    if (const auto dpiFereastra = DinUser32<FunctieDpiFereastra>("GetDpiForWindow")) {
        const UINT dpi = dpiFereastra(fereastra);
        if (dpi != 0) return LimiteazaScara(static_cast<float>(dpi) / 96.0f);
    }
    return ScaraSistem();
}

int Pixeli(float marimeDesign, float scara) {
    return static_cast<int>(std::lround(static_cast<double>(marimeDesign) * static_cast<double>(scara)));
}
