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
        // ... torn in the middle too, or at full length with its page still a hole.
        {Op(TipOperatie::Scrie, "", "", 2, "abc"),
         {"/v=vvv;", "/t=;/v=vvv;", "/t=abc;/v=vvv;", "/t=a;/v=vvv;", std::string("/t=\0\0\0;/v=vvv;", 14)}},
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
    // 5000: the append torn in its middle.
    EXPECT_EQ(marimi, (std::set<std::size_t>{0, 4096, 5000, 8192, 10000}));
}

// Each state as "folder present" flags and file names, for the folder-flush steps.
std::set<std::string> Nume(const std::vector<ImagineDisc>& stari) {
    std::set<std::string> descrieri;
    for (const ImagineDisc& stare : stari) {
        std::string text;
        for (const std::string& dosar : stare.dosare) text += dosar + ";";
        for (const auto& [cale, continut] : stare.fisiere) text += cale + ";";
        descrieri.insert(text);
    }
    return descrieri;
}

TEST(ModelCadere, GolireaUnuiDosarFaceDurabileDoarNumeleLui) {
    ImagineDisc inceput;
    inceput.dosare = {"/", "/a"};
    struct Pas {
        Operatie operatie;
        std::set<std::string> stari;
    };
    const std::vector<Pas> pasi = {
        {Op(TipOperatie::CreeazaDosar, "/a/n"), {"/;/a;", "/;/a;/a/n;"}},
        {Op(TipOperatie::Creeaza, "/a/n/x", "", 1), {"/;/a;", "/;/a;/a/n;", "/;/a;/a/n;/a/n/x;"}},
        {Op(TipOperatie::Creeaza, "/b", "", 2),
         {"/;/a;", "/;/a;/a/n;", "/;/a;/a/n;/a/n/x;", "/;/a;/b;", "/;/a;/a/n;/b;", "/;/a;/a/n;/a/n/x;/b;"}},
        // x's name is durable, but its folder's is not: x goes when the folder goes; /b is untouched.
        {Op(TipOperatie::GolesteNume, "/a/n"), {"/;/a;", "/;/a;/a/n;/a/n/x;", "/;/a;/b;", "/;/a;/a/n;/a/n/x;/b;"}},
        // The parent's flush makes the folder durable, and x with it; /b lies in another folder.
        {Op(TipOperatie::GolesteNume, "/a"), {"/;/a;/a/n;/a/n/x;", "/;/a;/a/n;/a/n/x;/b;"}},
        {Op(TipOperatie::GolesteNume, "/"), {"/;/a;/a/n;/a/n/x;/b;"}},
    };
    ModelCadere model(inceput);
    std::mt19937_64 aleator(1);
    for (const Pas& pas : pasi) {
        model.Aplica(pas.operatie);
        EXPECT_EQ(Nume(model.Stari(64, aleator)), pas.stari) << NumeOperatie(pas.operatie.tip) << " " << pas.operatie.cale;
        // The systematic states are among the allowed ones.
        for (const std::string& stare : Nume(model.StariSistematice())) EXPECT_EQ(pas.stari.count(stare), 1u) << stare;
    }
}

TEST(ModelCadere, PaginileNegoliteRevinLaMarimeaFinalaCuOctetiVechiSauZero) {
    ImagineDisc inceput;
    inceput.dosare = {"/"};
    inceput.fisiere["/f"] = Continut{std::string(8192, 'a'), 1};
    ModelCadere model(inceput);
    // Rewrites both pages and appends a third past the durable end.
    model.Aplica(Op(TipOperatie::Scrie, "", "", 1, std::string(12288, 'b')));
    std::mt19937_64 aleator(1);
    std::set<std::string> laMarimeaFinala;  // the first byte of each page
    std::int64_t versiuneaFinala = -1;
    std::set<std::int64_t> versiuni;
    for (const ImagineDisc& stare : model.Stari(64, aleator)) {
        const Continut& f = stare.fisiere.at("/f");
        if (f.octeti.size() != 12288) continue;
        const std::string pagini{f.octeti[0], f.octeti[4096], f.octeti[8192]};
        laMarimeaFinala.insert(pagini == "bbb" ? "tot" : pagini);
        if (pagini == "bbb") versiuneaFinala = f.versiune;
        versiuni.insert(f.versiune);
    }
    // A page that held durable bytes keeps them or takes the new ones; only the new page reads zero.
    EXPECT_EQ(laMarimeaFinala, (std::set<std::string>{"tot", "abb", "bab", std::string("bb\0", 3)}));
    // With the final time: a size-and-time check would take any of them for the finished file.
    EXPECT_EQ(versiuni, (std::set<std::int64_t>{versiuneaFinala}));
}

}  // namespace
}  // namespace lansator::teste
