#pragma once
// The graphics object a frame is drawn on, with the last GDI+ status that failed: drawing
// records failures here and goes on.
#include "interfata/GdiPlus.h"
#include "prezentare/Controale.h"

struct Grafica {
    Gdiplus::GpGraphics* g = nullptr;  // owned by whoever made the frame
    Gdiplus::GpStatus ultimaEroare = Gdiplus::Ok;
    // Where the panels register their buttons, indexed by IdButon; null: nowhere.
    RegiuneButon* regiuni = nullptr;
    // The blurred backdrop of the server panel; null: none.
    Gdiplus::GpBitmap* fundalEstompat = nullptr;

    // Returns the status, so a caller can also skip what depends on the call.
    Gdiplus::GpStatus Noteaza(Gdiplus::GpStatus stare) noexcept {
        if (stare != Gdiplus::Ok) ultimaEroare = stare;
        return stare;
    }
};
