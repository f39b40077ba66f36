#pragma once
// An update host in memory for whole runs: bodies by URL, hosts that never answer, a hook on
// every block delivered, and a client whose waits the run's stop token reaches, as the real
// client's are.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "comun/ControlRulare.h"
#include "transport/IHttp.h"

namespace lansator::teste {

class GazdaTest {
public:
    void Serveste(const std::string& url, std::string corp);
    // Requests for url are accepted and never answered: the client waits until its stop token
    // is cancelled.
    void Agata(const std::string& url);
    // Called before every block is delivered, with the URL and the body's bytes delivered so far.
    void LaBloc(std::function<void(const std::string& url, long long livrati)> laBloc);
    // Each block of a body is delivered after this pause. Whole milliseconds: Windows sleeps
    // no shorter, and a shorter pause there is none at all.
    void PauzaPeBloc(std::chrono::milliseconds pauza);

    std::vector<std::string> Cereri() const;
    bool Cerut(const std::string& url) const;

    // A client of this host whose waits control reaches.
    std::unique_ptr<IHttp> Client(ControlRulare& control);

private:
    friend class ClientTest;

    mutable std::mutex lacat_;
    std::map<std::string, std::string> corpuri_;
    std::set<std::string> agatate_;
    std::function<void(const std::string&, long long)> laBloc_;
    std::chrono::milliseconds pauza_{0};
    std::vector<std::string> cereri_;
};

}  // namespace lansator::teste
