#include "transport/winhttp/WinHttpImpl.h"

#include <cstdint>

#include "comun/Text.h"
#include "transport/DecodorIntervale.h"
#include "transport/FluxReluat.h"
#include "transport/PartiUrl.h"
#include "transport/winhttp/CerereAsincrona.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator {
namespace {

// A host's failure before its host is known: a code of the "host: ..." forms with the arguments
// after the host, or a text (Necunoscut).
using EsecGazda = DetaliuEroare;

DetaliuEroare PeGazda(const std::string& gazda, EsecGazda esec) {
    const bool formaCuGazda = esec.cod == CodDetaliu::GazdaInvalida || esec.cod == CodDetaliu::HttpLaContinuare ||
                              esec.cod == CodDetaliu::ContentRangeNepotrivit || esec.cod == CodDetaliu::EroareWinHttp;
    if (!formaCuGazda) return DetaliuText(gazda + ": " + TextDetaliu(esec));
    esec.argumente.insert(esec.argumente.begin(), gazda);
    return esec;
}

// The failure's text without the "host: " before it, for the log.
std::string TextFaraGazda(const std::string& gazda, const DetaliuEroare& peGazda) {
    return TextDetaliu(peGazda).substr(gazda.size() + 2);
}

// The failure of the last host tried, after "toate gazdele au esuat" when there were several.
DetaliuEroare UltimaGazda(std::size_t gazde, DetaliuEroare ultima) {
    return gazde == 1 ? ultima : DetaliuCuMotiv(CodDetaliu::GazdeEsuate, std::move(ultima));
}

constexpr DWORD kTimpLimitaMs = 20000;
constexpr DWORD kProtocoaleTls = 0x00000800 | 0x00002000;  // TLS 1.2 | TLS 1.3
// Of one request's Range value: well inside the 8 KiB a header line may take on common hosts.
constexpr std::size_t kMaximRange = 4000;

// Asynchronous, so that a cancel ends every wait at once: Wine's WinHTTP does not end a
// synchronous read blocked on a silent host when its handle is closed from another thread.
ManerInternet DeschideSesiune() {
    ManerInternet sesiune(WinHttpOpen(L"Tavorin2-Lansator/1.0", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                      WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC));
    if (sesiune) {
        WinHttpSetTimeouts(sesiune.get(), kTimpLimitaMs, kTimpLimitaMs, kTimpLimitaMs, kTimpLimitaMs);
        // Wine applies the receive time-out to the body only and waits for the headers without
        // end; the wait for them gets the same limit.
        DWORD limitaAntete = kTimpLimitaMs;
        WinHttpSetOption(sesiune.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &limitaAntete, sizeof(limitaAntete));
        DWORD protocoale = kProtocoaleTls;
        WinHttpSetOption(sesiune.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocoale, sizeof(protocoale));
    }
    return sesiune;
}

std::wstring AnteteIntervale(const std::string& valoareRange) {
    return L"Range: " + Utf8InUtf16(valoareRange) + L"\r\nAccept-Encoding: identity\r\n";
}

std::wstring AnteteCerere(long long deLa, long long panaLa) {
    std::wstring antete;
    if (panaLa >= 0)
        antete = L"Range: bytes=" + std::to_wstring(deLa) + L"-" + std::to_wstring(panaLa - 1) + L"\r\n";
    else if (deLa > 0)
        antete = L"Range: bytes=" + std::to_wstring(deLa) + L"-\r\n";
    antete += L"Accept-Encoding: identity\r\n";
    return antete;
}

DWORD CitesteNumar(HINTERNET cerere, DWORD antet, bool& gasit) {
    DWORD valoare = 0;
    DWORD marime = sizeof(valoare);
    gasit = WinHttpQueryHeaders(cerere, antet | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX, &valoare,
                                &marime, WINHTTP_NO_HEADER_INDEX) != FALSE;
    return gasit ? valoare : 0;
}

bool ExistaAntet(HINTERNET cerere, DWORD antet) {
    DWORD marime = 0;
    WinHttpQueryHeaders(cerere, antet, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &marime,
                        WINHTTP_NO_HEADER_INDEX);
    return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

// The declared body length in full 64 bits (the numeric query stops at 32); -1 when absent or
// when a transfer coding makes it meaningless.
long long LungimeDeclarata(HINTERNET cerere) {
    if (ExistaAntet(cerere, WINHTTP_QUERY_TRANSFER_ENCODING)) return -1;
    wchar_t text[32] = {};
    DWORD marime = sizeof(text);
    if (!WinHttpQueryHeaders(cerere, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, text, &marime,
                             WINHTTP_NO_HEADER_INDEX) ||
        text[0] == L'\0') {
        return -1;
    }
    long long valoare = 0;
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
        if (*c < L'0' || *c > L'9' || valoare > (0x7FFFFFFFFFFFFFFFLL - 9) / 10) return -1;
        valoare = valoare * 10 + (*c - L'0');
    }
    return valoare;
}

// A header's text; empty when absent.
std::string TextAntet(HINTERNET cerere, DWORD antet) {
    wchar_t text[512] = {};
    DWORD marime = sizeof(text);
    if (!WinHttpQueryHeaders(cerere, antet, WINHTTP_HEADER_NAME_BY_INDEX, text, &marime, WINHTTP_NO_HEADER_INDEX))
        return std::string();
    return Utf8DinW(text);
}

// The first byte a 206 answer says it carries ("bytes A-B/T"); -1 when the header is absent or
// malformed.
long long InceputInterval(HINTERNET cerere) {
    wchar_t text[96] = {};
    DWORD marime = sizeof(text);
    if (!WinHttpQueryHeaders(cerere, WINHTTP_QUERY_CONTENT_RANGE, WINHTTP_HEADER_NAME_BY_INDEX, text, &marime,
                             WINHTTP_NO_HEADER_INDEX))
        return -1;
    const wchar_t* c = text;
    while (*c == L' ') ++c;
    if (_wcsnicmp(c, L"bytes", 5) != 0) return -1;
    c += 5;
    while (*c == L' ') ++c;
    long long valoare = 0;
    const wchar_t* cifre = c;
    for (; *c >= L'0' && *c <= L'9'; ++c) {
        if (valoare > (0x7FFFFFFFFFFFFFFFLL - 9) / 10) return -1;
        valoare = valoare * 10 + (*c - L'0');
    }
    return c != cifre && *c == L'-' ? valoare : -1;
}

struct Cerere {
    std::string gazda;
    std::uint16_t port;
    bool https;
    const std::wstring& resursa;
    const std::wstring& antete;
    long long deLa;
    // Set for a request of several ranges: the answer's Content-Type and Content-Range go there
    // and its caller checks them.
    std::string* tipContinut = nullptr;
    std::string* intervalContinut = nullptr;
};

// One attempt on one host. False with the failing operation's text on a transport failure or a
// cancel; true when the body was read to its end or the sink stopped it.
bool IncearcaGazda(HINTERNET sesiune, const Cerere& c, const FunctieDate& laDate, int& codHttp, long long& lungime,
                   EsecGazda& eroare, ControlRulare* control) {
    ManerInternet conexiune(WinHttpConnect(sesiune, Utf8InUtf16(c.gazda).c_str(), c.port, 0));
    if (!conexiune) {
        eroare = EsecWinHttp("WinHttpConnect", GetLastError());
        return false;
    }
    CerereAsincrona cerere(conexiune.get(), c.resursa, c.https, control, eroare);
    if (!cerere || !cerere.Trimite(c.antete, eroare)) return false;
    bool gasit = false;
    codHttp = static_cast<int>(CitesteNumar(cerere.get(), WINHTTP_QUERY_STATUS_CODE, gasit));
    const DWORD lungimeAntet = CitesteNumar(cerere.get(), WINHTTP_QUERY_CONTENT_LENGTH, gasit);
    if (gasit) lungime = static_cast<long long>(lungimeAntet);
    if (c.tipContinut != nullptr) {
        *c.tipContinut = TextAntet(cerere.get(), WINHTTP_QUERY_CONTENT_TYPE);
        *c.intervalContinut = TextAntet(cerere.get(), WINHTTP_QUERY_CONTENT_RANGE);
    } else if (codHttp == 206) {
        // Bytes from elsewhere than asked would land at the wrong offset of the caller's file.
        const long long inceput = InceputInterval(cerere.get());
        if (inceput != c.deLa) {
            eroare = Detaliu(CodDetaliu::ContentRangeNepotrivit,
                             {std::to_string(c.deLa), inceput < 0 ? std::string("absent") : std::to_string(inceput)});
            return false;
        }
    }

    const long long declarata = LungimeDeclarata(cerere.get());
    long long primiti = 0;
    for (;;) {
        DWORD disponibil = 0;
        if (!cerere.Disponibil(disponibil, eroare)) return false;
        DWORD citit = 0;
        if (disponibil > 0 && !cerere.Citeste(disponibil, citit, eroare)) return false;
        if (citit == 0) break;
        primiti += citit;
        if (laDate && !laDate(cerere.Tampon(), citit)) return true;
    }
    // Some WinHTTP versions (Wine's) end the body quietly when the connection drops; a body
    // shorter than its Content-Length is the same transport failure as a failed read.
    if (declarata >= 0 && primiti < declarata) {
        eroare = EsecWinHttp("WinHttpReadData", ERROR_WINHTTP_CONNECTION_ERROR);
        return false;
    }
    return true;
}

}  // namespace


