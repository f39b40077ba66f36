/*
 * Checks the download that rebuilds a new release of a file from the old copy on disk and the byte
 * ranges that differ, guided by a block map served beside the file. Banc prepares the disk, the
 * manifest entry and a scripted HTTP host; IncearcaDescarcareaPeBlocuri does the work; the tests
 * then compare the target byte for byte and read the recorded requests, the report and the
 * progress. New bytes gather in a .tmp side file that replaces the target at the end, which is
 * what the tests on resuming, cancelling and flushing rely on. Contents come from fixed seeds, so
 * a failure can be repeated.
 */
#include "blocuri/DescarcarePeBlocuri.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/HttpScriptat.h"
#include "ajutor/JurnalInregistrat.h"
#include "ajutor/OctetiAleatori.h"
#include "blocuri/HartaBlocuri.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "sha256/Sha256.h"
#include "sincronizare/Sincronizare.h"

namespace lansator {
namespace {

using teste::RaspunsScriptat;

// 4 MiB, the room of sixteen chunks of the largest size, 262144 bytes.
constexpr std::size_t kMarime = 4 * 1048576;
const std::string kUrl = "http://h/date/pack/mare.bin";
const std::string kUrlHarta = "http://h/date/blocuri/mare.map";

// The map is computed from a file on disk, so the content passes through a temporary folder that
// goes away on return. The result is the serialized text, ready to be served by the host.
std::string TextHarta(const std::string& continut) {
    teste::DosarTemporar dosar;
    teste::ScrieFisier(dosar.Fisier("f"), continut);
    HartaBlocuri harta;
    // EXPECT and not ASSERT, because a fatal assertion can be used only in a function that returns
    // void.
    EXPECT_TRUE(HartaFisierului(teste::DiscSimplu(), dosar.Fisier("f"), ParametriBlocuri(), harta));
    return SerializeazaHarta(harta);
}

// Release 1 on disk, release 2 on the host with its map.
class Banc {
public:
    // Both digests are taken from the bytes given here, even when harta is no map at all. Such a
    // map passes the digest check and is refused at a later one, which is what some tests want.
    // The old file is only written to disk, not entered in stare.
    Banc(const std::string& vechi, const std::string& nou, const std::string& harta) : nou_(nou) {
        teste::ScrieFisier(Tinta(), vechi);
        intrare.cale = "pack/mare.bin";
        intrare.url = kUrl;
        intrare.octeti = static_cast<std::int64_t>(nou.size());
        intrare.sha256 = Sha256Text(nou);
        intrare.urlHarta = kUrlHarta;
        intrare.sha256Harta = Sha256Text(harta);
        http.Serveste(kUrl, nou);
        http.Serveste(kUrlHarta, harta);
    }

    std::string Tinta() const { return dosar.Fisier("pack/mare.bin"); }

    RezultatDescarcare Descarca() {
        // No real total is -1, so the first report is only stored and not compared with one from
        // an earlier call.
        ultimulProgres = {-1, -1};
        return IncearcaDescarcareaPeBlocuri(
            teste::DiscSimplu(), http, intrare, dosar.Cale(), stare,
            [this](long long facuti, long long total) {
                // Within one kind of transfer; a fallback to a whole download starts again.
                if (total == ultimulProgres.second) {
                    EXPECT_GE(facuti, ultimulProgres.first);
                }
                ultimulProgres = {facuti, total};
            },
            raport, [](int) { return true; });
    }

    // Bytes of the file asked for by ranges, and requests of the file of any kind.
    long long OctetiInterval() const {
        // panaLa is the position just past the range, so a request from 100 to 300 counts 200
        // bytes. A request for the whole file has -1 there and is left out, as are requests for
        // the map.
        long long octeti = 0;
        for (const teste::Cerere& cerere : http.Cereri())
            if (cerere.url == kUrl && cerere.panaLa >= 0) octeti += cerere.panaLa - cerere.deLa;
        return octeti;
    }
    std::vector<teste::Cerere> CereriFisier() const {
        std::vector<teste::Cerere> cereri;
        for (const teste::Cerere& cerere : http.Cereri())
            if (cerere.url == kUrl) cereri.push_back(cerere);
        return cereri;
    }

