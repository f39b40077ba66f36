// The console front end under Wine against the test update hosts: the launcher's whole run,
// from the manifest to the files on disk, its end stages and its exit codes.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ServereHttp.h"
#include "ajutor/DepozitPublicat.h"
#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/VersiuniPublicate.h"
#include "aplicatie/Autoactualizare.h"
#include "aplicatie/JurnalLansator.h"
#include "aplicatie/MediuAplicatie.h"
#include "aplicatie/SemnareCng.h"
#include "comun/Octeti.h"
#include "depozit/Digest.h"
#include "disc/CaiLocale.h"
#include "platforma/BlocareDosar.h"
#include "platforma/ManerWindows.h"
#include "stare/StareLocala.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator::teste {
namespace {

// Publishes small releases on the test servers, runs the real console program on a temporary game
// folder and compares its exit code, the sequence of stages it printed and its error text with
// what the case calls for. Most tests go the same way: publish, prepare the folder, run, then look
// at the disk. Tests of broken transfers set a fault for one path before the run and read the
// server's record of requests after it. The helpers compare the files and the saved state with the
// release, and a second run in the same folder is an update because the first left its state
// there.
void VerificaFisierele(const DosarTemporar& joc, const std::vector<FisierVersiune>& fisiere) {
    for (const FisierVersiune& fisier : fisiere) {
        // A fatal failure leaves only this helper: the remaining files go unchecked, but the
        // calling test carries on.
        ASSERT_TRUE(ExistaFisier(joc.Fisier(fisier.cale))) << fisier.cale;
        // Compared inside EXPECT_TRUE so that a mismatch prints the path and not hundreds of
        // kilobytes of binary content.
        EXPECT_TRUE(CitesteFisier(joc.Fisier(fisier.cale)) == fisier.continut) << fisier.cale << " differs";
        // A leftover temporary file would mean that a finished transfer was not moved into place
        // or cleaned up.
        EXPECT_FALSE(ExistaFisier(joc.Fisier(fisier.cale) + ".tmp")) << fisier.cale;
    }
}

void VerificaStarea(const DosarTemporar& joc, const std::string& versiune) {
    // The defaults passed to value() make a missing key fail the comparisons below, while a state
    // file that is absent or not valid JSON makes parse throw and ends the test.
    const nlohmann::json stare = nlohmann::json::parse(CitesteFisier(joc.Fisier("stare_descarcare.json")));
    EXPECT_EQ(stare.value("versiune", ""), versiune);
    EXPECT_TRUE(stare.value("complet", false));
    // The comparison is exact, so a line end after the version number would fail it.
    EXPECT_EQ(CitesteFisier(joc.Fisier("version.txt")), "version " + versiune);
}

TEST(ConsolaTest, AduceUnDosarNouLaZiSiIlPastreazaLaZi) {
    const DosarServit server = DosarServitNou();
    // The empty file has no bytes to transfer, yet it must still be created.
    const std::vector<FisierVersiune> versiunea1 = {
        {"Tavorin2.exe", ContinutDeTest(70000, 1), "", ""},
        {"data/harta.pak", ContinutDeTest(300000, 2), "", ""},
        {"lib/a.dll", ContinutDeTest(1000, 3), "", ""},
        {"gol.txt", "", "", ""},
    };
    PublicaVersiune(server.cale, "1", versiunea1);
    DosarTemporar joc;
    const std::string argumente = "--url-actualizare " + server.url;

    RezultatConsola rezultat = RuleazaConsola(joc.Cale(), argumente);
    EXPECT_EQ(rezultat.cod, 0) << rezultat.iesire;
    EXPECT_EQ(rezultat.etape, "0 1 2 4 6") << rezultat.iesire;
    VerificaFisierele(joc, versiunea1);
    VerificaStarea(joc, "1");

    // Against release 1 two files change, one of them shrinking from 300000 to 250000 bytes, and
    // one arrives in a folder that does not exist yet. The DLL keeps its size and seed and the
    // empty file stays empty, so those two are unchanged.
    const std::vector<FisierVersiune> versiunea2 = {
        {"Tavorin2.exe", ContinutDeTest(70000, 11), "", ""},
        {"data/harta.pak", ContinutDeTest(250000, 12), "", ""},
        {"lib/a.dll", ContinutDeTest(1000, 3), "", ""},
        {"gol.txt", "", "", ""},
        {"data/nou/sunete.pak", ContinutDeTest(5000, 14), "", ""},
    };
    PublicaVersiune(server.cale, "2", versiunea2);
    rezultat = RuleazaConsola(joc.Cale(), argumente);
    EXPECT_EQ(rezultat.cod, 0) << rezultat.iesire;
    EXPECT_EQ(rezultat.etape, "0 1 2 4 6") << rezultat.iesire;
    VerificaFisierele(joc, versiunea2);
    VerificaStarea(joc, "2");

    // Nothing to download: the quick check, a full check without a state file, a repair.
    const struct {
        const char* nume;
        bool fararStare;
        const char* optiuni;
        // Stage 4, seen in both runs that had files to fetch, is absent from all three sequences.
        // The cases share one folder, so each starts from what the one before it left.
        const char* etape;
    } fara[] = {
        {"verificare rapida", false, "", "0 1 6"},
        {"fara fisier de stare", true, "", "0 1 2 6"},
        {"reparare", false, "--reparare ", "3 1 3 6"},
    };
    for (const auto& caz : fara) {
        SCOPED_TRACE(caz.nume);
        // VerificaStarea after the run then also shows that the state file was written again from
        // the files found on disk.
        if (caz.fararStare) std::filesystem::remove(CaleDinUtf8(joc.Fisier("stare_descarcare.json")));
        // The option text brings its own trailing space, as it is joined directly to the other
        // arguments.
        rezultat = RuleazaConsola(joc.Cale(), caz.optiuni + argumente);
        EXPECT_EQ(rezultat.cod, 0) << rezultat.iesire;
        EXPECT_EQ(rezultat.etape, caz.etape) << rezultat.iesire;
        VerificaStarea(joc, "2");
    }
}

// From a host that serves the content store the files come from its pack, and the progress
// counts the bytes on the wire with the installed size beside; a release without the store
// shows the per-file figures alone.
TEST(ConsolaTest, DinDepozitProgresulArataOctetiiDePeFirSiMarimeaInstalata) {
    const DosarServit server = DosarServitNou();
    std::vector<FisierVersiune> versiunea1;
    std::map<std::string, std::string> continut;
    long long instalati = 0;
    for (int i = 0; i < 40; ++i) {
        std::string text;
        // Numbered lines are added until the text reaches 20000 bytes. The sizes therefore differ
        // slightly from file to file, and the installed total has to be summed, not computed as 40
        // times 20000.
        for (int rand = 0; text.size() < 20000; ++rand) text += "fisierul " + std::to_string(i) + ", randul " + std::to_string(rand) + "\n";
        versiunea1.push_back({"date/" + std::to_string(i) + ".txt", text, "", ""});
        continut[versiunea1.back().cale] = text;
        instalati += static_cast<long long>(text.size());
    }
    PublicaVersiune(server.cale, "1", versiunea1);
    DosarTemporar lucru;
    ReferintaDepozit referinta;
    std::map<std::string, std::string> servite;
    std::string eroare;
    ASSERT_TRUE(PublicaDepozit(continut, lucru.Cale(), server.cale + "\\depozit", server.url, nullptr, referinta,
                               servite, eroare))
        << eroare;
    // The manifest has to be changed after PublicaVersiune wrote it, because the index name,
    // digest and size of the store are known only once PublicaDepozit has filled in the reference.
    nlohmann::json manifest = nlohmann::json::parse(CitesteFisier(server.cale + "\\manifest.json"));
    manifest["depozit"] = {{"index", referinta.index}, {"sha256", HexDigest(referinta.sha256)}, {"octeti", referinta.octeti}};
    // The signature covers exact bytes, so the text is produced once and that same string is both
    // written and signed. The signature made for the earlier manifest would no longer match.
    const std::string text = manifest.dump(1);
    ScrieFisier(server.cale + "\\manifest.json", text);
    ScrieFisier(server.cale + "\\manifest.json.sig", SemneazaCuCng(FisierSemnaturi("privata.hex"), text));

    DosarTemporar joc;
    const std::string argumente = "--url-actualizare " + server.url;
    RezultatConsola rezultat = RuleazaConsola(joc.Cale(), argumente);
    EXPECT_EQ(rezultat.cod, 0) << rezultat.iesire;
    VerificaFisierele(joc, versiunea1);
    EXPECT_NE(rezultat.iesire.find("(instalat " + FormateazaOcteti(instalati) + ")"), std::string::npos)
        << rezultat.iesire;
    // From the fetch through the transfers: every line with the installed size, and no new start.
    const std::size_t descarcare = rezultat.iesire.find("etapa 4 ");
    ASSERT_NE(descarcare, std::string::npos) << rezultat.iesire;
    std::istringstream linii(rezultat.iesire.substr(descarcare));
    int procentAnterior = 0, randuri = 0;
    for (std::string linie; std::getline(linii, linie);) {
        // Lines without a percentage, such as stage announcements, carry no progress and are
        // passed over.
        if (linie.find('%') == std::string::npos) continue;
        ++randuri;
        EXPECT_NE(linie.find("(instalat "), std::string::npos) << linie;
        // atoi reads the digits at the start of the line and stops at the first other character,
        // so "37% ..." gives 37.
        const int procent = std::atoi(linie.c_str());
        // Equal values may repeat. A drop, say from 60 to 5, would mean that the count had started
        // again.
        EXPECT_GE(procent, procentAnterior) << linie;
        procentAnterior = procent;
    }
    // With a single progress line the check for falling values would have compared nothing but
    // that line with 0.
    EXPECT_GT(randuri, 1);

    std::vector<FisierVersiune> versiunea2 = versiunea1;
    versiunea2[0].continut += "un rand nou\n";
    // No store entry is added to the manifest of this release, so the one changed file comes on
    // its own and the installed size must not be printed.
    PublicaVersiune(server.cale, "2", versiunea2);
    rezultat = RuleazaConsola(joc.Cale(), argumente);
    EXPECT_EQ(rezultat.cod, 0) << rezultat.iesire;
    VerificaFisierele(joc, versiunea2);
    EXPECT_EQ(rezultat.iesire.find("(instalat"), std::string::npos) << rezultat.iesire;
}

TEST(ConsolaTest, FaraManifestDuceLaFaraConexiuneSauEroare) {
    const std::string urlInchis = "http://" + AdresaServer("inchisa1") + "/date/x";
    const DosarServit server = DosarServitNou();
    // The JSON stops inside the file list but is signed correctly below, so the run fails at
    // parsing and not at the signature.
    const std::string ilizibil = "{\"versiune\": \"1\", \"fisiere\": [";
    ScrieFisier(server.cale + "\\ilizibil\\manifest.json", ilizibil);
    ScrieFisier(server.cale + "\\ilizibil\\manifest.json.sig", SemneazaCuCng(FisierSemnaturi("privata.hex"), ilizibil));
    const std::string urlDefecte = "http://" + AdresaServer("defecte") + "/date/" + server.nume;
    const std::string caleDefecte = "/date/" + server.nume + "/503/manifest.json";
    // The fault is tied to the manifest path under "503", a folder that is never created on disk;
    // the rest of the server's folder is unaffected.
    AdaugaComportament(caleDefecte, "cod=503&repeta=10");
    struct Caz {
        const char* nume;
        bool complet;
        std::string argumente;
        int cod;
        const char* etape;
        // The error must begin with this text. An empty value means that no error at all may be
        // reported.
        std::string inceputEroare;
    };
    // The same fault ends in two ways. With a complete installation recorded, the run ends in
    // stage 7 with code 2 and no error; without one it ends in stage 9 with code 3 and the cause.
    // A repair counts as the second kind even on a complete installation, since it cannot check
    // anything without a manifest.
    const Caz cazuri[] = {
        {"gazda inchisa, instalare completa", true, "--url-actualizare " + urlInchis, 2, "0 1 7", ""},
        {"gazda inchisa, reparare", true, "--reparare --url-actualizare " + urlInchis, 3, "3 1 9",
         AdresaServer("inchisa1") + ": "},
        {"gazda inchisa, instalare incompleta", false, "--url-actualizare " + urlInchis, 3, "0 1 9",
         AdresaServer("inchisa1") + ": "},
        {"manifest 503", false, "--url-actualizare " + urlDefecte + "/503", 3, "0 1 9", "HTTP 503"},
        {"manifest 503, instalare completa", true, "--url-actualizare " + urlDefecte + "/503", 2, "0 1 7", ""},
        {"manifest ilizibil", false, "--url-actualizare " + server.url + "/ilizibil", 3, "0 1 9",
         "manifest ilizibil: "},
        {"manifest ilizibil, instalare completa", true, "--url-actualizare " + server.url + "/ilizibil", 2,
         "0 1 7", ""},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        DosarTemporar joc;
        if (caz.complet) {
            // Only the state file is written, with no game files beside it: the record alone is
            // enough for the launcher to treat the installation as complete.
            StareLocala stare;
            stare.versiune = "1";
            stare.complet = true;
            std::string eroare;
            ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), joc.Cale(), stare, eroare)) << eroare;
        }
        const RezultatConsola rezultat = RuleazaConsola(joc.Cale(), caz.argumente);
        EXPECT_EQ(rezultat.cod, caz.cod) << rezultat.iesire;
        EXPECT_EQ(rezultat.etape, caz.etape) << rezultat.iesire;
        EXPECT_EQ(rezultat.eroare.substr(0, caz.inceputEroare.size()), caz.inceputEroare) << rezultat.iesire;
        // An empty prefix matches any text in the comparison above, so the absence of an error
        // needs a check of its own.
        if (caz.inceputEroare.empty()) {
            EXPECT_EQ(rezultat.eroare, "");
        }
    }
}