WinHttpImpl::WinHttpImpl(std::vector<GazdaRezerva> gazde, IJurnal& jurnal, ControlRulare* control)
    : sesiune_(DeschideSesiune()), gazde_(std::move(gazde)), jurnal_(&jurnal), control_(control) {}

void WinHttpImpl::Jurnalizeaza(const std::string& eveniment) {
    const long long repetari = ++repetari_[eveniment];
    long long putere = 1;
    while (putere < repetari) putere *= 10;
    if (putere != repetari) return;
    jurnal_->Scrie(repetari == 1 ? eveniment : eveniment + " (a " + std::to_string(repetari) + "-a oara)");
}

WinHttpImpl::~WinHttpImpl() = default;

bool WinHttpImpl::Pregateste(const std::string& url, std::vector<GazdaRezerva>& lista, std::wstring& resursa,
                             DetaliuEroare& eroare) {
    raspuns_ = GazdaRezerva{std::string(), false};
    if (!sesiune_) {
        eroare = Detaliu(CodDetaliu::WinHttpNepornit);
        return false;
    }
    PartiUrl parti;
    if (!DescompuneUrl(url, parti)) {
        eroare = Detaliu(CodDetaliu::UrlInvalid, {url});
        return false;
    }
    lista = {{parti.autoritate, parti.https}};
    for (const GazdaRezerva& rand : gazde_) {
        if (!EgalFaraMajuscule(rand.gazda, parti.autoritate)) lista.push_back(rand);
    }
    resursa = Utf8InUtf16(parti.resursa);
    return true;
}

