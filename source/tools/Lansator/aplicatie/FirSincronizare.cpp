/*
 * Runs one update or repair at a time on a worker thread and publishes its progress in
 * stareComuna. PornesteSincronizarea claims the run by setting ocupat, and FirSincronizare calls
 * Ruleaza, which fetches and checks the manifest, plans against the local files and downloads what
 * is missing. An ending goes through IncheieCuJocDisponibil or IncheieCuEroare, which clear ocupat
 * and so allow the next run. OpresteSincronizarea cancels and waits for the thread. Fields of
 * stareComuna are read and written under BlocareStare.
 */
#include "aplicatie/FirSincronizare.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "aplicatie/Autoactualizare.h"
#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/ControlRularii.h"
#include "platforma/JurnalFisier.h"
#include "aplicatie/JurnalLansator.h"
#include "aplicatie/LinieProgres.h"
#include "platforma/DiscCuCautare.h"
#include "platforma/ManerWindows.h"
#include "aplicatie/ManifestSemnat.h"
#include "aplicatie/Proces.h"
#include "aplicatie/StareComuna.h"
#include "transport/winhttp/WinHttpImpl.h"
#include "sincronizare/Descarcare.h"
#include "sincronizare/HashuireParalela.h"
#include "sincronizare/Manifest.h"
#include "sincronizare/NumarManifest.h"
#include "sincronizare/Plan.h"
#include "sincronizare/Sincronizare.h"
#include "sincronizare/StareLocala.h"

