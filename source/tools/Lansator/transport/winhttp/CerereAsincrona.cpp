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
    std::atomic<bool> gata{false};  // the operation waited for has completed, or a block came
    bool reusit = false;   // ... without an error
    bool anulat = false;   // the run was cancelled: no operation starts or is waited for
    DWORD numar = 0;       // of the step waited for
    DWORD eroareWin = 0;   // of a failed operation
    HINTERNET maner = nullptr;

    // The body's read-ahead, driven from the completion callback: one operation in flight at a
    // time, "bytes available" then a read of exactly those into the ring's next free block.
    bool pompa = false;        // started: the body's completions and failures go to it
    bool inZbor = false;       // an operation of it is in flight
    bool sfarsit = false;      // the body has ended
    bool esuat = false;        // an operation failed (eroareWin, operatie)
    bool inchis = false;       // the handle is being closed: nothing more starts
    bool doarme = false;       // the caller sleeps on schimbare
    unsigned apeluri = 0;      // calls into WinHTTP under way (the close waits for their return)
    const char* operatie = "";
    DWORD deCitit = 0;         // reported available and not read yet
    unsigned primul = 0;       // the ring's first filled block (the caller's, once handed)
    unsigned umplute = 0;      // filled blocks, the handed one included
    bool predat = false;       // the first block is the caller's until its next call
    unsigned tinta = 0;        // the block being read into
    DWORD lungimi[CerereAsincrona::kBlocuri] = {};
    // Each made at its first use: a small body does not pay for the whole ring.
    std::vector<char> blocuri[CerereAsincrona::kBlocuri];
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

// The read-ahead this thread is issuing calls for: a call may complete inside itself, re-entering
// the callback, which then leaves the next call to the loop below instead of nesting deeper.
thread_local StareCerereAsincrona* tPompa = nullptr;

// Under the lock: the next operation of the read-ahead, if one may start (then it is in flight).
bool UrmatoareaOperatie(StareCerereAsincrona& stare, bool& citire, char*& tinta, DWORD& marime) {
    if (!stare.pompa || stare.inZbor || stare.sfarsit || stare.esuat || stare.anulat || stare.inchis ||
        stare.umplute == CerereAsincrona::kBlocuri) {
        return false;
    }
    stare.inZbor = true;
    ++stare.apeluri;
    citire = stare.deCitit > 0;
    stare.operatie = citire ? "WinHttpReadData" : "WinHttpQueryDataAvailable";
    stare.tinta = (stare.primul + stare.umplute) % CerereAsincrona::kBlocuri;
    std::vector<char>& bloc = stare.blocuri[stare.tinta];
    if (citire && bloc.empty()) bloc.resize(CerereAsincrona::kMarimeTampon);
    tinta = bloc.data();
    marime = stare.deCitit < CerereAsincrona::kMarimeTampon ? stare.deCitit : CerereAsincrona::kMarimeTampon;
    return true;
}

// Starts the read-ahead's operations until one is in flight, the ring is full or the body is over.
void Pompeaza(StareCerereAsincrona& stare) {
    StareCerereAsincrona* const anterior = tPompa;
    tPompa = &stare;
    for (;;) {
        bool citire = false;
        char* tinta = nullptr;
        DWORD marime = 0;
        HINTERNET maner = nullptr;
        {
            const Blocare blocare(stare.lacat);
            if (!UrmatoareaOperatie(stare, citire, tinta, marime)) break;
            maner = stare.maner;
        }
        const bool pornit = citire ? WinHttpReadData(maner, tinta, marime, nullptr) != FALSE
                                   : WinHttpQueryDataAvailable(maner, nullptr) != FALSE;
        const DWORD cod = pornit ? 0 : GetLastError();
        bool trezeste = !pornit;
        {
            const Blocare blocare(stare.lacat);
            --stare.apeluri;
            trezeste = trezeste || stare.inchis;
            if (!pornit) {
                stare.inZbor = false;
                stare.esuat = true;
                stare.eroareWin = cod;
                stare.gata = true;
            }
        }
        if (trezeste) WakeAllConditionVariable(&stare.schimbare);
        if (!pornit) break;
    }
    tPompa = anterior;
}

