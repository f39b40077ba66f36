/*
 * Serialises what a frame shows into byte strings, so that deciding whether to redraw comes down
 * to comparing keys. CheiaCadrului fills one CheieCadru from the state, the scale, the size and
 * the clock, with a separate string for the fixed part, the progress and the detail line. The
 * strings are built by Cheie from raw values in a fixed order; they are meant for comparison only
 * and are never parsed back.
 */
#include "prezentare/CheieCadru.h"

#include <tuple>
#include <type_traits>
#include <utility>

namespace {

// Appends values to one byte string. Numbers go in as their raw memory bytes, strings as a size
// followed by their characters: "ab", "c" and "a", "bc" therefore give different keys.
class Cheie {
public:
    template <typename T>
    Cheie& operator<<(const T& valoare) {
        static_assert(std::is_arithmetic_v<T>, "numbers only: padding would make equal keys differ");
        text_.append(reinterpret_cast<const char*>(&valoare), sizeof valoare);
        return *this;
    }
    // Length first, so that no two lists of strings make the same bytes.
    Cheie& operator<<(const std::string& text) {
        *this << text.size();
        text_ += text;
        return *this;
    }
    // Callable only on an expiring object, because it moves the string out and leaves the builder
    // without its content.
    std::string Text() && { return std::move(text_); }

private:
    std::string text_;
};

// The title-bar strip looks the same hovered or not; every other button shows its hover.
std::int32_t SubCursorVizibil(std::int32_t id) { return id == BaraTitlu ? Niciunul : id; }

// Only the link buttons and PLAY show a press.
std::int32_t ApasatVizibil(std::int32_t id) {
    return id == Site || id == Discord || id == Cont || id == Joaca ? id : Niciunul;
}

std::string CheieParteFixa(float scara, const StareAfisata& s) {
    Cheie cheie;
    cheie << scara << s.limba << CodEtapa(s.etapa) << s.inPauza << s.ocupat << s.areConfig << s.stareIncarcata
          << s.serverOnline << s.jucatori << s.noutatiIncarcate << SubCursorVizibil(s.butonSubCursor)
          << ApasatVizibil(s.butonApasat);
    // The count goes before the elements, so that the end of one list cannot be mistaken for the
    // start of the next field.
    cheie << s.canale.size();
    for (const CanalServer& canal : s.canale) cheie << canal.nume << canal.incarcare;
    cheie << s.noutati.size();
    for (const Stire& stire : s.noutati)
        cheie << stire.data << stire.titlu << stire.text << stire.data_en << stire.titlu_en << stire.text_en;
    return std::move(cheie).Text();
}

std::string CheieProcentSiBara(const StareAfisata& s, std::int32_t fazaAnimatie) {
    Cheie cheie;
    cheie << s.procent << s.progresNedeterminat << fazaAnimatie;
    return std::move(cheie).Text();
}

std::string CheieDetaliu(const StareAfisata& s) {
    Cheie cheie;
    cheie << s.elementCurent << s.octetiFacuti << s.octetiTotal << s.viteza << s.fisierCurent << s.fisiereTotal
          << s.alteInZbor << s.octetiInstalare << s.tipEroare << s.textEroare << s.mesajTemporar;
    const lansator::DetaliuEroare& detaliu = s.detaliuEroare;
    cheie << static_cast<std::int32_t>(detaliu.cod) << detaliu.intrare << detaliu.argumente.size();
    for (const std::string& argument : detaliu.argumente) cheie << argument;
    return std::move(cheie).Text();
}

// The single list of fields that equality looks at: a field of CheieCadru left out here could
// change without a repaint. The tuple holds references, so it must not outlive c.
auto Campuri(const CheieCadru& c) {
    return std::tie(c.latime, c.inaltime, c.fazaAnimatie, c.parteFixa, c.procentSiBara, c.detaliu, c.butonSubCursor,
                    c.butonApasat);
}

}  // namespace

std::int32_t FazaAnimatie(const StareAfisata& stare, std::uint32_t tick, std::uint32_t moment) {
    // The end stages show 100 % or no bar at all; the others sweep until a value is known.
    if (JocDisponibil(stare) || !stare.progresNedeterminat) return -1;
    // Unsigned subtraction stays right when the tick wraps: moment 4294967000 and tick 704 give
    // 1000. An elapsed time of 3500 ms gives phase 300, as the sweep repeats every 1600 ms.
    return static_cast<std::int32_t>((tick - moment) % 1600u);
}

CheieCadru CheiaCadrului(const StareAfisata& stare, float scara, int latime, int inaltime, std::uint32_t tick,
                         std::uint32_t moment) {
    CheieCadru cheie;
    cheie.latime = latime;
    cheie.inaltime = inaltime;
    // Computed before the progress key, which takes the phase in.
    cheie.fazaAnimatie = FazaAnimatie(stare, tick, moment);
    cheie.parteFixa = CheieParteFixa(scara, stare);
    cheie.procentSiBara = CheieProcentSiBara(stare, cheie.fazaAnimatie);
    cheie.detaliu = CheieDetaliu(stare);
    // The raw ids, unlike the filtered ones inside parteFixa: moving onto BaraTitlu leaves
    // parteFixa equal but still changes the whole key.
    cheie.butonSubCursor = stare.butonSubCursor;
    cheie.butonApasat = stare.butonApasat;
    return cheie;
}

bool operator==(const CheieCadru& a, const CheieCadru& b) { return Campuri(a) == Campuri(b); }
