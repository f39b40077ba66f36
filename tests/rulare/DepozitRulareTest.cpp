// A run against a host that serves the content store beside the per-file tree: installs and
// updates come from the packs, and a damaged pack leaves its entries to their own downloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ajutor/DepozitPublicat.h"
#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/OctetiAleatori.h"
#include "depozit/CaiDepozit.h"
#include "rulare/GazdaTest.h"
#include "rulare/Rulare.h"
#include "disc/CaiLocale.h"
#include "sha256/Sha256.h"

namespace lansator {
namespace {

using teste::CitesteFisier;
using teste::DosarTemporar;
using teste::GazdaTest;
using teste::OctetiAleatori;

const std::string kBaza = "http://gazda/date";
const std::string kUrlManifest = kBaza + "/manifest.json";

using Lansare = std::map<std::string, std::string>;

Lansare PrimaLansare() {
    Lansare lansare;
    std::string text;
    for (int i = 0; text.size() < 200000; ++i) text += "linia " + std::to_string(i * 7 % 1000) + " a scriptului\n";
    lansare["scripturi/mare.txt"] = text;
    for (int i = 0; i < 30; ++i) lansare["mici/" + std::to_string(i) + ".bin"] = OctetiAleatori(4096, 100 + i);
    return lansare;
}

// The download's progress reports: the store fetch's, then the transfers', which go on counting
// the bytes on the wire from where the fetch left them.
class RaportDepozit : public IRaportRulare {
public:
    void LaEtapa(Etapa) override {}
    void LaProgres(Etapa etapa, const Progres& progres) override {
        if (etapa != Etapa::Descarcare) return;
        if (progres.element == "depozit") ++rapoarte;
        inOrdine = inOrdine && progres.octetiFacuti <= progres.octetiTotal;
        crescator = crescator && progres.octetiFacuti >= ultimul.octetiFacuti;
        instalare.insert(progres.octetiInstalare);
        ultimul = progres;
    }
    int rapoarte = 0;  // of the fetch
    bool inOrdine = true;
    bool crescator = true;  // no report goes back to fewer bytes
    std::set<long long> instalare;
    Progres ultimul;
};

class DepozitRulareTest : public ::testing::Test {
public:
    // Writes the release's store into date/depozit (beside the earlier releases' packs) and
    // serves the store, the per-file tree and a manifest that names the store.
    void Publica(const Lansare& lansare, int numar) {
        std::string intrari;
        for (const auto& [cale, octeti] : lansare) {
            gazda_.Serveste(kBaza + "/" + cale, octeti);
            if (!intrari.empty()) intrari += ",";
            intrari += R"({"cale": ")" + cale + R"(", "octeti": )" + std::to_string(octeti.size()) +
                       R"(, "sha256": ")" + Sha256Text(octeti) + "\"}";
        }
        const ReferintaDepozit anterior = referinta_;
        std::string eroare;
        ASSERT_TRUE(teste::PublicaDepozit(lansare, gazdaDosar_.Fisier("lansare" + std::to_string(numar)),
                                          gazdaDosar_.Fisier("date/depozit"), kBaza, numar > 1 ? &anterior : nullptr,
                                          referinta_, depozit_, eroare))
            << eroare;
        for (const auto& [url, octeti] : depozit_) gazda_.Serveste(url, octeti);
        gazda_.Serveste(kUrlManifest, R"({"versiune": "1.)" + std::to_string(numar) + R"(", "numar": )" +
                                          std::to_string(numar) + R"(, "depozit": {"index": ")" + referinta_.index +
                                          R"(", "sha256": ")" + HexDigest(referinta_.sha256) +
                                          R"(", "octeti": )" + std::to_string(referinta_.octeti) +
                                          R"(}, "fisiere": [)" + intrari + "]}");
        gazda_.Serveste(kUrlManifest + ".sig", "semnat");
    }

    RezultatRulare Ruleaza() {
        CerereRulare cerere;
        cerere.dosar = joc_.Cale();
        cerere.disc = &teste::DiscSimplu();
        cerere.setari.urlManifest = kUrlManifest;
        cerere.setari.urlBaza = kBaza;
        cerere.client = [this](ControlRulare& control) { return gazda_.Client(control); };
        cerere.acceptaManifest = [](const std::string&, const std::string* semnatura, const GazdaRezerva&,
                                    DetaliuEroare&) { return semnatura != nullptr && *semnatura == "semnat"; };
        cerere.spatiuLiber = [](const std::string&, long long& liberi, std::string& volum) {
            liberi = 1LL << 40;
            volum = "T:";
            return true;
        };
        ControlRulare control;
        raport_ = RaportDepozit();
        return lansator::Ruleaza(cerere, control, raport_, JurnalNul());
    }

    // The release's files downloaded one by one instead of from the store.
    std::vector<std::string> DescarcateUnulCateUnul(const Lansare& lansare) const {
        std::vector<std::string> directe;
        for (const auto& intrare : lansare) {
            if (gazda_.Cerut(kBaza + "/" + intrare.first)) directe.push_back(intrare.first);
        }
        return directe;
    }

    // What the run left of its cache in the game folder.
    std::vector<std::string> FisiereCache() const {
        std::vector<std::string> ramase;
        for (const auto& intrare : std::filesystem::directory_iterator(CaleDinUtf8(joc_.Cale()))) {
            const std::string nume = Utf8DinCale(intrare.path().filename());
            if (nume.rfind(".lansator-depozit", 0) == 0) ramase.push_back(nume);
        }
        return ramase;
    }

    void VerificaJocul(const Lansare& lansare) const {
        for (const auto& [cale, octeti] : lansare) EXPECT_TRUE(CitesteFisier(joc_.Fisier(cale)) == octeti) << cale;
        EXPECT_TRUE(FisiereCache().empty());
    }

    RaportDepozit raport_;
    DosarTemporar gazdaDosar_;
    DosarTemporar joc_;
    GazdaTest gazda_;
    ReferintaDepozit referinta_;
    std::map<std::string, std::string> depozit_;
};

