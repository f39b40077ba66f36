/*
 * Checks how error details become text: in the engine's own wording, in Romanian (language 0) and
 * in English (language 1). The two helpers read the placeholders out of the forms, so that the
 * first test can walk the codes and demand that both translations use exactly the arguments the
 * engine's form takes. The later tests fix whole sentences for chosen details, including an entry
 * prefix and a reason nested inside another detail. The last one covers the choice between a coded
 * detail and the plain text kept in the displayed state.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "prezentare/Texte.h"

namespace {

using lansator::CodDetaliu;
using lansator::DetaliuEroare;

// The placeholders "{k}" a wording uses.
std::set<int> Locuri(const std::string& forma) {
    // A set, so a wording may repeat a placeholder or put them in another order than the engine.
    // Only one-digit numbers are recognised: "{12}" would be passed over.
    std::set<int> locuri;
    for (std::size_t i = 0; i + 2 < forma.size(); ++i)
        if (forma[i] == '{' && forma[i + 2] == '}') locuri.insert(forma[i + 1] - '0');
    return locuri;
}

// Arguments in the engine's form: "{}" and "{n}" each take one.
int ArgumenteMotor(const std::string& forma) {
    // Counts opening braces, so "{} x {}" gives 2. A numbered placeholder used twice would count
    // twice too.
    int numar = 0;
    for (std::size_t i = 0; i < forma.size(); ++i) numar += forma[i] == '{' ? 1 : 0;
    return numar;
}

// Walks the codes by number from 1, so they must stay contiguous below NumarCoduriDetaliu; a new
// code without a wording stops the test at the empty form.
TEST(TextDetaliu, FiecareCodAreAmbeleLimbiCuToateArgumentele) {
    for (std::int32_t i = 1; i < lansator::NumarCoduriDetaliu; ++i) {
        const auto cod = static_cast<CodDetaliu>(i);
        const int argumente = ArgumenteMotor(lansator::FormaMotorului(cod));
        std::set<int> asteptate;
        // Three arguments in the engine's form demand exactly {0, 1, 2} in each translation: none
        // dropped, none beyond the list.
        for (int k = 0; k < argumente; ++k) asteptate.insert(k);
        for (int limba : {0, 1}) {
            const std::string forma = FormaDetaliu(cod, limba);
            ASSERT_FALSE(forma.empty()) << i << " " << limba;
            EXPECT_EQ(Locuri(forma), asteptate) << forma;
            DetaliuEroare detaliu;
            detaliu.cod = cod;
            // The markers "<0>", "<1>" contain no brace, so a "{" left in the result can only come
            // from a placeholder that was not filled.
            for (int k = 0; k < argumente; ++k) detaliu.argumente.push_back("<" + std::to_string(k) + ">");
            const std::string text = TextDetaliu(detaliu, limba);
            for (int k = 0; k < argumente; ++k) EXPECT_NE(text.find("<" + std::to_string(k) + ">"), std::string::npos);
            EXPECT_EQ(text.find("{"), std::string::npos) << text;
        }
        // Only the bare status reads the same in both languages.
        if (cod != CodDetaliu::Http) {
            // The forms are C strings; this compares their characters, where EXPECT_NE would
            // compare pointers.
            EXPECT_STRNE(FormaDetaliu(cod, 0), FormaDetaliu(cod, 1)) << i;
        }
    }
}

TEST(TextDetaliu, FormateazaCazuriAlese) {
    DetaliuEroare digest;
    digest.cod = CodDetaliu::DigestGresit;
    digest.argumente = {"lib/a.dll"};
    // The entry becomes the prefix before " -- ", independently of the argument, which is why the
    // path shows twice.
    digest.intrare = "lib/a.dll";
    EXPECT_EQ(TextDetaliu(digest, 0), "lib/a.dll -- sha256 greșit la lib/a.dll");
    EXPECT_EQ(TextDetaliu(digest, 1), "lib/a.dll -- wrong sha256 for lib/a.dll");

    DetaliuEroare spatiu;
    spatiu.cod = CodDetaliu::SpatiuInsuficient;
    // In order: disk, missing, needed, free; 4096 - 1000 = 3096.
    spatiu.argumente = {"D:", "3096", "4096", "1000"};
    EXPECT_EQ(TextDetaliu(spatiu, 0),
              "spațiu insuficient pe discul D:, lipsesc 3096 octeți (necesari 4096, liberi 1000)");
    EXPECT_EQ(TextDetaliu(spatiu, 1), "not enough space on disk D:, 3096 bytes missing (4096 needed, 1000 free)");

    // An argument that looks like a placeholder is shown as it is.
    DetaliuEroare ciudat;
    ciudat.cod = CodDetaliu::HttpPentru;
    // The address is itself argument 1 and contains "{1}". Filling must not scan inserted text
    // again, or the address would be put into itself.
    ciudat.argumente = {"404", "http://h/{1}.pak"};
    EXPECT_EQ(TextDetaliu(ciudat, 1), "HTTP 404 for http://h/{1}.pak");
}

// The last host's failure and the reason a manifest was refused are worded in their turn; a
// text the engine did not write (the parser's) is shown as it is.
TEST(TextDetaliu, MotivulDinMotivInLimbaAleasa) {
    using lansator::Detaliu;
    using lansator::DetaliuCuMotiv;
    // Each row carries the engine's wording, without diacritics, then the two translations. A
    // nested reason must follow the language of the outer sentence, while hosts, paths, numbers
    // and the parser's message pass through unchanged.
    const struct {
        DetaliuEroare detaliu;
        std::string text, romana, engleza;
    } cazuri[] = {
        {DetaliuCuMotiv(CodDetaliu::GazdeEsuate,
                        Detaliu(CodDetaliu::EroareWinHttp, {"10.0.0.2:443", "WinHttpSendRequest/ReceiveResponse", "12002"})),
         "toate gazdele au esuat; ultima: 10.0.0.2:443: WinHttpSendRequest/ReceiveResponse (eroare 12002)",
         "toate gazdele au eșuat; ultima: 10.0.0.2:443: WinHttpSendRequest/ReceiveResponse (eroare 12002)",
         "every host failed; the last: 10.0.0.2:443: WinHttpSendRequest/ReceiveResponse (error 12002)"},
        {DetaliuCuMotiv(CodDetaliu::GazdeEsuate, Detaliu(CodDetaliu::HttpLaContinuare, {"update.example", "404"})),
         "toate gazdele au esuat; ultima: update.example: HTTP 404 la continuarea transferului",
         "toate gazdele au eșuat; ultima: update.example: HTTP 404 la continuarea transferului",
         "every host failed; the last: update.example: HTTP 404 when continuing the transfer"},
        {DetaliuCuMotiv(CodDetaliu::ManifestIlizibil, Detaliu(CodDetaliu::CorpPreaMare, {"262144"})),
         "manifest ilizibil: corpul depaseste 262144 octeti", "manifest ilizibil: corpul depășește 262144 octeți",
         "unreadable manifest: the body exceeds 262144 bytes"},
        {DetaliuCuMotiv(CodDetaliu::ManifestIlizibil, lansator::DetaliuText("[json.exception.parse_error.101] parse error")),
         "manifest ilizibil: [json.exception.parse_error.101] parse error",
         "manifest ilizibil: [json.exception.parse_error.101] parse error",
         "unreadable manifest: [json.exception.parse_error.101] parse error"},
        {lansator::PeIntrare("pack/a.epk", Detaliu(CodDetaliu::HttpLaReluare, {"416"})),
         "pack/a.epk -- HTTP 416 la reluarea dupa pauza", "pack/a.epk -- HTTP 416 la reluarea după pauză",
         "pack/a.epk -- HTTP 416 when resuming after a pause"},
        {lansator::PeIntrare("lib/a.dll", Detaliu(CodDetaliu::NuPotScrie, {"lib/a.dll.tmp"})),
         "lib/a.dll -- nu pot scrie in lib/a.dll.tmp", "lib/a.dll -- nu pot scrie în lib/a.dll.tmp",
         "lib/a.dll -- cannot write to lib/a.dll.tmp"},
    };
    for (const auto& caz : cazuri) {
        const DetaliuEroare& detaliu = caz.detaliu;
        // The form without a language gives the engine's wording.
        EXPECT_EQ(lansator::TextDetaliu(detaliu), caz.text);
        EXPECT_EQ(TextDetaliu(detaliu, 0), caz.romana) << caz.text;
        EXPECT_EQ(TextDetaliu(detaliu, 1), caz.engleza) << caz.text;
    }
}

// With no code set, the text is returned as it is even though English is chosen. Once a code is
// set it wins over textEroare, which is still filled in, and the language takes effect.
TEST(DetaliuAfisat, FaraCodCunoscutArataTextulMotorului) {
    StareAfisata stare;
    stare.textEroare = "lib/a.dll -- nu pot face ce trebuie";
    stare.limba = 1;
    EXPECT_EQ(DetaliuAfisat(stare), stare.textEroare);
    stare.detaliuEroare.cod = CodDetaliu::Anulat;
    EXPECT_EQ(DetaliuAfisat(stare), "cancelled");
    stare.limba = 0;
    EXPECT_EQ(DetaliuAfisat(stare), "anulat");
}

}  // namespace