namespace {

// errno EACCES: a refused permission. A file held open by another program reads EBUSY instead
// (lansator::CauzaEsecului): elevation would not help there, and the player may retry.
constexpr int kPermisiuneRefuzata = 13;

// The worker of the current or last run; written by the thread that starts and stops runs.
ManerWindows firLucrator;

// Stages 6 and 7: the game may be played.
void IncheieCuJocDisponibil(Etapa etapa) {
    // One lock over all the fields, so that no reader sees the final stage with the old percentage
    // or a run still marked busy.
    BlocareStare blocare;
    stareComuna.progresNedeterminat = 0;
    ScrieEtapa(etapa);
    stareComuna.procent = 100;
    stareComuna.ocupat = 0;
}

void IncheieCuEroare(TipEroare tip, const std::string& text) {
    BlocareStare blocare;
    ScrieEtapa(Etapa::Eroare);
    stareComuna.tipEroare = tip;
    stareComuna.textEroare = text;
    // The detail is derived from the text, so the two cannot disagree.
    stareComuna.detaliuEroare = lansator::DetaliuDinText(text);
    stareComuna.ocupat = 0;
}

// The host cannot be reached or read: offline when the installation is known complete.
void IncheieFaraManifest(const lansator::StareLocala& stare, const std::string& text) {
    Jurnal().Scrie("manifest neadus sau respins: " + text);
    // stare is still as loaded from disk here, because each call comes before the plan is built. A
    // repair does not settle for it: the player asked for the files to be checked, which needs a
    // manifest.
    if (stare.complet && modReparare == 0)
        IncheieCuJocDisponibil(Etapa::FaraConexiune);
    else
        IncheieCuEroare(ServerIndisponibil, text);
}

std::string DescrierePlan(const lansator::Plan& plan, std::size_t examinate) {
    const std::string inceput =
        "plan: " + std::to_string(plan.fisiere.size()) + " fisiere, " + FormateazaOcteti(plan.octetiTotal);
    if (plan.verificareRapida) return inceput + "; verificare rapida a " + std::to_string(examinate) + " fisiere";
    return inceput + "; din " + std::to_string(examinate) + " fisiere, " + std::to_string(plan.dupaStare) +
           " verificate dupa stare si " + std::to_string(plan.hashuite) + " hashuite";
}

// totaluri: what the download did, for the end event.
void Ruleaza(lansator::RezultatSincronizare& totaluri) {
    const std::string& dosar = dosarJocUtf8;
    const bool reparare = modReparare != 0;
    lansator::StareLocala stare;
    lansator::IncarcaStare(dosar, stare);
    Jurnal().Scrie(std::string(reparare ? "reparare" : "actualizare") + " pornita; starea locala: versiunea \"" +
                   stare.versiune + "\", " + (stare.complet ? "completa" : "incompleta") + ", " +
                   std::to_string(stare.fisiere.size()) + " fisiere");
    {
        // The scope ends the lock before the network work, which could otherwise hold up the
        // window for as long as the host is silent.
        BlocareStare blocare;
        ScrieEtapa(Etapa::Conectare);
    }
    lansator::WinHttpImpl http(configurareRulare.gazde, Jurnal());

    std::string textManifest;
    int codHttp = 0;
    long long lungime = -1;
    std::string eroare;
    const long long marimeMaxima = configurareRulare.marimeMaximaManifest;
    bool preaMare = false;
    const bool primit = http.Get(
        configurareRulare.urlManifest, 0,
        [&](const char* date, unsigned marime) {
            // Tested before appending, so the text never outgrows the limit: with a limit of 1000
            // and 900 bytes held, a block of 200 is refused and the transfer stops. A body of
            // exactly 1000 passes.
            if (static_cast<long long>(textManifest.size()) + marime > marimeMaxima) {
                preaMare = true;
                return false;
            }
            textManifest.append(date, marime);
            return true;
        },
        codHttp, lungime, eroare);
    // Tested first because the refusal came from the callback, and Get's own result would not name
    // the size as the reason.
    if (preaMare) {
        IncheieFaraManifest(stare, "manifest ilizibil: corpul depaseste " + std::to_string(marimeMaxima) + " octeti");
        return;
    }
    // The code counts only when the transfer succeeded; otherwise eroare holds the reason.
    if (!primit || codHttp != 200) {
        IncheieFaraManifest(stare, primit ? "HTTP " + std::to_string(codHttp) : eroare);
        return;
    }
    // Read before the signature's request replaces it.
    const lansator::GazdaRezerva raspuns = http.GazdaRaspuns();
    Jurnal().Scrie("manifest de la " + lansator::DescriereGazda(raspuns) + ", " + std::to_string(textManifest.size()) +
                   " octeti");
    std::string semnatura;
    // A signature that cannot be fetched does not end the run here: ManifestAcceptat gets null and
    // decides, by the host that gave the manifest, whether an unsigned one will do.
    const bool semnat =
        lansator::DescarcaText(http, configurareRulare.urlManifest + kSufixSemnaturaManifest, semnatura);
    Jurnal().Scrie(semnat ? "semnatura de la " + lansator::DescriereGazda(http.GazdaRaspuns()) : "fara semnatura");
    std::string eroareManifest;
    // Checked on the bytes as received and before parsing, so the parser sees only an accepted
    // text.
    if (!ManifestAcceptat(textManifest, semnat ? &semnatura : nullptr, raspuns, eroareManifest)) {
        IncheieFaraManifest(stare, eroareManifest);
        return;
    }
    Jurnal().Scrie(semnat ? "semnatura manifestului e valida"
                          : "manifest nesemnat acceptat: HTTPS de la gazda de actualizare");
    lansator::Manifest manifest;
    // The order matters: the number can be compared with the local state only once the manifest is
    // parsed.
    if (!lansator::ParseazaManifest(textManifest, configurareRulare.urlBaza, manifest, eroareManifest) ||
        !lansator::AcceptaNumarulManifestului(manifest, stare, eroareManifest)) {
        IncheieFaraManifest(stare, eroareManifest);
        return;
    }
    // Gives the body's memory back before the long hashing and download.
    textManifest = std::string();
    Jurnal().Scrie("manifest: versiunea \"" + manifest.versiune + "\", numarul " + std::to_string(manifest.numar) +
                   ", " + std::to_string(manifest.fisiere.size()) + " fisiere");

    VerificaSiPregatesteAutoactualizareLansator(manifest, http, dosar);

    const lansator::FunctieProgres laProgres = PublicaProgres;
    const std::vector<lansator::IntrareManifest> selectie = lansator::SelecteazaFisiere(manifest);
    // The thread count depends on whether the folder's disk is slow at seeking, where parallel
    // reads get in each other's way, and on the number of cores.
    const unsigned fire = lansator::FireVerificare(PenalizareCautareDosar(dosar), lansator::NucleeMasina());
    // An update and a repair pass opposite values for both flags. Digests worked out here are kept
    // in stare, which is why a cancelled run still saves it.
    lansator::Plan plan = lansator::ConstruiestePlan(dosar, selectie, manifest, stare, !reparare, reparare,
                                                     laProgres, fire, &controlRulare);
    if (controlRulare.Anulat()) {
        // The digests computed so far spare the next start their reading.
        std::string ignorat;
        // A failed save is ignored: it costs only reading the files again next time.
        lansator::SalveazaStare(dosar, stare, ignorat);
        IncheieCuEroare(FisierNeadus, lansator::kTextAnulat);
        return;
    }
    Jurnal().Scrie(DescrierePlan(plan, selectie.size()));
    lansator::OptiuniTransfer transfer;
    // Makes a new client at each call, so that simultaneous transfers need not share http.
    transfer.client = [] { return std::make_unique<lansator::WinHttpImpl>(configurareRulare.gazde, Jurnal()); };
    transfer.transferuri = configurareRulare.transferuri;
    transfer.limitaViteza = configurareRulare.limitaViteza;
    Jurnal().Scrie("transferuri simultane: " + std::to_string(transfer.transferuri) + ", limita de viteza: " +
                   (transfer.limitaViteza > 0 ? FormateazaOcteti(transfer.limitaViteza) + "/s" : std::string("fara")));
    const lansator::RezultatSincronizare rezultat = lansator::Sincronizeaza(
        transfer, dosar, manifest.versiune, plan, stare, true, laProgres, &controlRulare, Jurnal());
    // Copied before the outcome is examined, so the end line has its totals for cancelled and
    // failed runs too.
    totaluri = rezultat;
    if (rezultat.anulat) {
        IncheieCuEroare(FisierNeadus, lansator::kTextAnulat);
        return;
    }
    if (rezultat.reusit) {
        IncheieCuJocDisponibil(Etapa::Gata);
        return;
    }
    // Both conditions are needed: codSistem is a permission code only for a disk error. The
    // request is made before ocupat is cleared, while this run still counts as active.
    if (rezultat.cod == lansator::EroareDisc && rezultat.codSistem == kPermisiuneRefuzata) RelanseazaElevat();
    IncheieCuEroare(FisierNeadus, rezultat.caleEsuata + " -- " + rezultat.mesaj);
}

// The end stage as the run left it, with what was downloaded in how long; the speed is that of
// the bytes that came over the network, not of those older copies gave.
void JurnalizeazaSfarsitul(const lansator::RezultatSincronizare& totaluri, long long nanosecunde) {
    std::string text;
    {
        // Held only while the shared fields are put into text; the log is written after it is
        // released.
        BlocareStare blocare;
        text = "sfarsit: etapa " + std::to_string(CodEtapa(stareComuna.etapa)) + " " + NumeEtapa(stareComuna.etapa);
        if (stareComuna.etapa == Etapa::Eroare)
            text += ", eroare " + std::to_string(stareComuna.tipEroare) + ": " + stareComuna.textEroare;
        text += "; etape";
        for (const Etapa etapa : IstoricEtape()) text += " " + std::to_string(CodEtapa(etapa));
    }
    const double secunde = static_cast<double>(nanosecunde) / 1e9;
    char durata[32];
    std::snprintf(durata, sizeof(durata), "%.1f s", secunde);
    // With 50 MiB fetched, 20 MiB of it reused, in 10 s, the speed is 3 MiB/s, not 5.
    const long long prinRetea = totaluri.octetiDescarcati - totaluri.octetiRefolositi;
    // A duration of zero gives speed 0 instead of a division by zero.
    const auto viteza = static_cast<std::int64_t>(secunde > 0 ? static_cast<double>(prinRetea) / secunde : 0);
    const std::string refolositi = totaluri.octetiRefolositi > 0
                                       ? ", din care " + FormateazaOcteti(totaluri.octetiRefolositi) + " refolositi"
                                       : std::string();
    Jurnal().Scrie(text + "; descarcate " + std::to_string(totaluri.fisiereDescarcate) + " fisiere, " +
                   FormateazaOcteti(totaluri.octetiDescarcati) + refolositi + " in " + durata + " (" +
                   FormateazaOcteti(viteza) + "/s)");
}

}  // namespace

