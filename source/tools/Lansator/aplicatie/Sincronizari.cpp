#include "aplicatie/Sincronizari.h"

#include <cstdio>
#include <string>
#include <utility>

#include "aplicatie/Autoactualizare.h"
#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/JurnalLansator.h"
#include "aplicatie/RelaAjutor.h"
#include "aplicatie/ManifestSemnat.h"
#include "aplicatie/Proces.h"
#include "aplicatie/StareComuna.h"
#include "comun/Octeti.h"
#include "platforma/DiscCuCautare.h"
#include "platforma/JurnalFisier.h"
#include "platforma/Legaturi.h"
#include "transport/winhttp/Utf8InUtf16.h"
#include "transport/winhttp/WinHttpImpl.h"

lansator::ControlRulare iesireProgram;

namespace {

// Stages and progress of the run, into the shared state.
class RaportStareComuna : public lansator::IRaportRulare {
public:
    void LaEtapa(Etapa etapa) override {
        BlocareStare blocare;
        ScrieEtapa(etapa);
    }
    void LaProgres(Etapa etapa, const lansator::Progres& progres) override { PublicaProgres(etapa, progres); }
};

RaportStareComuna& Raport() {
    static RaportStareComuna raport;
    return raport;
}

// The end stage as the run left it, with what was downloaded in how long; the speed is that of
// the bytes that came over the network, not of those older copies gave.
void JurnalizeazaSfarsitul(const lansator::RezultatSincronizare& totaluri, long long nanosecunde) {
    std::string text;
    {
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
    const long long prinRetea = totaluri.octetiDescarcati - totaluri.octetiRefolositi;
    const auto viteza = static_cast<std::int64_t>(secunde > 0 ? static_cast<double>(prinRetea) / secunde : 0);
    const std::string refolositi = totaluri.octetiRefolositi > 0
                                       ? ", din care " + lansator::FormateazaOcteti(totaluri.octetiRefolositi) + " refolositi"
                                       : std::string();
    Jurnal().Scrie(text + "; descarcate " + std::to_string(totaluri.fisiereDescarcate) + " fisiere, " +
                   lansator::FormateazaOcteti(totaluri.octetiDescarcati) + refolositi + " in " + durata + " (" +
                   lansator::FormateazaOcteti(viteza) + "/s)");
}

// The run's last act, on its thread: the result into the shared state, then the end line.
void PublicaSfarsitul(const lansator::RezultatRulare& rezultat, std::chrono::steady_clock::time_point inceput) {
    {
        BlocareStare blocare;
        if (rezultat.etapa != Etapa::Eroare) {
            stareComuna.progresNedeterminat = 0;
            stareComuna.procent = 100;
        } else {
            stareComuna.tipEroare = rezultat.tipEroare;
            stareComuna.textEroare = rezultat.textEroare;
            stareComuna.detaliuEroare = lansator::DetaliuDinText(rezultat.textEroare);
        }
        ScrieEtapa(rezultat.etapa);
        stareComuna.cerereElevare = rezultat.cereElevare ? 1 : 0;
        stareComuna.inPauza = 0;
        stareComuna.ocupat = 0;
    }
    JurnalizeazaSfarsitul(rezultat.totaluri, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                 std::chrono::steady_clock::now() - inceput)
                                                 .count());
}

// With administrator rights, a link under the game folder (planted by any program of the user)
// would carry the run's writes anywhere on the disk: the run stops before writing.
bool VerificaFaraLegaturi(const std::string& dosar, std::string& eroare) {
    const std::wstring legatura = PrimaLegatura(lansator::Utf8InUtf16(dosar));
    if (legatura.empty()) return true;
    eroare = "legatura in dosarul jocului: " + lansator::Utf8DinW(legatura);
    return false;
}

}  // namespace