TEST(ConsolaTest, UnDigestGresitEsteEroareDeFisier) {
    const DosarServit server = DosarServitNou();
    // The fourth field replaces the digest in the manifest with 64 letters "a", which the served
    // content cannot match. The first file keeps its correct digest.
    PublicaVersiune(server.cale, "1",
                    {{"Tavorin2.exe", ContinutDeTest(1000, 1), "", ""},
                     {"data/rau.pak", ContinutDeTest(2000, 2), "", std::string(64, 'a')}});
    DosarTemporar joc;
    const RezultatConsola rezultat = RuleazaConsola(joc.Cale(), "--url-actualizare " + server.url);
    EXPECT_EQ(rezultat.cod, 4) << rezultat.iesire;
    EXPECT_EQ(rezultat.eroare, "data/rau.pak -- sha256 gresit la data/rau.pak") << rezultat.iesire;
    // The content is checked before it gets its final name, so a rejected download must not appear
    // there.
    EXPECT_FALSE(ExistaFisier(joc.Fisier("data/rau.pak")));
}

// A launcher that differs from the published one is fetched under the name "Lansator.exe.new"
// while the existing file stays as it was. When that download gives 404, the game files are still
// updated and the run still ends with code 0.
TEST(ConsolaTest, UnLansatorDiferitEsteDescarcatAlaturi) {
    const std::string nou = ContinutDeTest(40000, 9);
    const struct {
        const char* nume;
        bool lansator;
    } cazuri[] = {{"lansator publicat", true}, {"lansator 404", false}};
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        const DosarServit server = DosarServitNou();
        std::vector<FisierVersiune> fisiere = {{"Tavorin2.exe", ContinutDeTest(1000, 1), "", ""},
                                               {"Lansator.exe", nou, "", ""}};
        PublicaVersiune(server.cale, "1", fisiere);
        // Removed only after publishing, so the manifest still lists the launcher and its request
        // is answered with 404.
        if (!caz.lansator) std::filesystem::remove(CaleDinUtf8(server.cale + "\\Lansator.exe"));
        DosarTemporar joc;
        ScrieFisier(joc.Fisier("Lansator.exe"), "lansatorul de acum");
        const RezultatConsola rezultat = RuleazaConsola(joc.Cale(), "--url-actualizare " + server.url);
        EXPECT_EQ(rezultat.cod, 0) << rezultat.iesire;
        // Stage 5 comes before the game files, and it is expected in both cases, as the difference
        // is already known from the manifest.
        EXPECT_EQ(rezultat.etape, "0 1 5 2 4 6") << rezultat.iesire;
        EXPECT_EQ(CitesteFisier(joc.Fisier("Lansator.exe")), "lansatorul de acum");
        if (caz.lansator) {
            EXPECT_TRUE(CitesteFisier(joc.Fisier("Lansator.exe.new")) == nou);
        } else {
            EXPECT_FALSE(ExistaFisier(joc.Fisier("Lansator.exe.new")));
        }
        // Only the game file is compared: on disk "Lansator.exe" keeps its old content and would
        // not match the release.
        VerificaFisierele(joc, {fisiere[0]});
    }
}

