#include "rulare/Rulare.h"

#include <chrono>
#include <memory>
#include <vector>

#include "comun/Octeti.h"
#include "descarcare/Descarcare.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "manifest/Manifest.h"
#include "manifest/ManifestPastrat.h"
#include "manifest/NumarManifest.h"
#include "rulare/DepozitRulare.h"
#include "rulare/LansatorNou.h"
#include "sincronizare/LateraleRamase.h"
#include "sincronizare/SincronizareComuna.h"
#include "stare/StareLocala.h"
#include "transport/HttpCuPauza.h"
#include "verificare/HashuireParalela.h"
#include "verificare/Plan.h"

namespace lansator {
namespace {

// errno EACCES: a refused permission. A file held open by another program reads EBUSY instead
// (CauzaEsecului): elevation would not help there, and the player may retry.
constexpr int kPermisiuneRefuzata = 13;

RezultatRulare Sfarsit(Etapa etapa) {
    RezultatRulare rezultat;
    rezultat.etapa = etapa;
    return rezultat;
}

RezultatRulare Eroare(TipEroare tip, DetaliuEroare detaliu) {
    RezultatRulare rezultat;
    rezultat.etapa = Etapa::Eroare;
    rezultat.tipEroare = tip;
    rezultat.detaliu = std::move(detaliu);
    return rezultat;
}

RezultatRulare RulareAnulata() {
    RezultatRulare rezultat = Eroare(FisierNeadus, Detaliu(CodDetaliu::Anulat));
    rezultat.anulata = true;
    return rezultat;
}

// The host cannot be reached or read: offline when the installation is known complete.
RezultatRulare FaraManifest(const CerereRulare& cerere, const StareLocala& stare, ControlRulare& control,
                            const DetaliuEroare& motiv, IJurnal& jurnal) {
    if (control.Anulat()) return RulareAnulata();
    jurnal.Scrie("manifest neadus sau respins: " + TextDetaliu(motiv));
    if (stare.complet && cerere.mod == ModRulare::Actualizare) return Sfarsit(Etapa::FaraConexiune);
    return Eroare(ServerIndisponibil, motiv);
}

std::string DescrierePlan(const Plan& plan, std::size_t examinate) {
    const std::string inceput =
        "plan: " + std::to_string(plan.fisiere.size()) + " fisiere, " + FormateazaOcteti(plan.octetiTotal);
    if (plan.verificareRapida) return inceput + "; verificare rapida a " + std::to_string(examinate) + " fisiere";
    const std::string repetate =
        plan.repetate > 0 ? "; " + std::to_string(plan.repetate) + " intrari repetate, aduse o data" : "";
    return inceput + "; din " + std::to_string(examinate) + " fisiere, " + std::to_string(plan.dupaStare) +
           " verificate dupa stare si " + std::to_string(plan.hashuite) + " hashuite" + repetate;
}

// The accepted manifest with its signature beside the state: at the next start, the only word
// that may vouch for a waiting new launcher. An unsigned one (over HTTPS) removes the kept pair,
// so that no older manifest vouches for a launcher this one did not name.
void PastreazaManifestul(Disc& disc, const std::string& dosar, const std::string& text, const std::string* semnatura,
                         IJurnal& jurnal) {
    std::string eroare;
    if (semnatura != nullptr && SalveazaManifestAcceptat(disc, dosar, text, *semnatura, eroare)) return;
    if (semnatura != nullptr) jurnal.Scrie("manifestul acceptat nu poate fi pastrat: " + eroare);
    for (const char* nume : {kNumeManifestPastrat, kNumeSemnaturaPastrata}) {
        std::error_code ignorata;
        disc.Sterge(CaleLocala(dosar, nume), ignorata);
    }
}

std::vector<IntrareManifest> Selectia(const CerereRulare& cerere, const Manifest& manifest) {
    std::vector<IntrareManifest> selectie = SelecteazaFisiere(manifest);
    if (cerere.filtruCale.empty()) return selectie;
    std::vector<IntrareManifest> filtrate;
    // A plain, case-sensitive prefix test: "pack/" takes "pack/a.dat" but not "packs/a.dat", and a
    // path shorter than the filter does not match. Matches are moved out, as selectie is discarded
    // afterwards.
    for (IntrareManifest& intrare : selectie)
        if (intrare.cale.compare(0, cerere.filtruCale.size(), cerere.filtruCale) == 0)
            filtrate.push_back(std::move(intrare));
    return filtrate;
}

// The manifest's exact bytes, at most setari.marimeMaximaManifest of them.
struct ManifestAdus {
    bool primit = false;
    std::string text;
    DetaliuEroare eroare;
    GazdaRezerva raspuns;
};

ManifestAdus AduManifestul(IHttp& http, ControlRulare& control, const SetariRulare& setari) {
    ManifestAdus adus;
    int codHttp = 0;
    long long lungime = -1;
    bool preaMare = false;
    const bool primit = http.Get(
        setari.urlManifest, 0,
        [&](const char* date, unsigned marime) {
            if (control.Anulat()) return false;
            if (static_cast<long long>(adus.text.size()) + marime > setari.marimeMaximaManifest) {
                preaMare = true;
                return false;
            }
            adus.text.append(date, marime);
            return true;
        },
        codHttp, lungime, adus.eroare);
    if (preaMare)
        adus.eroare = DetaliuCuMotiv(CodDetaliu::ManifestIlizibil,
                                     Detaliu(CodDetaliu::CorpPreaMare, {std::to_string(setari.marimeMaximaManifest)}));
    else if (primit && codHttp != 200)
        adus.eroare = Detaliu(CodDetaliu::Http, {std::to_string(codHttp)});
    adus.primit = primit && !preaMare && codHttp == 200;
    adus.raspuns = http.GazdaRaspuns();
    return adus;
}

}  // namespace

RezultatRulare Ruleaza(const CerereRulare& cerere, ControlRulare& control, IRaportRulare& raport, IJurnal& jurnal) {
    const std::string& dosar = cerere.dosar;
    Disc& disc = *cerere.disc;
    const bool reparare = cerere.mod == ModRulare::Reparare;
    if (cerere.verificaDosarul) {
        DetaliuEroare eroare;
        if (!cerere.verificaDosarul(dosar, eroare)) {
            jurnal.Scrie("dosarul jocului nu poate fi scris: " + TextDetaliu(eroare));
            return Eroare(FisierNeadus, eroare);
        }
    }
    StareLocala stare;
    const bool stareCitita = IncarcaStare(disc, dosar, stare);
    jurnal.Scrie(std::string(reparare ? "reparare" : "actualizare") + " pornita; starea locala: versiunea \"" +
                 stare.versiune + "\", " + (stare.complet ? "completa" : "incompleta") + ", " +
                 std::to_string(stare.fisiere.size()) + " fisiere");
    raport.LaEtapa(Etapa::Conectare);
    // The manifest and its signature are never paused: a pause holds the run once it knows its
    // work. The client's waits end at a cancel.
    const std::unique_ptr<IHttp> client = cerere.client(control);
    ManifestAdus manifestAdus = AduManifestul(*client, control, cerere.setari);
    if (!manifestAdus.primit) return FaraManifest(cerere, stare, control, manifestAdus.eroare, jurnal);
    jurnal.Scrie("manifest de la " + DescriereGazda(manifestAdus.raspuns) + ", " +
                 std::to_string(manifestAdus.text.size()) + " octeti");
    std::string semnatura;
    const bool semnat = DescarcaText(*client, cerere.setari.urlManifest + kSufixSemnaturaManifest, semnatura);
    if (control.Anulat()) return RulareAnulata();
    jurnal.Scrie(semnat ? "semnatura de la " + DescriereGazda(client->GazdaRaspuns()) : "fara semnatura");
    DetaliuEroare eroare;
    if (!cerere.acceptaManifest(manifestAdus.text, semnat ? &semnatura : nullptr, manifestAdus.raspuns, eroare))
        return FaraManifest(cerere, stare, control, eroare, jurnal);
    jurnal.Scrie(semnat ? "semnatura manifestului e valida"
                        : "manifest nesemnat acceptat: HTTPS de la gazda de actualizare");
    Manifest manifest;
    if (!ParseazaManifest(manifestAdus.text, cerere.setari.urlBaza, manifest, eroare))
        return FaraManifest(cerere, stare, control, eroare, jurnal);
    const AcceptareNumar numar = AcceptaNumarulManifestului(manifest, manifestAdus.text,
                                                            GazdaNumarului(cerere.setari.urlBaza), stare);
    if (!numar.acceptat) return FaraManifest(cerere, stare, control, numar.eroare, jurnal);
    if (!numar.nota.empty()) jurnal.Scrie(numar.nota);
    RenuntaLaLansatorulNouNenumit(disc, manifest, dosar);
    PastreazaManifestul(disc, dosar, manifestAdus.text, semnat ? &semnatura : nullptr, jurnal);
    // The kept manifest vouches for a waiting launcher only beside a state that holds its serial:
    // a folder without one gets it before the launcher is fetched.
    if (!stareCitita && semnat && IntrareLansator(manifest) != nullptr)
        SalveazaSauJurnalizeaza(disc, dosar, stare, jurnal);
    DepozitRulare depozit(disc, manifestAdus.text, jurnal);
    manifestAdus = ManifestAdus();
    jurnal.Scrie("manifest: versiunea \"" + manifest.versiune + "\", numarul " + std::to_string(manifest.numar) +
                 ", " + std::to_string(manifest.fisiere.size()) + " fisiere");

    HttpCuPauza http(client.get(), control);
    PregatesteLansatorNou(
        disc, manifest, http, dosar, cerere.caleLansator, control,
        [&raport] { raport.LaEtapa(Etapa::DescarcareLansator); },
        [&control](int milisecunde) { return control.Asteapta(std::chrono::milliseconds(milisecunde)); }, jurnal);
    if (control.Anulat()) return RulareAnulata();

    const Etapa etapaVerificare = reparare ? Etapa::Reparare : Etapa::Verificare;
    const FunctieProgres laProgres = [&](const Progres& progres) {
        const bool verificare = progres.faza == FazaProgres::Verificare;
        raport.LaProgres(verificare ? etapaVerificare : Etapa::Descarcare, progres);
        // Transfers pause inside their clients; verification pauses here, between files.
        if (verificare) control.AsteaptaContinuarea();
    };
    const std::vector<IntrareManifest> selectie = Selectia(cerere, manifest);
    const unsigned fire = FireVerificare(cerere.penalizareCautare, NucleeMasina());
    Plan plan =
        ConstruiestePlan(disc, dosar, selectie, manifest, stare, !reparare, reparare, laProgres, fire, &control);
    if (control.Anulat()) {
        // The digests computed so far spare the next start their reading.
        std::string ignorat;
        SalveazaStare(disc, dosar, stare, ignorat);
        return RulareAnulata();
    }
    jurnal.Scrie(DescrierePlan(plan, selectie.size()));
    // The quick check looks at a sample only; a run that completed the folder swept it already.
    if (!plan.verificareRapida)
        StergeLateraleNefolosite(
            disc, dosar, selectie, plan, [&control] { return !control.Anulat(); }, jurnal);
    if (!depozit.Pregateste(http, cerere.setari.urlBaza, plan.fisiere, dosar, stare, cerere.setari.limitaViteza,
                            laProgres, control, jurnal))
        return RulareAnulata();
    OptiuniTransfer transfer;
    transfer.client = depozit.Client([&cerere, &control] { return cerere.client(control); });
    transfer.transferuri = cerere.setari.transferuri;
    transfer.limitaViteza = cerere.setari.limitaViteza;
    transfer.spatiuLiber = cerere.spatiuLiber;
    jurnal.Scrie("transferuri simultane: " + std::to_string(transfer.transferuri) + ", limita de viteza: " +
                 (transfer.limitaViteza > 0 ? FormateazaOcteti(transfer.limitaViteza) + "/s" : std::string("fara")));
    // A filtered run leaves the other entries as they are: the folder is not a whole release.
    const bool marcheazaVersiunea = cerere.filtruCale.empty();
    RezultatRulare rezultat;
    rezultat.totaluri = Sincronizeaza(disc, transfer, dosar, manifest.versiune, plan, stare, marcheazaVersiunea,
                                      depozit.ProgresTransferuri(laProgres), &control, jurnal);
    const RezultatSincronizare& totaluri = rezultat.totaluri;
    if (totaluri.anulat) {
        RezultatRulare anulata = RulareAnulata();
        anulata.totaluri = totaluri;
        return anulata;
    }
    if (totaluri.reusit) {
        rezultat.etapa = Etapa::Gata;
        return rezultat;
    }
    rezultat.etapa = Etapa::Eroare;
    rezultat.tipEroare = FisierNeadus;
    rezultat.detaliu = PeIntrare(totaluri.caleEsuata, totaluri.detaliu);
    rezultat.cereElevare = totaluri.cod == EroareDisc && totaluri.codSistem == kPermisiuneRefuzata;
    return rezultat;
}

}  // namespace lansator
