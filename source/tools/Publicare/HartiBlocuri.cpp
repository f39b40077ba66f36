/*
 * Gives each task, a local file with its known digest, a block map on disk and records the map's
 * name and own digest in the task. A task first tries the map already stored under its file's
 * digest and cuts the file only when that map cannot be used. Results and errors stay in the task
 * itself, so the threads share no state in memory.
 */
#include "HartiBlocuri.h"

#include <filesystem>
#include <system_error>

#include "CitireFisier.h"
#include "Paralel.h"
#include "ScriereManifest.h"
#include "blocuri/HartaBlocuri.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "sha256/Sha256.h"

namespace publicare {
namespace {

bool AcelasiFel(const lansator::ParametriBlocuri& a, const lansator::ParametriBlocuri& b) {
    return a.minim == b.minim && a.medie == b.medie && a.maxim == b.maxim;
}

// A map already written for this digest, with today's cutting parameters.
bool Refoloseste(const std::string& cale, SarcinaHarta& sarcina) {
    std::string text;
    lansator::HartaBlocuri harta;
    std::string ignorat;
    // The digest and cutting sizes inside the map are checked as well as its name. The parse error
    // is dropped because a failure here only means that the map is made again.
    if (!CitesteFisier(cale, text) || !lansator::ParseazaHarta(text, harta, ignorat) || harta.sha256 != sarcina.sha256 ||
        !AcelasiFel(harta.parametri, lansator::ParametriBlocuri())) {
        return false;
    }
    sarcina.sha256Harta = lansator::Sha256Text(text);
    sarcina.refolosita = true;
    return true;
}

void Scrie(const std::string& dosar, SarcinaHarta& sarcina) {
    const std::string nume = sarcina.sha256 + ".map";
    sarcina.harta = std::string(kDosarHarti) + "/" + nume;
    const std::string cale = lansator::CaleLocala(dosar, nume);
    if (Refoloseste(cale, sarcina)) return;
    lansator::HartaBlocuri harta;
    lansator::Disc disc;  // the plain one: the publisher's files are its own
    if (!lansator::HartaFisierului(disc, sarcina.caleLocala, lansator::ParametriBlocuri(), harta)) {
        sarcina.eroare = "nu pot citi " + sarcina.caleLocala;
        return;
    }
    // The file was read again to cut it, so another digest means that its bytes are no longer
    // those the caller hashed. A map of them would not fit the manifest.
    if (harta.sha256 != sarcina.sha256) {
        sarcina.eroare = sarcina.caleLocala + " s-a schimbat in timpul publicarii";
        return;
    }
    const std::string text = lansator::SerializeazaHarta(harta);
    if (!ScrieAtomic(cale, text, sarcina.eroare)) return;
    sarcina.sha256Harta = lansator::Sha256Text(text);
}

}  // namespace

void ScrieHartile(std::vector<SarcinaHarta>& sarcini, const std::string& dosar, unsigned fire) {
    if (sarcini.empty()) return;
    std::error_code cod;
    std::filesystem::create_directories(lansator::CaleDinUtf8(dosar), cod);
    PentruFiecare(sarcini.size(), fire, [&](std::size_t i) { Scrie(dosar, sarcini[i]); });
}

}  // namespace publicare
