/*
 * Prepares what the launcher tests run against and drives those runs. Releases are written as
 * files plus a signed manifest into a folder that the test hosts serve, and a run then reads them
 * back by URL, either in the console program as a child process or in a worker inside the test
 * process. The fixture ties these together: its served folder must exist before its settings are
 * pointed there, and its disk must stay alive for as long as the worker built on it.
 */
#include "ajutor/VersiuniPublicate.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "ServereHttp.h"
#include "ajutor/CaleWindows.h"
#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/ProcesCopil.h"
#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/MediuAplicatie.h"
#include "aplicatie/Proces.h"
#include "aplicatie/SemnareCng.h"
#include "blocuri/HartaBlocuri.h"
#include "disc/CaiLocale.h"
#include "sha256/Sha256.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator::teste {

// Keys are full paths beginning with dosar, so two snapshots compare meaningfully only when taken
// of the same folder. Empty folders leave no trace.
std::map<std::string, std::string> ContinutDosar(const std::string& dosar) {
    std::map<std::string, std::string> continut;
    for (const auto& intrare : std::filesystem::recursive_directory_iterator(CaleDinUtf8(dosar)))
        if (intrare.is_regular_file()) {
            const std::string cale = intrare.path().u8string();
            continut[cale] = CitesteFisier(cale);
        }
    return continut;
}

// The ASSERT macros leave only this function, so a caller carries on after a failure here unless
// it checks for one.
void PublicaVersiune(const std::string& dosar, const std::string& versiune, const std::vector<FisierVersiune>& fisiere,
                     std::int64_t numar, std::int64_t pragHarti) {
    nlohmann::json lista = nlohmann::json::array();
    for (const FisierVersiune& fisier : fisiere) {
        ScrieFisier(CaleLocala(dosar, fisier.cale), fisier.continut);
        // A digest given by the test is listed unchecked, so the manifest can disagree with the
        // content. It also names the block map.
        std::string digest = fisier.sha256;
        if (digest.empty()) {
            Sha256 sha;
            sha.Actualizeaza(fisier.continut.data(), fisier.continut.size());
            digest = sha.HexFinal();
        }
        nlohmann::json intrare = {{"cale", fisier.cale},
                                  {"octeti", static_cast<std::int64_t>(fisier.continut.size())},
                                  {"sha256", digest}};
        if (!fisier.url.empty()) intrare["url"] = fisier.url;
        // With pragHarti 100000, a file of 100000 bytes gets a map and one of 99999 does not; 0
        // selects even empty files.
        if (pragHarti >= 0 && static_cast<std::int64_t>(fisier.continut.size()) >= pragHarti) {
            HartaBlocuri harta;
            ASSERT_TRUE(
                HartaFisierului(teste::DiscSimplu(), CaleLocala(dosar, fisier.cale), ParametriBlocuri(), harta));
            const std::string text = SerializeazaHarta(harta);
            ScrieFisier(CaleLocala(dosar, "blocuri/" + digest + ".map"), text);
            Sha256 sha;
            sha.Actualizeaza(text.data(), text.size());
            intrare["harta_blocuri"] = "blocuri/" + digest + ".map";
            intrare["sha256_harta"] = sha.HexFinal();
        }
        lista.push_back(intrare);
    }
    nlohmann::json document{{"versiune", versiune}, {"fisiere", lista}};
    if (numar != 0) document["numar"] = numar;
    // The signature covers this exact text, so the same string must be both written and signed;
    // dumping again with another indent would not match.
    const std::string manifest = document.dump(1);
    ScrieFisier(CaleLocala(dosar, "manifest.json"), manifest);
    const std::string semnatura = SemneazaCuCng(FisierSemnaturi("privata.hex"), manifest);
    ASSERT_FALSE(semnatura.empty()) << "CNG could not sign the manifest";
    ScrieFisier(CaleLocala(dosar, "manifest.json.sig"), semnatura);
}

std::string ContinutDeTest(std::size_t marime, unsigned samanta) {
    std::string continut(marime, '\0');
    // The + 1 keeps seed 0 away from state 0, which the shifts could never leave. Seed 0 starts at
    // 1, becomes 270369 (0x42021) after one round and yields the byte 0x21.
    std::uint32_t x = samanta * 2654435761u + 1u;
    for (char& c : continut) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x & 0xFF);
    }
    return continut;
}

