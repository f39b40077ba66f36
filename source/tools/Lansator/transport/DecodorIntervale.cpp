/*
 * Checks the answer to a byte-range request and passes its body to a StareIntervale with each
 * piece's offset in the resource. Incepe picks the mode from the status and headers, Date consumes
 * blocks of any size, and Sfarsit tells whether the body stopped too early. A multipart body goes
 * through a byte-driven state machine whose progress lives in the fields, so a delimiter or header
 * may be split between blocks. The first error is kept and makes later calls to Date and Sfarsit
 * return false. Nothing resets the fields, so one object serves one answer.
 */
#include "transport/DecodorIntervale.h"

#include <utility>

#include "comun/Text.h"

namespace lansator {
namespace {

constexpr std::size_t kMaximAntete = 4096;  // of one part's headers

std::string FaraSpatii(const std::string& text) {
    std::size_t inceput = 0;
    std::size_t sfarsit = text.size();
    while (inceput < sfarsit && (text[inceput] == ' ' || text[inceput] == '\t')) ++inceput;
    while (sfarsit > inceput && (text[sfarsit - 1] == ' ' || text[sfarsit - 1] == '\t')) --sfarsit;
    return text.substr(inceput, sfarsit - inceput);
}

// Reads digits from i and leaves i on the first character that is not one; false when there is
// none or the number grows too large.
bool CitesteNumar(const std::string& text, std::size_t& i, long long& valoare) {
    const std::size_t inceput = i;
    valoare = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Tested before multiplying, because signed overflow is undefined: a value that passes
        // still fits after times ten plus 9.
        if (valoare > (0x7FFFFFFFFFFFFFFFLL - 9) / 10) return false;
        valoare = valoare * 10 + (text[i] - '0');
    }
    return i > inceput;
}

}  // namespace

// "bytes 0-99/1000" gives deLa 0, panaLa 100 and total 1000: the header's last byte is inclusive,
// panaLa is exclusive. The outputs may already be changed when it returns false.
bool CitesteContentRange(const std::string& text, long long& deLa, long long& panaLa, long long& total) {
    const std::string t = FaraSpatii(text);
    if (t.size() < 6 || !EgalFaraMajuscule(t.substr(0, 5), "bytes") || t[5] != ' ') return false;
    std::size_t i = 6;
    long long ultim = 0;
    if (!CitesteNumar(t, i, deLa) || i >= t.size() || t[i++] != '-' || !CitesteNumar(t, i, ultim) ||
        i >= t.size() || t[i++] != '/' || ultim < deLa || ultim == 0x7FFFFFFFFFFFFFFFLL)
        return false;
    panaLa = ultim + 1;
    if (i + 1 == t.size() && t[i] == '*') {
        total = -1;
        return true;
    }
    // Text after the total is refused, and so is a range reaching past the end of the resource.
    return CitesteNumar(t, i, total) && i == t.size() && total >= panaLa;
}

std::string DelimitatorMultipart(const std::string& tipContinut) {
    const std::size_t punct = tipContinut.find(';');
    if (!EgalFaraMajuscule(FaraSpatii(tipContinut.substr(0, punct)), "multipart/byteranges") ||
        punct == std::string::npos)
        return std::string();
    std::size_t i = punct;
    while (i != std::string::npos && i < tipContinut.size()) {
        // On the last parameter urmator is npos; the count below is then huge, substr stops at the
        // end of the text, and the loop ends.
        const std::size_t urmator = tipContinut.find(';', i + 1);
        const std::string parametru = FaraSpatii(tipContinut.substr(i + 1, urmator - i - 1));
        const std::size_t egal = parametru.find('=');
        if (egal != std::string::npos && EgalFaraMajuscule(FaraSpatii(parametru.substr(0, egal)), "boundary")) {
            std::string valoare = FaraSpatii(parametru.substr(egal + 1));
            if (valoare.size() >= 2 && valoare.front() == '"' && valoare.back() == '"')
                valoare = valoare.substr(1, valoare.size() - 2);
            return valoare.size() <= 70 ? valoare : std::string();
        }
        i = urmator;
    }
    return std::string();
}

