#include <windows.h>

#include "platforma/ManerWindows.h"
#include "disc/CaiLocale.h"
#include "disc/DiscSistem.h"

namespace lansator {

// A handle with DELETE access is refused while another holds the file without delete sharing,
// the sharing a rename over it needs; opening it removes nothing.
bool TintaTinutaDeschisa(const std::string& tinta) {
    const ManerWindows maner(CreateFileW(CaleDinUtf8(tinta).c_str(), DELETE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const DWORD cod = GetLastError();
    return !maner.Valid() && cod == ERROR_SHARING_VIOLATION;
}

}  // namespace lansator
