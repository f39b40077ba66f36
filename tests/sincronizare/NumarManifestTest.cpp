/*
 * Follows a manifest's serial number through its three stops: ParseazaManifest reads it from JSON,
 * AcceptaNumarulManifestului compares it with the serial in StareLocala and moves that one
 * forward, and SalveazaStare with IncarcaStare keep it between runs. A manifest without a serial
 * counts as 0, and so does a state file without one, which makes 0 the lowest rank in the
 * comparison.
 */
#include <gtest/gtest.h>

#include "ajutor/DosarTemporar.h"
#include "sincronizare/Manifest.h"
#include "sincronizare/NumarManifest.h"
#include "sincronizare/StareLocala.h"

namespace lansator {
namespace {

TEST(NumarManifest, DinDocument) {
    const struct {
        const char* text;
        bool citit;
        // 9007199254740993 is 2^53 + 1, which a double cannot hold; a parser that went through
        // floating point would return 9007199254740992 and fail that row.
        std::int64_t numar;
    } cazuri[] = {
        {R"({"fisiere": []})", true, 0},
        {R"({"numar": 7, "fisiere": []})", true, 7},
        {R"({"numar": 9007199254740993, "fisiere": []})", true, 9007199254740993LL},
        {R"({"numar": "7", "fisiere": []})", false, 0},
        {R"({"numar": true, "fisiere": []})", false, 0},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.text);
        Manifest manifest;
        std::string eroare;
        EXPECT_EQ(ParseazaManifest(caz.text, "https://h/date", manifest, eroare), caz.citit);
        if (caz.citit) {
            EXPECT_EQ(manifest.numar, caz.numar);
        } else {
            EXPECT_EQ(eroare.rfind("manifest ilizibil: ", 0), 0u) << eroare;
        }
    }
}

TEST(NumarManifest, UnManifestMaiVechiDecatCelAcceptatEsteRefuzat) {
    const struct {
        std::int64_t inregistrat, primit;
        bool acceptat;
    } cazuri[] = {
        {0, 0, true},   // neither the folder nor the manifest has seen a serial
        {0, 1, true},   // the first serial
        {4, 5, true},   {4, 4, true}, {4, 3, false},
        {4, 0, false},  // a manifest without a serial once the folder has seen one
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(std::to_string(caz.inregistrat) + " <- " + std::to_string(caz.primit));
        StareLocala stare;
        stare.numarManifest = caz.inregistrat;
        Manifest manifest;
        manifest.numar = caz.primit;
        // The marker must survive an accepted manifest, so the error text is written only on
        // refusal.
        std::string eroare = "neatins";
        EXPECT_EQ(AcceptaNumarulManifestului(manifest, stare, eroare), caz.acceptat);
        EXPECT_EQ(eroare, caz.acceptat ? "neatins" : "manifest mai vechi decat cel instalat");
        // Acceptance also records the serial: 4 <- 5 leaves 5 in the state, while 4 <- 3 leaves 4.
        EXPECT_EQ(stare.numarManifest, caz.acceptat ? caz.primit : caz.inregistrat);
    }
}

TEST(NumarManifest, PastratInStareaLocala) {
    teste::DosarTemporar dosar;
    const std::string cale = dosar.Fisier("stare_descarcare.json");
    // Written before serials existed: read as 0, everything else kept.
    teste::ScrieFisier(cale, R"({"complet": true, "fisiere": [], "versiune": "3"})");
    StareLocala stare;
    IncarcaStare(dosar.Cale(), stare);
    EXPECT_EQ(stare.numarManifest, 0);
    EXPECT_TRUE(stare.complet);
    EXPECT_EQ(stare.versiune, "3");

    stare.numarManifest = 12;
    std::string eroare;
    ASSERT_TRUE(SalveazaStare(dosar.Cale(), stare, eroare)) << eroare;
    // The whole text is compared, so key order and the one-space indent are fixed too.
    EXPECT_EQ(teste::CitesteFisier(cale),
              "{\n \"complet\": true,\n \"fisiere\": [],\n \"numar_manifest\": 12,\n \"versiune\": \"3\"\n}");
    StareLocala citita;
    IncarcaStare(dosar.Cale(), citita);
    EXPECT_EQ(citita.numarManifest, 12);

    // A serial of the wrong type is a damaged state, like any other key.
    teste::ScrieFisier(cale, R"({"complet": true, "fisiere": [], "numar_manifest": "12", "versiune": "3"})");
    // citita still holds 12 and complet = true from the load above, so the load has to reset both
    // fields, not just skip the bad key.
    IncarcaStare(dosar.Cale(), citita);
    EXPECT_EQ(citita.numarManifest, 0);
    EXPECT_FALSE(citita.complet);
}

}  // namespace
}  // namespace lansator
