/*
 * Turns the fields that shape a layer of the frame into a byte string, so that comparing two
 * layers is comparing two strings. Each public function feeds its fields in a fixed order to a
 * local Cheie and moves the text out at the end. Hover and press first pass through filters that
 * map invisible changes to Niciunul, so these do not alter the key.
 */
#include "prezentare/CheiCadru.h"

#include <type_traits>
#include <utility>

namespace {

class Cheie {
public:
    template <typename T>
    Cheie& operator<<(const T& valoare) {
        static_assert(std::is_arithmetic_v<T>, "numbers only: padding would make equal keys differ");
        // The raw bytes of a number have a fixed width for its type, so neighbouring fields need
        // no separator.
        text_.append(reinterpret_cast<const char*>(&valoare), sizeof valoare);
        return *this;
    }
    // Length first, so that no two lists of strings make the same bytes.
    Cheie& operator<<(const std::string& text) {
        *this << text.size();
        text_ += text;
        return *this;
    }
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

}  // namespace

std::string CheieParteFixa(float scara, const StareAfisata& s) {
    Cheie cheie;
    cheie << scara << s.limba << s.etapa << s.inPauza << s.ocupat << s.areConfig << s.stareIncarcata
          << s.serverOnline << s.jucatori << s.noutatiIncarcate << SubCursorVizibil(s.butonSubCursor)
          << ApasatVizibil(s.butonApasat);
    // The count goes in front of the items, so a channel's bytes cannot be taken for those of a
    // news item.
    cheie << s.canale.size();
    for (const CanalServer& canal : s.canale) cheie << canal.nume << canal.incarcare;
    cheie << s.noutati.size();
    for (const Stire& stire : s.noutati)
        cheie << stire.data << stire.titlu << stire.text << stire.data_en << stire.titlu_en << stire.text_en;
    return std::move(cheie).Text();
}

std::string CheieProcentSiBara(const StareAfisata& s, std::int32_t fazaBaleiaj) {
    Cheie cheie;
    cheie << s.procent << s.progresNedeterminat << fazaBaleiaj;
    return std::move(cheie).Text();
}

std::string CheieDetaliu(const StareAfisata& s) {
    Cheie cheie;
    cheie << s.elementCurent << s.octetiFacuti << s.octetiTotal << s.viteza << s.fisierCurent << s.fisiereTotal
          << s.tipEroare << s.textEroare << s.mesajTemporar;
    return std::move(cheie).Text();
}
