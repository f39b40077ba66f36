// A synchronisation of one large release, killed again and again at random moments and then run
// to its end: the folder ends byte-identical, the state file always parses, downloads resume.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ajutor/CaleWindows.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/ProcesCopil.h"
#include "ajutor/VersiuniPublicate.h"
#include "aplicatie/MediuAplicatie.h"
#include "disc/CaiLocale.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator::teste {
namespace {

struct CerereLenta {
    std::string cale;
    long long inceput = -1;
    int cod = 0;
    long long trimisi = 0;
};

// The rate-limited host's log lines for the paths under prefix.
std::vector<CerereLenta> CitesteJurnalul(const std::string& prefix) {
    std::vector<CerereLenta> cereri;
    std::istringstream jurnal(CitesteFisier(CaleWindows(DOSAR_SERVER_LENT) + "\\jurnal.txt"));
    CerereLenta cerere;
    while (jurnal >> cerere.cale >> cerere.inceput >> cerere.cod >> cerere.trimisi)
        if (cerere.cale.rfind(prefix, 0) == 0) cereri.push_back(cerere);
    return cereri;
}

// Starts the console front end in joc omoriri times and kills it at a random moment: half of
// the kills at any moment of a run, half during its downloads, however slow the program's start
// is on a loaded machine. After every kill the state file, when present, parses. Returns the
// number of runs actually killed (a run may end by itself first). The kills during downloads come
// within intarziereInDescarcare ms of their start.
int OmoaraDeMaiMulteOri(const std::string& linie, const DosarTemporar& joc, int omoriri, int intarziereMaxima,
                        int intarziereInDescarcare = 600, const std::function<void()>& dupaFiecare = {}) {
    const unsigned samanta = std::random_device{}();
    std::printf("samanta %u\n", samanta);
    std::mt19937 aleator(samanta);
    std::uniform_int_distribution<int> intarziere(0, intarziereMaxima);
    std::uniform_int_distribution<int> intarziereDescarcare(0, intarziereInDescarcare);
    int omorate = 0;
    const std::string caleIesire = joc.Cale() + ".iesire.txt";
    for (int omorire = 0; omorire < omoriri; ++omorire) {
        ProcesCopil copil;
        EXPECT_TRUE(PornesteProces(linie, joc.Cale(), caleIesire, copil));
        if (!copil.proces.Valid()) break;
        if (omorire % 2 == 1) {
            for (int i = 0; i < 3000 && CitesteFisier(caleIesire).find("etapa 4") == std::string::npos &&
                            WaitForSingleObject(copil.proces.Get(), 0) == WAIT_TIMEOUT;
                 ++i)
                Sleep(10);
        }
        const int asteptare = omorire % 2 == 1 ? intarziereDescarcare(aleator) : intarziere(aleator);
        if (WaitForSingleObject(copil.proces.Get(), static_cast<DWORD>(asteptare)) == WAIT_TIMEOUT) {
            TerminateProcess(copil.proces.Get(), 9);
            ++omorate;
        }
        EXPECT_EQ(WaitForSingleObject(copil.proces.Get(), 60000), WAIT_OBJECT_0) << "after kill " << omorire;
        const std::string stare = CitesteFisier(joc.Fisier("stare_descarcare.json"));
        if (!stare.empty()) {
            const nlohmann::json document = nlohmann::json::parse(stare, nullptr, false);
            EXPECT_TRUE(document.is_object()) << "after kill " << omorire << ": " << stare;
        }
        if (dupaFiecare) dupaFiecare();
    }
    DeleteFileW(Utf8InUtf16(caleIesire).c_str());
    return omorate;
}

TEST(OmorireTest, OmoratSiRepornitAjungeLaAceleasiFisiere) {
    constexpr int kOmoriri = 24;
    const std::string nume = "omorire-" + std::to_string(GetCurrentProcessId());
    const std::string dosarServer = CaleWindows(DOSAR_SERVER_LENT) + "\\radacina\\date\\" + nume;
    const std::string url = std::string("http://") + ADRESA_SERVER_LENT + "/date/" + nume;
    std::vector<FisierVersiune> fisiere;
    const std::size_t marimi[] = {8000000, 7000000, 6000000, 4000000, 3000000, 1500000, 300000, 1000};
    long long total = 0;
    for (unsigned i = 0; i < std::size(marimi); ++i) {
        fisiere.push_back({"pack/parte" + std::to_string(i) + ".bin", ContinutDeTest(marimi[i], 100 + i), "", ""});
        total += static_cast<long long>(marimi[i]);
    }
    PublicaVersiune(dosarServer, "mare", fisiere);
    DosarTemporar joc;
    const std::string program = joc.Fisier("LansatorConsola.exe");
    ASSERT_TRUE(CopyFileW(Utf8InUtf16(CaleWindows(CALE_LANSATOR_CONSOLA)).c_str(), Utf8InUtf16(program).c_str(), TRUE));
    const std::string linie = "\"" + program + "\" --url-actualizare " + url;

    const int omorate = OmoaraDeMaiMulteOri(linie, joc, kOmoriri, 1400);

    const RezultatConsola rezultat = RuleazaConsola(joc.Cale(), "--url-actualizare " + url);
    ASSERT_EQ(rezultat.cod, 0) << rezultat.iesire;
    for (const FisierVersiune& fisier : fisiere) {
        EXPECT_TRUE(CitesteFisier(joc.Fisier(fisier.cale)) == fisier.continut) << fisier.cale;
        EXPECT_FALSE(ExistaFisier(joc.Fisier(fisier.cale) + ".tmp")) << fisier.cale;
    }
    const nlohmann::json stare = nlohmann::json::parse(CitesteFisier(joc.Fisier("stare_descarcare.json")));
    EXPECT_EQ(stare.value("versiune", ""), "mare");
    EXPECT_TRUE(stare.value("complet", false));

    // The host logs a response once it has ended; wait until every byte of the last run is in.
    std::vector<CerereLenta> cereri;
    long long trimisi = 0;
    for (int i = 0; i < 500; ++i) {
        cereri = CitesteJurnalul("/date/" + nume + "/pack/");
        trimisi = 0;
        for (const CerereLenta& cerere : cereri) trimisi += cerere.trimisi;
        if (trimisi >= total) break;
        Sleep(10);
    }
    int reluate = 0;
    for (const CerereLenta& cerere : cereri)
        if (cerere.inceput > 0 && cerere.cod == 206) ++reluate;
    std::printf("omoriri %d (terminate singure %d), cereri %zu, reluate cu Range %d\n", kOmoriri, kOmoriri - omorate,
                cereri.size(), reluate);
    std::printf("octeti publicati %lld, trimisi %lld, adusi din nou %lld\n", total, trimisi, trimisi - total);
    RecordProperty("octeti_adusi_din_nou", std::to_string(trimisi - total));
    EXPECT_GE(trimisi, total);
    EXPECT_GT(reluate, 0) << "no download resumed from its side file";
}

// Thousands of small files fetched transferuri at a time, killed at random moments: the last
// run ends with every file in place and recorded, and no file is fetched twice except those in
// flight at a kill (at most transferuri per killed run).
void MiiDeFisiereOmorate(const std::string& nume, int transferuri) {
    constexpr int kFisiere = 2000;
    constexpr int kOmoriri = 20;
    const std::string dosarServer = CaleWindows(DOSAR_SERVER_LENT) + "\\radacina\\date\\" + nume;
    const std::string argumente = "--url-actualizare " + std::string("http://") + ADRESA_SERVER_LENT + "/date/" + nume +
                                  " --transferuri " + std::to_string(transferuri);
    std::vector<FisierVersiune> fisiere;
    for (int i = 0; i < kFisiere; ++i)
        fisiere.push_back({"d" + std::to_string(i % 16) + "/f" + std::to_string(i) + ".bin",
                           ContinutDeTest(1000 + static_cast<std::size_t>(i % 7) * 1000, 500 + i), "", ""});
    PublicaVersiune(dosarServer, "multe", fisiere);
    DosarTemporar joc;
    const std::string program = joc.Fisier("LansatorConsola.exe");
    ASSERT_TRUE(CopyFileW(Utf8InUtf16(CaleWindows(CALE_LANSATOR_CONSOLA)).c_str(), Utf8InUtf16(program).c_str(), TRUE));

    const int omorate = OmoaraDeMaiMulteOri("\"" + program + "\" " + argumente, joc, kOmoriri, 4000);
    const RezultatConsola rezultat = RuleazaConsola(joc.Cale(), argumente);
    ASSERT_EQ(rezultat.cod, 0) << rezultat.iesire;
    const nlohmann::json stare = nlohmann::json::parse(CitesteFisier(joc.Fisier("stare_descarcare.json")));
    EXPECT_TRUE(stare.value("complet", false));
    std::map<std::string, bool> inregistrate;
    for (const nlohmann::json& intrare : stare["fisiere"]) inregistrate[intrare.value("cale", "")] = true;
    for (const FisierVersiune& fisier : fisiere) {
        EXPECT_TRUE(CitesteFisier(joc.Fisier(fisier.cale)) == fisier.continut) << fisier.cale;
        EXPECT_EQ(inregistrate.count(fisier.cale), 1u) << fisier.cale << " not recorded";
        EXPECT_FALSE(ExistaFisier(joc.Fisier(fisier.cale) + ".tmp")) << fisier.cale;
    }

    // Every request ends in the host's log; wait for the last one.
    std::vector<CerereLenta> cereri;
    for (int i = 0; i < 500 && cereri.size() < fisiere.size(); ++i) {
        cereri = CitesteJurnalul("/date/" + nume + "/d");
        if (cereri.size() < fisiere.size()) Sleep(10);
    }
    std::map<std::string, int> cereriPeFisier;
    for (const CerereLenta& cerere : cereri) ++cereriPeFisier[cerere.cale];
    int repetate = 0;
    for (const auto& [cale, numar] : cereriPeFisier) repetate += numar - 1;
    std::printf("fisiere %d, transferuri %d, omoriri %d, cereri %zu, cereri repetate %d\n", kFisiere, transferuri,
                omorate, cereri.size(), repetate);
    EXPECT_EQ(cereriPeFisier.size(), fisiere.size());
    EXPECT_LE(repetate, omorate * transferuri);
}

TEST(OmorireTest, MiiDeFisiereOmorateNuSeAducDeDouaOri) {
    MiiDeFisiereOmorate("omorire-multe-" + std::to_string(GetCurrentProcessId()), 1);
}

TEST(OmorireTest, MiiDeFisiereInParalelOmorateNuSeAducDeDouaOri) {
    MiiDeFisiereOmorate("omorire-paralel-" + std::to_string(GetCurrentProcessId()), 4);
}

// An update assembled from the old copy and ranges, killed at random moments: the pack ends
// byte-identical and nothing near a whole download is fetched, so every run went on assembling
// from the side file it found.
TEST(OmorireTest, ActualizareAsamblataOmorataSeTerminaIdentic) {
    constexpr std::size_t kMarime = 16 * 1048576;
    constexpr std::size_t kSchimbari = 24;
    constexpr int kOmoriri = 10;
    const std::string nume = "omorire-blocuri-" + std::to_string(GetCurrentProcessId());
    const std::string dosarServer = CaleWindows(DOSAR_SERVER_LENT) + "\\radacina\\date\\" + nume;
    const std::string url = std::string("http://") + ADRESA_SERVER_LENT + "/date/" + nume;
    const std::string vechi = ContinutDeTest(kMarime, 40);
    PublicaVersiune(dosarServer, "1", {{"pack/mare.pak", vechi, "", ""}}, 0, 1048576);
    DosarTemporar joc;
    const std::string program = joc.Fisier("LansatorConsola.exe");
    ASSERT_TRUE(CopyFileW(Utf8InUtf16(CaleWindows(CALE_LANSATOR_CONSOLA)).c_str(), Utf8InUtf16(program).c_str(), TRUE));
    ASSERT_EQ(RuleazaConsola(joc.Cale(), "--url-actualizare " + url).cod, 0);

    std::string nou = vechi;
    for (std::size_t i = 0; i < kSchimbari; ++i)
        nou.replace(i * (kMarime / kSchimbari) + 5000, 4096, ContinutDeTest(4096, 60 + static_cast<unsigned>(i)));
    PublicaVersiune(dosarServer, "2", {{"pack/mare.pak", nou, "", ""}}, 0, 1048576);
    const std::string cale = "/date/" + nume + "/pack/mare.pak";
    const std::size_t cereriVersiunea1 = CitesteJurnalul(cale).size();

    const int omorate = OmoaraDeMaiMulteOri("\"" + program + "\" --url-actualizare " + url, joc, kOmoriri, 1400);
    const RezultatConsola rezultat = RuleazaConsola(joc.Cale(), "--url-actualizare " + url);
    ASSERT_EQ(rezultat.cod, 0) << rezultat.iesire;
    EXPECT_TRUE(CitesteFisier(joc.Fisier("pack/mare.pak")) == nou);
    EXPECT_FALSE(ExistaFisier(joc.Fisier("pack/mare.pak") + ".tmp"));

    Sleep(500);  // the host logs a response once it has ended
    const std::vector<CerereLenta> cereri = CitesteJurnalul(cale);
    long long trimisi = 0;
    int intregi = 0;
    for (std::size_t i = cereriVersiunea1; i < cereri.size(); ++i) {
        trimisi += cereri[i].trimisi;
        if (cereri[i].cod != 206) ++intregi;
    }
    std::printf("omoriri %d, cereri %zu, octeti trimisi %lld din %zu\n", omorate, cereri.size() - cereriVersiunea1,
                trimisi, kMarime);
    EXPECT_EQ(intregi, 0);
    EXPECT_LT(trimisi, static_cast<long long>(kMarime / 2));
}

// A release whose manifest names one file twice (as the format allows), killed at random moments:
// no run fetches that file twice, and the last complete run leaves no side file, neither one a
// kill left nor a complete one planted beside a file that is already correct.
TEST(OmorireTest, OIntrareNumitaDeDouaOriSeAduceODataPeRulare) {
    constexpr std::size_t kMarime = 4000000;
    constexpr int kOmoriri = 8;
    const std::string nume = "omorire-repetata-" + std::to_string(GetCurrentProcessId());
    const std::string dosarServer = CaleWindows(DOSAR_SERVER_LENT) + "\\radacina\\date\\" + nume;
    const std::string url = std::string("http://") + ADRESA_SERVER_LENT + "/date/" + nume;
    const std::string caleServer = "/date/" + nume + "/lib/sub/b.pyd";
    const auto lansare = [](unsigned samanta) {
        const std::string repetat = ContinutDeTest(kMarime, samanta);
        return std::vector<FisierVersiune>{{"lib/sub/b.pyd", repetat, "", ""},
                                           {"pack/neschimbat.bin", ContinutDeTest(900000, 5), "", ""},
                                           {"pack/schimbat.bin", ContinutDeTest(1200000, samanta + 1), "", ""},
                                           {"lib/sub/b.pyd", repetat, "", ""}};
    };
    const std::vector<FisierVersiune> prima = lansare(10);
    PublicaVersiune(dosarServer, "1", prima, 1);
    DosarTemporar joc;
    const std::string program = joc.Fisier("LansatorConsola.exe");
    ASSERT_TRUE(CopyFileW(Utf8InUtf16(CaleWindows(CALE_LANSATOR_CONSOLA)).c_str(), Utf8InUtf16(program).c_str(), TRUE));
    const std::string argumente = "--url-actualizare " + url;

    // One whole run: the repeated file comes once.
    ASSERT_EQ(RuleazaConsola(joc.Cale(), argumente).cod, 0);
    std::vector<CerereLenta> cereri;
    for (int i = 0; i < 300 && cereri.empty(); ++i, Sleep(10)) cereri = CitesteJurnalul(caleServer);
    Sleep(300);  // a second download, were there one, would be logged by now
    cereri = CitesteJurnalul(caleServer);
    ASSERT_EQ(cereri.size(), 1u);
    EXPECT_EQ(cereri[0].trimisi, static_cast<long long>(kMarime));

    // Release 2, killed again and again; a complete side file lies beside the unchanged file.
    const std::vector<FisierVersiune> aDoua = lansare(20);
    PublicaVersiune(dosarServer, "2", aDoua, 2);
    ScrieFisier(joc.Fisier("pack/neschimbat.bin.tmp"), aDoua[1].continut);
    const int omorate =
        OmoaraDeMaiMulteOri("\"" + program + "\" " + argumente, joc, kOmoriri, 1400, 1500);
    const RezultatConsola rezultat = RuleazaConsola(joc.Cale(), argumente);
    ASSERT_EQ(rezultat.cod, 0) << rezultat.iesire;
    for (const FisierVersiune& fisier : aDoua) {
        EXPECT_TRUE(CitesteFisier(joc.Fisier(fisier.cale)) == fisier.continut) << fisier.cale;
        EXPECT_FALSE(ExistaFisier(joc.Fisier(fisier.cale) + ".tmp")) << fisier.cale;
    }

    Sleep(500);  // the host logs a response once it has ended
    cereri = CitesteJurnalul(caleServer);
    long long trimisi = 0;
    for (std::size_t i = 1; i < cereri.size(); ++i) trimisi += cereri[i].trimisi;
    std::printf("omoriri %d, cereri pentru fisierul repetat %zu, octeti trimisi %lld din %zu\n", omorate,
                cereri.size() - 1, trimisi, kMarime);
    // At most one request per run, and the bytes once, but for those a kill cut off in flight.
    EXPECT_LE(cereri.size() - 1, static_cast<std::size_t>(kOmoriri + 1));
    EXPECT_GE(trimisi, static_cast<long long>(kMarime));
    EXPECT_LT(trimisi, static_cast<long long>(2 * kMarime));
}

// One entry large enough to come over several connections at once, killed at random moments: it
// ends byte-identical, and a killed run leaves a side-file prefix that the next run resumes from.
// The host sends each connection 2 MiB/s, so a range of 4 MiB takes about 2 s and the kills come
// later; the runs between kills may also finish the file, so the prefix is looked for after each.
TEST(OmorireTest, FisierMarePeMaiMulteConexiuniOmoratSeTerminaIdentic) {
    constexpr std::size_t kMarime = (96u << 20) + 12345;
    constexpr int kOmoriri = 10;
    const std::string nume = "omorire-intervale-" + std::to_string(GetCurrentProcessId());
    const std::string dosarServer = CaleWindows(DOSAR_SERVER_LENT) + "\\radacina\\date\\" + nume;
    const std::string url = std::string("http://") + ADRESA_SERVER_LENT + "/date/" + nume;
    const std::string continut = ContinutDeTest(kMarime, 77);
    PublicaVersiune(dosarServer, "1", {{"pack/mare.bin", continut, "", ""}});
    DosarTemporar joc;
    const std::string program = joc.Fisier("LansatorConsola.exe");
    ASSERT_TRUE(CopyFileW(Utf8InUtf16(CaleWindows(CALE_LANSATOR_CONSOLA)).c_str(), Utf8InUtf16(program).c_str(), TRUE));

    const std::string lateral = joc.Fisier("pack/mare.bin") + ".tmp";
    long long prefix = 0;  // the longest side file a killed run left
    const int omorate = OmoaraDeMaiMulteOri("\"" + program + "\" --url-actualizare " + url, joc, kOmoriri, 5000,
                                            4000, [&] { prefix = std::max(prefix, MarimeFisier(lateral)); });
    const RezultatConsola rezultat = RuleazaConsola(joc.Cale(), "--url-actualizare " + url);
    ASSERT_EQ(rezultat.cod, 0) << rezultat.iesire;
    EXPECT_TRUE(CitesteFisier(joc.Fisier("pack/mare.bin")) == continut);
    EXPECT_FALSE(ExistaFisier(lateral));

    Sleep(500);  // the host logs a response once it has ended
    const std::vector<CerereLenta> cereri = CitesteJurnalul("/date/" + nume + "/pack/mare.bin");
    // While 64 MiB or more are left the body comes in ranges of 4 MiB, four at once; a run that
    // resumes with less left takes the rest over one connection, so the number of ranges depends
    // on where the kills fell.
    constexpr long long kBucata = 4LL << 20;
    constexpr long long kPrag = 64LL << 20;
    long long trimisi = 0;
    int intervale = 0;
    std::set<long long> primeleBucati;
    for (const CerereLenta& cerere : cereri) {
        trimisi += cerere.trimisi;
        if (cerere.cod != 206) continue;
        ++intervale;
        if (cerere.trimisi > kBucata) {
            EXPECT_LT(static_cast<long long>(kMarime) - cerere.inceput, kPrag)
                << "one connection from " << cerere.inceput << " sent " << cerere.trimisi;
        }
        if (cerere.inceput < 4 * kBucata && cerere.inceput % kBucata == 0) primeleBucati.insert(cerere.inceput);
    }
    std::printf("omoriri %d, cel mai lung prefix lasat %lld, cereri %zu (intervale %d), octeti trimisi %lld din %zu\n",
                omorate, prefix, cereri.size(), intervale, trimisi, kMarime);
    EXPECT_GT(prefix, 0) << "no run left a prefix to resume from";
    // The first run to reach the host asked for four ranges at once.
    EXPECT_EQ(primeleBucati.size(), 4u) << "ranges asked for from the start: " << primeleBucati.size();
    // A kill loses at most the ranges in flight and waiting: 6 of 4 MiB.
    EXPECT_LE(trimisi - static_cast<long long>(kMarime), static_cast<long long>(omorate) * (24LL << 20));
}

}  // namespace
}  // namespace lansator::teste