lansator::CerereRulare CerereCuConfigurareaCurenta(lansator::ModRulare mod, const std::string& dosar,
                                                   const std::string& lansatorDeComparat) {
    const ConfigurareRulare configurare = configurareRulare;
    lansator::CerereRulare cerere;
    cerere.mod = mod;
    cerere.dosar = dosar;
    cerere.caleLansator = lansatorDeComparat;
    cerere.setari.urlManifest = configurare.urlManifest;
    cerere.setari.urlBaza = configurare.urlBaza;
    cerere.setari.marimeMaximaManifest = configurare.marimeMaximaManifest;
    cerere.setari.transferuri = configurare.transferuri;
    cerere.setari.limitaViteza = configurare.limitaViteza;
    cerere.client = [gazde = configurare.gazde](lansator::ControlRulare& control) {
        return std::make_unique<lansator::WinHttpImpl>(gazde, Jurnal(), &control);
    };
    cerere.acceptaManifest = [configurare](const std::string& text, const std::string* semnatura,
                                           const lansator::GazdaRezerva& raspuns, std::string& eroare) {
        return ManifestAcceptat(configurare, text, semnatura, raspuns, eroare);
    };
    cerere.penalizareCautare = PenalizareCautareDosar(dosar);
    if (protectieElevata) cerere.verificaDosarul = VerificaFaraLegaturi;
    return cerere;
}

Sincronizari::Sincronizari(std::string dosar, std::string lansatorDeComparat)
    : dosar_(std::move(dosar)), caleLansator_(std::move(lansatorDeComparat)) {}

Sincronizari::~Sincronizari() = default;

bool Sincronizari::IncepeRularea(lansator::ModRulare mod) {
    const bool reparare = mod == lansator::ModRulare::Reparare;
    {
        BlocareStare blocare;
        if (stareComuna.ocupat || iesireProgram.Anulat()) return false;
        stareComuna.ocupat = 1;
        stareComuna.inPauza = 0;
        stareComuna.cerereElevare = 0;
        stareComuna.procent = 0;
        stareComuna.progresNedeterminat = 1;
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
    // The last run has ended (ocupat was clear): its thread is at most returning.
    lucrator_.reset();
    ajutor_.reset();
    mod_ = mod;
    return true;
}

void Sincronizari::Porneste(lansator::ModRulare mod) {
    if (!IncepeRularea(mod)) return;
    const auto inceput = std::chrono::steady_clock::now();
    lucrator_ = std::make_unique<lansator::LucratorRulare>(
        CerereCuConfigurareaCurenta(mod, dosar_, caleLansator_), Raport(), Jurnal(),
        [inceput](const lansator::RezultatRulare& rezultat) { PublicaSfarsitul(rezultat, inceput); }, &iesireProgram);
}

void Sincronizari::ComutaPauza() {
    if (!lucrator_) return;
    lansator::ControlRulare& control = lucrator_->Control();
    control.ComutaPauza();
    BlocareStare blocare;
    stareComuna.inPauza = stareComuna.ocupat && control.InPauza() ? 1 : 0;
}

Elevare Sincronizari::PornesteElevat(const std::wstring& argumente) {
    // Under Wine an elevated process has only its user's rights: the helper runs there too.
    if (DrepturiPesteUtilizator()) {
        Jurnal().Scrie("permisiune refuzata, dar procesul are deja drepturi de administrator");
        return Elevare::DejaElevat;
    }
    AjutorPornit pornit;
    // The prompt, with the failed run's error still shown and the lock still held.
    const Elevare elevare = PornesteAjutorul(mod_, argumente, pornit);
    if (elevare != Elevare::Pornita || !IncepeRularea(mod_)) return elevare;
    const auto inceput = std::chrono::steady_clock::now();
    ajutor_ = std::make_unique<RelaAjutor>(
        std::move(pornit), Raport(), Jurnal(),
        [inceput](const lansator::RezultatRulare& rezultat) { PublicaSfarsitul(rezultat, inceput); });
    return elevare;
}

bool Sincronizari::InPauza() const { return lucrator_ && lucrator_->Control().InPauza(); }

bool Sincronizari::Opreste(std::chrono::milliseconds limita) {
    if (ajutor_) {
        if (!ajutor_->Opreste(limita)) return false;
        ajutor_.reset();
    }
    if (!lucrator_) return true;
    if (!lucrator_->Opreste(limita)) return false;
    lucrator_.reset();
    return true;
}
