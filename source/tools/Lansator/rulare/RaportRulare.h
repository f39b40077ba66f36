#pragma once
// Where a run tells how far it got: the launcher's record (StareLansator), a test.
#include "comun/Etapa.h"
#include "verificare/Progres.h"

namespace lansator {

class IRaportRulare {
public:
    virtual ~IRaportRulare() = default;
    // Called from the run's threads; must not block for long.
    virtual void LaEtapa(Etapa etapa) = 0;
    virtual void LaProgres(Etapa etapa, const Progres& progres) = 0;
};

}  // namespace lansator
