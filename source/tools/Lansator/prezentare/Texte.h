#pragma once
// The bilingual text table: every word the window shows, in Romanian and English.
#include <cstdint>
#include <string>

#include "comun/DetaliuEroare.h"

#include "prezentare/StareAfisata.h"

enum IdText : std::int32_t {
    TextVersiune = 0,
    TextNoutati = 1,
    TextNoutatiSeIncarca = 2,
    TextServer = 3,
    TextOnline = 4,
    TextOffline = 5,
    TextSeVerifica = 6,
    TextInJoc = 7,
    TextLiber = 8,
    TextAglomerat = 9,
    TextPlin = 10,
    TextSite = 11,
    TextDiscord = 12,
    TextCont = 13,
    TextJoaca = 14,
    TextReincearca = 15,
    TextPauza = 16,
    TextReia = 17,
    TextRepara = 18,
    TextSetari = 19,
    TextSePregateste = 20,
    TextSeContacteaza = 21,
    TextSeVerificaFisierele = 22,
    TextSeRepara = 23,
    TextSeDescarcaActualizarea = 24,
    TextSeDescarcaLansator = 25,
    TextDescarcareInPauza = 26,
    TextGataDeJoc = 27,
    TextFaraConexiune = 28,
    TextJoculRuleaza = 29,
    TextActualizareEsuata = 30,
    TextFisiere = 31,
    TextRamasSecunde = 32,
    TextRamasMinute = 33,
    TextRamasOreMinute = 34,
    TextSeparatorZecimal = 35,
    TextTotulLaZi = 36,
    TextLipsesteJocul = 37,
    TextJoculNuPorneste = 38,
    TextLipsesteConfig = 39,
    TextJoculDupaActualizare = 40,
    TextServerulNuRaspunde = 41,
    TextFisierNeadus = 42,
    TextSiInca = 43,
    TextInstalat = 44,
};

constexpr std::int32_t NumarTexte = 45;

// The row's text in the language limba: English when limba is 1, else Romanian.
const wchar_t* TextInterfata(IdText id, std::int32_t limba);

// The status line's text for the stage, before pause and error are considered; "Se pregătește…"
// for a number outside the list.
IdText TextEtapei(Etapa etapa);

// The detail of a failure in the language limba, UTF-8: each code's wording with its arguments
// in place, after "intrare -- " when the failure names an entry. Empty for Necunoscut.
std::string TextDetaliu(const lansator::DetaliuEroare& detaliu, std::int32_t limba);
// The same without the entry: the reason alone. An argument that holds a reason of its own
// (lansator::ArgumentulEsteMotiv) is worded in the same language when its form is known.
std::string MotivDetaliu(const lansator::DetaliuEroare& detaliu, std::int32_t limba);

// What the detail line shows after the kind of failure: TextDetaliu, or the engine's own text
// when the detail has no known code.
std::string DetaliuAfisat(const StareAfisata& stare);

// The wording of a code in one language, "{0}", "{1}"... where its arguments go.
const char* FormaDetaliu(lansator::CodDetaliu cod, std::int32_t limba);
