#include "sincronizare/Disc.h"

#include <cerrno>
#include <filesystem>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "sincronizare/CaiLocale.h"

namespace lansator {
namespace {

Disc discSimplu;
Disc* discCurent = &discSimplu;

#ifdef _WIN32
struct InchideManer {
    void operator()(void* maner) const noexcept { CloseHandle(maner); }
};
using Maner = std::unique_ptr<void, InchideManer>;

// errno-style, as the rest of the engine reports: 13 permission denied, 28 no space.
int CodDinWindows(DWORD cod) {
    switch (cod) {
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        default:
            return EIO;
    }
}

bool GolesteManer(HANDLE maner, int& codSistem) {
    if (FlushFileBuffers(maner)) return true;
    codSistem = CodDinWindows(GetLastError());
    return false;
}
#else
bool GolesteDescriptor(int descriptor, int& codSistem) {
    if (fsync(descriptor) == 0) return true;
    codSistem = errno;
    return false;
}

// A rename is durable once the folder that holds the name is.
bool GolesteDosarul(const std::filesystem::path& cale, std::error_code& eroare) {
    const std::filesystem::path dosar = cale.has_parent_path() ? cale.parent_path() : std::filesystem::path(".");
    const int descriptor = open(dosar.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0) {
        eroare.assign(errno, std::generic_category());
        return false;
    }
    const int rezultat = fsync(descriptor);
    const int cod = errno;
    close(descriptor);
    if (rezultat == 0) return true;
    eroare.assign(cod, std::generic_category());
    return false;
}
#endif

}  // namespace

bool Disc::GolesteCale(const std::string& cale, int& codSistem) {
#ifdef _WIN32
    const Maner maner(CreateFileW(CaleDinUtf8(cale).c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (maner.get() == INVALID_HANDLE_VALUE) {
        codSistem = CodDinWindows(GetLastError());
        return false;
    }
    return GolesteManer(maner.get(), codSistem);
#else
    const int descriptor = open(cale.c_str(), O_WRONLY);
    if (descriptor < 0) {
        codSistem = errno;
        return false;
    }
    const bool golit = GolesteDescriptor(descriptor, codSistem);
    close(descriptor);
    return golit;
#endif
}

bool Disc::GolesteDeschis(std::FILE* fisier, const std::string&, int& codSistem) {
    errno = 0;
    if (std::fflush(fisier) != 0) {
        codSistem = errno != 0 ? errno : EIO;
        return false;
    }
#ifdef _WIN32
    return GolesteManer(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(fisier))), codSistem);
#else
    return GolesteDescriptor(fileno(fisier), codSistem);
#endif
}

bool Disc::MutaDurabil(const std::string& din, const std::string& in, std::error_code& eroare) {
#ifdef _WIN32
    if (MoveFileExW(CaleDinUtf8(din).c_str(), CaleDinUtf8(in).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    eroare.assign(static_cast<int>(GetLastError()), std::system_category());
    return false;
#else
    std::filesystem::rename(CaleDinUtf8(din), CaleDinUtf8(in), eroare);
    return !eroare && GolesteDosarul(CaleDinUtf8(in), eroare);
#endif
}

bool Disc::Redenumeste(const std::string& din, const std::string& in, std::error_code& eroare) {
    std::filesystem::rename(CaleDinUtf8(din), CaleDinUtf8(in), eroare);
    return !eroare;
}

Disc& DiscCurent() { return *discCurent; }

DiscInlocuit::DiscInlocuit(Disc& disc) : anterior_(discCurent) { discCurent = &disc; }

DiscInlocuit::~DiscInlocuit() { discCurent = anterior_; }

}  // namespace lansator
