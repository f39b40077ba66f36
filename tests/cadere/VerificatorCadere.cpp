// Walks every crash point of a fresh install and of an update, each run on the in-memory disk:
// for each state the power-cut model allows after each recorded change (ModelCadere.h), it
// checks the state as found, then runs again on it against a good host and checks the result.
// Prints "puncte de cadere: N; stari incercate: M; esuate: F"; each failure goes to stderr.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ajutor/HttpScriptat.h"
#include "ajutor/JurnalInregistrat.h"
#include "ajutor/OctetiAleatori.h"
#include "blocuri/HartaBlocuri.h"
#include "cadere/DiscMemorie.h"
#include "cadere/ModelCadere.h"
#include "comun/ControlRulare.h"
#include "rulare/Rulare.h"
#include "sha256/Sha256.h"
#include "stare/StareLocala.h"

namespace lansator::teste {
namespace {

const std::string kDosar = "/joc";
const std::string kBaza = "http://gazda/date";
const std::string kUrlManifest = kBaza + "/manifest.json";
const std::string kNumeStare = "stare_descarcare.json";
constexpr std::size_t kStariPePunct = 8;
constexpr std::uint64_t kSamanta = 20261214;

std::string Cale(const std::string& relativ) { return kDosar + "/" + relativ; }

std::string Amprenta(const ImagineDisc& imagine) {
    std::string amprenta;
    for (const std::string& dosar : imagine.dosare) amprenta += dosar + '\n';
    for (const auto& [cale, continut] : imagine.fisiere)
        amprenta += cale + ' ' + std::to_string(continut.octeti.size()) + ' ' +
                    std::to_string(std::hash<std::string>()(continut.octeti)) + '\n';
    return amprenta;
}

struct Lansare {
    int numar = 0;
    std::map<std::string, std::string> fisiere;  // by manifest path
    std::map<std::string, std::string> harti;    // manifest path -> its block map
};

class RaportTacut : public IRaportRulare {
public:
    void LaEtapa(Etapa) override {}
    void LaProgres(Etapa, const Progres&) override {}
};

std::string HartaDe(const std::string& continut) {
    ImagineDisc imagine;
    imagine.dosare = {"/"};
    imagine.fisiere["/harta"] = Continut{continut, 1};
    DiscMemorie disc(imagine);
    const DiscInlocuit inlocuit(disc);
    HartaBlocuri harta;
    if (!HartaFisierului("/harta", ParametriBlocuri(), harta)) std::abort();
    return SerializeazaHarta(harta);
}

void Publica(HttpScriptat& http, const Lansare& lansare) {
    nlohmann::json fisiere = nlohmann::json::array();
    for (const auto& [cale, continut] : lansare.fisiere) {
        nlohmann::json intrare = {{"cale", cale}, {"octeti", continut.size()}, {"sha256", Sha256Text(continut)}};
        const auto harta = lansare.harti.find(cale);
        if (harta != lansare.harti.end()) {
            intrare["harta_blocuri"] = "harti/" + cale + ".map";
            intrare["sha256_harta"] = Sha256Text(harta->second);
            http.Serveste(kBaza + "/harti/" + cale + ".map", harta->second);
        }
        fisiere.push_back(std::move(intrare));
        http.Serveste(kBaza + "/" + cale, continut);
    }
    const nlohmann::json manifest = {{"versiune", "1." + std::to_string(lansare.numar)},
                                     {"numar", lansare.numar},
                                     {"fisiere", std::move(fisiere)}};
    http.Serveste(kUrlManifest, manifest.dump());
    http.Serveste(kUrlManifest + ".sig", "semnat");
}

RezultatRulare Ruleaza(DiscMemorie& disc, HttpScriptat& http) {
    CerereRulare cerere;
    cerere.dosar = kDosar;
    cerere.caleLansator = Cale("Lansator.exe");
    cerere.setari.urlManifest = kUrlManifest;
    cerere.setari.urlBaza = kBaza;
    cerere.setari.transferuri = 1;  // one order of operations, the same in every run
    cerere.client = [&http](ControlRulare&) { return http.Client(); };
    cerere.acceptaManifest = [](const std::string&, const std::string* semnatura, const GazdaRezerva&,
                                std::string& eroare) {
        if (semnatura != nullptr && *semnatura == "semnat") return true;
        eroare = "manifest nesemnat";
        return false;
    };
    cerere.spatiuLiber = [](const std::string&, long long& liberi, std::string& volum) {
        liberi = 1LL << 40;
        volum = "M:";
        return true;
    };
    const DiscInlocuit inlocuit(disc);
    ControlRulare control;
    RaportTacut raport;
    JurnalInregistrat jurnal;
    return lansator::Ruleaza(cerere, control, raport, jurnal);
}

struct Scenariu {
    std::string nume;
    ImagineDisc inceput;
    Lansare lansare;
    std::string lansatorVechi;        // Lansator.exe before the run: it stays, the new one waits
    std::set<std::string> dinBlocuri;  // entries whose old copy is on disk: never fetched whole
};

class Verificator {
public:
    explicit Verificator(const Scenariu& scenariu) : scenariu_(scenariu) {}

