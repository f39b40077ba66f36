/*
 * Asks the file system for a file's size, times and identity without reading its contents. Each
 * platform has its own CitesteFapteDisc, and both bring times to nanoseconds since 1970, so
 * callers need not know which one ran.
 */
#include "FapteDisc.h"

#ifdef _WIN32
#include <windows.h>

#include <memory>
#else
#include <sys/stat.h>
#endif

#include "disc/CaiLocale.h"

namespace publicare {
namespace {

#ifdef _WIN32
constexpr std::int64_t kIntervaleDeLa1601La1970 = 116444736000000000LL;  // 100 ns intervals

// Windows counts 100 ns steps from 1601. A time 10000000 steps after the start of 1970 becomes
// 1000000000 ns, one second.
std::int64_t NanosecundeUnix(const LARGE_INTEGER& timp) {
    return (timp.QuadPart - kIntervaleDeLa1601La1970) * 100;
}

struct InchideManer {
    void operator()(HANDLE maner) const { CloseHandle(maner); }
};
using Maner = std::unique_ptr<void, InchideManer>;
#else
constexpr std::int64_t kNanosecunde = 1000000000LL;
#endif

}  // namespace

#ifdef _WIN32
// CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS, which is not given here, so a
// folder gives false.
bool CitesteFapteDisc(const std::string& cale, FapteDisc& fapte) {
    // Attributes only: the file is never opened for reading, and a file open elsewhere still answers.
    const Maner maner(CreateFileW(lansator::CaleDinUtf8(cale).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (maner.get() == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION informatii{};
    FILE_BASIC_INFO timpi{};
    // Two queries are needed: the first gives the size and file id, but the change time comes only
    // with FILE_BASIC_INFO.
    const bool citit = GetFileInformationByHandle(maner.get(), &informatii) &&
                       GetFileInformationByHandleEx(maner.get(), FileBasicInfo, &timpi, sizeof timpi);
    if (!citit) return false;
    // The halves are joined as unsigned 64-bit values: high 1 and low 0 make 4294967296 bytes.
    fapte.octeti = static_cast<std::int64_t>((static_cast<std::uint64_t>(informatii.nFileSizeHigh) << 32) |
                                             informatii.nFileSizeLow);
    fapte.modificare = NanosecundeUnix(timpi.LastWriteTime);
    fapte.schimbare = NanosecundeUnix(timpi.ChangeTime);
    fapte.inod = (static_cast<std::uint64_t>(informatii.nFileIndexHigh) << 32) | informatii.nFileIndexLow;
    return true;
}
#else
bool CitesteFapteDisc(const std::string& cale, FapteDisc& fapte) {
    struct stat informatii {};
    // stat follows links, so size, times and inode are the target's; folders and devices are
    // turned away.
    if (stat(cale.c_str(), &informatii) != 0 || !S_ISREG(informatii.st_mode)) return false;
    fapte.octeti = static_cast<std::int64_t>(informatii.st_size);
    // The constant is 64-bit, so the product does not depend on the width of time_t.
    fapte.modificare = static_cast<std::int64_t>(informatii.st_mtim.tv_sec) * kNanosecunde + informatii.st_mtim.tv_nsec;
    fapte.schimbare = static_cast<std::int64_t>(informatii.st_ctim.tv_sec) * kNanosecunde + informatii.st_ctim.tv_nsec;
    fapte.inod = static_cast<std::uint64_t>(informatii.st_ino);
    return true;
}
#endif

}  // namespace publicare
