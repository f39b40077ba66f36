// Start-up inputs: the command line, the scale, the saved language and the folder lock.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <memory>
#include <string>
#include <vector>

#include "ajutor/DosarTemporar.h"
#include "aplicatie/JurnalLansator.h"
#include "aplicatie/LinieComanda.h"
#include "aplicatie/MediuAplicatie.h"
#include "aplicatie/Proces.h"
#include "aplicatie/Scara.h"
#include "aplicatie/Setari.h"
#include "platforma/BlocareDosar.h"
#include "platforma/ManerWindows.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator::teste {
namespace {

// One command line and what it must parse to. An empty captura means no capture path, limba is -1
// when no --limba was given, otherwise 1 for English and 0 for Romanian or an unknown code, and
// scara is 1 when nothing usable was given.
struct CazLinie {
    std::vector<std::wstring> argumente;
    std::wstring captura;
    bool demo;
    int limba;
    float scara;
};

// The rows fix these rules: a repeated option takes its last value, even an empty one, so a second
// --captura with an empty value clears "a.png". The scale is held between 1 and 3, so 7 gives 3
// and 0.5 gives 1, and its leading number counts, so "1.75x" gives 1.75 while "abc" gives 1.
// Option names are case sensitive, the language code is not, and unknown arguments are ignored.
TEST(LinieComandaTest, CitesteOptiunileDupaReguli) {
    const CazLinie cazuri[] = {
        {{}, L"", false, -1, 1.0f},
        {{L"--captura", L"a.png", L"--demo"}, L"a.png", true, -1, 1.0f},
        {{L"--captura", L"a.png", L"--scara", L"2.5"}, L"a.png", false, -1, 2.5f},
        {{L"--captura", L"a.png", L"--scara", L"7"}, L"a.png", false, -1, 3.0f},
        {{L"--captura", L"a.png", L"--scara", L"abc"}, L"a.png", false, -1, 1.0f},
        {{L"--scara", L"1.75x"}, L"", false, -1, 1.75f},
        {{L"--scara", L"0.5"}, L"", false, -1, 1.0f},
        {{L"--limba", L"EN"}, L"", false, 1, 1.0f},
        {{L"--limba", L"de"}, L"", false, 0, 1.0f},
        {{L"--limba", L"en", L"--limba", L"ro"}, L"", false, 0, 1.0f},
        // A value is the next argument whatever it is; an option as the last argument does nothing.
        {{L"--captura", L"--demo"}, L"--demo", false, -1, 1.0f},
        {{L"--demo", L"--captura"}, L"", true, -1, 1.0f},
        {{L"--captura", L"a.png", L"--captura", L""}, L"", false, -1, 1.0f},
        {{L"--CAPTURA", L"a.png", L"altceva"}, L"", false, -1, 1.0f},
    };
    for (const CazLinie& caz : cazuri) {
        std::string text;
        // The arguments are joined into the trace because the rows have no names, so a failure
        // shows which command line caused it.
        for (const std::wstring& argument : caz.argumente) text += Utf8DinW(argument) + " ";
        SCOPED_TRACE(text);
        const OptiuniLansator optiuni = CitesteOptiunile(caz.argumente);
        // Both sides are turned into UTF-8 so that a mismatch prints as readable text.
        EXPECT_EQ(Utf8DinW(optiuni.captura), Utf8DinW(caz.captura));
        EXPECT_EQ(optiuni.demo, caz.demo);
        EXPECT_EQ(optiuni.limba, caz.limba);
        EXPECT_FLOAT_EQ(optiuni.scara, caz.scara);
    }
}

// The design height follows from the results: 1550 / 2.5 = 620, and 620 * 1.25 = 775. The case 3 *
// 1.5 = 4.5 must give 5, which rounding halves to even would turn into 4.
TEST(ScaraTest, PixeliRotunjitiLaCelMaiApropiat) {
    EXPECT_EQ(Pixeli(kLatimeDesign, 1.0f), 1000);
    EXPECT_EQ(Pixeli(kLatimeDesign, 2.5f), 2500);
    EXPECT_EQ(Pixeli(kInaltimeDesign, 2.5f), 1550);
    EXPECT_EQ(Pixeli(kInaltimeDesign, 1.25f), 775);
    EXPECT_EQ(Pixeli(3.0f, 1.5f), 5);  // halves away from zero
    EXPECT_FLOAT_EQ(LimiteazaScara(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(LimiteazaScara(1.5f), 1.5f);
    EXPECT_FLOAT_EQ(LimiteazaScara(9.0f), 3.0f);
}

// Settings tests on real ini files. GoogleTest builds a new fixture for each test, so each one has
// its own empty folder and starts from a reset launcher state.
class SetariTest : public ::testing::Test {
protected:
    void SetUp() override { ReseteazaStareaLansatorului(); }
    std::wstring Cale(const char* nume) const { return Utf8InUtf16(dosar.Fisier(nume)); }
    // The value is written as it comes, so an empty limba leaves a "limba=" line with nothing
    // after it, which is a different case from having no file.
    void Scrie(const char* nume, const std::string& limba) const {
        ScrieFisier(dosar.Fisier(nume), "[lansator]\r\nlimba=" + limba + "\r\n");
    }
    DosarTemporar dosar;
};

TEST_F(SetariTest, FisierulLansatoruluiInainteaCeluiAlUtilizatorului) {
    // The answer for an empty list of files is read first instead of assumed, and becomes the
    // expected result for the rows where neither file holds a usable language.
    const int sistem = CitesteLimba({});
    struct Caz {
        const char* lansator;  // nullptr: no file
        const char* utilizator;
        // An unknown code does not end the search: "de" in the launcher's file lets "en" in the
        // user's file win. With "de" and "fr" both files are passed over and the result is the
        // same as with no files.
        int limba;
    } cazuri[] = {
        {"EN", "ro", 1},
        {"ro", "en", 0},
        {"de", "en", 1},
        {"de", "RO", 0},
        {nullptr, "en", 1},
        {"", nullptr, sistem},
        {"de", "fr", sistem},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(std::string(caz.lansator ? caz.lansator : "-") + " " + (caz.utilizator ? caz.utilizator : "-"));
        // Both files go before each row, otherwise a nullptr row would read the file left by the
        // row before it. A failed delete only means that there was none.
        DeleteFileW(Cale("a.ini").c_str());
        DeleteFileW(Cale("u.ini").c_str());
        if (caz.lansator) Scrie("a.ini", caz.lansator);
        if (caz.utilizator) Scrie("u.ini", caz.utilizator);
        // The empty path in the middle must be skipped without ending the search; the rows where
        // the user's file decides prove it, since that file comes after the gap.
        EXPECT_EQ(CitesteLimba({Cale("a.ini"), L"", Cale("u.ini")}), caz.limba);
    }
}

TEST_F(SetariTest, SalvareaScrieInDosarulLansatoruluiSauLaUtilizator) {
    // When the first path can be written, the second must stay untouched, which the last check of
    // this block confirms.
    ASSERT_TRUE(SalveazaLimba(1, Cale("a.ini"), Cale("utilizator/Tavorin2/u.ini")));
    EXPECT_EQ(CitesteLimba({Cale("a.ini")}), 1);
    EXPECT_NE(CitesteFisier(dosar.Fisier("a.ini")).find("limba=en"), std::string::npos);
    EXPECT_FALSE(ExistaFisier(dosar.Fisier("utilizator/Tavorin2/u.ini")));

    // The launcher's folder cannot take the file (a folder stands where it would go).
    CreateDirectoryW(Cale("blocat.ini").c_str(), nullptr);
    // CreateDirectoryW makes one level only, so Tavorin2 is still absent and the save has to
    // create that folder itself before it can write u.ini.
    CreateDirectoryW(Cale("utilizator").c_str(), nullptr);
    ASSERT_TRUE(SalveazaLimba(0, Cale("blocat.ini"), Cale("utilizator/Tavorin2/u.ini")));
    EXPECT_EQ(CitesteLimba({Cale("utilizator/Tavorin2/u.ini")}), 0);
    // With the first path blocked and no second one given there is nowhere to write, and the
    // caller must be told so.
    EXPECT_FALSE(SalveazaLimba(0, Cale("blocat.ini"), L""));
}

// Each setting is looked up separately, so one file may give the limit and the other the transfer
// count. In the third row the launcher's limit of 0 counts as given and beats the user's 64, while
// the count of 6 comes from the user's file. A count of 20 is cut to the maximum, and 0 or -5
// falls back to the default. Unlike the scale, a number with trailing text is refused whole: "12k"
// gives 0, not 12.
TEST_F(SetariTest, TransferurileSiLimitaDeVitezaDinPrimulFisierCareLeDa) {
    struct Caz {
        const char* lansator;  // the section's lines; nullptr: no file
        const char* utilizator;
        unsigned transferuri;
        long long limitaKiB;
    } cazuri[] = {
        {nullptr, nullptr, kTransferuriImplicite, 0},
        {"transferuri_paralele=2\r\nlimita_viteza=512", "transferuri_paralele=6\r\nlimita_viteza=64", 2, 512},
        {"limita_viteza=0", "transferuri_paralele=6\r\nlimita_viteza=64", 6, 0},
        {"transferuri_paralele=20", nullptr, kTransferuriMaxime, 0},
        {"transferuri_paralele=0\r\nlimita_viteza=-5", nullptr, kTransferuriImplicite, 0},
        {"transferuri_paralele=doi\r\nlimita_viteza=12k", "transferuri_paralele=3", 3, 0},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(std::string(caz.lansator ? caz.lansator : "-") + " / " + (caz.utilizator ? caz.utilizator : "-"));
        DeleteFileW(Cale("a.ini").c_str());
        DeleteFileW(Cale("u.ini").c_str());
        // Whole lines are written here instead of through Scrie, because a row may give both keys,
        // or just one of them.
        if (caz.lansator) ScrieFisier(dosar.Fisier("a.ini"), std::string("[lansator]\r\n") + caz.lansator + "\r\n");
        if (caz.utilizator) ScrieFisier(dosar.Fisier("u.ini"), std::string("[lansator]\r\n") + caz.utilizator + "\r\n");
        const SetariTransfer setari = CitesteSetariTransfer({Cale("a.ini"), L"", Cale("u.ini")});
        EXPECT_EQ(setari.transferuri, caz.transferuri);
        EXPECT_EQ(setari.limitaKiB, caz.limitaKiB);
    }
}

TEST(BlocareDosarTest, UnSingurDetinatorPeDosarOricumArScrie) {
    DosarTemporar dosar;
    const std::wstring cale = Utf8InUtf16(dosar.Cale());
    std::wstring altaScriere = cale + L"\\";
    // The whole path is put in capitals and ends in a backslash, so a key made from the raw text
    // would differ although Windows finds the same folder.
    for (wchar_t& c : altaScriere) c = static_cast<wchar_t>(towupper(c));
    EXPECT_EQ(CheieDosar(cale), CheieDosar(altaScriere));
    EXPECT_EQ(CheieDosar(cale), CheieDosar(cale + L"\\sub\\.."));
    EXPECT_NE(CheieDosar(cale), CheieDosar(cale + L"\\sub"));

    ASSERT_TRUE(BlocheazaDosarul(cale, Jurnal()));
    // The lock is not reentrant: a second request fails even from the process that holds it. The
    // refusal must also leave the first lock in a state where one release frees the folder, which
    // the next two lines check.
    EXPECT_FALSE(BlocheazaDosarul(altaScriere, Jurnal()));
    ElibereazaDosarul();
    EXPECT_TRUE(BlocheazaDosarul(altaScriere, Jurnal()));
    ElibereazaDosarul();
}

TEST(BlocareDosarTest, OriceDrumSpreDosarDaAceeasiBlocare) {
    const std::vector<std::string> cai = CaiSpreDosar("blocare");
    const std::wstring nume = CheieDosar(Utf8InUtf16(cai[0]));
    // A search backwards from position 0 can match only at the start, so this tests for the
    // prefix. A key with "id-" comes from the identity of the folder, and that is what makes
    // different routes to it agree.
    EXPECT_EQ(nume.rfind(L"id-", 0), 0u) << "named after its path: " << Utf8DinW(nume);
    for (const std::string& cale : cai) {
        SCOPED_TRACE(cale);
        EXPECT_EQ(Utf8DinW(CheieDosar(Utf8InUtf16(cale))), Utf8DinW(nume));
        ASSERT_TRUE(BlocheazaDosarul(Utf8InUtf16(cale), Jurnal()));
        // Every path is tried against every holder, its own spelling included, so the lock cannot
        // depend on which route was used first.
        for (const std::string& alta : cai) EXPECT_FALSE(BlocheazaDosarul(Utf8InUtf16(alta), Jurnal())) << alta;
        ElibereazaDosarul();
        // Looking through the first path is enough whichever one took the lock, because they all
        // lead to the same folder.
        EXPECT_FALSE(ExistaFisier(cai[0] + "\\lansator.blocare")) << "the lock file outlives its holder";
    }
    // A different folder must get a different key; without this check a constant key would pass
    // the loop above.
    const DosarTemporar altul;
    EXPECT_NE(Utf8DinW(CheieDosar(Utf8InUtf16(altul.Cale()))), Utf8DinW(nume));
}

// Who may hold the lock file: whoever the folder's own entries let create files in it (through a
// group too), none of those that only read it or pass on to its children; a denial stays one.
TEST(BlocareDosarTest, DrepturileBlocariiUrmeazaScriereaInDosar) {
    // In the first row BU can only read and gets no entry, AU's 0x1301bf is raised to FA, and CO
    // is dropped because IO makes its entry apply to children only. Inheritance flags do not carry
    // over, a denial of 0x2 becomes a denial of FA and keeps its place before the grants, and the
    // entry for WD closes each list.
    const struct {
        const wchar_t* dosar;
        const wchar_t* blocare;
    } cazuri[] = {
        {L"D:(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)(A;;0x1301bf;;;AU)(A;OICIIO;GA;;;CO)",
         L"D:P(A;;FA;;;SY)(A;;FA;;;AU)(A;;0x120080;;;WD)"},
        {L"D:(A;;0x1200a9;;;WD)(A;OICIID;FA;;;BA)", L"D:P(A;;FA;;;BA)(A;;0x120080;;;WD)"},
        {L"D:(D;;0x2;;;BG)(A;;GW;;;BU)(A;;GA;;;BA)", L"D:P(D;;FA;;;BG)(A;;FA;;;BU)(A;;FA;;;BA)(A;;0x120080;;;WD)"},
        {L"D:(A;;FR;;;WD)", L"D:P(A;;0x120080;;;WD)"},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(Utf8DinW(caz.dosar));
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(caz.dosar, SDDL_REVISION_1, &descriptor,
                                                                         nullptr));
        // The conversion allocates with LocalAlloc, so LocalFree must release it, also when an
        // ASSERT leaves the test early. The acl read below points into this block and is valid
        // only while it lives.
        const std::unique_ptr<void, decltype(&LocalFree)> descriptorDetinut(descriptor, LocalFree);
        BOOL are = FALSE;
        BOOL implicit = FALSE;
        PACL acl = nullptr;
        // The call can succeed and still give a null list, so the pointer is checked before it is
        // dereferenced.
        ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &are, &acl, &implicit) && acl != nullptr);
        const AclLocala blocare = AclBlocare(*acl);
        ASSERT_TRUE(blocare);
        SECURITY_DESCRIPTOR rezultat = {};
        InitializeSecurityDescriptor(&rezultat, SECURITY_DESCRIPTOR_REVISION);
        // The descriptor keeps a pointer to the list and does not copy it, so blocare has to
        // outlive the conversion to text.
        SetSecurityDescriptorDacl(&rezultat, TRUE, blocare.get(), FALSE);
        // The P in the expected strings comes from this flag, set by the test itself; AclBlocare
        // supplies the entries alone.
        SetSecurityDescriptorControl(&rezultat, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
        wchar_t* text = nullptr;
        ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(&rezultat, SDDL_REVISION_1,
                                                                         DACL_SECURITY_INFORMATION, &text, nullptr));
        const std::unique_ptr<void, decltype(&LocalFree)> textDetinut(text, LocalFree);
        EXPECT_EQ(Utf8DinW(text), Utf8DinW(caz.blocare));
    }
}

