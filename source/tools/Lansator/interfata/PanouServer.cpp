/*
 * Draws the server panel from one StareAfisata, back to front: blurred backdrop, translucent tint,
 * two outlines, then the title, status dot and text, channel rows, separator and link buttons. The
 * number of channels sets the panel's height, and the separator and buttons move down 28 units for
 * each one, while what lies above the rows stays put. Drawing a button also registers its
 * clickable rectangle, so picture and regions come from the same pass.
 */
#include "interfata/PanouServer.h"

#include <cstdio>

#include "interfata/Forme.h"
#include "interfata/Formate.h"
#include "interfata/ObiecteGdiPlus.h"
#include "interfata/Primitive.h"
#include "prezentare/Texte.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

const StilText stilTitlu{FontCinzel, 11.0f, 0.22f};
const StilText stilStare{FontSpectralSemiBold, 17.0f, 0.0f};
const StilText stilJucatori{FontSpectral, 13.0f, 0.0f};
const StilText stilCanal{FontSpectral, 12.5f, 0.0f};
const StilText stilLegatura{FontCinzel, 10.0f, 0.16f};

constexpr float panouX = 684, panouY = 72, panouLatime = 290;
constexpr float stanga = 707, dreapta = 951;

// The blurred copy of the background behind the panel; mirrored past its edges.
void DeseneazaFundalEstompat(Grafica& g, float inaltime) {
    if (g.fundalEstompat == nullptr) return;
    AtributeImagineGdi atribute;
    if (g.Noteaza(GdipCreateImageAttributes(atribute.Adresa())) != Ok) return;
    g.Noteaza(GdipSetImageAttributesWrapMode(atribute.Get(), WrapModeTileFlipXY, 0, FALSE));
    // The backdrop is a sixth of the design size, so the source rectangle is the panel's own
    // divided by 6: x 684 reads from 114 and y 72 from 12.
    g.Noteaza(GdipDrawImageRectRect(g.g, g.fundalEstompat, panouX, panouY, panouLatime, inaltime, panouX / 6,
                                    panouY / 6, panouLatime / 6, inaltime / 6, UnitPixel, atribute.Get(), nullptr,
                                    nullptr));
}

void DeseneazaCanal(Grafica& g, const CanalServer& canal, float y, std::int32_t limba) {
    DeseneazaText(g, NumeCanalScurt(DinUtf8(canal.nume)), stilCanal, stanga, y + 13, CuloareBej, AliniereStanga);
    UmpleDreptunghi(g, 769, y + 7.5f, 138, 4, 0x0fffffff);

    const float v = canal.incarcare >= 1 ? 1.0f : canal.incarcare <= 0 ? 0.0f : canal.incarcare;
    // The bar is never shorter than 3 %, 138 * 0.03 = 4.14 units, so an idle channel still shows a
    // sliver.
    const float bara = 138 * (v > 0.03f ? v : 0.03f);
    UmpleDreptunghi(g, 769, y + 7.5f, bara, 4, Gradient{{769, 0}, {769 + bara + 0.01f, 0}, 0xff80602a, 0xffe2bd6e});

    IdText eticheta = TextPlin;
    ARGB culoare = CuloareAccent;
    // The label goes by the clamped load, not by the drawn width: 0.49 gives TextLiber, 0.5
    // already TextAglomerat, and from 0.85 on TextPlin stays as set above.
    if (v < 0.5f) {
        eticheta = TextLiber;
        culoare = CuloareStinsa;
    } else if (v < 0.85f) {
        eticheta = TextAglomerat;
        culoare = CuloareAur;
    }
    DeseneazaText(g, TextInterfata(eticheta, limba), stilCanal, dreapta, y + 13, culoare, AliniereDreapta);
}

}  // namespace

std::wstring NumeCanalScurt(const std::wstring& nume) {
    for (const wchar_t* prefix : {L"Canal ", L"Channel ", L"canal "}) {
        const std::wstring p = prefix;
        if (nume.compare(0, p.size(), p) == 0) return L"CH " + nume.substr(p.size());
    }
    return nume;
}

