// A run's fetch from the store against a store the publisher wrote: what it covers, what it
// asks for, and how every fault leaves the entry to its own download with the right bytes.
#include "depozit/PregatireDepozit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ajutor/DepozitPublicat.h"
#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/HttpScriptat.h"
#include "ajutor/OctetiAleatori.h"
#include "comun/ControlRulare.h"
#include "depozit/CaiDepozit.h"
#include "depozit/HttpDepozit.h"
#include "depozit/IndexDepozit.h"
#include "disc/CaiLocale.h"
#include "stare/StareLocala.h"
#include "sha256/Sha256.h"

namespace lansator {
namespace {

using teste::CitesteFisier;
using teste::DosarTemporar;
using teste::HttpScriptat;
using teste::OctetiAleatori;
using teste::RaspunsScriptat;

const std::string kBaza = "http://gazda/date";

std::string Text(std::size_t lungime, std::uint32_t samanta) {
    const std::string aleator = OctetiAleatori(lungime / 16 + 1, samanta);
    std::string text;
    for (std::size_t i = 0; text.size() < lungime; ++i)
        text += "rand " + std::to_string(static_cast<unsigned char>(aleator[i % aleator.size()])) + " al textului\n";
    text.resize(lungime);
    return text;
}

class PregatireDepozitTest : public ::testing::Test {
public:
    void SetUp() override {
        continut_["date/text.txt"] = Text(300000, 1);
        continut_["date/copie.txt"] = continut_["date/text.txt"];
        continut_["date/aleator.bin"] = OctetiAleatori(100000, 2);
        for (int i = 0; i < 20; ++i) continut_["mic/" + std::to_string(i) + ".txt"] = Text(4096, 10 + i);
        for (const auto& [cale, octeti] : continut_) {
            intrari_.push_back({cale, Sha256Text(octeti), kBaza + "/" + cale, "comun", "instalare",
                                static_cast<std::int64_t>(octeti.size()), 0, "", ""});
            http_.Serveste(kBaza + "/" + cale, octeti);
        }
        std::string eroare;
        ASSERT_TRUE(teste::PublicaDepozit(continut_, dosar_.Fisier("lansare"), dosar_.Fisier("date/depozit"), kBaza,
                                          nullptr, referinta_, depozit_, eroare))
            << eroare;
        for (const auto& [url, octeti] : depozit_) {
            if (url.find("/depozit/pachete/") != std::string::npos) pachete_.push_back(url);
            http_.Serveste(url, octeti);
        }
        ASSERT_FALSE(pachete_.empty());
    }

    // continut_ as another release without patches, in a store folder of its own, served.
    void PublicaAlta(const std::string& nume, ReferintaDepozit& referinta) {
        std::map<std::string, std::string> depozit;
        std::string eroare;
        ASSERT_TRUE(teste::PublicaDepozit(continut_, dosar_.Fisier("lansare" + nume),
                                          dosar_.Fisier("date" + nume + "/depozit"), kBaza, nullptr, referinta,
                                          depozit, eroare))
            << eroare;
        for (const auto& [url, octeti] : depozit) http_.Serveste(url, octeti);
    }

    // Every entry read through HttpDepozit as the download would, from deLa (a resumed side file);
    // the per-file URLs it asked for.
    std::vector<std::string> CitesteToate(DepozitPregatit& pregatit, const std::vector<IntrareManifest>& intrari,
                                          long long deLa = 0) {
        const std::size_t inainte = http_.Cereri().size();
        HttpDepozit client(teste::DiscSimplu(), http_.Client(), pregatit);
        for (const IntrareManifest& intrare : intrari) {
            std::string primit;
            int cod = 0;
            long long lungime = -1;
            std::string eroare;
            EXPECT_TRUE(client.Get(
                intrare.url, deLa,
                [&](const char* date, unsigned marime) {
                    primit.append(date, marime);
                    return true;
                },
                cod, lungime, eroare))
                << eroare;
            EXPECT_EQ(cod, deLa > 0 ? 206 : 200);
            EXPECT_TRUE(primit == continut_[intrare.cale].substr(static_cast<std::size_t>(deLa))) << intrare.cale;
        }
        std::vector<std::string> directe;
        for (std::size_t i = inainte; i < http_.Cereri().size(); ++i) directe.push_back(http_.Cereri()[i].url);
        return directe;
    }

