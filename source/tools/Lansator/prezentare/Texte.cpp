/*
 * Holds the wording of the interface and of the error details in Romanian and English, and picks
 * or builds the text for a given language. Interface texts and stage titles are plain lookups in a
 * table. Error details are forms with numbered placeholders: MotivDetaliu fills a form, first
 * wording any nested reason through TextDetaliu, which calls MotivDetaliu in turn and puts the
 * entry's name in front. In both tables a language value of 1 means English and any other value
 * falls back to Romanian.
 */
#include "prezentare/Texte.h"

#include <vector>

namespace {

// Row r, language l at 2 * r + l; Romanian first.
const wchar_t* const texte[2 * NumarTexte] = {
    L"versiunea", L"version",
    L"NOUTĂȚI", L"NEWS",
    L"Noutățile se încarcă…", L"Loading news…",
    L"SERVER", L"SERVER",
    L"Online", L"Online",
    L"Offline", L"Offline",
    L"Se verifică…", L"Checking…",
    L"în joc", L"in game",
    L"liber", L"free",
    L"aglomerat", L"busy",
    L"plin", L"full",
    L"SITE", L"SITE",
    L"DISCORD", L"DISCORD",
    L"CONT", L"ACCOUNT",
    L"JOACĂ", L"PLAY",
    L"REÎNCEARCĂ", L"RETRY",
    L"Pauză", L"Pause",
    L"Reia", L"Resume",
    L"Repară", L"Repair",
    L"Setări", L"Settings",
    L"Se pregătește…", L"Preparing…",
    L"Se contactează serverul…", L"Contacting the server…",
    L"Se verifică fișierele", L"Checking files",
    L"Se repară: verific toate fișierele", L"Repairing: checking every file",
    L"Se descarcă actualizarea", L"Downloading update",
    L"Se descarcă un lansator nou", L"Downloading a new launcher",
    L"Descărcare în pauză", L"Download paused",
    L"Gata de joc", L"Ready to play",
    L"Fără conexiune: jocul e deja instalat", L"Offline: the game is already installed",
    L"Tavorin2 rulează deja", L"Tavorin2 is already running",
    L"Actualizarea a eșuat", L"Update failed",
    L"fișiere", L"files",
    L"încă %d s", L"%d s left",
    L"încă %d min", L"%d min left",
    L"încă %d h %d min", L"%d h %d min left",
    L",", L".",
    L"totul e la zi", L"everything is up to date",
    L"Nu găsesc Tavorin2.exe lângă lansator.", L"Tavorin2.exe is missing next to the launcher.",
    L"Nu pot porni Tavorin2.exe.", L"Could not start Tavorin2.exe.",
    L"Nu găsesc config.exe în dosarul jocului.", L"config.exe is missing from the game folder.",
    L"Jocul pornește după ce se termină actualizarea.", L"The game starts once the update is finished.",
    L"Serverul de actualizări nu răspunde.", L"The update server is not responding.",
    L"Un fișier n-a putut fi adus:", L"A file could not be downloaded:",
    L"și încă %d", L"and %d more",
    L"(instalat %ls)", L"(installed %ls)",
};

// Code c, language l at 2 * c + l; the words of the engine's own texts, Romanian first.
const char* const texteDetaliu[2 * lansator::NumarCoduriDetaliu] = {
    "", "",
    "sha256 greșit la {0}", "wrong sha256 for {0}",
    "mărime greșită la {0}: {1} != {2}", "wrong size for {0}: {1} bytes instead of {2}",
    "HTTP {0} pentru {1}", "HTTP {0} for {1}",
    "HTTP {0}", "HTTP {0}",
    "spațiu insuficient pe discul {0}, lipsesc {1} octeți (necesari {2}, liberi {3})",
    "not enough space on disk {0}, {1} bytes missing ({2} needed, {3} free)",
    "manifest mai vechi decât cel instalat", "the manifest is older than the installed one",
    "manifest nesemnat", "unsigned manifest",
    "semnătura manifestului nu se potrivește", "the manifest's signature does not match",
    "manifest ilizibil: {0}", "unreadable manifest: {0}",
    "toate gazdele au eșuat; ultima: {0}", "every host failed; the last: {0}",
    "anulat", "cancelled",
    "manifest diferit sub același număr", "a different manifest under the same serial",
    "alt proces a preluat dosarul jocului", "another process took over the game folder",
    "nu pot scrie în {0}", "cannot write to {0}",
    "nu pot deschide {0}", "cannot open {0}",
    "nu pot citi {0}", "cannot read {0}",
    "nu pot redenumi {0} -> {1}: {2}", "cannot rename {0} to {1}: {2}",
    "nu pot crea directorul pentru {0}: {1}", "cannot create the folder for {0}: {1}",
    "eroare de rețea la {0}", "network error at {0}",
    "prea multe reporniri de Range pentru {0}", "too many Range restarts for {0}",
    "interval incomplet {0}-{1} pentru {2}", "incomplete range {0}-{1} for {2}",
    "HTTP {0} la reluarea după pauză", "HTTP {0} when resuming after a pause",
    "manifestul nu conține \"fisiere\"", "the manifest has no \"fisiere\"",
    "corpul depășește {0} octeți", "the body exceeds {0} bytes",
    "nu pot crea clientul HTTP pentru {0}", "cannot create the HTTP client for {0}",
    "nu pot porni transferurile: {0}", "cannot start the transfers: {0}",
    "eroare neașteptată: {0}", "unexpected error: {0}",
    "eroare neașteptată", "unexpected error",
    "firul rulării nu a pornit", "the run's thread did not start",
    "excepție necunoscută", "unknown exception",
    "WinHttpOpen a eșuat la pornire", "WinHttpOpen failed at start-up",
    "URL invalid: {0}", "invalid URL: {0}",
    "{0}: gazdă invalidă", "{0}: invalid host",
    "{0}: HTTP {1} la continuarea transferului", "{0}: HTTP {1} when continuing the transfer",
    "{0}: Content-Range nepotrivit la {1}: {2}", "{0}: mismatched Content-Range at {1}: {2}",
    "{0}: {1} (eroare {2})", "{0}: {1} (error {2})",
    "legătură în dosarul jocului: {0}", "a link inside the game folder: {0}",
    "folosit de alt program", "in use by another program",
    "folosit de {0}", "in use by {0}",
};

// "{k}" takes argument k; a missing argument leaves the placeholder as it is.
std::string Completeaza(const char* forma, const std::vector<std::string>& argumente) {
    // One pass over the form: inserted arguments are not scanned again, so braces inside a file
    // name stay as they are. "HTTP {0} for {1}" with "404" and "a.pak" becomes "HTTP 404 for
    // a.pak".
    std::string rezultat;
    for (const char* c = forma; *c != '\0'; ++c) {
        // Only a single digit is understood, so a form can use {0} to {9}. The tests run left to
        // right and stop at the first mismatch, which keeps them from reading past the terminator.
        if (c[0] == '{' && c[1] >= '0' && c[1] <= '9' && c[2] == '}') {
            const auto k = static_cast<std::size_t>(c[1] - '0');
            if (k < argumente.size()) {
                rezultat += argumente[k];
                // Skips the digit and the closing brace together with the loop's own step over the
                // opening one.
                c += 2;
                continue;
            }
        }
        rezultat += *c;
    }
    return rezultat;
}

}  // namespace

