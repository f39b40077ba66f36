/*
 * Starts and stops GDI+ and keeps the images and font families that drawing shares for the whole
 * process. PornesteGrafica comes first: it starts GDI+, loads the images, adds the fonts to a
 * private collection and then sorts that collection's families into slots by name. FamilieFont
 * answers from those slots and falls back to a generic serif for an empty one. A missing image or
 * font therefore does not stop the start.
 */
#include "interfata/ResurseGrafice.h"

#include <cstring>
#include <cwchar>
#include <vector>


using namespace Gdiplus::DllExports;

ImagineGdi imagineFundal;
ImagineGdi imagineSigla;
ColectieFonturiGdi colectieFonturi;
DWORD momentPornire = 0;
FunctieTick citesteTick = GetTickCount;

// The sizes are zeroed with the contents, so an emptied cache does not still claim the size of its
// old picture.
void CacheFundal::Elibereaza() noexcept {
    bitmap.Reseteaza();
    suprafata = SuprafataMemorie();
    latime = 0;
    inaltime = 0;
}

namespace {

// Zero means GDI+ is not running, so a second OpresteGrafica does not shut it down again.
ULONG_PTR jetonGdiPlus = 0;
// One family per TipFont 0..3, cloned from the collection.
FamilieGdi familii[4];
// Process lifetime, never released.
Gdiplus::GpFontFamily* familieSerif = nullptr;

struct NumeFamilie {
    const wchar_t* nume;
    TipFont rol;
};
// Names are compared exactly, case included, and rol is the index into familii.
const NumeFamilie numeFamilii[] = {
    {L"Cinzel Decorative", FontCinzelDecorative},
    {L"Cinzel", FontCinzel},
    {L"Spectral", FontSpectral},
    {L"Spectral SemiBold", FontSpectralSemiBold},
};

// The bytes of an RT_RCDATA resource, which stay mapped while the module is loaded.
bool OctetiResursa(HINSTANCE modul, int id, const void*& octeti, DWORD& marime) {
    HRSRC resursa = FindResourceW(modul, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (resursa == nullptr) return false;
    marime = SizeofResource(modul, resursa);
    HGLOBAL incarcata = LoadResource(modul, resursa);
    octeti = incarcata != nullptr ? LockResource(incarcata) : nullptr;
    return marime != 0 && octeti != nullptr;
}

// Works on the collection as it stands, so it has to run after the fonts have been added.
void GasesteFamiliile() {
    INT numar = 0;
    if (GdipGetFontCollectionFamilyCount(colectieFonturi.Get(), &numar) != Gdiplus::Ok || numar <= 0) return;
    std::vector<Gdiplus::GpFontFamily*> lista(static_cast<std::size_t>(numar), nullptr);
    INT gasite = 0;
    if (GdipGetFontCollectionFamilyList(colectieFonturi.Get(), numar, lista.data(), &gasite) != Gdiplus::Ok) return;
    for (INT i = 0; i < gasite; ++i) {
        // The list's entries belong to the collection; a clone is ours to keep.
        FamilieGdi temporara;
        if (GdipCloneFontFamily(lista[static_cast<std::size_t>(i)], temporara.Adresa()) != Gdiplus::Ok) continue;
        // GdipGetFamilyName takes no buffer length; it expects room for LF_FACESIZE characters.
        WCHAR nume[LF_FACESIZE] = {};
        if (GdipGetFamilyName(temporara.Get(), nume, LANG_NEUTRAL) != Gdiplus::Ok) continue;
        for (const NumeFamilie& cunoscut : numeFamilii) {
            if (std::wcscmp(nume, cunoscut.nume) != 0) continue;
            // Two families of one name: the first one stays.
            if (!familii[cunoscut.rol]) familii[cunoscut.rol] = std::move(temporara);
            break;
        }
    }
}

}  // namespace

ImagineGdi ImagineDinResursa(HINSTANCE modul, int id) {
    const void* octeti = nullptr;
    DWORD marime = 0;
    if (!OctetiResursa(modul, id, octeti, marime)) return ImagineGdi();
    // CreateStreamOnHGlobal needs a movable global block, which resource memory is not, so the
    // bytes are copied into one.
    HGLOBAL bloc = GlobalAlloc(GMEM_MOVEABLE, marime);
    if (bloc == nullptr) return ImagineGdi();
    void* destinatie = GlobalLock(bloc);
    if (destinatie == nullptr) {
        GlobalFree(bloc);
        return ImagineGdi();
    }
    std::memcpy(destinatie, octeti, marime);
    GlobalUnlock(bloc);
    IStream* flux = nullptr;
    // The stream frees the block when it is released.
    if (FAILED(CreateStreamOnHGlobal(bloc, TRUE, &flux))) {
        GlobalFree(bloc);
        return ImagineGdi();
    }
    ImagineGdi imagine;
    const Gdiplus::GpStatus stare = GdipLoadImageFromStream(flux, imagine.Adresa());
    // Drops only this function's reference; GDI+ holds its own while the image needs the stream.
    flux->Release();
    if (stare != Gdiplus::Ok) imagine.Reseteaza();
    return imagine;
}

void AdaugaFontDinResursa(HINSTANCE modul, int id) {
    const void* octeti = nullptr;
    DWORD marime = 0;
    if (!colectieFonturi || !OctetiResursa(modul, id, octeti, marime)) return;
    // The bytes are passed without a copy because they stay mapped while the module is loaded. If
    // a font cannot be added, its slot stays empty and FamilieFont uses the serif.
    GdipPrivateAddMemoryFont(colectieFonturi.Get(), octeti, static_cast<INT>(marime));
}

bool PornesteGrafica(HINSTANCE modul) {
    Gdiplus::GdiplusStartupInput intrare;
    ULONG_PTR jeton = 0;
    // The one failure that is reported to the caller; nothing has been loaded yet, so there is
    // nothing to undo.
    if (Gdiplus::GdiplusStartup(&jeton, &intrare, nullptr) != Gdiplus::Ok) return false;
    jetonGdiPlus = jeton;

    imagineFundal = ImagineDinResursa(modul, ResursaFundal);
    imagineSigla = ImagineDinResursa(modul, ResursaSigla);

    GdipNewPrivateFontCollection(colectieFonturi.Adresa());
    for (int id : {ResursaFontCinzelDecorative, ResursaFontSpectral, ResursaFontSpectralSemiBold, ResursaFontCinzel}) {
        AdaugaFontDinResursa(modul, id);
    }
    if (colectieFonturi) GasesteFamiliile();

    momentPornire = GetTickCount();
    return true;
}

void OpresteGrafica() {
    imagineFundal.Reseteaza();
    imagineSigla.Reseteaza();
    // The cloned families go before their collection, and everything before GdiplusShutdown,
    // because each release calls into GDI+. GDI+ objects owned elsewhere must be gone by then as
    // well.
    for (TipFont rol : {FontCinzelDecorative, FontCinzel, FontSpectral, FontSpectralSemiBold}) familii[rol].Reseteaza();
    colectieFonturi.Reseteaza();
    if (jetonGdiPlus != 0) {
        Gdiplus::GdiplusShutdown(jetonGdiPlus);
        jetonGdiPlus = 0;
    }
}

Gdiplus::GpFontFamily* FamilieSerifGenerica() {
    // Kept after the first success; while it is still null, each call asks again.
    if (familieSerif == nullptr) GdipGetGenericFontFamilySerif(&familieSerif);
    return familieSerif;
}

// The returned family and stil belong together: the Cinzel fonts are bold whether found or
// replaced, and SemiBold is regular in its own family but bold in the serif. familii is indexed
// only after font has matched a known value, so an unknown number gets the regular serif.
Gdiplus::GpFontFamily* FamilieFont(std::int32_t font, std::int32_t& stil) {
    stil = Gdiplus::FontStyleRegular;
    if (font == FontSpectral && familii[FontSpectral]) return familii[FontSpectral].Get();
    if (font == FontCinzel || font == FontCinzelDecorative) {
        stil = Gdiplus::FontStyleBold;
        if (familii[font]) return familii[font].Get();
    }
    if (font == FontSpectralSemiBold) {
        // The SemiBold face is its own family with a Regular style; without it, bold serif.
        if (familii[FontSpectralSemiBold]) return familii[FontSpectralSemiBold].Get();
        stil = Gdiplus::FontStyleBold;
    }
    return FamilieSerifGenerica();
}