TEST(ConsolaTest, UnFisierBlocatEsteEroareDeFisier) {
    const DosarServit server = DosarServitNou();
    PublicaVersiune(server.cale, "1", {{"Tavorin2.exe", ContinutDeTest(3000, 1), "", ""}});
    DosarTemporar joc;
    // The content differs from the release, so the launcher has to replace this file and cannot
    // skip it as up to date.
    ScrieFisier(joc.Fisier("Tavorin2.exe"), "jocul vechi, deschis de alt program");
    // Held open without delete sharing: the verified file cannot be moved over it.
    ManerWindows blocat(CreateFileW(Utf8InUtf16(joc.Fisier("Tavorin2.exe")).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(blocat.Valid());
    ASSERT_TRUE(ProcesElevat()) << "under Wine every process runs elevated: no elevated restart is tried";
    const RezultatConsola rezultat = RuleazaConsola(joc.Cale(), "--url-actualizare " + server.url);
    EXPECT_EQ(rezultat.cod, 4) << rezultat.iesire;
    // A result of 0 from rfind with position 0 means that the error starts with this text. What
    // follows it is left open.
    EXPECT_EQ(rezultat.eroare.rfind("Tavorin2.exe -- folosit de ", 0), 0u) << rezultat.iesire;
}

// The token of a player's launcher, which is not elevated: the limited token linked to this
// test program's own. Wine starts every process elevated, and starts a "runas" copy of a
// limited one limited too.
ManerWindows JetonLimitat() {
    HANDLE propriu = nullptr;
    // An empty handle stands for failure at each step, so the caller has to check Valid() before
    // using the result.
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &propriu)) return {};
    const ManerWindows jeton(propriu);
    TOKEN_LINKED_TOKEN legat = {};
    DWORD marime = 0;
    if (!GetTokenInformation(jeton.Get(), TokenLinkedToken, &legat, sizeof(legat), &marime)) return {};
    // The system returns the linked token as a new open handle that the caller must close, so it
    // is wrapped before the next check can return early.
    ManerWindows limitat(legat.LinkedToken);
    TOKEN_ELEVATION elevare = {};
    // If the linked token turned out to be elevated, the console would run with full rights and
    // the test would pass without showing anything.
    if (!GetTokenInformation(limitat.Get(), TokenElevation, &elevare, sizeof(elevare), &marime) ||
        elevare.TokenIsElevated != 0)
        return {};
    return limitat;
}

