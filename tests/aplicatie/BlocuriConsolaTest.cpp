// The console front end updating a large pack that changed in a few places: with the block map
// of release 2 it fetches only ranges around the changes and reuses the rest of release 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServereHttp.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/VersiuniPublicate.h"
#include "aplicatie/LinieProgres.h"
#include "aplicatie/VariabilaMediu.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator::teste {
namespace {

// Runs the console twice against the fault server: once to install release 1, then again after
// three 4096-byte stretches of an 8 MiB pack were replaced. The first run leaves the old copy on
// disk that the second has to reuse, so their order matters. The requests the server recorded for
// the pack then give the ranges and the bytes sent. That byte total is carried on into the exact
// figures expected in the launcher's log.
TEST(BlocuriConsola, ODoarVersiuneCuSchimbariMiciCereDoarIntervaleleSchimbate) {
    constexpr std::size_t kMarime = 8 * 1048576;
    constexpr std::size_t kMaximBloc = 262144;
    const DosarServit server = DosarServitNou();
    const std::string vechi = ContinutDeTest(kMarime, 21);
    PublicaVersiune(server.cale, "1", {{"pack/mare.pak", vechi, "", ""}, {"lib/a.dll", ContinutDeTest(1000, 3), "", ""}},
                    0, 1048576);
    DosarTemporar joc;
    const std::string argumente = "--url-actualizare http://" + AdresaServer("defecte") + "/date/" + server.nume;
    RezultatConsola rezultat = RuleazaConsola(joc.Cale(), argumente);
    ASSERT_EQ(rezultat.cod, 0) << rezultat.iesire;

    const std::vector<std::size_t> schimbari = {1000000, 3500000, 7000000};
    std::string nou = vechi;
    // Each stretch gets a seed of its own (30, 31, 32) and is replaced by as many bytes as it had,
    // so the pack keeps its size and the data after a change does not shift.
    for (std::size_t i = 0; i < schimbari.size(); ++i)
        nou.replace(schimbari[i], 4096, ContinutDeTest(4096, 30 + static_cast<unsigned>(i)));
    PublicaVersiune(server.cale, "2", {{"pack/mare.pak", nou, "", ""}, {"lib/a.dll", ContinutDeTest(1000, 3), "", ""}},
                    0, 1048576);
    const std::string cale = "/date/" + server.nume + "/pack/mare.pak";
    // The server's record also holds the requests of the first run. Their number, taken before the
    // second run, is the index at which those of release 2 begin.
    const std::size_t cereriVersiunea1 = CereriPrimite(cale).size();
    DosarTemporar local;
    // The variable points to a new, empty folder for the second run, so the log read from it below
    // holds nothing of release 1.
    const VariabilaMediu variabila(L"LOCALAPPDATA", Utf8InUtf16(local.Cale()));
    rezultat = RuleazaConsola(joc.Cale(), argumente);
    ASSERT_EQ(rezultat.cod, 0) << rezultat.iesire;
    EXPECT_TRUE(OcteteEgale(CitesteFisier(joc.Fisier("pack/mare.pak")), nou));
    EXPECT_NE(rezultat.iesire.find("refolositi "), std::string::npos) << rezultat.iesire;

    // Every request of release 2 is a closed range that covers a changed place and reaches at
    // most a chunk of the largest size beyond it.
    const std::vector<CerereInregistrata> cereri = CereriPrimite(cale);
    // Without a new request the loop below would check nothing and pass.
    ASSERT_GT(cereri.size(), cereriVersiunea1);
    long long trimisi = 0;
    for (std::size_t i = cereriVersiunea1; i < cereri.size(); ++i) {
        const std::string interval = ValoareAntet(cereri[i], "Range");
        std::printf("Range \"%s\": %lld octeti\n", interval.c_str(), cereri[i].octetiCorp);
        ASSERT_EQ(interval.rfind("bytes=", 0), 0u) << interval;
        const std::size_t liniuta = interval.find('-');
        ASSERT_NE(liniuta, std::string::npos);
        const long long inceput = std::stoll(interval.substr(6, liniuta - 6));
        // An open range such as "bytes=N-" leaves nothing to convert here: stoll throws and the
        // test fails.
        const long long sfarsit = std::stoll(interval.substr(liniuta + 1));
        bool acopera = false;
        for (const std::size_t schimbare : schimbari) {
            const auto s = static_cast<long long>(schimbare);
            // For the change at 1000000, which ends at 1004095, a range must touch those bytes,
            // start after 737856 and end before 1266239.
            acopera = acopera || (inceput <= s + 4095 && sfarsit >= s && s - inceput < static_cast<long long>(kMaximBloc) &&
                                  sfarsit - (s + 4095) < static_cast<long long>(kMaximBloc));
        }
        EXPECT_TRUE(acopera) << interval;
        // Both ends of a range are inclusive, hence the 1.
        EXPECT_EQ(cereri[i].octetiCorp, sfarsit - inceput + 1) << interval;
        trimisi += cereri[i].octetiCorp;
    }
    // Three changes at two largest chunks each allow 1572864 bytes out of 8388608.
    EXPECT_LE(trimisi, static_cast<long long>(schimbari.size() * 2 * kMaximBloc));
    // The log names what the old copy gave, what came over the network and in how many requests.
    const std::string linie = "] pack/mare.pak: asamblat din copia veche, " +
                              std::to_string(static_cast<long long>(kMarime) - trimisi) + " octeti refolositi, " +
                              std::to_string(trimisi) + " descarcati in " +
                              std::to_string(cereri.size() - cereriVersiunea1) + " cereri\n";
    const std::string jurnal = CitesteFisier(local.Fisier("Tavorin2/lansator.log"));
    EXPECT_NE(jurnal.find(linie), std::string::npos) << linie << " missing in:\n" << jurnal;
    // The closing line gives the pack's full size as downloaded and names the reused part
    // separately, so the first figure does not shrink with the bytes saved.
    const std::string linieSfarsit = "; descarcate 1 fisiere, " + FormateazaOcteti(static_cast<long long>(kMarime)) +
                                      ", din care " + FormateazaOcteti(static_cast<long long>(kMarime) - trimisi) +
                                      " refolositi in ";
    EXPECT_NE(jurnal.find(linieSfarsit), std::string::npos) << linieSfarsit << " missing in:\n" << jurnal;
}

}  // namespace
}  // namespace lansator::teste
