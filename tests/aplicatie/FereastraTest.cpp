// What the window decides without drawing: what the taskbar button shows and the
// demonstration state of capture mode.
#include <gtest/gtest.h>

#include <string>

#include "aplicatie/BaraActivitati.h"
#include "aplicatie/Captura.h"
#include "prezentare/StareAfisata.h"

namespace lansator::teste {
namespace {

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
        EXPECT_EQ(StareBara(stare), caz.asteptat) << NumeEtapa(caz.etapa) << " " << int(caz.inPauza);
    }
}

TEST(CapturaTest, StareaDemonstrativa) {
    StareAfisata stare;
    stare.limba = 1;
    stare.mesajTemporar = -1;
    ScrieStareaDemo(stare);
    EXPECT_EQ(stare.etapa, Etapa::Descarcare);
    EXPECT_EQ(stare.procent, 62);
    EXPECT_EQ(stare.elementCurent, "pack/monster2");
    EXPECT_EQ(stare.alteInZbor, 3);
    EXPECT_EQ(stare.octetiFacuti, 432013312);
    EXPECT_EQ(stare.octetiTotal, 692060160);
    EXPECT_DOUBLE_EQ(stare.viteza, 14889779.2);
    EXPECT_EQ(stare.limba, 1);
    ASSERT_EQ(stare.canale.size(), 4u);
    EXPECT_EQ(stare.canale[0].nume, "Canal 1");
    EXPECT_FLOAT_EQ(stare.canale[0].incarcare, 0.08f);
    EXPECT_EQ(stare.canale[3].nume, "Canal 4");
    ASSERT_EQ(stare.noutati.size(), 3u);
    EXPECT_EQ(stare.noutati[2].text, "CH1\xE2\x80\x93" "CH4 pornite pentru testul echipei.");
    EXPECT_EQ(stare.noutati[1].titlu_en, "Sound on Android and iPhone");
    EXPECT_EQ(stare.inPauza, 0);
    EXPECT_EQ(stare.fisiereTotal, 0);
}

}  // namespace
}  // namespace lansator::teste
