/*
 * Decides whether a cached layer can be reused, and prepares or releases its pixels. Pregateste
 * leaves the key empty, so Actual keeps answering false until the caller has drawn the layer and
 * stored the new key.
 */
#include "interfata/StratCadru.h"

bool StratCadru::Actual(int latimeNoua, int inaltimeNoua, const std::string& cheieNoua) const {
    return suprafata.Valida() && !cheie.empty() && latime == latimeNoua && inaltime == inaltimeNoua &&
           cheie == cheieNoua;
}

bool StratCadru::Pregateste(int latimeNoua, int inaltimeNoua) {
    // Cleared before any step that can fail, so a half-drawn layer is not mistaken for a finished
    // one.
    cheie.clear();
    if (!suprafata.Valida() || latime != latimeNoua || inaltime != inaltimeNoua) {
        suprafata = SuprafataMemorie();  // the old pixels go before the new ones are made
        suprafata = SuprafataMemorie(latimeNoua, inaltimeNoua);
        latime = latimeNoua;
        inaltime = inaltimeNoua;
    }
    return suprafata.Valida();
}

void StratCadru::Elibereaza() noexcept {
    suprafata = SuprafataMemorie();
    latime = 0;
    inaltime = 0;
    cheie.clear();
}

void CacheCadru::ElibereazaStraturile() noexcept {
    complet.Elibereaza();
    progres.Elibereaza();
    fix.Elibereaza();
}

void CacheCadru::Elibereaza() noexcept {
    ElibereazaStraturile();
    fundal.Elibereaza();
    fundalEstompat.Reseteaza();
}
