/*
 * Exercises error details as data: a code with its arguments, an optional entry and an optional
 * nested reason, and the text rendered from them. Real failures are provoked first, in a scripted
 * download, the free-space check and the manifest checks, and compared both as details and as
 * text. Further tests build details by hand and pin the rendered wording, including nested
 * reasons, missing or surplus arguments and codes out of range. One walks the whole code range and
 * derives the expected text from each form, so a new code is covered without a new row.
 */
#include "comun/DetaliuEroare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/HttpScriptat.h"
#include "comun/ControlRulare.h"
#include "descarcare/Descarcare.h"
#include "disc/RefuzInlocuire.h"
#include "manifest/Manifest.h"
#include "manifest/NumarManifest.h"
#include "sincronizare/SpatiuLiber.h"

namespace lansator {
namespace {

// The entry is held apart from the arguments and printed before the text with " -- ", so a name
// passed as both appears twice: "a -- b.dll -- sha256 gresit la a -- b.dll".
DetaliuEroare PeCale(CodDetaliu cod, std::vector<std::string> argumente, std::string intrare) {
    return PeIntrare(std::move(intrare), Detaliu(cod, std::move(argumente)));
}

// One entry of a fresh folder whose host serves `servit` for it.
struct Intrare {
    // The declared size and digest are independent of the served body, which lets a case disagree
    // with the host on just one of them.
    explicit Intrare(const std::string& servit, long long octeti, const char* sha256) {
        // The path holds spaces and " -- ", the same separator that follows an entry, so it must
        // travel as one whole argument and not be split out of a text.
        intrare.cale = "date/a b -- c.pak";
        intrare.url = "http://127.0.0.1/date/a.pak";
        intrare.octeti = octeti;
        intrare.sha256 = sha256;
        http.Serveste(intrare.url, servit);
    }
    // With reincearca false the first failed transfer is the last.
    DetaliuEroare Esec(bool reincearca = true) {
        StareLocala stare;
        // The callback ignores its number and gives the same answer each time; with true, ending
        // the attempts is left to IncearcaDescarcarea.
        return IncearcaDescarcarea(teste::DiscSimplu(), http, intrare, dosar.Cale(), stare, nullptr,
                                   [reincearca](int) { return reincearca; })
            .detaliu;
    }
    // Each case has its own folder and its own host, so a side file or a scripted reply of one
    // cannot affect another.
    teste::DosarTemporar dosar;
    IntrareManifest intrare;
    teste::HttpScriptat http;
};

const char* const kDigestAlt = "0000000000000000000000000000000000000000000000000000000000000000";

// Each failure site sets its code and arguments; their text is what the log has always read.
TEST(DetaliuEroare, FiecareLocAlEsecului) {
    // The body has the 4 bytes declared, so the size check passes and the digest is what fails.
    Intrare digest("abcd", 4, kDigestAlt);
    // Three bytes arrive for five declared. The digest is wrong as well, but the size is the
    // failure expected in the detail.
    Intrare scurt("abc", 5, kDigestAlt);
    Intrare lipsa("abcd", 4, kDigestAlt);
    // The constructor has already registered the first address, so changing it here leaves the
    // host with nothing to serve and gives the 404. The ": " inside must stay part of a single
    // argument.
    lipsa.intrare.url = "http://127.0.0.1/lipsa: 7.pak";
    // A connection dropped without a word from the client, and one the client named.
    Intrare rupt("abcd", 4, kDigestAlt);
    teste::RaspunsScriptat faraText;
    faraText.rupeDupa = 2;
    faraText.eroare.clear();
    // Run later with Esec(false), so that the detail is that of this dropped transfer and not of a
    // later attempt.
    rupt.http.Programeaza(rupt.intrare.url, {faraText});
    Intrare numit("abcd", 4, kDigestAlt);
    teste::RaspunsScriptat cuText;
    cuText.rupeDupa = 2;
    cuText.eroare = "WinHttpConnect: 12029";
    numit.http.Programeaza(numit.intrare.url, {cuText});

    DetaliuEroare spatiu;
    // Reports a fixed 1000 free bytes on "D:" for whatever path it is given, so the result does
    // not depend on the machine's disk.
    const FunctieSpatiuLiber putin = [](const std::string&, long long& liberi, std::string& volum) {
        liberi = 1000;
        volum = "D:";
        return true;
    };
    // 4096 needed less 1000 free leaves 3096 missing; the arguments go in the order volume,
    // missing, needed, free.
    ASSERT_FALSE(SpatiuSuficient(4096, "D:\\Jocuri", putin, spatiu));

    Manifest manifest;
    manifest.numar = 3;
    StareLocala stare;
    stare.numarManifest = 4;
    // Number 3 is below the 4 held in the state, so the manifest is refused as older.
    const AcceptareNumar refuz = AcceptaNumarulManifestului(manifest, "{}", "update.example", stare);
    ASSERT_FALSE(refuz.acceptat);
    manifest.numar = 5;
    // Must come before the next call: 5 is above 4 and is accepted, which gives the following
    // manifest an accepted one with the same number to differ from.
    ASSERT_TRUE(AcceptaNumarulManifestului(manifest, "{\"numar\": 5}", "update.example", stare).acceptat);
    // Same number and same manifest object, but the text lacks one space: the raw text decides,
    // not the parsed fields.
    const AcceptareNumar altul = AcceptaNumarulManifestului(manifest, "{\"numar\":5}", "update.example", stare);
    ASSERT_FALSE(altul.acceptat);
    DetaliuEroare faraFisiere;
    ASSERT_FALSE(ParseazaManifest("{\"versiune\": \"2\"}", "http://127.0.0.1/", manifest, faraFisiere));

    // The Esec() calls run while this table is initialised, so the downloads are over before the
    // loop compares anything.
    const struct {
        DetaliuEroare produs, asteptat;
        std::string text;
    } cazuri[] = {
        {digest.Esec(), Detaliu(CodDetaliu::DigestGresit, {"date/a b -- c.pak"}), "sha256 gresit la date/a b -- c.pak"},
        {scurt.Esec(), Detaliu(CodDetaliu::MarimeGresita, {"date/a b -- c.pak", "3", "5"}),
         "marime gresita la date/a b -- c.pak: 3 != 5"},
        {lipsa.Esec(), Detaliu(CodDetaliu::HttpPentru, {"404", "http://127.0.0.1/lipsa: 7.pak"}),
         "HTTP 404 pentru http://127.0.0.1/lipsa: 7.pak"},
        {rupt.Esec(false), Detaliu(CodDetaliu::EroareRetea, {"date/a b -- c.pak"}), "eroare de retea la date/a b -- c.pak"},
        // A text without a code is kept whole.
        {numit.Esec(false), DetaliuText("WinHttpConnect: 12029"), "WinHttpConnect: 12029"},
        {spatiu, Detaliu(CodDetaliu::SpatiuInsuficient, {"D:", "3096", "4096", "1000"}),
         "spatiu insuficient pe discul D:, lipsesc 3096 octeti (necesari 4096, liberi 1000)"},
        {refuz.eroare, Detaliu(CodDetaliu::ManifestMaiVechi), "manifest mai vechi decat cel instalat"},
        {altul.eroare, Detaliu(CodDetaliu::ManifestDiferit), "manifest diferit sub acelasi numar"},
        {faraFisiere, Detaliu(CodDetaliu::ManifestFaraFisiere), "manifestul nu contine \"fisiere\""},
        {Anulata().detaliu, Detaliu(CodDetaliu::Anulat), kTextAnulat},
        {DetaliuFolosit({"config.exe"}), Detaliu(CodDetaliu::FolositDe, {"config.exe"}), "folosit de config.exe"},
    };
    for (const auto& caz : cazuri) {
        // Compared besides the text because a plain DetaliuText with the same words would read the
        // same yet carry no code or arguments.
        EXPECT_EQ(caz.produs, caz.asteptat) << caz.text;
        EXPECT_EQ(TextDetaliu(caz.produs), caz.text);
    }
}

// The parser's own text is the reason inside the code, kept as a detail of its own.
TEST(DetaliuEroare, ManifestIlizibilPastreazaMotivulParserului) {
    Manifest manifest;
    DetaliuEroare eroare;
    ASSERT_FALSE(ParseazaManifest("{", "http://127.0.0.1/", manifest, eroare));
    EXPECT_EQ(eroare.cod, CodDetaliu::ManifestIlizibil);
    // Asserted rather than expected, since the lines below index motiv[0].
    ASSERT_EQ(eroare.motiv.size(), 1u);
    EXPECT_EQ(eroare.motiv[0].cod, CodDetaliu::Necunoscut);
    // Built from the reason itself, so the parser may word its message differently without
    // breaking the test.
    EXPECT_EQ(TextDetaliu(eroare), "manifest ilizibil: " + TextDetaliu(eroare.motiv[0]));
    std::string text;
    // The overload that fills a string must agree with the one that fills a detail.
    ASSERT_FALSE(ParseazaManifest("{", "http://127.0.0.1/", manifest, text));
    EXPECT_EQ(text, TextDetaliu(eroare));
}

// The forms with their arguments in place, an entry before them, a reason inside them.
TEST(TextDetaliu, TabelDeForme) {
    const struct {
        DetaliuEroare detaliu;
        const char* text;
    } cazuri[] = {
        {PeCale(CodDetaliu::DigestGresit, {"a -- b.dll"}, "a -- b.dll"), "a -- b.dll -- sha256 gresit la a -- b.dll"},
        {Detaliu(CodDetaliu::Http, {"503"}), "HTTP 503"},
        {Detaliu(CodDetaliu::DosarPreluat), "alt proces a preluat dosarul jocului"},
        {Detaliu(CodDetaliu::LegaturaInDosar, {"a\\b"}), "legatura in dosarul jocului: a\\b"},
        {DetaliuCuMotiv(CodDetaliu::GazdeEsuate, DetaliuText("WinHttpConnect: 12029")),
         "toate gazdele au esuat; ultima: WinHttpConnect: 12029"},
        {DetaliuCuMotiv(CodDetaliu::GazdeEsuate,
                        Detaliu(CodDetaliu::EroareWinHttp, {"10.0.0.2:443", "WinHttpSendRequest/ReceiveResponse", "12002"})),
         "toate gazdele au esuat; ultima: 10.0.0.2:443: WinHttpSendRequest/ReceiveResponse (eroare 12002)"},
        {PeCale(CodDetaliu::NuPotScrie, {"lib/a.dll.tmp"}, "lib/a.dll"), "lib/a.dll -- nu pot scrie in lib/a.dll.tmp"},
        {Detaliu(CodDetaliu::NuPotRedenumi, {"C:\\Jocuri\\a.dll.tmp", "C:\\Jocuri\\a.dll", "Access is denied."}),
         "nu pot redenumi C:\\Jocuri\\a.dll.tmp -> C:\\Jocuri\\a.dll: Access is denied."},
        {DetaliuCuMotiv(CodDetaliu::ManifestIlizibil, Detaliu(CodDetaliu::CorpPreaMare, {"262144"})),
         "manifest ilizibil: corpul depaseste 262144 octeti"},
        {PeCale(CodDetaliu::IntervalIncomplet, {"0", "65535", "http://h/q.bin"}, "p/q.bin"),
         "p/q.bin -- interval incomplet 0-65535 pentru http://h/q.bin"},
        {PeCale(CodDetaliu::EroareWinHttp, {"127.0.0.1:8080", "WinHttpReadData", "12030"}, "a b.dll"),
         "a b.dll -- 127.0.0.1:8080: WinHttpReadData (eroare 12030)"},
        {Detaliu(CodDetaliu::ContentRangeNepotrivit, {"update.example", "4096", "absent"}),
         "update.example: Content-Range nepotrivit la 4096: absent"},
        {PeIntrare("lib/a.dll", DetaliuText("nu pot face ce trebuie")), "lib/a.dll -- nu pot face ce trebuie"},
    };
    for (const auto& caz : cazuri) EXPECT_EQ(TextDetaliu(caz.detaliu), caz.text);
}

// Every code has a form, and the arguments land where its marks are.
TEST(TextDetaliu, FiecareCodAreFormaSa) {
    // NumarCoduriDetaliu is one past the last code, so the loop stops before it.
    for (std::int32_t i = 1; i < NumarCoduriDetaliu; ++i) {
        const auto cod = static_cast<CodDetaliu>(i);
        std::string forma = FormaMotorului(cod);
        ASSERT_FALSE(forma.empty()) << i;
        std::vector<std::string> argumente;
        // The copy of the form is turned into the expected text while the arguments are collected.
        // The values put in contain no brace, so each pass removes one mark and the loop ends.
        for (std::size_t loc; (loc = forma.find('{')) != std::string::npos;) {
            const bool numar = forma.compare(loc, 3, "{n}") == 0;
            // Values carry their position, so swapped arguments would show: a form "A {n} B {}"
            // gets "40" and "x1" and becomes "A 40 B x1".
            argumente.push_back(numar ? std::to_string(40 + argumente.size()) : "x" + std::to_string(argumente.size()));
            // A mark is either "{}", two characters, or a brace pair around one letter, three
            // characters.
            forma.replace(loc, forma[loc + 1] == '}' ? 2 : 3, argumente.back());
        }
        EXPECT_EQ(TextDetaliu(Detaliu(cod, argumente)), forma);
        EXPECT_EQ(TextDetaliu(PeCale(cod, argumente, "p/q.bin")), "p/q.bin -- " + forma);
    }
}

TEST(TextDetaliu, UnCodNecunoscutSauFaraArgumenteNuInventeazaNimic) {
    EXPECT_EQ(TextDetaliu(DetaliuEroare()), "");
    EXPECT_TRUE(DetaliuText("").Gol());
    EXPECT_FALSE(DetaliuText("x").Gol());
    EXPECT_EQ(TextDetaliu(DetaliuText("CreateThread")), "CreateThread");
    EXPECT_EQ(TextDetaliu(Detaliu(CodDetaliu::DosarPreluat)), "alt proces a preluat dosarul jocului");
    EXPECT_EQ(TextDetaliu(Detaliu(CodDetaliu::HttpPentru, {"404"})), "HTTP 404 pentru ") << "a missing argument stays empty";
    // Surplus arguments are dropped, not appended.
    EXPECT_EQ(TextDetaliu(Detaliu(CodDetaliu::Http, {"500", "in plus"})), "HTTP 500");
    // The first value past the last code prints nothing, not even its argument.
    EXPECT_EQ(TextDetaliu(Detaliu(static_cast<CodDetaliu>(NumarCoduriDetaliu), {"x"})), "");
}

TEST(ArgumentulEsteMotiv, DoarArgumenteleMarcateCaMotiv) {
    EXPECT_TRUE(ArgumentulEsteMotiv(CodDetaliu::GazdeEsuate, 0));
    EXPECT_TRUE(ArgumentulEsteMotiv(CodDetaliu::ManifestIlizibil, 0));
    // Position 0 is the reason; a position after it is not, even for a code that takes one.
    EXPECT_FALSE(ArgumentulEsteMotiv(CodDetaliu::GazdeEsuate, 1));
    // Both codes take three arguments, so positions 0 to 2 cover them all.
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_FALSE(ArgumentulEsteMotiv(CodDetaliu::EroareWinHttp, k)) << k;
        EXPECT_FALSE(ArgumentulEsteMotiv(CodDetaliu::MarimeGresita, k)) << k;
    }
    EXPECT_FALSE(ArgumentulEsteMotiv(CodDetaliu::Necunoscut, 0));
}

}  // namespace
}  // namespace lansator
