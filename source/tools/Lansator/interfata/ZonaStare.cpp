/*
 * Turns the stage, progress and error fields of StareAfisata into the status text, the embossed
 * percentage, the bar and the detail line. ValoareProcent decides for both numeral and bar, and
 * its -1 means no numeral and no fill. The area can be drawn in one call or in three parts; either
 * way the button row has to come before the detail line, because its left edge limits how far that
 * line may run. The detail line is built as a list of segments first, then measured, shortened and
 * drawn from left to right.
 */
#include "interfata/ZonaStare.h"

#include <cstdio>
#include <string>
#include <vector>

#include "interfata/ButoaneActiune.h"
#include "interfata/Forme.h"
#include "interfata/Formate.h"
#include "interfata/ObiecteGdiPlus.h"
#include "interfata/Primitive.h"
#include "interfata/ResurseGrafice.h"
#include "prezentare/CheieCadru.h"
#include "prezentare/EstimareViteza.h"
#include "prezentare/Texte.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

const StilText stilStare{FontSpectralSemiBold, 16.0f, 0.0f};
const StilText stilProcent{FontCinzelDecorative, 22.0f, 0.0f};
const StilText stilDetaliu{FontSpectral, 12.5f, 0.0f};

constexpr float stanga = 30.0f;
constexpr float margineDreapta = 722.0f;
constexpr float bazaStare = 543.5f;
constexpr float bazaDetaliu = 590.5f;
constexpr float barX = 31.0f, barY = 561.5f, barLatime = 690.0f, barInaltime = 6.0f;

struct LinieStare {
    IdText text;
    ARGB culoare;
};

// A pause counts only while ocupat is set. When the stage is a failure and a pause is on, the
// pause text wins but keeps the failure's accent colour.
LinieStare AlegeLinieStare(const StareAfisata& s) {
    const bool pauza = s.ocupat && s.inPauza;
    if (s.etapa == Etapa::Eroare) return {pauza ? TextDescarcareInPauza : TextActualizareEsuata, CuloareAccent};
    if (pauza) return {TextDescarcareInPauza, CuloareCrem};
    return {TextEtapei(s.etapa), CuloareCrem};
}

// The percentage shown, or -1 for none.
int ValoareProcent(const StareAfisata& s) {
    // These stages give 100 even when progresNedeterminat is set, so they are tested first. The -1
    // below hides the numeral and leaves the bar to the sweep.
    if (s.etapa == Etapa::Gata || s.etapa == Etapa::FaraConexiune || s.etapa == Etapa::JocPornit) return 100;
    if (s.etapa == Etapa::Eroare || s.progresNedeterminat) return -1;
    return s.procent;
}

// The numeral as glyph outlines, so it can be embossed: three shadow passes, then a gold face.
void DeseneazaProcent(Grafica& g, int valoare) {
    wchar_t text[16];
    std::swprintf(text, 16, L"%d%%", valoare);
    std::int32_t stilFont = 0;
    GpFontFamily* familie = FamilieFont(FontCinzelDecorative, stilFont);
    if (familie == nullptr) return;
    CaleGdi cale;
    if (g.Noteaza(GdipCreatePath(FillModeAlternate, cale.Adresa())) != Ok) return;

    float x = margineDreapta - MasoaraText(g, text, stilProcent);
    // GDI+ places path text by the top of its layout box, not by the baseline, hence the ascent is
    // subtracted.
    const float sus = bazaStare - AscendentFont(stilProcent);
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
        const RectF loc(x, sus, 0, 0);
        g.Noteaza(GdipAddPathString(cale.Get(), c, 1, familie, FontStyleBold, stilProcent.marime, &loc, FormatText()));
        x += MasoaraText(g, std::wstring(1, *c), stilProcent);
    }

    // Farthest and faintest first: the passes drop by 2.8, 2.2 and 1.6 units with alpha 0x46, 0x5f
    // and 0x78. Each works on a clone, because the transform changes a path in place and the gold
    // face still needs the original position.
    for (int k = 3; k >= 1; --k) {
        CaleGdi umbra;
        MatriceGdi mutare;
        if (g.Noteaza(GdipClonePath(cale.Get(), umbra.Adresa())) != Ok) continue;
        if (g.Noteaza(GdipCreateMatrix2(1, 0, 0, 1, 0, 0.6f * static_cast<float>(k) + 1, mutare.Adresa())) != Ok)
            continue;
        g.Noteaza(GdipTransformPath(umbra.Get(), mutare.Get()));
        const ARGB alfa = static_cast<ARGB>(0x46 + 0x19 * (3 - k));
        UmpleCale(g, umbra.Get(), alfa << 24);
    }

    static const OprireGradient fata[6] = {{0.0f, 0xfffff6dc},  {0.22f, 0xfff0d697}, {0.48f, 0xffcfa253},
                                           {0.62f, 0xff8a6526}, {0.78f, 0xffe2bd6e}, {1.0f, 0xfffbeec6}};
    UmpleCale(g, cale.Get(), Gradient{{0, 527.006f}, {0, 548.906f}, 0xfffff6dc, 0xfffbeec6, fata, 6});
}

