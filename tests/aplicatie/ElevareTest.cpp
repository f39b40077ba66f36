// The elevated helper as the window's thread and the console's main start it: the folder's lock
// is never free, the prompt included; the helper's reports reach the program's record as a local
// run's do, and nothing else it could write there is believed; the helper starts no program.
// Wine runs every program as an administrator and ignores ACLs: the prompt is a stand-in for
// ShellExecuteExW, and the lock decisions that rest on rights are shown by a table.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <string>
#include <vector>

#include "ConfigurareLansator.h"
#include "aplicatie/AjutorElevat.h"
#include "aplicatie/Autoactualizare.h"
#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/Sincronizari.h"
#include "aplicatie/JurnalLansator.h"
#include "aplicatie/MediuAplicatie.h"
#include "aplicatie/Proces.h"
#include "ajutor/CaleWindows.h"
#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/ProcesCopil.h"
#include "ajutor/VersiuniPublicate.h"
#include "platforma/BlocareDosar.h"
#include "ServereHttp.h"
#include "platforma/ManerWindows.h"
#include "rulare/MesajeAjutor.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator::teste {
namespace {

TEST(GazdeIncorporate, GazdaDeActualizareApoiRezervaPrinHttp) {
    const auto& gazde = GazdeIncorporate();
    ASSERT_EQ(gazde.size(), 2u);
    EXPECT_EQ(gazde[0].gazda, kGazdaActualizare);
    EXPECT_EQ(gazde[0].https, kActualizareHttps);
    EXPECT_EQ(gazde[1].gazda, kGazdaRezerva);
    EXPECT_FALSE(gazde[1].https);
}

// The decision after a refused open, walked the way IaBlocarea walks it: the facts a step asks
// for are given from the case. Power cuts leave a lock file nobody holds, with the rights of
// whoever made it (an elevated run's belongs to the administrators): it never keeps a player
// out, and a lock pending deletion is waited for.
TEST(DecideDupaRefuz, OBlocareRamasaNuTineNicioDataJucatorulAfaraIarUnaInStergereEAsteptata) {
    const struct {
        const char* caz;
        unsigned long deschidere;
        bool inStergere, exista;
        unsigned long stergere;
        bool alNostru;
        PasBlocare asteptat;
        bool stergeIncercata;
    } cazuri[] = {
        {"tinuta de alt proces al nostru", ERROR_SHARING_VIOLATION, false, true, 0, true, PasBlocare::Asteapta, false},
        {"tinuta de alt utilizator", ERROR_SHARING_VIOLATION, false, true, 0, false,
         PasBlocare::TinutaDeAltUtilizator, false},
        {"in curs de stergere", ERROR_ACCESS_DENIED, true, false, 0, true, PasBlocare::Asteapta, false},
        {"dosar fara drept de scriere, nicio blocare", ERROR_ACCESS_DENIED, false, false, 0, true,
         PasBlocare::FaraScriere, false},
        {"ramasa, a altui utilizator, dosar al nostru", ERROR_ACCESS_DENIED, false, true, 0, false, PasBlocare::Reia,
         true},
        {"ramasa de la o rulare elevata, dosar fara drept de scriere", ERROR_ACCESS_DENIED, false, true,
         ERROR_ACCESS_DENIED, true, PasBlocare::FaraScriere, true},
        {"ramasa a altui utilizator, fara drepturi", ERROR_ACCESS_DENIED, false, true, ERROR_ACCESS_DENIED, false,
         PasBlocare::FaraScriere, true},
        {"fara drept de deschidere, tinuta de al nostru", ERROR_ACCESS_DENIED, false, true, ERROR_SHARING_VIOLATION,
         true, PasBlocare::Asteapta, true},
        {"fara drept de deschidere, tinuta de altul", ERROR_ACCESS_DENIED, false, true, ERROR_SHARING_VIOLATION, false,
         PasBlocare::TinutaDeAltUtilizator, true},
        {"cale inexistenta", ERROR_PATH_NOT_FOUND, false, false, 0, true, PasBlocare::FaraScriere, false},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.caz);
        RefuzBlocare refuz;
        refuz.codDeschidere = caz.deschidere;
        refuz.inStergere = caz.inStergere;
        refuz.exista = caz.exista;
        PasBlocare pas = DecideDupaRefuz(refuz);
        for (int pasi = 0; pasi < 4; ++pasi) {
            if (pas == PasBlocare::IncearcaStergerea) {
                ASSERT_FALSE(refuz.stergereIncercata) << "asked twice";
                refuz.stergereIncercata = true;
                refuz.codStergere = caz.stergere;
            } else if (pas == PasBlocare::AflaProprietarul) {
                ASSERT_FALSE(refuz.proprietarCunoscut) << "asked twice";
                refuz.proprietarCunoscut = true;
                refuz.proprietarNostru = caz.alNostru;
            } else {
                break;
            }
            pas = DecideDupaRefuz(refuz);
        }
        EXPECT_EQ(pas, caz.asteptat);
        EXPECT_EQ(refuz.stergereIncercata, caz.stergeIncercata);
    }
}

