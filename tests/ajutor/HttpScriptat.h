#pragma once
// An IHttp for the engine's tests: bodies served from memory by URL, answers scripted per URL,
// and a record of every request.
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "transport/IHttp.h"

namespace lansator::teste {

// One scripted answer. The payload is `corp` when set; otherwise the served body for 200, the
// served body from deLa for 206, and a short error page for any other status.
struct RaspunsScriptat {
    int cod = 200;
    std::optional<std::string> corp;
    long long repetaPrimii = 0;  // these first bytes arrive, then the whole payload again (a host change)
    long long rupeDupa = -1;     // >= 0: the connection drops after this many bytes; Get returns false
    std::string eroare = "conexiune intrerupta";  // Get's error text when the connection drops
};

struct Cerere {
    std::string url;
    long long deLa = 0;
    long long panaLa = -1;  // GetInterval's end; -1 for Get
};

class HttpScriptat : public IHttp {
public:
    // Without a scripted answer a served URL answers 200, or 206 from deLa (or for an interval),
    // or 416 past its end; any other URL answers 404.
    void Serveste(const std::string& url, std::string corp);
    // Queued after the answers already scripted for url, each used by one request.
    void Programeaza(const std::string& url, std::vector<RaspunsScriptat> raspunsuri);

    // A client that passes every request to this one, for a driver that owns its clients; this
    // object must outlive it.
    std::unique_ptr<IHttp> Client();

    // Read once the requests have ended.
    const std::vector<Cerere>& Cereri() const { return cereri_; }
    std::vector<long long> DeLaCerute() const;

    bool Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp, long long& lungime,
             DetaliuEroare& eroare) override;
    // A 206 carries the served body from deLa to panaLa - 1.
    bool GetInterval(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                     int& codHttp, long long& lungime, DetaliuEroare& eroare) override;

    using IHttp::Get;
    using IHttp::GetInterval;

private:
    bool Raspunde(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate, int& codHttp,
                  long long& lungime, DetaliuEroare& eroare);
    RaspunsScriptat Urmatorul(const std::string& url, long long deLa, long long panaLa);

    std::mutex lacat_;  // clients on several threads share the answers and the record
    std::map<std::string, std::string> corpuri_;
    std::map<std::string, std::deque<RaspunsScriptat>> programate_;
    std::vector<Cerere> cereri_;
};

}  // namespace lansator::teste
