/*
 * Draws the row of three small buttons and the large hexagon, and registers the region of each.
 * The row is built from right to left because label widths change with the language: a measured
 * label places its icon, and the icon decides where the next button ends. The hexagon is painted
 * in layers, glow first, then the gradient body, a hover or press tint, and last the icon and
 * label.
 */
#include "interfata/ButoaneActiune.h"

#include <cmath>

#include "interfata/Forme.h"
#include "interfata/Primitive.h"
#include "prezentare/Controale.h"
#include "prezentare/Texte.h"

using Gdiplus::ARGB;
using Gdiplus::PointF;

namespace {

const StilText stilRand{FontSpectral, 12.5f, 0.0f};
constexpr float bazaRand = 590.5f;

enum class Icoana { Bare, Triunghi, Sageata, Rotita };

struct ButonMic {
    IdButon id;
    IdText text;
    Icoana icoana;
};

// ix is the left edge of a box about 10 units wide. The heights are fixed to the button row, so
// moving the row means changing them together with bazaRand.
void DeseneazaIcoana(Grafica& g, Icoana icoana, float ix, ARGB culoare) {
    switch (icoana) {
    case Icoana::Bare:
        UmpleDreptunghi(g, ix + 3, 583, 1.9f, 6.5f, culoare);
        UmpleDreptunghi(g, ix + 6.4f, 583, 1.9f, 6.5f, culoare);
        break;
    case Icoana::Triunghi: {
        const PointF varfuri[3] = {{ix + 2.5f, 581.5f}, {ix + 9, 585.7f}, {ix + 2.5f, 589.9f}};
        UmplePoligon(g, varfuri, 3, culoare);
        break;
    }
    case Icoana::Sageata:
        DeseneazaSageataCirculara(g, culoare, ix + 5, 586, 3.8f, 1.3f);
        break;
    case Icoana::Rotita: {
        PointF dinti[16];
        for (int i = 0; i < 16; ++i) {
            // Points lie 22.5 degrees apart and alternate between radius 5.2 and 3.7, which makes
            // eight teeth: point 0 is at -11.25 degrees on the outer radius, point 1 at 11.25 on
            // the inner.
            const double unghi = (22.5 * i - 11.25) * 3.14159265358979323846 / 180.0;
            const double raza = i % 2 == 0 ? 5.2 : 3.7;
            dinti[i] = PointF(static_cast<float>(ix + 5 + raza * std::cos(unghi)),
                              static_cast<float>(586 + raza * std::sin(unghi)));
        }
        UmplePoligon(g, dinti, 16, culoare);
        // The hub is painted over in an opaque dark colour, not cut out, so the background does
        // not show through it.
        UmpleElipsa(g, ix + 5 - 1.7f, 586 - 1.7f, 3.4f, 3.4f, 0xff0c0a09);
        break;
    }
    }
}

}  // namespace

float DeseneazaRandButoane(Grafica& g, const StareAfisata& stare) {
    // Listed from the right edge leftwards: the last entry ends up leftmost, and its icon gives
    // the returned edge.
    const ButonMic butoane[3] = {
        {Setari, TextSetari, Icoana::Rotita},
        {Repara, TextRepara, Icoana::Sageata},
        {Pauza, stare.inPauza ? TextReia : TextPauza, stare.inPauza ? Icoana::Triunghi : Icoana::Bare},
    };

    float dreapta = 722;
    float ix = dreapta;
    for (int i = 0; i < 3; ++i) {
        const ButonMic& b = butoane[i];
        ARGB culoare = CuloareBej;
        if (!ButonMicActiv(b.id, stare))
            culoare = CuAlfa(CuloareBej, 0.5f);
        else if (stare.butonSubCursor == b.id)
            culoare = CuloareCrem;
        const wchar_t* eticheta = TextInterfata(b.text, stare.limba);
        const float w = MasoaraText(g, eticheta, stilRand);
        DeseneazaText(g, eticheta, stilRand, dreapta - w, bazaRand, culoare, AliniereStanga);
        // A gap of 4 and an icon box of 10 precede the label: with dreapta 722 and a label 50
        // wide, ix is 658.
        ix = dreapta - w - 4 - 10;
        DeseneazaIcoana(g, b.icoana, ix, culoare);
        InregistreazaRegiune(g, b.id, ix - 3, 576, dreapta - ix + 6, 22);
        // The dot gets 8 units of space on each side, and dreapta moves to its far side for the
        // next button. No dot follows the last one.
        if (i < 2) {
            const float d = MasoaraText(g, L"·", stilRand);
            DeseneazaText(g, L"·", stilRand, ix - 8 - d, bazaRand, CuloareBej, AliniereStanga);
            dreapta = ix - 8 - d - 8;
        }
    }
    return ix;
}

