#include "prezentare/CheieCadru.h"

#include <tuple>

namespace {

auto Campuri(const CanalServer& c) { return std::tie(c.nume, c.incarcare); }
auto Campuri(const Stire& s) { return std::tie(s.data, s.titlu, s.text, s.data_en, s.titlu_en, s.text_en); }

template <typename T>
bool Egale(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Campuri(a[i]) != Campuri(b[i])) return false;
    return true;
}

auto Campuri(const StareAfisata& s) {
    return std::tie(s.limba, s.etapa, s.inPauza, s.ocupat, s.areConfig, s.procent, s.progresNedeterminat,
                    s.elementCurent, s.octetiFacuti, s.octetiTotal, s.viteza, s.fisierCurent, s.fisiereTotal,
                    s.tipEroare, s.textEroare, s.mesajTemporar, s.stareIncarcata, s.serverOnline, s.jucatori,
                    s.noutatiIncarcate, s.butonSubCursor, s.butonApasat);
}

}  // namespace

std::int32_t FazaAnimatie(const StareAfisata& stare, std::uint32_t tick, std::uint32_t moment) {
    // Stages 6 to 9 show 100 % or no bar at all; the others sweep until a value is known.
    if (JocDisponibil(stare) || !stare.progresNedeterminat) return -1;
    return static_cast<std::int32_t>((tick - moment) % 1600u);
}

CheieCadru CheiaCadrului(const StareAfisata& stare, float scara, int latime, int inaltime, std::uint32_t tick, std::uint32_t moment) {
    return CheieCadru{stare, scara, latime, inaltime, FazaAnimatie(stare, tick, moment)};
}

bool operator==(const CheieCadru& a, const CheieCadru& b) {
    return a.scara == b.scara && a.latime == b.latime && a.inaltime == b.inaltime && a.fazaAnimatie == b.fazaAnimatie &&
           Campuri(a.stare) == Campuri(b.stare) && Egale(a.stare.canale, b.stare.canale) &&
           Egale(a.stare.noutati, b.stare.noutati);
}
