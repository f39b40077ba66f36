#pragma once
// What the elevated helper tells the launcher that started it, over a pipe: one JSON object per
// line. The launcher trusts nothing it reads there: every field is checked for its type and
// range, and a line that fails, or runs past kLungimeMaximaMesaj, ends the relay.
#include <cstddef>
#include <string>

#include "comun/Etapa.h"
#include "rulare/Rulare.h"
#include "verificare/Progres.h"

namespace lansator {

enum class TipMesajAjutor { Etapa, Progres, Sfarsit };

struct MesajAjutor {
    TipMesajAjutor tip = TipMesajAjutor::Etapa;
    Etapa etapa = Etapa::Pregatire;  // Etapa and Progres
    Progres progres;                 // Progres
    RezultatRulare rezultat;         // Sfarsit
};

// The longest line accepted, its '\n' excluded; texts longer than kLungimeMaximaText are cut
// when written and refused when read, and the texts of a failure's detail share that length.
inline constexpr std::size_t kLungimeMaximaMesaj = 16384;
inline constexpr std::size_t kLungimeMaximaText = 4096;

// One line, '\n' included.
std::string ScrieMesaj(const MesajAjutor& mesaj);
// linie without its '\n'. False with the reason when it is not a message the helper can send.
bool CitesteMesaj(const std::string& linie, MesajAjutor& mesaj, std::string& eroare);

// Splits the bytes read from the pipe into lines.
class CititorLinii {
public:
    void Adauga(const char* date, std::size_t marime) { tampon_.append(date, marime); }
    // The next whole line into linie (without '\n'). False when there is none yet, or when the
    // line in progress is already too long (PreaLunga then says so).
    bool Urmatoarea(std::string& linie);
    bool PreaLunga() const;
    // Bytes of a line that never ended.
    bool Rest() const { return !tampon_.empty(); }

private:
    std::string tampon_;
};

}  // namespace lansator
