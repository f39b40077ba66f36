#include "sincronizare/Sincronizare.h"

#include <chrono>

#include "sincronizare/Descarcare.h"

namespace lansator {
namespace {

constexpr long long kFereastraViteza = 1000000000;  // ns: speed is measured over at least one second

// A failed save does not stop the run; the log keeps it.
void Salveaza(const std::string& radacina, const StareLocala& stare, IJurnal& jurnal) {
    std::string eroare;
    if (!SalveazaStare(radacina, stare, eroare)) jurnal.Scrie("starea nu a fost salvata: " + eroare);
}

}  // namespace

RezultatSincronizare Sincronizeaza(IHttp& http, const std::string& radacina, const std::string& versiuneNoua,
                                   Plan& plan, StareLocala& stare, bool marcheazaVersiunea,
                                   const FunctieProgres& laProgres, const FunctieCeas& ceas, IJurnal& jurnal) {
    RezultatSincronizare rezultat;
    if (!plan.fisiere.empty() && marcheazaVersiunea && stare.complet) {
        // An interrupted run must never pass for a complete installation.
        stare.complet = false;
        Salveaza(radacina, stare, jurnal);
    }

    long long momentEsantion = ceas();
    long long octetiEsantion = 0;
    double viteza = 0.0;
    long long octetiInainte = 0;
    const auto fisiereTotal = static_cast<std::int32_t>(plan.fisiere.size());
    for (std::int32_t index = 0; index < fisiereTotal; ++index) {
        const IntrareManifest& intrare = plan.fisiere[static_cast<std::size_t>(index)];
        const auto raporteaza = [&](long long octetiFacuti) {
            Progres progres;
            progres.faza = "descarcare";
            progres.element = intrare.cale;
            progres.fisierCurent = index + 1;
            progres.fisiereTotal = fisiereTotal;
            progres.octetiFacuti = octetiFacuti;
            progres.octetiTotal = plan.octetiTotal;
            progres.viteza = viteza;
            laProgres(progres);
        };
        FunctieProgresFisier laProgresFisier;
        if (laProgres) {
            raporteaza(octetiInainte);
            laProgresFisier = [&](long long prezenti, long long) {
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

        const RezultatDescarcare descarcare =
            IncearcaDescarcarea(http, intrare, radacina, stare, laProgresFisier, jurnal);
        if (descarcare.cod != Reusit) {
            jurnal.Scrie("fisier esuat: " + intrare.cale + " -- " + descarcare.mesaj + " (cod " +
                         std::to_string(descarcare.cod) + ", cod de sistem " + std::to_string(descarcare.codSistem) +
                         ")");
            rezultat.cod = descarcare.cod;
            rezultat.mesaj = descarcare.mesaj;
            rezultat.codSistem = descarcare.codSistem;
            rezultat.caleEsuata = intrare.cale;
            Salveaza(radacina, stare, jurnal);
            return rezultat;
        }
        rezultat.fisiereDescarcate += 1;
        rezultat.octetiDescarcati += intrare.octeti;
        Salveaza(radacina, stare, jurnal);
        octetiInainte += intrare.octeti;
    }

    if (marcheazaVersiunea) {
        stare.complet = true;
        stare.versiune = versiuneNoua;
        Salveaza(radacina, stare, jurnal);
        ScrieVersiune(radacina, versiuneNoua);
    }
    rezultat.reusit = true;
    return rezultat;
}

RezultatSincronizare Sincronizeaza(IHttp& http, const std::string& radacina, const std::string& versiuneNoua,
                                   Plan& plan, StareLocala& stare, bool marcheazaVersiunea,
                                   const FunctieProgres& laProgres, IJurnal& jurnal) {
    return Sincronizeaza(
        http, radacina, versiuneNoua, plan, stare, marcheazaVersiunea, laProgres,
        [] {
            return static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
        },
        jurnal);
}

}  // namespace lansator