void DeseneazaPanouServer(Grafica& g, const StareAfisata& stare) {
    const float n = static_cast<float>(stare.canale.size());
    // inaltime counts from panouY, while separator is a y position. With two channels they are 227
    // and 229: the buttons span 244 to 278 and the panel ends at 299, 21 units lower. Without
    // channels both are 7 less than the formula at n = 0, which keeps those 21 units.
    const float inaltime = stare.canale.empty() ? 164 : 28 * n + 171;
    const float separator = stare.canale.empty() ? 166 : 28 * n + 173;

    DeseneazaFundalEstompat(g, inaltime);
    UmpleDreptunghi(g, panouX, panouY, panouLatime, inaltime,
                    Gradient{{0, panouY}, {0, panouY + inaltime}, 0xd11c1612, 0xe60e0b09});
    ConturDreptunghi(g, 684.5f, 72.5f, 289, inaltime - 1, 0x73a9813c, 1);
    ConturDreptunghi(g, 689.5f, 77.5f, 279, inaltime - 11, 0x1fcfa253, 1);

    DeseneazaText(g, TextInterfata(TextServer, stare.limba), stilTitlu, stanga, 104, CuloareAur, AliniereStanga);

    // Until a state is loaded the dot is grey, whatever serverOnline holds.
    const ARGB punct = !stare.stareIncarcata ? 0xff8a8074 : stare.serverOnline ? 0xff5bd18b : 0xffe25440;
    UmpleElipsa(g, 703, 126.5f, 17, 17, CuAlfa(punct, 0.18f));
    UmpleElipsa(g, 707, 130.5f, 9, 9, punct);

    if (stare.stareIncarcata) {
        DeseneazaText(g, TextInterfata(stare.serverOnline ? TextOnline : TextOffline, stare.limba), stilStare, 725,
                      140, CuloareCrem, AliniereStanga);
        wchar_t jucatori[64];
        std::swprintf(jucatori, 64, L"%d %ls", static_cast<int>(stare.jucatori), TextInterfata(TextInJoc, stare.limba));
        DeseneazaText(g, jucatori, stilJucatori, dreapta, 139, CuloareBej, AliniereDreapta);
    } else {
        DeseneazaText(g, TextInterfata(TextSeVerifica, stare.limba), stilStare, 725, 140, CuloareBej,
                      AliniereStanga);
    }

    for (std::size_t i = 0; i < stare.canale.size(); ++i)
        DeseneazaCanal(g, stare.canale[i], 164 + 28 * static_cast<float>(i), stare.limba);

    UmpleDreptunghi(g, stanga, separator, 244, 1, 0x40a9813c);

    const float sus = separator + 15;
    const IdButon butoane[3] = {Site, Discord, Cont};
    const IdText etichete[3] = {TextSite, TextDiscord, TextCont};
    for (int i = 0; i < 3; ++i) {
        // Buttons 76 wide at a step of 84 leave gaps of 8, and the third ends at 707 + 168 + 76 =
        // 951, the right text margin.
        const float x = stanga + 84.0f * static_cast<float>(i);
        const IdButon id = butoane[i];
        InregistreazaRegiune(g, id, x, sus, 76, 34);
        const bool subCursor = stare.butonSubCursor == id;
        // Pressed wins over hover for the fill, but the outline follows hover alone: a button
        // still marked as pressed after the cursor leaves keeps its pressed fill and loses the
        // bright edge.
        UmpleDreptunghi(g, x, sus, 76, 34, stare.butonApasat == id ? 0x3ce2bd6e : subCursor ? 0x24e2bd6e : 0x800a0807);
        ConturDreptunghi(g, x + 0.5f, sus + 0.5f, 75, 33, subCursor ? 0xc8e2bd6e : 0x73e2bd6e, 1);
        DeseneazaText(g, TextInterfata(etichete[i], stare.limba), stilLegatura, x + 38, sus + 20, CuloareCrem,
                      AliniereCentru);
    }
}
