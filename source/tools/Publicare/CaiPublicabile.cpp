/*
 * Turns a refused release path into the reason for it, as text in which an empty string means no
 * objection. MotivCaleNesigura covers what EsteCaleSigura rejects; MotivRefuz runs it first, then
 * adds the UTF-8 check, the version file and a pass over each path segment for names Windows
 * cannot hold. ColiziuniMajuscule is separate, since a clash shows only when the paths are
 * compared with each other. Nothing here touches the disk or keeps state between calls.
 */
#include "CaiPublicabile.h"

#include <algorithm>
#include <map>

#include "comun/NumeWindows.h"
#include "disc/CaiLocale.h"
#include "manifest/Manifest.h"
#include "manifest/ManifestPastrat.h"
#include "stare/StareLocala.h"

namespace publicare {
namespace {

// A text shorter than the prefix compares unequal, so no length test is needed here, unlike in
// SeTermina, where the subtraction would wrap around.
bool IncepeCu(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool SeTermina(const std::string& text, const std::string& sufix) {
    return text.size() >= sufix.size() && text.compare(text.size() - sufix.size(), sufix.size(), sufix) == 0;
}

// Decodes each sequence to its code point instead of only matching bit patterns, because some
// well-formed patterns are still not valid UTF-8. An empty text passes.
bool EsteUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t urmatori = 0;
        unsigned minim = 0;
        unsigned cod = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            urmatori = 1, minim = 0x80, cod = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            urmatori = 2, minim = 0x800, cod = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            urmatori = 3, minim = 0x10000, cod = c & 0x07u;
        } else {
            // A continuation byte (0x80 to 0xBF) or 0xF8 and above cannot start a sequence.
            return false;
        }
        // The last continuation byte sits at i + urmatori, so that index must exist: a text ending
        // in a lone 0xC3 stops here, before the loop reads past the end.
        if (i + urmatori >= text.size()) return false;
        for (std::size_t k = 1; k <= urmatori; ++k) {
            const unsigned char u = static_cast<unsigned char>(text[i + k]);
            if ((u & 0xC0) != 0x80) return false;
            cod = (cod << 6) | (u & 0x3Fu);
        }
        // Refuses overlong forms, values past the Unicode range and surrogates. For example C0 AF
        // decodes to 0x2F, below the 0x80 minimum of two bytes: a second spelling of the slash.
        if (cod < minim || cod > 0x10FFFF || (cod >= 0xD800 && cod <= 0xDFFF)) return false;
        i += urmatori + 1;
    }
    return true;
}

// Why Windows cannot create a file or folder of this name ("" when it can).
std::string MotivSegmentWindows(const std::string& segment) {
    // The cast matters where char is signed: bytes of 0x80 and up would be negative there, and
    // every accented letter would count as a control character.
    for (const char c : segment) {
        if (static_cast<unsigned char>(c) < 0x20 || std::string("<>\"|?*").find(c) != std::string::npos) {
            return "contine un caracter interzis pe Windows";
        }
    }
    if (!segment.empty() && (segment.back() == '.' || segment.back() == ' ') && segment != ".") {
        return "are un nume terminat cu punct sau spatiu, pe care Windows il taie";
    }
    // Only the part before the first dot counts, in lower case, because Windows reserves device
    // names whatever the extension: "NUL.tar.gz" gives "nul" and is refused.
    const std::string baza = lansator::LaLitereMici(segment.substr(0, segment.find('.')));
    static const char* const kRezervate[] = {"con", "prn", "aux", "nul"};
    for (const char* rezervat : kRezervate) {
        if (baza == rezervat) return "foloseste un nume de dispozitiv rezervat pe Windows";
    }
    // Exactly four characters with a digit from 1 to 9: "com1.txt" is refused, while "com0" and
    // "com10" pass.
    if (baza.size() == 4 && (IncepeCu(baza, "com") || IncepeCu(baza, "lpt")) && baza[3] >= '1' && baza[3] <= '9') {
        return "foloseste un nume de dispozitiv rezervat pe Windows";
    }
    return "";
}

}  // namespace