DecodorIntervale::DecodorIntervale(StareIntervale& stare) : stare_(stare) {}

// Keeps the first reason, since later ones may only follow from it. Returns false so that callers
// can fail in one statement.
bool DecodorIntervale::Esueaza(std::string eroare) {
    if (eroare_.empty()) eroare_ = std::move(eroare);
    return false;
}

DetaliuEroare DecodorIntervale::Detaliu() const {
    if (!nepotrivire_.empty()) return lansator::Detaliu(CodDetaliu::ContentRangeNepotrivit, nepotrivire_);
    return DetaliuText(eroare_);
}

bool DecodorIntervale::Incepe(int cod, const std::string& tipContinut, const std::string& intervalContinut) {
    cod_ = cod;
    // Other statuses are not errors here: Date reads a 200 from offset 0 and ignores the body of
    // the rest.
    if (cod != 206) return true;
    const std::string delimitator = DelimitatorMultipart(tipContinut);
    if (!delimitator.empty()) {
        multiparte_ = true;
        // The CRLF before a delimiter belongs to the delimiter, not to the part's data, so it is
        // matched along with it.
        delimitator_ = "\r\n--" + delimitator;
        return true;
    }
    if (EgalFaraMajuscule(FaraSpatii(tipContinut.substr(0, tipContinut.find(';'))), "multipart/byteranges"))
        return Esueaza("multipart/byteranges fara boundary valid");
    long long deLa = 0;
    long long panaLa = 0;
    long long total = 0;
    if (!CitesteContentRange(intervalContinut, deLa, panaLa, total))
        return Esueaza("Content-Range ilizibil: \"" + intervalContinut + "\"");
    if (deLa != stare_.Urmatorul()) {
        // Recorded only with the first error, so that Detaliu never pairs these offsets with
        // another failure's text.
        if (eroare_.empty()) nepotrivire_ = {std::to_string(stare_.Urmatorul()), std::to_string(deLa)};
        return Esueaza("Content-Range nepotrivit la " + std::to_string(stare_.Urmatorul()) + ": " +
                       std::to_string(deLa));
    }
    pozitie_ = deLa;
    ramasiCorp_ = panaLa - deLa;
    return true;
}

bool DecodorIntervale::AntetParte(const std::string& rand) {
    const std::size_t doua = rand.find(':');
    if (doua == std::string::npos) return Esueaza("antet de parte ilizibil: \"" + rand + "\"");
    if (!EgalFaraMajuscule(FaraSpatii(rand.substr(0, doua)), "Content-Range")) return true;
    // parteDeLa_ is -1 until this part's Content-Range is read; IncepeCorpParte puts it back to -1
    // for the next part.
    if (parteDeLa_ >= 0) return Esueaza("parte cu doua Content-Range");
    long long total = 0;
    if (!CitesteContentRange(rand.substr(doua + 1), parteDeLa_, partePanaLa_, total))
        return Esueaza("Content-Range de parte ilizibil: \"" + rand + "\"");
    // "*" counts as -1, so a part with "*" and one with 1000 also disagree.
    if (areTotal_ && total != total_) return Esueaza("parti cu lungimi totale diferite");
    areTotal_ = true;
    total_ = total;
    return true;
}

bool DecodorIntervale::IncepeCorpParte() {
    if (parteDeLa_ < 0) return Esueaza("parte fara Content-Range");
    // Urmatorul is asked after the previous part's bytes were delivered, so parts must come in the
    // order awaited.
    if (parteDeLa_ != stare_.Urmatorul())
        return Esueaza("parte de la " + std::to_string(parteDeLa_) + ", asteptam " +
                       std::to_string(stare_.Urmatorul()));
    pozitie_ = parteDeLa_;
    ramasiCorp_ = partePanaLa_ - parteDeLa_;
    parteDeLa_ = -1;
    faza_ = ramasiCorp_ > 0 ? Faza::Corp : Faza::Delimitator;
    return true;
}

