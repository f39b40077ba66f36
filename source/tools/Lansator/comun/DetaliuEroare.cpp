#include "comun/DetaliuEroare.h"

#include <cctype>
#include <tuple>

namespace lansator {
namespace {

// The engine's texts (sincronizare/, transport/, aplicatie/ManifestSemnat); the tests produce
// each through the code that writes it.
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
    "manifest ilizibil: {}",
    "toate gazdele au esuat; ultima: {}",
    "anulat",
    "manifest diferit sub acelasi numar",
    "alt proces a preluat dosarul jocului",
    "legatura in dosarul jocului: {}",
};

bool Numar(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Matches forma from position f against text from position t, trying every length of each
// free argument; the forms are short and have at most four arguments.
bool Potriveste(const std::string& forma, std::size_t f, const std::string& text, std::size_t t,
                std::vector<std::string>& argumente) {
    if (f == forma.size()) return t == text.size();
    if (forma.compare(f, 2, "{}") == 0 || forma.compare(f, 3, "{n}") == 0) {
        const bool numar = forma[f + 1] == 'n';
        const std::size_t dupa = f + (numar ? 3 : 2);
        for (std::size_t lungime = 1; t + lungime <= text.size(); ++lungime) {
            std::string argument = text.substr(t, lungime);
            if (numar && !Numar(argument)) break;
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

const char* FormaMotorului(CodDetaliu cod) {
    const auto i = static_cast<std::int32_t>(cod);
    return i >= 0 && i < NumarCoduriDetaliu ? forme[i] : "";
}

}  // namespace lansator
