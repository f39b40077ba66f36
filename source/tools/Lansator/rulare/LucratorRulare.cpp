#include "rulare/LucratorRulare.h"

#include <exception>
#include <string>
#include <utility>

namespace lansator {

LucratorRulare::LucratorRulare(CerereRulare cerere, IRaportRulare& raport, IJurnal& jurnal,
                               FunctieSfarsitRulare laSfarsit, ControlRulare* parinte)
    : cerere_(std::move(cerere)), raport_(raport), jurnal_(jurnal), laSfarsit_(std::move(laSfarsit)), fir_(parinte) {
    std::string eroare;
    if (fir_.Porneste([this] { Executa(); }, eroare)) return;
    jurnal_.Scrie("firul rularii nu a pornit: " + eroare);
    RezultatRulare rezultat;
    rezultat.tipEroare = FisierNeadus;
    rezultat.detaliu = Detaliu(CodDetaliu::FirNepornit);
    laSfarsit_(rezultat);
}

LucratorRulare::~LucratorRulare() = default;

void LucratorRulare::Executa() {
    RezultatRulare rezultat;
    // Nothing may escape a thread; an unexpected failure (memory exhaustion) still ends the
    // run visibly.
    try {
        rezultat = Ruleaza(cerere_, fir_.Control(), raport_, jurnal_);
    } catch (const std::exception& exceptie) {
        jurnal_.Scrie(std::string("exceptie in firul de sincronizare: ") + exceptie.what());
        rezultat = RezultatRulare();
        rezultat.tipEroare = ServerIndisponibil;
        rezultat.detaliu = DetaliuText(exceptie.what());
    } catch (...) {
        jurnal_.Scrie("exceptie necunoscuta in firul de sincronizare");
        rezultat = RezultatRulare();
        rezultat.tipEroare = ServerIndisponibil;
        rezultat.detaliu = Detaliu(CodDetaliu::ExceptieNecunoscuta);
    }
    try {
        laSfarsit_(rezultat);
    } catch (...) {
        jurnal_.Scrie("exceptie la incheierea rularii");
    }
}

}  // namespace lansator
