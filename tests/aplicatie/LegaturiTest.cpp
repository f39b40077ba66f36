// A process with administrator rights follows no link in the game folder. Wine shows a Unix
// symbolic link as a reparse point (its own CreateSymbolicLinkW makes none, and it has no
// junctions), so the links here are made by the system's ln, which Wine starts like any program.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ajutor/DosarTemporar.h"
#include "ajutor/ProcesCopil.h"
#include "ajutor/VersiuniPublicate.h"
#include "aplicatie/Autoactualizare.h"
#include "aplicatie/JurnalLansator.h"
#include "aplicatie/MediuAplicatie.h"
#include "aplicatie/Proces.h"
#include "aplicatie/VariabilaMediu.h"
#include "ajutor/PlantareLegaturi.h"
#include "platforma/JurnalFisier.h"
#include "platforma/Legaturi.h"
#include "platforma/ManerWindows.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator::teste {
namespace {

// The Unix path Wine maps a Windows path to.
std::string CaleUnix(const std::string& cale) {
    using Functie = char*(CDECL*)(const wchar_t*);
    const auto spreUnix = reinterpret_cast<Functie>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (spreUnix == nullptr) return {};
    char* unix = spreUnix(Utf8InUtf16(cale).c_str());
    if (unix == nullptr) return {};
    std::string rezultat(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return rezultat;
}

// Makes cale a symbolic link to the folder or file tinta (Windows paths).
bool Leaga(const std::string& cale, const std::string& tinta) {
    std::string iesire;
    const std::string linie = "Z:\\bin\\ln -s \"" + CaleUnix(tinta) + "\" \"" + CaleUnix(cale) + "\"";
    RuleazaProces(linie, "C:\\", iesire);
    // Wine does not wait for a Unix program: its process handle is signalled at once.
    for (int i = 0; i < 500; ++i) {
        if (EsteLegatura(Utf8InUtf16(cale))) return true;
        Sleep(10);
    }
    ADD_FAILURE() << linie << ": " << iesire;
    return false;
}

bool LeagaTare(const std::string& cale, const std::string& tinta) {
    const bool facut = CreateHardLinkW(Utf8InUtf16(cale).c_str(), Utf8InUtf16(tinta).c_str(), nullptr) != FALSE;
    EXPECT_TRUE(facut) << cale << ": " << GetLastError();
    return facut;
}

// Sets the administrator's rules for one scope.
class ProtectieElevata {
public:
    ProtectieElevata() { protectieElevata = true; }
    ~ProtectieElevata() { protectieElevata = false; }
    ProtectieElevata(const ProtectieElevata&) = delete;
    ProtectieElevata& operator=(const ProtectieElevata&) = delete;
};

TEST(LegaturiTest, PrimaLegaturaDeOriceAdancime) {
    DosarTemporar joc;
    DosarTemporar afara;
    ScrieFisier(joc.Fisier("a/b/c.bin"), "c");
    ScrieFisier(joc.Fisier("d.bin"), "d");
    EXPECT_EQ(Utf8DinW(PrimaLegatura(Utf8InUtf16(joc.Cale()))), "");
    ASSERT_TRUE(Leaga(joc.Fisier("a/b/spre"), afara.Cale()));
    EXPECT_EQ(Utf8DinW(PrimaLegatura(Utf8InUtf16(joc.Cale()))), "a\\b\\spre");
}

// Wine shows a Unix symbolic link to a file as the file itself: no reparse point, one link,
// even opened with FILE_FLAG_OPEN_REPARSE_POINT; only the final path of the opened handle tells
// it apart. Deleting its name deletes the file it leads to.
TEST(LegaturiTest, SimbolicaSpreUnFisierSeVedeCaFisierulInsusi) {
    DosarTemporar joc;
    DosarTemporar afara;
    ScrieFisier(afara.Fisier("tinta.bin"), "t");
    const std::string spre = joc.Fisier("spre.bin");
    ASSERT_TRUE(Leaga(spre, afara.Fisier("tinta.bin")));
    EXPECT_EQ(GetFileAttributesW(Utf8InUtf16(spre).c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    const ManerWindows maner(CreateFileW(Utf8InUtf16(spre).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    ASSERT_TRUE(maner.Valid());
    BY_HANDLE_FILE_INFORMATION informatii = {};
    ASSERT_TRUE(GetFileInformationByHandle(maner.Get(), &informatii));
    EXPECT_EQ(informatii.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    EXPECT_EQ(informatii.nNumberOfLinks, 1u);
    EXPECT_EQ(FelulFisierului(maner.Get(), Utf8InUtf16(spre)), FelFisier::LegaturaAscunsa);
}

TEST(LegaturiTest, UnFisierAlLansatoruluiPlantatCaLegaturaNuEsteScrisPrinEa) {
    VerificaFisierelePlantate(LeagaTare, true, "legatura tare (CreateHardLinkW)");
    VerificaFisierelePlantate(Leaga, false, "legatura simbolica");
}

TEST(LegaturiTest, CuDrepturiDeAdministratorNicioScriereNuTreceDeUnDosarLegat) { VerificaDosarulLegat(Leaga); }

TEST(LegaturiTest, JurnalulPlantatCaLegaturaEsteRefacutFaraSaScriePrinEl) {
    for (const bool tare : {true, false}) {
        SCOPED_TRACE(tare ? "legatura tare" : "legatura simbolica");
        DosarTemporar joc;
        DosarTemporar afara;
        ScrieFisier(afara.Fisier("tinta.log"), "o linie\r\n");
        const std::string jurnal = joc.Fisier("lansator.log");
        ASSERT_TRUE(tare ? LeagaTare(jurnal, afara.Fisier("tinta.log")) : Leaga(jurnal, afara.Fisier("tinta.log")));
        JurnalFisier fisier(Utf8InUtf16(joc.Cale()));
        fisier.Scrie("prima linie");
        fisier.Scrie("a doua linie");
        EXPECT_EQ(CitesteFisier(afara.Fisier("tinta.log")), "o linie\r\n");
        if (!tare) continue;  // Wine's view of a symbolic link to a file: no log at all
        const std::string scris = CitesteFisier(jurnal);
        EXPECT_NE(scris.find("lansator.log era o legatura sau avea un al doilea nume: l-am sters\n"), std::string::npos)
            << scris;
        EXPECT_NE(scris.find("a doua linie"), std::string::npos) << scris;
        EXPECT_EQ(scris.find("o linie"), std::string::npos) << scris;
    }
}

class LegaturiInProces : public LucratorInProces {};

TEST_F(LegaturiInProces, RulareaCuDrepturiDeAdministratorSeOpresteLaOLegaturaFaraSaScrie) {
    PublicaVersiune(server_.cale, "1",
                    {{"sub/a.bin", ContinutDeTest(1000, 1), "", ""}, {"b.bin", ContinutDeTest(2000, 2), "", ""}});
    DosarTemporar afara;
    ASSERT_TRUE(Leaga(joc_.Fisier("sub"), afara.Cale()));
    {
        const ProtectieElevata protectie;
        Porneste();
        ASSERT_TRUE(AsteaptaSfarsitulRularii());
    }
    const InstantaneuStare stare = Copie();
    EXPECT_EQ(stare.etapa, Etapa::Eroare);
    EXPECT_EQ(stare.textEroare, "legatura in dosarul jocului: sub");
    EXPECT_EQ(stare.detaliuEroare.cod, CodDetaliu::LegaturaInDosar);
    EXPECT_TRUE(ContinutDosar(afara.Cale()).empty());
    for (const char* nume : {"b.bin", "stare_descarcare.json", "manifest_acceptat.json"})
        EXPECT_FALSE(ExistaFisier(joc_.Fisier(nume))) << nume;

    // The player's own links are the player's business: without those rights the run writes
    // through it.
    Porneste();
    ASSERT_TRUE(AsteaptaSfarsitulRularii());
    EXPECT_EQ(Copie().etapa, Etapa::Gata) << Copie().textEroare;
    EXPECT_TRUE(ExistaFisier(afara.Fisier("a.bin")));
}

TEST(LegaturiTest, JurnalulCuDrepturiDeAdministratorRamaneInDosarulJoculuiSiNuUrmeazaLegaturi) {
    DosarTemporar local;
    DosarTemporar joc;
    DosarTemporar afara;
    const VariabilaMediu variabila(L"LOCALAPPDATA", Utf8InUtf16(local.Cale()));
    const ProtectieElevata protectie;
    DeschideJurnalul(Utf8InUtf16(joc.Cale()), "test");
    EXPECT_NE(CitesteFisier(joc.Fisier("lansator.log")), "");
    EXPECT_FALSE(ExistaFisier(local.Fisier("Tavorin2/lansator.log")));

    DosarTemporar legat;
    ScrieFisier(afara.Fisier("tinta.log"), "");
    ASSERT_TRUE(Leaga(legat.Fisier("lansator.log"), afara.Fisier("tinta.log")));
    DeschideJurnalul(Utf8InUtf16(legat.Cale()), "test");
    Jurnal().Scrie("nu trebuie sa ajunga nicaieri");
    EXPECT_EQ(CitesteFisier(afara.Fisier("tinta.log")), "");
    EXPECT_FALSE(ExistaFisier(local.Fisier("Tavorin2/lansator.log")));
}

}  // namespace
}  // namespace lansator::teste
