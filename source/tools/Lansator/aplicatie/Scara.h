#pragma once
// The interface scale: design units of the 1000 x 620 window to pixels.
#include <windows.h>

inline constexpr float kLatimeDesign = 1000.0f;
inline constexpr float kInaltimeDesign = 620.0f;

// Clamped to 1..3.
float LimiteazaScara(float scara);

// The scale of the system DPI, within 1..3.
float ScaraSistem();

// The scale of the window's own DPI when the system can tell it, else ScaraSistem().
float ScaraFereastra(HWND fereastra);

// Design size times the scale, to the nearest pixel (halves away from zero).
int Pixeli(float marimeDesign, float scara);
