/*
 * Holds the shared record, its lock and the stage history, which ScrieEtapa keeps in step with the
 * current stage.
 */
#include "aplicatie/StareComuna.h"


StareComuna stareComuna;
CRITICAL_SECTION lacatStare;

namespace {
std::vector<Etapa> istoricEtape;
}

bool PreiaCerereaDeElevare() {
    // Reading and clearing under one hold means a request is handed out once.
    BlocareStare blocare;
    const bool ceruta = stareComuna.cerereElevare != 0;
    stareComuna.cerereElevare = 0;
    return ceruta;
}

void ScrieEtapa(Etapa etapa) {
    // Repeated progress reports in one stage add a single history entry.
    if (istoricEtape.empty() || istoricEtape.back() != etapa) istoricEtape.push_back(etapa);
    stareComuna.etapa = etapa;
}

const std::vector<Etapa>& IstoricEtape() { return istoricEtape; }

void GolesteIstoricEtape() { istoricEtape.clear(); }

void PublicaProgres(Etapa etapa, const lansator::Progres& progres) {
    BlocareStare blocare;
    stareComuna.elementCurent = progres.element;
    stareComuna.fisierCurent = progres.fisierCurent;
    stareComuna.fisiereTotal = progres.fisiereTotal;
    stareComuna.alteInZbor = progres.alteInZbor;
    stareComuna.octetiFacuti = progres.octetiFacuti;
    stareComuna.octetiTotal = progres.octetiTotal;
    stareComuna.octetiRefolositi = progres.octetiRefolositi;
    stareComuna.viteza = progres.viteza;
    ScrieEtapa(etapa);
    // Downloads with a known size count bytes, other work counts entries: 3 of 12 gives 25. With
    // neither total, the previous percentage stays.
    if (progres.faza == lansator::FazaProgres::Descarcare && progres.octetiTotal > 0)
        stareComuna.procent = static_cast<std::int32_t>(progres.octetiFacuti * 100 / progres.octetiTotal);
    else if (progres.fisiereTotal > 0)
        stareComuna.procent = progres.fisierCurent * 100 / progres.fisiereTotal;
    stareComuna.progresNedeterminat = 0;
}
