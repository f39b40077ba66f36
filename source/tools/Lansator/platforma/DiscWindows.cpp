#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstring>
#include <memory>
#include <vector>

#include "disc/CaiLocale.h"
#include "disc/CauzaWindows.h"
#include "disc/DiscSistem.h"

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

// Files opened for writing can be renamed through the handle that wrote them (DELETE access),
// and by name while it is open (FILE_SHARE_DELETE). Where DELETE is refused, or for reading,
// the C library opens them as usual.
Fisier DeschideFisierSistem(const std::string& cale, const char* mod) {
    const std::wstring lata = CaleDinUtf8(cale).wstring();
    const bool scriere = std::strcmp(mod, "wb") == 0 || std::strcmp(mod, "r+b") == 0;
    if (scriere) {
        HANDLE maner = CreateFileW(lata.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   mod[0] == 'w' ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (maner != INVALID_HANDLE_VALUE) {
            const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(maner), _O_BINARY);
            if (descriptor < 0) {
                CloseHandle(maner);
                return Fisier();
            }
            std::FILE* fisier = _fdopen(descriptor, mod);
            if (fisier == nullptr) _close(descriptor);
            return Fisier(fisier);
        }
    }
    const std::wstring modLat(mod, mod + std::strlen(mod));
    return Fisier(_wfopen(lata.c_str(), modLat.c_str()));
}

bool RedenumesteFisierDeschis(std::FILE* fisier, const std::string& din, const std::string& in,
                              std::error_code& eroare) {
    const std::wstring tinta = CaleDinUtf8(in).wstring();
    std::vector<unsigned char> informatii(sizeof(FILE_RENAME_INFO) + tinta.size() * sizeof(wchar_t));
    auto* redenumire = reinterpret_cast<FILE_RENAME_INFO*>(informatii.data());
    redenumire->ReplaceIfExists = TRUE;
    redenumire->RootDirectory = nullptr;
    redenumire->FileNameLength = static_cast<DWORD>(tinta.size() * sizeof(wchar_t));
    std::memcpy(redenumire->FileName, tinta.c_str(), (tinta.size() + 1) * sizeof(wchar_t));
    const HANDLE maner = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(fisier)));
    if (SetFileInformationByHandle(maner, FileRenameInfo, redenumire, static_cast<DWORD>(informatii.size())))
        return true;
    // A handle without DELETE access, or a system that takes no rename through one.
    if (MoveFileExW(CaleDinUtf8(din).c_str(), tinta.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    eroare.assign(static_cast<int>(GetLastError()), std::system_category());
    return false;
}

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