// The unfilled form for a code, as a pointer to a literal that lives as long as the program and
// must not be freed.
const char* FormaDetaliu(lansator::CodDetaliu cod, std::int32_t limba) {
    const auto i = static_cast<std::int32_t>(cod);
    // The value is checked before it is used as an index, so a code outside the table gives an
    // empty form.
    if (i < 0 || i >= lansator::NumarCoduriDetaliu) return "";
    // Code 3 in English reads element 2 * 3 + 1 = 7, "HTTP {0} for {1}". The rows must therefore
    // stay in the order of the CodDetaliu values.
    return texteDetaliu[2 * i + (limba == 1 ? 1 : 0)];
}

// The reason alone, without the entry it concerns; empty for Necunoscut.
std::string MotivDetaliu(const lansator::DetaliuEroare& detaliu, std::int32_t limba) {
    if (detaliu.cod == lansator::CodDetaliu::Necunoscut) return std::string();
    // A copy, because nested reasons replace some arguments below while detaliu stays untouched.
    std::vector<std::string> argumente = detaliu.argumente;
    // A reason inside the reason (the last host's failure) is worded in its turn when known.
    for (std::size_t k = 0; k < argumente.size() && !detaliu.motiv.empty(); ++k) {
        // Only the first element of motiv is used; the loop condition has already made sure that
        // there is one.
        const lansator::DetaliuEroare& interior = detaliu.motiv.front();
        // An inner reason with an unknown code is not worded, and the argument keeps the text it
        // came with. Otherwise an inner "HTTP {0}" with 503, placed in a form such as "every host
        // failed; the last: {0}", reads "every host failed; the last: HTTP 503". The recursion
        // goes one level deeper into motiv each time and ends at a detail that has none.
        if (lansator::ArgumentulEsteMotiv(detaliu.cod, k) && interior.cod != lansator::CodDetaliu::Necunoscut)
            argumente[k] = TextDetaliu(interior, limba);
    }
    return Completeaza(FormaDetaliu(detaliu.cod, limba), argumente);
}

