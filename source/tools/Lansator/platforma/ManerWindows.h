#pragma once
// Owner of one kernel object HANDLE (process, thread, file, token).
#include <windows.h>

#include <utility>

// Empty when it holds neither a handle nor INVALID_HANDLE_VALUE's meaning of "none":
// both null and INVALID_HANDLE_VALUE count as empty and are never closed.
class ManerWindows {
public:
    ManerWindows() noexcept = default;
    explicit ManerWindows(HANDLE maner) noexcept : maner_(maner) {}
    ~ManerWindows() { Inchide(); }

    ManerWindows(const ManerWindows&) = delete;
    ManerWindows& operator=(const ManerWindows&) = delete;
    ManerWindows(ManerWindows&& altul) noexcept : maner_(std::exchange(altul.maner_, nullptr)) {}
    ManerWindows& operator=(ManerWindows&& altul) noexcept {
        if (this != &altul) {
            Inchide();
            maner_ = std::exchange(altul.maner_, nullptr);
        }
        return *this;
    }

    HANDLE Get() const noexcept { return maner_; }
    bool Valid() const noexcept { return maner_ != nullptr && maner_ != INVALID_HANDLE_VALUE; }
    // Gives the handle up without closing it.
    HANDLE Elibereaza() noexcept { return std::exchange(maner_, nullptr); }

private:
    void Inchide() noexcept {
        if (Valid()) CloseHandle(maner_);
        maner_ = nullptr;
    }

    HANDLE maner_ = nullptr;
};
