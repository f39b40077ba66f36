#include "transport/winhttp/CerereAsincrona.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace lansator {

// What a request's callbacks and its caller share. WinHTTP holds it (sine) from the callback's
// registration to the handle's last notification, so an operation that outlives its caller
// still writes into live memory. The lock and the condition are the system's own: under Wine they
// wait in user space, where the posix thread model's would cost server calls at every wake-up,
// twice per block of the body.
struct StareCerereAsincrona {
    SRWLOCK lacat = SRWLOCK_INIT;
    CONDITION_VARIABLE schimbare = CONDITION_VARIABLE_INIT;
    std::atomic<bool> gata{false};  // the operation in flight has completed
    bool reusit = false;   // ... without an error
    bool anulat = false;   // the run was cancelled: no operation starts or is waited for
    DWORD numar = 0;       // bytes available or read
    DWORD eroareWin = 0;   // of a failed operation
    std::vector<char> tampon = std::vector<char>(CerereAsincrona::kMarimeTampon);
    std::shared_ptr<StareCerereAsincrona> sine;
};

namespace {

class Blocare {
public:
    explicit Blocare(SRWLOCK& lacat) : lacat_(lacat) { AcquireSRWLockExclusive(&lacat_); }
    ~Blocare() { ReleaseSRWLockExclusive(&lacat_); }
    Blocare(const Blocare&) = delete;
    Blocare& operator=(const Blocare&) = delete;

private:
    SRWLOCK& lacat_;
};

// Under Wine a body's "bytes available" completes on another thread some microseconds after the
// call; watching for it that long spares this thread a sleep and a wake-up at every block.
constexpr LONGLONG kMicrosecundeTreaz = 100;

void AsteaptaTreaz(const std::atomic<bool>& gata) {
    LARGE_INTEGER frecventa;
    LARGE_INTEGER acum;
    QueryPerformanceFrequency(&frecventa);
    QueryPerformanceCounter(&acum);
    const LONGLONG sfarsit = acum.QuadPart + frecventa.QuadPart * kMicrosecundeTreaz / 1000000;
    while (!gata.load(std::memory_order_acquire)) {
        YieldProcessor();
        QueryPerformanceCounter(&acum);
        if (acum.QuadPart >= sfarsit) return;
    }
}

constexpr DWORD kNotificari = WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES;

void CALLBACK LaNotificare(HINTERNET, DWORD_PTR context, DWORD notificare, LPVOID informatii, DWORD lungime) {
    auto* stare = reinterpret_cast<StareCerereAsincrona*>(context);
    if (stare == nullptr) return;
    if (notificare == WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING) {
        std::shared_ptr<StareCerereAsincrona> ultima;
        const Blocare blocare(stare->lacat);
        ultima.swap(stare->sine);
        return;  // the lock goes before ultima, which may be the last owner
    }
    {
        const Blocare blocare(stare->lacat);
        switch (notificare) {
        case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
        case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
            stare->numar = 0;
            break;
        case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
            stare->numar = informatii != nullptr ? *static_cast<const DWORD*>(informatii) : 0;
            break;
        case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
            stare->numar = lungime;
            break;
        case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
            stare->eroareWin = static_cast<const WINHTTP_ASYNC_RESULT*>(informatii)->dwError;
            break;
        default:
            return;
        }
        stare->reusit = notificare != WINHTTP_CALLBACK_STATUS_REQUEST_ERROR;
        stare->gata = true;
    }
    WakeAllConditionVariable(&stare->schimbare);
}

}  // namespace

DetaliuEroare EsecWinHttp(const char* operatie, DWORD cod) {
    return Detaliu(CodDetaliu::EroareWinHttp, {operatie, std::to_string(static_cast<std::int32_t>(cod))});
}

