#pragma once
// Why a file of the game folder could not be replaced, told apart before administrator rights
// are asked for: they cure neither a file another program holds nor the player's read-only mark.
#include <string>
#include <vector>

#include "comun/DetaliuEroare.h"

namespace lansator {

// What the system shows of the target after a replacement failed.
struct ProbaInlocuire {
    bool doarCitire = false;            // the target still carries the read-only mark
    int cauzaDeschiderii = 0;           // errno-style cause of opening it for writing with every sharing allowed; 0 when it opened
    std::vector<std::string> programe;  // the programs the system lists as holding it ("config.exe"); empty when unknown
};

enum class CauzaRefuzului {
    DoarCitire,  // clear the mark and try again
    Folosit,     // another program holds it: name it, never elevate
    Refuzat,     // a refusal more rights may overcome, or a failure that is no refusal
};

// cauzaEsecului: the errno-style cause of the failed replacement (CauzaEsecului).
CauzaRefuzului CitesteRefuzul(int cauzaEsecului, const ProbaInlocuire& proba);

// The reason of an entry held by another program: "folosit de " and the programs, or "folosit de
// alt program" when the system did not name them; TextFolosit is its text.
DetaliuEroare DetaliuFolosit(const std::vector<std::string>& programe);
std::string TextFolosit(const std::vector<std::string>& programe);

}  // namespace lansator
