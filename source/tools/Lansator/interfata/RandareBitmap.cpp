/*
 * Draws a frame on a memory surface and turns it into a GDI+ bitmap, and writes GDI+ images to
 * disk as PNG. Both need GDI+ to be running already.
 */
#include "interfata/RandareBitmap.h"

#include <cwchar>
#include <vector>

#include "interfata/Cadru.h"
#include "interfata/SuprafataMemorie.h"

using namespace Gdiplus::DllExports;

BitmapGdi RandeazaInBitmap(int latime, int inaltime, float scara, const StareAfisata& stare, CacheCadru& cache) {
    SuprafataMemorie suprafata(latime, inaltime);
    if (!suprafata.Valida()) return BitmapGdi();
    DeseneazaCadrul(suprafata.Dc(), latime, inaltime, scara, stare, cache);
    // GDI+ copies the bitmap's pixels, which GDI allows only once it is out of the context.
    suprafata.Deselecteaza();
    BitmapGdi rezultat;
    GdipCreateBitmapFromHBITMAP(suprafata.Bitmap(), nullptr, rezultat.Adresa());
    return rezultat;
}

bool SalveazaPng(Gdiplus::GpImage* imagine, const std::wstring& cale, std::string& eroare) {
    UINT numar = 0;
    UINT octeti = 0;
    if (GdipGetImageEncodersSize(&numar, &octeti) != Gdiplus::Ok || octeti == 0) {
        eroare = "nu exista codificator PNG";
        return false;
    }
    // The byte count covers more than numar entries: the strings they point to, MimeType among
    // them, lie in the same buffer. It must therefore live until the search and the save are done.
    std::vector<unsigned char> tampon(octeti, 0);
    auto* codificatoare = reinterpret_cast<Gdiplus::ImageCodecInfo*>(tampon.data());
    if (GdipGetImageEncoders(numar, octeti, codificatoare) != Gdiplus::Ok) {
        eroare = "nu exista codificator PNG";
        return false;
    }
    for (UINT i = 0; i < numar; ++i) {
        const WCHAR* mime = codificatoare[i].MimeType;
        if (mime == nullptr || std::wcscmp(mime, L"image/png") != 0) continue;
        // The first PNG encoder decides the outcome; if it fails, its GDI+ status goes into eroare
        // and no other is tried.
        const Gdiplus::GpStatus stare = GdipSaveImageToFile(imagine, cale.c_str(), &codificatoare[i].Clsid, nullptr);
        if (stare == Gdiplus::Ok) return true;
        eroare = "nu pot salva imaginea: GDI+ " + std::to_string(static_cast<int>(stare));
        return false;
    }
    eroare = "nu exista codificator PNG";
    return false;
}
