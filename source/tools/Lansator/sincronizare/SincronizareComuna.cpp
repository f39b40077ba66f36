/*
 * Carries the outcome of placing a batch into the run's totals and, when an entry fails, into the
 * result's error fields and a log line. A state save that fails ends in a log line alone.
 */
#include "sincronizare/SincronizareComuna.h"

namespace lansator {

void SalveazaSauJurnalizeaza(Disc& disc, const std::string& radacina, const StareLocala& stare, IJurnal& jurnal) {
    std::string eroare;
    if (!SalveazaStare(disc, radacina, stare, eroare)) jurnal.Scrie("starea nu a fost salvata: " + eroare);
}

void JurnalizeazaEsecul(IJurnal& jurnal, const std::string& cale, const RezultatDescarcare& esec) {
    jurnal.Scrie("fisier esuat: " + cale + " -- " + esec.Mesaj() + " (cod " + std::to_string(esec.cod) +
                 ", cod de sistem " + std::to_string(esec.codSistem) + ")");
}

bool IncheieLotul(LotPunere& lot, RezultatSincronizare& rezultat, IJurnal& jurnal) {
    const RezultatLot pus = lot.Incheie();
    // Added before the failure check, so what the batch reports as placed counts even when it also
    // reports a failed entry.
    rezultat.fisiereDescarcate += pus.fisierePuse;
    rezultat.octetiDescarcati += pus.octetiPusi;
    if (pus.esec.cod == Reusit) return true;
    JurnalizeazaEsecul(jurnal, pus.caleEsuata, pus.esec);
    rezultat.cod = pus.esec.cod;
    rezultat.detaliu = pus.esec.detaliu;
    rezultat.codSistem = pus.esec.codSistem;
    rezultat.caleEsuata = pus.caleEsuata;
    return false;
}

}  // namespace lansator