void DeseneazaUmplere(Grafica& g, int valoare) {
    const float fw = static_cast<float>(valoare) * barLatime / 100;
    static const ARGB alfaStralucire[6] = {0, 0x26, 0x20, 0x1a, 0x14, 0x0e};
    // The glow goes from the widest rectangle to the narrowest, so the overlapping alphas build up
    // toward the bar. At k = 5, q is 12 and the rectangle reaches 4.8 units past each end and 6
    // above and below.
    for (int k = 5; k >= 1; --k) {
        const float q = 2.4f * static_cast<float>(k);
        UmpleDreptunghi(g, barX - 0.4f * q, barY - 0.5f * q, fw + 0.8f * q, barInaltime + q,
                        (alfaStralucire[k] << 24) | 0xef6a45);
    }
    static const OprireGradient umplere[3] = {{0.0f, 0xff7a1f12}, {0.4f, 0xffef6a45}, {1.0f, 0xfff0d697}};
    UmpleDreptunghi(g, barX, barY, fw, barInaltime,
                    Gradient{{barX, 0}, {barX + fw + 0.01f, 0}, 0xff7a1f12, 0xfff0d697, umplere, 3});
    if (valoare > 99) return;
    // The bright head marks the moving end of an unfinished bar.
    const float e = barX + fw - 1;
    static const ARGB alfaCap[4] = {0, 0x3a, 0x28, 0x16};
    for (int k = 3; k >= 1; --k) {
        const float q = 1.4f * static_cast<float>(k);
        UmpleDreptunghi(g, e - q, 557.5f - 0.6f * q, 2 * q + 3, 14 + 1.2f * q, (alfaCap[k] << 24) | 0xffcda0);
    }
    UmpleDreptunghi(g, e, 557.5f, 3, 14, 0xfffff3dc);
}

void DeseneazaBaleiaj(Grafica& g, std::int32_t faza) {
    // At faza 0 the band, 151.8 wide, runs from -120.8 to 31, the bar's left edge; at 1600 it
    // starts at 721, the right edge. It is out of sight at both ends, so starting over shows no
    // jump.
    const float x = static_cast<float>(faza) / 1600.0f * 841.8f - 120.8f;
    // Holds the clip in force, which is narrowed by intersection and put back at the end;
    // otherwise later drawing would stay confined to the bar. Without this region the sweep is
    // skipped.
    RegiuneGdi decupaj;
    if (g.Noteaza(GdipCreateRegion(decupaj.Adresa())) != Ok) return;
    g.Noteaza(GdipGetClip(g.g, decupaj.Get()));
    g.Noteaza(GdipSetClipRect(g.g, barX, barY, barLatime, barInaltime, CombineModeIntersect));
    static const OprireGradient lumina[3] = {{0.0f, 0x00ef6a45}, {0.5f, 0xc8f0a06e}, {1.0f, 0x00f0d697}};
    UmpleDreptunghi(g, x, barY, 151.8f, barInaltime,
                    Gradient{{x - 1, 0}, {x + 152.8f, 0}, 0x00ef6a45, 0x00f0d697, lumina, 3});
    g.Noteaza(GdipSetClipRegion(g.g, decupaj.Get(), CombineModeReplace));
}

