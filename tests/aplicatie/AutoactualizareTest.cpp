#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "aplicatie/Autoactualizare.h"
#include "aplicatie/MediuAplicatie.h"
#include "aplicatie/ProcesCopil.h"
#include "aplicatie/Proces.h"
#include "aplicatie/StareComuna.h"
#include "comun/DosarTemporar.h"
#include "http/Utf8InUtf16.h"
#include "sincronizare/Sha256.h"

namespace lansator::teste {
namespace {

std::string Digest(const std::string& continut) {
    Sha256 sha;
    sha.Actualizeaza(continut.data(), continut.size());
    return sha.HexFinal();
}

std::string LaMajuscule(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

TEST(ArgumenteFaraProgram, TaiePrimulCuvantSiSpatiileDeLaInceput) {
    const std::pair<const char*, const char*> cazuri[] = {
        {"C:\\Jocuri\\Lansator.exe  --limba en", "--limba en"},
        {"\"C:\\Program Files\\Lansator.exe\"", ""},
        {"\"C:\\Program Files\\Lansator.exe\" --captura \"a b.png\"", "--captura \"a b.png\""},
        {"\"C:\\fara ghilimele de inchidere --limba en", ""},
        {"\"C:\\Jocuri\\Lansator.exe\"--demo", "--demo"},
        {"Lansator.exe", ""},
        {"Lansator.exe   ", ""},
        {"", ""},
    };
    for (const auto& [linie, asteptat] : cazuri) EXPECT_EQ(ArgumenteFaraProgram(linie), asteptat) << linie;
}

// Answers every request with one status and body; counts the requests.
class HttpFix : public IHttp {
public:
    HttpFix(bool reusit, int cod, std::string corp) : reusit_(reusit), cod_(cod), corp_(std::move(corp)) {}
    bool Get(const std::string& url, long long, const FunctieDate& laDate, int& codHttp, long long& lungime,
             std::string& eroare) override {
        urluri.push_back(url);
        if (!reusit_) {
            eroare = "transport";
            return false;
        }
        codHttp = cod_;
        lungime = static_cast<long long>(corp_.size());
        for (std::size_t pozitie = 0; pozitie < corp_.size(); pozitie += 3)
            if (!laDate(corp_.data() + pozitie, static_cast<unsigned>(std::min<std::size_t>(3, corp_.size() - pozitie))))
                break;
        return true;
    }
    std::vector<std::string> urluri;

private:
    bool reusit_;
    int cod_;
    std::string corp_;
};

class VerificaAutoactualizareaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReseteazaStareaLansatorului();
        caleLansator = dosar_.Fisier("Lansator.exe");
        ScrieFisier(caleLansator, "lansatorul vechi");
    }
    void TearDown() override { caleLansator.clear(); }

    Manifest ManifestCu(const std::string& cale, const std::string& sha256) {
        Manifest manifest;
        IntrareManifest joc;
        joc.cale = "Tavorin2.exe";
        joc.sha256 = Digest("lansatorul nou");  // a decoy with the new launcher's digest
        manifest.fisiere.push_back(joc);
        IntrareManifest lansator;
        lansator.cale = cale;
        lansator.sha256 = sha256;
        lansator.url = "http://127.0.0.1/date/Lansator.exe";
        manifest.fisiere.push_back(lansator);
        return manifest;
    }

    std::int32_t Etapa() {
        BlocareStare blocare;
        return stareComuna.etapa;
    }

    DosarTemporar dosar_;
};

TEST_F(VerificaAutoactualizareaTest, DescarcaDoarUnLansatorDiferitSiVerificat) {
    const std::string nou = "lansatorul nou";
    struct Caz {
        const char* nume;
        std::string cale, sha256;
        bool reusit;
        int cod;
        std::string corp;
        bool cerere, etapa5, pastrat;
    };
    const Caz cazuri[] = {
        {"acelasi lansator, digest cu majuscule", "Lansator.exe", LaMajuscule(Digest("lansatorul vechi")), true, 200,
         nou, false, false, false},
        {"intrare doar cu litere mici", "lansator.exe", Digest(nou), true, 200, nou, false, false, false},
        {"lansator nou", "Lansator.exe", LaMajuscule(Digest(nou)), true, 200, nou, true, true, true},
        {"raspuns partial 206", "Lansator.exe", Digest(nou), true, 206, nou, true, true, true},
        {"404 cu pagina de eroare", "Lansator.exe", Digest(nou), true, 404, "<html>404</html>", true, true, false},
        {"digest gresit", "Lansator.exe", Digest(nou), true, 200, "alt continut", true, true, false},
        {"transport esuat", "Lansator.exe", Digest(nou), false, 0, "", true, true, false},
    };
    const std::string caleNoua = dosar_.Fisier("Lansator.exe.new");
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        ReseteazaStareaLansatorului();
        ScrieFisier(caleNoua, "un .new mai vechi");
        HttpFix http(caz.reusit, caz.cod, caz.corp);
        VerificaSiPregatesteAutoactualizareLansator(ManifestCu(caz.cale, caz.sha256), http, dosar_.Cale());
        EXPECT_EQ(http.urluri.size(), caz.cerere ? 1u : 0u);
        EXPECT_EQ(Etapa(), caz.etapa5 ? DescarcareLansator : Pregatire);
        if (!caz.cerere) {
            EXPECT_EQ(CitesteFisier(caleNoua), "un .new mai vechi");
        } else if (caz.pastrat) {
            EXPECT_EQ(CitesteFisier(caleNoua), nou);
        } else {
            EXPECT_FALSE(ExistaFisier(caleNoua));
        }
    }
}

