/*
 * Builds fixed sample states of the launcher window for code that draws it, such as the panel
 * tests. Baza sets the language, the config flag and the server data, and the download, finished
 * and file-error states start from it. The remaining ones derive from those: paused from download,
 * offline from finished, digest and disk space from the file error. A value changed in one state
 * therefore reaches the states built on it. Results are returned by value, so a caller may alter
 * its copy freely.
 */
#include "interfata/StariExemplu.h"

namespace {

// Server status and news as the poller would have them.
void CompleteazaServerul(StareAfisata& s) {
    s.stareIncarcata = 1;
    s.serverOnline = 1;
    s.jucatori = 312;
    s.canale = {{"Canal 1", 0.08f}, {"Canal 2", 0.55f}, {"Canal 3", 0.92f}, {"Canal 4", 0.0f}};
    s.noutatiIncarcate = 1;
    // An item holds date, title and body in Romanian, then the same three in English.
    s.noutati = {
        {"07 NOI", "Inelul de Teleportare", "Hartă interactivă pentru Capitolul I, cu limită de nivel pe regiuni.",
         "07 NOV", "Teleport Ring", "Interactive map for Chapter I, with level limits per region."},
        {"06 NOI", "Sunet pe telefon și iPhone", "Muzica și efectele merg acum pe toate platformele.", "06 NOV",
         "Sound on Android and iPhone", "Music and sound effects now work on every platform."},
        {"05 NOI", "Patru canale deschise", "CH1–CH4 pornite pentru testul echipei.", "05 NOV",
         "Four channels open", "CH1–CH4 are up for the team test."},
    };
}

StareAfisata Baza(int limba) {
    StareAfisata s;
    s.limba = limba;
    s.areConfig = 1;
    CompleteazaServerul(s);
    return s;
}

// Stages 6, 7 and 8 come with a full percentage and nothing running.
StareAfisata Incheiata(int limba, Etapa etapa) {
    StareAfisata s = Baza(limba);
    s.etapa = etapa;
    s.procent = 100;
    s.progresNedeterminat = 0;
    return s;
}

}  // namespace

StareAfisata StareDescarcare(int limba) {
    StareAfisata s = Baza(limba);
    s.etapa = Etapa::Descarcare;
    s.ocupat = 1;
    s.progresNedeterminat = 0;
    // The progress figures agree with each other: 412 of 660 MB is 62 percent, and at 14.2 MB/s
    // the rest takes about 18 seconds. Change them together.
    s.procent = 62;
    s.elementCurent = "pack/monster2.epk";
    s.octetiFacuti = 432013312;
    s.octetiTotal = 692060160;
    s.viteza = 14889779.2;
    s.fisierCurent = 14;
    s.fisiereTotal = 31;
    return s;
}

StareAfisata StareGata(int limba) { return Incheiata(limba, Etapa::Gata); }

StareAfisata StareFaraConexiune(int limba) {
    StareAfisata s = Incheiata(limba, Etapa::FaraConexiune);
    // Undoes what Baza filled in. serverOnline stays 1, which the status dot ignores while
    // stareIncarcata is 0.
    s.stareIncarcata = 0;
    s.canale.clear();
    s.noutatiIncarcate = 0;
    s.noutati.clear();
    return s;
}

StareAfisata StareEroareFisier(int limba) {
    StareAfisata s = Baza(limba);
    s.etapa = Etapa::Eroare;
    // The bar stops at the point of failure instead of going to 100 as in Incheiata.
    s.procent = 41;
    s.progresNedeterminat = 0;
    s.tipEroare = FisierNeadus;
    s.textEroare =
        "pack/regiuni/capitolul_1/harta_interactiva/texturi_inalta_rezolutie/munti_de_nord.epk: HTTP 404";
    return s;
}

StareAfisata StareEroareDigest(int limba) {
    StareAfisata s = StareEroareFisier(limba);
    s.detaliuEroare = lansator::PeIntrare(
        "pack/monster2.epk", lansator::Detaliu(lansator::CodDetaliu::DigestGresit, {"pack/monster2.epk"}));
    // The text is made from the detail set just above, so the order matters; it replaces the HTTP
    // message inherited from the file error.
    s.textEroare = lansator::TextDetaliu(s.detaliuEroare);
    return s;
}

StareAfisata StareEroareSpatiu(int limba) {
    StareAfisata s = StareEroareFisier(limba);
    s.procent = 0;
    // The last number is the second less the first: 660 MB - 205 MB = 455 MB. Keep the three in
    // step when changing one.
    s.detaliuEroare = lansator::PeIntrare(
        "C:\\Jocuri\\Tavorin2", lansator::Detaliu(lansator::CodDetaliu::SpatiuInsuficient,
                                                  {"C:", "214958080", "692060160", "477102080"}));
    s.textEroare = lansator::TextDetaliu(s.detaliuEroare);
    return s;
}

StareAfisata StarePauza(int limba) {
    StareAfisata s = StareDescarcare(limba);
    // Work still counts as running, since ocupat stays 1 and the progress figures are those of the
    // download.
    s.inPauza = 1;
    return s;
}
