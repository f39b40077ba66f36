#include "rulare/LucratorServer.h"

#include <exception>
#include <memory>
#include <utility>

#include "rulare/DocumenteServer.h"

namespace lansator {

LucratorServer::LucratorServer(std::string urlBaza, FunctieClientRulare client, StareLansator& stare,
                               IJurnal& jurnal, ControlRulare* parinte, std::chrono::milliseconds perioada)
    : urlBaza_(std::move(urlBaza)), client_(std::move(client)), stare_(stare), jurnal_(jurnal), perioada_(perioada),
      fir_(parinte) {
    std::string eroare;
    if (!fir_.Porneste([this] { Executa(); }, eroare)) jurnal_.Scrie("firul starii serverului nu a pornit: " + eroare);
}

void LucratorServer::Executa() {
    // A failed poll (memory exhaustion included) only waits for the next one.
    try {
        ControlRulare& control = fir_.Control();
        const std::unique_ptr<IHttp> http = client_(control);
        std::string gazdaAnterioara;
        do {
            try {
                InterogheazaServerul(*http, urlBaza_, stare_);
            } catch (const std::exception& exceptie) {
                jurnal_.Scrie(std::string("exceptie in firul starii serverului: ") + exceptie.what());
            }
            // The host of the poll's last document, logged when it changes.
            const GazdaRezerva raspuns = http->GazdaRaspuns();
            const std::string gazda = raspuns.gazda.empty() ? "nicio gazda" : DescriereGazda(raspuns);
            if (gazda != gazdaAnterioara) jurnal_.Scrie("starea serverului si noutatile: " + gazda);
            gazdaAnterioara = gazda;
        } while (control.Asteapta(perioada_));
    } catch (const std::exception& exceptie) {
        jurnal_.Scrie(std::string("exceptie in firul starii serverului: ") + exceptie.what());
    } catch (...) {
        jurnal_.Scrie("exceptie necunoscuta in firul starii serverului");
    }
}

}  // namespace lansator
