#pragma once
// The detail of a failure as a code and its arguments, so that the window can word it in the
// player's language while the log and the console keep the engine's own text.
#include <cstdint>
#include <string>
#include <vector>

namespace lansator {

enum class CodDetaliu : std::int32_t {
    Necunoscut = 0,     // shown as the engine wrote it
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
};

bool operator==(const DetaliuEroare& a, const DetaliuEroare& b);
inline bool operator!=(const DetaliuEroare& a, const DetaliuEroare& b) { return !(a == b); }

// The engine's text of a failure as a record: "cale -- motiv" names the entry, and a reason in
// one of the engine's known forms gets its code. Anything else is Necunoscut, and the caller
// shows the text itself.
DetaliuEroare DetaliuDinText(const std::string& text);

// The engine's text of the detail: its form with the arguments in place, after "intrare -- "
// when it names an entry. What DetaliuDinText reads back as the same record.
std::string TextDetaliu(const DetaliuEroare& detaliu);

// The engine's wording of each code, "{}" where an argument goes; an argument marked "{n}" is a
// whole number, "{h}" a host (no spaces), "{r}" a reason of the engine's own that may have a
// code of its own. Shared by the recognition and its tests.
const char* FormaMotorului(CodDetaliu cod);

// True when argument k of the code is marked "{r}": a reason the window words in its turn.
bool ArgumentulEsteMotiv(CodDetaliu cod, std::size_t k);

}  // namespace lansator
