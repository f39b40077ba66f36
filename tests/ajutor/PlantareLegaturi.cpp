/*
 * Checks what the engine does when a name it is about to write, or a folder on the way to it, is a
 * link leading outside the game folder. One function runs a table of single files, each with its
 * own way of writing and checking; the other links a whole folder and tries downloads and direct
 * opens through it. Both use a pair of temporary folders, one for the game and one for the
 * outside, and compare the engine's result, the disk's log and the outside content afterwards.
 */
#include "ajutor/PlantareLegaturi.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/HttpScriptat.h"
#include "ajutor/JurnalInregistrat.h"
#include "ajutor/OctetiAleatori.h"
#include "disc/CaiLocale.h"
#include "descarcare/Descarcare.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"
#include "sha256/Sha256.h"
#include "stare/StareLocala.h"

namespace lansator::teste {
namespace {

// One row of the table: what to plant and how to make the engine write over it. The loop in
// VerificaFisierelePlantate does the planting and the checks common to the rows.
struct Plantat {
    const char* nume;
    std::string numeFisier;  // relative to the game folder
    std::string prefix;      // what the outside file holds
    // Lets the engine write the file and checks what the launcher's files then hold.
    std::function<void(const std::string& radacina, bool stergibila)> scrie;
};

}  // namespace

// Each case gets fresh folders, so a link or file left by one cannot affect the next.
void VerificaFisierelePlantate(const FaceLegatura& leaga, bool stergibila, const std::string& fel) {
    const std::string corp = OctetiAleatori(300000, 777);
    IntrareStare inregistrare;
    inregistrare.sha256 = Sha256Text("x");
    inregistrare.octeti = 1;
    inregistrare.mtime = -5;
    // A journal line cut short, with no closing brace. It is the planted content and also the
    // start expected of the line written later.
    const std::string linieJurnal = "{\"cale\":\"a.bin\"";
    const std::vector<Plantat> cazuri = {
        {"fisierul lateral", "date/pachet.bin.tmp", corp.substr(0, 100000),
         [&](const std::string& radacina, bool refacut) {
             HttpScriptat http;
             http.Serveste("http://gazda/pachet.bin", corp);
             IntrareManifest intrare;
             intrare.cale = "date/pachet.bin";
             intrare.url = "http://gazda/pachet.bin";
             intrare.octeti = static_cast<std::int64_t>(corp.size());
             intrare.sha256 = Sha256Text(corp);
             StareLocala stare;
             const RezultatDescarcare rezultat =
                 IncearcaDescarcarea(teste::DiscSimplu(), http, intrare, radacina, stare, nullptr);
             // The refusal has to come before the network: no request is made and no final file
             // appears.
             if (!refacut) {
                 EXPECT_EQ(rezultat.cod, EroareDisc);
                 EXPECT_EQ(rezultat.Mesaj(), "legatura in dosarul jocului: date/pachet.bin.tmp");
                 EXPECT_TRUE(http.Cereri().empty());
                 EXPECT_FALSE(ExistaFisier(CaleLocala(radacina, "date/pachet.bin")));
                 return;
             }
             EXPECT_EQ(rezultat.cod, Reusit) << rezultat.Mesaj();
             // The planted 100000 bytes are a correct prefix, so resuming from them would ask from
             // 100000. A single request from 0 shows they were not used.
             EXPECT_EQ(http.DeLaCerute(), std::vector<long long>{0});
             EXPECT_FALSE(ExistaFisier(CaleLocala(radacina, "date/pachet.bin.tmp")));
             // Comparing inside EXPECT_TRUE keeps 300000 random bytes out of a failure message.
             EXPECT_TRUE(CitesteFisier(CaleLocala(radacina, "date/pachet.bin")) == corp);
         }},
        {"jurnalul starii", kNumeJurnalStare, linieJurnal,
         [&](const std::string& radacina, bool refacut) {
             DetaliuEroare eroare;
             const bool adaugat = AdaugaInJurnal(teste::DiscSimplu(), radacina, {{"a.bin", inregistrare}}, eroare);
             EXPECT_EQ(adaugat, refacut) << eroare;
             if (!refacut) return;
             StareLocala stare;
             IncarcaStare(teste::DiscSimplu(), radacina, stare);
             EXPECT_EQ(stare.fisiere.count("a.bin"), 1u);
             // The append read the planted file's last byte to start on a line of its own.
             std::string scris = CitesteFisier(CaleLocala(radacina, kNumeJurnalStare));
             // The journal may begin with a line break because the planted text did not end in
             // one, so leading breaks are dropped first. rfind with position 0 then tests the
             // start of the text alone.
             scris.erase(0, scris.find_first_not_of('\n'));
             EXPECT_EQ(scris.rfind(linieJurnal, 0), 0u) << scris;
         }},
        {"fisierul .tmp al unei salvari", "version.txt.tmp", "1.2",
         [&](const std::string& radacina, bool refacut) {
             std::string eroare;
             const bool scris =
                 ScrieFisierDurabil(teste::DiscSimplu(), CaleLocala(radacina, "version.txt"), "1.2.3", eroare);
             EXPECT_EQ(scris, refacut) << eroare;
             if (!refacut) return;
             EXPECT_FALSE(ExistaFisier(CaleLocala(radacina, "version.txt.tmp")));
             EXPECT_EQ(CitesteFisier(CaleLocala(radacina, "version.txt")), "1.2.3");
         }},
    };
    for (const Plantat& caz : cazuri) {
        SCOPED_TRACE(std::string(caz.nume) + ", " + fel);
        DosarTemporar joc;
        DosarTemporar afara;
        const std::string strain = afara.Fisier("strain.bin");
        ScrieFisier(strain, caz.prefix);
        // Creates the folder "date", which must exist before a link can be placed in it.
        ScrieFisier(joc.Fisier("date/altul"), "");
        if (!leaga(joc.Fisier(caz.numeFisier), strain)) continue;
        std::vector<std::string> evenimente;
        {
            // DiscSimplu is one object for the whole program. The inner scope detaches this log
            // before the next case, and the events are copied out while it still exists.
            const JurnalDiscInregistrat jurnal(DiscSimplu());
            caz.scrie(joc.Cale(), stergibila);
            evenimente = jurnal.Evenimente();
        }
        // Holds for both outcomes: whether the name was removed or the write refused, the outside
        // file keeps its bytes.
        EXPECT_TRUE(CitesteFisier(strain) == caz.prefix);
        // ASSERT leaves the function on a mismatch, so evenimente[0] is not read from an empty
        // list.
        ASSERT_EQ(evenimente.size(), 1u);
        EXPECT_EQ(evenimente[0], "legatura in locul fisierului " + CaleLocala(joc.Cale(), caz.numeFisier) +
                                     (stergibila ? ": am sters numele" : ": nu o pot sterge fara sa sterg tinta ei"));
    }
}

// Tries the guarded disk first and the plain one last, through the same link, host and state.
void VerificaDosarulLegat(const FaceLegatura& leaga) {
    const std::string corp = OctetiAleatori(5000, 778);
    HttpScriptat http;
    http.Serveste("http://gazda/a.bin", corp);
    const auto intrare = [&](const std::string& cale) {
        IntrareManifest rezultat;
        rezultat.cale = cale;
        rezultat.url = "http://gazda/a.bin";
        rezultat.octeti = static_cast<std::int64_t>(corp.size());
        rezultat.sha256 = Sha256Text(corp);
        return rezultat;
    };
    DosarTemporar joc;
    DosarTemporar afara;
    // An existing outside file, for the append attempt further down.
    ScrieFisier(afara.Fisier("pus.txt"), "");
    if (!leaga(joc.Fisier("sub"), afara.Cale())) return;
    StareLocala stare;
    {
        Disc protectie(joc.Cale());
        // Declared after protectie, so it is destroyed first and detaches its log while the disk
        // still exists.
        const JurnalDiscInregistrat jurnal(protectie);
        // The first path lies directly in the linked folder; the second would also need a new
        // folder made beyond it.
        for (const char* cale : {"sub/a.bin", "sub/nou/b.bin"}) {
            const RezultatDescarcare rezultat =
                IncearcaDescarcarea(protectie, http, intrare(cale), joc.Cale(), stare, nullptr);
            EXPECT_EQ(rezultat.cod, EroareDisc) << cale;
            // Matches the start of the message and leaves the reason after the colon open.
            EXPECT_EQ(rezultat.Mesaj().rfind(std::string("nu pot crea directorul pentru ") + cale + ": ", 0), 0u)
                << rezultat.Mesaj();
        }
        // A link among the folders that is already there when the file is opened.
        errno = 0;
        // "wb" would create a new outside file, while "ab" below would open one that exists.
        EXPECT_FALSE(protectie.Deschide(joc.Fisier("sub/c.bin.tmp"), "wb"));
        // ELOOP sets a refusal because of the link apart from a failure such as a missing folder.
        EXPECT_EQ(errno, ELOOP);
        EXPECT_FALSE(protectie.Deschide(joc.Fisier("sub/pus.txt"), "ab"));
        // One event for each refusal: two downloads and two opens.
        EXPECT_EQ(jurnal.Evenimente().size(), 4u);
    }
    EXPECT_TRUE(http.Cereri().empty());
    EXPECT_FALSE(ExistaFisier(afara.Fisier("a.bin")));
    EXPECT_FALSE(ExistaFisier(afara.Fisier("nou")));
    EXPECT_FALSE(ExistaFisier(afara.Fisier("c.bin.tmp")));
    EXPECT_EQ(CitesteFisier(afara.Fisier("pus.txt")), "");
    EXPECT_TRUE(stare.fisiere.empty());

    // Has to stay last: it makes a request and creates "nou" outside, both of which the checks
    // above require to be absent.
    const RezultatDescarcare rezultat =
        IncearcaDescarcarea(teste::DiscSimplu(), http, intrare("sub/nou/b.bin"), joc.Cale(), stare, nullptr);
    EXPECT_EQ(rezultat.cod, Reusit) << rezultat.Mesaj();
    EXPECT_TRUE(CitesteFisier(afara.Fisier("nou/b.bin")) == corp);
}

}  // namespace lansator::teste
