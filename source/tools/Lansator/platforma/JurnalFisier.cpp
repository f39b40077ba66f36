/*
 * Appends event lines to lansator.log and keeps one older log beside it. Scrie formats the line,
 * waits for a named mutex shared by the processes of the session that use the same path, rotates
 * the log if needed, then opens, appends and closes. No file handle is held between lines, and a
 * line that cannot be written is dropped without telling the caller.
 */
#include "platforma/JurnalFisier.h"

#include <cstdint>

namespace {

// This is the longest that one line waits for another writer; after it, Scrie goes on without
// rotating.
constexpr DWORD kAsteptareMutexMs = 2000;

thread_local const char* numeFir = nullptr;

// The mutex guards one log file: its name comes from the path, compared ignoring case.
std::wstring NumeMutex(const std::wstring& cale) {
    std::wstring mici = cale;
    if (!mici.empty()) CharLowerBuffW(mici.data(), static_cast<DWORD>(mici.size()));
    std::uint64_t amprenta = 14695981039346656037ULL;  // FNV-1a
    for (const wchar_t c : mici) {
        amprenta ^= static_cast<std::uint64_t>(c);
        amprenta *= 1099511628211ULL;
    }
    // The digits are filled from the last to the first, which keeps the leading zeros: 0x1a
    // becomes fourteen zeros followed by 1a.
    wchar_t hex[17];
    for (int i = 15; i >= 0; --i, amprenta >>= 4) hex[i] = L"0123456789abcdef"[amprenta & 0xF];
    hex[16] = L'\0';
    return std::wstring(L"Local\\Tavorin2.lansator.log.") + hex;
}

ManerWindows DeschideJurnalul(const std::wstring& cale) {
    constexpr DWORD kPartajare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // With append access alone, each write lands at the current end of the file, so writers do not
    // overwrite one another. Sharing delete access lets another process rename the log while it is
    // open here.
    return ManerWindows(
        CreateFileW(cale.c_str(), FILE_APPEND_DATA, kPartajare, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

long long Marime(const std::wstring& cale) {
    WIN32_FILE_ATTRIBUTE_DATA date = {};
    // A file that is absent or cannot be queried counts as empty, which also means it is not
    // rotated.
    if (!GetFileAttributesExW(cale.c_str(), GetFileExInfoStandard, &date)) return 0;
    return (static_cast<long long>(date.nFileSizeHigh) << 32) | date.nFileSizeLow;
}

std::string EtichetaFir() {
    return std::to_string(GetCurrentProcessId()) + " " +
           (numeFir != nullptr ? std::string(numeFir) : "fir " + std::to_string(GetCurrentThreadId()));
}

// Holds a mutex from a successful wait (an abandoned one included) until it goes.
class DetinereMutex {
public:
    explicit DetinereMutex(HANDLE mutex) noexcept {
        if (mutex == nullptr) return;
        const DWORD asteptare = WaitForSingleObject(mutex, kAsteptareMutexMs);
        // An abandoned mutex still belongs to the waiter, so it has to be released like any other.
        // After a timeout mutex_ stays null and the destructor releases nothing.
        if (asteptare == WAIT_OBJECT_0 || asteptare == WAIT_ABANDONED) mutex_ = mutex;
    }
    ~DetinereMutex() {
        if (mutex_ != nullptr) ReleaseMutex(mutex_);
    }
    DetinereMutex(const DetinereMutex&) = delete;
    DetinereMutex& operator=(const DetinereMutex&) = delete;

    bool Detinut() const noexcept { return mutex_ != nullptr; }

private:
    HANDLE mutex_ = nullptr;
};

}  // namespace

// The initialiser of mutex_ reads cale_, so the class has to declare cale_ before mutex_.
JurnalFisier::JurnalFisier(const std::wstring& dosar, long long limita)
    : cale_(dosar + L"\\lansator.log"),
      caleVeche_(dosar + L"\\lansator.1.log"),
      limita_(limita),
      mutex_(CreateMutexW(nullptr, FALSE, NumeMutex(cale_).c_str())) {}

// The test opens the log for appending, so it creates the file when it is absent.
bool JurnalFisier::Scriibil() const noexcept { return DeschideJurnalul(cale_).Valid(); }

void JurnalFisier::RotesteInainteDe(std::size_t lungimeLinie) const {
    const long long marime = Marime(cale_);
    // With a limit of 1000 and a log of 950, a line of 50 still fits and one of 60 causes a
    // rotation. An empty log stays in place even for an overlong line, so it does not replace the
    // older log.
    if (marime == 0 || marime + static_cast<long long>(lungimeLinie) <= limita_) return;
    MoveFileExW(cale_.c_str(), caleVeche_.c_str(), MOVEFILE_REPLACE_EXISTING);
}

void JurnalFisier::Scrie(const std::string& eveniment) noexcept {
    try {
        SYSTEMTIME acum = {};
        GetSystemTime(&acum);
        const lansator::MomentUtc moment{acum.wYear, acum.wMonth, acum.wDay, acum.wHour,
                                         acum.wMinute, acum.wSecond, acum.wMilliseconds};
        const std::string linie = lansator::LinieJurnal(moment, EtichetaFir(), eveniment);
        // Held until the end of the try block, so the mutex covers the append as well as the
        // rotation.
        const DetinereMutex detinere(mutex_.Get());
        if (detinere.Detinut()) RotesteInainteDe(linie.size());
        // Without the mutex, or when the rotation failed (the old log held open by a reader), the
        // log is not moved; it stops growing at twice the limit.
        if (Marime(cale_) + static_cast<long long>(linie.size()) > 2 * limita_) return;
        const ManerWindows fisier = DeschideJurnalul(cale_);
        if (!fisier.Valid()) return;
        DWORD scrisi = 0;
        WriteFile(fisier.Get(), linie.data(), static_cast<DWORD>(linie.size()), &scrisi, nullptr);
    } catch (...) {
    }
}

// The pointer is kept, not the text, so the name must outlive the thread's last log line; a string
// literal does.
void NumesteFirul(const char* nume) noexcept { numeFir = nume; }