// The full sentence for one error. Entry "a.pak" with the reason "HTTP 404" gives "a.pak -- HTTP
// 404"; without an entry the reason stands alone, with no separator.
std::string TextDetaliu(const lansator::DetaliuEroare& detaliu, std::int32_t limba) {
    if (detaliu.cod == lansator::CodDetaliu::Necunoscut) return std::string();
    const std::string motiv = MotivDetaliu(detaliu, limba);
    return detaliu.intrare.empty() ? motiv : detaliu.intrare + " -- " + motiv;
}

std::string DetaliuAfisat(const StareAfisata& stare) {
    // Without a known code there is no form to fill, so the recorded text is shown as it is,
    // whatever the chosen language.
    if (stare.detaliuEroare.cod == lansator::CodDetaliu::Necunoscut) return stare.textEroare;
    return TextDetaliu(stare.detaliuEroare, stare.limba);
}

// The id is used as a row number without a range check, so it must be below NumarTexte, and the
// IdText values must follow the order of the rows in texte. Row 14 in English is element 29,
// "PLAY". The result points to a literal and must not be freed.
const wchar_t* TextInterfata(IdText id, std::int32_t limba) {
    return texte[2 * static_cast<int>(id) + (limba == 1 ? 1 : 0)];
}

// The title for each stage. The switch has no default, so a compiler that warns about unhandled
// enum values can point out a stage added without a text.
IdText TextEtapei(Etapa etapa) {
    switch (etapa) {
        case Etapa::Pregatire: return TextSePregateste;
        case Etapa::Conectare: return TextSeContacteaza;
        case Etapa::Verificare: return TextSeVerificaFisierele;
        case Etapa::Reparare: return TextSeRepara;
        case Etapa::Descarcare: return TextSeDescarcaActualizarea;
        case Etapa::DescarcareLansator: return TextSeDescarcaLansator;
        case Etapa::Gata: return TextGataDeJoc;
        case Etapa::FaraConexiune: return TextFaraConexiune;
        case Etapa::JocPornit: return TextJoculRuleaza;
        case Etapa::Eroare: return TextActualizareEsuata;
    }
    // Reached only by a value outside the cases above; it reads as the preparing stage, so the
    // caller still gets a valid row.
    return TextSePregateste;
}