// What Wine can show of it: a lock file left behind, with no holder, is taken over.
TEST(IaBlocarea, OBlocareRamasaFaraDetinatorEstePreluata) {
    DosarTemporar dosar;
    const std::wstring dosarW = Utf8InUtf16(dosar.Cale());
    const std::wstring cale = CaleBlocare(dosarW);
    for (const DWORD atribute : {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY}) {
        SCOPED_TRACE(atribute);
        ManerWindows(CreateFileW(cale.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, atribute, nullptr));
        ASSERT_NE(GetFileAttributesW(cale.c_str()), INVALID_FILE_ATTRIBUTES);
        const Blocare blocare = IaBlocarea(dosarW, Jurnal());
        EXPECT_TRUE(blocare == Blocare::Luata || blocare == Blocare::FaraScriere) << static_cast<int>(blocare);
        ElibereazaDosarul();
        SetFileAttributesW(cale.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(cale.c_str());
    }
}

// The helper's words, read back from the command line the parent gave the shell.
ParametriAjutor ParametriDin(const std::wstring& linie) {
    int numar = 0;
    wchar_t** lista = CommandLineToArgvW((L"x " + linie).c_str(), &numar);
    std::vector<std::wstring> argumente(lista + 1, lista + numar);
    LocalFree(lista);
    ParametriAjutor parametri;
    std::string eroare;
    EXPECT_TRUE(CitesteParametriAjutor(argumente, parametri, eroare)) << eroare;
    return parametri;
}

// The stand-in for ShellExecuteExW: what happens while the prompt is up, then the answer.
std::function<BOOL(SHELLEXECUTEINFOW*)> laPrompt;
BOOL WINAPI ExecutieFalsa(SHELLEXECUTEINFOW* executie) { return laPrompt(executie); }

void ScrieInTeava(const SHELLEXECUTEINFOW& executie, const std::string& date) {
    const ParametriAjutor parametri = ParametriDin(executie.lpParameters);
    DWORD scris = 0;
    ASSERT_TRUE(WriteFile(reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(parametri.teava)), date.data(),
                          static_cast<DWORD>(date.size()), &scris, nullptr));
}

bool BlocareLibera(const std::wstring& dosar) {
    return GetFileAttributesW(CaleBlocare(dosar).c_str()) == INVALID_FILE_ATTRIBUTES;
}

InstantaneuStare Copie() { return StareaDeTest().Instantaneu(); }

std::string Etape() {
    std::string text;
    for (const Etapa etapa : StareaDeTest().IstoricEtape())
        text += (text.empty() ? "" : " ") + std::to_string(static_cast<int>(etapa));
    return text;
}

class ElevareTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReseteazaStareaLansatorului();
        dosarAnterior_ = dosarLansatorW;
        dosarLansatorW = Utf8InUtf16(dosar_.Cale());
        ASSERT_TRUE(BlocheazaDosarul(dosarLansatorW, Jurnal()));
        executieElevata = ExecutieFalsa;
        sincronizari_ = std::make_unique<Sincronizari>(StareaDeTest(), ConfigurareaDeTest(), dosar_.Cale(),
                                                       dosar_.Fisier("Lansator.exe"), teste::DiscSimplu());
    }
    void TearDown() override {
        AsteaptaSfarsitulRularii();
        sincronizari_.reset();
        executieElevata = ShellExecuteExW;
        laPrompt = nullptr;
        ElibereazaDosarul();
        ReseteazaStareaLansatorului();
        if (!dosarAnterior_.empty()) dosarLansatorW = dosarAnterior_;
    }

    DosarTemporar dosar_;
    std::wstring dosarAnterior_;
    std::unique_ptr<Sincronizari> sincronizari_;
};