TEST(ConsolaTest, UnFisierTinutDeschisNuPornesteOCopieElevata) {
    const DosarServit server = DosarServitNou();
    PublicaVersiune(server.cale, "1", {{"Tavorin2.exe", ContinutDeTest(3000, 1), "", ""}});
    DosarTemporar joc;
    ScrieFisier(joc.Fisier("Tavorin2.exe"), "jocul vechi, deschis de alt program");
    // A sharing violation, not a refused permission: more rights would not replace the file.
    ManerWindows blocat(CreateFileW(Utf8InUtf16(joc.Fisier("Tavorin2.exe")).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                    nullptr));
    ASSERT_TRUE(blocat.Valid());
    // With the elevated token of the test program itself there would be no reason to ask for
    // elevation, so only a limited one puts the decision to the test.
    const ManerWindows limitat = JetonLimitat();
    ASSERT_TRUE(limitat.Valid());
    // A console that asks for elevation starts the copy and ends with code 5.
    const RezultatConsola rezultat = RuleazaConsola(joc.Cale(), "--url-actualizare " + server.url, limitat.Get());
    // Code 4 is the ordinary file error. It shows that the console finished the run itself and did
    // not hand it to an elevated copy.
    EXPECT_EQ(rezultat.cod, 4) << rezultat.iesire;
    EXPECT_EQ(rezultat.eroare.rfind("Tavorin2.exe -- folosit de ", 0), 0u) << rezultat.iesire;
}

