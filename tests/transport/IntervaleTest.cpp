// The portable reading of answers to requests for several ranges: multipart/byteranges parsed
// strictly, one-range answers, whole-resource answers, and the default one-range-per-request path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ajutor/HttpScriptat.h"
#include "transport/DecodorIntervale.h"
#include "transport/IntervaleOcteti.h"

namespace lansator {
namespace {

// Byte i of the resource is 'a' + i % 26; 100 bytes.
std::string Resursa(long long deLa, long long panaLa) {
    std::string text;
    for (long long i = deLa; i < panaLa; ++i) text += static_cast<char>('a' + i % 26);
    return text;
}

std::string Parte(const std::string& delimitator, long long deLa, long long panaLa, const std::string& total = "100") {
    return "\r\n--" + delimitator + "\r\nContent-Type: application/octet-stream\r\nContent-Range: bytes " +
           std::to_string(deLa) + "-" + std::to_string(panaLa - 1) + "/" + total + "\r\n\r\n" +
           Resursa(deLa, panaLa);
}

const std::string kTip = "multipart/byteranges; boundary=00000000001";
const std::string kNginx = Parte("00000000001", 0, 10) + Parte("00000000001", 20, 30) + "\r\n--00000000001--\r\n";
const std::vector<IntervalOcteti> kDoua{{0, 10}, {20, 30}};

struct Rezultat {
    bool inceput = false;
    bool sfarsit = false;
    std::string eroare;
    std::string primit;  // "pozitie:octeti;" per delivered piece, merged where contiguous
    std::string octeti;
};

// Feeds the body in blocks of `bloc` bytes (0: all at once) as a transport would.
Rezultat Decodeaza(const std::vector<IntervalOcteti>& intervale, int cod, const std::string& tip,
                   const std::string& interval, const std::string& corp, std::size_t bloc) {
    Rezultat r;
    long long asteptat = -1;
    const FunctieDateLa laDate = [&](long long pozitie, const char* date, unsigned lungime) {
        if (pozitie != asteptat) r.primit += std::to_string(pozitie) + ";";
        asteptat = pozitie + lungime;
        r.octeti.append(date, lungime);
        return true;
    };
    StareIntervale stare(intervale, laDate);
    DecodorIntervale decodor(stare);
    r.inceput = decodor.Incepe(cod, tip, interval);
    bool continua = r.inceput;
    const std::size_t pas = bloc == 0 ? corp.size() : bloc;
    for (std::size_t i = 0; continua && i < corp.size(); i += pas)
        continua = decodor.Date(corp.data() + i, static_cast<unsigned>(std::min(pas, corp.size() - i)));
    r.sfarsit = continua && decodor.Sfarsit();
    r.eroare = decodor.Eroare();
    if (stare.Complet() && r.eroare.empty()) r.sfarsit = true;
    return r;
}

struct CazCorect {
    const char* nume;
    std::vector<IntervalOcteti> intervale;
    int cod;
    std::string tip;
    std::string interval;
    std::string corp;
    std::string primit;
    std::string octeti;
};

TEST(DecodorIntervale, RaspunsuriCorecteDauExactOctetiiCeruti) {
    const std::string faraCrlf = kNginx.substr(2);
    const std::vector<CazCorect> cazuri{
        {"multipart ca nginx", kDoua, 206, kTip, "", kNginx, "0;20;", Resursa(0, 10) + Resursa(20, 30)},
        {"multipart fara CRLF initial", kDoua, 206, kTip, "", faraCrlf, "0;20;", Resursa(0, 10) + Resursa(20, 30)},
        {"boundary intre ghilimele, total *", kDoua, 206, "Multipart/ByteRanges; charset=x; boundary=\"a b\"", "",
         Parte("a b", 0, 10, "*") + Parte("a b", 20, 30, "*") + "\r\n--a b--", "0;20;",
         Resursa(0, 10) + Resursa(20, 30)},
        {"intervale lipite unite de gazda intr-o parte", {{0, 10}, {10, 15}, {40, 41}}, 206, kTip, "",
         Parte("00000000001", 0, 15) + Parte("00000000001", 40, 41) + "\r\n--00000000001--\r\n", "0;40;",
         Resursa(0, 15) + Resursa(40, 41)},
        {"un interval, 206 simplu", {{30, 45}}, 206, "application/octet-stream", "bytes 30-44/100",
         Resursa(30, 45), "30;", Resursa(30, 45)},
        {"gazda ignora intervalele: 200 cu tot", kDoua, 200, "application/octet-stream", "", Resursa(0, 100),
         "0;20;", Resursa(0, 10) + Resursa(20, 30)},
        {"206 de un interval la o cerere de doua: doar primul", kDoua, 206, "text/plain", "bytes 0-9/100",
         Resursa(0, 10), "0;", Resursa(0, 10)},
    };
    for (const CazCorect& caz : cazuri) {
        for (const std::size_t bloc : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
            SCOPED_TRACE(std::string(caz.nume) + ", bloc " + std::to_string(bloc));
            const Rezultat r = Decodeaza(caz.intervale, caz.cod, caz.tip, caz.interval, caz.corp, bloc);
            EXPECT_TRUE(r.inceput);
            EXPECT_TRUE(r.sfarsit);
            EXPECT_EQ(r.eroare, "");
            EXPECT_EQ(r.primit, caz.primit);
            EXPECT_EQ(r.octeti, caz.octeti);
        }
    }
}

struct CazGresit {
    const char* nume;
    std::string tip;
    std::string interval;
    std::string corp;
    std::string eroare;  // the start of the decoder's error
};

TEST(DecodorIntervale, RaspunsuriGresiteSuntRefuzate) {
    const std::string p0 = Parte("00000000001", 0, 10);
    const std::string p20 = Parte("00000000001", 20, 30);
    const std::string final = "\r\n--00000000001--\r\n";
    std::string antetLung = p0;
    antetLung.insert(antetLung.find("Content-Range"), "X-Umplutura: " + std::string(5000, 'x') + "\r\n");
    std::string faraCr = p0;
    faraCr.replace(faraCr.find("octet-stream\r\n"), 14, "octet-stream\n");
    const std::vector<CazGresit> cazuri{
        {"alt delimitator", kTip, "", Parte("00000000002", 0, 10) + p20 + final, "delimitator multipart lipsa"},
        {"parte fara Content-Range", kTip, "", "\r\n--00000000001\r\nContent-Type: x\r\n\r\n" + Resursa(0, 10) + p20 + final,
         "parte fara Content-Range"},
        {"parte din alt loc", kTip, "", Parte("00000000001", 1, 11) + p20 + final, "parte de la 1, asteptam 0"},
        {"parte mai lunga decat intervalul", kTip, "", Parte("00000000001", 0, 12) + p20 + final, "octeti necerui la 10"},
        {"parte dupa ultimul interval", kTip, "", p0 + p20 + Parte("00000000001", 50, 51) + final,
         "parte de la 50"},
        {"parte mai scurta decat Content-Range", kTip, "",
         p0.substr(0, p0.size() - 2) + p20 + final, "delimitator multipart lipsa"},
        {"corp taiat inainte de final", kTip, "", p0 + p20, "corp multipart incheiat inainte de final"},
        {"text dupa final", kTip, "", p0 + p20 + final + "x", "text dupa delimitatorul final"},
        {"lungimi totale diferite", kTip, "", p0 + Parte("00000000001", 20, 30, "101") + final,
         "parti cu lungimi totale diferite"},
        {"Content-Range ilizibil", kTip, "",
         "\r\n--00000000001\r\nContent-Range: bytes 9-0/100\r\n\r\n" + p20 + final, "Content-Range de parte ilizibil"},
        {"rand de antet fara CR", kTip, "", faraCr + p20 + final, "rand de antet fara CRLF"},
        {"antete prea lungi", kTip, "", antetLung + p20 + final, "antetele unei parti depasesc"},
        {"delimitator urmat de altceva", kTip, "", "\r\n--00000000001xy" + p0 + final,
         "delimitator multipart urmat de text strain"},
        {"multipart fara boundary", "multipart/byteranges", "", p0 + p20 + final, "multipart/byteranges fara boundary"},
        {"206 simplu din alt loc", "application/octet-stream", "bytes 5-14/100", Resursa(5, 15),
         "Content-Range nepotrivit la 0: 5"},
        {"206 simplu fara Content-Range", "application/octet-stream", "", Resursa(0, 10), "Content-Range ilizibil"},
        {"206 simplu mai scurt", "application/octet-stream", "bytes 0-9/100", Resursa(0, 9),
         "corp mai scurt decat Content-Range"},
        {"206 simplu mai lung", "application/octet-stream", "bytes 0-9/100", Resursa(0, 11),
         "corp mai lung decat Content-Range"},
    };
    for (const CazGresit& caz : cazuri) {
        for (const std::size_t bloc : {std::size_t{0}, std::size_t{1}}) {
            SCOPED_TRACE(std::string(caz.nume) + ", bloc " + std::to_string(bloc));
            const Rezultat r = Decodeaza(kDoua, 206, caz.tip, caz.interval, caz.corp, bloc);
            EXPECT_FALSE(r.inceput && r.sfarsit);
            EXPECT_EQ(r.eroare.substr(0, caz.eroare.size()), caz.eroare) << r.eroare;
        }
    }
}

TEST(DecodorIntervale, ApelantulOpresteTransferul) {
    std::string primit;
    const FunctieDateLa laDate = [&](long long, const char* date, unsigned lungime) {
        primit.append(date, lungime);
        return primit.size() < 3;
    };
    StareIntervale stare(kDoua, laDate);
    DecodorIntervale decodor(stare);
    ASSERT_TRUE(decodor.Incepe(206, kTip, ""));
    bool continua = true;
    for (std::size_t i = 0; continua && i < kNginx.size(); ++i) continua = decodor.Date(kNginx.data() + i, 1);
    EXPECT_FALSE(continua);
    EXPECT_TRUE(stare.OpritDeApelant());
    EXPECT_EQ(decodor.Eroare(), "");
    EXPECT_EQ(primit, "abc");
}

TEST(StareIntervale, RamaseIncepDeLaPrimulOctetLipsa) {
    const FunctieDateLa laDate = [](long long, const char*, unsigned) { return true; };
    StareIntervale stare({{0, 10}, {20, 30}, {40, 50}}, laDate);
    std::string eroare;
    ASSERT_TRUE(stare.Livreaza(0, Resursa(0, 14).data(), 10, eroare));
    ASSERT_TRUE(stare.Livreaza(20, Resursa(20, 24).data(), 4, eroare));
    const std::vector<IntervalOcteti> ramase = stare.Ramase();
    ASSERT_EQ(ramase.size(), 2u);
    EXPECT_EQ(ramase[0].deLa, 24);
    EXPECT_EQ(ramase[0].panaLa, 30);
    EXPECT_EQ(ramase[1].deLa, 40);
    EXPECT_EQ(stare.Urmatorul(), 24);
    EXPECT_FALSE(stare.Livreaza(25, "x", 1, eroare));
    EXPECT_EQ(eroare, "octeti necerui la 25, asteptam 24");
}

TEST(IntervaleOcteti, ValoareRangeSeOpresteLaLimita) {
    std::vector<IntervalOcteti> intervale;
    for (long long i = 0; i < 1000; ++i) intervale.push_back({i * 100000, i * 100000 + 10});
    std::size_t cate = 0;
    const std::string valoare = ValoareRange(intervale, 4000, cate);
    EXPECT_LE(valoare.size(), 4000u);
    EXPECT_GT(cate, 100u);
    EXPECT_LT(cate, 1000u);
    EXPECT_EQ(valoare.substr(0, 21), "bytes=0-9,100000-1000");
    EXPECT_EQ(ValoareRange(intervale, 0, cate), "bytes=0-9");
    EXPECT_EQ(cate, 1u);
    EXPECT_TRUE(IntervaleValide({{0, 1}, {1, 2}}));
    EXPECT_FALSE(IntervaleValide({{0, 2}, {1, 3}}));
    EXPECT_FALSE(IntervaleValide({{5, 5}}));
}

// The default path: one GetInterval per range, also from a host that answers with the whole
// resource or with an error.
TEST(IHttpGetIntervale, ImplicitCereCateUnIntervalPeRand) {
    struct Caz {
        const char* nume;
        std::vector<teste::RaspunsScriptat> raspunsuri;
        bool reusit;
        int cod;
        std::string octeti;
        std::size_t cereri;
    };
    teste::RaspunsScriptat intreg;
    intreg.cod = 200;
    teste::RaspunsScriptat negasit;
    negasit.cod = 404;
    teste::RaspunsScriptat rupt;
    rupt.cod = 206;
    rupt.rupeDupa = 3;
    const std::vector<Caz> cazuri{
        {"gazda cu intervale", {}, true, 206, Resursa(0, 10) + Resursa(20, 30), 2},
        {"gazda care trimite tot", {intreg}, true, 200, Resursa(0, 10) + Resursa(20, 30), 1},
        {"gazda fara resursa", {negasit}, true, 404, "", 1},
        {"conexiune rupta", {rupt}, false, 206, "abc", 1},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        teste::HttpScriptat http;
        http.Serveste("u", Resursa(0, 100));
        http.Programeaza("u", caz.raspunsuri);
        std::string octeti;
        const FunctieDateLa laDate = [&](long long, const char* date, unsigned lungime) {
            octeti.append(date, lungime);
            return true;
        };
        int cod = 0;
        std::string eroare;
        EXPECT_EQ(http.GetIntervale("u", kDoua, laDate, cod, eroare), caz.reusit) << eroare;
        EXPECT_EQ(cod, caz.cod);
        EXPECT_EQ(octeti, caz.octeti);
        EXPECT_EQ(http.Cereri().size(), caz.cereri);
    }
}

}  // namespace
}  // namespace lansator
