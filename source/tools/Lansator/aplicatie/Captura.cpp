/*
 * Renders one launcher frame to a PNG with no window and no synchronisation run. RuleazaCaptura
 * settles the language, starts the graphics, fills a StareAfisata with either fixed demonstration
 * values or one live query of the server, and passes it to Randeaza. The exit code tells a failed
 * graphics start from a picture that could not be made or saved.
 */
#include "aplicatie/Captura.h"

#include <string>

#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/Joc.h"
#include "aplicatie/Scara.h"
#include "aplicatie/Setari.h"
#include "aplicatie/StareFereastra.h"
#include "rulare/DocumenteServer.h"
#include "transport/winhttp/WinHttpImpl.h"
#include "interfata/RandareBitmap.h"
#include "interfata/ResurseGrafice.h"

void ScrieStareaDemo(StareAfisata& stare) {
    stare.etapa = Etapa::Descarcare;
    stare.ocupat = 1;
    stare.areConfig = 1;
    stare.progresNedeterminat = 0;
    stare.procent = 62;
    stare.elementCurent = "pack/monster2";
    stare.alteInZbor = 3;
    // These agree with the 62 % above: 412 MiB of 660 MiB is 62.4 %, and the speed below is 14.2
    // MiB/s. Change them together.
    stare.octetiFacuti = 432013312;
    stare.octetiTotal = 692060160;
    stare.viteza = 14889779.2;
    stare.stareIncarcata = 1;
    stare.serverOnline = 1;
    stare.jucatori = 0;
    stare.canale = {{"Canal 1", 0.08f}, {"Canal 2", 0.0f}, {"Canal 3", 0.0f}, {"Canal 4", 0.0f}};
    // The dash's bytes end their own literal because a hexadecimal escape swallows each hex digit
    // after it, and the C of "CH4" is one.
    stare.noutati = {
        {"07 NOI", "Inelul de Teleportare", "Hartă interactivă pentru Capitolul I, cu limită de nivel pe regiuni.",
         "07 NOV", "Teleport Ring", "Interactive map for Chapter I, with level limits per region."},
        {"06 NOI", "Sunet pe telefon și iPhone", "Muzica și efectele merg acum pe toate platformele.", "06 NOV",
         "Sound on Android and iPhone", "Music and sound effects now work on every platform."},
        {"05 NOI", "Patru canale deschise", "CH1\xE2\x80\x93" "CH4 pornite pentru testul echipei.", "05 NOV",
         "Four channels open", "CH1\xE2\x80\x93" "CH4 are up for the team test."},
    };
    stare.noutatiIncarcate = 1;
}

namespace {

void ScrieStareaVie(StareFereastra& stare, const ConfigurareRulare& configurare) {
    lansator::WinHttpImpl http(configurare.gazde);
    lansator::StareLansator server;
    lansator::InterogheazaServerul(http, configurare.urlBaza, server);
    // server is a local, so the pointer is lent for the copy alone and cleared before it dangles.
    stare.stare = &server;
    CopiazaStareaAfisata(stare);
    stare.stare = nullptr;
    stare.afisata.etapa = Etapa::Pregatire;
    stare.afisata.areConfig = ExistaConfigurarea() ? 1 : 0;
}

int Randeaza(const OptiuniLansator& optiuni, const StareAfisata& afisata) {
    const int latime = Pixeli(kLatimeDesign, optiuni.scara);
    const int inaltime = Pixeli(kInaltimeDesign, optiuni.scara);
    CacheCadru cache;
    const BitmapGdi imagine = RandeazaInBitmap(latime, inaltime, optiuni.scara, afisata, cache);
    if (imagine.Get() == nullptr) return CapturaNesalvata;
    std::string eroare;
    return SalveazaPng(imagine.Get(), optiuni.captura, eroare) ? CapturaScrisa : CapturaNesalvata;
}

}  // namespace

int RuleazaCaptura(HINSTANCE instanta, const OptiuniLansator& optiuni, const ConfigurareRulare& configurare,
                   bool (*pornireGrafica)(HINSTANCE)) {
    const int limba = optiuni.limba >= 0 ? optiuni.limba : CitesteLimbaSalvata();
    if (!pornireGrafica(instanta)) return CapturaFaraGrafica;
    StareFereastra stare;
    if (optiuni.demo)
        ScrieStareaDemo(stare.afisata);
    else
        ScrieStareaVie(stare, configurare);
    stare.afisata.limba = limba;
    // The bitmap and the frame cache live inside Randeaza, so they are released before GDI+ stops.
    const int rezultat = Randeaza(optiuni, stare.afisata);
    OpresteGrafica();
    return rezultat;
}
