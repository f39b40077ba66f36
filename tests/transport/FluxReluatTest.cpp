#include "transport/FluxReluat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ServereHttp.h"

namespace lansator {
namespace {

constexpr long long kMarime = 1000;

// Passes body in blocks of at most bloc bytes; false when the sink stopped it.
bool Trimite(const FunctieDate& sink, const std::string& corp, std::size_t bloc) {
    for (std::size_t i = 0; i < corp.size(); i += bloc) {
        const std::size_t n = std::min(bloc, corp.size() - i);
        if (!sink(corp.data() + i, static_cast<unsigned>(n))) return false;
    }
    return true;
}

// What a server answers with status cod to a request from deLa of the kMarime-byte resource.
std::string Corp(int cod, long long deLa) {
    if (cod == 206) return teste::ContinutSintetic(deLa, kMarime - deLa);
    if (cod == 200) return teste::ContinutSintetic(0, kMarime);
    return "<html>eroare " + std::to_string(cod) + "</html>";
}

struct CazFlux {
    const char* nume;
    long long deLa;
    int primulCod;
    long long taiatDupa;   // body bytes of the first response the caller receives
    long long inceput;     // the continuation asks from here
    int alDoileaCod;
    std::size_t bloc;      // block size of the continuation's body
    long long primulLivrat;  // the caller's stream starts at this offset...
    long long livrati;       // ...and holds this many bytes
    bool alDoileaTerminat;   // the continuation's body ran to its end
};

const CazFlux kCazuri[] = {
    {"206 apoi 206", 100, 206, 300, 400, 206, 64, 100, 900, true},
    {"200 la interval apoi 206", 100, 200, 300, 300, 206, 64, 0, 1000, true},
    {"206 apoi 200, bloc egal cu ce se sare", 100, 206, 300, 400, 200, 400, 100, 900, true},
    {"206 apoi 200, blocuri mai scurte", 100, 206, 300, 400, 200, 150, 100, 900, true},
    {"206 apoi 200, un singur bloc", 100, 206, 300, 400, 200, 1000, 100, 900, true},
    {"de la zero, 200 apoi 200", 0, 200, 999, 999, 200, 333, 0, 1000, true},
    {"206 apoi 503", 100, 206, 300, 400, 503, 64, 100, 300, false},
    {"206 apoi 416", 100, 206, 300, 400, 416, 64, 100, 300, false},
};

TEST(FluxReluat, FiecareOctetAjungeOdataSiInOrdine) {
    for (const CazFlux& caz : kCazuri) {
        SCOPED_TRACE(caz.nume);
        std::string primit;
        const FunctieDate laDate = [&primit](const char* date, unsigned marime) {
            primit.append(date, marime);
            return true;
        };
        FluxReluat flux(caz.deLa, laDate);

        int primulCod = caz.primulCod;
        const std::string primulCorp = Corp(caz.primulCod, caz.primulCod == 206 ? caz.deLa : 0);
        EXPECT_TRUE(Trimite(flux.Prima(primulCod), primulCorp.substr(0, static_cast<std::size_t>(caz.taiatDupa)), 64));
        EXPECT_EQ(flux.Livrati(), caz.taiatDupa);
        EXPECT_EQ(flux.Inceput(), caz.inceput);

        int alDoileaCod = caz.alDoileaCod;
        EXPECT_EQ(Trimite(flux.Urmatoare(alDoileaCod), Corp(caz.alDoileaCod, caz.inceput), caz.bloc),
                  caz.alDoileaTerminat);
        EXPECT_EQ(FluxReluat::StatusContinuabil(caz.alDoileaCod), caz.alDoileaTerminat);
        EXPECT_TRUE(teste::OcteteEgale(primit, teste::ContinutSintetic(caz.primulLivrat, caz.livrati)));
        EXPECT_EQ(flux.Livrati(), caz.livrati);
    }
}

TEST(FluxReluat, UnBlocRefuzatSeCereDinNou) {
    // The caller refuses the block after its first 128 bytes (as a pause does), then takes the rest.
    std::string primit;
    bool refuza = true;
    const FunctieDate laDate = [&](const char* date, unsigned marime) {
        if (refuza && primit.size() >= 128) return false;
        primit.append(date, marime);
        return true;
    };
    FluxReluat flux(100, laDate);
    const int cod206 = 206;
    EXPECT_FALSE(Trimite(flux.Prima(cod206), Corp(206, 100), 64));
    EXPECT_EQ(flux.Livrati(), 128);
    EXPECT_EQ(flux.Inceput(), 228);

    refuza = false;
    // A 200 cut while its repeated bytes are still being dropped leaves the offset where it was.
    const int cod200 = 200;
    EXPECT_TRUE(Trimite(flux.Urmatoare(cod200), Corp(200, 0).substr(0, 200), 64));
    EXPECT_EQ(flux.Inceput(), 228);
    EXPECT_TRUE(Trimite(flux.Urmatoare(cod200), Corp(200, 0), 100));
    EXPECT_TRUE(teste::OcteteEgale(primit, teste::ContinutSintetic(100, 900)));
    EXPECT_EQ(flux.Inceput(), kMarime);
}

}  // namespace
}  // namespace lansator