bool WinHttpImpl::Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp,
                      long long& lungime, DetaliuEroare& eroare) {
    return Cere(url, deLa, -1, laDate, codHttp, lungime, eroare);
}

bool WinHttpImpl::GetInterval(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                              int& codHttp, long long& lungime, DetaliuEroare& eroare) {
    return Cere(url, deLa, panaLa, laDate, codHttp, lungime, eroare);
}

bool WinHttpImpl::Cere(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                       int& codHttp, long long& lungime, DetaliuEroare& eroare) {
    std::vector<GazdaRezerva> lista;
    std::wstring resursa;
    if (!Pregateste(url, lista, resursa, eroare)) return false;
    FluxReluat flux(deLa, laDate);
    DetaliuEroare ultima;
    bool toateHttps = true;  // every host that delivered part of the body spoke HTTPS
    for (std::size_t i = 0; i < lista.size(); ++i) {
        const GazdaRezerva& gazda = lista[i];
        // Until the caller has a byte, every host answers as if it were the first; after that
        // a host only continues the body, and codHttp and lungime keep the first response.
        const bool continuare = flux.Livrati() > 0;
        int codContinuare = 0;
        long long lungimeContinuare = -1;
        int& cod = continuare ? codContinuare : codHttp;
        long long& lungimeRaspuns = continuare ? lungimeContinuare : lungime;
        cod = 0;
        lungimeRaspuns = -1;
        // After a 200 the caller's stream is the whole resource, so it goes on to the end.
        const std::wstring antete = AnteteCerere(flux.Inceput(), continuare && codHttp == 200 ? -1 : panaLa);
        Cerere cerere{std::string(), 0, gazda.https, resursa, antete, flux.Inceput()};
        EsecGazda text;
        if (!DescompuneGazda(gazda.gazda, gazda.https, cerere.gazda, cerere.port)) {
            text = Detaliu(CodDetaliu::GazdaInvalida);
        } else if (IncearcaGazda(sesiune_.get(), cerere, continuare ? flux.Urmatoare(cod) : flux.Prima(cod), cod,
                                 lungimeRaspuns, text, control_)) {
            if (!continuare || FluxReluat::StatusContinuabil(cod)) {
                // A body begun on one host and finished on another came over HTTPS only if
                // both hosts spoke it.
                raspuns_ = GazdaRezerva{gazda.gazda, gazda.https && toateHttps};
                if (i > 0) Jurnalizeaza(DescriereGazda(gazda) + " a raspuns in locul lui " + DescriereGazda(lista[0]));
                return true;
            }
            text = Detaliu(CodDetaliu::HttpLaContinuare, {std::to_string(cod)});
        }
        if (control_ != nullptr && control_->Anulat()) {
            eroare = Detaliu(CodDetaliu::Anulat);
            return false;
        }
        if (flux.Livrati() > 0) toateHttps = toateHttps && gazda.https;
        ultima = PeGazda(gazda.gazda, std::move(text));
        if (i + 1 < lista.size())
            Jurnalizeaza(DescriereGazda(gazda) + " a esuat (" + TextFaraGazda(gazda.gazda, ultima) + "); incerc " +
                         DescriereGazda(lista[i + 1]));
    }
    eroare = UltimaGazda(lista.size(), std::move(ultima));
    return false;
}

}  // namespace lansator

