/*
 * Downloads the plan's entries one after another and places the finished side files in batches.
 * Each entry goes through IncearcaDescarcareaPeBlocuri, which receives puneInLot to add its side
 * file to lot; IncheieLotul later places the batch and adds its counts to rezultat. On a cancel, a
 * failed entry or the end of the plan, the batch is closed first and the local state saved after
 * it. The state is marked complete only when the last batch was placed and the caller asked for
 * the version to be marked.
 */
#include "sincronizare/Sincronizare.h"

#include <chrono>

#include "sincronizare/CaiLocale.h"
#include "sincronizare/DescarcarePeBlocuri.h"
#include "sincronizare/LotPunere.h"
#include "sincronizare/SincronizareComuna.h"

namespace lansator {
RezultatSincronizare Sincronizeaza(IHttp& http, const std::string& radacina, const std::string& versiuneNoua,
                                   Plan& plan, StareLocala& stare, bool marcheazaVersiunea,
                                   const FunctieProgres& laProgres, const FunctieCeas& ceas,
                                   ControlRulare* control, IJurnal& jurnal) {
    RezultatSincronizare rezultat;
    // An empty plan changes no files, and a state already incomplete has no mark to withdraw, so
    // both skip the save.
    if (!plan.fisiere.empty() && marcheazaVersiunea && stare.complet) {
        // An interrupted run must never pass for a complete installation.
        stare.complet = false;
        SalveazaSauJurnalizeaza(radacina, stare, jurnal);
    }

    long long momentEsantion = ceas();
    long long octetiEsantion = 0;
    double viteza = 0.0;
    long long octetiInainte = 0;
    long long refolositiInainte = 0;
    const auto fisiereTotal = static_cast<std::int32_t>(plan.fisiere.size());
    LotPunere lot(radacina, stare, kFireGolire);
    // When the batch's first entry was added; steady_clock, so that ceas is read only for the speed.
    std::chrono::steady_clock::time_point momentLot;
    // On failure rezultat already holds the cause and the state is saved here, so callers only
    // have to return.
    const auto incheieLotul = [&] {
        if (IncheieLotul(lot, rezultat, jurnal)) return true;
        SalveazaSauJurnalizeaza(radacina, stare, jurnal);
        return false;
    };
    // Nothing is placed yet at this point: a placement error appears later, when the batch is
    // closed, and not as this entry's download result.
    const FunctiePunere puneInLot = [&lot](const IntrareManifest& intrare, const std::string& tinta,
                                           const std::string& lateral) {
        lot.Adauga(intrare, tinta, lateral);
        return RezultatDescarcare();
    };
    for (std::int32_t index = 0; index < fisiereTotal; ++index) {
        // Checked between entries. If placing the batch fails here, rezultat carries that failure
        // and anulat stays false.
        if (control != nullptr && control->Anulat()) {
            // Finished entries are kept: the batch is placed before the state is saved.
            if (IncheieLotul(lot, rezultat, jurnal)) rezultat.anulat = true;
            SalveazaSauJurnalizeaza(radacina, stare, jurnal);
            return rezultat;
        }
        const IntrareManifest& intrare = plan.fisiere[static_cast<std::size_t>(index)];
        // A second download of a waiting target would replace its side file.
        if (lot.Contine(CaleLocala(radacina, intrare)) && !incheieLotul()) return rezultat;
        // The entry's work: its size, or what must be downloaded once an older copy is reused.
        long long lucru = intrare.octeti;
        // Captures by reference, so each call sees the current lucru and viteza. For an entry of
        // 100 bytes with 30 to download, 70 are added to the reused bytes and taken off the total.
        const auto raporteaza = [&](long long octetiFacuti) {
            Progres progres;
            progres.faza = FazaProgres::Descarcare;
            progres.element = intrare.cale;
            progres.fisierCurent = index + 1;
            progres.fisiereTotal = fisiereTotal;
            progres.octetiFacuti = octetiFacuti;
            progres.octetiRefolositi = refolositiInainte + intrare.octeti - lucru;
            progres.octetiTotal = plan.octetiTotal - progres.octetiRefolositi;
            progres.viteza = viteza;
            laProgres(progres);
        };
        FunctieProgresFisier laProgresFisier;
        if (laProgres) {
            raporteaza(octetiInainte);
            laProgresFisier = [&](long long prezenti, long long deFacut) {
                lucru = deFacut;
                const long long octetiFacuti = octetiInainte + prezenti;
                const long long acum = ceas();
                // The speed covers only the bytes since the last sample: 5,000,000 bytes in
                // 2,000,000,000 ns give 2,500,000 bytes per second. The minimum window also keeps
                // the divisor above zero.
                if (acum - momentEsantion >= kFereastraViteza) {
                    viteza = static_cast<double>(octetiFacuti - octetiEsantion) /
                             (static_cast<double>(acum - momentEsantion) / 1e9);
                    momentEsantion = acum;
                    octetiEsantion = octetiFacuti;
                }
                raporteaza(octetiFacuti);
            };
        }

        const FunctieAsteptare asteapta = [control](int milisecunde) {
            return control == nullptr || control->Asteapta(std::chrono::milliseconds(milisecunde));
        };
        RaportBlocuri raport;
        const RezultatDescarcare descarcare = IncearcaDescarcareaPeBlocuri(http, intrare, radacina, laProgresFisier,
                                                                           asteapta, puneInLot, raport, jurnal);
        // Logged before the batch is closed, so this failure stays in the log even when a
        // placement failure takes its place in rezultat.
        if (descarcare.cod != Reusit) {
            JurnalizeazaEsecul(jurnal, intrare.cale, descarcare);
            // The entries before it come first, in place or as the failure.
            if (IncheieLotul(lot, rezultat, jurnal)) {
                // Separates an entry cut short by a cancel from a real failure; the code and
                // message are filled in both cases.
                rezultat.anulat = control != nullptr && control->Anulat();
                rezultat.cod = descarcare.cod;
                rezultat.mesaj = descarcare.mesaj;
                rezultat.codSistem = descarcare.codSistem;
                rezultat.caleEsuata = intrare.cale;
            }
            SalveazaSauJurnalizeaza(radacina, stare, jurnal);
            return rezultat;
        }
        // Only downloaded bytes count as done, matching lucru, so the next entry's progress
        // continues from the same sum.
        octetiInainte += intrare.octeti - raport.refolositi;
        refolositiInainte += raport.refolositi;
        rezultat.octetiRefolositi += raport.refolositi;
        const auto acum = std::chrono::steady_clock::now();
        // A count of one means this entry opened the batch, so its age is measured from here.
        if (lot.Fisiere() == 1) momentLot = acum;
        // The limits are tested only after an entry finishes. A batch holding 60 MiB that gains a
        // 10 MiB file closes at 70 MiB, and a long download keeps earlier files waiting beyond
        // kDurataLot.
        if ((lot.Fisiere() >= kFisiereLot || lot.Octeti() >= kOctetiLot || acum - momentLot >= kDurataLot) &&
            !incheieLotul())
            return rezultat;
    }
    // Places what is left below the batch limits.
    const bool pus = IncheieLotul(lot, rezultat, jurnal);
    // The complete mark waits for the last batch, so the saved state cannot claim files that were
    // not placed.
    if (pus && marcheazaVersiunea) {
        stare.complet = true;
        stare.versiune = versiuneNoua;
        stare.numarComplet = stare.numarRulare;
    }
    SalveazaSauJurnalizeaza(radacina, stare, jurnal);
    if (!pus) return rezultat;
    if (marcheazaVersiunea) ScrieVersiune(radacina, versiuneNoua);
    rezultat.reusit = true;
    return rezultat;
}

// Supplies a steady clock in nanoseconds, the unit that the speed window and its 1e9 divisor
// expect.
RezultatSincronizare Sincronizeaza(IHttp& http, const std::string& radacina, const std::string& versiuneNoua,
                                   Plan& plan, StareLocala& stare, bool marcheazaVersiunea,
                                   const FunctieProgres& laProgres, ControlRulare* control, IJurnal& jurnal) {
    return Sincronizeaza(http, radacina, versiuneNoua, plan, stare, marcheazaVersiunea, laProgres, [] {
        return static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
    }, control, jurnal);
}

}  // namespace lansator
