#pragma once
// The runs the power-cut checker records: releases published on a scripted host, the engine
// run on the in-memory disk, and the launcher's start-up swap, with the checks every crash
// state and every recovered folder must pass.
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ajutor/HttpScriptat.h"
#include "cadere/DiscMemorie.h"
#include "depozit/ReferintaDepozit.h"
#include "rulare/RaportRulare.h"

namespace lansator::teste {

inline const std::string kDosarJoc = "/joc";
std::string CaleJoc(const std::string& relativ);

struct Lansare {
    int numar = 0;
    std::map<std::string, std::string> fisiere;  // by manifest path
    std::map<std::string, std::string> harti;    // manifest path -> its block map
    // The release's content store by URL and the manifest's reference to it; empty: none. A run
    // of a release with a store fetches no entry from its own URL.
    std::map<std::string, std::string> depozit;
    ReferintaDepozit referintaDepozit;
};
std::string VersiuneaLansarii(const Lansare& lansare);
std::string HartaDe(const std::string& continut);
void Publica(HttpScriptat& http, const Lansare& lansare);

enum class FelScenariu {
    Rulare,   // the engine's run of the release
    Pornire,  // the launcher's start-up: the waiting new launcher takes Lansator.exe's name
};

struct Scenariu {
    std::string nume;
    FelScenariu fel = FelScenariu::Rulare;
    ImagineDisc inceput;
    Lansare lansare;
    unsigned transferuri = 1;
    std::string lansatorInitial;       // Lansator.exe before the run
    std::set<std::string> dinBlocuri;  // entries whose old copy is on disk: never fetched whole
    bool scump = false;                // a second or more per state: tried whole only in the long run
};

// What the checks know of every release and launcher the scenarios publish.
struct Cunoscute {
    std::map<std::string, const Lansare*> lansari;  // by release identifier
    std::set<std::string> lansatoare;               // every launcher's bytes
};

// One recorded run of the scenario on disc: an empty text when it succeeded.
std::string RuleazaScenariul(const Scenariu& scenariu, DiscMemorie& disc, HttpScriptat& http);

// What must hold on any state a power cut leaves, before any recovery; an empty text when it
// holds.
std::string VerificaStarea(const Scenariu& scenariu, const Cunoscute& cunoscute, const ImagineDisc& stare);

// What must hold once a run (or start-up) has finished on the folder.
std::string VerificaFinal(const Scenariu& scenariu, const ImagineDisc& imagine);

// A recovery on stare: the scenario run again against a good host; its result is checked
// (VerificaFinal, and no entry fetched whole that was on disk or could be assembled).
// recuperat receives the folder it left; inregistrare, when not null, its operations.
std::string Recupereaza(const Scenariu& scenariu, const ImagineDisc& stare, ImagineDisc* recuperat,
                        std::vector<Operatie>* inregistrare);

// The scenarios, in the order each starts from the one before.
std::vector<Scenariu> Scenarii(bool cuIntrareMare);

}  // namespace lansator::teste