// Under the lock: a completion or failure of the read-ahead.
void LaPompa(StareCerereAsincrona& stare, DWORD notificare, LPVOID informatii, DWORD lungime) {
    stare.inZbor = false;
    if (notificare == WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE) {
        stare.deCitit = informatii != nullptr ? *static_cast<const DWORD*>(informatii) : 0;
        stare.sfarsit = stare.deCitit == 0;
    } else if (notificare == WINHTTP_CALLBACK_STATUS_READ_COMPLETE) {
        stare.sfarsit = lungime == 0;
        stare.lungimi[stare.tinta] = lungime;
        if (lungime > 0) ++stare.umplute;
        stare.deCitit = lungime < stare.deCitit ? stare.deCitit - lungime : 0;
    } else {
        stare.esuat = true;
        stare.eroareWin = static_cast<const WINHTTP_ASYNC_RESULT*>(informatii)->dwError;
    }
    stare.gata = true;
}

void CALLBACK LaNotificare(HINTERNET, DWORD_PTR context, DWORD notificare, LPVOID informatii, DWORD lungime) {
    auto* stare = reinterpret_cast<StareCerereAsincrona*>(context);
    if (stare == nullptr) return;
    if (notificare == WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING) {
        std::shared_ptr<StareCerereAsincrona> ultima;
        const Blocare blocare(stare->lacat);
        ultima.swap(stare->sine);
        return;  // the lock goes before ultima, which may be the last owner
    }
    std::shared_ptr<StareCerereAsincrona> viu;  // for the calls made after the lock goes
    bool pompa = false;
    bool trezeste = true;
    {
        const Blocare blocare(stare->lacat);
        switch (notificare) {
        case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
        case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
        case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
        case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
        case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
            break;
        default:
            return;
        }
        pompa = stare->pompa;
        viu = stare->sine;
        if (pompa) {
            LaPompa(*stare, notificare, informatii, lungime);
            trezeste = stare->doarme;
        } else {
            stare->numar = 0;
            if (notificare == WINHTTP_CALLBACK_STATUS_REQUEST_ERROR) {
                stare->eroareWin = static_cast<const WINHTTP_ASYNC_RESULT*>(informatii)->dwError;
            }
            stare->reusit = notificare != WINHTTP_CALLBACK_STATUS_REQUEST_ERROR;
            stare->gata = true;
        }
    }
    if (trezeste) WakeAllConditionVariable(&stare->schimbare);
    if (pompa && tPompa != stare) Pompeaza(*stare);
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
    stare_->maner = maner;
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
    // stare_, which WinHTTP's reference keeps alive. A call the read-ahead is making on
    // WinHTTP's thread returns first, so that none uses the handle once it is closed.
    if (maner_ == nullptr) return;
    {
        StareCerereAsincrona& stare = *stare_;
        const Blocare blocare(stare.lacat);
        stare.inchis = true;
        while (stare.apeluri > 0) SleepConditionVariableSRW(&stare.schimbare, &stare.lacat, INFINITE, 0);
    }
    WinHttpCloseHandle(maner_);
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

bool CerereAsincrona::Urmatorul(const char*& date, DWORD& marime, DetaliuEroare& eroare) {
    date = nullptr;
    marime = 0;
    StareCerereAsincrona& stare = *stare_;
    {
        const Blocare blocare(stare.lacat);
        if (stare.predat) {
            stare.predat = false;
            stare.primul = (stare.primul + 1) % kBlocuri;
            --stare.umplute;
        }
        stare.pompa = true;
    }
    Pompeaza(stare);  // the first "bytes available", or the next one once the ring had filled
    for (bool treaz = true;; treaz = false) {
        {
            const Blocare blocare(stare.lacat);
            for (;;) {
                if (stare.umplute > 0) {
                    stare.predat = true;
                    date = stare.blocuri[stare.primul].data();
                    marime = stare.lungimi[stare.primul];
                    return true;
                }
                if (stare.esuat) {
                    eroare = EsecWinHttp(stare.operatie, stare.eroareWin);
                    return false;
                }
                if (stare.anulat) {
                    eroare = Detaliu(CodDetaliu::Anulat);
                    return false;
                }
                if (stare.sfarsit) return true;
                if (treaz) {
                    stare.gata = false;
                    break;
                }
                stare.doarme = true;
                SleepConditionVariableSRW(&stare.schimbare, &stare.lacat, INFINITE, 0);
                stare.doarme = false;
            }
        }
        AsteaptaTreaz(stare.gata);
    }
}

}  // namespace lansator
