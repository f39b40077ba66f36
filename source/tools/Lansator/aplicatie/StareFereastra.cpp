/*
 * Refreshes a window's private copy of the shared state, then derives what depends on the previous
 * copy or on time: the configuration check, the smoothed speed and the notice's expiry. Callers
 * repeat it on the same StareFereastra, since those values build on earlier calls.
 */
#include "aplicatie/StareFereastra.h"

#include <algorithm>

#include "aplicatie/Joc.h"
#include "aplicatie/Proces.h"
#include "interfata/ResurseGrafice.h"

void CopiazaStareaAfisata(StareFereastra& fereastra) {
    StareAfisata& s = fereastra.afisata;
    // Saved before the copy overwrites it, so that arriving at Gata can be told from staying
    // there.
    const Etapa etapaAnterioara = s.etapa;
    {
        // The lock covers only the copying, so the worker does not wait for the file check or the
        // estimate.
        BlocareStare blocare;
        const StareComuna& c = stareComuna;
        s.etapa = c.etapa;
        s.procent = std::clamp(c.procent, 0, 100);
        s.progresNedeterminat = c.progresNedeterminat;
        s.elementCurent = c.elementCurent;
        s.octetiFacuti = c.octetiFacuti;
        s.octetiTotal = c.octetiTotal;
        s.octetiRefolositi = c.octetiRefolositi;
        s.viteza = c.viteza;
        s.fisierCurent = c.fisierCurent;
        s.fisiereTotal = c.fisiereTotal;
        s.alteInZbor = c.alteInZbor;
        s.tipEroare = c.tipEroare;
        s.textEroare = c.textEroare;
        s.detaliuEroare = c.detaliuEroare;
        s.ocupat = c.ocupat;
        s.inPauza = c.inPauza;
        s.stareIncarcata = c.stareIncarcata;
        s.serverOnline = c.serverOnline;
        s.jucatori = c.jucatori;
        s.canale = c.canale;
        s.noutati = c.noutati;
        s.noutatiIncarcate = c.noutatiIncarcate;
    }
    // An update that ended well may have just installed the configuration program.
    if (s.etapa == Etapa::Gata && etapaAnterioara != Etapa::Gata) s.areConfig = ExistaConfigurarea() ? 1 : 0;
    const bool inTransfer = (s.etapa == Etapa::Descarcare || s.etapa == Etapa::DescarcareLansator) && !s.inPauza;
    // The estimate replaces the speed copied above, and a paused run counts as no transfer.
    fereastra.estimare.Adauga(citesteTick(), s.octetiFacuti, s.octetiTotal, inTransfer);
    s.viteza = fereastra.estimare.Viteza();
    // A signed difference keeps the comparison right across the 49.7-day wrap.
    if (s.mesajTemporar >= 0 && static_cast<std::int32_t>(citesteTick() - fereastra.expirareMesaj) > 0)
        s.mesajTemporar = -1;
}

void AfiseazaMesaj(StareFereastra& fereastra, std::int32_t idText) {
    fereastra.afisata.mesajTemporar = idText;
    fereastra.expirareMesaj = citesteTick() + 6000;
    // The console program has no main window to repaint.
    if (fereastraPrincipala != nullptr) InvalidateRect(fereastraPrincipala, nullptr, FALSE);
}
