/*
 * Turns a map of files in memory into a finished store and back into bytes: the files go to a work
 * folder, publicare::ScrieDepozitul builds the store from them, and the result is read from disk
 * into servite under its URLs.
 */
#include "ajutor/DepozitPublicat.h"

#include <filesystem>
#include <vector>

#include "ScriereDepozit.h"
#include "ajutor/DosarTemporar.h"
#include "disc/CaiLocale.h"
#include "sha256/Sha256.h"

namespace lansator::teste {

bool PublicaDepozit(const std::map<std::string, std::string>& fisiere, const std::string& dosarLucru,
                    const std::string& dosarDepozit, const std::string& urlBaza, const ReferintaDepozit* anterior,
                    ReferintaDepozit& referinta, std::map<std::string, std::string>& servite, std::string& eroare) {
    std::vector<publicare::FisierDepozit> lista;
    for (const auto& [cale, octeti] : fisiere) {
        const std::string local = dosarLucru + "/" + cale;
        ScrieFisier(local, octeti);
        // The digest and size come from the bytes in memory, so the list states what was asked
        // for, not what a read back gave.
        lista.push_back({cale, local, Sha256Text(octeti), static_cast<std::int64_t>(octeti.size()), 0});
    }
    publicare::OptiuniDepozit optiuni;
    optiuni.dosar = dosarDepozit;
    std::filesystem::create_directories(CaleDinUtf8(dosarDepozit).parent_path());
    optiuni.fire = 1;
    optiuni.nivel = 3;
    optiuni.parametri = {4096, 16384, 65536};
    optiuni.areAnterior = anterior != nullptr;
    if (anterior != nullptr) optiuni.anterior = *anterior;
    const publicare::RezultatDepozit scris = publicare::ScrieDepozitul(lista, optiuni);
    // A failed publish returns before referinta and servite are touched.
    if (!scris.reusit) {
        eroare = scris.eroare;
        return false;
    }
    referinta = scris.referinta;
    const std::filesystem::path radacina = CaleDinUtf8(dosarDepozit);
    for (const auto& intrare : std::filesystem::recursive_directory_iterator(radacina)) {
        if (!intrare.is_regular_file()) continue;
        // generic_string gives "/" separators on Windows too, so a/b in the store is served as
        // urlBaza/depozit/a/b. URLs already in servite from an earlier release stay.
        servite[urlBaza + "/depozit/" + intrare.path().lexically_relative(radacina).generic_string()] =
            CitesteFisier(Utf8DinCale(intrare.path()));
    }
    return true;
}

}  // namespace lansator::teste