TEST(ConsolaTest, GazdaDeRezervaPreiaCandPrimaNuRaspunde) {
    const DosarServit server = DosarServitNou();
    const std::vector<FisierVersiune> fisiere = {{"Tavorin2.exe", ContinutDeTest(20000, 5), "", ""}};
    PublicaVersiune(server.cale, "1", fisiere);
    DosarTemporar joc;
    // The first address accepts no connections. The fallback is given as a bare host, and the
    // files are found there under the same "/date/" path as in the update URL.
    const RezultatConsola rezultat =
        RuleazaConsola(joc.Cale(), "--url-actualizare http://" + AdresaServer("inchisa1") + "/date/" + server.nume +
                                       " --gazda-rezerva " + AdresaServer("nginx"));
    EXPECT_EQ(rezultat.cod, 0) << rezultat.iesire;
    VerificaFisierele(joc, fisiere);
}

// The fault server's two addresses as the update host and the fallback host.
std::string ArgumenteCuRezerva(const DosarServit& server) {
    // Both addresses serve the same folder, and the server records which one a request came to, so
    // a test can tell when the launcher changed hosts.
    return "--url-actualizare http://" + AdresaServer("defecte") + "/date/" + server.nume + " --gazda-rezerva " +
           AdresaServer("defecte2");
}

