/*
 * Turns a failure code and its arguments into the engine's text through one table of forms indexed
 * by the code's number, so the table must keep the order of the enum. The builders only fill a
 * DetaliuEroare; TextDetaliu reads it back, fetching the form through FormaMotorului and replacing
 * the marks that Marca finds, left to right. ArgumentulEsteMotiv walks a form the same way, so
 * both count arguments alike.
 */
#include "comun/DetaliuEroare.h"

#include <ostream>
#include <tuple>

namespace lansator {
namespace {

// The engine's texts; the tests produce each through the code that fails where a portable test
// can.
const char* const forme[NumarCoduriDetaliu] = {
    "{}",
    "sha256 gresit la {}",
    "marime gresita la {}: {n} != {n}",
    "HTTP {n} pentru {}",
    "HTTP {n}",
    "spatiu insuficient pe discul {}, lipsesc {n} octeti (necesari {n}, liberi {n})",
    "manifest mai vechi decat cel instalat",
    "manifest nesemnat",
    "semnatura manifestului nu se potriveste",
    "manifest ilizibil: {r}",
    "toate gazdele au esuat; ultima: {r}",
    "anulat",
    "manifest diferit sub acelasi numar",
    "alt proces a preluat dosarul jocului",
    "nu pot scrie in {}",
    "nu pot deschide {}",
    "nu pot citi {}",
    "nu pot redenumi {} -> {}: {}",
    "nu pot crea directorul pentru {}: {}",
    "eroare de retea la {}",
    "prea multe reporniri de Range pentru {}",
    "interval incomplet {n}-{n} pentru {}",
    "HTTP {n} la reluarea dupa pauza",
    "manifestul nu contine \"fisiere\"",
    "corpul depaseste {n} octeti",
    "nu pot crea clientul HTTP pentru {}",
    "nu pot porni transferurile: {}",
    "eroare neasteptata: {}",
    "eroare neasteptata",
    "firul rularii nu a pornit",
    "exceptie necunoscuta",
    "WinHttpOpen a esuat la pornire",
    "URL invalid: {}",
    // A host's failure, as the WinHTTP client names it: "host: reason".
    "{h}: gazda invalida",
    "{h}: HTTP {n} la continuarea transferului",
    "{h}: Content-Range nepotrivit la {n}: {}",
    "{h}: {} (eroare {n})",
    "legatura in dosarul jocului: {}",
    "folosit de alt program",
    "folosit de {}",
};

// Length of the argument mark at forma[f] ("{}", "{n}", "{h}", "{r}"); 0 where there is none.
std::size_t Marca(const std::string& forma, std::size_t f) {
    // Near the end of forma, compare looks at the one character left and finds no match, so a lone
    // "{" is ordinary text.
    if (forma.compare(f, 2, "{}") == 0) return 2;
    // The bound on f + 2 keeps both reads inside the form; a brace followed by another letter is
    // not a mark and is copied as it stands.
    if (f + 2 < forma.size() && forma[f] == '{' && forma[f + 2] == '}' &&
        (forma[f + 1] == 'n' || forma[f + 1] == 'h' || forma[f + 1] == 'r'))
        return 3;
    return 0;
}

}  // namespace

bool operator==(const DetaliuEroare& a, const DetaliuEroare& b) {
    // The vector of reasons is compared too, which brings this operator back for each nested
    // detail: equal texts with different reasons are not equal.
    return std::tie(a.cod, a.argumente, a.intrare, a.motiv) == std::tie(b.cod, b.argumente, b.intrare, b.motiv);
}

std::ostream& operator<<(std::ostream& flux, const DetaliuEroare& detaliu) {
    // Http with the argument "404" prints "cod 4: HTTP 404".
    return flux << "cod " << static_cast<std::int32_t>(detaliu.cod) << ": " << TextDetaliu(detaliu);
}

DetaliuEroare Detaliu(CodDetaliu cod, std::vector<std::string> argumente) {
    DetaliuEroare detaliu;
    detaliu.cod = cod;
    detaliu.argumente = std::move(argumente);
    return detaliu;
}

DetaliuEroare DetaliuText(std::string text) {
    if (text.empty()) return DetaliuEroare();
    return Detaliu(CodDetaliu::Necunoscut, {std::move(text)});
}

DetaliuEroare DetaliuCuMotiv(CodDetaliu cod, DetaliuEroare motiv) {
    // The text is taken before motiv is moved from, so the order of these two steps matters. It
    // includes the reason's own entry prefix when it has one.
    DetaliuEroare detaliu = Detaliu(cod, {TextDetaliu(motiv)});
    detaliu.motiv.push_back(std::move(motiv));
    return detaliu;
}

DetaliuEroare PeIntrare(std::string intrare, DetaliuEroare detaliu) {
    // Replaces an entry set earlier; entries do not add up.
    detaliu.intrare = std::move(intrare);
    return detaliu;
}

std::string TextDetaliu(const DetaliuEroare& detaliu) {
    const std::string forma = FormaMotorului(detaliu.cod);
    std::string text = detaliu.intrare.empty() ? std::string() : detaliu.intrare + " -- ";
    std::size_t argument = 0;
    // MarimeGresita with "a.bin", "10", "12" becomes "marime gresita la a.bin: 10 != 12". Only the
    // form is scanned, so braces inside an argument are never taken for marks.
    for (std::size_t f = 0; f < forma.size(); ++f) {
        const std::size_t marca = Marca(forma, f);
        if (marca == 0) {
            text += forma[f];
            continue;
        }
        // A missing argument leaves its place empty, and arguments beyond the form's marks are
        // ignored.
        if (argument < detaliu.argumente.size()) text += detaliu.argumente[argument];
        ++argument;
        // The loop's own increment steps over the mark's last character.
        f += marca - 1;
    }
    return text;
}

const char* FormaMotorului(CodDetaliu cod) {
    const auto i = static_cast<std::int32_t>(cod);
    // A number outside the table gives an empty text rather than null, since callers build a
    // std::string from the result.
    return i >= 0 && i < NumarCoduriDetaliu ? forme[i] : "";
}

bool ArgumentulEsteMotiv(CodDetaliu cod, std::size_t k) {
    const std::string forma = FormaMotorului(cod);
    std::size_t argument = 0;
    for (std::size_t f = 0; f < forma.size(); ++f) {
        const std::size_t marca = Marca(forma, f);
        if (marca == 0) continue;
        // Marks are counted from 0 whatever their letter: GazdeEsuate is true for k = 0, while the
        // third mark of NuPotRedenumi is a plain "{}" and gives false.
        if (argument++ == k) return marca == 3 && forma[f + 1] == 'r';
        f += marca - 1;
    }
    return false;
}

}  // namespace lansator
