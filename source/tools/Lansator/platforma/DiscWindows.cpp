#include <windows.h>
#include <io.h>

#include <memory>

#include "sincronizare/CaiLocale.h"
#include "sincronizare/CauzaWindows.h"
#include "sincronizare/DiscSistem.h"

namespace lansator {
namespace {

struct InchideManer {
    void operator()(void* maner) const noexcept { CloseHandle(maner); }
};
using Maner = std::unique_ptr<void, InchideManer>;

bool GolesteManer(HANDLE maner, int& codSistem) {
    if (FlushFileBuffers(maner)) return true;
    codSistem = CauzaDinCodWindows(GetLastError());
    return false;
}
}  // namespace

bool GolesteFisierul(const std::string& cale, int& codSistem) {
    const Maner maner(CreateFileW(CaleDinUtf8(cale).c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (maner.get() == INVALID_HANDLE_VALUE) {
        codSistem = CauzaDinCodWindows(GetLastError());
        return false;
    }
    return GolesteManer(maner.get(), codSistem);
}

bool GolesteFisierulDeschis(std::FILE* fisier, int& codSistem) {
    return GolesteManer(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(fisier))), codSistem);
}

// NTFS flushes a folder's entries through a handle to the folder itself.
bool GolesteDosarul(const std::string& dosar, std::error_code& eroare) {
    const Maner maner(CreateFileW(CaleDinUtf8(dosar).c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (maner.get() == INVALID_HANDLE_VALUE || !FlushFileBuffers(maner.get())) {
        eroare.assign(static_cast<int>(GetLastError()), std::system_category());
        return false;
    }
    return true;
}

bool MutaCuScriereDirecta(const std::string& din, const std::string& in, std::error_code& eroare) {
    if (MoveFileExW(CaleDinUtf8(din).c_str(), CaleDinUtf8(in).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    eroare.assign(static_cast<int>(GetLastError()), std::system_category());
    return false;
}

}  // namespace lansator
