#pragma once
// The detail of a failure as a code and its arguments, set where the failure happens, so that
// the window can word it in the player's language while the log and the console keep the
// engine's own text (TextDetaliu).
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace lansator {

enum class CodDetaliu : std::int32_t {
    Necunoscut = 0,     // a text without a code of its own, kept whole as the argument
    DigestGresit,       // path
    MarimeGresita,      // path, bytes received, bytes expected
    HttpPentru,         // status, address
    Http,               // status
    SpatiuInsuficient,  // volume, bytes missing, bytes needed, bytes free
    ManifestMaiVechi,
    ManifestNesemnat,
    SemnaturaGresita,
    ManifestIlizibil,   // the parser's own text, or a reason of the engine's
    GazdeEsuate,        // the last host's failure
    Anulat,
    ManifestDiferit,
    DosarPreluat,
    NuPotScrie,              // path
    NuPotDeschide,           // path
    NuPotCiti,               // path
    NuPotRedenumi,           // path, path, the system's message
    NuPotCreaDosarul,        // path, the system's message
    EroareRetea,             // path
    PreaMulteReporniri,      // path
    IntervalIncomplet,       // first byte, last byte, address
    HttpLaReluare,           // status
    ManifestFaraFisiere,
    CorpPreaMare,            // bytes
    ClientHttpNecreat,       // path and the reason
    TransferuriNepornite,    // the reason
    EroareNeasteptataCu,     // the reason
    EroareNeasteptata,
    FirNepornit,
    ExceptieNecunoscuta,
    WinHttpNepornit,
    UrlInvalid,              // address
    GazdaInvalida,           // host
    HttpLaContinuare,        // host, status
    ContentRangeNepotrivit,  // host, first byte asked, what the host answered
    EroareWinHttp,           // host, the call, the system's code
    LegaturaInDosar,         // path under the game folder
    FolositDeAltProgram,     // before FolositDe, whose form it would match
    FolositDe,               // the programs holding the file, ", " between them
};
inline constexpr std::int32_t NumarCoduriDetaliu = 40;

struct DetaliuEroare {
    CodDetaliu cod = CodDetaliu::Necunoscut;
    std::vector<std::string> argumente;
    // The entry the failure is about, shown before the reason; empty when there is none.
    std::string intrare;
    // The detail of the argument marked "{r}", when the code has one and it is known; its text
    // is that argument.
    std::vector<DetaliuEroare> motiv;

    // No failure: neither a code nor a text.
    bool Gol() const { return cod == CodDetaliu::Necunoscut && argumente.empty(); }
};

bool operator==(const DetaliuEroare& a, const DetaliuEroare& b);
inline bool operator!=(const DetaliuEroare& a, const DetaliuEroare& b) { return !(a == b); }
// Its code and TextDetaliu, for the messages of checks.
std::ostream& operator<<(std::ostream& flux, const DetaliuEroare& detaliu);

// A code with its arguments, as its form orders them.
DetaliuEroare Detaliu(CodDetaliu cod, std::vector<std::string> argumente = {});
// A text that has no code: Necunoscut, the text its argument; no detail for an empty text.
DetaliuEroare DetaliuText(std::string text);
// A code whose one argument is a reason of the engine's ("{r}"): motiv's text, and motiv kept.
DetaliuEroare DetaliuCuMotiv(CodDetaliu cod, DetaliuEroare motiv);
// detaliu about the given entry.
DetaliuEroare PeIntrare(std::string intrare, DetaliuEroare detaliu);

// The engine's text of the detail: its form with the arguments in place, after "intrare -- "
// when it names an entry.
std::string TextDetaliu(const DetaliuEroare& detaliu);

// The engine's wording of each code, "{}" where an argument goes; an argument marked "{n}" is a
// whole number, "{h}" a host (no spaces), "{r}" a reason of the engine's own that may have a
// code of its own.
const char* FormaMotorului(CodDetaliu cod);

// True when argument k of the code is marked "{r}": a reason the window words in its turn.
bool ArgumentulEsteMotiv(CodDetaliu cod, std::size_t k);

}  // namespace lansator
