/*
 * Measures, draws and shortens text with a GDI+ font made anew for each call. Measuring and
 * drawing share one width calculation, so alignment and wrapping agree with what appears. Text
 * without letter spacing is handled as one string; spaced text goes character by character, with
 * the gap added after each. GDI+ positions a string by its top, so the baseline is turned into a
 * top through the font's ascent.
 */
#include "interfata/Primitive.h"

using namespace Gdiplus::DllExports;

namespace {

// A font of the style's family, em size and style, in pixel units (design units here).
FontGdi FontPentru(Grafica& g, const StilText& stil) {
    // FamilieFont sets stilGdi along with the family, so it has to run before the font is made.
    // Without a family the owner comes back empty, which callers check.
    std::int32_t stilGdi = 0;
    Gdiplus::GpFontFamily* familie = FamilieFont(stil.font, stilGdi);
    FontGdi font;
    if (familie != nullptr) g.Noteaza(GdipCreateFont(familie, stil.marime, stilGdi, Gdiplus::UnitPixel, font.Adresa()));
    return font;
}

float Latime(Grafica& g, const wchar_t* text, int lungime, const FontGdi& font) {
    // A layout rectangle of zero size sets no limit, so the text is measured at its full width.
    const Gdiplus::RectF zero(0.0f, 0.0f, 0.0f, 0.0f);
    Gdiplus::RectF cutie(0.0f, 0.0f, 0.0f, 0.0f);
    if (g.Noteaza(GdipMeasureString(g.g, text, lungime, font.Get(), &zero, FormatText(), &cutie, nullptr, nullptr)) !=
        Gdiplus::Ok) {
        return 0.0f;
    }
    return cutie.Width;
}

float LatimeCuFont(Grafica& g, const std::wstring& text, const StilText& stil, const FontGdi& font) {
    if (stil.spatiere == 0.0f) return Latime(g, text.c_str(), static_cast<int>(text.size()), font);
    // At size 10 and spacing 0.38 the gap is 3.8, so five characters add 19 units to their own
    // widths.
    const float spatiu = stil.marime * stil.spatiere;
    float latime = 0.0f;
    for (const wchar_t& caracter : text) latime += Latime(g, &caracter, 1, font) + spatiu;
    return latime;
}

}  // namespace

// The initialiser runs once, so a failure is kept too: the result then stays null and no text is
// measured or drawn.
Gdiplus::GpStringFormat* FormatText() {
    // Process lifetime, never released.
    static Gdiplus::GpStringFormat* const format = [] {
        Gdiplus::GpStringFormat* generic = nullptr;
        Gdiplus::GpStringFormat* copie = nullptr;
        if (GdipStringFormatGetGenericTypographic(&generic) != Gdiplus::Ok) return copie;
        // The generic format is shared within GDI+, so the flags are changed on a copy.
        if (GdipCloneStringFormat(generic, &copie) != Gdiplus::Ok) return copie;
        INT steaguri = 0;
        GdipGetStringFormatFlags(copie, &steaguri);
        GdipSetStringFormatFlags(copie, steaguri | Gdiplus::StringFormatFlagsNoWrap |
                                            Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        return copie;
    }();
    return format;
}

float AscendentFont(const StilText& stil) {
    std::int32_t stilGdi = 0;
    Gdiplus::GpFontFamily* familie = FamilieFont(stil.font, stilGdi);
    UINT16 ascendent = 0;
    UINT16 inaltimeEm = 0;
    if (familie == nullptr || GdipGetCellAscent(familie, stilGdi, &ascendent) != Gdiplus::Ok ||
        GdipGetEmHeight(familie, stilGdi, &inaltimeEm) != Gdiplus::Ok || inaltimeEm == 0) {
        return 0.0f;
    }
    // Ascent and em height are in the font's own units; their ratio scales to the size, so 900 of
    // 1000 at size 10 gives 9.
    return stil.marime * static_cast<float>(ascendent) / static_cast<float>(inaltimeEm);
}

float MasoaraText(Grafica& g, const std::wstring& text, const StilText& stil) {
    if (text.empty()) return 0.0f;
    const FontGdi font = FontPentru(g, stil);
    if (!font || FormatText() == nullptr) return 0.0f;
    return LatimeCuFont(g, text, stil, font);
}

float DeseneazaText(Grafica& g, const std::wstring& text, const StilText& stil, float x, float y,
                    Gdiplus::ARGB culoare, Aliniere aliniere) {
    if (text.empty()) return 0.0f;
    const FontGdi font = FontPentru(g, stil);
    Gdiplus::GpStringFormat* format = FormatText();
    if (!font || format == nullptr) return 0.0f;
    // The gap after the last character counts, so spaced text aligned right ends one gap before x.
    const float latime = LatimeCuFont(g, text, stil, font);
    if (aliniere == AliniereDreapta) x -= latime;
    if (aliniere == AliniereCentru) x -= latime / 2.0f;
    const float sus = y - AscendentFont(stil);

    PensulaGdi<Gdiplus::GpSolidFill> pensula;
    if (g.Noteaza(GdipCreateSolidFill(culoare, pensula.Adresa())) != Gdiplus::Ok) return latime;
    if (stil.spatiere == 0.0f) {
        const Gdiplus::RectF loc(x, sus, 0.0f, 0.0f);
        g.Noteaza(GdipDrawString(g.g, text.c_str(), static_cast<int>(text.size()), font.Get(), &loc, format,
                                 pensula.Get()));
        return latime;
    }
    const float spatiu = stil.marime * stil.spatiere;
    for (const wchar_t& caracter : text) {
        const Gdiplus::RectF loc(x, sus, 0.0f, 0.0f);
        g.Noteaza(GdipDrawString(g.g, &caracter, 1, font.Get(), &loc, format, pensula.Get()));
        // Must advance exactly as LatimeCuFont adds up, or the text would drift from its aligned
        // place.
        x += Latime(g, &caracter, 1, font) + spatiu;
    }
    return latime;
}

std::wstring Abreviaza(Grafica& g, const std::wstring& text, const StilText& stil, float latimeMaxima) {
    if (MasoaraText(g, text, stil) <= latimeMaxima) return text;
    // Drops one character at a time and measures again with the "…" included. An empty prefix ends
    // the loop, so "…" is returned even when it is wider than the limit.
    std::wstring prefix = text;
    while (!prefix.empty() && MasoaraText(g, prefix + L"\u2026", stil) > latimeMaxima) prefix.pop_back();
    return prefix + L"\u2026";
}