void DeseneazaButonJoaca(Grafica& g, const StareAfisata& stare) {
    InregistreazaRegiune(g, Joaca, 750, 530.5f, 220, 62);
    // Hover and press show only while PLAY or RETRY can act.
    const bool disponibil = JocDisponibil(stare);
    const bool subCursor = disponibil && stare.butonSubCursor == Joaca;
    const bool apasat = disponibil && stare.butonApasat == Joaca;

    const PointF hexagon[6] = {{766, 530.5f}, {954, 530.5f}, {970, 561.5f}, {954, 592.5f}, {766, 592.5f}, {750, 561.5f}};
    // Largest ellipse first, so the smaller ones pile up on it and the glow deepens towards the
    // middle: k 6 has alpha 0x05, k 1 has 0x0f.
    for (int k = 6; k >= 1; --k) {
        const float f = 3.0f * static_cast<float>(k);
        const ARGB alfa = static_cast<ARGB>(0x11 - 2 * k);
        UmpleElipsa(g, 770 - f, 584.5f - 0.5f * f, 180 + 2 * f, 10 + 1.2f * f, (alfa << 24) | 0xcfa253);
    }
    static const OprireGradient corp[4] = {
        {0.0f, 0xfffbeec6}, {0.35f, 0xffe2bd6e}, {0.7f, 0xffb48838}, {1.0f, 0xffd9b25e}};
    UmplePoligon(g, hexagon, 6, Gradient{{0, 530}, {0, 593}, 0xfffbeec6, 0xffd9b25e, corp, 4});
    if (apasat)
        UmplePoligon(g, hexagon, 6, 0x2e281400);
    else if (subCursor)
        UmplePoligon(g, hexagon, 6, 0x28fffaeb);

    const bool reincearca = stare.etapa == Etapa::Eroare;
    const wchar_t* eticheta = TextInterfata(reincearca ? TextReincearca : TextJoaca, stare.limba);
    StilText stil{FontCinzel, 19.0f, 0.24f};
    float w = MasoaraText(g, eticheta, stil);
    // Shrinks the label by half a unit at a time until icon and text fit in 176. After sixteen
    // steps the size is 11 and the loop ends even if the label is still too wide.
    for (int i = 0; i < 16 && w + 27 > 176; ++i) {
        stil.marime -= 0.5f;
        w = MasoaraText(g, eticheta, stil);
    }

    // Centres icon and label as one block in the hexagon, 220 wide from x 750: w 93 gives x0 800.
    const float x0 = (220 - (w + 27)) / 2 + 750;
    // A press moves the icon and label down one unit while the hexagon stays in place.
    const float o = apasat ? 1.0f : 0.0f;
    if (reincearca) {
        DeseneazaSageataCirculara(g, CuloareMaroInchis, x0 + 7.5f, 561.5f + o, 6.5f, 2.4f);
    } else {
        const PointF triunghi[3] = {{x0 + 0.5f, 552 + o}, {x0 + 15.5f, 560.5f + o}, {x0 + 0.5f, 569 + o}};
        UmplePoligon(g, triunghi, 3, CuloareMaroInchis);
    }
    DeseneazaText(g, eticheta, stil, x0 + 27, 567 + o, CuloareMaroInchis, AliniereStanga);
}
