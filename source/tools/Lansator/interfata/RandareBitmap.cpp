#include "interfata/RandareBitmap.h"

#include <cwchar>
#include <vector>

#include "interfata/Cadru.h"
#include "interfata/ObiecteGdi.h"

using namespace Gdiplus::DllExports;

BitmapGdi RandeazaInBitmap(int latime, int inaltime, float scara, const StareAfisata& stare) {
    ContextMemorie dc(CreateCompatibleDC(nullptr));
    if (dc.Get() == nullptr) return BitmapGdi();
    BITMAPINFO descriere = {};
    descriere.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    descriere.bmiHeader.biWidth = latime;
    descriere.bmiHeader.biHeight = -inaltime;  // top-down
    descriere.bmiHeader.biPlanes = 1;
    descriere.bmiHeader.biBitCount = 32;
    descriere.bmiHeader.biCompression = BI_RGB;
    void* pixeli = nullptr;
    BitmapWin suprafata(CreateDIBSection(dc.Get(), &descriere, DIB_RGB_COLORS, &pixeli, nullptr, 0));
    if (suprafata.Get() == nullptr) return BitmapGdi();
    {
        Selectie selectie(dc.Get(), suprafata.Get());
        if (!selectie.Reusita()) return BitmapGdi();
        DeseneazaCadrul(dc.Get(), latime, inaltime, scara, stare);
    }
    BitmapGdi rezultat;
    GdipCreateBitmapFromHBITMAP(suprafata.Get(), nullptr, rezultat.Adresa());
    return rezultat;
}

bool SalveazaPng(Gdiplus::GpImage* imagine, const std::wstring& cale, std::string& eroare) {
    UINT numar = 0;
    UINT octeti = 0;
    if (GdipGetImageEncodersSize(&numar, &octeti) != Gdiplus::Ok || octeti == 0) {
        eroare = "nu exista codificator PNG";
        return false;
    }
    std::vector<unsigned char> tampon(octeti, 0);
    auto* codificatoare = reinterpret_cast<Gdiplus::ImageCodecInfo*>(tampon.data());
    if (GdipGetImageEncoders(numar, octeti, codificatoare) != Gdiplus::Ok) {
        eroare = "nu exista codificator PNG";
        return false;
    }
    for (UINT i = 0; i < numar; ++i) {
        const WCHAR* mime = codificatoare[i].MimeType;
        if (mime == nullptr || std::wcscmp(mime, L"image/png") != 0) continue;
        const Gdiplus::GpStatus stare = GdipSaveImageToFile(imagine, cale.c_str(), &codificatoare[i].Clsid, nullptr);
        if (stare == Gdiplus::Ok) return true;
        eroare = "nu pot salva imaginea: GDI+ " + std::to_string(static_cast<int>(stare));
        return false;
    }
    eroare = "nu exista codificator PNG";
    return false;
}
