#include "sincronizare/Sincronizare.h"

#include <chrono>

#include "sincronizare/DescarcarePeBlocuri.h"

namespace lansator {
namespace {

constexpr long long kFereastraViteza = 1000000000;  // ns: speed is measured over at least one second

// A failed save is not reported and does not stop the run.
void Salveaza(const std::string& radacina, const StareLocala& stare) {
    std::string ignorat;
    SalveazaStare(radacina, stare, ignorat);
}

}  // namespace

RezultatSincronizare Sincronizeaza(IHttp& http, const std::string& radacina, const std::string& versiuneNoua,
                                   Plan& plan, StareLocala& stare, bool marcheazaVersiunea,
                                   const FunctieProgres& laProgres, const FunctieCeas& ceas) {
    RezultatSincronizare rezultat;
    if (!plan.fisiere.empty() && marcheazaVersiunea && stare.complet) {
        // An interrupted run must never pass for a complete installation.
        stare.complet = false;
        Salveaza(radacina, stare);
    }

    long long momentEsantion = ceas();
    long long octetiEsantion = 0;
    double viteza = 0.0;
    long long octetiInainte = 0;
    long long refolositiInainte = 0;
    const auto fisiereTotal = static_cast<std::int32_t>(plan.fisiere.size());
    for (std::int32_t index = 0; index < fisiereTotal; ++index) {
        const IntrareManifest& intrare = plan.fisiere[static_cast<std::size_t>(index)];
        // The entry's work: its size, or what must be downloaded once an older copy is reused.
        long long lucru = intrare.octeti;
        const auto raporteaza = [&](long long octetiFacuti) {
            Progres progres;
            progres.faza = "descarcare";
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
                if (acum - momentEsantion >= kFereastraViteza) {
                    viteza = static_cast<double>(octetiFacuti - octetiEsantion) /
                             (static_cast<double>(acum - momentEsantion) / 1e9);
                    momentEsantion = acum;
                    octetiEsantion = octetiFacuti;
                }
                raporteaza(octetiFacuti);
            };
        }

        RaportBlocuri raport;
        const RezultatDescarcare descarcare =
            IncearcaDescarcareaPeBlocuri(http, intrare, radacina, stare, laProgresFisier, raport);
        if (descarcare.cod != Reusit) {
            rezultat.cod = descarcare.cod;
            rezultat.mesaj = descarcare.mesaj;
            rezultat.codSistem = descarcare.codSistem;
            rezultat.caleEsuata = intrare.cale;
            Salveaza(radacina, stare);
            return rezultat;
        }
        rezultat.fisiereDescarcate += 1;
        rezultat.octetiDescarcati += intrare.octeti;
        Salveaza(radacina, stare);
        octetiInainte += intrare.octeti - raport.refolositi;
        refolositiInainte += raport.refolositi;
        rezultat.octetiRefolositi += raport.refolositi;
    }

    if (marcheazaVersiunea) {
        stare.complet = true;
        stare.versiune = versiuneNoua;
        Salveaza(radacina, stare);
        ScrieVersiune(radacina, versiuneNoua);
    }
    rezultat.reusit = true;
    return rezultat;
}

RezultatSincronizare Sincronizeaza(IHttp& http, const std::string& radacina, const std::string& versiuneNoua,
                                   Plan& plan, StareLocala& stare, bool marcheazaVersiunea,
                                   const FunctieProgres& laProgres) {
    return Sincronizeaza(http, radacina, versiuneNoua, plan, stare, marcheazaVersiunea, laProgres, [] {
        return static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
    });
}

}  // namespace lansator