    // Public so that a test can script the host or spoil the entry after construction and before
    // the download.
    teste::DosarTemporar dosar;
    teste::HttpScriptat http;
    IntrareManifest intrare;
    StareLocala stare;
    RaportBlocuri raport;
    std::pair<long long, long long> ultimulProgres;

private:
    std::string nou_;
};

// A new release made from the old copy, with the most bytes its ranges may add up to.
struct Modificare {
    const char* nume;
    std::string nou;
    long long maximDescarcat;  // -1: nothing reusable, a whole download
};

// Four releases, from lightly changed to unrelated. The inserted 256 KiB move each old byte 262144
// places on, so the old chunks can be reused only if they are found by content and not by
// position.
std::vector<Modificare> Modificari(const std::string& vechi) {
    std::string imprastiat = vechi;
    // The changes start 209715 bytes apart, the last at 3985362, so they neither overlap nor pass
    // the end. Replacing 4096 bytes with as many keeps the size at kMarime, which other tests
    // count on.
    for (std::size_t i = 0; i < 20; ++i) {
        const std::string schimbat = teste::OctetiAleatori(4096, 100 + static_cast<std::uint32_t>(i));
        imprastiat.replace(i * (kMarime / 20) + 777, 4096, schimbat);
    }
    std::string coada = vechi;
    // The rewritten part has one border with the old content. Besides its 419430 bytes, at most
    // one chunk lying across that border may be fetched, hence the limit of 681574.
    coada.replace(kMarime - kMarime / 10, kMarime / 10, teste::OctetiAleatori(kMarime / 10, 7));
    // The small-size counterparts of the benchmark's goals: a changed chunk costs at most
    // two chunks of the maximum size around it.
    return {
        {"20 schimbari de 4 KiB", imprastiat, 20 * 2 * 262144},
        {"256 KiB inserati la inceput", teste::OctetiAleatori(262144, 8) + vechi, 262144 + 2 * 262144},
        {"ultimii 10% rescrisi", coada, static_cast<long long>(kMarime / 10) + 262144},
        {"nimic refolosibil", teste::OctetiAleatori(kMarime, 9), -1},
    };
}

TEST(DescarcarePeBlocuri, CelePatruCazuriSeTerminaIdentic) {
    const std::string vechi = teste::OctetiAleatori(kMarime, 1);
    for (const Modificare& caz : Modificari(vechi)) {
        Banc banc(vechi, caz.nou, TextHarta(caz.nou));
        const RezultatDescarcare rezultat = banc.Descarca();
        ASSERT_EQ(rezultat.cod, Reusit) << caz.nume << ": " << rezultat.Mesaj();
        // Compared inside EXPECT_TRUE so that a failure does not print megabytes of random bytes.
        EXPECT_TRUE(teste::CitesteFisier(banc.Tinta()) == caz.nou) << caz.nume;
        EXPECT_FALSE(teste::ExistaFisier(banc.Tinta() + ".tmp")) << caz.nume;
        EXPECT_EQ(banc.stare.fisiere.at("pack/mare.bin").sha256, Sha256Text(caz.nou)) << caz.nume;
        // With nothing to reuse, one plain request must bring the file. The counts below are about
        // ranges and do not apply, so the case ends here.
        if (caz.maximDescarcat < 0) {
            EXPECT_FALSE(banc.raport.asamblat) << caz.nume;
            EXPECT_EQ(banc.raport.motiv, "prea putin de refolosit") << caz.nume;
            // ASSERT, because the next check reads element 0.
            ASSERT_EQ(banc.CereriFisier().size(), 1u) << caz.nume;
            EXPECT_EQ(banc.CereriFisier()[0].panaLa, -1) << caz.nume;
            continue;
        }
        EXPECT_TRUE(banc.raport.asamblat) << caz.nume << ": " << banc.raport.motiv;
        EXPECT_LE(banc.OctetiInterval(), caz.maximDescarcat) << caz.nume;
        // Each byte of the new file is either reused or fetched, once. A range asked for twice
        // would push the sum above the file's size.
        EXPECT_EQ(banc.raport.refolositi + banc.OctetiInterval(), static_cast<long long>(caz.nou.size())) << caz.nume;
        // The report counts requests for the file only; the one for the map is not among them.
        EXPECT_EQ(banc.raport.cereri, static_cast<long long>(banc.CereriFisier().size())) << caz.nume;
        for (const teste::Cerere& cerere : banc.CereriFisier()) EXPECT_GE(cerere.panaLa, 0) << caz.nume;
        // Progress counts the bytes to download, and ends with all of them.
        EXPECT_EQ(banc.ultimulProgres.first, banc.OctetiInterval()) << caz.nume;
        EXPECT_EQ(banc.ultimulProgres.second, banc.OctetiInterval()) << caz.nume;
    }
}

// A kill leaves a prefix of the new file in the side file, at any point of a copied or a
// fetched run: the next run goes on from there without asking again for what it has.
TEST(DescarcarePeBlocuri, ReluareaDupaOprireLaPuncteAleatoare) {
    const std::string vechi = teste::OctetiAleatori(kMarime, 1);
    const Modificare caz = Modificari(vechi)[0];
    const std::string harta = TextHarta(caz.nou);
    // The fixed seed gives the same cut points on each run, so a failing prefix comes back.
    std::mt19937 aleator(42);
    for (int tura = 0; tura < 8; ++tura) {
        // The first round has an empty side file. The others cut anywhere below kMarime, with no
        // regard to chunk borders, so a cut can fall in the middle of a chunk and the side file is
        // never complete.
        const std::size_t prefix = tura == 0 ? 0 : aleator() % kMarime;
        Banc banc(vechi, caz.nou, harta);
        teste::ScrieFisier(banc.Tinta() + ".tmp", caz.nou.substr(0, prefix));
        const RezultatDescarcare rezultat = banc.Descarca();
        ASSERT_EQ(rezultat.cod, Reusit) << prefix << ": " << rezultat.Mesaj();
        EXPECT_TRUE(teste::CitesteFisier(banc.Tinta()) == caz.nou) << prefix;
        EXPECT_TRUE(banc.raport.asamblat) << prefix;
        // With a prefix of 1000000 bytes, a request starting at 999999 would fail here: it would
        // fetch a byte already on disk.
        for (const teste::Cerere& cerere : banc.CereriFisier())
            EXPECT_GE(cerere.deLa, static_cast<long long>(prefix)) << prefix;
    }
}

// Every way the map can fail leaves the plain download, which still ends byte-identical.
TEST(DescarcarePeBlocuri, HartaRefuzataDuceLaDescarcareIntreaga) {
    const std::string vechi = teste::OctetiAleatori(kMarime, 1);
    const std::string nou = Modificari(vechi)[0].nou;
    const std::string harta = TextHarta(nou);
    // A well-formed map, but of the old content. Both releases have 4194304 bytes, so comparing
    // sizes would not reveal that it describes another file.
    const std::string altaHarta = TextHarta(vechi);
    struct Caz {
        const char* nume;
        std::string servita;        // the map's bytes on the host
        std::string digestDeclarat;  // "" for the digest of the bytes served
        std::string motiv;
    };
    // The cases fail at successive checks: the map's digest, then its format, then whether it
    // belongs to this file.
    const std::vector<Caz> cazuri = {
        {"digest gresit", harta, Sha256Text(altaHarta), "sha256 gresit la harta de blocuri"},
        {"harta trunchiata", harta.substr(0, harta.size() - 7), "", "harta de blocuri invalida: "},
        {"harta altui fisier", altaHarta, "", "harta de blocuri descrie alt fisier"},
    };
    for (const Caz& caz : cazuri) {
        Banc banc(vechi, nou, caz.servita);
        // Banc has already declared the digest of the bytes served, so only the first case is
        // stopped at the digest; the other two get past it.
        if (!caz.digestDeclarat.empty()) banc.intrare.sha256Harta = caz.digestDeclarat;
        const RezultatDescarcare rezultat = banc.Descarca();
        ASSERT_EQ(rezultat.cod, Reusit) << caz.nume << ": " << rezultat.Mesaj();
        EXPECT_TRUE(teste::CitesteFisier(banc.Tinta()) == nou) << caz.nume;
        EXPECT_FALSE(banc.raport.asamblat) << caz.nume;
        // rfind with position 0 tests for a prefix. The reason for an invalid map goes on after
        // the colon with a detail that is not fixed here.
        EXPECT_EQ(banc.raport.motiv.rfind(caz.motiv, 0), 0u) << caz.nume << ": " << banc.raport.motiv;
        ASSERT_EQ(banc.CereriFisier().size(), 1u) << caz.nume;
        EXPECT_EQ(banc.CereriFisier()[0].panaLa, -1) << caz.nume;
        // The last total is the full size, since nothing was reused.
        EXPECT_EQ(banc.ultimulProgres.second, static_cast<long long>(nou.size())) << caz.nume;
    }
}

// What the host or the disk does to an assembly: the file still ends byte-identical.
TEST(DescarcarePeBlocuri, AbaterileGazdeiSeTerminaIdentic) {
    const std::string vechi = teste::OctetiAleatori(kMarime, 1);
    const std::string nou = Modificari(vechi)[0].nou;
    const std::string harta = TextHarta(nou);
    struct Caz {
        const char* nume;
        std::vector<RaspunsScriptat> raspunsuri;  // for the first requests of the file
        bool asamblat;
    };
    // The status is the right one for a range but the bytes are not the file's, so only a check of
    // the content can notice it.
    RaspunsScriptat gresit;
    gresit.cod = 206;
    gresit.corp = std::string(kMarime, 'x');
    RaspunsScriptat indisponibil;
    indisponibil.cod = 503;
    // The connection breaks after 1000 bytes of an otherwise normal answer.
    RaspunsScriptat rupt;
    rupt.cod = 206;
    rupt.rupeDupa = 1000;
    // The flag says whether the assembly survives. An ignored range or one broken connection is
    // overcome; wrong bytes or three 503 answers in a row end the assembly, and the file then
    // comes from a whole download.
    const std::vector<Caz> cazuri = {
        {"gazda ignora intervalele", {RaspunsScriptat{}}, true},
        {"o conexiune rupta", {rupt}, true},
        {"octeti gresiti intr-un interval", {gresit}, false},
        {"HTTP 503 de trei ori", {indisponibil, indisponibil, indisponibil}, false},
    };
    for (const Caz& caz : cazuri) {
        Banc banc(vechi, nou, harta);
        // The scripted answers are used up by the first requests for the file. Later ones get the
        // content given to Serveste, which lets the fallback succeed.
        banc.http.Programeaza(kUrl, caz.raspunsuri);
        const RezultatDescarcare rezultat = banc.Descarca();
        ASSERT_EQ(rezultat.cod, Reusit) << caz.nume << ": " << rezultat.Mesaj();
        EXPECT_TRUE(teste::CitesteFisier(banc.Tinta()) == nou) << caz.nume;
        EXPECT_EQ(banc.raport.asamblat, caz.asamblat) << caz.nume << ": " << banc.raport.motiv;
    }
}

TEST(DescarcarePeBlocuri, FaraHartaSauFaraCopieVecheDescarcaIntreg) {
    const std::string vechi = teste::OctetiAleatori(kMarime, 1);
    const std::string nou = Modificari(vechi)[0].nou;
    const std::string harta = TextHarta(nou);
    for (const bool cuHarta : {false, true}) {
        Banc banc(vechi, nou, harta);
        if (cuHarta) {
            // Leaves the old file in place but with no bytes, which has to count as having no old
            // copy.
            teste::ScrieFisier(banc.Tinta(), "");
        } else {
            banc.intrare.urlHarta.clear();
        }
        ASSERT_EQ(banc.Descarca().cod, Reusit);
        EXPECT_TRUE(teste::CitesteFisier(banc.Tinta()) == nou);
        EXPECT_FALSE(banc.raport.asamblat);
        // Without a map a whole download is the ordinary way and gives no reason. With a map, the
        // report names what was missing.
        EXPECT_EQ(banc.raport.motiv, cuHarta ? "nicio copie veche" : "");
        ASSERT_EQ(banc.http.Cereri().size(), 1u);  // not even the map
        EXPECT_EQ(banc.http.Cereri()[0].url, kUrl);
    }
}

// Records which side files were flushed, and whether each rename came after its flush.
class DiscOrdine : public Disc {
public:
    // The overrides note the path and then pass the call on to Disc, so the files really change.
    // Both the version by path and the one by open file are covered, since a flush may come
    // through either.
    bool GolesteCale(const std::string& cale, int& codSistem) override {
        golite.insert(cale);
        return Disc::GolesteCale(cale, codSistem);
    }
    bool GolesteDeschis(std::FILE* fisier, const std::string& cale, int& codSistem) override {
        golite.insert(cale);
        return Disc::GolesteDeschis(fisier, cale, codSistem);
    }
    bool Redenumeste(const std::string& din, const std::string& in, std::error_code& eroare) override {
        // Checked at the moment of the rename; a comparison after the run could not tell which of
        // the two came first.
        if (golite.count(din) == 0) redenumiteNegolite.push_back(din);
        return Disc::Redenumeste(din, in, eroare);
    }
    bool RedenumesteDeschis(std::FILE* fisier, const std::string& din, const std::string& in,
                            std::error_code& eroare) override {
        if (golite.count(din) == 0) redenumiteNegolite.push_back(din);
        return Disc::RedenumesteDeschis(fisier, din, in, eroare);
    }

