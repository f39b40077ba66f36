#pragma once
// Ownership of one WinHTTP handle (session, connection or request).
#include <windows.h>
#include <winhttp.h>

#include <memory>

namespace lansator {

struct InchideManerInternet {
    void operator()(HINTERNET maner) const noexcept {
        if (maner != nullptr) WinHttpCloseHandle(maner);
    }
};

// Move-only; empty (null) after a failed open or after being moved from. The destructor closes
// the handle and never throws.
using ManerInternet = std::unique_ptr<void, InchideManerInternet>;

}  // namespace lansator
