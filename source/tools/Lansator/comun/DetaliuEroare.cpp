#include "comun/DetaliuEroare.h"

#include <cctype>
#include <tuple>

namespace lansator {
namespace {

// The engine's texts (sincronizare/, transport/, rulare/, aplicatie/ManifestSemnat); the tests
// produce each through the code that writes it where a portable test can.
const char* const forme[NumarCoduriDetaliu] = {
    "",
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
    // A host's failure, as the WinHTTP client names it: "host: reason". The host has no
    // spaces, so an entry's "cale -- " never passes for one.
    "{h}: gazda invalida",
    "{h}: HTTP {n} la continuarea transferului",
    "{h}: Content-Range nepotrivit la {n}: {}",
    "{h}: {} (eroare {n})",
    "legatura in dosarul jocului: {}",
    "folosit de alt program",
    "folosit de {}",
};

// The character an argument's mark allows at each of its places.
bool Permis(char marca, char c) {
    if (marca == 'n') return std::isdigit(static_cast<unsigned char>(c)) != 0;
    if (marca == 'h') return c != ' ';
    return true;
}

// Length of the argument mark at forma[f] ("{}", "{n}", "{h}", "{r}"); 0 where there is none.
std::size_t Marca(const std::string& forma, std::size_t f) {
    if (forma.compare(f, 2, "{}") == 0) return 2;
    if (f + 2 < forma.size() && forma[f] == '{' && forma[f + 2] == '}' &&
        (forma[f + 1] == 'n' || forma[f + 1] == 'h' || forma[f + 1] == 'r'))
        return 3;
    return 0;
}

// Matches forma from position f against text from position t, trying every length of each
// free argument; the forms are short and have at most four arguments.
bool Potriveste(const std::string& forma, std::size_t f, const std::string& text, std::size_t t,
                std::vector<std::string>& argumente) {
    if (f == forma.size()) return t == text.size();
    if (const std::size_t marca = Marca(forma, f)) {
        const char fel = marca == 3 ? forma[f + 1] : '\0';
        const std::size_t dupa = f + marca;
        for (std::size_t lungime = 1; t + lungime <= text.size(); ++lungime) {
            if (!Permis(fel, text[t + lungime - 1])) break;
            std::string argument = text.substr(t, lungime);
            argumente.push_back(std::move(argument));
            if (Potriveste(forma, dupa, text, t + lungime, argumente)) return true;
            argumente.pop_back();
        }
        return false;
    }
    return t < text.size() && forma[f] == text[t] && Potriveste(forma, f + 1, text, t + 1, argumente);
}

DetaliuEroare Motiv(const std::string& text) {
    DetaliuEroare detaliu;
    for (std::int32_t cod = 1; cod < NumarCoduriDetaliu; ++cod) {
        std::vector<std::string> argumente;
        if (Potriveste(forme[cod], 0, text, 0, argumente)) {
            detaliu.cod = static_cast<CodDetaliu>(cod);
            detaliu.argumente = std::move(argumente);
            return detaliu;
        }
    }
    return detaliu;
}

}  // namespace

bool operator==(const DetaliuEroare& a, const DetaliuEroare& b) {
    return std::tie(a.cod, a.argumente, a.intrare) == std::tie(b.cod, b.argumente, b.intrare);
}

DetaliuEroare DetaliuDinText(const std::string& text) {
    // A failed entry reads "cale -- motiv". The reasons never hold " -- ", but paths may, in the
    // entry and in the reason's arguments: every place it splits is tried.
    static const std::string separator = " -- ";
    DetaliuEroare detaliu = Motiv(text);
    for (std::size_t loc = text.find(separator); detaliu.cod == CodDetaliu::Necunoscut && loc != std::string::npos;
         loc = text.find(separator, loc + 1)) {
        detaliu = Motiv(text.substr(loc + separator.size()));
        if (detaliu.cod != CodDetaliu::Necunoscut) detaliu.intrare = text.substr(0, loc);
    }
    return detaliu;
}

std::string TextDetaliu(const DetaliuEroare& detaliu) {
    const std::string forma = FormaMotorului(detaliu.cod);
    std::string text = detaliu.intrare.empty() ? std::string() : detaliu.intrare + " -- ";
    std::size_t argument = 0;
    for (std::size_t f = 0; f < forma.size(); ++f) {
        const std::size_t marca = Marca(forma, f);
        if (marca == 0) {
            text += forma[f];
            continue;
        }
        if (argument < detaliu.argumente.size()) text += detaliu.argumente[argument];
        ++argument;
        f += marca - 1;
    }
    return text;
}

const char* FormaMotorului(CodDetaliu cod) {
    const auto i = static_cast<std::int32_t>(cod);
    return i >= 0 && i < NumarCoduriDetaliu ? forme[i] : "";
}

bool ArgumentulEsteMotiv(CodDetaliu cod, std::size_t k) {
    const std::string forma = FormaMotorului(cod);
    std::size_t argument = 0;
    for (std::size_t f = 0; f < forma.size(); ++f) {
        const std::size_t marca = Marca(forma, f);
        if (marca == 0) continue;
        if (argument++ == k) return marca == 3 && forma[f + 1] == 'r';
        f += marca - 1;
    }
    return false;
}

}  // namespace lansator