    DosarTemporar dosar_;
    std::map<std::string, std::string> continut_;
    std::vector<IntrareManifest> intrari_;
    HttpScriptat http_;
    ReferintaDepozit referinta_;
    std::map<std::string, std::string> depozit_;
    std::vector<std::string> pachete_;
};

TEST_F(PregatireDepozitTest, InstalareNouaDinPachete) {
    DepozitPregatit pregatit;
    std::string eroare;
    ASSERT_TRUE(PregatesteDepozit(teste::DiscSimplu(), http_, kBaza, referinta_, intrari_, dosar_.Fisier("cache"),
                                  pregatit, eroare))
        << eroare;
    EXPECT_EQ(pregatit.dupaUrl.size(), intrari_.size());
    EXPECT_EQ(pregatit.bucatiRefuzate, 0);
    // The index, then each pack once, whole.
    ASSERT_EQ(http_.Cereri().size(), 1 + pachete_.size());
    for (std::size_t i = 1; i < http_.Cereri().size(); ++i) {
        EXPECT_EQ(http_.Cereri()[i].deLa, 0);
    }
    long long octetiPachete = 0;
    for (const std::string& url : pachete_) octetiPachete += static_cast<long long>(depozit_[url].size());
    EXPECT_EQ(pregatit.octetiRetea, static_cast<long long>(referinta_.octeti) + octetiPachete);
    // Fewer bytes on the wire than the files hold: the text compresses, the copy shares its chunks.
    long long instalati = 0;
    for (const auto& [cale, octeti] : continut_) instalati += static_cast<long long>(octeti.size());
    EXPECT_LT(pregatit.octetiRetea, instalati / 2);
    EXPECT_TRUE(CitesteToate(pregatit, intrari_).empty());

    // Served once to its end: asked again (its digest failed), an entry goes to the network.
    EXPECT_EQ(CitesteToate(pregatit, {intrari_[0]}), std::vector<std::string>{intrari_[0].url});
}

// A resumed side file whose digest then fails (a crash tore it) restarts from zero: the cache's
// checked bytes serve that too, and only a whole file served to its end goes to the network next.
TEST_F(PregatireDepozitTest, OReluareDeLaUnOctetLasaIntrareaInCache) {
    DepozitPregatit pregatit;
    std::string eroare;
    ASSERT_TRUE(PregatesteDepozit(teste::DiscSimplu(), http_, kBaza, referinta_, intrari_, dosar_.Fisier("cache"),
                                  pregatit, eroare))
        << eroare;
    const IntrareManifest& intrare = intrari_[0];
    EXPECT_TRUE(CitesteToate(pregatit, {intrare}, intrare.octeti / 3).empty());
    EXPECT_TRUE(CitesteToate(pregatit, {intrare}).empty());
    EXPECT_EQ(CitesteToate(pregatit, {intrare}), std::vector<std::string>{intrare.url});
}

TEST_F(PregatireDepozitTest, OSinguraIntrareCereIntervale) {
    const IntrareManifest& mic = *std::find_if(intrari_.begin(), intrari_.end(),
                                               [](const IntrareManifest& i) { return i.cale == "mic/7.txt"; });
    // The small texts share their words: this one's chunk is a frame against others, which come
    // in the same request.
    {
        IndexDepozit index;
        std::string eroare;
        ASSERT_TRUE(CitesteIndex(depozit_[kBaza + "/" + referinta_.index], referinta_.octeti, referinta_.sha256, index,
                                 eroare))
            << eroare;
        const auto fisier = std::find_if(index.fisiere.begin(), index.fisiere.end(),
                                         [](const FisierIndex& f) { return f.cale == "mic/7.txt"; });
        ASSERT_NE(fisier, index.fisiere.end());
        EXPECT_FALSE(index.bucati[fisier->bucati.at(0)].referinte.empty());
    }
    for (const bool gazdaFaraIntervale : {false, true}) {
        SCOPED_TRACE(gazdaFaraIntervale);
        HttpScriptat http;
        for (const auto& [url, octeti] : depozit_) http.Serveste(url, octeti);
        if (gazdaFaraIntervale) {
            RaspunsScriptat intreg;
            intreg.cod = 200;
            for (const std::string& url : pachete_) http.Programeaza(url, {intreg});
        }
        DepozitPregatit pregatit;
        std::string eroare;
        ASSERT_TRUE(PregatesteDepozit(teste::DiscSimplu(), http, kBaza, referinta_, {mic}, dosar_.Fisier("cache"),
                                      pregatit, eroare))
            << eroare;
        ASSERT_EQ(pregatit.dupaUrl.count(mic.url), 1u);
        ASSERT_EQ(http.Cereri().size(), 2u);
        EXPECT_GE(http.Cereri()[1].panaLa, 0);  // a range, not the pack
        http_.Serveste(mic.url, continut_[mic.cale]);
        HttpDepozit client(teste::DiscSimplu(), http.Client(), pregatit);
        std::string primit;
        int cod = 0;
        long long lungime = -1;
        // From an offset, as a resumed side file asks.
        ASSERT_TRUE(client.Get(
            mic.url, 1000,
            [&](const char* date, unsigned marime) {
                primit.append(date, marime);
                return true;
            },
            cod, lungime, eroare));
        EXPECT_EQ(cod, 206);
        EXPECT_EQ(lungime, 4096 - 1000);
        EXPECT_TRUE(primit == continut_[mic.cale].substr(1000));
    }
}

// A large new file stored raw goes to its own download; a compressed one, or one the folder may
// hold (a copy at its path, or a recorded file with its digest: chunks to reuse), stays with the
// store.
TEST_F(PregatireDepozitTest, FisierMareNecomprimatSeDescarcaPropriu) {
    const IntrareManifest& aleator = *std::find_if(
        intrari_.begin(), intrari_.end(), [](const IntrareManifest& i) { return i.cale == "date/aleator.bin"; });
    const IntrareManifest& text = *std::find_if(
        intrari_.begin(), intrari_.end(), [](const IntrareManifest& i) { return i.cale == "date/text.txt"; });
    const std::string joc = dosar_.Fisier("joc");
    struct Caz {
        const char* nume;
        std::uint64_t prag;
        bool copieInDosar;
        bool inregistratAltundeva;
        bool aleatorDinDepozit;
    };
    const Caz cazuri[] = {
        {"sub prag", 100001, false, false, true},
        {"la prag, fara copie", 100000, false, false, false},
        {"la prag, cu o copie in dosar", 100000, true, false, true},
        {"la prag, inregistrat sub alt nume", 100000, false, true, true},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        std::filesystem::remove_all(CaleDinUtf8(joc));
        std::filesystem::create_directories(CaleDinUtf8(joc + "/date"));
        if (caz.copieInDosar) teste::ScrieFisier(CaleLocala(joc, aleator.cale), "copie veche");
        StareLocala stare;
        if (caz.inregistratAltundeva) stare.fisiere["alt/loc.bin"] = {aleator.sha256, aleator.octeti, 0};
        OptiuniDepozit optiuni;
        optiuni.octetiMinimPropriu = caz.prag;
        DepozitPregatit pregatit;
        std::string eroare;
        ASSERT_TRUE(PregatesteDepozit(teste::DiscSimplu(), http_, kBaza, referinta_, intrari_, dosar_.Fisier("cache"), pregatit, eroare,
                                      JurnalNul(), FisiereLocale{joc, &stare, {}}, optiuni))
            << eroare;
        EXPECT_EQ(pregatit.dupaUrl.count(aleator.url), caz.aleatorDinDepozit ? 1u : 0u);
        EXPECT_EQ(pregatit.dupaUrl.count(text.url), 1u);  // 300,000 bytes, compressed
        EXPECT_EQ(pregatit.dupaUrl.size(), intrari_.size() - (caz.aleatorDinDepozit ? 0 : 1));
        const std::vector<std::string> directe = CitesteToate(pregatit, intrari_);
        EXPECT_EQ(directe, caz.aleatorDinDepozit ? std::vector<std::string>{} : std::vector<std::string>{aleator.url});
    }
}

// A file that repeats another with two bytes changed: its unchanged chunks are the other's, read
// in the folder, and its changed ones are frames against them, which the fetch brings from the
// pack with the changed chunks (their decoder reads them there).
TEST_F(PregatireDepozitTest, OBucataAdusaIsiAduceReferinteleDinPachet) {
    // Bytes of 64 values: compressible, but far less alone than against each other.
    std::string original = OctetiAleatori(200000, 40);
    for (char& c : original) c = static_cast<char>(static_cast<unsigned char>(c) % 64 + 32);
    std::string copie = original;
    copie[50000] = static_cast<char>(copie[50000] ^ 1);
    copie[150000] = static_cast<char>(copie[150000] ^ 1);
    continut_ = {{"a.bin", original}, {"b.bin", copie}};
    const IntrareManifest b{"b.bin", Sha256Text(copie), kBaza + "/b.bin", "comun", "instalare",
                            static_cast<std::int64_t>(copie.size()), 0, "", ""};
    http_.Serveste(b.url, copie);
    ReferintaDepozit referinta;
    ASSERT_NO_FATAL_FAILURE(PublicaAlta("3", referinta));
    std::string eroare;
    const std::string joc = dosar_.Fisier("joc3");
    teste::ScrieFisier(CaleLocala(joc, "a.bin"), original);
    StareLocala stare;
    stare.fisiere["a.bin"] = {Sha256Text(original), static_cast<std::int64_t>(original.size()), -1};
    DepozitPregatit pregatit;
    ASSERT_TRUE(PregatesteDepozit(teste::DiscSimplu(), http_, kBaza, referinta, {b}, dosar_.Fisier("cache"), pregatit, eroare,
                                  JurnalNul(), FisiereLocale{joc, &stare, {}}))
        << eroare;
    EXPECT_GT(pregatit.refolosite.octetiFisiere, 100000);
    EXPECT_EQ(pregatit.bucatiRefuzate, 0);
    EXPECT_LT(pregatit.octetiRetea, 150000);
    EXPECT_TRUE(CitesteToate(pregatit, {b}).empty());
}

// Each fault: what the fetch still covers, and every entry arrives right all the same.
TEST_F(PregatireDepozitTest, DefecteleLasaIntrareaDescarcariiEiProprii) {
    struct Caz {
        const char* nume;
        std::function<void(PregatireDepozitTest&)> strica;
        bool reusit;            // PregatesteDepozit
        std::string eroare;     // its error's start
        bool toateAcoperite;    // every entry from the store
        bool refuzate;          // chunks refused
    };
    const std::vector<Caz> cazuri{
        {"octet stricat in pachet",
         [](PregatireDepozitTest& t) {
             std::string pachet = t.depozit_[t.pachete_[0]];
             pachet[pachet.size() / 3] = static_cast<char>(pachet[pachet.size() / 3] ^ 0x40);
             t.http_.Serveste(t.pachete_[0], pachet);
         },
         true, "", false, true},
        {"pachet mai scurt",
         [](PregatireDepozitTest& t) {
             t.http_.Serveste(t.pachete_[0], t.depozit_[t.pachete_[0]].substr(0, t.depozit_[t.pachete_[0]].size() / 2));
         },
         true, "", false, false},
        {"pachet lipsa",
         [](PregatireDepozitTest& t) {
             RaspunsScriptat negasit;
             negasit.cod = 404;
             t.http_.Programeaza(t.pachete_[0], {negasit});
         },
         true, "", false, false},
        {"index care nu se potriveste cu digestul",
         [](PregatireDepozitTest& t) {
             const std::string url = kBaza + "/" + t.referinta_.index;
             std::string index = t.depozit_[url];
             index[index.size() / 2] = static_cast<char>(index[index.size() / 2] ^ 1);
             t.http_.Serveste(url, index);
         },
         false, "index de depozit invalid", false, false},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        for (const auto& [url, octeti] : depozit_) http_.Serveste(url, octeti);
        caz.strica(*this);
        DepozitPregatit pregatit;
        std::string eroare;
        EXPECT_EQ(PregatesteDepozit(teste::DiscSimplu(), http_, kBaza, referinta_, intrari_, dosar_.Fisier("cache"),
                                    pregatit, eroare),
                  caz.reusit);
        EXPECT_EQ(eroare.substr(0, caz.eroare.size()), caz.eroare) << eroare;
        EXPECT_EQ(pregatit.dupaUrl.size() == intrari_.size(), caz.toateAcoperite);
        EXPECT_EQ(pregatit.bucatiRefuzate > 0, caz.refuzate);
        const std::vector<std::string> directe = CitesteToate(pregatit, intrari_);
        EXPECT_EQ(directe.size(), intrari_.size() - pregatit.dupaUrl.size());
    }
}

// A release that moves one file, inserts into another and copies a third, published without
// patches, over a folder that holds the old files: their chunks are read there, checked, and
// only what changed comes from the packs. A local chunk whose bytes changed since they were
// recorded is fetched.
TEST_F(PregatireDepozitTest, BucatileDinDosarNuSeMaiAduc) {
    const std::string unu = OctetiAleatori(150000, 30);
    const std::string textVechi = Text(200000, 31);
    std::string textNou = textVechi;
    textNou.insert(100000, Text(3000, 32));
    const std::string doi = OctetiAleatori(120000, 33);
    continut_ = {{"nou/unu.bin", unu}, {"text.txt", textNou}, {"copie/doi.bin", doi}, {"doi.bin", doi}};
    std::vector<IntrareManifest> planificate;
    for (const auto& [cale, octeti] : continut_) {
        if (cale == "doi.bin") continue;  // unchanged in the folder
        planificate.push_back({cale, Sha256Text(octeti), kBaza + "/" + cale, "comun", "instalare",
                               static_cast<std::int64_t>(octeti.size()), 0, "", ""});
        http_.Serveste(kBaza + "/" + cale, octeti);
    }
    ReferintaDepozit referinta;
    ASSERT_NO_FATAL_FAILURE(PublicaAlta("2", referinta));
    std::string eroare;

    DepozitPregatit faraDosar;
    ASSERT_TRUE(PregatesteDepozit(teste::DiscSimplu(), http_, kBaza, referinta, planificate, dosar_.Fisier("cache"), faraDosar, eroare))
        << eroare;
    EXPECT_EQ(faraDosar.refolosite.bucati, 0);

    for (const bool stricat : {false, true}) {
        SCOPED_TRACE(stricat);
        const std::string joc = dosar_.Fisier(stricat ? "joc-stricat" : "joc");
        StareLocala stare;
        const auto inregistreaza = [&](const std::string& cale, const std::string& octeti) {
            std::string peDisc = octeti;
            if (stricat && cale == "doi.bin") peDisc[70000] = static_cast<char>(peDisc[70000] ^ 1);
            teste::ScrieFisier(CaleLocala(joc, cale), peDisc);
            stare.fisiere[cale] = {Sha256Text(octeti), static_cast<std::int64_t>(octeti.size()), -1};
        };
        inregistreaza("vechi/unu.bin", unu);
        inregistreaza("text.txt", textVechi);
        inregistreaza("doi.bin", doi);

        DepozitPregatit pregatit;
        ASSERT_TRUE(PregatesteDepozit(teste::DiscSimplu(), http_, kBaza, referinta, planificate, dosar_.Fisier("cache"), pregatit, eroare,
                                      JurnalNul(), FisiereLocale{joc, &stare, {}}))
            << eroare;
        const RaportRefolosire& r = pregatit.refolosite;
        EXPECT_EQ(r.refuzate, stricat ? 1 : 0);
        // The moved file and the copy whole (but for the chunk that changed on disk), the text
        // but for the chunks around the insertion (chunks of 4 to 64 KiB).
        EXPECT_GE(r.octetiFisiere, static_cast<long long>(unu.size() + doi.size()) - (stricat ? 65536 : 0));
        EXPECT_LE(r.octetiFisiere, static_cast<long long>(unu.size() + doi.size()) - (stricat ? 4096 : 0));
        EXPECT_EQ(r.copiiTaiate, 1);
        EXPECT_GT(r.octetiCopiiVechi, static_cast<long long>(textVechi.size()) - 2 * 65536);
        EXPECT_LT(pregatit.octetiRetea + r.octetiFisiere / 2, faraDosar.octetiRetea)
            << pregatit.octetiRetea << " " << faraDosar.octetiRetea << " " << r.octetiCopiiVechi;
        EXPECT_EQ(pregatit.dupaUrl.size(), planificate.size());
        EXPECT_EQ(pregatit.bucatiRefuzate, 0);
        // Every file arrives right from the cache, none from its own URL.
        EXPECT_TRUE(CitesteToate(pregatit, planificate).empty());

        // A cancel stops the reading in the folder, and nothing is fetched after it.
        const std::size_t inainte = http_.Cereri().size();
        DepozitPregatit anulat;
        EXPECT_FALSE(PregatesteDepozit(teste::DiscSimplu(), http_, kBaza, referinta, planificate, dosar_.Fisier("cache"), anulat, eroare,
                                       JurnalNul(), FisiereLocale{joc, &stare, [] { return false; }}));
        EXPECT_EQ(eroare, kTextAnulat);
        EXPECT_EQ(http_.Cereri().size(), inainte + 1);  // the index
        EXPECT_EQ(anulat.refolosite.bucati, 0);
    }
}

}  // namespace
}  // namespace lansator
