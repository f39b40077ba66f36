#include "rulare/MesajeAjutor.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace lansator {
namespace {

using json = nlohmann::json;

std::string Taiat(const std::string& text, std::size_t maxim = kLungimeMaximaText) {
    if (text.size() <= maxim) return text;
    // Never inside a UTF-8 sequence.
    std::size_t lungime = maxim;
    while (lungime > 0 && (static_cast<unsigned char>(text[lungime]) & 0xC0) == 0x80) --lungime;
    return text.substr(0, lungime);
}

// Cut to what is left of ramas, which it then takes.
std::string TaiatDin(const std::string& text, std::size_t& ramas) {
    std::string taiat = Taiat(text, ramas);
    ramas -= taiat.size();
    return taiat;
}

// A whole number of the field within [minim, maxim].
bool Intreg(const json& obiect, const char* camp, std::int64_t minim, std::int64_t maxim, std::int64_t& valoare,
            std::string& eroare) {
    const auto gasit = obiect.find(camp);
    if (gasit == obiect.end() || !gasit->is_number_integer()) {
        eroare = std::string("camp lipsa sau gresit: ") + camp;
        return false;
    }
    if (gasit->is_number_unsigned() && gasit->get<std::uint64_t>() > static_cast<std::uint64_t>(maxim)) {
        eroare = std::string("valoare in afara limitelor: ") + camp;
        return false;
    }
    valoare = gasit->get<std::int64_t>();
    if (valoare < minim || valoare > maxim) {
        eroare = std::string("valoare in afara limitelor: ") + camp;
        return false;
    }
    return true;
}

template <typename T>
bool IntregIn(const json& obiect, const char* camp, std::int64_t minim, std::int64_t maxim, T& valoare,
              std::string& eroare) {
    std::int64_t citit = 0;
    if (!Intreg(obiect, camp, minim, maxim, citit, eroare)) return false;
    valoare = static_cast<T>(citit);
    return true;
}

bool Text(const json& obiect, const char* camp, std::string& valoare, std::string& eroare) {
    const auto gasit = obiect.find(camp);
    if (gasit == obiect.end() || !gasit->is_string() || gasit->get_ref<const std::string&>().size() > kLungimeMaximaText) {
        eroare = std::string("camp lipsa sau gresit: ") + camp;
        return false;
    }
    valoare = gasit->get<std::string>();
    return true;
}

bool Boolean(const json& obiect, const char* camp, bool& valoare, std::string& eroare) {
    const auto gasit = obiect.find(camp);
    if (gasit == obiect.end() || !gasit->is_boolean()) {
        eroare = std::string("camp lipsa sau gresit: ") + camp;
        return false;
    }
    valoare = gasit->get<bool>();
    return true;
}

std::int64_t Cod(Etapa etapa) { return static_cast<std::int64_t>(etapa); }

constexpr std::int64_t kMaxim32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMaxim64 = std::numeric_limits<std::int64_t>::max();

// The stages a run reports while it works (JocPornit and the end stages are not among them).
bool EtapaDeLucru(std::int64_t cod) { return cod >= Cod(Etapa::Pregatire) && cod <= Cod(Etapa::DescarcareLansator); }
bool EtapaDeSfarsit(Etapa etapa) { return etapa == Etapa::Gata || etapa == Etapa::FaraConexiune || etapa == Etapa::Eroare; }

bool CitesteEtapa(const json& obiect, Etapa& etapa, std::string& eroare) {
    std::int64_t cod = 0;
    if (!Intreg(obiect, "etapa", 0, Cod(Etapa::Eroare), cod, eroare)) return false;
    etapa = static_cast<Etapa>(cod);
    return true;
}

bool CitesteProgres(const json& obiect, Progres& progres, std::string& eroare) {
    std::int64_t faza = 0;
    if (!Intreg(obiect, "faza", 0, 1, faza, eroare) || !Text(obiect, "element", progres.element, eroare) ||
        !IntregIn(obiect, "fisierCurent", 0, kMaxim32, progres.fisierCurent, eroare) ||
        !IntregIn(obiect, "fisiereTotal", 0, kMaxim32, progres.fisiereTotal, eroare) ||
        !Intreg(obiect, "octetiFacuti", 0, kMaxim64, progres.octetiFacuti, eroare) ||
        !Intreg(obiect, "octetiTotal", 0, kMaxim64, progres.octetiTotal, eroare) ||
        !Intreg(obiect, "octetiRefolositi", 0, kMaxim64, progres.octetiRefolositi, eroare) ||
        !Intreg(obiect, "octetiInstalare", 0, kMaxim64, progres.octetiInstalare, eroare) ||
        !IntregIn(obiect, "alteInZbor", 0, kMaxim32, progres.alteInZbor, eroare))
        return false;
    progres.faza = static_cast<FazaProgres>(faza);
    const auto viteza = obiect.find("viteza");
    if (viteza == obiect.end() || !viteza->is_number() || !std::isfinite(viteza->get<double>()) ||
        viteza->get<double>() < 0) {
        eroare = "camp lipsa sau gresit: viteza";
        return false;
    }
    progres.viteza = viteza->get<double>();
    return true;
}

constexpr std::size_t kArgumenteMaxime = 8;

// A failure's detail: its code in range, its texts within kLungimeMaximaText, at most one reason
// inside, itself without one.
bool CitesteDetaliu(const json& obiect, bool interior, DetaliuEroare& detaliu, std::string& eroare) {
    if (!obiect.is_object()) {
        eroare = "camp lipsa sau gresit: detaliu";
        return false;
    }
    if (!IntregIn(obiect, "cod", 0, NumarCoduriDetaliu - 1, detaliu.cod, eroare) ||
        !Text(obiect, "intrare", detaliu.intrare, eroare))
        return false;
    const auto argumente = obiect.find("argumente");
    const auto motiv = obiect.find("motiv");
    if (argumente == obiect.end() || !argumente->is_array() || argumente->size() > kArgumenteMaxime ||
        motiv == obiect.end() || !motiv->is_array() || motiv->size() > (interior ? 0u : 1u)) {
        eroare = "camp lipsa sau gresit: detaliu";
        return false;
    }
    for (const json& argument : *argumente) {
        if (!argument.is_string() || argument.get_ref<const std::string&>().size() > kLungimeMaximaText) {
            eroare = "camp lipsa sau gresit: argumente";
            return false;
        }
        detaliu.argumente.push_back(argument.get<std::string>());
    }
    for (const json& interiorul : *motiv) {
        detaliu.motiv.emplace_back();
        if (!CitesteDetaliu(interiorul, true, detaliu.motiv.back(), eroare)) return false;
    }
    return true;
}

// The texts of the detail and of its reason together within ramas, so that the line stays
// readable however long its paths.
json ObiectDetaliu(const DetaliuEroare& detaliu, std::size_t& ramas) {
    json obiect = json::object();
    obiect["cod"] = static_cast<std::int32_t>(detaliu.cod);
    obiect["intrare"] = TaiatDin(detaliu.intrare, ramas);
    json argumente = json::array();
    for (std::size_t k = 0; k < detaliu.argumente.size() && k < kArgumenteMaxime; ++k)
        argumente.push_back(TaiatDin(detaliu.argumente[k], ramas));
    obiect["argumente"] = std::move(argumente);
    json motiv = json::array();
    if (!detaliu.motiv.empty()) {
        DetaliuEroare interior = detaliu.motiv.front();
        interior.motiv.clear();
        motiv.push_back(ObiectDetaliu(interior, ramas));
    }
    obiect["motiv"] = std::move(motiv);
    return obiect;
}

bool CitesteRezultat(const json& obiect, RezultatRulare& rezultat, std::string& eroare) {
    std::int64_t tip = 0;
    RezultatSincronizare& totaluri = rezultat.totaluri;
    if (!Intreg(obiect, "tipEroare", FaraEroare, FisierNeadus, tip, eroare) ||
        !CitesteDetaliu(obiect.contains("detaliu") ? obiect["detaliu"] : json(), false, rezultat.detaliu, eroare) ||
        !Boolean(obiect, "anulata", rezultat.anulata, eroare) ||
        !Boolean(obiect, "cereElevare", rezultat.cereElevare, eroare) ||
        !IntregIn(obiect, "fisiereDescarcate", 0, kMaxim32, totaluri.fisiereDescarcate, eroare) ||
        !IntregIn(obiect, "octetiDescarcati", 0, kMaxim64, totaluri.octetiDescarcati, eroare) ||
        !IntregIn(obiect, "octetiRefolositi", 0, kMaxim64, totaluri.octetiRefolositi, eroare))
        return false;
    rezultat.tipEroare = static_cast<TipEroare>(tip);
    return true;
}

}  // namespace

