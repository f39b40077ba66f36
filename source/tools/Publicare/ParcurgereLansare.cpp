/*
 * Walks a release folder and splits what it finds into files to publish and refused names with
 * their reasons. A refusal does not stop the walk, so one run reports them all, while a read error
 * ends it with citit still false. Collisions between names are looked for after the walk, because
 * they show only when all the paths are known.
 */
#include "ParcurgereLansare.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "CaiPublicabile.h"
#include "disc/CaiLocale.h"

namespace publicare {
namespace fs = std::filesystem;
namespace {

// Purely textual, so both paths must already be canonical. Whole path parts are compared: for the
// root /a/b, the target /a/b/x gives x and is inside, while /a/bc gives ../bc and is outside.
bool EsteInDosar(const fs::path& tinta, const fs::path& radacina) {
    const fs::path relativ = tinta.lexically_relative(radacina);
    return !relativ.empty() && *relativ.begin() != "..";
}

// Why a link cannot be published ("" when it points to a file inside the folder).
std::string MotivLegatura(const fs::path& legatura, const fs::path& radacina) {
    std::error_code eroare;
    // canonical follows a chain of links to its end and fails when the target does not exist.
    const fs::path tinta = fs::canonical(legatura, eroare);
    if (eroare) return "legatura simbolica fara tinta";
    if (!EsteInDosar(tinta, radacina)) return "legatura simbolica spre afara dosarului";
    if (!fs::is_regular_file(fs::status(tinta, eroare))) return "legatura simbolica spre ceva ce nu e fisier";
    return "";
}

}  // namespace

RezultatParcurgere ParcurgeLansarea(const std::string& dosar, const std::vector<std::string>& exclusi) {
    RezultatParcurgere rezultat;
    std::error_code eroare;
    const fs::path radacina = fs::canonical(lansator::CaleDinUtf8(dosar), eroare);
    if (eroare || !fs::is_directory(radacina, eroare)) {
        rezultat.eroare = "nu pot citi dosarul " + dosar + (eroare ? ": " + eroare.message() : ": nu este un dosar");
        return rezultat;
    }
    std::vector<fs::path> caiExcluse;
    for (const std::string& exclus : exclusi) {
        // weakly_canonical also accepts a path that does not exist yet, such as an output still to
        // be written. The result has the same form as the walked paths, which start from the
        // canonical root, so the two can be compared with ==.
        caiExcluse.push_back(fs::weakly_canonical(lansator::CaleDinUtf8(exclus), eroare));
    }
    eroare.clear();

    fs::recursive_directory_iterator it(radacina, eroare);
    for (; !eroare && it != fs::recursive_directory_iterator(); it.increment(eroare)) {
        const fs::path& cale = it->path();
        // Does not follow links, so a link to a folder is not taken for a folder below and goes on
        // to MotivLegatura, which refuses it.
        const fs::file_status stare = it->symlink_status(eroare);
        if (eroare) break;
        const bool exclus = std::find(caiExcluse.begin(), caiExcluse.end(), cale) != caiExcluse.end();
        if (fs::is_directory(stare)) {
            // Must come before the next increment, which would otherwise enter the excluded
            // folder.
            if (exclus) it.disable_recursion_pending();
            continue;
        }
        if (exclus) continue;

        const std::string relativ = cale.lexically_relative(radacina).generic_u8string();
        std::string motiv = MotivRefuz(relativ);
        if (motiv.empty() && fs::is_symlink(stare)) motiv = MotivLegatura(cale, radacina);
        if (motiv.empty() && !fs::is_symlink(stare) && !fs::is_regular_file(stare)) motiv = "nu este un fisier obisnuit";
        if (!motiv.empty()) {
            rezultat.refuzuri.push_back(relativ + ": " + motiv);
            continue;
        }
        FisierLansare fisier;
        fisier.cale = relativ;
        fisier.caleLocala = lansator::Utf8DinCale(cale);
        if (!CitesteFapteDisc(fisier.caleLocala, fisier.fapte)) {
            rezultat.eroare = "nu pot citi " + fisier.caleLocala;
            return rezultat;
        }
        rezultat.fisiere.push_back(std::move(fisier));
    }
    if (eroare) {
        rezultat.eroare = "nu pot citi dosarul " + dosar + ": " + eroare.message();
        return rezultat;
    }
    std::sort(rezultat.fisiere.begin(), rezultat.fisiere.end(),
              [](const FisierLansare& a, const FisierLansare& b) { return a.cale < b.cale; });
    std::vector<std::string> cai;
    for (const FisierLansare& fisier : rezultat.fisiere) cai.push_back(fisier.cale);
    for (std::string& coliziune : ColiziuniMajuscule(cai)) rezultat.refuzuri.push_back(std::move(coliziune));
    std::sort(rezultat.refuzuri.begin(), rezultat.refuzuri.end());
    // Set last, so every early return above leaves it false.
    rezultat.citit = true;
    return rezultat;
}

}  // namespace publicare