    std::set<std::string> golite;
    std::vector<std::string> redenumiteNegolite;
};

// Within a run the assembled file is placed like any finished file (flushed, then renamed, then
// recorded), the log says how many bytes the old copy gave, and progress counts only the bytes
// fetched: the total shrinks by what is reused and is reached at the end.
TEST(DescarcarePeBlocuri, InRulareFisierulAsamblatEPusInLotSiJurnalizat) {
    const std::string vechi = teste::OctetiAleatori(kMarime, 1);
    const std::string nou = Modificari(vechi)[0].nou;
    Banc banc(vechi, nou, TextHarta(nou));
    // A second file with no map and no old copy, downloaded whole, so the totals below mix both
    // kinds of transfer: 4195304 bytes planned in all.
    IntrareManifest mic;
    mic.cale = "mic.bin";
    mic.url = "http://h/date/mic.bin";
    mic.octeti = 1000;
    mic.sha256 = Sha256Text(std::string(1000, 'm'));
    banc.http.Serveste(mic.url, std::string(1000, 'm'));
    Plan plan;
    plan.fisiere = {banc.intrare, mic};
    plan.octetiTotal = banc.intrare.octeti + mic.octeti;
    DiscOrdine disc;
    teste::JurnalInregistrat jurnal;
    Progres ultim;
    OptiuniTransfer optiuni;
    // The run gets its client from the bench's scripted host, so its requests are still counted by
    // OctetiInterval.
    optiuni.client = [&banc] { return banc.http.Client(); };
    optiuni.transferuri = 1;
    const RezultatSincronizare rezultat = Sincronizeaza(
        disc, optiuni, banc.dosar.Cale(), "2", plan, banc.stare, true, [&](const Progres& p) { ultim = p; }, nullptr,
        jurnal);

    ASSERT_TRUE(rezultat.reusit) << rezultat.Mesaj();
    EXPECT_TRUE(teste::CitesteFisier(banc.Tinta()) == nou);
    EXPECT_EQ(rezultat.fisiereDescarcate, 2);
    EXPECT_EQ(disc.golite.count(banc.Tinta() + ".tmp"), 1u);
    EXPECT_TRUE(disc.redenumiteNegolite.empty());
    // Loaded afresh from the folder: banc.stare would show only what is in memory, not that the
    // record was saved.
    StareLocala peDisc;
    IncarcaStare(disc, banc.dosar.Cale(), peDisc);
    EXPECT_EQ(peDisc.fisiere.at("pack/mare.bin").sha256, Sha256Text(nou));

    // Leaves out mic.bin, whose URL is another. If 300000 bytes were fetched by ranges, 3894304
    // were reused and the final total is 301000: the ranges and the 1000 bytes of mic.bin.
    const long long descarcati = banc.OctetiInterval();
    EXPECT_EQ(rezultat.octetiRefolositi, static_cast<long long>(nou.size()) - descarcati);
    EXPECT_EQ(ultim.octetiRefolositi, rezultat.octetiRefolositi);
    EXPECT_EQ(ultim.octetiTotal, plan.octetiTotal - rezultat.octetiRefolositi);
    EXPECT_EQ(ultim.octetiFacuti, ultim.octetiTotal);
    // Stops after "in ", so the rest of the log line is not compared.
    const std::string linie = "pack/mare.bin: asamblat din copia veche, " + std::to_string(rezultat.octetiRefolositi) +
                              " octeti refolositi, " + std::to_string(descarcati) + " descarcati in ";
    const std::vector<std::string> evenimente = jurnal.Evenimente();
    EXPECT_EQ(std::count_if(evenimente.begin(), evenimente.end(),
                            [&](const std::string& e) { return e.rfind(linie, 0) == 0; }),
              1)
        << linie;
}

// A file with a map downloaded whole says why in the log.
TEST(DescarcarePeBlocuri, DescarcareaIntreagaSpuneDeCe) {
    const std::string vechi = teste::OctetiAleatori(kMarime, 1);
    const std::string nou = Modificari(vechi)[0].nou;
    // The digest matches this text, so it is refused only when it is read as a map.
    Banc banc(vechi, nou, "nu e o harta");
    teste::JurnalInregistrat jurnal;
    // This form takes the placing step as a callback. The open side file is handed over by move,
    // first to the callback and from there to PuneInLoc.
    const RezultatDescarcare rezultat = IncearcaDescarcareaPeBlocuri(
        teste::DiscSimplu(), banc.http, banc.intrare, banc.dosar.Cale(), nullptr, [](int) { return true; }, nullptr,
        [&](const IntrareManifest& intrare, const std::string& tinta, const std::string& lateral, Fisier deschis) {
            return PuneInLoc(teste::DiscSimplu(), intrare, tinta, lateral, banc.stare, std::move(deschis));
        },
        banc.raport, jurnal);
    ASSERT_EQ(rezultat.cod, Reusit) << rezultat.Mesaj();
    EXPECT_TRUE(teste::CitesteFisier(banc.Tinta()) == nou);
    const std::vector<std::string> evenimente = jurnal.Evenimente();
    ASSERT_FALSE(evenimente.empty());
    // The first event must be the reason. Only its beginning is compared, as the detail after the
    // colon belongs to the map's reader.
    EXPECT_EQ(evenimente[0].rfind("pack/mare.bin: descarc fisierul intreg -- harta de blocuri invalida: ", 0), 0u)
        << evenimente[0];
}

// A run cancelled during an assembly stops there: no whole download is started after it, and
// the side file keeps its prefix for the next run.
TEST(DescarcarePeBlocuri, AnulareaInAsamblareNuPornesteDescarcareaIntreaga) {
    const std::string vechi = teste::OctetiAleatori(kMarime, 1);
    const std::string nou = Modificari(vechi)[0].nou;
    Banc banc(vechi, nou, TextHarta(nou));
    RaspunsScriptat rupt;
    rupt.cod = 206;
    rupt.rupeDupa = 1000;
    // The break after 1000 bytes brings the download to the point where it must decide whether to
    // go on.
    banc.http.Programeaza(kUrl, {rupt});
    teste::JurnalInregistrat jurnal;
    int puse = 0;
    // The callback that takes an int returns true elsewhere in these tests. Here it returns false,
    // which means the run was cancelled: neither another try nor the fallback may follow.
    const RezultatDescarcare rezultat = IncearcaDescarcareaPeBlocuri(
        teste::DiscSimplu(), banc.http, banc.intrare, banc.dosar.Cale(), nullptr, [](int) { return false; }, nullptr,
        [&](const IntrareManifest&, const std::string&, const std::string&, Fisier) {
            ++puse;
            return RezultatDescarcare();
        },
        banc.raport, jurnal);
    EXPECT_EQ(rezultat.cod, EroareTransfer);
    // The placing step is what replaces the target, so with no call to it the old copy must still
    // be whole, as checked below.
    EXPECT_EQ(puse, 0);
    // A request with panaLa of -1 would be the whole download that must not start.
    for (const teste::Cerere& cerere : banc.CereriFisier()) EXPECT_GE(cerere.panaLa, 0);
    const std::string lateral = teste::CitesteFisier(banc.Tinta() + ".tmp");
    // The side file must hold something, and exactly the start of the new file; a gap or foreign
    // bytes would spoil the resumption.
    EXPECT_GT(lateral.size(), 0u);
    EXPECT_TRUE(lateral == nou.substr(0, lateral.size()));
    EXPECT_TRUE(teste::CitesteFisier(banc.Tinta()) == vechi);
    for (const std::string& eveniment : jurnal.Evenimente())
        EXPECT_EQ(eveniment.find("descarc fisierul intreg"), std::string::npos) << eveniment;
}

}  // namespace
}  // namespace lansator