// Must be called while a test is running, since the name comes from the current test. The process
// id separates parallel programs, and the counter separates several folders of one test.
DosarServit DosarServitNou() {
    static std::atomic<int> numar{0};
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    DosarServit dosar;
    dosar.nume = std::string("aplicatie-") + test->test_suite_name() + "-" + test->name() + "-" +
                 std::to_string(GetCurrentProcessId()) + "-" + std::to_string(numar++);
    dosar.cale = CaleWindows(AdresaServer("radacina")) + "\\date\\" + dosar.nume;
    dosar.url = "http://" + AdresaServer("nginx") + "/date/" + dosar.nume;
    std::error_code eroare;
    std::filesystem::remove_all(CaleDinUtf8(dosar.cale), eroare);
    // A parameterized test has a "/" in its name, so several nested levels may have to be created.
    std::filesystem::create_directories(CaleDinUtf8(dosar.cale), eroare);
    return dosar;
}

RezultatConsola RuleazaConsola(const std::string& dosarJoc, const std::string& argumente, HANDLE jeton) {
    const std::string program = dosarJoc + "\\LansatorConsola.exe";
    if (!ExistaFisier(program))
        CopyFileW(Utf8InUtf16(CaleWindows(CALE_LANSATOR_CONSOLA)).c_str(), Utf8InUtf16(program).c_str(), TRUE);
    RezultatConsola rezultat;
    rezultat.cod = RuleazaProces("\"" + program + "\" " + argumente, dosarJoc, rezultat.iesire, jeton);
    // The leading newline ties the match to the start of a line. For "\netape: 0 1 2\r\n" the
    // result is "0 1 2".
    const auto CitesteLinia = [&rezultat](const std::string& inceput) {
        const auto pozitie = rezultat.iesire.find("\n" + inceput);
        if (pozitie == std::string::npos) return std::string();
        const auto sfarsit = rezultat.iesire.find_first_of("\r\n", pozitie + 1);
        return rezultat.iesire.substr(pozitie + 1 + inceput.size(), sfarsit - pozitie - 1 - inceput.size());
    };
    rezultat.etape = CitesteLinia("etape: ");
    const std::string eroare = CitesteLinia("eroare ");
    // What remains is "<kind>: <text>"; for "x: abc" the separator is at 1, so the text starts at
    // 3.
    if (!eroare.empty()) rezultat.eroare = eroare.substr(eroare.find(": ") + 2);
    return rezultat;
}

void LucratorInProces::SetUp() {
    ReseteazaStareaLansatorului();
    server_ = DosarServitNou();
    ScrieFisier(joc_.Fisier("Lansator.exe"), "lansatorul de acum");
    configurare_ = ConfigurareaDeTest();
    std::string eroare;
    // UrlDefecte reads server_.nume, so server_ has to be set by now.
    ASSERT_TRUE(RedirectioneazaActualizarea(configurare_, UrlDefecte(), "", eroare)) << eroare;
}

void LucratorInProces::TearDown() {
    // The run must be over before its worker is destroyed and the launcher state is reset.
    AsteaptaSfarsitulRularii();
    sincronizari_.reset();
    ReseteazaStareaLansatorului();
}

std::string LucratorInProces::UrlDefecte() const {
    return "http://" + AdresaServer("defecte") + "/date/" + server_.nume;
}

std::string LucratorInProces::CaleServer(const std::string& fisier) const {
    return "/date/" + server_.nume + "/" + fisier;
}

void LucratorInProces::Porneste(ModRulare mod) {
    // The settings of now, the way a program's main passes its own.
    if (!sincronizari_ || !stare_.Instantaneu().ocupat) {
        // The old worker was built on the old disk, so it goes before disc_ is replaced.
        sincronizari_.reset();
        disc_ = std::make_unique<Disc>(DiscProgram(joc_.Cale()));
        disc_->JurnalizeazaIn(&jurnalDisc_);
        sincronizari_ =
            std::make_unique<Sincronizari>(stare_, configurare_, joc_.Cale(), joc_.Fisier("Lansator.exe"), *disc_);
    }
    sincronizari_->Porneste(mod);
}

InstantaneuStare LucratorInProces::Copie() const { return stare_.Instantaneu(); }

bool LucratorInProces::AsteaptaSfarsitulRularii() const { return teste::AsteaptaSfarsitulRularii(stare_); }

}  // namespace lansator::teste
