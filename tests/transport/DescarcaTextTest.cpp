/*
 * Runs DescarcaText through WinHttpImpl against the test HTTP servers, checking its result and the
 * text it leaves behind for empty, oversized, missing and interrupted bodies. The tests skip
 * themselves when the server address is not set.
 */
#include <gtest/gtest.h>

#include "ServereHttp.h"
#include "transport/winhttp/WinHttpImpl.h"

namespace lansator {
namespace {

TEST(DescarcaText, CorpGolSiCorpPesteLimita) {
    const std::string nginx = teste::AdresaServer("nginx");
    if (nginx.empty()) GTEST_SKIP() << "LANSATOR_SERVERE nu este setat";
    WinHttpImpl http(std::vector<GazdaRezerva>{});
    std::string text = "vechi";

    EXPECT_FALSE(DescarcaText(http, "http://" + nginx + "/date/gol.txt", text));
    EXPECT_TRUE(text.empty());

    // 300000 bytes: the transfer stops after the block that reaches 262144 bytes.
    ASSERT_TRUE(DescarcaText(http, "http://" + nginx + "/date/model-300000.bin", text));
    // The bounds allow an overshoot of less than 65536 bytes past the limit. A body cut short this
    // way still counts as success.
    EXPECT_GE(text.size(), 262144u);
    EXPECT_LT(text.size(), 300000u);
    EXPECT_LT(text.size() - 262144u, 65536u);
    EXPECT_TRUE(teste::OcteteEgale(text, teste::ContinutSintetic(0, static_cast<long long>(text.size()))));

    EXPECT_FALSE(DescarcaText(http, "http://" + nginx + "/date/lipsa.json", text));
    EXPECT_TRUE(DescarcaText(http, "http://" + nginx + "/date/model-1000.bin", text));
    EXPECT_TRUE(teste::OcteteEgale(text, teste::ContinutSintetic(0, 1000)));
}

TEST(DescarcaText, RupereaPePrimaGazdaDaTextulIntregOdata) {
    const std::string defecte = teste::AdresaServer("defecte");
    if (defecte.empty()) GTEST_SKIP() << "LANSATOR_SERVERE nu este setat";
    const std::string cale = "/sintetic/5000/DescarcaText.RupereaPePrimaGazda";
    teste::AdaugaComportament(cale, "inchide=1000");
    WinHttpImpl http({{teste::AdresaServer("defecte2"), false}});
    std::string text;
    ASSERT_TRUE(DescarcaText(http, "http://" + defecte + cale, text));
    // Bytes kept from the interrupted first attempt would show up here as a longer or shifted
    // text. The two requests counted below are the first attempt and the one repeated on the
    // reserve host.
    EXPECT_TRUE(teste::OcteteEgale(text, teste::ContinutSintetic(0, 5000)));
    EXPECT_EQ(teste::CereriPrimite(cale).size(), 2u);
}

}  // namespace
}  // namespace lansator
