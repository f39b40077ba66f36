#include "aplicatie/StareComuna.h"

#include "aplicatie/ControlRularii.h"

StareComuna stareComuna;
CRITICAL_SECTION lacatStare;
std::uint8_t modReparare = 0;

namespace {
std::vector<Etapa> istoricEtape;
}

void ScrieEtapa(Etapa etapa) {
    if (istoricEtape.empty() || istoricEtape.back() != etapa) istoricEtape.push_back(etapa);
    stareComuna.etapa = etapa;
}

const std::vector<Etapa>& IstoricEtape() { return istoricEtape; }

void GolesteIstoricEtape() { istoricEtape.clear(); }

void PublicaProgres(const lansator::Progres& progres) {
    const bool verificare = progres.faza == lansator::FazaProgres::Verificare;
    {
        BlocareStare blocare;
        stareComuna.elementCurent = progres.element;
        stareComuna.fisierCurent = progres.fisierCurent;
        stareComuna.fisiereTotal = progres.fisiereTotal;
        stareComuna.alteInZbor = progres.alteInZbor;
        stareComuna.octetiFacuti = progres.octetiFacuti;
        stareComuna.octetiTotal = progres.octetiTotal;
        stareComuna.octetiRefolositi = progres.octetiRefolositi;
        stareComuna.viteza = progres.viteza;
        if (verificare) {
            ScrieEtapa(modReparare ? Etapa::Reparare : Etapa::Verificare);
            if (progres.fisiereTotal > 0)
                stareComuna.procent = progres.fisierCurent * 100 / progres.fisiereTotal;
        } else {
            ScrieEtapa(Etapa::Descarcare);
            if (progres.octetiTotal > 0)
                stareComuna.procent = static_cast<std::int32_t>(progres.octetiFacuti * 100 / progres.octetiTotal);
            else if (progres.fisiereTotal > 0)
                stareComuna.procent = progres.fisierCurent * 100 / progres.fisiereTotal;
        }
        stareComuna.progresNedeterminat = 0;
    }
    // Transfers pause inside HttpCuPauza; verification pauses here, between files.
    if (verificare) controlRulare.AsteaptaContinuarea();
}