TEST_F(DepozitRulareTest, InstalareSiActualizareDinDepozit) {
    const Lansare prima = PrimaLansare();
    Publica(prima, 1);
    RezultatRulare rezultat = Ruleaza();
    ASSERT_EQ(rezultat.etapa, Etapa::Gata) << rezultat.TextEroare();
    VerificaJocul(prima);
    EXPECT_EQ(DescarcateUnulCateUnul(prima), std::vector<std::string>{});
    // The manifest, its signature, the index and one pack.
    EXPECT_EQ(gazda_.Cereri().size(), 4u);
    // The progress counts the index and the pack as they come over the wire, and ends there:
    // the files the transfers then take from them add nothing; the installed size stands beside.
    long long depozit = 0;
    for (const auto& [url, octeti] : depozit_) depozit += static_cast<long long>(octeti.size());
    long long instalati = 0;
    for (const auto& [cale, octeti] : prima) instalati += static_cast<long long>(octeti.size());
    EXPECT_GE(raport_.rapoarte, 1);
    EXPECT_TRUE(raport_.inOrdine);
    EXPECT_TRUE(raport_.crescator);
    EXPECT_NE(raport_.ultimul.element, "depozit");
    EXPECT_EQ(raport_.ultimul.octetiFacuti, depozit);
    EXPECT_EQ(raport_.ultimul.octetiTotal, depozit);
    EXPECT_EQ(raport_.instalare, std::set<long long>{instalati});

    Lansare aDoua = prima;
    aDoua["scripturi/mare.txt"].insert(100000, "o linie noua\n");
    aDoua["mici/3.bin"] = OctetiAleatori(4096, 999);
    aDoua["mici/nou.bin"] = OctetiAleatori(5000, 998);
    Publica(aDoua, 2);
    const std::size_t inainte = gazda_.Cereri().size();
    rezultat = Ruleaza();
    ASSERT_EQ(rezultat.etapa, Etapa::Gata) << rezultat.TextEroare();
    VerificaJocul(aDoua);
    EXPECT_EQ(DescarcateUnulCateUnul({{"mici/3.bin", ""}, {"mici/nou.bin", ""}, {"scripturi/mare.txt", ""}}),
              std::vector<std::string>{});
    // The manifest, its signature and the index; the patch of the edited text; the new chunks.
    std::vector<std::string> cereri = gazda_.Cereri();
    cereri.erase(cereri.begin(), cereri.begin() + static_cast<std::ptrdiff_t>(inainte));
    EXPECT_LE(cereri.size(), 3u + 1u + 2u);
    EXPECT_TRUE(raport_.crescator);
    EXPECT_EQ(raport_.ultimul.octetiFacuti, raport_.ultimul.octetiTotal);
    EXPECT_LT(raport_.ultimul.octetiFacuti, static_cast<long long>(aDoua["scripturi/mare.txt"].size()));
    EXPECT_EQ(std::count_if(cereri.begin(), cereri.end(),
                            [](const std::string& url) { return url.find("/depozit/petice/") != std::string::npos; }),
              1);
}

