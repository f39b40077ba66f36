#pragma once
// One request of an asynchronous WinHTTP session, used as if it were synchronous: each step
// starts the operation and waits for its completion or for the run's cancel, whichever comes
// first. A cancel ends the wait at once even while the host sends nothing (WinHTTP's own
// threads may go on waiting; what they write into lives until the handle's last callback).
#include <windows.h>
#include <winhttp.h>

#include <memory>
#include <string>

#include "comun/ControlRulare.h"
#include "comun/DetaliuEroare.h"

namespace lansator {

struct StareCerereAsincrona;

// A failed WinHTTP operation before its host is known: EroareWinHttp with the operation's name
// and the error number, the host still to come first (WinHttpImpl puts it there).
DetaliuEroare EsecWinHttp(const char* operatie, DWORD cod);

class CerereAsincrona {
public:
    static constexpr DWORD kMarimeTampon = 65536;

    // conexiune: of a session opened with WINHTTP_FLAG_ASYNC. control (may be null) outlives the
    // object. Empty, with eroare, when the request cannot be opened.
    CerereAsincrona(HINTERNET conexiune, const std::wstring& resursa, bool https, ControlRulare* control,
                    DetaliuEroare& eroare);
    // Closes the handle and returns without waiting for an operation in flight.
    ~CerereAsincrona();
    CerereAsincrona(const CerereAsincrona&) = delete;
    CerereAsincrona& operator=(const CerereAsincrona&) = delete;

    explicit operator bool() const { return maner_ != nullptr; }
    // For WinHttpQueryHeaders once Trimite has succeeded.
    HINTERNET get() const { return maner_; }

    // Sends the request with its headers and waits for the answer's headers.
    bool Trimite(const std::wstring& antete, DetaliuEroare& eroare);
    // Bytes that can be read without waiting; 0 at the end of the body.
    bool Disponibil(DWORD& octeti, DetaliuEroare& eroare);
    // Up to marime (at most kMarimeTampon) bytes into Tampon(); 0 at the end of the body.
    bool Citeste(DWORD marime, DWORD& citit, DetaliuEroare& eroare);
    const char* Tampon() const;

private:
    // Starts an operation (true when it was accepted) and waits for it; numar gets its count.
    template <typename Operatie>
    bool Asteapta(const char* nume, Operatie porneste, DWORD& numar, DetaliuEroare& eroare);

    std::shared_ptr<StareCerereAsincrona> stare_;
    HINTERNET maner_ = nullptr;
    InregistrareAnulare laAnulare_;
};

}  // namespace lansator