bool DecodorIntervale::Date(const char* date, unsigned lungime) {
    if (!eroare_.empty()) return false;
    if (cod_ == 200) {
        const long long pozitie = pozitie_;
        pozitie_ += lungime;
        // False here leaves eroare_ empty: the transfer stops without being a failure.
        return stare_.Extrage(pozitie, date, lungime);
    }
    if (cod_ != 206) return true;
    if (!multiparte_) {
        // The block is refused whole, before any of it reaches stare_.
        if (lungime > ramasiCorp_) return Esueaza("corp mai lung decat Content-Range");
        ramasiCorp_ -= lungime;
        const long long pozitie = pozitie_;
        pozitie_ += lungime;
        return stare_.Livreaza(pozitie, date, lungime, eroare_);
    }
    unsigned i = 0;
    while (i < lungime) {
        const char c = date[i];
        switch (faza_) {
            case Faza::Delimitator:
                // The first delimiter may come without its leading CRLF.
                if (primulOctet_ && c == '-') potrivit_ = 2;
                primulOctet_ = false;
                // No search or backtracking: the part's length is exact, so the delimiter must
                // start at this very byte. Text before the first delimiter is refused too.
                if (c != delimitator_[potrivit_]) return Esueaza("delimitator multipart lipsa");
                if (++potrivit_ == delimitator_.size()) {
                    potrivit_ = 0;
                    faza_ = Faza::DupaDelimitator;
                }
                ++i;
                break;
            case Faza::DupaDelimitator:
                rand_ += c;
                ++i;
                // Two bytes decide what follows: CRLF opens a part's headers, "--" closes the
                // body. They may come in separate blocks, so rand_ holds the first.
                if (rand_.size() < 2) break;
                if (rand_ == "\r\n") {
                    faza_ = Faza::Antete;
                    octetiAntete_ = 0;
                } else if (rand_ == "--") {
                    faza_ = Faza::Final;
                } else {
                    return Esueaza("delimitator multipart urmat de text strain");
                }
                rand_.clear();
                break;
            case Faza::Antete:
                ++i;
                // Counts line ends too, over all of the part's headers, which also bounds how far
                // rand_ can grow.
                if (++octetiAntete_ > kMaximAntete) return Esueaza("antetele unei parti depasesc 4096 de octeti");
                if (c != '\n') {
                    rand_ += c;
                    break;
                }
                if (rand_.empty() || rand_.back() != '\r') return Esueaza("rand de antet fara CRLF");
                rand_.pop_back();
                // An empty line ends the headers; the next byte is the part's first data byte.
                if (rand_.empty()) {
                    if (!IncepeCorpParte()) return false;
                } else if (!AntetParte(rand_)) {
                    return false;
                }
                rand_.clear();
                break;
            case Faza::Corp: {
                const long long disponibil = lungime - i;
                // The smaller of what the block still holds and what the part still needs: with
                // 100 bytes left in the block and 40 in the part, 40 are delivered and the other
                // 60 are read as delimiter and headers.
                const unsigned parte =
                    static_cast<unsigned>(disponibil < ramasiCorp_ ? disponibil : ramasiCorp_);
                const long long pozitie = pozitie_;
                pozitie_ += parte;
                ramasiCorp_ -= parte;
                if (ramasiCorp_ == 0) faza_ = Faza::Delimitator;
                if (!stare_.Livreaza(pozitie, date + i, parte, eroare_)) return false;
                i += parte;
                break;
            }
            case Faza::Final:
                // Only line ends may follow the closing delimiter.
                if (c != '\r' && c != '\n') return Esueaza("text dupa delimitatorul final");
                ++i;
                break;
        }
    }
    return true;
}

bool DecodorIntervale::Sfarsit() {
    if (!eroare_.empty()) return false;
    // Reaching the closing "--" is enough; the line end after it may be absent.
    if (cod_ == 206 && multiparte_ && faza_ != Faza::Final) return Esueaza("corp multipart incheiat inainte de final");
    if (cod_ == 206 && !multiparte_ && ramasiCorp_ > 0) return Esueaza("corp mai scurt decat Content-Range");
    return true;
}

}  // namespace lansator
