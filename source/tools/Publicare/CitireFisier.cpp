/*
 * Reads a whole file into memory in blocks of 64 KiB, opened in binary so that the bytes arrive
 * unchanged.
 */
#include "CitireFisier.h"

#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"

namespace publicare {

bool CitesteFisier(const std::string& cale, std::string& text) {
    if (lansator::MarimeFisier(cale) < 0) return false;
    lansator::Disc disc;  // the plain one: the publisher's files are its own
    const lansator::Fisier fisier = disc.Deschide(cale, "rb");
    if (!fisier) return false;
    std::string citit;
    char bloc[65536];
    std::size_t n = 0;
    while ((n = std::fread(bloc, 1, sizeof bloc, fisier.get())) > 0) citit.append(bloc, n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart, so a
    // half-read file is not passed on as complete.
    if (std::ferror(fisier.get())) return false;
    text = std::move(citit);
    return true;
}

}  // namespace publicare
