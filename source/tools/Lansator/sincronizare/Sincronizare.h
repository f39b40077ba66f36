#pragma once
// Carries out a download plan entry by entry, keeping the local state current.
#include <functional>
#include <string>

#include "comun/ControlRulare.h"
#include "comun/Jurnal.h"
#include "sincronizare/Plan.h"
#include "sincronizare/Progres.h"
#include "sincronizare/StareLocala.h"
#include "transport/IHttp.h"

namespace lansator {

struct RezultatSincronizare {
    bool reusit = false;
    int fisiereDescarcate = 0;
    long long octetiDescarcati = 0;
    int cod = 0;             // of the failed entry
    std::string mesaj;       // of the failed entry
    std::string caleEsuata;  // path of the failed entry
    int codSistem = 0;
    // The run was cancelled: the files finished are in place and in the saved state, and the
    // side file of the entry in flight is kept for the next run to resume.
    bool anulat = false;
};

// jurnal gets the failed entry, every retry and restart from zero, and every failed state save.
// control, when given, pauses nothing itself (the client does) but is checked between entries
// and cuts the waits between attempts short once cancelled.

RezultatSincronizare Sincronizeaza(IHttp& http, const std::string& radacina, const std::string& versiuneNoua,
                                   Plan& plan, StareLocala& stare, bool marcheazaVersiunea,
                                   const FunctieProgres& laProgres, ControlRulare* control = nullptr, IJurnal& jurnal = JurnalNul());

// A monotonic clock in nanoseconds; the overload above reads std::chrono::steady_clock.
using FunctieCeas = std::function<long long()>;
RezultatSincronizare Sincronizeaza(IHttp& http, const std::string& radacina, const std::string& versiuneNoua,
                                   Plan& plan, StareLocala& stare, bool marcheazaVersiunea,
                                   const FunctieProgres& laProgres, const FunctieCeas& ceas,
                                   ControlRulare* control = nullptr, IJurnal& jurnal = JurnalNul());

}  // namespace lansator
