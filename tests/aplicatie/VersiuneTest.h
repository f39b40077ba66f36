#pragma once
// Releases published on the test update hosts, and the console front end run on a game folder.
#include <string>
#include <vector>

namespace lansator::teste {

struct FisierVersiune {
    std::string cale;
    std::string continut;
    std::string url;     // empty: derived from the base URL
    std::string sha256;  // empty: the content's digest
};

// Writes the files and a manifest.json listing them into dosar (a Windows path), with its
// signature manifest.json.sig by the key this build trusts.
void PublicaVersiune(const std::string& dosar, const std::string& versiune, const std::vector<FisierVersiune>& fisiere);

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

// Copies the console front end into dosarJoc (once) and runs it there with the arguments.
RezultatConsola RuleazaConsola(const std::string& dosarJoc, const std::string& argumente);

}  // namespace lansator::teste
