#pragma once
// A frame rendered off screen, and saving an image as PNG: for capture mode, tests and
// benchmarks.
#include <windows.h>

#include <string>

#include "prezentare/StareAfisata.h"
#include "interfata/ObiecteGdiPlus.h"
#include "interfata/StratCadru.h"

// The frame of latime x inaltime pixels at scale scara, drawn with cache, as a GDI+ bitmap;
// empty when the off-screen surface cannot be made.
BitmapGdi RandeazaInBitmap(int latime, int inaltime, float scara, const StareAfisata& stare, CacheCadru& cache);

// Writes imagine to cale with the PNG encoder; false with the reason when there is no PNG
// encoder or saving fails.
bool SalveazaPng(Gdiplus::GpImage* imagine, const std::wstring& cale, std::string& eroare);