// The offset a continued request asked from ("bytes=N-"), 0 without a Range header.
long long DeLaCerut(const CerereInregistrata& cerere) {
    const std::string interval = ValoareAntet(cerere, "Range");
    // Returning here also keeps back() below from being called on an empty string, which is
    // undefined.
    if (interval.empty()) return 0;
    // These are EXPECT checks because the ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    EXPECT_EQ(interval.rfind("bytes=", 0), 0u) << interval;
    EXPECT_EQ(interval.back(), '-') << interval;
    // For "bytes=1000-" the conversion starts after the six characters of "bytes=" and stops at
    // the dash, giving 1000.
    return std::stoll(interval.substr(6));
}

TEST(ConsolaTest, ManifestRuptPeGazdaDeActualizareVineIntregDeLaRezerva) {
    // A reset may lose what was in flight; an orderly close before the declared length loses nothing.
    for (const char* rupere : {"taie=1000", "inchide=1000"}) {
        SCOPED_TRACE(rupere);
        const DosarServit server = DosarServitNou();
        std::vector<FisierVersiune> fisiere;
        // Twelve entries make the manifest longer than the 1000 bytes after which it is cut; with
        // a shorter one the fault would never take effect. The size check below guards this.
        for (unsigned i = 0; i < 12; ++i) {
            fisiere.push_back({"data/parte" + std::to_string(i) + ".pak", ContinutDeTest(3000 + i, i), "", ""});
        }
        PublicaVersiune(server.cale, "1", fisiere);
        const std::string caleManifest = "/date/" + server.nume + "/manifest.json";
        const long long marimeManifest = static_cast<long long>(CitesteFisier(server.cale + "\\manifest.json").size());
        ASSERT_GT(marimeManifest, 1000);
        AdaugaComportament(caleManifest, rupere);

        DosarTemporar joc;
        const RezultatConsola rezultat = RuleazaConsola(joc.Cale(), ArgumenteCuRezerva(server));
        EXPECT_EQ(rezultat.cod, 0) << rezultat.iesire;
        EXPECT_EQ(rezultat.etape, "0 1 2 4 6") << rezultat.iesire;
        EXPECT_NE(rezultat.iesire.find("rezultat: Gata"), std::string::npos) << rezultat.iesire;
        VerificaFisierele(joc, fisiere);
        VerificaStarea(joc, "1");

        const auto cereri = CereriPrimite(caleManifest);
        // Exactly two requests: the broken host is not asked again, and the fallback needs only
        // one.
        ASSERT_EQ(cereri.size(), 2u);
        EXPECT_EQ(cereri[0].adresa, AdresaServer("defecte"));
        EXPECT_EQ(cereri[1].adresa, AdresaServer("defecte2"));
        const long long deLa = DeLaCerut(cereri[1]);
        EXPECT_LE(deLa, 1000);
        // After the orderly close all 1000 bytes have arrived, so the second request must start
        // exactly there. After a reset any offset from 0 to 1000 is accepted.
        if (std::string(rupere).rfind("inchide", 0) == 0) {
            EXPECT_EQ(deLa, 1000);
        }
        // The fallback sends only the rest: for a manifest of 2500 bytes continued from 1000, that
        // is 1500.
        EXPECT_EQ(cereri[1].octetiCorp, marimeManifest - deLa);
    }
}