namespace lansator {

bool WinHttpImpl::GetIntervale(const std::string& url, const std::vector<IntervalOcteti>& intervale,
                               const FunctieDateLa& laDate, int& codHttp, DetaliuEroare& eroare) {
    std::vector<GazdaRezerva> lista;
    std::wstring resursa;
    if (!Pregateste(url, lista, resursa, eroare)) return false;
    StareIntervale stare(intervale, laDate);
    bool toateHttps = true;
    std::size_t gazda = 0;
    DetaliuEroare ultima;
    while (!stare.Complet() && gazda < lista.size()) {
        const std::vector<IntervalOcteti> ramase = stare.Ramase();
        std::size_t cate = 0;
        const std::string valoare = ValoareRange(ramase, unulPeCerere_ ? 0 : kMaximRange, cate);
        const std::wstring antete = AnteteIntervale(valoare);
        std::string tip;
        std::string interval;
        Cerere cerere{std::string(), 0, lista[gazda].https, resursa, antete, ramase.front().deLa, &tip, &interval};
        DecodorIntervale decodor(stare);
        bool inceput = false;
        const FunctieDate laBloc = [&](const char* date, unsigned marime) {
            if (!inceput) {
                inceput = true;
                if (!decodor.Incepe(codHttp, tip, interval)) return false;
            }
            return decodor.Date(date, marime);
        };
        const long long inainte = stare.OctetiLivrati();
        long long lungime = -1;
        EsecGazda text;
        bool reusit = false;
        if (!DescompuneGazda(lista[gazda].gazda, lista[gazda].https, cerere.gazda, cerere.port)) {
            text = Detaliu(CodDetaliu::GazdaInvalida);
        } else {
            reusit = IncearcaGazda(sesiune_.get(), cerere, laBloc, codHttp, lungime, text, control_);
        }
        if (stare.OctetiLivrati() > inainte) toateHttps = toateHttps && lista[gazda].https;
        if (reusit && (stare.OpritDeApelant() || (codHttp != 200 && codHttp != 206))) {
            raspuns_ = GazdaRezerva{lista[gazda].gazda, lista[gazda].https && toateHttps};
            return true;
        }
        if (reusit && !decodor.Eroare().empty()) {
            reusit = false;
            text = decodor.Detaliu();
        } else if (reusit && inceput && !decodor.Sfarsit()) {
            reusit = false;
            text = decodor.Detaliu();
        }
        if (control_ != nullptr && control_->Anulat()) {
            eroare = Detaliu(CodDetaliu::Anulat);
            return false;
        }
        if (reusit) {
            // A host that answers several ranges with one range or the whole resource gets the
            // rest one range per request.
            if (cate > 1 && !decodor.Multiparte() && !unulPeCerere_) {
                unulPeCerere_ = true;
                Jurnalizeaza(DescriereGazda(lista[gazda]) + " nu raspunde cu multipart/byteranges; cer cate un interval");
            }
            if (stare.OctetiLivrati() > inainte) continue;
            text = DetaliuText("intervalul de la " + std::to_string(stare.Urmatorul()) + " nu a sosit");
        }
        ultima = PeGazda(lista[gazda].gazda, std::move(text));
        if (gazda + 1 < lista.size())
            Jurnalizeaza(DescriereGazda(lista[gazda]) + " a esuat (" + TextFaraGazda(lista[gazda].gazda, ultima) +
                         "); incerc " + DescriereGazda(lista[gazda + 1]));
        ++gazda;
    }
    if (stare.Complet()) {
        raspuns_ = GazdaRezerva{lista[gazda].gazda, lista[gazda].https && toateHttps};
        return true;
    }
    eroare = UltimaGazda(lista.size(), std::move(ultima));
    return false;
}

}  // namespace lansator
