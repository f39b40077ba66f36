#pragma once
// The window's named colours (ARGB) and opacity scaling.
#include "interfata/GdiPlus.h"

constexpr Gdiplus::ARGB CuloareFundal = 0xff0a0807;
constexpr Gdiplus::ARGB CuloareMaroInchis = 0xff1a0f08;
constexpr Gdiplus::ARGB CuloareAccent = 0xffef6a45;
constexpr Gdiplus::ARGB CuloareStinsa = 0xff8f806c;
constexpr Gdiplus::ARGB CuloareBej = 0xffbfae94;
constexpr Gdiplus::ARGB CuloareCrem = 0xfff3ebdd;
constexpr Gdiplus::ARGB CuloareAur = 0xffe2bd6e;

// The colour with its alpha multiplied by factor, clamped to 0..255; red, green and blue kept.
Gdiplus::ARGB CuAlfa(Gdiplus::ARGB culoare, float factor);