TEST(ConsolaTest, FisierMareRuptLaJumatateContinuaPeRezervaFaraSaOIaDeLaZero) {
    constexpr long long kMarime = 41943040;
    constexpr long long kRupere = 20000000;
    const DosarServit server = DosarServitNou();
    const std::vector<FisierVersiune> fisiere = {{"pack/mare.bin", ContinutDeTest(kMarime, 7), "", ""}};
    PublicaVersiune(server.cale, "1", fisiere);
    const std::string caleFisier = "/date/" + server.nume + "/pack/mare.bin";
    // Only the first transfer of the pack is broken, a little before the middle of its 40 MiB; the
    // manifest arrives whole.
    AdaugaComportament(caleFisier, "taie=" + std::to_string(kRupere));

    DosarTemporar joc;
    const RezultatConsola rezultat = RuleazaConsola(joc.Cale(), ArgumenteCuRezerva(server));
    EXPECT_EQ(rezultat.cod, 0) << rezultat.iesire;
    EXPECT_EQ(rezultat.etape, "0 1 2 4 6") << rezultat.iesire;
    VerificaFisierele(joc, fisiere);

    // One extra request, asked from the first byte that reached the disk: the only bytes sent
    // twice are those the reset caught in flight.
    const auto cereri = CereriPrimite(caleFisier);
    // The requests are printed and summed before their number is asserted, so a failure still
    // shows what was asked for.
    long long trimisi = 0;
    for (const CerereInregistrata& cerere : cereri) {
        std::printf("%s Range \"%s\": %lld octeti\n", cerere.adresa.c_str(), ValoareAntet(cerere, "Range").c_str(),
                    cerere.octetiCorp);
        trimisi += cerere.octetiCorp;
    }
    std::printf("fisier de %lld octeti: %lld trimisi, %lld de doua ori\n", kMarime, trimisi, trimisi - kMarime);
    ASSERT_EQ(cereri.size(), 2u);
    EXPECT_EQ(cereri[0].adresa, AdresaServer("defecte"));
    EXPECT_EQ(cereri[1].adresa, AdresaServer("defecte2"));
    EXPECT_EQ(cereri[0].octetiCorp, kRupere);
    const long long deLa = DeLaCerut(cereri[1]);
    // An offset of 0, which DeLaCerut also gives for a request without a Range header, would mean
    // that the whole file was fetched again.
    EXPECT_GT(deLa, 0);
    EXPECT_LE(deLa, kRupere);
    // If 19900000 bytes had reached the disk, the second response would be 22043040 bytes long and
    // 100000 bytes would have been sent twice.
    EXPECT_EQ(cereri[1].octetiCorp, kMarime - deLa);
}

