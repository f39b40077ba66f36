/*
 * Gives a test its own folder under the system's temporary one, plus small helpers that write,
 * read and look for files. Paths cross this interface as UTF-8 strings and become filesystem paths
 * inside each call.
 */
#include "ajutor/DosarTemporar.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "disc/CaiLocale.h"

namespace lansator::teste {
namespace fs = std::filesystem;

DosarTemporar::DosarTemporar() {
    static std::atomic<unsigned> numar{0};
    const auto acum = std::chrono::steady_clock::now().time_since_epoch().count();
    // create_directory returns false when the name is taken, so the loop moves to the next number.
    // The clock separates programs, the atomic counter separates folders within one.
    for (int incercare = 0; incercare < 100; ++incercare) {
        std::ostringstream nume;
        nume << "lansator-test-" << acum << "-" << numar++;
        const fs::path cale = fs::temp_directory_path() / nume.str();
        std::error_code eroare;
        if (fs::create_directory(cale, eroare)) {
            cale_ = Utf8DinCale(cale);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

DosarTemporar::~DosarTemporar() {
    std::error_code eroare;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    fs::remove_all(CaleDinUtf8(cale_), eroare);
}

std::string DosarTemporar::Fisier(const std::string& relativ) const {
    return CaleLocala(cale_, relativ);
}

void ScrieFisier(const std::string& cale, const std::string& continut) {
    const fs::path p = CaleDinUtf8(cale);
    // A bare file name has no parent to create.
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream iesire(p, std::ios::binary | std::ios::trunc);
    iesire.write(continut.data(), static_cast<std::streamsize>(continut.size()));
    if (!iesire) throw std::runtime_error("cannot write " + cale);
}

std::string CitesteFisier(const std::string& cale) {
    std::ifstream intrare(CaleDinUtf8(cale), std::ios::binary);
    std::ostringstream continut;
    // A file that did not open yields "", as an empty one does; ExistaFisier tells them apart.
    continut << intrare.rdbuf();
    return continut.str();
}

bool ExistaFisier(const std::string& cale) {
    std::error_code eroare;
    return fs::exists(CaleDinUtf8(cale), eroare);
}

}  // namespace lansator::teste
