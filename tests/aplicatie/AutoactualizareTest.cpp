#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ajutor/CaleWindows.h"
#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/ProcesCopil.h"
#include "ajutor/VersiuniPublicate.h"
#include "aplicatie/Autoactualizare.h"
#include "aplicatie/MediuAplicatie.h"
#include "aplicatie/Proces.h"
#include "aplicatie/VariabilaMediu.h"
#include "disc/CaiLocale.h"
#include "platforma/ManerWindows.h"
#include "sha256/Sha256.h"
#include "ConfigurareLansator.h"
#include "manifest/NumarManifest.h"
#include "stare/StareLocala.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator::teste {
namespace {

TEST(ArgumenteFaraProgram, TaiePrimulCuvantSiSpatiileDeLaInceput) {
    const std::pair<const wchar_t*, const wchar_t*> cazuri[] = {
        {L"C:\\Jocuri\\Lansator.exe  --limba en", L"--limba en"},
        {L"\"C:\\Program Files\\Lansator.exe\"", L""},
        {L"\"C:\\Program Files\\Lansator.exe\" --captura \"a b.png\"", L"--captura \"a b.png\""},
        {L"\"C:\\fara ghilimele de inchidere --limba en", L""},
        {L"\"C:\\Jocuri\\Lansator.exe\"--demo", L"--demo"},
        {L"\"C:\\Jocuri \u0218tefan \u021b\\Lansator.exe\" --captura \u021b.png", L"--captura \u021b.png"},
        {L"Lansator.exe", L""},
        {L"Lansator.exe   ", L""},
        {L"", L""},
    };
    for (const auto& [linie, asteptat] : cazuri)
        EXPECT_TRUE(ArgumenteFaraProgram(linie) == asteptat) << Utf8DinW(linie);
}

// AplicaLansatorNou ends its process, so it runs in a helper started here as "Lansator.exe".
class AplicaLansatorNouTest : public ::testing::Test {
protected:
    void SetUp() override {
        vechi_ = CitesteFisier(CaleWindows(CALE_AJUTOR_SCHIMB));
        ASSERT_FALSE(vechi_.empty());
        nou_ = vechi_ + "versiunea 2";  // trailing bytes leave the image runnable
    }

    // A launcher in dosar with a new one waiting; digest is the one recorded when it was accepted,
    // and the kept signed manifest names numit as the launcher.
    static void Pregateste(const std::string& dosar, const std::string& nume, const std::string& vechi,
                           const std::string& nou, const std::string& digest) {
        ScrieFisier(dosar + "\\" + nume, vechi);
        ScrieFisier(dosar + "\\Lansator.exe.new", nou);
        ScrieFisier(dosar + "\\Lansator.exe.new.sha256", digest);
        ScrieFisier(dosar + "\\porniri.txt", "");
        PastreazaManifestSemnat(dosar, {{"Lansator.exe", nou, "", ""}});
        std::string eroare;
        ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), dosar, StareLocala(), eroare)) << eroare;
    }

    // The manifest listing fisiere and its signature by this build's test key, kept in dosar as
    // the worker keeps the last one it accepted.
    static void PastreazaManifestSemnat(const std::string& dosar, const std::vector<FisierVersiune>& fisiere,
                                        std::int64_t numar = 0) {
        const std::string publicat = dosar + "\\publicat";
        PublicaVersiune(publicat, "2", fisiere, numar);
        ScrieFisier(dosar + "\\manifest_acceptat.json", CitesteFisier(publicat + "\\manifest.json"));
        ScrieFisier(dosar + "\\manifest_acceptat.json.sig", CitesteFisier(publicat + "\\manifest.json.sig"));
        std::filesystem::remove_all(CaleDinUtf8(publicat));
    }

    static int Porneste(const std::string& dosar, const std::string& nume = "Lansator.exe") {
        std::string iesire;
        return RuleazaProces("\"" + dosar + "\\" + nume + "\"", dosar, iesire);
    }

    // The helper notes the file it ran from once start-up goes on; a handed-over one ends after it.
    static std::string AsteaptaPornirea(const std::string& dosar) {
        for (int i = 0; i < 3000; ++i) {
            const std::string jurnal = CitesteFisier(dosar + "\\porniri.txt");
            if (!jurnal.empty()) return jurnal;
            Sleep(10);
        }
        return {};
    }

    DosarTemporar dosar_;
    std::string vechi_, nou_;
};

