#include "disc/InlocuireFisier.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>

#include "disc/CaiLocale.h"
#include "disc/DiscSistem.h"
#include "disc/Fisier.h"

namespace lansator {
namespace {

// 150 ms in all: well inside the 250 ms in which a run stops when asked.
constexpr int kPauzeReincercare[] = {10, 20, 40, 80};

int Cauza(const std::string& tinta, const std::error_code& eroare) {
    // Windows calls a rename onto a file held open "access denied", as it calls a refusal.
    const int cauza = CauzaEsecului(eroare);
    return cauza == EACCES && TintaTinutaDeschisa(tinta) ? EBUSY : cauza;
}

}  // namespace

bool InlocuiesteFaraStergere(Disc& disc, const FunctieMutare& muta, const std::string& tinta, std::error_code& eroare,
                             int& cauza) {
    bool dosarScos = false;
    for (std::size_t incercare = 0;; ++incercare) {
        eroare.clear();
        if (muta(eroare)) {
            cauza = 0;
            return true;
        }
        cauza = Cauza(tinta, eroare);
        // A folder under the file's name holds nothing of it; Sterge removes only an empty one.
        std::error_code ignorata;
        if (!dosarScos && std::filesystem::is_directory(CaleDinUtf8(tinta), ignorata) && disc.Sterge(tinta, ignorata)) {
            dosarScos = true;
            continue;
        }
        if (cauza != EBUSY || incercare >= std::size(kPauzeReincercare)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPauzeReincercare[incercare]));
    }
}

}  // namespace lansator
