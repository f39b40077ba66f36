// Writes PNG pictures of the window in chosen states into a folder, for people to look at:
// imagini_fereastra DOSAR
#include <cstdio>
#include <string>

#include "interfata/RandareBitmap.h"
#include "interfata/ResurseGrafice.h"
#include "interfata/StariExemplu.h"

namespace {

struct Imagine {
    const wchar_t* nume;
    StareAfisata stare;
    float scara;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Exit codes: 1 for wrong usage or a picture that failed, 2 when GDI+ does not start, 0 when
    // all pictures were written.
    if (argc != 2) {
        std::fprintf(stderr, "folosire: imagini_fereastra DOSAR\n");
        return 1;
    }
    if (!PornesteGrafica(GetModuleHandleW(nullptr))) {
        std::fprintf(stderr, "GDI+ nu porneste\n");
        return 2;
    }
    // The argument of the state builders is the language, 0 for Romanian and 1 for English.
    const Imagine imagini[] = {
        {L"descarcare-ro.png", StareDescarcare(0), 1.0f}, {L"descarcare-en.png", StareDescarcare(1), 1.0f},
        {L"descarcare-ro-x2.png", StareDescarcare(0), 2.0f}, {L"descarcare-en-x2.png", StareDescarcare(1), 2.0f},
        {L"gata.png", StareGata(0), 1.0f},           {L"fara-conexiune.png", StareFaraConexiune(0), 1.0f},
        {L"eroare-fisier.png", StareEroareFisier(0), 1.0f}, {L"pauza.png", StarePauza(0), 1.0f},
        {L"eroare-digest-en.png", StareEroareDigest(1), 1.0f}, {L"eroare-spatiu-en.png", StareEroareSpatiu(1), 1.0f},
        {L"eroare-digest-ro.png", StareEroareDigest(0), 1.0f},
    };
    int cod = 0;
    // One cache serves all pictures; it is rebuilt when the pixel size changes.
    CacheCadru cache;
    for (const Imagine& imagine : imagini) {
        // Adding 0.5 before the cast rounds to the nearest pixel; scale 2 gives 2000 x 1240.
        const int latime = static_cast<int>(1000 * imagine.scara + 0.5f);
        const int inaltime = static_cast<int>(620 * imagine.scara + 0.5f);
        const BitmapGdi bitmap = RandeazaInBitmap(latime, inaltime, imagine.scara, imagine.stare, cache);
        const std::wstring cale = std::wstring(argv[1]) + L"\\" + imagine.nume;
        // This text is printed when there is no bitmap, since SalveazaPng is then skipped and
        // cannot set its own.
        std::string eroare = "nu pot desena cadrul";
        if (!bitmap || !SalveazaPng(bitmap.Get(), cale, eroare)) {
            std::fprintf(stderr, "%ls: %s\n", imagine.nume, eroare.c_str());
            // A failure is remembered and the loop goes on, so the other pictures are still
            // written.
            cod = 1;
        }
    }
    // The cache holds GDI+ bitmaps, which have to be released while GDI+ is still running.
    cache.Elibereaza();
    OpresteGrafica();
    return cod;
}