// A second holder in this very process meets the lock as another process would, whatever
// access it asks for beyond reading the owner. (Wine gives every file the Unix user's owner and
// keeps no other, so the lock of another user cannot be shown here.)
TEST(BlocareDosarTest, FisierulBlocariiNuSePoateDeschideCatETinut) {
    DosarTemporar dosar;
    const std::wstring cale = Utf8InUtf16(dosar.Cale());
    const std::wstring fisier = CaleBlocare(cale);
    ASSERT_EQ(IaBlocarea(cale, Jurnal()), Blocare::Luata);
    // Each access is asked for alone, since a combined request would be refused as soon as one of
    // them was.
    for (const DWORD acces : {DWORD{GENERIC_READ}, DWORD{GENERIC_WRITE}, DWORD{DELETE}}) {
        // The request shares everything, so its own share mode cannot be the reason for a refusal.
        const ManerWindows alta(CreateFileW(fisier.c_str(), acces, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, 0, nullptr));
        EXPECT_FALSE(alta.Valid()) << std::hex << acces;
    }
    // Windows applies share modes to read, write and delete access only, so asking for
    // READ_CONTROL alone gets through even with no sharing offered.
    const ManerWindows proprietar(CreateFileW(fisier.c_str(), READ_CONTROL, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(proprietar.Valid()) << "the owner must stay readable while the lock is held";
    ElibereazaDosarul();

    // Here the test plays the other holder. The release removed the file, hence OPEN_ALWAYS, and
    // delete-on-close needs the DELETE access. Replacing the handle with an empty one closes it,
    // which removes the file and lets the lock be taken again.
    ManerWindows alta(CreateFileW(fisier.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    ASSERT_TRUE(alta.Valid());
    EXPECT_EQ(IaBlocarea(cale, Jurnal()), Blocare::TinutaDeAltProces);
    alta = ManerWindows();
    EXPECT_EQ(IaBlocarea(cale, Jurnal()), Blocare::Luata);
    ElibereazaDosarul();
}

}  // namespace
}  // namespace lansator::teste
