/*
 * Runs one synchronization on its own thread and turns its outcome, exceptions included, into a
 * single result for the callback. Cancelling goes through control_, from the owner, from the
 * parent stop or from the destructor. The flag incheiat_, guarded by lacat_, is set after the
 * callback returns, and Opreste waits for it through sfarsit_.
 */
#include "rulare/LucratorRulare.h"

#include <exception>
#include <system_error>

namespace lansator {

LucratorRulare::LucratorRulare(CerereRulare cerere, IRaportRulare& raport, IJurnal& jurnal,
                               FunctieSfarsitRulare laSfarsit, ControlRulare* parinte)
    : cerere_(std::move(cerere)), raport_(raport), jurnal_(jurnal), laSfarsit_(std::move(laSfarsit)) {
    if (parinte != nullptr) legaturaParinte_ = parinte->LaAnulare([this] { control_.Anuleaza(); });
    try {
        // Started last, when the members and the parent link are already in place for Executa to
        // use.
        fir_ = std::thread([this] { Executa(); });
    } catch (const std::system_error& eroare) {
        jurnal_.Scrie(std::string("firul rularii nu a pornit: ") + eroare.what());
        RezultatRulare rezultat;
        rezultat.tipEroare = FisierNeadus;
        rezultat.textEroare = "firul rularii nu a pornit";
        laSfarsit_(rezultat);
        const std::lock_guard<std::mutex> blocare(lacat_);
        // No thread will set the flag in this case, so it is set here; otherwise Opreste would
        // wait out its whole limit.
        incheiat_ = true;
    }
}

LucratorRulare::~LucratorRulare() {
    // The parent's action reaches into this object: it goes first.
    legaturaParinte_ = InregistrareAnulare();
    control_.Anuleaza();
    // This wait has no limit, also after an Opreste that timed out.
    if (fir_.joinable()) fir_.join();
}

bool LucratorRulare::Incheiat() const {
    const std::lock_guard<std::mutex> blocare(lacat_);
    return incheiat_;
}

bool LucratorRulare::Opreste(std::chrono::milliseconds limita) {
    control_.Anuleaza();
    {
        std::unique_lock<std::mutex> blocare(lacat_);
        // On a timeout the thread is still running and stays joinable; the cancel remains in
        // force.
        if (!sfarsit_.wait_for(blocare, limita, [this] { return incheiat_; })) return false;
    }
    // Quick at this point: after setting the flag, Executa only has the notification left.
    if (fir_.joinable()) fir_.join();
    return true;
}

void LucratorRulare::Executa() {
    RezultatRulare rezultat;
    // Nothing may escape a thread; an unexpected failure (memory exhaustion) still ends the
    // run visibly.
    try {
        rezultat = Ruleaza(cerere_, control_, raport_, jurnal_);
    } catch (const std::exception& exceptie) {
        jurnal_.Scrie(std::string("exceptie in firul de sincronizare: ") + exceptie.what());
        // Starts from a fresh result, so that only the failure set here is reported.
        rezultat = RezultatRulare();
        rezultat.tipEroare = ServerIndisponibil;
        rezultat.textEroare = exceptie.what();
    } catch (...) {
        jurnal_.Scrie("exceptie necunoscuta in firul de sincronizare");
        rezultat = RezultatRulare();
        rezultat.tipEroare = ServerIndisponibil;
        rezultat.textEroare = "exceptie necunoscuta";
    }
    try {
        laSfarsit_(rezultat);
    } catch (...) {
        jurnal_.Scrie("exceptie la incheierea rularii");
    }
    {
        // Set under the lock so that a waiter cannot test the flag and then miss the notification.
        const std::lock_guard<std::mutex> blocare(lacat_);
        incheiat_ = true;
    }
    sfarsit_.notify_all();
}

}  // namespace lansator