// A second launcher started while the prompt waits does not get the folder, and a declined
// prompt leaves the lock where it was.
TEST_F(ElevareTest, BlocareaNuEsteLiberaNiciCatTimpAsteaptaPromptul) {
    bool verificat = false;
    laPrompt = [&](SHELLEXECUTEINFOW*) {
        const ManerWindows alta(CreateFileW(CaleBlocare(dosarLansatorW).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                            0, nullptr, OPEN_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        EXPECT_FALSE(alta.Valid()) << "the lock was free during the prompt";
        const RezultatConsola consola = RuleazaConsola(dosar_.Cale(), "--url-actualizare http://127.0.0.1:9/date");
        EXPECT_EQ(consola.cod, 6) << consola.iesire;
        verificat = true;
        SetLastError(ERROR_CANCELLED);
        return FALSE;
    };
    EXPECT_EQ(sincronizari_->PornesteElevat(ModRulare::Actualizare, L""), Elevare::Refuzata);
    EXPECT_TRUE(verificat);
    EXPECT_FALSE(BlocareLibera(dosarLansatorW)) << "declined: the lock must still be held";
    EXPECT_EQ(Copie().ocupat, 0) << "no run after a declined prompt";
}

// The real helper (the console front end in helper mode) does the run against a served release:
// its stages and result reach the record, the lock stays with the parent, the helper
// starts nothing and writes its log in the game folder only.
TEST_F(ElevareTest, AjutorulFaceRulareaSiRaporteazaIarLansatorulPastreazaBlocarea) {
    const DosarServit server = DosarServitNou();
    const std::string continut = ContinutDeTest(300000, 7);
    PublicaVersiune(server.cale, "2", {{"date/a.bin", continut, "", ""}, {"b.txt", "b", "", ""}});
    const struct {
        const char* program;
        std::string cale;
    } programe[] = {{"LansatorConsola.exe", CaleWindows(CALE_LANSATOR_CONSOLA)},
                    {"Lansator.exe", CaleWindows(CALE_LANSATOR_DEMO)}};
    for (const auto& program : programe) {
        SCOPED_TRACE(program.program);
        for (const char* fisier : {"date\\a.bin", "b.txt", "stare_descarcare.json", "lansator.log"})
            DeleteFileW(Utf8InUtf16(dosar_.Fisier(fisier)).c_str());
        const std::string caleProgram = dosar_.Fisier(program.program);
        ASSERT_TRUE(CopyFileW(Utf8InUtf16(program.cale).c_str(), Utf8InUtf16(caleProgram).c_str(), FALSE));
        ProcesCopil ajutor;
        laPrompt = [&](SHELLEXECUTEINFOW* executie) {
            EXPECT_EQ(std::wstring(executie->lpVerb), L"runas");
            if (!PornesteProces("\"" + caleProgram + "\" " + Utf8DinW(executie->lpParameters), dosar_.Cale(),
                                dosar_.Fisier("iesire-ajutor.txt"), ajutor))
                return FALSE;
            HANDLE copie = nullptr;
            DuplicateHandle(GetCurrentProcess(), ajutor.proces.Get(), GetCurrentProcess(), &copie, 0, FALSE,
                            DUPLICATE_SAME_ACCESS);
            executie->hProcess = copie;
            return TRUE;
        };
        ASSERT_EQ(sincronizari_->PornesteElevat(ModRulare::Actualizare, Utf8InUtf16("--url-actualizare " + server.url)), Elevare::Pornita);
        ASSERT_TRUE(AsteaptaSfarsitulRularii());
        EXPECT_EQ(AsteaptaProces(ajutor), 0) << CitesteFisier(dosar_.Fisier("iesire-ajutor.txt"));
        const InstantaneuStare stare = Copie();
        EXPECT_EQ(stare.etapa, Etapa::Gata) << stare.textEroare;
        EXPECT_EQ(stare.procent, 100);
                const std::string etape = Etape();
        EXPECT_EQ(etape.rfind("0 ", 0), 0u) << etape;
        EXPECT_NE(etape.find(" 4 "), std::string::npos) << "the download stage was not relayed: " << etape;
        EXPECT_TRUE(CitesteFisier(dosar_.Fisier("date\\a.bin")) == continut);
        EXPECT_EQ(CitesteFisier(dosar_.Fisier("b.txt")), "b");
        EXPECT_FALSE(BlocareLibera(dosarLansatorW)) << "the parent holds the lock after the helper";

        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION contabilitate = {};
        ASSERT_TRUE(QueryInformationJobObject(ajutor.lucrare.Get(), JobObjectBasicAccountingInformation,
                                              &contabilitate, sizeof(contabilitate), nullptr));
        EXPECT_EQ(contabilitate.TotalProcesses, 1u) << "the helper started a program";
        const std::string linie = "ajutor elevat pentru procesul " + std::to_string(GetCurrentProcessId());
        EXPECT_NE(CitesteFisier(dosar_.Fisier("lansator.log")).find(linie), std::string::npos);
        const std::wstring jurnalUtilizator = CaleJurnalImplicita();
        if (!jurnalUtilizator.empty()) {
            EXPECT_EQ(CitesteFisier(Utf8DinW(jurnalUtilizator)).find(linie), std::string::npos)
                << "the helper wrote outside the game folder";
        }
    }
}

// The helper's words are the last five, exactly as a parent writes them; any other use of the
// option is refused before anything runs.
TEST(CitesteParametriAjutor, DoarCuvinteleScriseDeLansatorPornescUnAjutor) {
    const struct {
        const char* caz;
        std::vector<std::wstring> argumente;
        bool ajutor, eroare;
        std::size_t ramase;
    } cazuri[] = {
        {"fara ajutor", {L"--url-actualizare", L"http://h/date"}, false, false, 2},
        {"la sfarsit", {L"--url-actualizare", L"http://h/date", L"--ajutor-elevat", L"12", L"0", L"344", L"1"}, true,
         false, 2},
        {"singur", {L"--ajutor-elevat", L"12", L"88", L"344", L"0"}, true, false, 0},
        {"nu la sfarsit", {L"--ajutor-elevat", L"12", L"0", L"344", L"1", L"--reparare"}, false, true, 6},
        {"prea putine", {L"--ajutor-elevat", L"12", L"0", L"344"}, false, true, 4},
        {"proces 0", {L"--ajutor-elevat", L"0", L"0", L"344", L"0"}, false, true, 5},
        {"proces peste 32 de biti", {L"--ajutor-elevat", L"4294967296", L"0", L"344", L"0"}, false, true, 5},
        {"teava 0", {L"--ajutor-elevat", L"12", L"0", L"0", L"0"}, false, true, 5},
        {"mod necunoscut", {L"--ajutor-elevat", L"12", L"0", L"344", L"2"}, false, true, 5},
        {"semn", {L"--ajutor-elevat", L"+12", L"0", L"344", L"0"}, false, true, 5},
        {"hex", {L"--ajutor-elevat", L"12", L"0x10", L"344", L"0"}, false, true, 5},
        {"prea lung", {L"--ajutor-elevat", L"12", L"0", L"123456789012345678901", L"0"}, false, true, 5},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.caz);
        std::vector<std::wstring> argumente = caz.argumente;
        ParametriAjutor parametri;
        std::string eroare;
        EXPECT_EQ(CitesteParametriAjutor(argumente, parametri, eroare), caz.ajutor);
        EXPECT_EQ(!eroare.empty(), caz.eroare) << eroare;
        EXPECT_EQ(argumente.size(), caz.ramase);
        if (caz.ajutor) {
            EXPECT_EQ(parametri.idParinte, 12u);
            EXPECT_EQ(parametri.teava, 344u);
        }
    }
    ParametriAjutor scris;
    scris.idParinte = 4000;
    scris.blocare = 0x1234;
    scris.teava = 0x88;
    scris.mod = ModRulare::Reparare;
    const ParametriAjutor citit = ParametriDin(L"--reparare " + ArgumenteAjutor(scris));
    EXPECT_EQ(citit.idParinte, scris.idParinte);
    EXPECT_EQ(citit.blocare, scris.blocare);
    EXPECT_EQ(citit.teava, scris.teava);
    EXPECT_EQ(citit.mod, scris.mod);
}

std::string Mesaj(TipMesajAjutor tip, Etapa etapa, bool cereElevare = false) {
    MesajAjutor mesaj;
    mesaj.tip = tip;
    mesaj.etapa = etapa;
    mesaj.rezultat.etapa = etapa;
    mesaj.rezultat.cereElevare = cereElevare;
    mesaj.progres.octetiTotal = 10;
    mesaj.progres.octetiFacuti = 5;
    return ScrieMesaj(mesaj);
}

// What a pipe may carry besides the helper's messages is refused, and the run ends as failed;
// a helper that ends without a result fails the run too; an elevated refusal asks for no
// second prompt.
TEST_F(ElevareTest, DoarMesajeleAjutoruluiAjungLaFereastra) {
    const std::string pornire = Mesaj(TipMesajAjutor::Etapa, Etapa::Verificare) +
                                Mesaj(TipMesajAjutor::Progres, Etapa::Descarcare);
    const char* gresit = "ajutorul cu drepturi de administrator a trimis un mesaj gresit";
    const struct {
        const char* caz;
        std::string date;
        bool fara_rezultat;  // a helper that ends at once
        Etapa etapa;
        const char* eroare;
    } cazuri[] = {
        {"rulare reusita, refuz final", pornire + Mesaj(TipMesajAjutor::Sfarsit, Etapa::Gata, true), false, Etapa::Gata,
         ""},
        {"text strain", pornire + "{\"tip\":\"porneste\",\"program\":\"cmd.exe\"}\n", false, Etapa::Eroare, gresit},
        {"sfarsit cu jocul pornit", pornire + R"({"tip":"sfarsit","etapa":8})" "\n", false, Etapa::Eroare, gresit},
        {"linie fara sfarsit", pornire + std::string(kLungimeMaximaMesaj + 10, 'a'), false, Etapa::Eroare, gresit},
        {"ajutorul se opreste fara rezultat", pornire, true, Etapa::Eroare,
         "ajutorul cu drepturi de administrator s-a oprit fara rezultat"},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.caz);
        ProcesCopil scurt;
        laPrompt = [&](SHELLEXECUTEINFOW* executie) {
            ScrieInTeava(*executie, caz.date);
            if (caz.fara_rezultat) {
                EXPECT_TRUE(PornesteProces("\"" + CaleWindows(CALE_LANSATOR_CONSOLA) + "\" --ajutor", dosar_.Cale(),
                                           dosar_.Fisier("iesire.txt"), scurt));
                HANDLE copie = nullptr;
                DuplicateHandle(GetCurrentProcess(), scurt.proces.Get(), GetCurrentProcess(), &copie, 0, FALSE,
                                DUPLICATE_SAME_ACCESS);
                executie->hProcess = copie;
            }
            return TRUE;
        };
        ASSERT_EQ(sincronizari_->PornesteElevat(ModRulare::Actualizare, L""), Elevare::Pornita);
        ASSERT_TRUE(AsteaptaSfarsitulRularii());
        const InstantaneuStare stare = Copie();
        EXPECT_EQ(stare.etapa, caz.etapa);
        EXPECT_EQ(stare.textEroare, caz.eroare);
                EXPECT_FALSE(StareaDeTest().PreiaCerereaDeElevare()) << "a second prompt was asked for";
        EXPECT_NE(Etape().find("2 4"), std::string::npos) << "the reports before it were relayed: " << Etape();
        AsteaptaProces(scurt);
    }
}

