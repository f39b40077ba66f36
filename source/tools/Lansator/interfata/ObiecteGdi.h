#pragma once
// Move-only owners of GDI handles: a memory device context and a bitmap.
#include <windows.h>

#include <utility>

class ContextMemorie {
public:
    ContextMemorie() noexcept = default;
    explicit ContextMemorie(HDC dc) noexcept : dc_(dc) {}
    ~ContextMemorie() {
        if (dc_ != nullptr) DeleteDC(dc_);
    }
    ContextMemorie(const ContextMemorie&) = delete;
    ContextMemorie& operator=(const ContextMemorie&) = delete;
    ContextMemorie(ContextMemorie&& altul) noexcept : dc_(std::exchange(altul.dc_, nullptr)) {}
    ContextMemorie& operator=(ContextMemorie&& altul) noexcept {
        if (this != &altul) {
            if (dc_ != nullptr) DeleteDC(dc_);
            dc_ = std::exchange(altul.dc_, nullptr);
        }
        return *this;
    }
    HDC Get() const noexcept { return dc_; }

private:
    HDC dc_ = nullptr;
};

class BitmapWin {
public:
    BitmapWin() noexcept = default;
    explicit BitmapWin(HBITMAP bitmap) noexcept : bitmap_(bitmap) {}
    ~BitmapWin() {
        if (bitmap_ != nullptr) DeleteObject(bitmap_);
    }
    BitmapWin(const BitmapWin&) = delete;
    BitmapWin& operator=(const BitmapWin&) = delete;
    BitmapWin(BitmapWin&& altul) noexcept : bitmap_(std::exchange(altul.bitmap_, nullptr)) {}
    BitmapWin& operator=(BitmapWin&& altul) noexcept {
        if (this != &altul) {
            if (bitmap_ != nullptr) DeleteObject(bitmap_);
            bitmap_ = std::exchange(altul.bitmap_, nullptr);
        }
        return *this;
    }
    HBITMAP Get() const noexcept { return bitmap_; }

private:
    HBITMAP bitmap_ = nullptr;
};
