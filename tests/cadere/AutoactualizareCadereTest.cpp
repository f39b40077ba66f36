// The small cases the crash-point checker found, each run through every systematic crash state
// of its own: an update keeping a waiting launcher, one replacing it, and the start-up swap.
#include <gtest/gtest.h>

#include <string>

#include "ajutor/OctetiAleatori.h"
#include "cadere/DiscMemorie.h"
#include "cadere/ModelCadere.h"
#include "cadere/ScenariiCadere.h"

namespace lansator::teste {
namespace {

// The launcher present before any update. Its 3000 bytes match no release's launcher (4000 or 4500
// bytes), so the old one cannot be taken for a new one.
const std::string kVechi = OctetiAleatori(3000, 1);

Lansare Lansarea(int numar, const std::string& lansator, const std::string& joc) {
    Lansare lansare;
    lansare.numar = numar;
    lansare.fisiere["Lansator.exe"] = lansator;
    lansare.fisiere["joc.pak"] = joc;
    return lansare;
}

// Runs the scenario to its end without a crash and returns the disk it leaves, ready to be the
// start of the next scenario.
ImagineDisc Dupa(const Scenariu& scenariu) {
    DiscMemorie disc(scenariu.inceput);
    HttpScriptat http;
    Publica(http, scenariu.lansare);
    EXPECT_EQ(RuleazaScenariul(scenariu, disc, http), "") << scenariu.nume;
    return disc.Imagine();
}

// The first problem any systematic crash state of the scenario shows, with its point.
std::string PrimaProblema(const Scenariu& scenariu, const Cunoscute& cunoscute) {
    DiscMemorie disc(scenariu.inceput);
    HttpScriptat http;
    Publica(http, scenariu.lansare);
    const std::string rulare = RuleazaScenariul(scenariu, disc, http);
    // A run that fails without any crash is already the first problem, so no crash state is tried.
    if (!rulare.empty()) return rulare;
    // The model must start from the same image as the recording disk, or the operations would be
    // applied to a different tree.
    ModelCadere model(scenariu.inceput);
    int punct = 0;
    for (const Operatie& operatie : disc.Inregistrare()) {
        model.Aplica(operatie);
        ++punct;
        // The states are checked after each recorded operation, so the reported point is the
        // 1-based step that had just been applied.
        for (const ImagineDisc& stare : model.StariSistematice()) {
            const std::string problema = VerificaStarea(scenariu, cunoscute, stare);
            if (!problema.empty())
                return "punctul " + std::to_string(punct) + " (" + NumeOperatie(operatie.tip) + " " + operatie.cale +
                       "): " + problema;
        }
    }
    return "";
}

TEST(AutoactualizareLaCadere, NicioStareNuLasaLansatorulNouNegarantat) {
    const Lansare prima = Lansarea(1, OctetiAleatori(4000, 2), OctetiAleatori(5000, 3));
    // Release 2 keeps the waiting launcher, release 3 names another one.
    const Lansare aDoua = Lansarea(2, prima.fisiere.at("Lansator.exe"), OctetiAleatori(5000, 4));
    const Lansare aTreia = Lansarea(3, OctetiAleatori(4500, 5), OctetiAleatori(5000, 6));
    ImagineDisc gol;
    gol.dosare = {"/", kDosarJoc};
    gol.fisiere[CaleJoc("Lansator.exe")] = Continut{kVechi, 1};
    // Each later scenario starts from the disk the one before it leaves, so their order matters:
    // release 1 over the old launcher, then release 2, release 3 and the swap.
    const Scenariu instalare{"instalare", FelScenariu::Rulare, gol, prima, 1, kVechi, {}};
    const Scenariu pastreaza{"pastreaza lansatorul care asteapta", FelScenariu::Rulare, Dupa(instalare), aDoua, 1,
                             kVechi, {}};
    const Scenariu inlocuieste{"inlocuieste lansatorul care asteapta", FelScenariu::Rulare, Dupa(pastreaza), aTreia,
                               1, kVechi, {}};
    const Scenariu pornire{"schimbul de la pornire", FelScenariu::Pornire, Dupa(inlocuieste), aTreia, 1, kVechi, {}};
    Cunoscute cunoscute;
    // Cunoscute is given pointers, so the three releases must stay alive until the last check.
    for (const Lansare* lansare : {&prima, &aDoua, &aTreia}) {
        cunoscute.lansari[VersiuneaLansarii(*lansare)] = lansare;
        cunoscute.lansatoare.insert(lansare->fisiere.at("Lansator.exe"));
    }
    // The old launcher is known content too, since a state before the swap can still hold it.
    cunoscute.lansatoare.insert(kVechi);
    for (const Scenariu* scenariu : {&instalare, &pastreaza, &inlocuieste, &pornire})
        EXPECT_EQ(PrimaProblema(*scenariu, cunoscute), "") << scenariu->nume;
}

}  // namespace
}  // namespace lansator::teste