TEST_F(VerificaAutoactualizareaTest, UnLansatorIlizibilNuCereNimic) {
    caleLansator = dosar_.Fisier("lipseste.exe");
    HttpFix http(true, 200, "lansatorul nou");
    VerificaSiPregatesteAutoactualizareLansator(ManifestCu("Lansator.exe", Digest("lansatorul nou")), http,
                                                dosar_.Cale());
    EXPECT_TRUE(http.urluri.empty());
    EXPECT_FALSE(ExistaFisier(dosar_.Fisier("Lansator.exe.new")));
}

// AplicaLansatorNou ends its process, so it runs in a helper started here as "Lansator.exe".
class AplicaLansatorNouTest : public ::testing::Test {
protected:
    void SetUp() override {
        vechi_ = CitesteFisier(CaleWindows(CALE_AJUTOR_SCHIMB));
        ASSERT_FALSE(vechi_.empty());
        nou_ = vechi_ + "versiunea 2";  // trailing bytes leave the image runnable
        ScrieFisier(dosar_.Fisier("Lansator.exe"), vechi_);
    }

    int Porneste(const std::string& nume = "Lansator.exe") {
        std::string iesire;
        return RuleazaProces("\"" + dosar_.Fisier(nume) + "\"", dosar_.Cale(), iesire);
    }

    // The swapped-in launcher is started and notes its own start.
    bool AsteaptaPorniri(int numar) {
        for (int i = 0; i < 6000; ++i) {
            const std::string jurnal = CitesteFisier(dosar_.Fisier("porniri.txt"));
            if (static_cast<int>(std::count(jurnal.begin(), jurnal.end(), '\n')) >= numar) return true;
            Sleep(10);
        }
        return false;
    }

    DosarTemporar dosar_;
    std::string vechi_, nou_;
};

TEST_F(AplicaLansatorNouTest, SchimbaLansatorulSiIlPornesteCuAceeasiLinie) {
    const struct {
        const char* nume;
        bool oldAnterior;
    } cazuri[] = {{"Lansator.exe", false}, {"Lansator.exe", true}, {"Lansator Tavorin2.exe", false}};
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(std::string(caz.nume) + (caz.oldAnterior ? ", cu un .old anterior" : ""));
        const std::string lansator = dosar_.Fisier(caz.nume);
        ScrieFisier(lansator, vechi_);
        ScrieFisier(dosar_.Fisier("Lansator.exe.new"), nou_);
        ScrieFisier(dosar_.Fisier("porniri.txt"), "");
        if (caz.oldAnterior) ScrieFisier(lansator + ".old", "un lansator de demult");
        EXPECT_EQ(Porneste(caz.nume), 0);
        ASSERT_TRUE(AsteaptaPorniri(2)) << "the new launcher was not started";
        EXPECT_EQ(CitesteFisier(lansator), nou_);
        EXPECT_FALSE(ExistaFisier(dosar_.Fisier("Lansator.exe.new")));
        // Deleted at once, or left for deletion at reboot when the image is still mapped.
        if (ExistaFisier(lansator + ".old")) {
            EXPECT_EQ(CitesteFisier(lansator + ".old"), vechi_);
        }
        Sleep(200);  // lets the second start finish before the folder is reused
    }
}

TEST_F(AplicaLansatorNouTest, OSchimbareEsuataPastreazaLansatorulSiNoul) {
    EXPECT_EQ(Porneste(), 7) << "nothing to swap";
    EXPECT_EQ(CitesteFisier(dosar_.Fisier("Lansator.exe")), vechi_);

    ScrieFisier(dosar_.Fisier("Lansator.exe.new"), nou_);
    {
        // Held open without delete sharing, the new file cannot be moved into place.
        ManerWindows ocupat(CreateFileW(Utf8InUtf16(dosar_.Fisier("Lansator.exe.new")).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(ocupat.Valid());
        EXPECT_EQ(Porneste(), 7);
    }
    EXPECT_EQ(CitesteFisier(dosar_.Fisier("Lansator.exe")), vechi_);
    EXPECT_EQ(CitesteFisier(dosar_.Fisier("Lansator.exe.new")), nou_);
    EXPECT_FALSE(ExistaFisier(dosar_.Fisier("Lansator.exe.old")));
}

}  // namespace
}  // namespace lansator::teste