TEST(ConsolaTest, OptiuniGresiteDauCodul1) {
    DosarTemporar joc;
    // An unknown option, an option without its value and an address with a scheme other than HTTP.
    for (const char* argumente : {"--necunoscuta", "--url-actualizare", "--url-actualizare ftp://gazda/date"}) {
        const RezultatConsola rezultat = RuleazaConsola(joc.Cale(), argumente);
        EXPECT_EQ(rezultat.cod, 1) << argumente << "\n" << rezultat.iesire;
        // No stage may be printed: the arguments are rejected before any work on the folder
        // starts.
        EXPECT_EQ(rezultat.etape, "") << argumente;
    }
}

TEST(ConsolaTest, UnDosarPeCareLucreazaAltLansatorNuEAtins) {
    const DosarServit server = DosarServitNou();
    PublicaVersiune(server.cale, "1", {{"a.bin", ContinutDeTest(1000, 1), "", ""}});
    DosarTemporar joc;
    // This test program stands for the other launcher: it holds the folder's lock.
    ASSERT_TRUE(BlocheazaDosarul(Utf8InUtf16(joc.Cale()), Jurnal()));
    const RezultatConsola rezultat = RuleazaConsola(joc.Cale(), "--url-actualizare " + server.url);
    // The lock belongs to this process, so it is released before the checks and does not stay held
    // for the tests that follow.
    ElibereazaDosarul();
    EXPECT_EQ(rezultat.cod, 6) << rezultat.iesire;
    EXPECT_NE(rezultat.iesire.find("alt lansator actualizeaza deja dosarul"), std::string::npos) << rezultat.iesire;
    EXPECT_FALSE(ExistaFisier(joc.Fisier("a.bin")));
    // The missing state file shows that the second launcher stopped before it recorded anything,
    // not just before it downloaded.
    EXPECT_FALSE(ExistaFisier(joc.Fisier("stare_descarcare.json")));
}

TEST(ConsolaTest, UnDosarPeCareLucreazaAltLansatorNuEAtinsNiciPrinAltDrum) {
    const DosarServit server = DosarServitNou();
    PublicaVersiune(server.cale, "1", {{"a.bin", ContinutDeTest(1000, 1), "", ""}});
    // The first entry is the folder's direct path and the later ones are other ways to reach the
    // same folder. The lock is taken through the first, and the console is started through the two
    // after it.
    const std::vector<std::string> cai = CaiSpreDosar("consola");
    // The link and the drive letter; the console's output file is no "\\?\" path.
    const std::vector<std::string> alteCai(cai.begin() + 1, cai.begin() + 3);
    ASSERT_TRUE(BlocheazaDosarul(Utf8InUtf16(cai[0]), Jurnal()));
    for (const std::string& cale : alteCai) {
        SCOPED_TRACE(cale);
        const RezultatConsola rezultat = RuleazaConsola(cale, "--url-actualizare " + server.url);
        EXPECT_EQ(rezultat.cod, 6) << rezultat.iesire;
        // Checked through the direct path, where a file written by way of any of the other paths
        // would show up.
        EXPECT_FALSE(ExistaFisier(cai[0] + "\\a.bin"));
        EXPECT_FALSE(ExistaFisier(cai[0] + "\\stare_descarcare.json"));
    }
    ElibereazaDosarul();
    // The same path that was refused now works, so the refusals came from the lock and not from
    // the link itself.
    const RezultatConsola rezultat = RuleazaConsola(alteCai[0], "--url-actualizare " + server.url);
    EXPECT_EQ(rezultat.cod, 0) << rezultat.iesire;
    EXPECT_TRUE(ExistaFisier(cai[0] + "\\a.bin"));
}

}  // namespace
}  // namespace lansator::teste
