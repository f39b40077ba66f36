#pragma once
// A frame rendered off screen, and saving an image as PNG: for capture mode, tests and
// benchmarks.
#include <windows.h>

#include <string>

#include "aplicatie/StareAfisata.h"
#include "interfata/ObiecteGdi.h"
#include "interfata/ObiecteGdiPlus.h"

// A 32-bit top-down bitmap of latime x inaltime pixels selected into a memory device context,
// independent of the screen. The previous bitmap is put back by Deselecteaza or on destruction.
class SuprafataMemorie {
public:
    SuprafataMemorie(int latime, int inaltime);
    ~SuprafataMemorie() { Deselecteaza(); }
    SuprafataMemorie(const SuprafataMemorie&) = delete;
    SuprafataMemorie& operator=(const SuprafataMemorie&) = delete;

    bool Valida() const noexcept { return anterior_ != nullptr; }
    HDC Dc() const noexcept { return dc_.Get(); }
    HBITMAP Bitmap() const noexcept { return bitmap_.Get(); }
    void Deselecteaza() noexcept;

private:
    ContextMemorie dc_;
    BitmapWin bitmap_;
    HGDIOBJ anterior_ = nullptr;
};

// The frame of latime x inaltime pixels at scale scara, as a GDI+ bitmap; empty when the
// off-screen surface cannot be made.
BitmapGdi RandeazaInBitmap(int latime, int inaltime, float scara, const StareAfisata& stare);

// Writes imagine to cale with the PNG encoder; false with the reason when there is no PNG
// encoder or saving fails.
bool SalveazaPng(Gdiplus::GpImage* imagine, const std::wstring& cale, std::string& eroare);
