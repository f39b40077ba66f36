/*
 * Paints the title strip in design units and registers where it takes clicks. The minimise and
 * close glyphs have fixed places, while the language switch is laid out leftwards from a fixed
 * right edge by measured text widths, and the version text ends where the switch begins. Hover
 * changes colours and backgrounds, not positions.
 */
#include "interfata/BaraTitlu.h"

#include <string>

#include "interfata/Forme.h"
#include "interfata/Primitive.h"
#include "prezentare/Texte.h"

namespace {

const StilText stilBara{FontSpectral, 12.0f, 0.08f};
constexpr float baza = 26.0f;
constexpr float margineComutator = 914.5f;

}  // namespace

void DeseneazaBaraTitlu(Grafica& g, const StareAfisata& stare) {
    InregistreazaRegiune(g, BaraTitlu, 0, 0, 1000, 46);
    InregistreazaRegiune(g, Minimizeaza, 926, 0, 36, 46);
    InregistreazaRegiune(g, Inchide, 962, 0, 38, 46);

    Gdiplus::ARGB minimizeaza = CuloareBej;
    Gdiplus::ARGB inchide = CuloareBej;
    if (stare.butonSubCursor == Minimizeaza) {
        UmpleDreptunghi(g, 926, 0, 36, 46, 0x16ffffff);
        minimizeaza = CuloareCrem;
    } else if (stare.butonSubCursor == Inchide) {
        UmpleDreptunghi(g, 962, 0, 38, 46, 0x9696261a);
        inchide = CuloareCrem;
    }
    DeseneazaLinie(g, 937.5f, 22.5f, 951.5f, 22.5f, minimizeaza, 1.5f);
    DeseneazaLinie(g, 971, 16.5f, 981.5f, 27, inchide, 1.6f);
    DeseneazaLinie(g, 981.5f, 16.5f, 971, 27, inchide, 1.6f);

    const bool engleza = stare.limba == 1;
    const Gdiplus::ARGB activ = CuloareAur;
    const Gdiplus::ARGB inactiv = stare.butonSubCursor == Limba ? CuloareBej : CuAlfa(CuloareStinsa, 0.75f);
    // The widths of EN, the separator and RO are subtracted in turn, so the switch ends at 914.5
    // whatever the font measures.
    const float xEn = margineComutator - MasoaraText(g, L"EN", stilBara);
    const float xSeparator = xEn - MasoaraText(g, L" | ", stilBara);
    const float xRo = xSeparator - MasoaraText(g, L"RO", stilBara);
    DeseneazaText(g, L"EN", stilBara, xEn, baza, engleza ? activ : inactiv, AliniereStanga);
    DeseneazaText(g, L" | ", stilBara, xSeparator, baza, CuAlfa(CuloareStinsa, 0.6f), AliniereStanga);
    DeseneazaText(g, L"RO", stilBara, xRo, baza, engleza ? inactiv : activ, AliniereStanga);
    // The region reaches 4 units past the text on both sides; the width adds 8 because x starts 4
    // earlier.
    InregistreazaRegiune(g, Limba, xRo - 4, 8, margineComutator - xRo + 8, 30);

    const std::wstring versiune = std::wstring(TextInterfata(TextVersiune, stare.limba)) + L" 0.2.50 · ";
    // xRo is the right edge here, and the separator that ends the text keeps the version apart
    // from RO.
    DeseneazaText(g, versiune, stilBara, xRo, baza, CuloareStinsa, AliniereDreapta);
}
