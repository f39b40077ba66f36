#pragma once
// GDI+ through its flat API (Gdiplus::DllExports::Gdip*).
#include <windows.h>
#include <objidl.h>

#include <gdiplus.h>
