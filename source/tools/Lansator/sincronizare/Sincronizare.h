#pragma once
// Carries out a download plan, several entries at once, keeping the local state current.
#include <string>

#include "comun/ControlRulare.h"
#include "comun/Jurnal.h"
#include "disc/Disc.h"
#include "sincronizare/OptiuniSincronizare.h"
#include "stare/StareLocala.h"
#include "verificare/Plan.h"
#include "verificare/Progres.h"

namespace lansator {

// Carries out the plan with up to optiuni.transferuri entries downloading at once, in the plan's
// order, each through IncearcaDescarcareaPeBlocuri on its own client, and keeps the local state
// current. control pauses them (each resumes with a range), the local work in them (hashing,
// copying from an old copy) and the waits between attempts, and cancels them all. Before the
// first download the plan is checked against the free space. The first failing entry ends the
// run once the entries in flight finished or stopped at their next block (their side files
// kept). A host that answers 503, or refuses a connection, while
// several are open leaves fewer transfers for the rest of the run. Progress counts the bytes of
// every entry in flight, never less than it reported before; fisierCurent counts the finished
// entries. jurnal gets the failed entry, every retry and restart from zero, and every failed
// state save.
RezultatSincronizare Sincronizeaza(Disc& disc, const OptiuniTransfer& optiuni, const std::string& radacina,
                                   const std::string& versiuneNoua, Plan& plan, StareLocala& stare,
                                   bool marcheazaVersiunea, const FunctieProgres& laProgres,
                                   ControlRulare* control = nullptr, IJurnal& jurnal = JurnalNul());

}  // namespace lansator
