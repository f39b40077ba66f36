/*
 * Scales a colour's alpha byte, dropping the fraction: 0xff times 0.18 (45.9) becomes 45.
 */
#include "interfata/Paleta.h"

Gdiplus::ARGB CuAlfa(Gdiplus::ARGB culoare, float factor) {
    const float v = static_cast<float>(culoare >> 24) * factor;
    const Gdiplus::ARGB alfa = v >= 255.0f ? 255u : v <= 0.0f ? 0u : static_cast<Gdiplus::ARGB>(v);
    return (alfa << 24) | (culoare & 0x00ffffffu);
}
