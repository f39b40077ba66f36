#include "aplicatie/StareFereastra.h"

#include "aplicatie/Joc.h"
#include "aplicatie/Proces.h"
#include "interfata/ResurseGrafice.h"

void TrezesteFereastraLaSchimbari(lansator::StareLansator& stare, HWND fereastra, StareFereastra& stareFereastra) {
    std::atomic<bool>* inAsteptare = &stareFereastra.schimbareInAsteptare;
    stare.LaSchimbare([fereastra, inAsteptare] {
        if (!inAsteptare->exchange(true)) PostMessageW(fereastra, kMesajStareSchimbata, 0, 0);
    });
}

void CopiazaStareaAfisata(StareFereastra& fereastra) {
    StareAfisata& s = fereastra.afisata;
    const Etapa etapaAnterioara = s.etapa;
    // Cleared first: a change after the copy posts again.
    fereastra.schimbareInAsteptare = false;
    if (fereastra.stare != nullptr) fereastra.stare->CopiazaIn(s);
    // An update that ended well may have just installed the configuration program.
    if (s.etapa == Etapa::Gata && etapaAnterioara != Etapa::Gata) s.areConfig = ExistaConfigurarea() ? 1 : 0;
    AvanseazaTimpul(fereastra);
}

void AvanseazaTimpul(StareFereastra& fereastra) {
    StareAfisata& s = fereastra.afisata;
    const bool inTransfer = (s.etapa == Etapa::Descarcare || s.etapa == Etapa::DescarcareLansator) && !s.inPauza;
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
