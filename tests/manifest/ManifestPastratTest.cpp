/*
 * Checks how a manifest and its signature are kept in the game folder and how the digest of
 * Lansator.exe is read back from them. The folder tests lay down the pair, through
 * SalveazaManifestAcceptat or by hand, and then call DigestLansatorSemnat. That call gives a
 * digest only when the signature fits the text, the manifest names the launcher and the folder's
 * saved state does not rule the manifest out. A test that expects success must therefore save a
 * state first, even an empty one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "disc/CaiLocale.h"
#include "manifest/Manifest.h"
#include "manifest/ManifestPastrat.h"
#include "sha256/Sha256.h"
#include "stare/StareLocala.h"

namespace lansator {
namespace {

std::string Sha256Text(const std::string& text) {
    Sha256 hash;
    hash.Actualizeaza(text.data(), text.size());
    return hash.HexFinal();
}

// A stand-in for the CNG check: a "signature" is "semnat " and the digest of the bytes.
std::string Semneaza(const std::string& text) { return "semnat " + Sha256Text(text); }
// Rebuilds the signature from the text, so a single added space is enough to break the pair.
// DigestLansatorSemnat receives this function as its signature check.
bool Verifica(const std::string& text, const std::string& semnatura) { return semnatura == Semneaza(text); }

// The host whose serial record is looked up in the state. Records under another name do not bind
// it.
const std::string kGazda = "actualizare.exemplu";

// The launcher is the second entry and the first has a digest of 1s, so taking the wrong entry
// would show. The digest passed in must have 64 characters, or the parser drops the entry.
std::string ManifestCuLansator(const std::string& digest) {
    return R"({"numar": 3, "fisiere": [{"cale": "Tavorin2.exe", "octeti": 1, "sha256": ")" + std::string(64, '1') +
           R"("}, {"cale": "Lansator.exe", "octeti": 5, "sha256": ")" + digest + R"("}]})";
}

TEST(ManifestPastrat, SalvatSiCititCuSemnaturaVerificata) {
    teste::DosarTemporar dosar;
    const std::string digest(64, 'A');
    const std::string text = ManifestCuLansator(digest);
    std::string eroare;
    // An empty state has no serial records and so refuses nothing, but a missing state file would
    // make the read below fail.
    ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), dosar.Cale(), StareLocala(), eroare)) << eroare;
    ASSERT_TRUE(SalveazaManifestAcceptat(teste::DiscSimplu(), dosar.Cale(), text, Semneaza(text), eroare)) << eroare;
    // Both files must hold the exact bytes given: the signature covers the text as it was, not a
    // reformatted copy.
    EXPECT_EQ(teste::CitesteFisier(dosar.Fisier("manifest_acceptat.json")), text);
    EXPECT_EQ(teste::CitesteFisier(dosar.Fisier("manifest_acceptat.json.sig")), Semneaza(text));
    // A side file left behind would not be harmless, since a waiting manifest can be read in place
    // of the main one.
    EXPECT_FALSE(teste::ExistaFisier(dosar.Fisier("manifest_acceptat.json.tmp")));
    EXPECT_FALSE(teste::ExistaFisier(dosar.Fisier("manifest_acceptat.json.sig.tmp")));

    std::string citit;
    ASSERT_TRUE(DigestLansatorSemnat(teste::DiscSimplu(), dosar.Cale(), kGazda, Verifica, citit, eroare)) << eroare;
    // The manifest was written with capital A's, so the digest is lowered on the way out while the
    // file keeps its case.
    EXPECT_EQ(citit, std::string(64, 'a'));

    // A second manifest replaces the pair.
    const std::string alt = ManifestCuLansator(std::string(64, 'b'));
    ASSERT_TRUE(SalveazaManifestAcceptat(teste::DiscSimplu(), dosar.Cale(), alt, Semneaza(alt), eroare)) << eroare;
    // citit still holds the a's from the first read, so the b's can only come from the new pair.
    ASSERT_TRUE(DigestLansatorSemnat(teste::DiscSimplu(), dosar.Cale(), kGazda, Verifica, citit, eroare)) << eroare;
    EXPECT_EQ(citit, std::string(64, 'b'));
}

// No state file exists in these cases, yet the expected messages are about the pair: its own
// checks come before the comparison with the state.
TEST(ManifestPastrat, OricePerecheCareNuSeVerificaEsteRefuzata) {
    const std::string text = ManifestCuLansator(std::string(64, 'c'));
    const struct {
        const char* nume;
        const char* manifest;  // null: no file
        std::string textManifest, semnatura;
        // Tells a missing signature file (cannot be read) from an empty one (read, but does not
        // match).
        bool scrieSemnatura;
        std::string eroare;  // how the message starts
    } cazuri[] = {
        {"fara manifest", nullptr, "", Semneaza(text), true, "nu pot citi"},
        {"fara semnatura", "m", text, "", false, "nu pot citi"},
        {"manifest schimbat", "m", text + " ", Semneaza(text), true, "semnatura manifestului pastrat nu se potriveste"},
        {"semnatura goala", "m", text, "", true, "semnatura manifestului pastrat nu se potriveste"},
        {"fara lansator", "m", R"({"fisiere": []})", Semneaza(R"({"fisiere": []})"), true,
         "manifestul pastrat nu numeste Lansator.exe"},
        {"ilizibil", "m", "{", Semneaza("{"), true, "manifest ilizibil: "},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        teste::DosarTemporar dosar;
        if (caz.manifest != nullptr) teste::ScrieFisier(dosar.Fisier("manifest_acceptat.json"), caz.textManifest);
        if (caz.scrieSemnatura) teste::ScrieFisier(dosar.Fisier("manifest_acceptat.json.sig"), caz.semnatura);
        // A marker value: a refused read must leave the caller's digest as it was.
        std::string digest = "neatins", eroare;
        EXPECT_FALSE(DigestLansatorSemnat(teste::DiscSimplu(), dosar.Cale(), kGazda, Verifica, digest, eroare));
        EXPECT_EQ(digest, "neatins");
        // rfind with position 0 matches only at the start, so the parser's own words after
        // "manifest ilizibil: " are left free.
        EXPECT_EQ(eroare.rfind(caz.eroare, 0), 0u) << eroare;
    }
}

// A save cut between its renames: the new signature beside the old manifest, the new manifest
// waiting as its side file. The waiting one vouches; a side file the signature does not match
// vouches for nothing.
TEST(ManifestPastrat, PerecheaNeterminataSeCitesteDinManifestulCareAsteapta) {
    // The two texts differ only in the launcher's digest, which therefore shows which file was
    // read.
    const std::string vechi = ManifestCuLansator(std::string(64, 'a'));
    const std::string nou = ManifestCuLansator(std::string(64, 'b'));
    const struct {
        const char* nume;
        const char* manifest;  // null: none yet
        // Text of the side file. With the old text there, neither file fits the signature and the
        // read fails.
        std::string asteptat;
        bool acceptat;
    } cazuri[] = {
        {"manifestul vechi", "m", nou, true},
        {"fara manifest", nullptr, nou, true},
        {"fisierul care asteapta nu se potriveste", "m", vechi, false},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        teste::DosarTemporar dosar;
        std::string eroare;
        ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), dosar.Cale(), StareLocala(), eroare)) << eroare;
        if (caz.manifest != nullptr) teste::ScrieFisier(dosar.Fisier("manifest_acceptat.json"), vechi);
        teste::ScrieFisier(dosar.Fisier("manifest_acceptat.json.tmp"), caz.asteptat);
        // The signature is for the new text in each case, so the old main manifest can never match
        // it.
        teste::ScrieFisier(dosar.Fisier("manifest_acceptat.json.sig"), Semneaza(nou));
        std::string digest;
        EXPECT_EQ(DigestLansatorSemnat(teste::DiscSimplu(), dosar.Cale(), kGazda, Verifica, digest, eroare),
                  caz.acceptat)
            << eroare;
        if (caz.acceptat) {
            EXPECT_EQ(digest, std::string(64, 'b'));
        }
    }
}

// The kept manifest (serial 3) vouches for its launcher only while the folder's state, read
// whole, has accepted nothing later from the update host, nor another manifest under serial 3.
TEST(ManifestPastrat, UnManifestMaiVechiDecatStareaEsteRefuzat) {
    const std::string text = ManifestCuLansator(std::string(64, 'd'));
    // The serial in these messages is the kept manifest's own, 3, not the higher one in the state.
    const std::string vechi = "manifestul pastrat (numarul 3): manifest mai vechi decat cel instalat";
    const std::string diferit = "manifestul pastrat (numarul 3): manifest diferit sub acelasi numar";
    const std::string faraStare =
        "manifestul pastrat nu poate fi comparat cu starea dosarului, care lipseste sau e deteriorata";
    const struct {
        const char* nume;
        // Becomes the state's records per host. Against serial 3, a record of 10 or 4 refuses, a
        // record of 2 accepts, and a record of 3 refuses only if it has a digest and that digest
        // differs.
        std::map<std::string, NumarAcceptat> numere;
        std::int64_t numarVechi;  // the serial kept before serials were kept per host
        std::string eroare;       // "": accepted
        const char* textStare = nullptr;  // in place of the saved state; "": no state file
    } cazuri[] = {
        {"fara stare", {}, 0, faraStare, ""},
        {"stare deteriorata", {{kGazda, {10, ""}}}, 0, faraStare, "{\"numere_manifest\": 3}"},
        {"gazda a acceptat 10", {{kGazda, {10, Sha256Text("altul")}}}, 0, vechi},
        {"gazda a acceptat 4 fara digest", {{kGazda, {4, ""}}}, 0, vechi},
        {"alt manifest sub numarul 3", {{kGazda, {3, Sha256Text(text + " ")}}}, 0, diferit},
        {"acelasi manifest", {{kGazda, {3, Sha256Text(text)}}}, 0, ""},
        {"acelasi numar fara digest", {{kGazda, {3, ""}}}, 0, ""},
        // Kept, then the process ended before the state that accepts it was saved.
        {"starea e in urma", {{kGazda, {2, Sha256Text("altul")}}}, 0, ""},
        {"numar vechi 10 fara inregistrare", {}, 10, vechi},
        {"doar alta gazda a acceptat 10", {{"alta.exemplu", {10, Sha256Text("altul")}}}, 0, ""},
        {"gazda peste numarul vechi", {{kGazda, {3, Sha256Text(text)}}}, 10, ""},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        teste::DosarTemporar dosar;
        std::string eroare;
        StareLocala stare;
        stare.numerePeGazda = caz.numere;
        stare.numarManifest = caz.numarVechi;
        ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), dosar.Cale(), stare, eroare)) << eroare;
        // A null textStare keeps the state just saved, so it is tested before the pointer is read.
        // An empty text removes the file and other text overwrites it.
        if (caz.textStare != nullptr && *caz.textStare == '\0')
            std::filesystem::remove(CaleDinUtf8(dosar.Fisier("stare_descarcare.json")));
        else if (caz.textStare != nullptr)
            teste::ScrieFisier(dosar.Fisier("stare_descarcare.json"), caz.textStare);
        // Saving the pair succeeds even with the state missing or damaged, so the refusal comes
        // from the read.
        ASSERT_TRUE(SalveazaManifestAcceptat(teste::DiscSimplu(), dosar.Cale(), text, Semneaza(text), eroare))
            << eroare;
        std::string digest = "neatins";
        // Cleared so that an empty text after an accepted read shows that the read wrote no
        // message.
        eroare.clear();
        EXPECT_EQ(DigestLansatorSemnat(teste::DiscSimplu(), dosar.Cale(), kGazda, Verifica, digest, eroare),
                  caz.eroare.empty());
        EXPECT_EQ(eroare, caz.eroare);
        EXPECT_EQ(digest, caz.eroare.empty() ? std::string(64, 'd') : "neatins");
    }
}

// A manifest entry with one of these paths would be a download aimed at the kept pair itself. Case
// is ignored, as Windows file names ignore it, and only the top folder is reserved: the same name
// under x/ is allowed.
TEST(ManifestPastrat, ManifestulNuPoateNumiFisierelePastrate) {
    for (const char* cale : {"manifest_acceptat.json", "manifest_acceptat.json.sig", "Manifest_Acceptat.JSON"}) {
        EXPECT_FALSE(EsteCaleSigura(cale)) << cale;
    }
    EXPECT_TRUE(EsteCaleSigura("x/manifest_acceptat.json"));
}

}  // namespace
}  // namespace lansator
