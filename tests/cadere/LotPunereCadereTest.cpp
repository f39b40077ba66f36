// The placement of one batch, replayed through every power cut the model allows: no state may
// hold a record that vouches for bytes other than the file's.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "cadere/DiscMemorie.h"
#include "cadere/ModelCadere.h"
#include "descarcare/LotPunere.h"
#include "disc/CaiLocale.h"
#include "sha256/Sha256.h"
#include "stare/StareLocala.h"

namespace lansator::teste {
namespace {

const std::string kDosar = "/joc";

IntrareManifest Intrare(const std::string& cale, const std::string& continut) {
    IntrareManifest intrare;
    intrare.cale = cale;
    intrare.sha256 = Sha256Text(continut);
    intrare.octeti = static_cast<std::int64_t>(continut.size());
    return intrare;
}

std::string Linie(const std::string& cale, const std::string& continut) {
    return R"({"cale":")" + cale + R"(","sha256":")" + Sha256Text(continut) + R"(","octeti":)" +
           std::to_string(continut.size()) + R"(,"mtime":1})" + "\n";
}

// Places a.pak's side file (new bytes) with one batch and counts the crash states whose
// records disagree with the disk.
int StariGresite(ImagineDisc inceput, std::string& exemplu) {
    const std::string nou(5000, 'n');
    inceput.dosare = {"/", kDosar};
    inceput.fisiere[CaleLocala(kDosar, "a.pak.tmp")] = Continut{nou, 2};
    DiscMemorie disc(inceput);
    {
        StareLocala stare;
        IncarcaStare(disc, kDosar, stare);
        LotPunere lot(disc, kDosar, stare, 1);
        lot.Adauga(Intrare("a.pak", nou), CaleLocala(kDosar, "a.pak"), CaleLocala(kDosar, "a.pak.tmp"));
        EXPECT_EQ(lot.Incheie().fisierePuse, 1);
    }
    ModelCadere model(inceput);
    std::mt19937_64 aleator(1);
    int gresite = 0;
    for (const Operatie& operatie : disc.Inregistrare()) {
        model.Aplica(operatie);
        for (const ImagineDisc& stareDisc : model.Stari(64, aleator)) {
            DiscMemorie dupaCadere(stareDisc);
            StareLocala stare;
            IncarcaStare(dupaCadere, kDosar, stare);
            for (const auto& [cale, inregistrare] : stare.fisiere) {
                const auto fisier = stareDisc.fisiere.find(CaleLocala(kDosar, cale));
                if (fisier != stareDisc.fisiere.end() && Sha256Text(fisier->second.octeti) == inregistrare.sha256)
                    continue;
                ++gresite;
                exemplu = std::string("dupa ") + NumeOperatie(operatie.tip) + ": " + cale;
            }
        }
    }
    return gresite;
}

TEST(LotPunereLaCadere, NicioInregistrareNuGaranteazaAltiOcteti) {
    const std::string vechi(5000, 'v');
    struct Caz {
        const char* nume;
        ImagineDisc inceput;
    };
    ImagineDisc inlocuire;  // the state records the old a.pak, which the batch replaces
    inlocuire.fisiere[CaleLocala(kDosar, "a.pak")] = Continut{vechi, 1};
    inlocuire.fisiere[CaleLocala(kDosar, "stare_descarcare.json")] =
        Continut{R"({"versiune":"1","complet":true,"fisiere":[)" + Linie("a.pak", vechi).substr(0, Linie("a.pak", vechi).size() - 1) + "]}", 1};
    ImagineDisc jurnalExistent;  // an earlier batch's journal: the new line is an append, no create
    jurnalExistent.fisiere[CaleLocala(kDosar, "b.pak")] = Continut{"b", 1};
    jurnalExistent.fisiere[CaleLocala(kDosar, kNumeJurnalStare)] = Continut{Linie("b.pak", "b"), 1};
    for (const Caz& caz : {Caz{"inlocuirea unui fisier inregistrat", inlocuire},
                           Caz{"jurnal existent", jurnalExistent}}) {
        std::string exemplu;
        EXPECT_EQ(StariGresite(caz.inceput, exemplu), 0) << caz.nume << ": " << exemplu;
    }
}

}  // namespace
}  // namespace lansator::teste