TEST_F(AplicaLansatorNouTest, NoulLansatorPreiaNumeleCeluiVechiSiPorneste) {
    const struct {
        std::string dosar, nume;
    } cazuri[] = {{dosar_.Cale(), "Lansator.exe"},
                  {dosar_.Cale(), "Lansator Tavorin2.exe"},
                  {dosar_.Cale() + "\\Jocuri \u0218tefan \u021b", "Lansator.exe"}};
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.dosar + "\\" + caz.nume);
        CreateDirectoryW(Utf8InUtf16(caz.dosar).c_str(), nullptr);
        Pregateste(caz.dosar, caz.nume, vechi_, nou_, Sha256Text(nou_));
        EXPECT_EQ(Porneste(caz.dosar, caz.nume), 0);
        EXPECT_EQ(AsteaptaPornirea(caz.dosar), "Lansator.exe.new\n") << "the new launcher did not start";
        EXPECT_TRUE(CitesteFisier(caz.dosar + "\\" + caz.nume) == nou_);
        EXPECT_FALSE(ExistaFisier(caz.dosar + "\\Lansator.exe.new"));
        EXPECT_FALSE(ExistaFisier(caz.dosar + "\\Lansator.exe.new.sha256"));
        Sleep(200);  // lets the new launcher end before the folder is reused
    }
}