// The window closing while the helper runs: the relay stops at once, and the helper, finding its
// pipe closed, ends its run.
TEST_F(ElevareTest, ReleulSeOpresteLaCerereSiAjutorulOdataCuEl) {
    laPrompt = [](SHELLEXECUTEINFOW* executie) {
        ScrieInTeava(*executie, Mesaj(TipMesajAjutor::Etapa, Etapa::Conectare));
        return TRUE;
    };
    ASSERT_EQ(sincronizari_->PornesteElevat(ModRulare::Actualizare, L""), Elevare::Pornita);
    Sleep(100);
    EXPECT_TRUE(sincronizari_->Opreste(std::chrono::milliseconds(250)));
    EXPECT_EQ(Copie().ocupat, 0);
}

// A helper whose parent ends stops its run and ends; the lock goes once both have let it go.
// The parent here is a suspended process holding duplicates of this test's lock and pipe.
TEST_F(ElevareTest, UnAjutorAlCaruiParinteSeIncheieSeOpreste) {
    const DosarServit server = DosarServitNou();
    PublicaVersiune(server.cale, "1", {{"data/mare.pak", ContinutDeTest(300000, 3), "", ""}});
    const std::string caleServita = "/date/" + server.nume + "/data/mare.pak";
    AdaugaComportament(caleServita, "opreste=100000&asteapta=60");
    ScrieFisier(dosar_.Fisier("Lansator.exe"), "lansatorul de acum");
    const std::string consola = dosar_.Fisier("LansatorConsola.exe");
    ASSERT_TRUE(CopyFileW(Utf8InUtf16(CaleWindows(CALE_LANSATOR_CONSOLA)).c_str(), Utf8InUtf16(consola).c_str(), TRUE));

    std::wstring linieParinte = L"\"" + Utf8InUtf16(CaleWindows(CALE_JOC_DEMO)) + L"\"";
    STARTUPINFOW pornire = {};
    pornire.cb = sizeof(pornire);
    PROCESS_INFORMATION informatii = {};
    ASSERT_TRUE(CreateProcessW(nullptr, linieParinte.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                               nullptr, &pornire, &informatii));
    const ManerWindows parinte(informatii.hProcess);
    const ManerWindows firParinte(informatii.hThread);
    HANDLE citire = nullptr;
    HANDLE scriere = nullptr;
    ASSERT_TRUE(CreatePipe(&citire, &scriere, nullptr, 1 << 16));
    const ManerWindows capatCitire(citire);
    const ManerWindows capatScriere(scriere);
    HANDLE blocareLaParinte = nullptr;
    HANDLE scriereLaParinte = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), ManerBlocare(), parinte.Get(), &blocareLaParinte, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), scriere, parinte.Get(), &scriereLaParinte, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    ParametriAjutor parametri;
    parametri.idParinte = informatii.dwProcessId;
    parametri.blocare = reinterpret_cast<ULONG_PTR>(blocareLaParinte);
    parametri.teava = reinterpret_cast<ULONG_PTR>(scriereLaParinte);

    ProcesCopil ajutor;
    const std::string urlDefecte = "http://" + AdresaServer("defecte") + "/date/" + server.nume;
    ASSERT_TRUE(PornesteProces("\"" + consola + "\" --url-actualizare " + urlDefecte + " " +
                                   Utf8DinW(ArgumenteAjutor(parametri)),
                               dosar_.Cale(), dosar_.Fisier("iesire-ajutor.txt"), ajutor));
    for (int i = 0; i < 3000 && CereriPrimite(caleServita).empty(); ++i) Sleep(10);
    ASSERT_FALSE(CereriPrimite(caleServita).empty())
        << "the helper never reached the download: " << CitesteFisier(dosar_.Fisier("lansator.log"));
    EXPECT_EQ(WaitForSingleObject(ajutor.proces.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "ended early";

    ASSERT_TRUE(TerminateProcess(parinte.Get(), 1));
    // The run stops at its next wait; the hanging host is not waited for.
    EXPECT_EQ(WaitForSingleObject(ajutor.proces.Get(), 20000), static_cast<DWORD>(WAIT_OBJECT_0))
        << "the helper outlived its parent";
    EXPECT_EQ(AsteaptaProces(ajutor), 10);
    ElibereazaOprirea(caleServita);
    EXPECT_NE(CitesteFisier(dosar_.Fisier("lansator.log")).find("lansatorul s-a incheiat; rularea se opreste"),
              std::string::npos);
    EXPECT_FALSE(BlocareLibera(dosarLansatorW)) << "this process still holds it";
    ElibereazaDosarul();
    EXPECT_TRUE(BlocareLibera(dosarLansatorW)) << "the helper's duplicate outlived it";
}

}  // namespace
}  // namespace lansator::teste