    // Records one whole run, then tries every crash state of it.
    void Parcurge(std::size_t& puncte, std::size_t& stari, std::size_t& esuate) {
        DiscMemorie disc(scenariu_.inceput);
        HttpScriptat http;
        Publica(http, scenariu_.lansare);
        const RezultatRulare rezultat = Ruleaza(disc, http);
        if (rezultat.etapa != Etapa::Gata) {
            Esec(0, "rularea inregistrata: " + rezultat.textEroare, esuate);
            return;
        }
        std::string problema = VerificaFinal(disc.Imagine());
        if (!problema.empty()) Esec(0, "rularea inregistrata: " + problema, esuate);
        const std::vector<Operatie> operatii = disc.Inregistrare();
        ModelCadere model(scenariu_.inceput);
        std::set<std::string> incercate;
        std::mt19937_64 aleator(kSamanta);
        std::map<std::int64_t, std::string> numeInod;  // for the messages: the name each file was created by
        for (std::size_t k = 0; k < operatii.size(); ++k) {
            model.Aplica(operatii[k]);
            if (operatii[k].tip == TipOperatie::Creeaza) numeInod[operatii[k].inod] = operatii[k].cale;
            const std::string numit = operatii[k].cale.empty() ? numeInod[operatii[k].inod] : operatii[k].cale;
            ++puncte;
            for (const ImagineDisc& stare : model.Stari(kStariPePunct, aleator)) {
                // The same state reached from another point needs no second run.
                if (!incercate.insert(Amprenta(stare)).second) continue;
                ++stari;
                problema = VerificaStarea(stare);
                if (problema.empty()) problema = VerificaReluarea(stare);
                if (!problema.empty())
                    Esec(k + 1, std::string("dupa ") + NumeOperatie(operatii[k].tip) + " " + numit +
                                    (operatii[k].tinta.empty() ? "" : " -> " + operatii[k].tinta) + ": " + problema,
                         esuate);
            }
        }
    }

private:
    void Esec(std::size_t punct, const std::string& text, std::size_t& esuate) const {
        ++esuate;
        std::cerr << scenariu_.nume << ", punctul " << punct << " " << text << "\n";
    }

    // Before any recovery: the state file is whole, and every entry it records is on disk as
    // recorded.
    std::string VerificaStarea(const ImagineDisc& stare) const {
        const auto fisierStare = stare.fisiere.find(Cale(kNumeStare));
        if (scenariu_.inceput.fisiere.count(Cale(kNumeStare)) != 0 && fisierStare == stare.fisiere.end())
            return "fisierul de stare lipseste";
        if (fisierStare != stare.fisiere.end() &&
            !nlohmann::json::accept(fisierStare->second.octeti))
            return "fisierul de stare e rupt";
        DiscMemorie disc(stare);
        StareLocala locala;
        {
            const DiscInlocuit inlocuit(disc);
            IncarcaStare(kDosar, locala);
        }
        for (const auto& [cale, intrare] : locala.fisiere) {
            const auto fisier = stare.fisiere.find(Cale(cale));
            if (fisier == stare.fisiere.end()) return "starea inregistreaza " + cale + ", care lipseste";
            if (Sha256Text(fisier->second.octeti) != intrare.sha256)
                return "starea inregistreaza " + cale + " cu alti octeti decat are pe disc";
        }
        return "";
    }

    // A run on the state ends complete, fetches whole only what was not on disk yet, and never
    // an entry it can assemble from its old copy.
    std::string VerificaReluarea(const ImagineDisc& stare) const {
        DiscMemorie disc(stare);
        HttpScriptat http;
        Publica(http, scenariu_.lansare);
        const RezultatRulare rezultat = Ruleaza(disc, http);
        if (rezultat.etapa != Etapa::Gata) return "reluarea esueaza: " + rezultat.textEroare;
        std::string problema = VerificaFinal(disc.Imagine());
        if (!problema.empty()) return "dupa reluare: " + problema;
        for (const Cerere& cerere : http.Cereri()) {
            if (cerere.panaLa >= 0 || cerere.deLa != 0 || cerere.url.rfind(kBaza + "/", 0) != 0) continue;
            const std::string cale = cerere.url.substr(kBaza.size() + 1);
            const auto continut = scenariu_.lansare.fisiere.find(cale);
            if (continut == scenariu_.lansare.fisiere.end() || cale == "Lansator.exe") continue;
            const auto peDisc = stare.fisiere.find(Cale(cale));
            if (peDisc != stare.fisiere.end() && peDisc->second.octeti == continut->second)
                return "descarca din nou " + cale + ", care era pe disc";
            const auto vechi = scenariu_.inceput.fisiere.find(Cale(cale));
            if (scenariu_.dinBlocuri.count(cale) != 0 && peDisc != stare.fisiere.end() &&
                vechi != scenariu_.inceput.fisiere.end() && peDisc->second.octeti == vechi->second.octeti)
                return "descarca intreg " + cale + ", care se putea asambla din blocuri";
        }
        return "";
    }

