#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "cadere/ModelCadere.h"

namespace lansator::teste {
namespace {

Operatie Op(TipOperatie tip, std::string cale = "", std::string tinta = "", std::int64_t inod = 0,
            std::string date = "") {
    Operatie operatie;
    operatie.tip = tip;
    operatie.cale = std::move(cale);
    operatie.tinta = std::move(tinta);
    operatie.inod = inod;
    operatie.date = std::move(date);
    return operatie;
}

// Each state as "name=bytes" lines, for comparing sets of states.
std::set<std::string> Descrie(const std::vector<ImagineDisc>& stari) {
    std::set<std::string> descrieri;
    for (const ImagineDisc& stare : stari) {
        std::string text;
        for (const auto& [cale, continut] : stare.fisiere) text += cale + "=" + continut.octeti.substr(0, 3) + ";";
        descrieri.insert(text);
    }
    return descrieri;
}

TEST(ModelCadere, StarilePermiseDupaFiecarePas) {
    ImagineDisc inceput;
    inceput.dosare = {"/"};
    inceput.fisiere["/v"] = Continut{"vvv", 1};  // inode 1
    struct Pas {
        Operatie operatie;
        std::set<std::string> stari;
    };
    const std::vector<Pas> pasi = {
        // A new file: its name may be lost, and its bytes are unflushed.
        {Op(TipOperatie::Creeaza, "/t", "", 2), {"/v=vvv;", "/t=;/v=vvv;"}},
        {Op(TipOperatie::Scrie, "", "", 2, "abc"), {"/v=vvv;", "/t=;/v=vvv;", "/t=abc;/v=vvv;"}},
        // Flushed bytes stay, but the name still may not.
        {Op(TipOperatie::Goleste, "", "", 2), {"/v=vvv;", "/t=abc;/v=vvv;"}},
        // A plain rename over /v: any prefix of create, rename.
        {Op(TipOperatie::Redenumeste, "/t", "/v"), {"/v=vvv;", "/t=abc;/v=vvv;", "/v=abc;"}},
        // Durable: only the end.
        {Op(TipOperatie::MutaDurabil, "/v", "/w"), {"/w=abc;"}},
    };
    ModelCadere model(inceput);
    std::mt19937_64 aleator(1);
    for (const Pas& pas : pasi) {
        model.Aplica(pas.operatie);
        EXPECT_EQ(Descrie(model.Stari(64, aleator)), pas.stari) << NumeOperatie(pas.operatie.tip);
    }
}

TEST(ModelCadere, OctetiiNegolitiPotFiTaiatiLaMarginiDeBloc) {
    ImagineDisc inceput;
    inceput.dosare = {"/"};
    inceput.fisiere["/f"] = Continut{"", 1};
    ModelCadere model(inceput);
    model.Aplica(Op(TipOperatie::Scrie, "", "", 1, std::string(10000, 'x')));
    std::mt19937_64 aleator(1);
    std::set<std::size_t> marimi;
    for (const ImagineDisc& stare : model.Stari(64, aleator)) marimi.insert(stare.fisiere.at("/f").octeti.size());
    EXPECT_EQ(marimi, (std::set<std::size_t>{0, 4096, 8192, 10000}));
}

}  // namespace
}  // namespace lansator::teste
