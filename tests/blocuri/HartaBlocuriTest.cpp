/*
 * Checks how data is cut into chunks and how the chunk map of a file is written and read back.
 * Taie cuts a string in memory by calling LungimeBloc repeatedly; the limit and edit tests judge
 * its chunks, and the file test uses them as the expected result for HartaFisierului. The parser
 * tests take the map from HartaDeTest, serialise it, then read it back whole, with one thing
 * broken, or damaged at random. Random data comes from fixed seeds, so a failure can be repeated.
 */
#include "blocuri/HartaBlocuri.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/OctetiAleatori.h"

namespace lansator {
namespace {

struct Bloc {
    long long pozitie;
    std::string continut;
};

// Each call gets all the data that remains, and the next one starts where that chunk ended, so the
// chunks join back into the input. Empty input gives no chunks. The loop ends only if every
// returned length is above zero.
std::vector<Bloc> Taie(const std::string& date, const ParametriBlocuri& parametri = {}) {
    std::vector<Bloc> blocuri;
    const auto* octeti = reinterpret_cast<const unsigned char*>(date.data());
    for (std::size_t pozitie = 0; pozitie < date.size();) {
        const std::size_t lungime = LungimeBloc(parametri, octeti + pozitie, date.size() - pozitie, true);
        blocuri.push_back({static_cast<long long>(pozitie), date.substr(pozitie, lungime)});
        pozitie += lungime;
    }
    return blocuri;
}

// Positions are dropped, so a chunk that merely moved still counts as found again.
std::set<std::string> Continuturi(const std::vector<Bloc>& blocuri) {
    std::set<std::string> continuturi;
    for (const Bloc& bloc : blocuri) continuturi.insert(bloc.continut);
    return continuturi;
}

TEST(Blocuri, LungimiIntreMinimSiMaximCuMediaCeruta) {
    const ParametriBlocuri parametri;
    const std::vector<Bloc> blocuri = Taie(teste::OctetiAleatori(6 << 20, 1), parametri);
    // The last chunk is left out: it ends where the data ends, so it may be shorter than the
    // minimum.
    for (std::size_t i = 0; i + 1 < blocuri.size(); ++i) {
        EXPECT_GE(blocuri[i].continut.size(), parametri.minim);
        EXPECT_LE(blocuri[i].continut.size(), parametri.maxim);
    }
    const double medie = (6 << 20) / static_cast<double>(blocuri.size());
    EXPECT_GT(medie, 0.75 * parametri.medie);
    EXPECT_LT(medie, 1.35 * parametri.medie);
}

// Identical bytes give no cut before the maximum, so 1048576 zeros make exactly 1048576 / 262144 =
// 4 full chunks, the last included.
TEST(Blocuri, ZerouriSeTaieLaMaxim) {
    const std::vector<Bloc> blocuri = Taie(std::string(1 << 20, '\0'));
    ASSERT_EQ(blocuri.size(), 4u);
    for (const Bloc& bloc : blocuri) EXPECT_EQ(bloc.continut.size(), 262144u);
}

// An edit moves only the chunks next to it: everything else is found again.
TEST(Blocuri, ModificarileStricaDoarBlocurileVecine) {
    const std::string vechi = teste::OctetiAleatori(4 << 20, 2);
    struct Caz {
        const char* nume;
        std::string nou;
    };
    const std::string inserat = teste::OctetiAleatori(1 << 20, 3);
    std::string scris = vechi;
    // One byte changes in each half mebibyte, the last at 7 * 524288 + 12345 = 3682361, still
    // inside the 4194304 bytes. XOR with a nonzero value is sure to change it.
    for (std::size_t i = 0; i < 8; ++i) scris[i * (1 << 19) + 12345] ^= 0x5A;
    const std::vector<Caz> cazuri = {
        {"inserare la inceput", inserat + vechi},
        {"stergere la mijloc", vechi.substr(0, 2 << 20) + vechi.substr((2 << 20) + 1000)},
        {"opt octeti schimbati", scris},
    };
    const std::set<std::string> vechi_ = Continuturi(Taie(vechi));
    for (const Caz& caz : cazuri) {
        long long noi = 0;
        for (const Bloc& bloc : Taie(caz.nou))
            if (vechi_.count(bloc.continut) == 0) noi += static_cast<long long>(bloc.continut.size());
        // Only the insertion makes the data longer, by 1048576; the other two cases use 8. The
        // sizes are compared first because the unsigned subtraction would wrap for the shorter
        // text.
        const long long schimbati = static_cast<long long>(caz.nou.size() > vechi.size() ? caz.nou.size() - vechi.size() : 8);
        EXPECT_LT(noi, schimbati + 8 * 2 * 262144) << caz.nume;
        // For the insertion this is the tighter limit: 5242880 / 4 = 1310720, which leaves less
        // than 262144 new bytes beyond the 1048576 inserted.
        EXPECT_LT(noi, static_cast<long long>(caz.nou.size()) / 4) << caz.nume;
    }
}

// Reading from disk must cut at the same places as cutting the whole string, here 3145728 + 777
// bytes long.
TEST(HartaBlocuri, FisierulSeParcurgeCaInMemorie) {
    teste::DosarTemporar dosar;
    const std::string date = teste::OctetiAleatori((3 << 20) + 777, 4);
    teste::ScrieFisier(dosar.Fisier("a.bin"), date);
    HartaBlocuri harta;
    ASSERT_TRUE(HartaFisierului(teste::DiscSimplu(), dosar.Fisier("a.bin"), ParametriBlocuri(), harta));
    const std::vector<Bloc> asteptat = Taie(date);
    ASSERT_EQ(harta.blocuri.size(), asteptat.size());
    for (std::size_t i = 0; i < asteptat.size(); ++i) {
        const auto* octeti = reinterpret_cast<const unsigned char*>(asteptat[i].continut.data());
        EXPECT_EQ(harta.blocuri[i].lungime, asteptat[i].continut.size());
        EXPECT_EQ(harta.blocuri[i].digest, CalculeazaDigestBloc(octeti, asteptat[i].continut.size()));
    }
    EXPECT_EQ(harta.octeti, static_cast<std::int64_t>(date.size()));
    EXPECT_FALSE(HartaFisierului(teste::DiscSimplu(), dosar.Fisier("lipsa.bin"), ParametriBlocuri(), harta));
}

HartaBlocuri HartaDeTest() {
    teste::DosarTemporar dosar;
    teste::ScrieFisier(dosar.Fisier("a.bin"), teste::OctetiAleatori(1 << 20, 5));
    HartaBlocuri harta;
    HartaFisierului(teste::DiscSimplu(), dosar.Fisier("a.bin"), ParametriBlocuri(), harta);
    return harta;
}

TEST(HartaBlocuri, DusIntors) {
    const HartaBlocuri harta = HartaDeTest();
    // 1048576 bytes in chunks of at most 262144 make at least 4, so more than 4 proves that some
    // cut fell before the maximum.
    ASSERT_GT(harta.blocuri.size(), 4u);
    const std::string text = SerializeazaHarta(harta);
    // A 64-byte header, then 20 bytes for each chunk; the offsets in RefuzaOriceAbatere rely on
    // the same layout.
    EXPECT_EQ(text.size(), 64 + 20 * harta.blocuri.size());
    HartaBlocuri citita;
    std::string eroare;
    ASSERT_TRUE(ParseazaHarta(text, citita, eroare)) << eroare;
    EXPECT_EQ(citita.sha256, harta.sha256);
    EXPECT_EQ(citita.octeti, harta.octeti);
    EXPECT_EQ(citita.parametri.minim, harta.parametri.minim);
    EXPECT_EQ(citita.parametri.medie, harta.parametri.medie);
    EXPECT_EQ(citita.parametri.maxim, harta.parametri.maxim);
    ASSERT_EQ(citita.blocuri.size(), harta.blocuri.size());
    for (std::size_t i = 0; i < harta.blocuri.size(); ++i) {
        EXPECT_EQ(citita.blocuri[i].lungime, harta.blocuri[i].lungime);
        EXPECT_EQ(citita.blocuri[i].digest, harta.blocuri[i].digest);
    }
    EXPECT_EQ(SerializeazaHarta(citita), text);
}

// Writes the lowest byte first: 65535 over 4 bytes becomes FF FF 00 00. The range must already lie
// inside the text, and octeti may be at most 8, since shifting a 64-bit value by 64 is undefined.
void ScrieLa(std::string& text, std::size_t pozitie, std::uint64_t valoare, int octeti) {
    for (int i = 0; i < octeti; ++i) text[pozitie + static_cast<std::size_t>(i)] = static_cast<char>(valoare >> (8 * i));
}

TEST(HartaBlocuri, RefuzaOriceAbatere) {
    const std::string buna = SerializeazaHarta(HartaDeTest());
    const std::size_t blocuri = (buna.size() - 64) / 20;
    struct Caz {
        const char* nume;
        std::string text;
        const char* motiv;
    };
    const auto cu = [&](std::size_t pozitie, std::uint64_t valoare, int octeti) {
        std::string text = buna;
        ScrieLa(text, pozitie, valoare, octeti);
        return text;
    };
    // Offsets below 64 are header fields; from 64 on come the chunk records, each starting with a
    // 4-byte length. ~0ull over 8 bytes reads back as -1. A count of 0xFFFFFFFF would need 64 + 20
    // * 4294967295 bytes, more than 32 bits can express. The length of 262145, one above the
    // maximum, goes into the last record to show that only the minimum is waived there.
    const std::vector<Caz> cazuri = {
        {"gol", "", "antet trunchiat"},
        {"antet trunchiat", buna.substr(0, 63), "antet trunchiat"},
        {"un bloc lipsa", buna.substr(0, buna.size() - 20), "blocuri anuntate"},
        {"un octet lipsa", buna.substr(0, buna.size() - 1), "blocuri anuntate"},
        {"un octet in plus", buna + "x", "blocuri anuntate"},
        {"semnatura", cu(0, 'X', 1), "semnatura necunoscuta"},
        {"versiunea 2", cu(4, 2, 1), "versiunea 2"},
        {"digest de 32", cu(5, 32, 1), "antet necunoscut"},
        {"rezervat", cu(6, 1, 1), "antet necunoscut"},
        {"minim sub fereastra", cu(8, 10, 4), "parametri"},
        {"medie fara putere de doi", cu(12, 65535, 4), "parametri"},
        {"maxim sub medie", cu(16, 1000, 4), "parametri"},
        {"maxim urias", cu(16, 0xFFFFFFFF, 4), "parametri"},
        {"marime negativa", cu(20, ~0ull, 8), "marime negativa"},
        {"marime gresita", cu(20, 12345, 8), "insumeaza"},
        {"numar de blocuri urias", cu(60, 0xFFFFFFFF, 4), "blocuri anuntate"},
        {"bloc gol", cu(64, 0, 4), "lungimea 0"},
        {"bloc sub minim", cu(64, 100, 4), "lungimea 100"},
        {"bloc peste maxim", cu(64 + 20 * (blocuri - 1), 262145, 4), "lungimea 262145"},
        {"prea mare", std::string(kMarimeMaximaHarta + 1, 'L'), "prea mare"},
    };
    for (const Caz& caz : cazuri) {
        HartaBlocuri harta;
        // A marker value: a refused text must leave the caller's map untouched, which the last
        // check of the loop confirms.
        harta.octeti = 77;
        std::string eroare;
        EXPECT_FALSE(ParseazaHarta(caz.text, harta, eroare)) << caz.nume;
        EXPECT_EQ(eroare.rfind("harta de blocuri invalida: ", 0), 0u) << caz.nume << ": " << eroare;
        EXPECT_NE(eroare.find(caz.motiv), std::string::npos) << caz.nume << ": " << eroare;
        EXPECT_EQ(harta.octeti, 77) << caz.nume;
    }
}

// Whatever the network brings, the parser either refuses it with its message or gives a map
// whose chunks obey the rules and cover the announced size exactly.
TEST(HartaBlocuri, IntrariAleatoareNuTrecDeReguli) {
    const std::string buna = SerializeazaHarta(HartaDeTest());
    std::mt19937 aleator(20261214);
    int acceptate = 0;
    for (int tura = 0; tura < 20000; ++tura) {
        std::string text = buna;
        switch (tura % 4) {
            case 0:  // a few bits flipped anywhere
                // One to four flips; two that hit the same bit cancel out and leave the good map.
                for (int i = 0, n = 1 + static_cast<int>(aleator() % 4); i < n; ++i)
                    text[aleator() % text.size()] ^= static_cast<char>(1u << (aleator() % 8));
                break;
            case 1:  // cut short or extended
                // The new length runs from 0 to buna.size() + 63; when it equals the old one, the
                // map stays valid.
                text.resize(aleator() % (buna.size() + 64), static_cast<char>(aleator()));
                break;
            case 2:  // a header field overwritten with random bytes
                // Starts at offset 8 to 63, past the signature and version, and writes 1 to 8
                // bytes, so it may run into the first chunk record.
                for (std::size_t i = 8 + aleator() % 56, n = 1 + aleator() % 8; n > 0 && i < text.size(); ++i, --n)
                    text[i] = static_cast<char>(aleator());
                break;
            default:  // random bytes behind a valid header
                text = buna.substr(0, 64) + teste::OctetiAleatori(aleator() % 400, aleator());
        }
        HartaBlocuri harta;
        std::string eroare;
        if (!ParseazaHarta(text, harta, eroare)) {
            EXPECT_EQ(eroare.rfind("harta de blocuri invalida: ", 0), 0u) << eroare;
            continue;
        }
        ++acceptate;
        ASSERT_TRUE(ParametriValizi(harta.parametri));
        std::int64_t suma = 0;
        for (std::size_t i = 0; i < harta.blocuri.size(); ++i) {
            ASSERT_GT(harta.blocuri[i].lungime, 0u);
            ASSERT_LE(harta.blocuri[i].lungime, harta.parametri.maxim);
            if (i + 1 < harta.blocuri.size()) {
                ASSERT_GE(harta.blocuri[i].lungime, harta.parametri.minim);
            }
            suma += harta.blocuri[i].lungime;
        }
        ASSERT_EQ(suma, harta.octeti);
    }
    EXPECT_GT(acceptate, 0);  // flips inside digests are valid maps: both paths were taken
}

}  // namespace
}  // namespace lansator
