#pragma once
// The status poll on a thread of its own, with its own stop token: the second worker beside the
// run. Its destructor cancels the poll and joins the thread.
#include <chrono>
#include <string>

#include "comun/ControlRulare.h"
#include "comun/Jurnal.h"
#include "rulare/CerereRulare.h"
#include "rulare/FirLucrator.h"
#include "rulare/StareLansator.h"

namespace lansator {

class LucratorServer {
public:
    // Polls urlBaza at once and then every perioada, into stare, until cancelled. client makes
    // the poll's one client on the worker's thread, whose every wait the worker's stop reaches.
    // stare, jurnal and parinte (the program's own stop, may be null) outlive the object.
    LucratorServer(std::string urlBaza, FunctieClientRulare client, StareLansator& stare, IJurnal& jurnal,
                   ControlRulare* parinte = nullptr, std::chrono::milliseconds perioada = std::chrono::seconds(60));
    ~LucratorServer() = default;
    LucratorServer(const LucratorServer&) = delete;
    LucratorServer& operator=(const LucratorServer&) = delete;

    // Cancels the poll and waits up to limita for its thread; true (and the thread joined) when
    // it ended in time.
    bool Opreste(std::chrono::milliseconds limita) { return fir_.Opreste(limita); }

private:
    void Executa();

    std::string urlBaza_;
    FunctieClientRulare client_;
    StareLansator& stare_;
    IJurnal& jurnal_;
    std::chrono::milliseconds perioada_;
    // Last: its destructor joins the thread, which uses the members above.
    FirLucrator fir_;
};

}  // namespace lansator
