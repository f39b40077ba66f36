/*
 * Holds one mutex-guarded record that a run's reports and the status poll write and readers copy
 * out whole. A run enters through Incepe, reports through LaEtapa and LaProgres, and leaves
 * through Incheie, which frees the record for the next Incepe. Each writer changes its fields
 * under the lock, releases it, then calls Anunta, so a reader woken by the callback finds the
 * change complete.
 */
#include "rulare/StareLansator.h"

#include <algorithm>
#include <utility>

namespace lansator {

void StareLansator::LaSchimbare(FunctieSchimbare laSchimbare) {
    const std::lock_guard<std::mutex> blocare(lacat_);
    laSchimbare_ = std::move(laSchimbare);
}

InstantaneuStare StareLansator::Instantaneu() const {
    const std::lock_guard<std::mutex> blocare(lacat_);
    return stare_;
}

void StareLansator::CopiazaIn(InstantaneuStare& tinta) const {
    const std::lock_guard<std::mutex> blocare(lacat_);
    tinta = stare_;
}

// The caller already holds lacat_, which is not recursive, so this must not lock. Repeated reports
// of one stage add a single history entry: A, A, B, A is kept as A, B, A.
void StareLansator::ScrieEtapa(Etapa etapa) {
    if (istoric_.empty() || istoric_.back() != etapa) istoric_.push_back(etapa);
    stare_.etapa = etapa;
}

void StareLansator::Anunta() {
    FunctieSchimbare laSchimbare;
    {
        const std::lock_guard<std::mutex> blocare(lacat_);
        // Copied under the lock and called after it: the callback may then read the record through
        // Instantaneu without deadlocking, and LaSchimbare may replace it meanwhile.
        laSchimbare = laSchimbare_;
    }
    if (laSchimbare) laSchimbare();
}

bool StareLansator::Incepe(Etapa etapa) {
    {
        const std::lock_guard<std::mutex> blocare(lacat_);
        if (stare_.ocupat) return false;
        // Starting from a fresh record drops the last run's error, progress and pause. Only what
        // the status poll published is carried over, so the server state and news stay visible.
        // The lists can be moved out because stare_ is overwritten just below.
        InstantaneuStare nou;
        nou.stareIncarcata = stare_.stareIncarcata;
        nou.serverOnline = stare_.serverOnline;
        nou.jucatori = stare_.jucatori;
        nou.canale = std::move(stare_.canale);
        nou.noutati = std::move(stare_.noutati);
        nou.noutatiIncarcate = stare_.noutatiIncarcate;
        nou.ocupat = 1;
        stare_ = std::move(nou);
        cerereElevare_ = false;
        // Cleared before ScrieEtapa, so the new history opens with this run's first stage even
        // when the last run ended in the same one.
        istoric_.clear();
        ScrieEtapa(etapa);
    }
    Anunta();
    return true;
}

void StareLansator::LaEtapa(Etapa etapa) {
    {
        const std::lock_guard<std::mutex> blocare(lacat_);
        ScrieEtapa(etapa);
    }
    Anunta();
}

void StareLansator::LaProgres(Etapa etapa, const Progres& progres) {
    {
        const std::lock_guard<std::mutex> blocare(lacat_);
        stare_.elementCurent = progres.element;
        stare_.fisierCurent = progres.fisierCurent;
        stare_.fisiereTotal = progres.fisiereTotal;
        stare_.alteInZbor = progres.alteInZbor;
        stare_.octetiFacuti = progres.octetiFacuti;
        stare_.octetiTotal = progres.octetiTotal;
        stare_.octetiRefolositi = progres.octetiRefolositi;
        stare_.octetiInstalare = progres.octetiInstalare;
        stare_.viteza = progres.viteza;
        ScrieEtapa(etapa);
        // Bytes drive the percentage while downloading, files otherwise: 150 of 400 bytes gives
        // 37, and so does 3 of 8 files. With neither total known the previous value stays, and the
        // clamp holds a count beyond its total at 100.
        long long procent = stare_.procent;
        if (progres.faza == FazaProgres::Descarcare && progres.octetiTotal > 0)
            procent = progres.octetiFacuti * 100 / progres.octetiTotal;
        else if (progres.fisiereTotal > 0)
            procent = static_cast<long long>(progres.fisierCurent) * 100 / progres.fisiereTotal;
        stare_.procent = static_cast<std::int32_t>(std::clamp(procent, 0LL, 100LL));
        stare_.progresNedeterminat = 0;
    }
    Anunta();
}

SfarsitRulare StareLansator::Incheie(const RezultatRulare& rezultat) {
    SfarsitRulare sfarsit;
    {
        const std::lock_guard<std::mutex> blocare(lacat_);
        if (rezultat.etapa != Etapa::Eroare) {
            stare_.progresNedeterminat = 0;
            stare_.procent = 100;
        } else {
            // A failed run keeps the percentage it had reached; only the other endings show 100.
            stare_.tipEroare = rezultat.tipEroare;
            stare_.textEroare = rezultat.TextEroare();
            stare_.detaliuEroare = rezultat.detaliu;
        }
        ScrieEtapa(rezultat.etapa);
        cerereElevare_ = rezultat.cereElevare;
        rezultat_ = rezultat;
        stare_.inPauza = 0;
        stare_.ocupat = 0;
        // Taken before the lock is released: with ocupat at 0, another Incepe could clear istoric_
        // right after.
        sfarsit = SfarsitRulare{stare_.etapa, stare_.tipEroare, stare_.textEroare, istoric_};
    }
    Anunta();
    return sfarsit;
}

void StareLansator::ArataPauza(bool inPauza) {
    {
        const std::lock_guard<std::mutex> blocare(lacat_);
        // A pause shown after Incheie has ended the run is stored as 0, so an idle record is not
        // left paused.
        stare_.inPauza = stare_.ocupat && inPauza ? 1 : 0;
    }
    Anunta();
}

void StareLansator::ArataJoculPornit() {
    {
        const std::lock_guard<std::mutex> blocare(lacat_);
        stare_.progresNedeterminat = 0;
        ScrieEtapa(Etapa::JocPornit);
        stare_.procent = 100;
        stare_.ocupat = 0;
    }
    Anunta();
}

void StareLansator::ArataEroarea(const DetaliuEroare& detaliu) {
    {
        const std::lock_guard<std::mutex> blocare(lacat_);
        // Only the text and the detail change; the stage, the error type and the stored result
        // stay as the run left them.
        stare_.textEroare = TextDetaliu(detaliu);
        stare_.detaliuEroare = detaliu;
    }
    Anunta();
}

bool StareLansator::PreiaCerereaDeElevare() {
    const std::lock_guard<std::mutex> blocare(lacat_);
    return std::exchange(cerereElevare_, false);
}

std::vector<Etapa> StareLansator::IstoricEtape() const {
    const std::lock_guard<std::mutex> blocare(lacat_);
    return istoric_;
}

std::optional<RezultatRulare> StareLansator::UltimulRezultat() const {
    const std::lock_guard<std::mutex> blocare(lacat_);
    // Incepe leaves rezultat_ alone, so during a run this is still the previous run's result.
    return rezultat_;
}

void StareLansator::PublicaStarea(bool online, std::int32_t jucatori, std::vector<CanalServer> canale) {
    {
        const std::lock_guard<std::mutex> blocare(lacat_);
        stare_.stareIncarcata = 1;
        stare_.serverOnline = online ? 1 : 0;
        stare_.jucatori = jucatori;
        stare_.canale = std::move(canale);
    }
    Anunta();
}

void StareLansator::PublicaNoutatile(std::vector<Stire> noutati) {
    {
        const std::lock_guard<std::mutex> blocare(lacat_);
        stare_.noutati = std::move(noutati);
        stare_.noutatiIncarcate = 1;
    }
    Anunta();
}

}  // namespace lansator
