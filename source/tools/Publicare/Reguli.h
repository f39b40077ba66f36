#pragma once
// The rules file: which files get a "profil", a "politica" or a "url" in the manifest.
//
// One rule per line: a pattern, then one or more key=value settings, separated by spaces or
// tabs. Keys: profil, politica, url; in a url, {cale} stands for the file's path. "#" starts
// a comment; blank lines are ignored. Patterns match the whole "/"-separated path: "*" any
// run of characters within one folder name, "?" one character other than "/", "**" any run
// of characters including "/", and "**/" any number of whole folders (none included). When
// several rules set the same key for a file, the last one wins.
#include <string>
#include <vector>

namespace publicare {

struct Regula {
    int linie = 0;
    std::string tipar;
    std::string profil;  // "" when the rule does not set it
    std::string politica;
    std::string url;
};

struct AtributeFisier {
    std::string profil;  // "" when no rule sets it (the launcher then assumes its default)
    std::string politica;
    std::string url;     // with {cale} already replaced
};

// On false, eroare names the line: "reguli: linia N: ...".
bool ParseazaReguli(const std::string& text, std::vector<Regula>& reguli, std::string& eroare);
bool CitesteReguli(const std::string& caleFisier, std::vector<Regula>& reguli, std::string& eroare);

bool PotrivesteTipar(const std::string& tipar, const std::string& cale);
AtributeFisier AplicaReguli(const std::vector<Regula>& reguli, const std::string& cale);

}  // namespace publicare