std::wstring FelulEsecului(const StareAfisata& s) {
    return TextInterfata(s.tipEroare == ServerIndisponibil ? TextServerulNuRaspunde : TextFisierNeadus, s.limba);
}

// A failure that names an entry shows it, then its reason as a segment of its own.
bool EsecCuIntrare(const StareAfisata& s) {
    return s.etapa == Etapa::Eroare && s.detaliuEroare.cod != lansator::CodDetaliu::Necunoscut &&
           !s.detaliuEroare.intrare.empty();
}

// An entry or item name goes first when there is one, since DeseneazaDetaliu shortens that
// position. Stages without a branch here return an empty list, and then no line is drawn.
std::vector<std::wstring> SegmenteDetaliu(const StareAfisata& s) {
    std::vector<std::wstring> segmente;
    if (EsecCuIntrare(s)) {
        segmente.push_back(FelulEsecului(s) + L" " + DinUtf8(s.detaliuEroare.intrare) + L" --");
        segmente.push_back(DinUtf8(MotivDetaliu(s.detaliuEroare, s.limba)));
    } else if (s.etapa == Etapa::Eroare) {
        segmente.push_back(FelulEsecului(s) + L" " + DinUtf8(DetaliuAfisat(s)));
    } else if (s.etapa == Etapa::Descarcare || s.etapa == Etapa::DescarcareLansator) {
        if (!s.elementCurent.empty()) segmente.push_back(DinUtf8(s.elementCurent));
        if (s.alteInZbor > 0) {
            wchar_t altele[64];
            // The translated text is itself the format string, so TextSiInca must take exactly one
            // int in each language.
            std::swprintf(altele, 64, TextInterfata(TextSiInca, s.limba), static_cast<int>(s.alteInZbor));
            segmente.push_back(altele);
        }
        if (s.octetiTotal > 0) {
            std::wstring dimensiuni = FormateazaDimensiuni(s.octetiFacuti, s.octetiTotal, s.limba);
            if (s.octetiInstalare > 0) dimensiuni += L" " + FormateazaInstalat(s.octetiInstalare, s.limba);
            segmente.push_back(dimensiuni);
        }
        // At 1024 or below, or during a pause, neither speed nor time left is shown. Once the
        // bytes are complete the speed stays and the estimate goes.
        if (!s.inPauza && s.viteza > 1024.0) {
            segmente.push_back(FormateazaViteza(s.viteza, s.limba));
            if (s.octetiFacuti < s.octetiTotal)
                segmente.push_back(
                    FormateazaTimpRamas(SecundeRamase(s.octetiFacuti, s.octetiTotal, s.viteza), s.limba));
        }
    } else if (s.etapa == Etapa::Verificare || s.etapa == Etapa::Reparare) {
        if (!s.elementCurent.empty()) segmente.push_back(DinUtf8(s.elementCurent));
        if (s.fisiereTotal > 0) {
            wchar_t numarator[96];
            std::swprintf(numarator, 96, L"%d / %d %ls", static_cast<int>(s.fisierCurent),
                          static_cast<int>(s.fisiereTotal), TextInterfata(TextFisiere, s.limba));
            segmente.push_back(numarator);
        }
    } else if (s.etapa == Etapa::Gata) {
        segmente.push_back(TextInterfata(TextTotulLaZi, s.limba));
    }
    return segmente;
}

