/*
 * Drives whole runs of Ruleaza, and of the LucratorRulare that runs it in the background, against
 * the in-memory host and a real temporary folder. Publica puts a release on the host, Cerere
 * builds a request that accepts its signature, and the tests then compare the folder, the host's
 * request list, the recorded stages and the result. One group covers complete runs and refusals,
 * another pauses and cancels runs at chosen phases, and the last checks how the worker reports its
 * end. The host and the control are shared with the run's threads, so they must outlive the run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/JurnalInregistrat.h"
#include "ajutor/OctetiAleatori.h"
#include "disc/CaiLocale.h"
#include "rulare/GazdaTest.h"
#include "rulare/LansatorNou.h"
#include "rulare/LucratorRulare.h"
#include "rulare/Rulare.h"
#include "sha256/Sha256.h"
#include "stare/StareLocala.h"

namespace lansator {
namespace {

using Ceas = std::chrono::steady_clock;
using teste::CitesteFisier;
using teste::DosarTemporar;
using teste::ExistaFisier;
using teste::GazdaTest;
using teste::OctetiAleatori;
using teste::ScrieFisier;

const std::string kBaza = "http://gazda/date";
// Built from kBaza, which has to stay above it: constants like these are initialized in the order
// of their definitions in the file.
const std::string kUrlManifest = kBaza + "/manifest.json";

struct FisierLansare {
    std::string cale;
    std::string continut;
};

// Serves the release, its manifest and a signature the request below accepts.
void Publica(GazdaTest& gazda, const std::vector<FisierLansare>& fisiere, int numar = 1) {
    std::string intrari;
    for (const FisierLansare& fisier : fisiere) {
        if (!intrari.empty()) intrari += ",";
        // The path goes into the JSON as it is, with no escaping, so the releases here must use
        // names without quotes or backslashes. The size and digest come from the content itself,
        // which keeps the manifest true to the bodies served.
        intrari += R"({"cale": ")" + fisier.cale + R"(", "octeti": )" + std::to_string(fisier.continut.size()) +
                   R"(, "sha256": ")" + Sha256Text(fisier.continut) + "\"}";
        gazda.Serveste(kBaza + "/" + fisier.cale, fisier.continut);
    }
    // The number gives both fields: 2 becomes version "1.2" and numar 2. A second call on the same
    // host replaces the manifest and the bodies of the same paths.
    gazda.Serveste(kUrlManifest, R"({"versiune": "1.)" + std::to_string(numar) + R"(", "numar": )" +
                                     std::to_string(numar) + R"(, "fisiere": [)" + intrari + "]}");
    gazda.Serveste(kUrlManifest + ".sig", "semnat");
}

// The client factory keeps a reference to gazda, so the host must live as long as the request and
// its runs. caleLansator and verificaDosarul are left for the tests that need them.
CerereRulare Cerere(GazdaTest& gazda, const std::string& dosar) {
    CerereRulare cerere;
    cerere.dosar = dosar;
    cerere.disc = &teste::DiscSimplu();
    cerere.setari.urlManifest = kUrlManifest;
    cerere.setari.urlBaza = kBaza;
    cerere.client = [&gazda](ControlRulare& control) { return gazda.Client(control); };
    cerere.acceptaManifest = [](const std::string&, const std::string* semnatura, const GazdaRezerva&,
                                DetaliuEroare& eroare) {
        // Compares with the very text that Publica serves as the signature. The manifest's content
        // plays no part, so a test spoils a release by serving another .sig.
        if (semnatura != nullptr && *semnatura == "semnat") return true;
        eroare = Detaliu(semnatura == nullptr ? CodDetaliu::ManifestNesemnat : CodDetaliu::SemnaturaGresita);
        return false;
    };
    cerere.spatiuLiber = [](const std::string&, long long& liberi, std::string& volum) {
        // Reports 2^40 free bytes, far more than any release here needs, so that lack of space
        // never decides a result.
        liberi = 1LL << 40;
        volum = "T:";
        return true;
    };
    return cerere;
}

// Records stages as they arrive. The run reports them from its own threads while a test may be
// polling Etape from another, so the list is kept under a mutex and handed out as a copy.
class RaportInregistrat : public IRaportRulare {
public:
    void LaEtapa(Etapa etapa) override { Noteaza(etapa); }
    void LaProgres(Etapa etapa, const Progres&) override { Noteaza(etapa); }

    std::vector<Etapa> Etape() const {
        const std::lock_guard<std::mutex> blocare(lacat_);
        return etape_;
    }
    // Called with each stage as it is reported, on the run's threads.
    std::function<void(Etapa)> laEtapa;

private:
    void Noteaza(Etapa etapa) {
        {
            const std::lock_guard<std::mutex> blocare(lacat_);
            // Only neighbouring repeats are merged, so a stream of progress reports adds one
            // entry, while a stage that comes back after another one is listed again.
            if (etape_.empty() || etape_.back() != etapa) etape_.push_back(etapa);
        }
        if (laEtapa) laEtapa(etapa);
    }

    mutable std::mutex lacat_;
    std::vector<Etapa> etape_;
};

bool Contine(const std::vector<Etapa>& etape, Etapa etapa) {
    return std::find(etape.begin(), etape.end(), etapa) != etape.end();
}

// The tests pick files by position: 0 is Tavorin2.exe, 2 is pack/sub/b.pak and the last is the
// launcher. Changing the order would make them check the wrong file. The empty file covers a body
// delivered with no block at all.
std::vector<FisierLansare> LansareMica() {
    return {{"Tavorin2.exe", OctetiAleatori(70000, 1)},
            {"pack/a.pak", OctetiAleatori(300000, 2)},
            {"pack/sub/b.pak", OctetiAleatori(5000, 3)},
            {"gol.txt", ""},
            {"Lansator.exe", OctetiAleatori(90000, 4)}};
}

// Six files of 3145728 bytes, 48 host blocks each, which give a verification or a transfer enough
// work to be paused or cancelled midway.
std::vector<FisierLansare> LansareMare() {
    std::vector<FisierLansare> fisiere;
    for (int i = 0; i < 6; ++i)
        fisiere.push_back({"pack/" + std::to_string(i) + ".pak", OctetiAleatori(3 << 20, 10 + i)});
    return fisiere;
}

TEST(Rulare, AduceDosarulLaZiSiPuneLansatorulNouDeoparte) {
    DosarTemporar dosar;
    GazdaTest gazda;
    const std::vector<FisierLansare> lansare = LansareMica();
    Publica(gazda, lansare);
    ScrieFisier(dosar.Fisier("Lansator.exe"), "lansatorul de acum");
    CerereRulare cerere = Cerere(gazda, dosar.Cale());
    cerere.caleLansator = dosar.Fisier("Lansator.exe");
    ControlRulare control;
    RaportInregistrat raport;

    const RezultatRulare rezultat = Ruleaza(cerere, control, raport, JurnalNul());

    ASSERT_EQ(rezultat.etapa, Etapa::Gata) << rezultat.TextEroare();
    for (const FisierLansare& fisier : lansare) {
        // The launcher is the one file not updated in place; its new content is expected in
        // Lansator.exe.new, checked below.
        if (fisier.cale == "Lansator.exe") continue;
        EXPECT_EQ(CitesteFisier(dosar.Fisier(fisier.cale)), fisier.continut) << fisier.cale;
    }
    EXPECT_EQ(CitesteFisier(dosar.Fisier("Lansator.exe")), "lansatorul de acum") << "swapped at the next start only";
    EXPECT_EQ(CitesteFisier(dosar.Fisier("Lansator.exe.new")), lansare.back().continut);
    EXPECT_TRUE(LansatorNouVerificat(teste::DiscSimplu(), dosar.Fisier("Lansator.exe.new")));
    EXPECT_FALSE(ExistaFisier(dosar.Fisier("Lansator.exe.new.tmp")));
    const std::vector<Etapa> etape = raport.Etape();
    for (const Etapa etapa : {Etapa::Conectare, Etapa::DescarcareLansator, Etapa::Verificare, Etapa::Descarcare})
        EXPECT_TRUE(Contine(etape, etapa)) << static_cast<int>(etapa);

    // Nothing left to fetch: the next run asks for the manifest and its signature only.
    GazdaTest aDouaGazda;
    // A second host starts with an empty request list, so the comparison at the end sees the
    // second run alone.
    Publica(aDouaGazda, lansare);
    CerereRulare aDoua = Cerere(aDouaGazda, dosar.Cale());
    aDoua.caleLansator = cerere.caleLansator;
    ControlRulare alt;
    EXPECT_EQ(Ruleaza(aDoua, alt, raport, JurnalNul()).etapa, Etapa::Gata);
    // Compares the whole list, order included. Lansator.exe still differs from the manifest at
    // this point, so the ready .new is what spares a second launcher download.
    EXPECT_EQ(aDouaGazda.Cereri(), (std::vector<std::string>{kUrlManifest, kUrlManifest + ".sig"}));
}

// A manifest naming one file twice with the same bytes fetches it once; a later run that finds a
// side file beside a file it does not need (left by a kill between two such downloads) removes
// it and says so, while a side file of a file it does fetch is resumed, not removed.
TEST(Rulare, OIntrareRepetataSeAduceODataSiLateraleleNefolositeSeSterg) {
    DosarTemporar dosar;
    GazdaTest gazda;
    std::vector<FisierLansare> lansare = LansareMica();
    // Adds a second entry with the path and bytes of entry 2, so both entries name the same
    // digest.
    lansare.push_back({"pack/sub/b.pak", lansare[2].continut});
    Publica(gazda, lansare, 1);
    CerereRulare cerere = Cerere(gazda, dosar.Cale());
    ControlRulare control;
    RaportInregistrat raport;
    teste::JurnalInregistrat jurnal;
    ASSERT_EQ(Ruleaza(cerere, control, raport, jurnal).etapa, Etapa::Gata);
    const std::vector<std::string> cereri = gazda.Cereri();
    EXPECT_EQ(std::count(cereri.begin(), cereri.end(), kBaza + "/pack/sub/b.pak"), 1);
    const std::vector<std::string> evenimente = jurnal.Evenimente();
    EXPECT_TRUE(std::any_of(evenimente.begin(), evenimente.end(), [](const std::string& linie) {
        return linie.find("; 1 intrari repetate, aduse o data") != std::string::npos;
    }));
    EXPECT_FALSE(ExistaFisier(dosar.Fisier("pack/sub/b.pak.tmp")));

    // Release 2 changes Tavorin2.exe, whose side file holds a prefix of the new bytes.
    lansare[0].continut = OctetiAleatori(70000, 9);
    // Only Tavorin2.exe has new bytes in this release; the other files are already in place from
    // the first run.
    Publica(gazda, lansare, 2);
    // A complete side file beside a file that is already right: nothing will download it, so
    // nothing but the cleanup can remove it.
    ScrieFisier(dosar.Fisier("pack/sub/b.pak.tmp"), lansare[2].continut);
    // The first 30000 of 70000 bytes. This side file goes away because its download is finished,
    // not through the cleanup.
    ScrieFisier(dosar.Fisier("Tavorin2.exe.tmp"), lansare[0].continut.substr(0, 30000));
    teste::JurnalInregistrat alDoilea;
    ASSERT_EQ(Ruleaza(cerere, control, raport, alDoilea).etapa, Etapa::Gata);
    EXPECT_FALSE(ExistaFisier(dosar.Fisier("pack/sub/b.pak.tmp")));
    EXPECT_FALSE(ExistaFisier(dosar.Fisier("Tavorin2.exe.tmp")));
    EXPECT_EQ(CitesteFisier(dosar.Fisier("Tavorin2.exe")), lansare[0].continut);
    EXPECT_EQ(CitesteFisier(dosar.Fisier("pack/sub/b.pak")), lansare[2].continut);
    const std::vector<std::string> linii = alDoilea.Evenimente();
    const std::string sters = "fisier lateral nefolosit sters: " + dosar.Fisier("pack/sub/b.pak") + ".tmp";
    EXPECT_EQ(std::count(linii.begin(), linii.end(), sters), 1);
    // Counts every cleanup line whatever its path. With the exact line found once above, a total
    // of 1 shows that the side file of Tavorin2.exe was not cleaned up as unused.
    EXPECT_EQ(std::count_if(linii.begin(), linii.end(),
                            [](const std::string& linie) { return linie.rfind("fisier lateral nefolosit", 0) == 0; }),
              1);
}

TEST(Rulare, FaraManifestFolositorNuScrieNimic) {
    // A manifest with a wrong signature ends like one that cannot be had. What decides is the
    // folder: a complete one gives FaraConexiune, with the game still usable, a fresh one gives
    // Eroare.
    const struct {
        const char* caz;
        bool semnat;
        bool servit;
        bool complet;
        Etapa etapa;
        const char* text;
        DetaliuEroare detaliu;  // of the run's failure
    } cazuri[] = {
        {"unsigned, fresh folder", false, true, false, Etapa::Eroare, "manifest nesemnat",
         Detaliu(CodDetaliu::SemnaturaGresita)},
        {"unsigned, complete folder", false, true, true, Etapa::FaraConexiune, "", DetaliuEroare()},
        {"no manifest, fresh folder", true, false, false, Etapa::Eroare, "HTTP 404", Detaliu(CodDetaliu::Http, {"404"})},
        {"no manifest, complete folder", true, false, true, Etapa::FaraConexiune, "", DetaliuEroare()},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.caz);
        DosarTemporar dosar;
        GazdaTest gazda;
        if (caz.servit) Publica(gazda, LansareMica());
        // Has to come after Publica, which serves the accepted signature at this URL and would
        // overwrite the spoiled one.
        if (!caz.semnat) gazda.Serveste(kUrlManifest + ".sig", "altcineva");
        if (caz.complet) {
            // The saved state alone marks the folder complete. No game file is written, so the
            // checks at the end hold for these cases as well.
            StareLocala stare;
            stare.complet = true;
            std::string eroare;
            ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), dosar.Cale(), stare, eroare)) << eroare;
        }
        ControlRulare control;
        RaportInregistrat raport;
        const RezultatRulare rezultat = Ruleaza(Cerere(gazda, dosar.Cale()), control, raport, JurnalNul());
        EXPECT_EQ(rezultat.etapa, caz.etapa);
        if (caz.etapa == Etapa::Eroare) {
            EXPECT_EQ(rezultat.tipEroare, ServerIndisponibil);
            EXPECT_EQ(rezultat.TextEroare(), caz.semnat ? caz.text : "semnatura manifestului nu se potriveste");
            EXPECT_EQ(rezultat.detaliu, caz.detaliu);
        }
        EXPECT_FALSE(ExistaFisier(dosar.Fisier("Tavorin2.exe")));
        EXPECT_FALSE(ExistaFisier(dosar.Fisier("Tavorin2.exe.tmp")));
    }
}

TEST(Rulare, UnDosarRefuzatDeVerificareNuEAtinsSiNimicNuSeCere) {
    DosarTemporar dosar;
    GazdaTest gazda;
    Publica(gazda, LansareMica());
    CerereRulare cerere = Cerere(gazda, dosar.Cale());
    std::string verificat;
    // Refuses the folder and keeps the path it was given, which shows that the check was really
    // called and with which folder.
    cerere.verificaDosarul = [&verificat](const std::string& cale, DetaliuEroare& eroare) {
        verificat = cale;
        eroare = Detaliu(CodDetaliu::LegaturaInDosar, {"sub"});
        return false;
    };
    ControlRulare control;
    RaportInregistrat raport;
    const RezultatRulare rezultat = Ruleaza(cerere, control, raport, JurnalNul());
    EXPECT_EQ(verificat, dosar.Cale());
    EXPECT_EQ(rezultat.etapa, Etapa::Eroare);
    EXPECT_EQ(rezultat.TextEroare(), "legatura in dosarul jocului: sub");
    EXPECT_TRUE(gazda.Cereri().empty());
    // An empty folder means that not even a state file or a side file was written before the
    // refusal.
    EXPECT_TRUE(std::filesystem::is_empty(CaleDinUtf8(dosar.Cale())));
}

TEST(Rulare, PauzaOpresteVerificareaLaUrmatorulFisierDarNuManifestul) {
    DosarTemporar dosar;
    GazdaTest gazda;
    const std::vector<FisierLansare> lansare = LansareMare();
    Publica(gazda, lansare);
    // All files are already in place, so once verification is let through the run has nothing to
    // download.
    for (const FisierLansare& fisier : lansare) ScrieFisier(dosar.Fisier(fisier.cale), fisier.continut);
    ControlRulare control;
    // Set before the thread starts, so the run is paused from its very first step.
    control.Pauza(true);
    RaportInregistrat raport;
    // Atomic because this thread reads it while the run may be writing it. rezultat needs no such
    // care, being read only after the join.
    std::atomic<bool> incheiata{false};
    RezultatRulare rezultat;
    std::thread rulare([&] {
        rezultat = Ruleaza(Cerere(gazda, dosar.Cale()), control, raport, JurnalNul());
        incheiata = true;
    });
    while (!Contine(raport.Etape(), Etapa::Verificare)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // These checks must not leave the test early: destroying a std::thread that is not yet joined
    // ends the whole program. That rules out ASSERT between the start of the thread and the join.
    EXPECT_FALSE(incheiata) << "verification waits while paused";
    EXPECT_TRUE(gazda.Cerut(kUrlManifest + ".sig")) << "the manifest and its signature are fetched paused";
    // Needed before the join, which would otherwise wait for a run that stays paused.
    control.Pauza(false);
    rulare.join();
    EXPECT_EQ(rezultat.etapa, Etapa::Gata) << rezultat.TextEroare();
}

// Every phase of a run, cancelled at a random point of it, ends promptly with nothing recorded
// that is not in place and the side files kept as prefixes of their files.
struct FazaOprita {
    const char* nume;
    // Prepares the host and the folder; returns the release.
    std::function<std::vector<FisierLansare>(GazdaTest&, const DosarTemporar&)> pregateste;
    // True once the run has reached the phase (a stage reported, or a URL asked for).
    std::function<bool(const GazdaTest&, const std::vector<Etapa>&)> atinsa;
};

// Checks two rules that let the next run carry on from a stopped one: each file in the saved state
// has the recorded digest on disk, and each side file is a beginning of its file. If no state was
// saved, the first loop has nothing to go through.
void VerificaDupaOprire(const DosarTemporar& dosar, const std::vector<FisierLansare>& lansare) {
    StareLocala stare;
    IncarcaStare(teste::DiscSimplu(), dosar.Cale(), stare);
    for (const auto& [cale, inregistrat] : stare.fisiere) {
        const std::string peDisc = CitesteFisier(dosar.Fisier(cale));
        EXPECT_EQ(Sha256Text(peDisc), inregistrat.sha256) << cale << " is recorded but not in place";
    }
    for (const FisierLansare& fisier : lansare) {
        const std::string lateral = dosar.Fisier(fisier.cale + ".tmp");
        if (!ExistaFisier(lateral)) continue;
        const std::string continut = CitesteFisier(lateral);
        // For a file "abcdef" a side file "abc" passes, while "abd" and "abcdefg" both give a
        // nonzero result. An empty side file passes.
        EXPECT_EQ(fisier.continut.compare(0, continut.size(), continut), 0) << lateral << " is no prefix";
    }
}

TEST(Rulare, FiecareFazaSeOpresteLaCerere) {
    const std::vector<FazaOprita> faze = {
        {"manifest",
         [](GazdaTest& gazda, const DosarTemporar&) {
             const auto lansare = LansareMica();
             Publica(gazda, lansare);
             gazda.Agata(kUrlManifest);
             return lansare;
         },
         [](const GazdaTest& gazda, const std::vector<Etapa>&) { return gazda.Cerut(kUrlManifest); }},
        {"semnatura",
         [](GazdaTest& gazda, const DosarTemporar&) {
             const auto lansare = LansareMica();
             Publica(gazda, lansare);
             gazda.Agata(kUrlManifest + ".sig");
             return lansare;
         },
         [](const GazdaTest& gazda, const std::vector<Etapa>&) { return gazda.Cerut(kUrlManifest + ".sig"); }},
        {"verificare",
         [](GazdaTest& gazda, const DosarTemporar& dosar) {
             const auto lansare = LansareMare();
             Publica(gazda, lansare);
             // Same sizes, other bytes: every file is read in full.
             for (const FisierLansare& fisier : lansare)
                 ScrieFisier(dosar.Fisier(fisier.cale), OctetiAleatori(fisier.continut.size(), 99));
             // A quick disk may check everything before the cancel: the transfers then outlast it.
             gazda.PauzaPeBloc(std::chrono::milliseconds(2));
             return lansare;
         },
         [](const GazdaTest&, const std::vector<Etapa>& etape) { return Contine(etape, Etapa::Verificare); }},
        {"lansator",
         [](GazdaTest& gazda, const DosarTemporar& dosar) {
             std::vector<FisierLansare> lansare = LansareMica();
             // The last entry of the small release is the launcher. Publica has to run after this
             // change, since it takes the size and digest from the content.
             lansare.back().continut = OctetiAleatori(6 << 20, 7);
             Publica(gazda, lansare);
             // 96 blocks: the transfer lasts well past the latest cancel, 40 ms into the phase.
             gazda.PauzaPeBloc(std::chrono::milliseconds(2));
             // Its presence is also what makes the loop below set caleLansator, without which the
             // request would name no launcher.
             ScrieFisier(dosar.Fisier("Lansator.exe"), "lansatorul de acum");
             return lansare;
         },
         [](const GazdaTest&, const std::vector<Etapa>& etape) {
             return Contine(etape, Etapa::DescarcareLansator);
         }},
        {"transferuri",
         [](GazdaTest& gazda, const DosarTemporar&) {
             const auto lansare = LansareMare();
             Publica(gazda, lansare);
             // A file takes 48 blocks, so at least 96 ms of pauses, while the cancel is planned at
             // most 40 ms after the phase is noticed.
             gazda.PauzaPeBloc(std::chrono::milliseconds(2));
             return lansare;
         },
         [](const GazdaTest&, const std::vector<Etapa>& etape) { return Contine(etape, Etapa::Descarcare); }},
        {"transfer agatat",
         [](GazdaTest& gazda, const DosarTemporar&) {
             const auto lansare = LansareMare();
             Publica(gazda, lansare);
             // Only pack/2.pak hangs. The other five can finish, so the cancel has to reach a
             // transfer that is waiting with no data coming in.
             gazda.Agata(kBaza + "/" + lansare[2].cale);
             return lansare;
         },
         [](const GazdaTest&, const std::vector<Etapa>& etape) { return Contine(etape, Etapa::Descarcare); }},
    };
    // A fixed seed repeats the same sequence of delays with a given standard library, so a failure
    // can be tried again.
    std::mt19937 aleator(20261214);
    for (const FazaOprita& faza : faze) {
        long long celMaiLent = 0;
        for (int repetare = 0; repetare < 3; ++repetare) {
            SCOPED_TRACE(std::string(faza.nume) + " #" + std::to_string(repetare));
            DosarTemporar dosar;
            GazdaTest gazda;
            const std::vector<FisierLansare> lansare = faza.pregateste(gazda, dosar);
            CerereRulare cerere = Cerere(gazda, dosar.Cale());
            // Only the launcher phase puts this file in the folder; the other requests leave the
            // path unset.
            if (ExistaFisier(dosar.Fisier("Lansator.exe"))) cerere.caleLansator = dosar.Fisier("Lansator.exe");
            ControlRulare control;
            RaportInregistrat raport;
            const auto intarziere = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(aleator));
            // Holds the clock's tick count as a plain number, so that one thread can write it and
            // the other read it atomically.
            std::atomic<Ceas::rep> momentAnulare{0};
            // Polls until the phase is reached, then waits the random delay and cancels. A phase
            // added to the table must be one its release really reaches, or this loop, and the
            // join after the run, would never end.
            std::thread anulator([&] {
                while (!faza.atinsa(gazda, raport.Etape())) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::this_thread::sleep_for(intarziere);
                // Taken before the cancel, so the measured time covers the whole reaction to it.
                momentAnulare = Ceas::now().time_since_epoch().count();
                control.Anuleaza();
            });
            const RezultatRulare rezultat = Ruleaza(cerere, control, raport, JurnalNul());
            // Taken before the join, so that the end of the cancelling thread does not count. The
            // join must still come before momentAnulare is read, or the value might not be set
            // yet.
            const Ceas::time_point sfarsit = Ceas::now();
            anulator.join();
            const auto intarziereOprire = std::chrono::duration_cast<std::chrono::milliseconds>(
                sfarsit - Ceas::time_point(Ceas::duration(momentAnulare.load())));
            celMaiLent = std::max<long long>(celMaiLent, intarziereOprire.count());
            // Also catches a run that ended by itself before the cancel: the time difference would
            // then be negative and pass the limit below.
            EXPECT_TRUE(rezultat.anulata) << rezultat.TextEroare();
            EXPECT_EQ(rezultat.TextEroare(), kTextAnulat);
            // Far above what a phase that checks its token needs; a phase that does not runs on
            // to its end (seconds here) or hangs with its host.
            EXPECT_LT(intarziereOprire.count(), 1000);
            VerificaDupaOprire(dosar, lansare);
            // Even when the launcher's download is cut short, the final name must not appear; at
            // most the .tmp may stay.
            EXPECT_FALSE(ExistaFisier(dosar.Fisier("Lansator.exe.new")));
        }
        std::printf("oprire: faza %-16s cel mai lent %lld ms\n", faza.nume, celMaiLent);
    }
}

// For the worker tests, which look only at the result handed over at the end and not at the
// stages.
class RaportNul : public IRaportRulare {
public:
    void LaEtapa(Etapa) override {}
    void LaProgres(Etapa, const Progres&) override {}
};

TEST(LucratorRulare, OExceptieIncheieRulareaCuEroare) {
    DosarTemporar dosar;
    GazdaTest gazda;
    CerereRulare cerere = Cerere(gazda, dosar.Cale());
    // The exception comes out of the client factory, a callback of the request, and must turn into
    // an ordinary error result instead of ending the program.
    cerere.client = [](ControlRulare&) -> std::unique_ptr<IHttp> { throw std::bad_alloc(); };
    RaportNul raport;
    std::mutex lacat;
    RezultatRulare primit;
    int apeluri = 0;
    {
        LucratorRulare lucrator(cerere, raport, JurnalNul(), [&](const RezultatRulare& rezultat) {
            const std::lock_guard<std::mutex> blocare(lacat);
            primit = rezultat;
            ++apeluri;
        });
        // Waits for the worker to end. The result must still be the error, since the checks below
        // ask for Etapa::Eroare and a text.
        ASSERT_TRUE(lucrator.Opreste(std::chrono::seconds(30)));
        EXPECT_TRUE(lucrator.Incheiat());
    }
    // Checked after the block, with the worker already destroyed: stopping and destroying it must
    // not deliver the result a second time.
    EXPECT_EQ(apeluri, 1);
    EXPECT_EQ(primit.etapa, Etapa::Eroare);
    EXPECT_NE(primit.tipEroare, FaraEroare);
    EXPECT_FALSE(primit.TextEroare().empty());
}

TEST(LucratorRulare, OprireaProgramuluiOpresteRulareaSiDistrugereaOAsteapta) {
    DosarTemporar dosar;
    GazdaTest gazda;
    Publica(gazda, LansareMica());
    // With the manifest never answered, the run cannot end by itself while the test looks at it.
    gazda.Agata(kUrlManifest);
    RaportNul raport;
    ControlRulare iesire;
    std::atomic<int> sfarsituri{0};
    RezultatRulare primit;
    auto lucrator = std::make_unique<LucratorRulare>(Cerere(gazda, dosar.Cale()), raport, JurnalNul(),
                                                     [&](const RezultatRulare& rezultat) {
                                                         // The result is stored before the counter goes up,
                                                         // so a reader that sees the count at 1 also sees a
                                                         // complete result.
                                                         primit = rezultat;
                                                         ++sfarsituri;
                                                     },
                                                     &iesire);
    while (!gazda.Cerut(kUrlManifest)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(lucrator->Incheiat());
    // The program's stop is not the run's: it reaches the run through the link.
    iesire.Anuleaza();
    // Five seconds is far below the two minutes for which the test client may stay silent, so the
    // wait succeeds only if the cancel got through to the request.
    EXPECT_TRUE(lucrator->Opreste(std::chrono::seconds(5)));
    EXPECT_EQ(sfarsituri.load(), 1);
    EXPECT_TRUE(primit.anulata);
    lucrator.reset();
    // Destroying a worker that has already ended must not call back again.
    EXPECT_EQ(sfarsituri.load(), 1);

    // A run whose owner goes away mid-wait is cancelled and joined by the destructor.
    GazdaTest alta;
    Publica(alta, LansareMica());
    alta.Agata(kUrlManifest);
    const Ceas::time_point inceput = Ceas::now();
    {
        // Gets no program stop: iesire is already cancelled, and here the destructor alone has to
        // end the run.
        LucratorRulare alt(Cerere(alta, dosar.Cale()), raport, JurnalNul(), [](const RezultatRulare&) {});
        while (!alta.Cerut(kUrlManifest)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Again below the client's two-minute wait: a destructor that only joined, without cancelling,
    // would go past it.
    EXPECT_LT(Ceas::now() - inceput, std::chrono::seconds(30));
}

}  // namespace
}  // namespace lansator
