/*
 * Loads a whole file into the caller's buffer and succeeds only when its length is exactly the
 * expected one. The limit is tested before the file is opened or memory is taken.
 */
#include "depozit/ReferintaPatch.h"


#include "disc/Fisier.h"

namespace lansator {

bool CitesteReferinta(Disc& disc, const std::string& cale, long long marimeAsteptata, long long maxim,
                      std::vector<char>& octeti, std::string& eroare) {
    if (marimeAsteptata > maxim) {
        eroare = "fisier prea mare pentru patch: " + std::to_string(marimeAsteptata) + " octeti";
        return false;
    }
    const Fisier fisier = disc.Deschide(cale, "rb");
    if (!fisier) {
        eroare = "nu pot deschide " + cale;
        return false;
    }
    octeti.assign(static_cast<std::size_t>(marimeAsteptata) + 1, '\0');
    std::size_t cititi = 0;
    // fread may return less than asked, so reading goes on until the buffer is full or nothing
    // comes. With 100 bytes expected, 101 are asked: a sound file stops at 100, a longer one
    // reaches 101 and is refused.
    while (cititi < octeti.size()) {
        const std::size_t n = std::fread(octeti.data() + cititi, 1, octeti.size() - cititi, fisier.get());
        if (n == 0) break;
        cititi += n;
    }
    if (std::ferror(fisier.get())) {
        eroare = "nu pot citi " + cale;
        return false;
    }
    // One byte more than expected was asked: a longer file is found without reading it all.
    if (cititi != static_cast<std::size_t>(marimeAsteptata)) {
        eroare = cale + " nu are " + std::to_string(marimeAsteptata) + " octeti";
        return false;
    }
    octeti.resize(cititi);
    return true;
}

}  // namespace lansator
