#pragma once
// A 32-bit top-down DIB section selected into a memory device context, independent of the
// screen: frames are drawn into it off screen and copied out with BitBlt.
#include <windows.h>

#include "interfata/ObiecteGdi.h"

class SuprafataMemorie {
public:
    SuprafataMemorie() noexcept = default;  // empty
    SuprafataMemorie(int latime, int inaltime);
    ~SuprafataMemorie() { Deselecteaza(); }
    SuprafataMemorie(SuprafataMemorie&& alta) noexcept;
    SuprafataMemorie& operator=(SuprafataMemorie&& alta) noexcept;
    SuprafataMemorie(const SuprafataMemorie&) = delete;
    SuprafataMemorie& operator=(const SuprafataMemorie&) = delete;

    bool Valida() const noexcept { return anterior_ != nullptr; }
    HDC Dc() const noexcept { return dc_.Get(); }
    HBITMAP Bitmap() const noexcept { return bitmap_.Get(); }
    // The pixels, rows top to bottom, 4 bytes each (B, G, R, A), no padding.
    void* Pixeli() const noexcept { return pixeli_; }
    // Puts the context's previous bitmap back; the surface is then no longer valid.
    void Deselecteaza() noexcept;

private:
    ContextMemorie dc_;
    BitmapWin bitmap_;
    void* pixeli_ = nullptr;
    HGDIOBJ anterior_ = nullptr;
};
