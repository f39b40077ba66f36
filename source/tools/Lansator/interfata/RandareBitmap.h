#pragma once
// A frame rendered off screen, and saving an image as PNG: for capture mode, tests and
// benchmarks.
#include <windows.h>

#include <string>

#include "prezentare/StareAfisata.h"
#include "interfata/ObiecteGdiPlus.h"

// The frame of latime x inaltime pixels at scale scara, as a GDI+ bitmap; empty when the
// off-screen surface cannot be made.
BitmapGdi RandeazaInBitmap(int latime, int inaltime, float scara, const StareAfisata& stare);

// Writes imagine to cale with the PNG encoder; false with the reason when there is no PNG
// encoder or saving fails.
bool SalveazaPng(Gdiplus::GpImage* imagine, const std::wstring& cale, std::string& eroare);
