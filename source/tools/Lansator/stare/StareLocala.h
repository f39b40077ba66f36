#pragma once
// What the launcher last established about the game folder, kept in stare_descarcare.json.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "comun/DetaliuEroare.h"
#include "disc/Disc.h"

namespace lansator {

struct IntrareStare {
    std::string sha256;        // lower case as recorded by verification and download
    std::int64_t octeti = -1;  // size when recorded
    std::int64_t mtime = -1;   // TimpModificare when recorded
};

// The serial of the last manifest accepted from one update host, and the SHA-256 of its bytes
// ("" in a record written before digests were kept).
struct NumarAcceptat {
    std::int64_t numar = 0;
    std::string sha256;
};

struct StareLocala {
    std::string versiune;  // release of the last complete installation
    bool complet = false;
    // Highest serial recorded before serials were kept per host: it binds every host without a
    // record of its own, since nobody can tell which host it came from. Never raised.
    std::int64_t numarManifest = 0;
    std::int64_t numarComplet = 0;  // serial of the manifest versiune was completed under
    std::map<std::string, NumarAcceptat> numerePeGazda;  // by GazdaNumarului
    // Not saved: the serial of the manifest this run installs, given to numarComplet when the
    // run completes the folder.
    std::int64_t numarRulare = 0;
    std::unordered_map<std::string, IntrareStare> fisiere;  // by manifest path
};

// Beside the state file: one line per file placed since the state file was last written, so
// that recording a file costs the same however many are recorded.
constexpr const char* kNumeJurnalStare = "stare_descarcare.jurnal";

// The folder's lock file, held open by the launcher that updates the folder.
constexpr const char* kNumeBlocareDosar = "lansator.blocare";

// The state file, then the journal's lines in order over it. Never fails: anything wrong with
// the state file yields the empty state, and a journal line that cannot be read (the last one,
// cut short by a crash) is skipped. False when the state file is missing or damaged.
bool IncarcaStare(Disc& disc, const std::string& radacina, StareLocala& stare);

// Writes "stare_descarcare.json.tmp", makes it durable and moves it over the state file, then
// removes the journal, whose records the state now holds.
bool SalveazaStare(Disc& disc, const std::string& radacina, const StareLocala& stare, std::string& eroare);

// Appends the records to the journal and makes them durable. A record without a digest
// withdraws the path's earlier record.
bool AdaugaInJurnal(Disc& disc, const std::string& radacina,
                    const std::vector<std::pair<std::string, IntrareStare>>& inregistrari, DetaliuEroare& eroare);

// Writes text into destinatie + ".tmp", makes it durable and moves it over destinatie, so that
// a reader finds the old file or the new one, never a part. eroare: "nu pot deschide ",
// "nu pot scrie in " or "nu pot redenumi " with the paths.
bool ScrieFisierDurabil(Disc& disc, const std::string& destinatie, const std::string& text, std::string& eroare);

// ScrieFisierDurabil's two halves: text written and flushed into destinatie + ".tmp"; then that
// side file renamed durably over destinatie.
bool ScrieLateralGolit(Disc& disc, const std::string& destinatie, const std::string& text, std::string& eroare);
bool PuneLateralul(Disc& disc, const std::string& destinatie, std::string& eroare);

// Writes "version <versiune>" into version.txt, durably; nothing when versiune is empty.
void ScrieVersiune(Disc& disc, const std::string& radacina, const std::string& versiune);

// Removes version.txt before a run changes the folder: while the run lasts the folder is no
// release, and the state's save that marks it incomplete makes the removal durable with it.
void StergeVersiune(Disc& disc, const std::string& radacina);

}  // namespace lansator
