#pragma once
// What the launcher last established about the game folder, kept in stare_descarcare.json.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace lansator {

struct IntrareStare {
    std::string sha256;        // lower case as recorded by verification and download
    std::int64_t octeti = -1;  // size when recorded
    std::int64_t mtime = -1;   // TimpModificare when recorded
};

struct StareLocala {
    std::string versiune;  // release of the last complete installation
    bool complet = false;
    std::int64_t numarManifest = 0;  // highest manifest serial accepted for this folder
    std::unordered_map<std::string, IntrareStare> fisiere;  // by manifest path
};

// Never fails: anything wrong with the file yields the empty state.
void IncarcaStare(const std::string& radacina, StareLocala& stare);

// Writes "stare_descarcare.json.tmp" and renames it over the state file.
bool SalveazaStare(const std::string& radacina, const StareLocala& stare, std::string& eroare);

// Writes "version <versiune>" into version.txt; nothing when versiune is empty.
void ScrieVersiune(const std::string& radacina, const std::string& versiune);

}  // namespace lansator
