#include "sincronizare/SincronizareComuna.h"

namespace lansator {

void SalveazaSauJurnalizeaza(const std::string& radacina, const StareLocala& stare, IJurnal& jurnal) {
    std::string eroare;
    if (!SalveazaStare(radacina, stare, eroare)) jurnal.Scrie("starea nu a fost salvata: " + eroare);
}

bool IncheieLotul(LotPunere& lot, RezultatSincronizare& rezultat) {
    const RezultatLot pus = lot.Incheie();
    rezultat.fisiereDescarcate += pus.fisierePuse;
    rezultat.octetiDescarcati += pus.octetiPusi;
    if (pus.esec.cod == Reusit) return true;
    rezultat.cod = pus.esec.cod;
    rezultat.mesaj = pus.esec.mesaj;
    rezultat.codSistem = pus.esec.codSistem;
    rezultat.caleEsuata = pus.caleEsuata;
    return false;
}

}  // namespace lansator
