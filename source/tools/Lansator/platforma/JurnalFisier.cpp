#include "platforma/JurnalFisier.h"

#include <cstdint>

#include "platforma/Legaturi.h"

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

ManerWindows DeschideCu(const std::wstring& cale, DWORD creare) {
    constexpr DWORD kPartajare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    return ManerWindows(CreateFileW(cale.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES, kPartajare, nullptr, creare,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

// The log is appended to only as a plain file of its own: a link or a second name put in its
// place (which would carry the lines, with administrator rights too, into another file) loses
// its name and the log starts anew (refacut). A link that shows as the file itself cannot lose
// its name without its target: then there is no log.
ManerWindows DeschideJurnalul(const std::wstring& cale, bool& refacut) {
    refacut = false;
    ManerWindows fisier = DeschideCu(cale, OPEN_ALWAYS);
    if (!fisier.Valid()) return fisier;
    const FelFisier fel = FelulFisierului(fisier.Get(), cale);
    if (fel == FelFisier::Propriu) return fisier;
    fisier = ManerWindows();
    if (fel == FelFisier::LegaturaAscunsa || !DeleteFileW(cale.c_str())) return fisier;
    fisier = DeschideCu(cale, CREATE_NEW);
    if (!fisier.Valid() || FelulFisierului(fisier.Get(), cale) != FelFisier::Propriu) return ManerWindows();
    refacut = true;
    return fisier;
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

// Opens without writing or repairing: a link in the log's place is dealt with, and said, by the
// first line.
bool JurnalFisier::Scriibil() const noexcept { return DeschideCu(cale_, OPEN_ALWAYS).Valid(); }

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
        const DetinereMutex detinere(mutex_.Get());
        if (detinere.Detinut()) RotesteInainteDe(linie.size());
        // Without the mutex, or when the rotation failed (the old log held open by a reader), the
        // log is not moved; it stops growing at twice the limit.
        if (Marime(cale_) + static_cast<long long>(linie.size()) > 2 * limita_) return;
        bool refacut = false;
        const ManerWindows fisier = DeschideJurnalul(cale_, refacut);
        if (!fisier.Valid()) return;
        DWORD scrisi = 0;
        if (refacut) {
            const std::string nota = lansator::LinieJurnal(
                moment, EtichetaFir(), "lansator.log era o legatura sau avea un al doilea nume: l-am sters");
            WriteFile(fisier.Get(), nota.data(), static_cast<DWORD>(nota.size()), &scrisi, nullptr);
        }
        WriteFile(fisier.Get(), linie.data(), static_cast<DWORD>(linie.size()), &scrisi, nullptr);
    } catch (...) {
    }
}

// The pointer is kept, not the text, so the name must outlive the thread's last log line; a string
// literal does.
void NumesteFirul(const char* nume) noexcept { numeFir = nume; }
