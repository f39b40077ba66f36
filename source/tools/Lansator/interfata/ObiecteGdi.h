#pragma once
// Owners of GDI handles: a memory device context and a bitmap.
#include <windows.h>

#include "interfata/ObiectGrafic.h"

using ContextMemorie = ObiectGrafic<HDC__, &DeleteDC>;
using BitmapWin = ObiectGrafic<HBITMAP__, &DeleteObject>;