// Windows refuses a rename onto a read-only file (the helper renames as Windows does): the
// attribute is cleared for the swap and set again on the new launcher, which stands under the
// old name and runs at the next start.
TEST_F(AplicaLansatorNouTest, UnLansatorDoarCitireEsteInlocuitSiRamaneDoarCitire) {
    const std::string cale = dosar_.Cale();
    const std::wstring lansator = Utf8InUtf16(dosar_.Fisier("Lansator.exe"));
    Pregateste(cale, "Lansator.exe", vechi_, nou_, Sha256Text(nou_));
    ASSERT_TRUE(SetFileAttributesW(lansator.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(Porneste(cale), 0);
    EXPECT_EQ(AsteaptaPornirea(cale), "Lansator.exe.new\n") << "the new launcher did not start";
    EXPECT_TRUE(CitesteFisier(dosar_.Fisier("Lansator.exe")) == nou_);
    EXPECT_FALSE(ExistaFisier(dosar_.Fisier("Lansator.exe.new")));
    EXPECT_NE(GetFileAttributesW(lansator.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    Sleep(200);  // lets the new launcher end
    EXPECT_EQ(Porneste(cale), 7) << "Lansator.exe does not run";
    EXPECT_EQ(CitesteFisier(dosar_.Fisier("porniri.txt")), "Lansator.exe.new\nLansator.exe\n");
    SetFileAttributesW(lansator.c_str(), FILE_ATTRIBUTE_NORMAL);  // so that the folder can be removed
}

TEST(MotivRefuzMutare, DeosebesteAtributulSiUnFisierTinutDeschisDeUnRefuz) {
    DosarTemporar dosar;
    const std::string cale = dosar.Fisier("Lansator.exe");
    ScrieFisier(cale, "vechi");
    const std::wstring caleW = Utf8InUtf16(cale);
    EXPECT_EQ(MotivRefuzMutare(caleW, ERROR_ACCESS_DENIED), "refuzat de sistem (cod 5)");
    ASSERT_TRUE(SetFileAttributesW(caleW.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(MotivRefuzMutare(caleW, ERROR_ACCESS_DENIED), "fisierul are atributul doar-citire");
    ASSERT_TRUE(SetFileAttributesW(caleW.c_str(), FILE_ATTRIBUTE_NORMAL));
    // Open without delete sharing, as an antivirus or an archiver holds a file.
    const ManerWindows tinut(
        CreateFileW(caleW.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(tinut.Valid());
    EXPECT_EQ(MotivRefuzMutare(caleW, ERROR_ACCESS_DENIED), "fisierul e tinut deschis de alt program");
}

// Only the launcher a signed manifest named is started; anything else is thrown away and the
// old launcher goes on.
TEST_F(AplicaLansatorNouTest, UnNouNeverificatSauCareNuPornesteEsteAruncat) {
    const std::string cale = dosar_.Cale();
    ScrieFisier(dosar_.Fisier("Lansator.exe"), vechi_);
    EXPECT_EQ(Porneste(cale), 7) << "nothing to swap";
    const std::string neexecutabil = "nu este un program";
    const struct {
        const char* nume;
        std::string nou, digest;
    } cazuri[] = {
        {"trunchiat", nou_.substr(0, nou_.size() / 2), Sha256Text(nou_)},
        {"fara digest inregistrat", nou_, ""},
        {"digest inregistrat trunchiat", nou_, Sha256Text(nou_).substr(0, 40)},
        {"verificat, dar nu porneste", neexecutabil, Sha256Text(neexecutabil)},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        Pregateste(cale, "Lansator.exe", vechi_, caz.nou, caz.digest);
        EXPECT_EQ(Porneste(cale), 7);
        EXPECT_EQ(CitesteFisier(dosar_.Fisier("porniri.txt")), "Lansator.exe\n");
        EXPECT_TRUE(CitesteFisier(dosar_.Fisier("Lansator.exe")) == vechi_);
        EXPECT_FALSE(ExistaFisier(dosar_.Fisier("Lansator.exe.new")));
        EXPECT_FALSE(ExistaFisier(dosar_.Fisier("Lansator.exe.new.sha256")));
    }
}

// A program planted as Lansator.exe.new with its digest beside it is run only when the kept
// manifest, signed by a built-in key, names it; otherwise it is deleted, not run.
TEST_F(AplicaLansatorNouTest, UnNouPeCareManifestulSemnatNuIlNumesteNuRuleaza) {
    const std::string cale = dosar_.Cale();
    const std::string martor = nou_;  // notes "Lansator.exe.new" in porniri.txt if it ever runs
    const struct {
        const char* nume;
        std::function<void()> pregatire;  // after a Pregateste whose kept manifest names the witness
    } cazuri[] = {
        {"fara manifest pastrat",
         [&] { std::filesystem::remove(CaleDinUtf8(cale + "\\manifest_acceptat.json")); }},
        {"fara semnatura pastrata",
         [&] { std::filesystem::remove(CaleDinUtf8(cale + "\\manifest_acceptat.json.sig")); }},
        {"manifest schimbat dupa semnare",
         [&] {
             const std::string text = CitesteFisier(cale + "\\manifest_acceptat.json");
             ScrieFisier(cale + "\\manifest_acceptat.json", text + " ");
         }},
        {"semnatura altui manifest",
         [&] {
             const std::string semnatura = CitesteFisier(cale + "\\manifest_acceptat.json.sig");
             PastreazaManifestSemnat(cale, {{"Lansator.exe", vechi_, "", ""}});
             ScrieFisier(cale + "\\manifest_acceptat.json.sig", semnatura);
         }},
        {"manifestul semnat numeste alt lansator", [&] { PastreazaManifestSemnat(cale, {{"Lansator.exe", vechi_, "", ""}}); }},
        {"manifestul semnat nu numeste un lansator",
         [&] { PastreazaManifestSemnat(cale, {{"Tavorin2.exe", martor, "", ""}}); }},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        Pregateste(cale, "Lansator.exe", vechi_, martor, Sha256Text(martor));
        caz.pregatire();
        EXPECT_EQ(Porneste(cale), 7);
        EXPECT_EQ(CitesteFisier(dosar_.Fisier("porniri.txt")), "Lansator.exe\n") << "the planted program ran";
        EXPECT_TRUE(CitesteFisier(dosar_.Fisier("Lansator.exe")) == vechi_);
        EXPECT_FALSE(ExistaFisier(dosar_.Fisier("Lansator.exe.new")));
        EXPECT_FALSE(ExistaFisier(dosar_.Fisier("Lansator.exe.new.sha256")));
    }
}

// Another program of the player tries to put its own file in the verified .new's place at the
// moment between the check and the start (a rename over it, a write into it, a delete): the
// held handle refuses each, and what starts is the file that was verified.
TEST_F(AplicaLansatorNouTest, UnNouSchimbatIntreVerificareSiPornireRuleazaCaVerificatSauDeloc) {
    const std::string cale = dosar_.Cale();
    const std::string strain = vechi_ + "program strain";  // runnable, and would take the name too
    const std::string caleStraina = dosar_.Fisier("strain.bin");
    ScrieFisier(caleStraina, strain);
    const VariabilaMediu inlocuire(L"LANSATOR_TEST_INLOCUIRE", Utf8InUtf16(caleStraina));
    Pregateste(cale, "Lansator.exe", vechi_, nou_, Sha256Text(nou_));
    const int cod = Porneste(cale);
    EXPECT_EQ(CitesteFisier(dosar_.Fisier("inlocuiri.txt")), "refuzat\nrefuzat\nrefuzat\n");
    const std::string porniri = AsteaptaPornirea(cale);
    Sleep(200);  // lets the new launcher take its name and end
    const std::string lansator = CitesteFisier(dosar_.Fisier("Lansator.exe"));
    EXPECT_TRUE(lansator != strain) << "the swapped-in program took the launcher's name";
    if (cod == 0) {
        EXPECT_EQ(porniri, "Lansator.exe.new\n");
        EXPECT_TRUE(lansator == nou_) << "what started is not what was verified";
    } else {
        EXPECT_EQ(porniri, "Lansator.exe\n") << "nothing may start but the verified file";
        EXPECT_TRUE(lansator == vechi_);
    }
    EXPECT_FALSE(ExistaFisier(dosar_.Fisier("Lansator.exe.new")));
}

// A genuinely signed kept manifest older than the one the folder's state accepted from the update
// host (a rollback to a launcher with a known fault), another one under the same serial, or one
// beside a removed state, does not vouch for the program it names: planted as Lansator.exe.new
// with its digest, it never runs.
TEST_F(AplicaLansatorNouTest, UnManifestPastratMaiVechiDecatStareaNuPornesteLansatorulNumit) {
    const std::string cale = dosar_.Cale();
    const std::string martor = nou_;  // notes "Lansator.exe.new" in porniri.txt if it ever runs
    const std::string gazda = GazdaNumarului(kUrlBazaActualizare);
    const struct {
        const char* nume;
        std::int64_t numarPastrat;  // the kept manifest's serial
        std::int64_t numarStare;    // accepted from the update host, by the state
        bool alteOctetiSubNumar;    // the state accepted other bytes under that serial
        bool porneste;
        bool faraStare = false;  // the state file removed
    } cazuri[] = {
        {"starea stearsa", 3, 10, false, false, true},
        {"numarul 3 sub 10", 3, 10, false, false},
        {"alt manifest sub numarul 10", 10, 10, true, false},
        {"fara numar sub 10", 0, 10, false, false},
        {"acelasi manifest sub numarul 10", 10, 10, false, true},
        {"numarul 11 peste 10", 11, 10, false, true},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        Pregateste(cale, "Lansator.exe", vechi_, martor, Sha256Text(martor));
        PastreazaManifestSemnat(cale, {{"Lansator.exe", martor, "", ""}}, caz.numarPastrat);
        const std::string pastrat = CitesteFisier(dosar_.Fisier("manifest_acceptat.json"));
        StareLocala stare;
        stare.numerePeGazda[gazda] = {caz.numarStare, Sha256Text(caz.alteOctetiSubNumar ? pastrat + " " : pastrat)};
        std::string eroare;
        ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), cale, stare, eroare)) << eroare;
        if (caz.faraStare) std::filesystem::remove(CaleDinUtf8(dosar_.Fisier("stare_descarcare.json")));
        EXPECT_EQ(Porneste(cale), caz.porneste ? 0 : 7);
        if (caz.porneste) {
            EXPECT_EQ(AsteaptaPornirea(cale), "Lansator.exe.new\n") << "the new launcher did not start";
            EXPECT_TRUE(CitesteFisier(dosar_.Fisier("Lansator.exe")) == martor);
            Sleep(200);  // lets the new launcher end before the folder is reused
            continue;
        }
        EXPECT_EQ(CitesteFisier(dosar_.Fisier("porniri.txt")), "Lansator.exe\n") << "the planted program ran";
        EXPECT_TRUE(CitesteFisier(dosar_.Fisier("Lansator.exe")) == vechi_);
        EXPECT_FALSE(ExistaFisier(dosar_.Fisier("Lansator.exe.new")));
        EXPECT_FALSE(ExistaFisier(dosar_.Fisier("Lansator.exe.new.sha256")));
    }
}

// Stage 5 (the console front end downloading the new launcher from a rate-limited host) and the
// swap at the next start, each killed at random moments: starting the launcher afterwards always
// ends with a working Lansator.exe of either version and no .new left.
TEST_F(AplicaLansatorNouTest, OmoratInEtapa5SauLaSchimbLasaMereuUnLansatorCarePorneste) {
    constexpr int kOmoriri = 24;
    const std::string nume = "schimb-" + std::to_string(GetCurrentProcessId());
    const std::string dosarServer = CaleWindows(DOSAR_SERVER_LENT) + "\\radacina\\date\\" + nume;
    const std::string url = std::string("http://") + ADRESA_SERVER_LENT + "/date/" + nume;
    PublicaVersiune(dosarServer, "1", {{"Lansator.exe", nou_, "", ""}});
    const std::string joc = dosar_.Cale() + "\\Jocuri \u0218tefan \u021b";
    ASSERT_TRUE(CreateDirectoryW(Utf8InUtf16(joc).c_str(), nullptr));
    const std::string consola = joc + "\\LansatorConsola.exe";
    ASSERT_TRUE(CopyFileW(Utf8InUtf16(CaleWindows(CALE_LANSATOR_CONSOLA)).c_str(), Utf8InUtf16(consola).c_str(), TRUE));
    const std::string caleIesire = dosar_.Fisier("iesire-consola.txt");

    const unsigned samanta = std::random_device{}();
    std::printf("samanta %u\n", samanta);
    std::mt19937 aleator(samanta);
    std::uniform_int_distribution<int> inEtapa5(0, 1500), laSchimb(0, 400);
    int laRedenumire = 0, schimbate = 0;
    for (int omorire = 0; omorire < kOmoriri; ++omorire) {
        SCOPED_TRACE("omorirea " + std::to_string(omorire));
        for (const char* fisier : {"Lansator.exe.new", "Lansator.exe.new.tmp", "Lansator.exe.new.sha256",
                                   "stare_descarcare.json", "porniri.txt"})
            std::filesystem::remove(CaleDinUtf8(joc + "\\" + fisier));
        ScrieFisier(joc + "\\Lansator.exe", vechi_);
        if (omorire % 2 == 0) {
            // Stage 5; every fourth kill right after the side file became Lansator.exe.new.
            ProcesCopil copil;
            ASSERT_TRUE(PornesteProces("\"" + consola + "\" --url-actualizare " + url, joc, caleIesire, copil));
            if (omorire % 4 == 0) {
                while (!ExistaFisier(joc + "\\Lansator.exe.new") &&
                       WaitForSingleObject(copil.proces.Get(), 1) == WAIT_TIMEOUT) {
                }
                laRedenumire += ExistaFisier(joc + "\\Lansator.exe.new") ? 1 : 0;
            } else {
                for (int i = 0; i < 3000 && CitesteFisier(caleIesire).find("etapa 5") == std::string::npos; ++i)
                    Sleep(10);
                Sleep(static_cast<DWORD>(inEtapa5(aleator)));
            }
            ASSERT_TRUE(OpresteTot(copil));
        } else {
            // The swap: the old launcher and the new one it started, killed together; a new one
            // whose parent died while creating it never runs and is ended with the rest.
            Pregateste(joc, "Lansator.exe", vechi_, nou_, Sha256Text(nou_));
            ProcesCopil copil;
            ASSERT_TRUE(PornesteProces("\"" + joc + "\\Lansator.exe\"", joc, caleIesire, copil));
            Sleep(static_cast<DWORD>(laSchimb(aleator)));
            ASSERT_TRUE(OpresteTot(copil)) << "a launcher of the swap outlived the kill";
        }

        // The player starts the launcher again; a new launcher it hands over to ends too.
        ProcesCopil pornire;
        ASSERT_TRUE(PornesteProces("\"" + joc + "\\Lansator.exe\"", joc, caleIesire, pornire));
        const int cod = AsteaptaProces(pornire);
        EXPECT_TRUE(cod == 0 || cod == 7) << cod;
        ASSERT_TRUE(AsteaptaTot(pornire)) << "the handed-over launcher does not end";
        const std::string lansator = CitesteFisier(joc + "\\Lansator.exe");
        ASSERT_TRUE(lansator == vechi_ || lansator == nou_) << "Lansator.exe is " << lansator.size() << " bytes";
        schimbate += lansator == nou_ ? 1 : 0;
        EXPECT_FALSE(ExistaFisier(joc + "\\Lansator.exe.new"));
        EXPECT_EQ(Porneste(joc), 7) << "Lansator.exe does not run";
    }
    std::filesystem::remove(CaleDinUtf8(caleIesire));
    std::printf("omoriri %d, dintre care imediat dupa redenumirea in .new %d; lansatorul nou in loc dupa %d\n",
                kOmoriri, laRedenumire, schimbate);
    EXPECT_GT(laRedenumire, 0);
    EXPECT_GT(schimbate, 0);
}

}  // namespace
}  // namespace lansator::teste
