#pragma once
// GDI+ start and stop, and the drawing resources that travel inside the executable: the
// background picture, the logo and the four typefaces.
#include <windows.h>

#include <cstdint>

#include "interfata/ObiecteGdiPlus.h"
#include "interfata/SuprafataMemorie.h"
#include "resurse/IdResurse.h"

// The font role of a text style.
enum TipFont : std::int32_t {
    FontCinzel = 0,
    FontCinzelDecorative = 1,
    FontSpectral = 2,
    FontSpectralSemiBold = 3,
};

// Created by PornesteGrafica, released by OpresteGrafica; window thread only in between.
extern ImagineGdi imagineFundal;
extern ImagineGdi imagineSigla;
extern ColectieFonturiGdi colectieFonturi;
// Tick count when start-up finished: the origin of the indeterminate progress animation.
extern DWORD momentPornire;
// The tick counter the animation and the transient notice read; tests replace it to cross the
// 32-bit wrap.
using FunctieTick = DWORD(WINAPI*)();
extern FunctieTick citesteTick;

// The frame's background at the window's pixel size, kept in CacheCadru (StratCadru.h). The
// GDI+ bitmap draws into the surface's own pixels, so a frame copies the background with one
// BitBlt.
struct CacheFundal {
    SuprafataMemorie suprafata;
    BitmapGdi bitmap;  // declared after the surface: released before the pixels it uses
    int latime = 0;
    int inaltime = 0;

    void Elibereaza() noexcept;
};

// Starts GDI+ and loads the images and fonts of modul; false only when GDI+ cannot start.
bool PornesteGrafica(HINSTANCE modul);
// Releases the images and fonts and shuts GDI+ down; a second call does nothing. Every
// CacheCadru must be released first.
void OpresteGrafica();

// The family to draw the role with, and its style (0 Regular, 1 Bold); the generic serif
// family when the role's own is missing, null when even that is unavailable. Not owned.
Gdiplus::GpFontFamily* FamilieFont(std::int32_t font, std::int32_t& stil);
// The generic serif family, made on first use and kept for the life of the process.
Gdiplus::GpFontFamily* FamilieSerifGenerica();

// Decodes the RT_RCDATA resource id of modul (JPEG, PNG); empty when absent or undecodable.
ImagineGdi ImagineDinResursa(HINSTANCE modul, int id);
// Adds the RT_RCDATA resource id of modul to colectieFonturi as a memory font.
void AdaugaFontDinResursa(HINSTANCE modul, int id);
