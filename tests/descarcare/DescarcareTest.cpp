/*
 * Drives IncearcaDescarcarea against scripted servers and real files in a temporary folder,
 * checking the result code, message, byte offsets requested, waits between attempts and what is
 * left on disk. A Banc holds one entry: its body, manifest record, HTTP script, local state and
 * recorded callbacks; tests prepare the side file or target, call Descarca, then inspect the
 * bench. Success must leave a verified target, no side file and a state record, while a failure
 * must leave an old target and the state untouched. Subclasses of IHttp and Disc stand in where a
 * server or disk has to misbehave. Tests that need Windows handles or error codes are built only
 * there.
 */
#include "descarcare/Descarcare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/HttpScriptat.h"
#include "ajutor/IntrareServita.h"
#include "descarcare/GolireInFundal.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"
#include "sha256/Sha256.h"

namespace lansator {
namespace {

using teste::RaspunsScriptat;

// Takes the top byte of a linear congruential generator with a fixed start, whose unsigned
// arithmetic wraps without undefined behaviour. The bytes are the same on every run, and a shorter
// result is a prefix of a longer one.
std::string OctetiDeTest(std::size_t marime) {
    std::string octeti(marime, '\0');
    unsigned valoare = 12345;
    for (char& octet : octeti) {
        valoare = valoare * 1103515245u + 12345u;
        octet = static_cast<char>(valoare >> 24);
    }
    return octeti;
}

// Gives the digest in the form the state is expected to record; Banc puts the upper-case form in
// the manifest, so a comparison sensitive to case would fail.
std::string DigestDe(const std::string& octeti) {
    Sha256 hash;
    hash.Actualizeaza(octeti.data(), octeti.size());
    return hash.HexFinal();
}

// Short stand-in for file contents in failure messages: size and digest.
std::string Rezumat(const std::string& octeti) { return std::to_string(octeti.size()) + " bytes, " + DigestDe(octeti); }

// The cast to unsigned char matters because toupper is undefined for negative values other than
// EOF, which a plain char may hold.
std::string LaMajuscule(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// With no corp given the field stays unset, so a scenario can script just a status code; passing a
// body replaces what arrives, for example one a byte short.
RaspunsScriptat Raspuns(int cod, std::optional<std::string> corp = std::nullopt) {
    RaspunsScriptat raspuns;
    raspuns.cod = cod;
    raspuns.corp = std::move(corp);
    return raspuns;
}

// Repeats the first bytes of the body: with 70000 repeated from a body of 200000, the downloader
// counts 270000 and must report the size as wrong.
RaspunsScriptat Dublat(long long primii) {
    RaspunsScriptat raspuns;
    raspuns.repetaPrimii = primii;
    return raspuns;
}

// Breaks the transfer after the given number of bytes. The error text becomes the result's
// message, and an empty one makes the downloader supply its own network error text.
RaspunsScriptat Rupt(long long dupa, std::string eroare) {
    RaspunsScriptat raspuns;
    raspuns.rupeDupa = dupa;
    raspuns.eroare = std::move(eroare);
    return raspuns;
}

// One entry served from memory into a fresh game folder; waits and progress are recorded.
struct Banc {
    // Member order matters here: dosar is built before radacina, which takes its path from it, and
    // the body has been moved into corp by the time the size and digest are computed from that
    // member.
    explicit Banc(std::string corpServit, std::string radacinaRelativa = "", std::string cale = "date/pachet.bin")
        : corp(std::move(corpServit)),
          radacina(radacinaRelativa.empty() ? dosar.Cale() : dosar.Fisier(radacinaRelativa)) {
        intrare.cale = std::move(cale);
        intrare.url = "http://127.0.0.1/date/" + intrare.cale;
        intrare.octeti = static_cast<std::int64_t>(corp.size());
        // Upper case on purpose: verification must accept it, while the state record is later
        // compared with the lower-case digest.
        intrare.sha256 = LaMajuscule(DigestDe(corp));
        http.Serveste(intrare.url, corp);
    }

    // Runs the real download with callbacks that only record. The wait callback returns true at
    // once, so retries go on without the test sleeping 1500 or 3000 ms.
    RezultatDescarcare Descarca(Disc& disc = teste::DiscSimplu()) {
        return IncearcaDescarcarea(
            disc, http, intrare, radacina, stare,
            [this](long long prezenti, long long total) { progres.emplace_back(prezenti, total); },
            [this](int milisecunde) {
                asteptari.push_back(milisecunde);
                return true;
            });
    }

    std::string Tinta() const { return CaleLocala(radacina, intrare); }
    // Must match the name the downloader uses, since tests plant partial files here and check that
    // they are gone or kept afterwards.
    std::string Lateral() const { return Tinta() + ".tmp"; }

    teste::DosarTemporar dosar;
    const std::string corp;
    const std::string radacina;
    IntrareManifest intrare;
    teste::HttpScriptat http;
    StareLocala stare;
    std::vector<std::pair<long long, long long>> progres;
    std::vector<int> asteptari;
};

// A placed file is the served body, has no side file left, and is recorded in lower case.
void VerificaPusInLoc(const Banc& banc) {
    EXPECT_EQ(Rezumat(teste::CitesteFisier(banc.Tinta())), Rezumat(banc.corp));
    EXPECT_FALSE(teste::ExistaFisier(banc.Lateral()));
    // Stops this helper when the record is missing, because the at() below would throw.
    ASSERT_EQ(banc.stare.fisiere.count(banc.intrare.cale), 1u);
    const IntrareStare& inregistrare = banc.stare.fisiere.at(banc.intrare.cale);
    EXPECT_EQ(inregistrare.sha256, DigestDe(banc.corp));
    EXPECT_EQ(inregistrare.octeti, banc.intrare.octeti);
    // The recorded time has to be that of the file in its final place, so it is read from the
    // target and not from the side file.
    EXPECT_EQ(inregistrare.mtime, TimpModificare(banc.Tinta()));
}

// Each row plants a side file and a response script, then checks the exact sequence of requests
// and waits, so a change in retry policy shows up even when the final file is right.
TEST(IncearcaDescarcarea, ScenariiDeTransfer) {
    const std::string corp = OctetiDeTest(200000);
    std::string altCorp = corp;
    // One flipped bit at byte 5000 keeps the size and changes the digest, which separates the
    // digest check from the size check.
    altCorp[5000] ^= 1;
    const std::string prefix = corp.substr(0, 100);
    // Cut at 6000, past the changed byte 5000: resuming from here gives a body of the right size
    // whose digest still fails.
    const std::string altaLansare = altCorp.substr(0, 6000);  // a side file left by an earlier release
    // The path holds "date/" twice because Banc appends an entry path that itself starts with
    // "date/" to a base ending in the same folder.
    const std::string url = "http://127.0.0.1/date/date/pachet.bin";
    const std::string veche = "versiunea veche";
    struct Scenariu {
        const char* nume;
        std::optional<std::string> lateral;  // side file before the call
        // Used up in order, one per request; requests beyond the script get the body Banc
        // registered. An empty list therefore means a server that behaves.
        std::vector<RaspunsScriptat> raspunsuri;
        int cod;
        std::string mesaj;
        // Offsets asked for, in order. An empty list means no request at all, as when a complete
        // side file passes its digest check.
        std::vector<long long> deLa;
        // Milliseconds waited before each new attempt. An immediate restart from zero adds an
        // offset above but no wait here.
        std::vector<int> asteptari;
        // No value means the side file must be gone, while an empty string means it must exist
        // with no bytes, as after connections that break before the first one.
        std::optional<std::string> lateralDupa;  // side file after a failure
    };
    // There are three attempts, with waits of 1500 and 3000 ms between them, and a refused range
    // allows one immediate restart within an attempt. With 416 every time the offsets pair up as
    // 100, 0, then 0, 0, then 0, 0: six requests but two waits. A dropped connection keeps its
    // bytes, so a break at 70000 resumes there, whereas a wrong size discards the side file and
    // starts over. A wrong digest ends the download, unless part of the bytes came from an earlier
    // side file; then one fresh download from zero follows without a wait.
    const std::vector<Scenariu> scenarii = {
        {"complete verified side file", corp, {}, Reusit, "", {}, {}, std::nullopt},
        {"right size, wrong digest", altCorp, {}, Reusit, "", {0}, {}, std::nullopt},
        {"side file longer than the entry", corp + "x", {}, Reusit, "", {0}, {}, std::nullopt},
        {"empty side file", "", {}, Reusit, "", {0}, {}, std::nullopt},
        {"no side file", std::nullopt, {}, Reusit, "", {0}, {}, std::nullopt},
        {"resume from 100 bytes", prefix, {}, Reusit, "", {100}, {}, std::nullopt},
        {"200 to a range restarts at once", prefix, {Raspuns(200)}, Reusit, "", {100, 0}, {}, std::nullopt},
        {"200 to a range that breaks off", prefix, {Rupt(70000, "x")}, Reusit, "", {100, 0}, {}, std::nullopt},
        {"416 once restarts at once", prefix, {Raspuns(416)}, Reusit, "", {100, 0}, {}, std::nullopt},
        {"416 twice uses up the attempt", prefix, {Raspuns(416), Raspuns(416)}, Reusit, "", {100, 0, 0}, {1500},
         std::nullopt},
        {"416 every time", prefix, std::vector<RaspunsScriptat>(6, Raspuns(416)), EroareTransfer,
         "prea multe reporniri de Range pentru date/pachet.bin", {100, 0, 0, 0, 0, 0}, {1500, 3000}, std::nullopt},
        {"404 three times", prefix, {Raspuns(404), Raspuns(404), Raspuns(404)}, EroareTransfer,
         "HTTP 404 pentru " + url, {100, 100, 100}, {1500, 3000}, prefix},
        {"503 then success", std::nullopt, {Raspuns(503)}, Reusit, "", {0, 0}, {1500}, std::nullopt},
        {"short body three times", std::nullopt,
         {Raspuns(200, corp.substr(1)), Raspuns(200, corp.substr(1)), Raspuns(200, corp.substr(1))}, EroareTransfer,
         "marime gresita la date/pachet.bin: 199999 != 200000", {0, 0, 0}, {1500, 3000}, std::nullopt},
        {"long body once", std::nullopt, {Raspuns(200, corp + "yz")}, Reusit, "", {0, 0}, {1500}, std::nullopt},
        // The size message counts every byte that arrived, not only those up to the block that
        // passed the entry's size.
        {"first bytes delivered twice", std::nullopt, {Dublat(70000), Dublat(70000), Dublat(70000)}, EroareTransfer,
         "marime gresita la date/pachet.bin: 270000 != 200000", {0, 0, 0}, {1500, 3000}, std::nullopt},
        {"body 100000 bytes too long three times", std::nullopt,
         std::vector<RaspunsScriptat>(3, Raspuns(200, corp + OctetiDeTest(100000))), EroareTransfer,
         "marime gresita la date/pachet.bin: 300000 != 200000", {0, 0, 0}, {1500, 3000}, std::nullopt},
        {"wrong digest is not retried", std::nullopt, {Raspuns(200, altCorp)}, DigestGresit,
         "sha256 gresit la date/pachet.bin", {0}, {}, std::nullopt},
        {"side file of an earlier release: once more from zero", altaLansare, {}, Reusit, "", {6000, 0}, {},
         std::nullopt},
        {"side file of an earlier release, then a wrong body", altaLansare,
         {Raspuns(206, corp.substr(6000)), Raspuns(200, altCorp)}, DigestGresit, "sha256 gresit la date/pachet.bin",
         {6000, 0}, {}, std::nullopt},
        {"drop mid-body, then resume", std::nullopt, {Rupt(70000, "conexiune intrerupta")}, Reusit, "", {0, 70000},
         {1500}, std::nullopt},
        {"drop three times", std::nullopt, {Rupt(0, "gazda: rupt"), Rupt(0, "gazda: rupt"), Rupt(0, "gazda: rupt")},
         EroareTransfer, "gazda: rupt", {0, 0, 0}, {1500, 3000}, ""},
        {"drop without an error text", std::nullopt, {Rupt(0, ""), Rupt(0, ""), Rupt(0, "")}, EroareTransfer,
         "eroare de retea la date/pachet.bin", {0, 0, 0}, {1500, 3000}, ""},
    };
    for (const Scenariu& scenariu : scenarii) {
        SCOPED_TRACE(scenariu.nume);
        Banc banc(corp);
        // An old target is always present, so success has to replace it and failure has to leave
        // these exact bytes.
        teste::ScrieFisier(banc.Tinta(), veche);
        if (scenariu.lateral) teste::ScrieFisier(banc.Lateral(), *scenariu.lateral);
        banc.http.Programeaza(banc.intrare.url, scenariu.raspunsuri);

        const RezultatDescarcare rezultat = banc.Descarca();
        EXPECT_EQ(rezultat.cod, scenariu.cod);
        EXPECT_EQ(rezultat.Mesaj(), scenariu.mesaj);
        // Holds for failures too: HTTP, size and digest errors carry no system code, which is kept
        // for local disk errors.
        EXPECT_EQ(rezultat.codSistem, 0);
        EXPECT_EQ(banc.http.DeLaCerute(), scenariu.deLa);
        EXPECT_EQ(banc.asteptari, scenariu.asteptari);
        if (scenariu.cod == Reusit) {
            VerificaPusInLoc(banc);
        } else {
            EXPECT_EQ(Rezumat(teste::CitesteFisier(banc.Tinta())), Rezumat(veche));
            // A record written before the file is in place would make a later run believe the old
            // target is the new version.
            EXPECT_TRUE(banc.stare.fisiere.empty());
            EXPECT_EQ(teste::ExistaFisier(banc.Lateral()), scenariu.lateralDupa.has_value());
            if (scenariu.lateralDupa) {
                EXPECT_EQ(Rezumat(teste::CitesteFisier(banc.Lateral())), Rezumat(*scenariu.lateralDupa));
            }
        }
    }
}

// A server that never stops sending: 64 KiB blocks until the sink refuses one (a bounded
// number, so that a failing test ends), declaring `declarata` as its length (-1: none). Before
// each block it notes the side file's size.
class HttpFaraSfarsit : public IHttp {
public:
    HttpFaraSfarsit(std::string lateral, long long declarata) : lateral_(std::move(lateral)), declarata_(declarata) {}

    // Ignores the requested offset and answers 200 with a full stream each time, so whatever
    // limits the transfer has to come from the sink.
    bool Get(const std::string&, long long, const FunctieDate& laDate, int& codHttp, long long& lungime,
             DetaliuEroare&) override {
        codHttp = 200;
        lungime = declarata_;
        const std::string bloc(65536, 'x');
        // At most 4096 blocks of 64 KiB, or 256 MiB per call, well above the point where the sink
        // is expected to refuse.
        for (int i = 0; i < 4096; ++i) {
            // Measured before the block is handed over, so it shows what earlier blocks left on
            // disk.
            marimeMaximaLateral = std::max(marimeMaximaLateral, MarimeFisier(lateral_));
            ++blocuri;
            // A refusal by the sink still returns true: the transport reports no error, and the
            // caller must judge the result by size.
            if (!laDate(bloc.data(), static_cast<unsigned>(bloc.size()))) return true;
        }
        return true;
    }

    // Adds up over all calls on this object, so it covers the three attempts together.
    long long blocuri = 0;
    std::int64_t marimeMaximaLateral = -1;

private:
    std::string lateral_;
    long long declarata_;
};

TEST(IncearcaDescarcarea, UnCorpFaraSfarsitSeOpresteLaMarimeaIntrarii) {
    struct Caz {
        long long octeti;
        long long declarata;
    };
    // The sizes cover an empty entry, one smaller than a block, an exact multiple of the block
    // (131072 is two) and one that ends inside a block; the last case declares a length far above
    // the entry's size.
    for (const Caz& caz : {Caz{0, -1}, Caz{1000, -1}, Caz{131072, -1}, Caz{200000, -1}, Caz{1000, 512LL << 20}}) {
        SCOPED_TRACE(std::to_string(caz.octeti) + " declared " + std::to_string(caz.declarata));
        Banc banc(OctetiDeTest(static_cast<std::size_t>(caz.octeti)));
        HttpFaraSfarsit http(banc.Lateral(), caz.declarata);
        long long maximRaportat = 0;
        const RezultatDescarcare rezultat = IncearcaDescarcarea(
            teste::DiscSimplu(), http, banc.intrare, banc.radacina, banc.stare,
            [&](long long prezenti, long long) { maximRaportat = std::max(maximRaportat, prezenti); },
            [](int) { return true; });
        // Past the size nothing is written, and the rest is counted until 64 MiB more arrived.
        const long long blocuriPeIncercare = caz.octeti / 65536 + 1025;
        // A declared length is reported as it stands, even though fewer bytes arrive. Otherwise
        // the count includes the block that passed the limit: for 131072 bytes the limit is 1026
        // blocks exactly, so it takes block 1027 to exceed it, and 1027 * 65536 = 67305472 is
        // reported. The 1025 in the sum above is thus 1024 blocks of allowance plus that one.
        const long long primiti = caz.declarata >= 0 ? caz.declarata : blocuriPeIncercare * 65536;
        EXPECT_EQ(rezultat.cod, EroareTransfer);
        EXPECT_EQ(rezultat.Mesaj(), "marime gresita la date/pachet.bin: " + std::to_string(primiti) + " != " +
                                      std::to_string(caz.octeti));
        // A wrong size is retried like other transfer errors, so the whole allowance is spent
        // three times.
        EXPECT_EQ(http.blocuri, 3 * blocuriPeIncercare);
        EXPECT_LE(http.marimeMaximaLateral, caz.octeti);
        // Progress must not pass the entry's size either, although the surplus bytes are still
        // being counted for the message.
        EXPECT_LE(maximRaportat, caz.octeti);
        EXPECT_FALSE(teste::ExistaFisier(banc.Lateral()));
        EXPECT_TRUE(banc.stare.fisiere.empty());
    }
}

TEST(IncearcaDescarcarea, ReluareaRaporteazaOctetiiDejaPrezenti) {
    Banc banc(OctetiDeTest(200000));
    teste::ScrieFisier(banc.Lateral(), banc.corp.substr(0, 100));
    ASSERT_EQ(banc.Descarca().cod, Reusit);
    // The 100 bytes already on disk are included from the first report. Three full blocks reach
    // 196708, and the last one brings the remaining 3292 bytes to 200000.
    const std::vector<std::pair<long long, long long>> asteptat = {
        {100 + 65536, 200000}, {100 + 2 * 65536, 200000}, {100 + 3 * 65536, 200000}, {200000, 200000}};
    EXPECT_EQ(banc.progres, asteptat);
}

// With nothing to receive, the download still makes one request from offset 0 and must create,
// verify and record an empty file.
TEST(IncearcaDescarcarea, IntrareDeZeroOcteti) {
    Banc banc("");
    ASSERT_EQ(banc.Descarca().cod, Reusit);
    EXPECT_EQ(banc.http.DeLaCerute(), std::vector<long long>{0});
    EXPECT_TRUE(teste::ExistaFisier(banc.Tinta()));
    VerificaPusInLoc(banc);
}

TEST(IncearcaDescarcarea, CaleUtf8CuDosareNoi) {
    // Mixes a space with two-byte and three-byte UTF-8 characters in both the root and the entry
    // path. The literal is split before "es" because a hex escape takes every hex digit that
    // follows, and "e" is one.
    Banc banc(OctetiDeTest(3000), "joc \xC4\x83",
              "h\xC4\x83r\xC8\x9Bi/\xC8\x99" "es/\xC8\x9B\xC4\x83ri \xE2\x82\xAC.bin");
    ASSERT_EQ(banc.Descarca().cod, Reusit);
    VerificaPusInLoc(banc);
}

// Local failures are returned at once with a system code and without a retry.
TEST(IncearcaDescarcarea, EroriLocale) {
    struct Caz {
        const char* nume;
        // A plain function pointer is enough, since the lambdas below capture nothing and get the
        // bench as an argument.
        void (*pregateste)(const Banc&);
        // Gives only the start of the message; in two of the cases system text follows it and
        // varies by platform.
        std::string (*mesaj)(const Banc&);
        bool faraCerere;  // the failure comes before any request
    };
    // The obstacles follow the order of the work: creating the folder, opening the side file,
    // renaming it onto the target. Only the last is met after the body has arrived, hence its
    // single request.
    const std::vector<Caz> cazuri = {
        {"a file where the folder should be",
         [](const Banc& banc) { teste::ScrieFisier(banc.dosar.Fisier("date"), "x"); },
         [](const Banc& banc) { return "nu pot crea directorul pentru " + banc.intrare.cale + ": "; }, true},
        {"a folder where the side file should be",
         [](const Banc& banc) { std::filesystem::create_directories(CaleDinUtf8(banc.Lateral())); },
         [](const Banc& banc) { return "nu pot deschide " + banc.Lateral(); }, true},
        {"a non-empty folder where the target should be",
         [](const Banc& banc) { teste::ScrieFisier(banc.Tinta() + "/ocupat", "x"); },
         [](const Banc& banc) { return "nu pot redenumi " + banc.Lateral() + " -> " + banc.Tinta() + ": "; }, false},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        Banc banc(OctetiDeTest(1000));
        caz.pregateste(banc);
        const RezultatDescarcare rezultat = banc.Descarca();
        EXPECT_EQ(rezultat.cod, EroareDisc);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(rezultat.Mesaj().rfind(caz.mesaj(banc), 0), 0u) << rezultat.Mesaj();
        // Only checked as non-zero, because the exact code for these obstacles depends on the
        // system.
        EXPECT_NE(rezultat.codSistem, 0);
        EXPECT_TRUE(banc.asteptari.empty());
        EXPECT_EQ(banc.http.Cereri().size(), caz.faraCerere ? 0u : 1u);
        EXPECT_TRUE(banc.stare.fisiere.empty());
    }
}

// The ctest fixture mounts a small tmpfs, marks it and names it in LANSATOR_DISC_MIC.
TEST(IncearcaDescarcarea, DiscPlinPastreazaLateralulFaraReincercare) {
    const char* dosarMic = std::getenv("LANSATOR_DISC_MIC");
    if (dosarMic == nullptr)
        GTEST_SKIP() << "full-disk test skipped: LANSATOR_DISC_MIC is not set (ctest mounts the small filesystem)";
    // The marker tells a mounted small disk from an ordinary folder of the same name, where the
    // body would simply fit and the test would fail for the wrong reason.
    if (!teste::ExistaFisier(CaleLocala(dosarMic, "montat")))
        GTEST_SKIP() << "full-disk test skipped: no small filesystem is mounted at " << dosarMic
                     << " (mounting a tmpfs needs root)";

    teste::HttpScriptat http;
    // One MiB, which has to be more than the small filesystem can hold for the write to fail.
    const std::string corp = OctetiDeTest(1048576);
    const IntrareManifest intrare =
        teste::ServesteIntrarea(http, "date/mare.bin", "http://127.0.0.1/date/mare.bin", corp);
    // Works in a subfolder so that the cleanup can remove everything it made and leave the marker
    // in place.
    const std::string radacina = CaleLocala(dosarMic, "joc");
    const std::string lateral = CaleLocala(radacina, intrare) + ".tmp";
    StareLocala stare;
    std::vector<long long> progres;
    std::vector<int> asteptari;

    const RezultatDescarcare rezultat = IncearcaDescarcarea(
        teste::DiscSimplu(), http, intrare, radacina, stare,
        [&](long long prezenti, long long) { progres.push_back(prezenti); },
        [&](int milisecunde) {
            asteptari.push_back(milisecunde);
            return true;
        });
    // The side file is read and the folder removed before any check, so a failed assertion cannot
    // leave the small disk full for the next run.
    const std::string ramas = teste::CitesteFisier(lateral);
    std::error_code eroare;
    // Uses the overload with an error code, so a failed cleanup does not throw and hide the result
    // under test.
    std::filesystem::remove_all(CaleDinUtf8(radacina), eroare);

    EXPECT_EQ(rezultat.cod, EroareDisc);
    EXPECT_EQ(rezultat.Mesaj(), "nu pot scrie in " + lateral);
    EXPECT_EQ(rezultat.codSistem, ENOSPC);
    EXPECT_EQ(http.Cereri().size(), 1u);
    EXPECT_TRUE(asteptari.empty());
    EXPECT_TRUE(stare.fisiere.empty());
    // The partial side file holds a prefix of the body; only whole written blocks were reported.
    ASSERT_FALSE(ramas.empty());
    EXPECT_EQ(Rezumat(ramas), Rezumat(corp.substr(0, ramas.size())));
    ASSERT_FALSE(progres.empty());
    // One report per block of 65536 bytes, so the last value equals the number of reports times
    // the block size.
    EXPECT_EQ(progres.back(), static_cast<long long>(progres.size()) * 65536);
    // The block that hit the full disk may be partly written; what lies beyond the last report
    // must be less than one block.
    EXPECT_LT(static_cast<long long>(ramas.size()) - progres.back(), 65536);
}

// Refuses every rename onto a file, by handle and by name, with `eroare`.
class DiscFaraRedenumire : public Disc {
public:
    explicit DiscFaraRedenumire(std::error_code eroare) : eroare_(eroare) {}
    bool Redenumeste(const std::string&, const std::string&, std::error_code& eroare) override {
        ++incercari_;
        eroare = eroare_;
        return false;
    }
    // Goes through the override by name, so both kinds of rename add to the same counter and fail
    // with the same code.
    bool RedenumesteDeschis(std::FILE*, const std::string& din, const std::string& in,
                            std::error_code& eroare) override {
        return Redenumeste(din, in, eroare);
    }
    int incercari_ = 0;

private:
    const std::error_code eroare_;
};

// A side file that cannot be renamed over the target leaves the old target where it was: it is
// never removed to make room. A busy target is tried again a few times first.
TEST(IncearcaDescarcarea, RedenumireaEsuataNuStergeTinta) {
    // An I/O or permission error gets two tries, one through the handle and one by name. A busy
    // target gets six: the handle, then five by name.
    const struct {
        std::error_code eroare;
        int cauza;
        int incercari;  // the rename through the handle, then by name with its retries
        bool folosit;   // a target in use is named ("folosit de ..."), not a failed rename
    } cazuri[] = {
        {std::make_error_code(std::errc::io_error), EIO, 2, false},
        {std::make_error_code(std::errc::permission_denied), EACCES, 2, false},
        {std::make_error_code(std::errc::device_or_resource_busy), EBUSY, 6, true},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.eroare.message());
        Banc banc(OctetiDeTest(3000));
        teste::ScrieFisier(banc.Tinta(), "versiunea veche");
        DiscFaraRedenumire disc(caz.eroare);
        RezultatDescarcare rezultat;
        rezultat = banc.Descarca(disc);
        EXPECT_EQ(rezultat.cod, EroareDisc);
        EXPECT_EQ(rezultat.codSistem, caz.cauza);
        EXPECT_EQ(disc.incercari_, caz.incercari);
        if (caz.folosit) {
            // No process really holds the file here, so the message uses the general wording
            // instead of a program's name.
            EXPECT_EQ(rezultat.Mesaj(), "folosit de alt program");
        } else {
            EXPECT_EQ(rezultat.Mesaj().rfind("nu pot redenumi " + banc.Lateral() + " -> " + banc.Tinta() + ": ", 0), 0u)
                << rezultat.Mesaj();
        }
        EXPECT_EQ(teste::CitesteFisier(banc.Tinta()), "versiunea veche");
        // The complete side file is kept, so a later run can place it without downloading again.
        EXPECT_EQ(Rezumat(teste::CitesteFisier(banc.Lateral())), Rezumat(banc.corp));
        EXPECT_TRUE(banc.stare.fisiere.empty());
    }
}

#ifdef _WIN32
// Owns a Windows handle for the length of a scope, which is how the tests hold a file and then
// release it. Copying is disabled because two owners would close the same handle twice.
class ManerDeschis {
public:
    explicit ManerDeschis(HANDLE maner) : maner_(maner) {}
    ~ManerDeschis() {
        // CreateFileW signals failure with INVALID_HANDLE_VALUE, not null, so that is the value
        // that must not be closed.
        if (maner_ != INVALID_HANDLE_VALUE) CloseHandle(maner_);
    }
    ManerDeschis(const ManerDeschis&) = delete;
    ManerDeschis& operator=(const ManerDeschis&) = delete;
    bool Valid() const { return maner_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE maner_;
};

TEST(IncearcaDescarcarea, TintaTinutaDeschisaNuSeInlocuieste) {
    Banc banc(OctetiDeTest(5000));
    teste::ScrieFisier(banc.Tinta(), "versiunea veche");
    {
        // Another program holds the target without delete sharing: both renames fail. The file
        // is in use (EBUSY), which no elevation cures; Windows calls both renames "access denied".
        const ManerDeschis tinuta(CreateFileW(CaleDinUtf8(banc.Tinta()).c_str(), GENERIC_READ,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(tinuta.Valid());
        const RezultatDescarcare rezultat = banc.Descarca();
        EXPECT_EQ(rezultat.cod, EroareDisc);
        EXPECT_EQ(rezultat.codSistem, EBUSY);
        // Named as the Restart Manager lists the holder (none under Wine).
        EXPECT_EQ(rezultat.Mesaj().rfind("folosit de ", 0), 0u) << rezultat.Mesaj();
        EXPECT_EQ(Rezumat(teste::CitesteFisier(banc.Lateral())), Rezumat(banc.corp));
        EXPECT_EQ(Rezumat(teste::CitesteFisier(banc.Tinta())), Rezumat("versiunea veche"));
        EXPECT_TRUE(banc.stare.fisiere.empty());
    }
    // Once released, the verified side file is placed without another request.
    EXPECT_EQ(banc.Descarca().cod, Reusit);
    // The request list spans both calls, so a count of one proves that the second call sent
    // nothing.
    EXPECT_EQ(banc.http.Cereri().size(), 1u);
    VerificaPusInLoc(banc);
}

TEST(IncearcaDescarcarea, FisierLateralFolositDeAltProgramNuEsteRefuzDePermisiune) {
    // Another program holds the side file without write sharing: the file is in use (EBUSY),
    // which the C library would call EACCES, as it calls a refused permission.
    Banc banc(OctetiDeTest(5000));
    // A partial side file makes the download try to open it for resuming, where it meets the
    // missing write sharing.
    teste::ScrieFisier(banc.Lateral(), banc.corp.substr(0, 1000));
    const ManerDeschis tinut(CreateFileW(CaleDinUtf8(banc.Lateral()).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(tinut.Valid());
    const RezultatDescarcare rezultat = banc.Descarca();
    EXPECT_EQ(rezultat.cod, EroareDisc);
    EXPECT_EQ(rezultat.Mesaj(), "nu pot deschide " + banc.Lateral());
    EXPECT_EQ(rezultat.codSistem, EBUSY);
}

// Counts the flushes of files still open, and can make them fail.
class DiscCuGolireDeschisa : public Disc {
public:
    // Zero lets flushes through to the real disk; any other value is returned as the system code
    // of a failed flush.
    explicit DiscCuGolireDeschisa(int codEsec) : codEsec_(codEsec) {}

    bool GolesteDeschis(std::FILE* fisier, const std::string& cale, int& codSistem) override {
        {
            // The lock covers only the list, since flushes can come from a background thread; the
            // slow flush below runs outside it.
            const std::lock_guard<std::mutex> blocare(lacat_);
            golite_.push_back(cale);
        }
        if (codEsec_ == 0) return Disc::GolesteDeschis(fisier, cale, codSistem);
        codSistem = codEsec_;
        return false;
    }

    // Returns a copy made under the lock, so the caller can compare it without holding anything.
    std::vector<std::string> Golite() {
        const std::lock_guard<std::mutex> blocare(lacat_);
        return golite_;
    }

private:
    const int codEsec_;
    std::mutex lacat_;
    std::vector<std::string> golite_;
};

// A large side file is flushed while it is still being received; a flush that fails there is a
// write error of that file, as one before the rename is.
TEST(IncearcaDescarcarea, FisierMareGolitInTimpCeSePrimeste) {
    for (const int codEsec : {0, 28}) {
        // One flush step plus 4096 bytes: just enough to pass the step once, so a single flush is
        // expected while data still arrives.
        Banc banc(OctetiDeTest(static_cast<std::size_t>(kPasGolireInFundal) + 4096));
        DiscCuGolireDeschisa disc(codEsec);
        const RezultatDescarcare rezultat = banc.Descarca(disc);
        // Once while it arrives and, when that held, once more through the same handle before
        // its rename.
        EXPECT_EQ(disc.Golite(), std::vector<std::string>(codEsec == 0 ? 2 : 1, banc.Lateral())) << codEsec;
        if (codEsec == 0) {
            EXPECT_EQ(rezultat.cod, Reusit) << rezultat.Mesaj();
            VerificaPusInLoc(banc);
            continue;
        }
        EXPECT_EQ(rezultat.cod, EroareDisc);
        EXPECT_EQ(rezultat.Mesaj(), "nu pot scrie in " + banc.Lateral());
        // The code must come through unchanged from the flush to the result, even though the flush
        // runs apart from the writes.
        EXPECT_EQ(rezultat.codSistem, codEsec);
        EXPECT_TRUE(banc.asteptari.empty());
        // The bench had no earlier target, so any file here would mean that data whose flush
        // failed was still renamed into place.
        EXPECT_FALSE(teste::ExistaFisier(banc.Tinta()));
        EXPECT_EQ(banc.stare.fisiere.count(banc.intrare.cale), 0u);
    }
}

TEST(CauzaEsecului, DoarAccesulRefuzatEsteEACCES) {
    // Wine, run as root here, refuses no access: the system's codes are given directly.
    const struct {
        // The category counts as much as the number: the same value means different things in the
        // system and generic categories, so both kinds appear in the table.
        std::error_code eroare;
        // The errno value expected. Sharing and lock violations become EBUSY, keeping a file in
        // use apart from a refused permission, and a code with no closer match becomes EIO.
        int cauza;
    } cazuri[] = {
        {std::error_code(ERROR_ACCESS_DENIED, std::system_category()), EACCES},
        {std::error_code(ERROR_SHARING_VIOLATION, std::system_category()), EBUSY},
        {std::error_code(ERROR_LOCK_VIOLATION, std::system_category()), EBUSY},
        {std::make_error_code(std::errc::permission_denied), EACCES},
        {std::error_code(ERROR_DISK_FULL, std::system_category()), ENOSPC},
        // Error 13 (invalid data) must never read as errno 13, a refused permission.
        {std::error_code(ERROR_INVALID_DATA, std::system_category()), EIO},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.eroare.message());
        EXPECT_EQ(CauzaEsecului(caz.eroare), caz.cauza);
    }
}
#endif

}  // namespace
}  // namespace lansator
