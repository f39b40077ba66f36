/*
 * Builds an off-screen drawing surface and moves its ownership between objects. The bitmap that
 * the context held before is kept in anterior_, which both restores the context and marks the
 * surface as valid.
 */
#include "interfata/SuprafataMemorie.h"

#include <utility>

SuprafataMemorie::SuprafataMemorie(int latime, int inaltime) : dc_(CreateCompatibleDC(nullptr)) {
    // An early return leaves anterior_ null, so a failed surface reports itself through Valida
    // instead of an exception.
    if (dc_.Get() == nullptr || latime <= 0 || inaltime <= 0) return;
    BITMAPINFO descriere = {};
    descriere.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    descriere.bmiHeader.biWidth = latime;
    descriere.bmiHeader.biHeight = -inaltime;  // top-down
    descriere.bmiHeader.biPlanes = 1;
    descriere.bmiHeader.biBitCount = 32;
    descriere.bmiHeader.biCompression = BI_RGB;
    bitmap_ = BitmapWin(CreateDIBSection(dc_.Get(), &descriere, DIB_RGB_COLORS, &pixeli_, nullptr, 0));
    if (bitmap_.Get() == nullptr) return;
    const HGDIOBJ anterior = SelectObject(dc_.Get(), bitmap_.Get());
    if (anterior != nullptr && anterior != HGDI_ERROR) anterior_ = anterior;
}

SuprafataMemorie::SuprafataMemorie(SuprafataMemorie&& alta) noexcept
    : dc_(std::move(alta.dc_)),
      bitmap_(std::move(alta.bitmap_)),
      pixeli_(std::exchange(alta.pixeli_, nullptr)),
      anterior_(std::exchange(alta.anterior_, nullptr)) {}

SuprafataMemorie& SuprafataMemorie::operator=(SuprafataMemorie&& alta) noexcept {
    if (this != &alta) {
        // The old bitmap has to leave the old context before either handle is replaced, since GDI
        // expects a bitmap to be deselected before it is deleted.
        Deselecteaza();
        dc_ = std::move(alta.dc_);
        bitmap_ = std::move(alta.bitmap_);
        pixeli_ = std::exchange(alta.pixeli_, nullptr);
        anterior_ = std::exchange(alta.anterior_, nullptr);
    }
    return *this;
}

void SuprafataMemorie::Deselecteaza() noexcept {
    if (anterior_ != nullptr) SelectObject(dc_.Get(), anterior_);
    anterior_ = nullptr;
}
