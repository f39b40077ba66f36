#pragma once
// Carries out a download plan entry by entry, keeping the local state current.
#include <functional>
#include <string>

#include "http/IHttp.h"
#include "sincronizare/Jurnal.h"
#include "sincronizare/Plan.h"
#include "sincronizare/Progres.h"
#include "sincronizare/StareLocala.h"

namespace lansator {

struct RezultatSincronizare {
    bool reusit = false;
    int fisiereDescarcate = 0;
    long long octetiDescarcati = 0;
    int cod = 0;             // of the failed entry
    std::string mesaj;       // of the failed entry
    std::string caleEsuata;  // path of the failed entry
    int codSistem = 0;
};

// jurnal gets the failed entry, every retry and restart from zero, and every failed state save.
RezultatSincronizare Sincronizeaza(IHttp& http, const std::string& radacina, const std::string& versiuneNoua,
                                   Plan& plan, StareLocala& stare, bool marcheazaVersiunea,
                                   const FunctieProgres& laProgres, IJurnal& jurnal = JurnalNul());

// A monotonic clock in nanoseconds; the overload above reads std::chrono::steady_clock.
using FunctieCeas = std::function<long long()>;
RezultatSincronizare Sincronizeaza(IHttp& http, const std::string& radacina, const std::string& versiuneNoua,
                                   Plan& plan, StareLocala& stare, bool marcheazaVersiunea,
                                   const FunctieProgres& laProgres, const FunctieCeas& ceas,
                                   IJurnal& jurnal = JurnalNul());

}  // namespace lansator
