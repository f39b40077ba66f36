/*
 * Lays the news column out from top to bottom, carrying the y position from item to item. Each
 * body is wrapped before anything of its item is drawn, because the number of lines gives the
 * item's height and the height decides whether the item still fits. Measuring and drawing use the
 * same styles, so the wrapped lines keep to the width they were measured for.
 */
#include "interfata/Noutati.h"

#include "interfata/Forme.h"
#include "interfata/Formate.h"
#include "prezentare/Texte.h"

namespace {

const StilText stilTitluColoana{FontCinzel, 10.0f, 0.38f};
const StilText stilData{FontCinzel, 10.0f, 0.12f};
const StilText stilTitlu{FontSpectralSemiBold, 15.0f, 0.0f};
const StilText stilCorp{FontSpectral, 13.0f, 0.0f};

constexpr float stanga = 34.0f;
constexpr float margineDreapta = 504.0f;
constexpr float primulSus = 239.7f;
constexpr float limitaJos = 492.0f;
constexpr float pasRand = 18.84f;

// English shows each field in English when it has one, else the Romanian field.
const std::string& Camp(const StareAfisata& stare, const std::string& ro, const std::string& en) {
    // The result refers to one of the two arguments, so both must outlive its use.
    return stare.limba == 1 && !en.empty() ? en : ro;
}

}  // namespace

std::vector<std::wstring> ImparteInRanduri(Grafica& g, const std::wstring& text, const StilText& stil,
                                           float latimeMaxima) {
    std::vector<std::wstring> randuri;
    std::wstring rest = text;
    while (!rest.empty()) {
        // Reached when two lines are taken and text is left over. The second line gets back the
        // space dropped at its break and is cut with "…" together with the rest.
        if (randuri.size() == 2) {
            randuri[1] = Abreviaza(g, randuri[1] + L" " + rest, stil, latimeMaxima);
            break;
        }
        if (MasoaraText(g, rest, stil) <= latimeMaxima) {
            randuri.push_back(rest);
            break;
        }
        // Searching from the end finds the longest prefix that fits. pauza is one past the space:
        // in "ab cd" it is 3, so the line is "ab" and the rest "cd".
        std::size_t pauza = 0;
        for (std::size_t p = rest.size(); p >= 1; --p) {
            if (rest[p - 1] == L' ' && MasoaraText(g, rest.substr(0, p - 1), stil) <= latimeMaxima) {
                pauza = p;
                break;
            }
        }
        // 0 means no usable space; 1 means only a leading one, which would give an empty line.
        if (pauza <= 1) {
            randuri.push_back(Abreviaza(g, rest, stil, latimeMaxima));
            break;
        }
        randuri.push_back(rest.substr(0, pauza - 1));
        rest = rest.substr(pauza);
    }
    return randuri;
}

void DeseneazaNoutati(Grafica& g, const StareAfisata& stare) {
    DeseneazaText(g, TextInterfata(TextNoutati, stare.limba), stilTitluColoana, stanga, 223.7f, CuloareAccent,
                  AliniereStanga);
    if (stare.noutati.empty()) {
        if (!stare.noutatiIncarcate)
            DeseneazaText(g, TextInterfata(TextNoutatiSeIncarca, stare.limba), stilCorp, stanga, 255.7f, CuloareBej,
                          AliniereStanga);
        return;
    }

    float sus = primulSus;
    for (const Stire& stire : stare.noutati) {
        const std::wstring data = DinUtf8(Camp(stare, stire.data, stire.data_en));
        const std::wstring titlu = DinUtf8(Camp(stare, stire.titlu, stire.titlu_en));
        const std::wstring corp = DinUtf8(Camp(stare, stire.text, stire.text_en));

        // 8 units of padding on each side, which is why the date starts at 42.
        const float latimeEticheta = MasoaraText(g, data, stilData) + 16;
        const float x = stanga + latimeEticheta + 12;
        const float latime = margineDreapta - x;
        const std::vector<std::wstring> randuri = ImparteInRanduri(g, corp, stilCorp, latime);
        // Two body lines give 60.68, so with the 12-unit gap three such items fit and a fourth
        // would end at 518.42.
        const float inaltime = pasRand * static_cast<float>(randuri.size()) + 23;
        if (sus + inaltime > limitaJos) break;

        UmpleDreptunghi(g, stanga, sus, latimeEticheta, 20,
                        Gradient{{0, sus}, {0, sus + 20}, 0xfff0d697, 0xffb48838});
        DeseneazaText(g, data, stilData, 42, sus + 13, CuloareMaroInchis, AliniereStanga);
        DeseneazaText(g, Abreviaza(g, titlu, stilTitlu, latime), stilTitlu, x, sus + 16, CuloareCrem,
                      AliniereStanga);
        for (std::size_t i = 0; i < randuri.size(); ++i)
            DeseneazaText(g, randuri[i], stilCorp, x, sus + 36 + pasRand * static_cast<float>(i), CuloareBej,
                          AliniereStanga);
        sus += inaltime + 12;
    }
}