DWORD WINAPI FirSincronizare(LPVOID) {
    NumesteFirul("sincronizare");
    // A steady clock, so that a change of the system time cannot distort the duration.
    const auto inceput = std::chrono::steady_clock::now();
    lansator::RezultatSincronizare totaluri;
    // Nothing may escape a thread routine; an unexpected failure still ends the run visibly.
    try {
        Ruleaza(totaluri);
    } catch (const std::exception& exceptie) {
        Jurnal().Scrie(std::string("exceptie in firul de sincronizare: ") + exceptie.what());
        // Also clears ocupat; if it stayed set, PornesteSincronizarea would turn down each later
        // run.
        IncheieCuEroare(ServerIndisponibil, exceptie.what());
    } catch (...) {
        Jurnal().Scrie("exceptie necunoscuta in firul de sincronizare");
        IncheieCuEroare(ServerIndisponibil, "exceptie necunoscuta");
    }
    JurnalizeazaSfarsitul(totaluri, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now() - inceput)
                                        .count());
    return 0;
}

void PornesteSincronizarea(bool reparare) {
    {
        BlocareStare blocare;
        // Tested and set under one lock, so two requests cannot both start a run. Once the control
        // is cancelled, no new run starts.
        if (stareComuna.ocupat || controlRulare.Anulat()) return;
        stareComuna.ocupat = 1;
        stareComuna.procent = 0;
        stareComuna.progresNedeterminat = 1;
        // Emptied before the first stage is written, so that the history begins with this run's
        // own stage.
        GolesteIstoricEtape();
        ScrieEtapa(reparare ? Etapa::Reparare : Etapa::Pregatire);
        stareComuna.elementCurent.clear();
        stareComuna.textEroare.clear();
        stareComuna.detaliuEroare = lansator::DetaliuEroare();
        stareComuna.viteza = 0.0;
        stareComuna.octetiFacuti = 0;
        stareComuna.octetiTotal = 0;
        stareComuna.octetiRefolositi = 0;
        stareComuna.fisierCurent = 0;
        stareComuna.fisiereTotal = 0;
        stareComuna.alteInZbor = 0;
        stareComuna.tipEroare = FaraEroare;
    }
    // A pause left over from the last run would hold the new one at its first check.
    controlRulare.Pauza(false);
    // The last run has ended (ocupat was clear): its thread is at most returning.
    if (firLucrator.Valid()) WaitForSingleObject(firLucrator.Get(), INFINITE);
    // Changed only between the old thread's end and the new one's start, so no worker reads it
    // while it changes.
    modReparare = reparare ? 1 : 0;
    firLucrator = ManerWindows(CreateThread(nullptr, 0, FirSincronizare, nullptr, 0, nullptr));
    if (firLucrator.Valid()) return;
    // With no thread to end the run, it is ended here; otherwise ocupat would stay set.
    BlocareStare blocare;
    ScrieEtapa(Etapa::Eroare);
    stareComuna.tipEroare = FisierNeadus;
    stareComuna.textEroare = "CreateThread";
    stareComuna.ocupat = 0;
}

void OpresteSincronizarea() {
    // Cancelled before waiting, or the wait would last for the whole download. firLucrator has no
    // lock, so this must be called on the thread that starts runs. With no run started it returns
    // at once.
    controlRulare.Anuleaza();
    if (firLucrator.Valid()) WaitForSingleObject(firLucrator.Get(), INFINITE);
    firLucrator = ManerWindows();
}
