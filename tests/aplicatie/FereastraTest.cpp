// What the window decides without drawing: what the taskbar button shows, the pages its
// buttons open, and capture mode's demonstration state and exit codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigurareLansator.h"
#include "ajutor/DosarTemporar.h"
#include "aplicatie/BaraActivitati.h"
#include "aplicatie/Captura.h"
#include "aplicatie/Fereastra.h"
#include "aplicatie/MediuAplicatie.h"
#include "aplicatie/PaginiSite.h"
#include "prezentare/StareAfisata.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator::teste {
namespace {

// Each row sets the stage and the three flags, then names the taskbar flag StareBara must return.
// Pairs of rows settle which input wins: Descarcare turns from TBPF_NORMAL to TBPF_PAUSED once
// inPauza is 1, while Eroare stays TBPF_ERROR with either inPauza or nedeterminat set.
TEST(BaraActivitatiTest, StareaButonuluiDinBaraDeActivitati) {
    const struct {
        Etapa etapa;
        std::uint8_t ocupat, inPauza, nedeterminat;
        TBPFLAG asteptat;
    } cazuri[] = {
        {Etapa::Pregatire, 1, 0, 1, TBPF_INDETERMINATE},     {Etapa::Conectare, 1, 0, 1, TBPF_INDETERMINATE},
        {Etapa::Verificare, 1, 0, 0, TBPF_NORMAL},           {Etapa::Reparare, 1, 0, 0, TBPF_NORMAL},
        {Etapa::Descarcare, 1, 0, 0, TBPF_NORMAL},           {Etapa::Descarcare, 1, 1, 0, TBPF_PAUSED},
        {Etapa::Verificare, 1, 1, 0, TBPF_PAUSED},           {Etapa::DescarcareLansator, 1, 0, 1, TBPF_INDETERMINATE},
        {Etapa::Gata, 0, 0, 0, TBPF_NOPROGRESS},             {Etapa::FaraConexiune, 0, 0, 0, TBPF_NOPROGRESS},
        {Etapa::JocPornit, 0, 0, 0, TBPF_NOPROGRESS},        {Etapa::Eroare, 0, 0, 1, TBPF_ERROR},
        {Etapa::Eroare, 0, 1, 0, TBPF_ERROR},
    };
    for (const auto& caz : cazuri) {
        StareAfisata stare;
        stare.etapa = caz.etapa;
        stare.ocupat = caz.ocupat;
        stare.inPauza = caz.inPauza;
        stare.progresNedeterminat = caz.nedeterminat;
        // The stage name and the pause flag go into the failure text because the same stage occurs
        // in more than one row.
        EXPECT_EQ(StareBara(stare), caz.asteptat) << NumeEtapa(caz.etapa) << " " << int(caz.inPauza);
    }
}

TEST(CapturaTest, StareaDemonstrativa) {
    StareAfisata stare;
    // Set before the call so that the later check on limba proves the demonstration state leaves
    // the chosen language alone.
    stare.limba = 1;
    stare.mesajTemporar = -1;
    ScrieStareaDemo(stare);
    EXPECT_EQ(stare.etapa, Etapa::Descarcare);
    // The percentage agrees with the byte counts below: 432013312 is 412 MiB and 692060160 is 660
    // MiB, and 412 / 660 is 62.4%. Change them together, or the demonstration contradicts itself.
    EXPECT_EQ(stare.procent, 62);
    EXPECT_EQ(stare.elementCurent, "pack/monster2");
    EXPECT_EQ(stare.alteInZbor, 3);
    EXPECT_EQ(stare.octetiFacuti, 432013312);
    EXPECT_EQ(stare.octetiTotal, 692060160);
    EXPECT_DOUBLE_EQ(stare.viteza, 14889779.2);
    EXPECT_EQ(stare.limba, 1);
    // An ASSERT, because the lines below index the vector and would read past its end if it were
    // shorter.
    ASSERT_EQ(stare.canale.size(), 4u);
    EXPECT_EQ(stare.canale[0].nume, "Canal 1");
    EXPECT_FLOAT_EQ(stare.canale[0].incarcare, 0.08f);
    EXPECT_EQ(stare.canale[3].nume, "Canal 4");
    ASSERT_EQ(stare.noutati.size(), 3u);
    // The literal is split after \x93 because a hex escape takes in every hex digit that follows,
    // and the C of CH4 is one.
    EXPECT_EQ(stare.noutati[2].text, "CH1\xE2\x80\x93" "CH4 pornite pentru testul echipei.");
    EXPECT_EQ(stare.noutati[1].titlu_en, "Sound on Android and iPhone");
    EXPECT_EQ(stare.inPauza, 0);
    EXPECT_EQ(stare.fisiereTotal, 0);
}

struct DeschidereInregistrata {
    // Owned copies of the strings, so a record stays readable after the pointers passed to the
    // call are gone.
    std::wstring verb;
    std::wstring adresa;
    INT afisare = 0;
};
std::vector<DeschidereInregistrata> deschideri;

// Stands in for ShellExecuteW, so it needs the same signature and calling convention. It records
// the call and opens nothing.
HINSTANCE WINAPI DeschidereFalsa(HWND, LPCWSTR verb, LPCWSTR adresa, LPCWSTR parametri, LPCWSTR, INT afisare) {
    EXPECT_EQ(parametri, nullptr);
    deschideri.push_back({verb, adresa, afisare});
    // ShellExecuteW reports success with a value above 32, so 33 is the smallest answer that means
    // the page opened.
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
}

TEST(PaginiSiteTest, ButoaneleDeschidAdreseleConfigurate) {
    const struct {
        std::int32_t buton;
        std::string adresa;
    } cazuri[] = {
        {Site, std::string(kSite)},
        {Discord, std::string(kSite) + "/discord"},
        {Cont, std::string(kSite) + "/account"},
    };
    // The seam is a global pointer, so it has to go back to ShellExecuteW before the test ends, or
    // later tests would keep recording here.
    deschidereShell = DeschidereFalsa;
    for (const auto& caz : cazuri) {
        deschideri.clear();
        StareFereastra stare;
        ExecutaActiunea(stare, caz.buton);
        // The list is emptied for each row, so exactly one entry means this button opened one
        // page, not two.
        ASSERT_EQ(deschideri.size(), 1u) << caz.adresa;
        EXPECT_EQ(deschideri[0].verb, L"open");
        EXPECT_EQ(deschideri[0].adresa, Utf8InUtf16(caz.adresa));
        EXPECT_EQ(deschideri[0].afisare, SW_SHOWNORMAL);
    }
    // The other buttons open nothing.
    deschideri.clear();
    StareFereastra stare;
    for (std::int32_t buton : {Pauza, Repara, Niciunul}) ExecutaActiunea(stare, buton);
    // Restored ahead of the last check; the recorded calls stay in the list, so the check loses
    // nothing.
    deschidereShell = ShellExecuteW;
    EXPECT_TRUE(deschideri.empty());
}

// Passed to RuleazaCaptura as its last argument, to report that graphics could not be started.
bool GraficaIndisponibila(HINSTANCE) { return false; }

TEST(CapturaTest, FaraGraficaIeseCu2SiNuScrieNimic) {
    DosarTemporar dosar;
    const std::string cale = dosar.Fisier("captura.png");
    OptiuniLansator optiuni;
    optiuni.captura = Utf8InUtf16(cale);
    optiuni.demo = true;
    optiuni.limba = 1;
    EXPECT_EQ(RuleazaCaptura(GetModuleHandleW(nullptr), optiuni, ConfigurareaDeTest(), GraficaIndisponibila), CapturaFaraGrafica);
    // Pins the number itself: the comparison above would still hold if the constant changed, but
    // whoever reads the exit code would see another value.
    EXPECT_EQ(CapturaFaraGrafica, 2);
    EXPECT_FALSE(ExistaFisier(cale));
}

}  // namespace
}  // namespace lansator::teste
