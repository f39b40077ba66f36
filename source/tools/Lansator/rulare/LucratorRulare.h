#pragma once
// One run on a thread of its own, with its own stop token: the object owns both, and its
// destructor cancels the run and joins the thread.
#include <chrono>
#include <functional>

#include "comun/ControlRulare.h"
#include "comun/Jurnal.h"
#include "rulare/CerereRulare.h"
#include "rulare/FirLucrator.h"
#include "rulare/RaportRulare.h"
#include "rulare/Rulare.h"

namespace lansator {

// Called on the run's thread with its result, once, as the run's last act.
using FunctieSfarsitRulare = std::function<void(const RezultatRulare& rezultat)>;

class LucratorRulare {
public:
    // raport, jurnal and laSfarsit must outlive the object. parinte (may be null) is a stop that
    // outlives it too, the program's own: cancelling it cancels this run. When no thread can be
    // started, laSfarsit is called here with a failed result.
    LucratorRulare(CerereRulare cerere, IRaportRulare& raport, IJurnal& jurnal, FunctieSfarsitRulare laSfarsit,
                   ControlRulare* parinte = nullptr);
    ~LucratorRulare();
    LucratorRulare(const LucratorRulare&) = delete;
    LucratorRulare& operator=(const LucratorRulare&) = delete;

    // This run's pause and cancel.
    ControlRulare& Control() { return fir_.Control(); }
    const CerereRulare& Cerere() const { return cerere_; }
    // The run's last act (laSfarsit) has returned.
    bool Incheiat() const { return fir_.Incheiat(); }
    // Cancels the run and waits up to limita for its thread; true (and the thread joined) when
    // it ended in time.
    bool Opreste(std::chrono::milliseconds limita) { return fir_.Opreste(limita); }

private:
    void Executa();

    CerereRulare cerere_;
    IRaportRulare& raport_;
    IJurnal& jurnal_;
    FunctieSfarsitRulare laSfarsit_;
    // Last: its destructor joins the thread, which uses the members above.
    FirLucrator fir_;
};

}  // namespace lansator
