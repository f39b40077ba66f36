/*
 * Finds the control under a point and decides whether it answers in the current state.
 * ButonLaPunct tries the regions in a fixed order and the first active one that contains the point
 * settles the result, with ButonMicActiv ruling on three of the buttons and InHexagon on the shape
 * of PLAY.
 */
#include "prezentare/Controale.h"

#include <algorithm>

namespace {

bool Contine(const RegiuneButon& regiune, float x, float y) {
    const Dreptunghi& d = regiune.dreptunghi;
    // The right and bottom edges are excluded, so two touching rectangles never both claim a
    // point.
    return regiune.activ && x >= d.x && y >= d.y && x < d.x + d.latime && y < d.y + d.inaltime;
}

// The PLAY box's two 16-unit ends are cut to the hexagon's pointed sides.
bool InHexagon(const Dreptunghi& d, float x, float y) {
    const float h = d.inaltime / 2.0f;
    const float cy = d.y + h;
    const float m = std::min(x - d.x, d.x + d.latime - x);
    const float dy = y > cy ? y - cy : cy - y;
    // m is the distance to the nearer side. In a box 40 high (h = 20), a point at m = 8 is inside
    // up to dy = 10; the 0.01 keeps points exactly on the slant inside.
    return !(dy * 16.0f - 0.01f > m * h && m < 16.0f);
}

}  // namespace

bool ButonMicActiv(std::int32_t id, const StareAfisata& stare) {
    switch (id) {
        case Pauza:
            return stare.ocupat &&
                   (stare.etapa == Etapa::Verificare || stare.etapa == Etapa::Reparare || stare.etapa == Etapa::Descarcare);
        case Repara:
            return !stare.ocupat && stare.etapa != Etapa::JocPornit;
        case Setari:
            return stare.areConfig != 0 && !InlocuiesteFisiere(stare.ocupat != 0, stare.etapa);
        default:
            return false;
    }
}

std::int32_t ButonLaPunct(const RegiuneButon (&regiuni)[NumarRegiuni], int x, int y, const StareAfisata& stare) {
    // BaraTitlu comes last, so a button lying over the strip wins.
    static const IdButon ordine[] = {Inchide, Minimizeaza, Limba, Site,    Discord,   Cont,
                                     Pauza,   Repara,      Setari, Joaca, BaraTitlu};
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    for (IdButon id : ordine) {
        if (!Contine(regiuni[id], px, py)) continue;
        switch (id) {
            case Pauza:
            case Repara:
            case Setari:
                // A disabled button ends the search with Niciunul instead of letting the point
                // fall through to a later region.
                return ButonMicActiv(id, stare) ? id : Niciunul;
            case Joaca:
                return InHexagon(regiuni[Joaca].dreptunghi, px, py) ? Joaca : Niciunul;
            default:
                return id;
        }
    }
    return Niciunul;
}