CerereAsincrona::CerereAsincrona(HINTERNET conexiune, const std::wstring& resursa, bool https,
                                 ControlRulare* control, DetaliuEroare& eroare)
    : stare_(std::make_shared<StareCerereAsincrona>()) {
    HINTERNET maner = WinHttpOpenRequest(conexiune, L"GET", resursa.c_str(), nullptr, WINHTTP_NO_REFERER,
                                         WINHTTP_DEFAULT_ACCEPT_TYPES, https ? WINHTTP_FLAG_SECURE : 0);
    if (maner == nullptr) {
        eroare = EsecWinHttp("WinHttpOpenRequest", GetLastError());
        return;
    }
    DWORD_PTR context = reinterpret_cast<DWORD_PTR>(stare_.get());
    stare_->sine = stare_;
    if (!WinHttpSetOption(maner, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof(context)) ||
        WinHttpSetStatusCallback(maner, LaNotificare, kNotificari, 0) == WINHTTP_INVALID_STATUS_CALLBACK) {
        eroare = EsecWinHttp("WinHttpOpenRequest", GetLastError());
        stare_->sine.reset();  // no callback will ever come
        WinHttpCloseHandle(maner);
        return;
    }
    maner_ = maner;
    if (control != nullptr) {
        StareCerereAsincrona* stare = stare_.get();
        laAnulare_ = control->LaAnulare([stare] {
            {
                const Blocare blocare(stare->lacat);
                stare->anulat = true;
            }
            WakeAllConditionVariable(&stare->schimbare);
        });
    }
}

CerereAsincrona::~CerereAsincrona() {
    // Ends an operation in flight; its late callbacks and the handle's last one reach
    // stare_, which WinHTTP's reference keeps alive.
    if (maner_ != nullptr) WinHttpCloseHandle(maner_);
}

template <typename Operatie>
bool CerereAsincrona::Asteapta(const char* nume, Operatie porneste, DWORD& numar, DetaliuEroare& eroare) {
    StareCerereAsincrona& stare = *stare_;
    {
        const Blocare blocare(stare.lacat);
        if (stare.anulat) {
            eroare = Detaliu(CodDetaliu::Anulat);
            return false;
        }
        stare.gata = false;
    }
    // The completion may be reported on this thread, inside the call.
    if (!porneste()) {
        eroare = EsecWinHttp(nume, GetLastError());
        return false;
    }
    AsteaptaTreaz(stare.gata);
    const Blocare blocare(stare.lacat);
    while (!stare.gata && !stare.anulat) SleepConditionVariableSRW(&stare.schimbare, &stare.lacat, INFINITE, 0);
    if (!stare.gata) {
        eroare = Detaliu(CodDetaliu::Anulat);
        return false;
    }
    if (!stare.reusit) {
        eroare = EsecWinHttp(nume, stare.eroareWin);
        return false;
    }
    numar = stare.numar;
    return true;
}

bool CerereAsincrona::Trimite(const std::wstring& antete, DetaliuEroare& eroare) {
    const char* nume = "WinHttpSendRequest/ReceiveResponse";
    const DWORD_PTR context = reinterpret_cast<DWORD_PTR>(stare_.get());
    DWORD numar = 0;
    return Asteapta(
               nume,
               [&] {
                   return WinHttpSendRequest(maner_, antete.c_str(), static_cast<DWORD>(antete.size()),
                                             WINHTTP_NO_REQUEST_DATA, 0, 0, context) != FALSE;
               },
               numar, eroare) &&
           Asteapta(nume, [this] { return WinHttpReceiveResponse(maner_, nullptr) != FALSE; }, numar, eroare);
}

bool CerereAsincrona::Disponibil(DWORD& octeti, DetaliuEroare& eroare) {
    octeti = 0;
    return Asteapta(
        "WinHttpQueryDataAvailable", [this] { return WinHttpQueryDataAvailable(maner_, nullptr) != FALSE; }, octeti,
        eroare);
}

bool CerereAsincrona::Citeste(DWORD marime, DWORD& citit, DetaliuEroare& eroare) {
    citit = 0;
    if (marime > kMarimeTampon) marime = kMarimeTampon;
    char* tampon = stare_->tampon.data();
    return Asteapta(
        "WinHttpReadData", [&] { return WinHttpReadData(maner_, tampon, marime, nullptr) != FALSE; }, citit, eroare);
}

const char* CerereAsincrona::Tampon() const { return stare_->tampon.data(); }

}  // namespace lansator