void DeseneazaLinieStare(Grafica& g, const StareAfisata& stare) {
    const LinieStare linie = AlegeLinieStare(stare);
    DeseneazaText(g, TextInterfata(linie.text, stare.limba), stilStare, stanga, bazaStare, linie.culoare,
                  AliniereStanga);
}

void DeseneazaPista(Grafica& g) {
    UmpleDreptunghi(g, 30, 560.5f, 692, 8, 0x0fffffff);
    ConturDreptunghi(g, 30.5f, 561, 691, 7, 0x59a9813c, 1);
}

// A positive value beats the sweep. With 0 or -1, a phase of 0 or more draws the sweep and a
// negative one leaves the track empty.
void DeseneazaProgresul(Grafica& g, int valoare, std::int32_t fazaBaleiaj) {
    if (valoare > 0)
        DeseneazaUmplere(g, valoare);
    else if (fazaBaleiaj >= 0)
        DeseneazaBaleiaj(g, fazaBaleiaj);
}

}  // namespace

// Only the first segment is shortened, so the sizes, speed and time left stay whole.
void DeseneazaDetaliu(Grafica& g, const StareAfisata& s, float margineButoane) {
    std::vector<std::wstring> segmente;
    ARGB culoare = CuloareStinsa;
    if (s.mesajTemporar >= 0) {
        segmente.push_back(TextInterfata(static_cast<IdText>(s.mesajTemporar), s.limba));
        culoare = CuloareAccent;
    } else {
        segmente = SegmenteDetaliu(s);
    }
    if (segmente.empty()) return;

    float rest = 0;
    for (std::size_t i = 1; i < segmente.size(); ++i) rest += MasoaraText(g, segmente[i], stilDetaliu) + 16;
    // Room for the first segment: with margineButoane at 560 and 200 taken by the others, 560 - 16
    // - 30 - 200 = 314.
    float loc = margineButoane - 16 - stanga - rest;
    // A temporary notice has to be ruled out here: it leaves a single segment even while
    // EsecCuIntrare holds, and segmente[1] would not exist.
    if (loc < 40 && s.mesajTemporar < 0 && EsecCuIntrare(s)) {
        // A reason too long to follow its entry stands alone, cut at its end instead.
        segmente = {FelulEsecului(s) + L" " + segmente[1]};
        loc = margineButoane - 16 - stanga;
    }
    segmente[0] = Abreviaza(g, segmente[0], stilDetaliu, loc > 40 ? loc : 40);
    float x = stanga;
    for (const std::wstring& segment : segmente)
        x += DeseneazaText(g, segment, stilDetaliu, x, bazaDetaliu, culoare, AliniereStanga) + 16;
}

void DeseneazaZonaStare(Grafica& g, const StareAfisata& stare) {
    DeseneazaLinieStare(g, stare);
    const int valoare = ValoareProcent(stare);
    if (valoare >= 0) DeseneazaProcent(g, valoare);
    DeseneazaPista(g);
    DeseneazaProgresul(g, valoare, FazaAnimatie(stare, citesteTick(), momentPornire));
    // DeseneazaRandButoane draws the row as well as returning its left edge, so this argument is
    // also what puts the buttons on screen.
    DeseneazaDetaliu(g, stare, DeseneazaRandButoane(g, stare));
}

float DeseneazaZonaStareFixa(Grafica& g, const StareAfisata& stare) {
    DeseneazaLinieStare(g, stare);
    DeseneazaPista(g);
    return DeseneazaRandButoane(g, stare);
}

// The phase is a parameter, not read from the clock as in DeseneazaZonaStare, so the caller
// decides when the sweep moves.
void DeseneazaProcentSiBara(Grafica& g, const StareAfisata& stare, std::int32_t fazaBaleiaj) {
    const int valoare = ValoareProcent(stare);
    if (valoare >= 0) DeseneazaProcent(g, valoare);
    DeseneazaProgresul(g, valoare, fazaBaleiaj);
}