    std::string VerificaFinal(const ImagineDisc& imagine) const {
        for (const auto& [cale, continut] : scenariu_.lansare.fisiere) {
            const bool lansator = cale == "Lansator.exe";
            const auto fisier = imagine.fisiere.find(Cale(lansator ? "Lansator.exe.new" : cale));
            if (fisier == imagine.fisiere.end()) return cale + " lipseste";
            if (fisier->second.octeti != continut) return cale + " difera de lansare";
        }
        const auto lansator = imagine.fisiere.find(Cale("Lansator.exe"));
        if (lansator == imagine.fisiere.end() || lansator->second.octeti != scenariu_.lansatorVechi)
            return "lansatorul care ruleaza a fost atins";
        return "";
    }

    const Scenariu& scenariu_;
};

Lansare Lansarea1() {
    Lansare lansare;
    lansare.numar = 1;
    for (int i = 0; i < 24; ++i)
        lansare.fisiere["date/f" + std::to_string(i) + ".dat"] = OctetiAleatori(static_cast<std::size_t>(100 + i * 397), static_cast<std::uint32_t>(i + 1));
    lansare.fisiere["Tavorin2.exe"] = OctetiAleatori(40000, 101);
    lansare.fisiere["pack/mare.pak"] = OctetiAleatori(240000, 102);
    lansare.fisiere["pack/sub/mic.pak"] = OctetiAleatori(5000, 103);
    lansare.fisiere["pack/vechi.pak"] = OctetiAleatori(20000, 104);
    lansare.fisiere["reluat.pak"] = OctetiAleatori(50000, 105);
    lansare.fisiere["gol.txt"] = "";
    lansare.fisiere["Lansator.exe"] = OctetiAleatori(30000, 106);
    return lansare;
}

Lansare Lansarea2(const Lansare& anterioara) {
    Lansare lansare = anterioara;
    lansare.numar = 2;
    for (int i = 0; i < 24; i += 5) lansare.fisiere["date/f" + std::to_string(i) + ".dat"] += "versiunea 2";
    // A change in the middle: the rest of the file is assembled from the old copy's blocks.
    std::string& mare = lansare.fisiere["pack/mare.pak"];
    mare.replace(120000, 1000, OctetiAleatori(1000, 201));
    lansare.harti["pack/mare.pak"] = HartaDe(mare);
    lansare.fisiere.erase("pack/vechi.pak");
    lansare.fisiere["reluat.pak"] = OctetiAleatori(50000, 202);
    return lansare;
}

ImagineDisc DosarGol(const std::string& lansator) {
    ImagineDisc imagine;
    imagine.dosare = {"/", kDosar};
    imagine.fisiere[Cale("Lansator.exe")] = Continut{lansator, 1};
    return imagine;
}

}  // namespace
}  // namespace lansator::teste

int main() {
    using namespace lansator::teste;
    const std::string lansatorVechi = OctetiAleatori(20000, 1000);
    std::vector<Scenariu> scenarii;
    scenarii.push_back(Scenariu{"instalare", DosarGol(lansatorVechi), Lansarea1(), lansatorVechi, {}});

    // The update starts from the folder a clean install left, with half of one entry's new bytes
    // in its side file, as an interrupted run leaves them.
    ImagineDisc instalat;
    {
        DiscMemorie disc(DosarGol(lansatorVechi));
        HttpScriptat http;
        Publica(http, scenarii[0].lansare);
        if (Ruleaza(disc, http).etapa != Etapa::Gata) {
            std::cerr << "instalarea de pornire a esuat\n";
            return 2;
        }
        instalat = disc.Imagine();
    }
    Lansare lansare2 = Lansarea2(scenarii[0].lansare);
    instalat.fisiere[Cale("reluat.pak.tmp")] = Continut{lansare2.fisiere["reluat.pak"].substr(0, 20000), 1};
    // The new launcher of release 1 is already waiting: release 2 keeps it.
    scenarii.push_back(Scenariu{"actualizare", instalat, lansare2, lansatorVechi, {"pack/mare.pak"}});

    std::size_t puncte = 0;
    std::size_t stari = 0;
    std::size_t esuate = 0;
    for (const Scenariu& scenariu : scenarii) Verificator(scenariu).Parcurge(puncte, stari, esuate);
    std::printf("puncte de cadere: %zu; stari incercate: %zu; esuate: %zu\n", puncte, stari, esuate);
    return esuate == 0 ? 0 : 1;
}
