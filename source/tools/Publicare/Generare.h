#pragma once
// publicare generate: the manifest of a release folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CoduriIesire.h"
#include "HartiBlocuri.h"
#include "ScriereDepozit.h"
#include "verificare/HashuireParalela.h"

namespace publicare {

struct OptiuniGenerare {
    std::string dosar;
    std::string versiune;
    std::string reguli;    // "" for none
    std::string anterior;  // the previous release's manifest, whose serial the new one follows; "" for none
    std::int64_t numar = 0;  // the serial to write; 0: one more than the previous manifest's (1 without one)
    bool refolosire = false;  // reuse its digests of files that cannot have changed (PoateFiRefolosita)
    std::string iesire;    // "" for IesireImplicita(dosar)
    std::string cheie;     // private key file: the manifest is signed into iesire + ".sig"; "" for none
    unsigned fire = 0;     // 0: every core
    std::int64_t pragHarti = kPragHartiImplicit;  // files of this size or more get a block map; < 0: none
    std::string dosarHarti;                       // "" for kDosarHarti beside iesire
    bool depozit = true;       // write the content store and name it in the manifest
    std::string dosarDepozit;  // "" for lansator::kDosarDepozit beside iesire
    int nivelDepozit = 19;
    lansator::ParametriBlocuri parametriDepozit = kParametriDepozit;
    std::size_t lansariPetice = 3;
    lansator::FunctieProgresOcteti laProgres;
};

struct RezultatGenerare {
    CodIesire cod = Succes;
    std::vector<std::string> erori;  // each a full message naming its file
    std::string iesire;
    std::int64_t numar = 0;  // the serial written
    std::size_t fisiere = 0;
    std::size_t hashuite = 0;
    std::size_t refolosite = 0;
    std::size_t harti = 0;
    std::size_t hartiRefolosite = 0;
    std::int64_t octeti = 0;
    bool semnat = false;
    RezultatDepozit depozit;  // depozit.reusit when the store was written
};

// manifest.json beside the folder (in its parent), so that it is never part of the release.
std::string IesireImplicita(const std::string& dosar);

RezultatGenerare Genereaza(const OptiuniGenerare& optiuni);

}  // namespace publicare
