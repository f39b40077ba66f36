#include "aplicatie/FirSincronizare.h"

#include <exception>
#include <string>

#include "aplicatie/Autoactualizare.h"
#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/DiscCuCautare.h"
#include "aplicatie/ManerWindows.h"
#include "aplicatie/ManifestSemnat.h"
#include "aplicatie/Proces.h"
#include "aplicatie/SemnalPauza.h"
#include "aplicatie/StareComuna.h"
#include "http/HttpCuPauza.h"
#include "http/WinHttpImpl.h"
#include "sincronizare/Descarcare.h"
#include "sincronizare/HashuireParalela.h"
#include "sincronizare/Manifest.h"
#include "sincronizare/Plan.h"
#include "sincronizare/Sincronizare.h"
#include "sincronizare/StareLocala.h"

namespace {

constexpr int kPermisiuneRefuzata = 13;  // errno EACCES

// Stages 6 and 7: the game may be played.
void IncheieCuJocDisponibil(Etapa etapa) {
    BlocareStare blocare;
    stareComuna.progresNedeterminat = 0;
    ScrieEtapa(etapa);
    stareComuna.procent = 100;
    stareComuna.ocupat = 0;
}

void IncheieCuEroare(TipEroare tip, const std::string& text) {
    BlocareStare blocare;
    ScrieEtapa(Eroare);
    stareComuna.tipEroare = tip;
    stareComuna.textEroare = text;
    stareComuna.ocupat = 0;
}

// The host cannot be reached or read: offline when the installation is known complete.
void IncheieFaraManifest(const lansator::StareLocala& stare, const std::string& text) {
    if (stare.complet && modReparare == 0)
        IncheieCuJocDisponibil(FaraConexiune);
    else
        IncheieCuEroare(ServerIndisponibil, text);
}

void Ruleaza() {
    const std::string& dosar = dosarJocUtf8;
    const bool reparare = modReparare != 0;
    lansator::StareLocala stare;
    lansator::IncarcaStare(dosar, stare);
    {
        BlocareStare blocare;
        ScrieEtapa(Conectare);
    }
    lansator::WinHttpImpl http(configurareRulare.gazde);
    HttpCuPauza httpCuPauza(&http);

    std::string textManifest;
    int codHttp = 0;
    long long lungime = -1;
    std::string eroare;
    const bool primit = http.Get(
        configurareRulare.urlManifest, 0,
        [&textManifest](const char* date, unsigned marime) {
            textManifest.append(date, marime);
            return true;
        },
        codHttp, lungime, eroare);
    if (!primit || codHttp != 200) {
        IncheieFaraManifest(stare, primit ? "HTTP " + std::to_string(codHttp) : eroare);
        return;
    }
    // Read before the signature's request replaces it.
    const lansator::GazdaRezerva raspuns = http.GazdaRaspuns();
    std::string semnatura;
    const bool semnat =
        lansator::DescarcaText(http, configurareRulare.urlManifest + kSufixSemnaturaManifest, semnatura);
    std::string eroareManifest;
    if (!ManifestAcceptat(textManifest, semnat ? &semnatura : nullptr, raspuns, eroareManifest)) {
        IncheieFaraManifest(stare, eroareManifest);
        return;
    }
    lansator::Manifest manifest;
    if (!lansator::ParseazaManifest(textManifest, configurareRulare.urlBaza, manifest, eroareManifest)) {
        IncheieFaraManifest(stare, eroareManifest);
        return;
    }
    textManifest = std::string();

    VerificaSiPregatesteAutoactualizareLansator(manifest, http, dosar);

    const lansator::FunctieProgres laProgres = PublicaProgres;
    const std::vector<lansator::IntrareManifest> selectie = lansator::SelecteazaFisiere(manifest);
    const unsigned fire = lansator::FireVerificare(PenalizareCautareDosar(dosar), lansator::NucleeMasina());
    lansator::Plan plan =
        lansator::ConstruiestePlan(dosar, selectie, manifest, stare, !reparare, reparare, laProgres, fire);
    const lansator::RezultatSincronizare rezultat =
        lansator::Sincronizeaza(httpCuPauza, dosar, manifest.versiune, plan, stare, true, laProgres);
    if (rezultat.reusit) {
        IncheieCuJocDisponibil(Gata);
        return;
    }
    if (rezultat.cod == lansator::EroareDisc && rezultat.codSistem == kPermisiuneRefuzata) RelanseazaElevat();
    IncheieCuEroare(FisierNeadus, rezultat.caleEsuata + " -- " + rezultat.mesaj);
}

}  // namespace

DWORD WINAPI FirSincronizare(LPVOID) {
    // Nothing may escape a thread routine; an unexpected failure still ends the run visibly.
    try {
        Ruleaza();
    } catch (const std::exception& exceptie) {
        IncheieCuEroare(ServerIndisponibil, exceptie.what());
    } catch (...) {
        IncheieCuEroare(ServerIndisponibil, "exceptie necunoscuta");
    }
    return 0;
}

void PornesteSincronizarea(bool reparare) {
    {
        BlocareStare blocare;
        if (stareComuna.ocupat) return;
        stareComuna.ocupat = 1;
        stareComuna.procent = 0;
        stareComuna.progresNedeterminat = 1;
        GolesteIstoricEtape();
        ScrieEtapa(reparare ? Reparare : Pregatire);
        stareComuna.elementCurent.clear();
        stareComuna.textEroare.clear();
        stareComuna.viteza = 0.0;
        stareComuna.octetiFacuti = 0;
        stareComuna.octetiTotal = 0;
        stareComuna.octetiRefolositi = 0;
        stareComuna.fisierCurent = 0;
        stareComuna.fisiereTotal = 0;
        stareComuna.tipEroare = FaraEroare;
    }
    pauzaCeruta.exchange(0);
    SetEvent(evenimentContinuare);
    modReparare = reparare ? 1 : 0;
    // Nobody joins the worker: its handle is closed at once.
    if (ManerWindows(CreateThread(nullptr, 0, FirSincronizare, nullptr, 0, nullptr)).Valid()) return;
    BlocareStare blocare;
    ScrieEtapa(Eroare);
    stareComuna.tipEroare = FisierNeadus;
    stareComuna.textEroare = "CreateThread";
    stareComuna.ocupat = 0;
}