std::string ScrieMesaj(const MesajAjutor& mesaj) {
    json obiect;
    switch (mesaj.tip) {
        case TipMesajAjutor::Etapa:
            obiect["tip"] = "etapa";
            obiect["etapa"] = Cod(mesaj.etapa);
            break;
        case TipMesajAjutor::Progres: {
            const Progres& progres = mesaj.progres;
            obiect["tip"] = "progres";
            obiect["etapa"] = Cod(mesaj.etapa);
            obiect["faza"] = static_cast<int>(progres.faza);
            obiect["element"] = Taiat(progres.element);
            obiect["fisierCurent"] = progres.fisierCurent;
            obiect["fisiereTotal"] = progres.fisiereTotal;
            obiect["octetiFacuti"] = progres.octetiFacuti;
            obiect["octetiTotal"] = progres.octetiTotal;
            obiect["octetiRefolositi"] = progres.octetiRefolositi;
            obiect["octetiInstalare"] = progres.octetiInstalare;
            obiect["alteInZbor"] = progres.alteInZbor;
            obiect["viteza"] = std::isfinite(progres.viteza) && progres.viteza > 0 ? progres.viteza : 0.0;
            break;
        }
        case TipMesajAjutor::Sfarsit: {
            const RezultatRulare& rezultat = mesaj.rezultat;
            obiect["tip"] = "sfarsit";
            obiect["etapa"] = Cod(rezultat.etapa);
            obiect["tipEroare"] = static_cast<int>(rezultat.tipEroare);
            std::size_t ramas = kLungimeMaximaText;
            obiect["detaliu"] = ObiectDetaliu(rezultat.detaliu, ramas);
            obiect["anulata"] = rezultat.anulata;
            obiect["cereElevare"] = rezultat.cereElevare;
            obiect["fisiereDescarcate"] = rezultat.totaluri.fisiereDescarcate;
            obiect["octetiDescarcati"] = rezultat.totaluri.octetiDescarcati;
            obiect["octetiRefolositi"] = rezultat.totaluri.octetiRefolositi;
            break;
        }
    }
    // Invalid UTF-8 (a file name the system gave) becomes U+FFFD rather than an exception.
    return obiect.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

bool CitesteMesaj(const std::string& linie, MesajAjutor& mesaj, std::string& eroare) {
    if (linie.size() > kLungimeMaximaMesaj) {
        eroare = "mesaj prea lung";
        return false;
    }
    const json obiect = json::parse(linie, nullptr, false);
    if (obiect.is_discarded() || !obiect.is_object()) {
        eroare = "mesaj ilizibil";
        return false;
    }
    std::string tip;
    if (!Text(obiect, "tip", tip, eroare) || !CitesteEtapa(obiect, mesaj.etapa, eroare)) return false;
    if (tip == "etapa" || tip == "progres") {
        if (!EtapaDeLucru(Cod(mesaj.etapa))) {
            eroare = "etapa nepermisa: " + std::to_string(Cod(mesaj.etapa));
            return false;
        }
        mesaj.tip = tip == "etapa" ? TipMesajAjutor::Etapa : TipMesajAjutor::Progres;
        return tip == "etapa" || CitesteProgres(obiect, mesaj.progres, eroare);
    }
    if (tip == "sfarsit") {
        if (!EtapaDeSfarsit(mesaj.etapa)) {
            eroare = "etapa nepermisa: " + std::to_string(Cod(mesaj.etapa));
            return false;
        }
        mesaj.tip = TipMesajAjutor::Sfarsit;
        mesaj.rezultat.etapa = mesaj.etapa;
        return CitesteRezultat(obiect, mesaj.rezultat, eroare);
    }
    eroare = "tip de mesaj necunoscut";
    return false;
}

bool CititorLinii::Urmatoarea(std::string& linie) {
    const auto sfarsit = tampon_.find('\n');
    if (sfarsit == std::string::npos || sfarsit > kLungimeMaximaMesaj) return false;
    linie.assign(tampon_, 0, sfarsit);
    tampon_.erase(0, sfarsit + 1);
    return true;
}

bool CititorLinii::PreaLunga() const {
    const auto sfarsit = tampon_.find('\n');
    return (sfarsit == std::string::npos ? tampon_.size() : sfarsit) > kLungimeMaximaMesaj;
}

}  // namespace lansator
