/*
 * Checks the rules that give published files their profile, policy and address, from single
 * patterns up to whole rule texts. PotrivesteTipar decides whether a pattern fits a path,
 * ParseazaReguli turns text into rules or names the faulty line, and AplicaReguli merges the rules
 * that match a path.
 */
#include <gtest/gtest.h>

#include "Reguli.h"

namespace publicare {
namespace {

TEST(PotrivesteTipar, StelutelePotrivescInDosarSauPesteDosare) {
    struct Caz {
        const char* tipar;
        const char* cale;
        bool potriveste;
    };
    const Caz cazuri[] = {
        {"*.txt", "a.txt", true},           {"*.txt", "d/a.txt", false},
        {"d/*.txt", "d/a.txt", true},       {"d/*", "d/e/a.txt", false},
        {"**/*.txt", "a.txt", true},        {"**/*.txt", "d/e/a.txt", true},
        {"**/*.txt", "d/e/a.bin", false},   {"lib/**", "lib/a/b.dll", true},
        {"lib/**", "libx/a.dll", false},    {"a/**/b", "a/b", true},
        {"a/**/b", "a/x/y/b", true},        {"a/**/b", "a/xb", false},
        {"?.txt", "a.txt", true},           {"?.txt", "ab.txt", false},
        {"d?e", "d/e", false},              {"**", "orice/cale/x", true},
        {"override/index.txt", "override/index.txt", true},
        {"override/index.txt", "override/index.txt2", false},
        {"*", "", true},                    {"a*b*c", "aXbYbZc", true},
    };
    for (const Caz& caz : cazuri) {
        EXPECT_EQ(PotrivesteTipar(caz.tipar, caz.cale), caz.potriveste) << caz.tipar << " / " << caz.cale;
    }
}

TEST(ParseazaReguli, LiniileGresiteSuntNumite) {
    struct Caz {
        const char* text;
        const char* eroare;
    };
    const Caz cazuri[] = {
        {"# antet\n\nlib/** profil\n", "reguli: linia 3: asteptam cheie=valoare, nu \"profil\""},
        {"lib/** profil=\n", "reguli: linia 1: asteptam cheie=valoare, nu \"profil=\""},
        {"lib/** culoare=rosu\n", "reguli: linia 1: cheie necunoscuta \"culoare\" (profil, politica sau url)"},
        {"profil=mobil\n", "reguli: linia 1: lipseste tiparul inainte de \"profil=mobil\""},
        {"a politica=instalare\r\nb.txt # fara setari\n", "reguli: linia 2: tiparul \"b.txt\" nu are nicio setare"},
    };
    for (const Caz& caz : cazuri) {
        // Starts with one rule so that clearing the list or adding to it before the failure would
        // change the size.
        std::vector<Regula> reguli(1);
        std::string eroare;
        EXPECT_FALSE(ParseazaReguli(caz.text, reguli, eroare)) << caz.text;
        EXPECT_EQ(eroare, caz.eroare);
        EXPECT_EQ(reguli.size(), 1u);  // untouched on failure
    }
}

TEST(AplicaReguli, UltimaRegulaCareSeteazaOCheieCastiga) {
    std::vector<Regula> reguli;
    std::string eroare;
    ASSERT_TRUE(ParseazaReguli("**  profil=mobil\tpolitica=instalare # comentariu\n"
                               "pack/**  profil=pc\n"
                               "pack/*.bin url=https://cdn.example/{cale}?v={cale}\n",
                               reguli, eroare))
        << eroare;
    // All three rules match pack/a.bin, and each key is settled separately: pc replaces mobil,
    // politica stays from the first rule, and url comes from the third with both {cale} marks
    // filled in.
    const AtributeFisier pack = AplicaReguli(reguli, "pack/a.bin");
    EXPECT_EQ(pack.profil, "pc");
    EXPECT_EQ(pack.politica, "instalare");
    EXPECT_EQ(pack.url, "https://cdn.example/pack/a.bin?v=pack/a.bin");
    // Only the ** rule matches here, so url stays empty, as does profil below when there are no
    // rules.
    const AtributeFisier alt = AplicaReguli(reguli, "lib/a.dll");
    EXPECT_EQ(alt.profil, "mobil");
    EXPECT_EQ(alt.url, "");
    EXPECT_EQ(AplicaReguli({}, "a").profil, "");
}

}  // namespace
}  // namespace publicare
