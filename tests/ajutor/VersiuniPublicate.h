#pragma once
// Releases published on the test update hosts, the console front end run on a game folder, and
// the worker run in the test program itself.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ajutor/DosarTemporar.h"
#include "ajutor/JurnalInregistrat.h"
#include "aplicatie/Sincronizari.h"
#include "rulare/StareLansator.h"

namespace lansator::teste {

struct FisierVersiune {
    std::string cale;
    std::string continut;
    std::string url;     // empty: derived from the base URL
    std::string sha256;  // empty: the content's digest
};

// Writes the files and a manifest.json listing them into dosar (a Windows path), with its
// signature manifest.json.sig by the key this build's tests trust. numar: the release serial,
// written when not 0. Files of pragHarti bytes or more get a block map in dosar/blocuri, named by
// the manifest; < 0: none.
void PublicaVersiune(const std::string& dosar, const std::string& versiune, const std::vector<FisierVersiune>& fisiere,
                     std::int64_t numar = 0, std::int64_t pragHarti = -1);

// Every file under a folder (UTF-8 paths) with its content.
std::map<std::string, std::string> ContinutDosar(const std::string& dosar);

// size bytes that differ for every seed.
std::string ContinutDeTest(std::size_t marime, unsigned samanta);

// A folder served under /date by the test hosts, unique to the calling test.
struct DosarServit {
    std::string cale;  // Windows path
    std::string url;   // http://<nginx>/date/<name>, without a trailing "/"
    std::string nume;  // <name>: the fault server serves the same files under /date/<name>
};
DosarServit DosarServitNou();

struct RezultatConsola {
    int cod = -1;
    std::string iesire;
    std::string etape;  // the stage history the program printed, e.g. "0 1 2 4 6"
    std::string eroare;  // the text after "eroare <kind>: ", empty when none
};

// Copies the console front end into dosarJoc (once) and runs it there with the arguments, with
// the access token jeton when one is given.
RezultatConsola RuleazaConsola(const std::string& dosarJoc, const std::string& argumente, HANDLE jeton = nullptr);

// Worker runs in this process on a fresh game folder (with a Lansator.exe), updating from a folder
// of the test's own that the fault server serves (it logs the requests). Settings are restored
// at the end.
class LucratorInProces : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string UrlDefecte() const;
    // The path of a served file as the fault server logs it.
    std::string CaleServer(const std::string& fisier) const;
    InstantaneuStare Copie() const;
    // Waits until joc_'s run has ended; false after two minutes.
    bool AsteaptaSfarsitulRularii() const;

    // Starts a run of joc_ with configurare_ the way the window's buttons do.
    void Porneste(ModRulare mod = ModRulare::Actualizare);

    DosarServit server_;
    DosarTemporar joc_;
    // The settings of the next run: the test settings, pointed at the fault server.
    ConfigurareRulare configurare_;
    // What the runs of joc_ report into; outlives them.
    StareLansator stare_;
    // The program's disk as of the last run started (DiscProgram); outlives the runs. It logs
    // into jurnalDisc_.
    std::unique_ptr<Disc> disc_;
    JurnalInregistrat jurnalDisc_;
    std::unique_ptr<Sincronizari> sincronizari_;
};

}  // namespace lansator::teste
