#pragma once
// Carries out a download plan entry by entry, keeping the local state current.
#include <functional>
#include <string>

#include "http/IHttp.h"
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
    long long octetiRefolositi = 0;  // taken from older copies instead of downloaded
};

RezultatSincronizare Sincronizeaza(IHttp& http, const std::string& radacina, const std::string& versiuneNoua,
                                   Plan& plan, StareLocala& stare, bool marcheazaVersiunea,
                                   const FunctieProgres& laProgres);

// A monotonic clock in nanoseconds; the overload above reads std::chrono::steady_clock.
using FunctieCeas = std::function<long long()>;
RezultatSincronizare Sincronizeaza(IHttp& http, const std::string& radacina, const std::string& versiuneNoua,
                                   Plan& plan, StareLocala& stare, bool marcheazaVersiunea,
                                   const FunctieProgres& laProgres, const FunctieCeas& ceas);

}  // namespace lansator
