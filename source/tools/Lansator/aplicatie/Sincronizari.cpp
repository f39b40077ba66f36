#include "aplicatie/Sincronizari.h"

#include <string>
#include <utility>

#include "aplicatie/Autoactualizare.h"
#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/JurnalLansator.h"
#include "aplicatie/ManifestSemnat.h"
#include "aplicatie/RelaAjutor.h"
#include "aplicatie/Proces.h"
#include "platforma/DiscCuCautare.h"
#include "platforma/JurnalFisier.h"
#include "platforma/Legaturi.h"
#include "disc/Disc.h"
#include "rulare/LinieSfarsit.h"
#include "transport/winhttp/Utf8InUtf16.h"
#include "transport/winhttp/WinHttpImpl.h"

lansator::ControlRulare iesireProgram;

lansator::Disc DiscProgram(const std::string& dosar) {
    lansator::Disc disc(protectieElevata ? dosar : std::string());
    // Every program opens its log before it makes its disk.
    disc.JurnalizeazaIn(&Jurnal());
    return disc;
}

namespace {

// With administrator rights, a link under the game folder (planted by any program of the user)
// would carry the run's writes anywhere on the disk: the run stops before writing.
bool VerificaFaraLegaturi(const std::string& dosar, lansator::DetaliuEroare& eroare) {
    const std::wstring legatura = PrimaLegatura(lansator::Utf8InUtf16(dosar));
    if (legatura.empty()) return true;
    eroare = lansator::Detaliu(lansator::CodDetaliu::LegaturaInDosar, {lansator::Utf8DinW(legatura)});
    return false;
}

}  // namespace

lansator::CerereRulare CerereCuConfigurarea(lansator::ModRulare mod, const ConfigurareRulare& configurare,
                                            const std::string& dosar, const std::string& lansatorDeComparat,
                                            lansator::Disc& disc) {
    lansator::CerereRulare cerere;
    cerere.mod = mod;
    cerere.dosar = dosar;
    cerere.disc = &disc;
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
                                           const lansator::GazdaRezerva& raspuns, lansator::DetaliuEroare& eroare) {
        return ManifestAcceptat(configurare, text, semnatura, raspuns, eroare);
    };
    cerere.penalizareCautare = PenalizareCautareDosar(dosar);
    // The listing is made once; every write of the run is checked again by disc (DiscProgram).
    if (protectieElevata) cerere.verificaDosarul = VerificaFaraLegaturi;
    return cerere;
}

Sincronizari::Sincronizari(lansator::StareLansator& stare, ConfigurareRulare configurare, const std::string& dosar,
                           const std::string& lansatorDeComparat, lansator::Disc& disc)
    : Rulari(stare, Jurnal(),
             [configurare = std::move(configurare), dosar, lansatorDeComparat, &disc](lansator::ModRulare mod) {
                 return CerereCuConfigurarea(mod, configurare, dosar, lansatorDeComparat, disc);
             },
             &iesireProgram),
      stare_(stare) {}

Sincronizari::~Sincronizari() { ajutor_.reset(); }

Elevare Sincronizari::PornesteElevat(lansator::ModRulare mod, const std::wstring& argumente) {
    // Under Wine an elevated process has only its user's rights: the helper runs there too.
    if (DrepturiPesteUtilizator()) {
        Jurnal().Scrie("permisiune refuzata, dar procesul are deja drepturi de administrator");
        return Elevare::DejaElevat;
    }
    AjutorPornit pornit;
    // The prompt, with the failed run's error still shown and the lock still held.
    const Elevare elevare = PornesteAjutorul(mod, argumente, pornit);
    if (elevare != Elevare::Pornita) return elevare;
    // A helper nobody relays finds its pipe closed and stops.
    if (iesireProgram.Anulat() ||
        !stare_.Incepe(mod == lansator::ModRulare::Reparare ? Etapa::Reparare : Etapa::Pregatire))
        return Elevare::Refuzata;
    ajutor_.reset();
    const auto inceput = std::chrono::steady_clock::now();
    ajutor_ = std::make_unique<RelaAjutor>(
        std::move(pornit), stare_, Jurnal(), [this, inceput](const lansator::RezultatRulare& rezultat) {
            const lansator::SfarsitRulare sfarsit = stare_.Incheie(rezultat);
            const auto durata = std::chrono::steady_clock::now() - inceput;
            Jurnal().Scrie(lansator::LinieSfarsit(
                sfarsit, rezultat.totaluri, std::chrono::duration_cast<std::chrono::nanoseconds>(durata).count()));
        });
    return elevare;
}

bool Sincronizari::Opreste(std::chrono::milliseconds limita) {
    if (ajutor_) {
        if (!ajutor_->Opreste(limita)) return false;
        ajutor_.reset();
    }
    return Rulari::Opreste(limita);
}
