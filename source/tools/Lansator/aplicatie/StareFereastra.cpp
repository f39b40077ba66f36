#include "aplicatie/StareFereastra.h"

#include <algorithm>

#include "aplicatie/ControlRularii.h"
#include "aplicatie/Joc.h"
#include "aplicatie/Proces.h"
#include "interfata/ResurseGrafice.h"

StareAfisata stareAfisata;
DWORD expirareMesaj = 0;
float scaraCurenta = 1.0f;

void CopiazaStareaAfisata() {
    StareAfisata& s = stareAfisata;
    const std::int32_t etapaAnterioara = s.etapa;
    {
        BlocareStare blocare;
        const StareComuna& c = stareComuna;
        s.etapa = c.etapa;
        s.procent = std::clamp(c.procent, 0, 100);
        s.progresNedeterminat = c.progresNedeterminat;
        s.elementCurent = c.elementCurent;
        s.octetiFacuti = c.octetiFacuti;
        s.octetiTotal = c.octetiTotal;
        s.viteza = c.viteza;
        s.fisierCurent = c.fisierCurent;
        s.fisiereTotal = c.fisiereTotal;
        s.tipEroare = c.tipEroare;
        s.textEroare = c.textEroare;
        s.ocupat = c.ocupat;
        s.stareIncarcata = c.stareIncarcata;
        s.serverOnline = c.serverOnline;
        s.jucatori = c.jucatori;
        s.canale = c.canale;
        s.noutati = c.noutati;
        s.noutatiIncarcate = c.noutatiIncarcate;
    }
    // An update that ended well may have just installed the configuration program.
    if (s.etapa == Gata && etapaAnterioara != Gata) s.areConfig = ExistaConfigurarea() ? 1 : 0;
    s.inPauza = controlRulare.InPauza() ? 1 : 0;
    // A signed difference keeps the comparison right across the 49.7-day wrap.
    if (s.mesajTemporar >= 0 && static_cast<std::int32_t>(citesteTick() - expirareMesaj) > 0) s.mesajTemporar = -1;
}

void AfiseazaMesaj(std::int32_t idText) {
    stareAfisata.mesajTemporar = idText;
    expirareMesaj = citesteTick() + 6000;
    if (fereastraPrincipala != nullptr) InvalidateRect(fereastraPrincipala, nullptr, FALSE);
}