std::string MotivCaleNesigura(const std::string& cale) {
    // This call alone decides; the tests below only find words for a refusal already made. A path
    // it accepts never reaches them.
    if (lansator::EsteCaleSigura(cale)) return "";
    if (cale.empty()) return "cale goala";
    if (cale[0] == '/') return "incepe cu /";
    if (cale.find('\\') != std::string::npos) return "contine \\";
    if (cale.find('\0') != std::string::npos) return "contine un octet NUL";
    if (cale.find(':') != std::string::npos) return "contine : (unitate de disc sau flux)";
    // Two dots count only as a whole segment: "a/../b" matches, "a/..b" does not.
    if (cale == ".." || IncepeCu(cale, "../") || cale.find("/../") != std::string::npos || SeTermina(cale, "/..")) {
        return "contine segmentul ..";
    }
    if (SeTermina(cale, "/")) return "se termina cu /";
    if (cale == "." || IncepeCu(cale, "./") || cale.find("/./") != std::string::npos || SeTermina(cale, "/.") ||
        cale.find("//") != std::string::npos) {
        return "contine un segment . sau gol";
    }
    // On Windows letter case does not tell two names apart: the launcher refuses every case.
    const char* const kAltaScriere = " (pe Windows majusculele nu conteaza)";
    // The key is that of the whole path, so the launcher's names match only at the top of the
    // release, not inside a subfolder.
    const std::string cheie = lansator::CheieNumeWindows(cale);
    if (cheie == lansator::CheieNumeWindows("stare_descarcare.json")) {
        return std::string("este fisierul de stare al lansatorului") +
               (cale == "stare_descarcare.json" ? "" : kAltaScriere);
    }
    if (cheie == lansator::CheieNumeWindows(lansator::kNumeJurnalStare)) {
        return std::string("este jurnalul starii lansatorului") + (cale == lansator::kNumeJurnalStare ? "" : kAltaScriere);
    }
    if (cheie == lansator::CheieNumeWindows(lansator::kNumeBlocareDosar)) {
        return std::string("este blocarea dosarului, tinuta de lansator") +
               (cale == lansator::kNumeBlocareDosar ? "" : kAltaScriere);
    }
    for (const char* pastrat : {lansator::kNumeManifestPastrat, lansator::kNumeSemnaturaPastrata}) {
        if (cheie == lansator::CheieNumeWindows(pastrat))
            return std::string("este manifestul pastrat de lansator") + (cale == pastrat ? "" : kAltaScriere);
    }
    // Reached when the launcher refuses for a reason not spelled out above, so that a refusal
    // never comes back as an empty string, which callers read as accepted.
    return "refuzata de lansator";
}

std::string MotivRefuz(const std::string& cale) {
    std::string motiv = MotivCaleNesigura(cale);
    if (!motiv.empty()) return motiv;
    if (!EsteUtf8(cale)) return "numele nu este UTF-8";
    if (lansator::CheieNumeWindows(cale) == lansator::CheieNumeWindows("version.txt"))
        return "este fisierul de versiune scris de lansator";
    std::size_t inceput = 0;
    // Walks the segments between slashes. For "a/b" it takes 0 to 1, then 2 to 3, and stops with
    // inceput at 4; the min turns the npos of the last search into the end of the path.
    while (inceput <= cale.size()) {
        const std::size_t sfarsit = std::min(cale.find('/', inceput), cale.size());
        motiv = MotivSegmentWindows(cale.substr(inceput, sfarsit - inceput));
        if (!motiv.empty()) return motiv;
        inceput = sfarsit + 1;
    }
    return "";
}

std::vector<std::string> ColiziuniMajuscule(const std::vector<std::string>& cai) {
    // Points into cai, which must outlive the map. The first path with a key stays in it, so three
    // spellings of one name give two messages, both naming the first.
    std::map<std::string, const std::string*> vazute;
    std::vector<std::string> mesaje;
    for (const std::string& cale : cai) {
        const auto [pozitie, nou] = vazute.emplace(lansator::CheieNumeWindows(cale), &cale);
        if (!nou) mesaje.push_back(*pozitie->second + " si " + cale + ": difera doar prin majuscule");
    }
    return mesaje;
}

}  // namespace publicare