TEST_F(DepozitRulareTest, UnPachetStricatLasaFisiereleDescarcariiLorProprii) {
    const Lansare prima = PrimaLansare();
    Publica(prima, 1);
    for (auto& [url, octeti] : depozit_) {
        if (url.find("/pachete/") == std::string::npos) continue;
        std::string stricat = octeti;
        stricat[stricat.size() / 2] = static_cast<char>(stricat[stricat.size() / 2] ^ 0x10);
        gazda_.Serveste(url, stricat);
    }
    const RezultatRulare rezultat = Ruleaza();
    ASSERT_EQ(rezultat.etapa, Etapa::Gata) << rezultat.TextEroare();
    VerificaJocul(prima);
    const std::vector<std::string> directe = DescarcateUnulCateUnul(prima);
    EXPECT_GE(directe.size(), 1u);
    EXPECT_LT(directe.size(), prima.size());
    // The entries downloaded on their own add their bytes to the wire's, after the packs'.
    long long pachete = 0, directi = 0;
    for (const auto& [url, octeti] : depozit_) pachete += static_cast<long long>(octeti.size());
    for (const std::string& cale : directe) directi += static_cast<long long>(prima.at(cale).size());
    EXPECT_TRUE(raport_.crescator);
    EXPECT_EQ(raport_.ultimul.octetiFacuti, raport_.ultimul.octetiTotal);
    EXPECT_EQ(raport_.ultimul.octetiFacuti, pachete + directi);
}

// A side file a crash left torn (a page that was never written back reads as zeros): resumed, its
// digest fails, and the restart from zero still comes from the store.
TEST_F(DepozitRulareTest, UnFisierLateralRuptSeReiaDinDepozit) {
    const Lansare prima = PrimaLansare();
    Publica(prima, 1);
    std::string rupt = prima.at("scripturi/mare.txt").substr(0, 100000);
    rupt.replace(40960, 4096, std::string(4096, '\0'));
    std::filesystem::create_directories(CaleDinUtf8(joc_.Fisier("scripturi")));
    teste::ScrieFisier(joc_.Fisier("scripturi/mare.txt.tmp"), rupt);
    const RezultatRulare rezultat = Ruleaza();
    ASSERT_EQ(rezultat.etapa, Etapa::Gata) << rezultat.TextEroare();
    VerificaJocul(prima);
    EXPECT_EQ(DescarcateUnulCateUnul(prima), std::vector<std::string>{});
}

TEST_F(DepozitRulareTest, UnIndexRefuzatLasaCaleaFisierCuFisier) {
    const Lansare prima = PrimaLansare();
    Publica(prima, 1);
    gazda_.Serveste(kBaza + "/" + referinta_.index, "nu este un index");
    const RezultatRulare rezultat = Ruleaza();
    ASSERT_EQ(rezultat.etapa, Etapa::Gata) << rezultat.TextEroare();
    VerificaJocul(prima);
    EXPECT_EQ(DescarcateUnulCateUnul(prima).size(), prima.size());
}

}  // namespace
}  // namespace lansator
