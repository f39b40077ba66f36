/*
 * Checks how a refused file replacement is read into a cause, and what a download then does about
 * it. Table tests give CitesteRefuzul a failure code with a probe, and TextFolosit a list of
 * program names. The last test runs IncearcaDescarcarea over scripted HTTP on a disk that refuses
 * changes to one target path, then compares the result, the file's content, the read-only mark and
 * the log. That disk keeps the mark in memory and the download may change it, so each case builds
 * its own.
 */
#include "disc/RefuzInlocuire.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "ajutor/DosarTemporar.h"
#include "ajutor/HttpScriptat.h"
#include "ajutor/IntrareServita.h"
#include "ajutor/JurnalInregistrat.h"
#include "comun/DetaliuEroare.h"
#include "disc/CaiLocale.h"
#include "descarcare/Descarcare.h"
#include "disc/Disc.h"
#include "sha256/Sha256.h"
#include "stare/StareLocala.h"

namespace lansator {
namespace {

// A cauzaDeschiderii of 0 stands for an opening that succeeded; an empty programe means no holder
// could be named.
ProbaInlocuire Proba(bool doarCitire, int cauzaDeschiderii, std::vector<std::string> programe = {}) {
    ProbaInlocuire proba;
    proba.doarCitire = doarCitire;
    proba.cauzaDeschiderii = cauzaDeschiderii;
    proba.programe = std::move(programe);
    return proba;
}

TEST(CitesteRefuzul, TabelDeCazuri) {
    struct Caz {
        const char* nume;
        int cauzaEsecului;
        ProbaInlocuire proba;
        CauzaRefuzului asteptat;
    };
    // In these rows the failure code counts first: EBUSY gives Folosit even with an empty probe,
    // and ENOSPC gives Refuzat although its probe has a mark, a busy opening and a name. Under
    // EACCES the probe decides: the mark wins, then a name or EBUSY means Folosit, and what
    // remains is Refuzat.
    const std::vector<Caz> cazuri = {
        {"tinut fara partajarea stergerii", EBUSY, Proba(false, 0), CauzaRefuzului::Folosit},
        {"doar-citire", EACCES, Proba(true, EACCES), CauzaRefuzului::DoarCitire},
        // Read-only and running: the mark goes first; the next try then names the program.
        {"doar-citire si pornit", EACCES, Proba(true, EBUSY, {"config.exe"}), CauzaRefuzului::DoarCitire},
        {"program pornit, numit", EACCES, Proba(false, EBUSY, {"config.exe"}), CauzaRefuzului::Folosit},
        {"numit, deschiderea merge", EACCES, Proba(false, 0, {"config.exe"}), CauzaRefuzului::Folosit},
        {"program pornit, nenumit", EACCES, Proba(false, EBUSY), CauzaRefuzului::Folosit},
        {"refuz real", EACCES, Proba(false, EACCES), CauzaRefuzului::Refuzat},
        {"refuz doar al inlocuirii", EACCES, Proba(false, 0), CauzaRefuzului::Refuzat},
        {"disc plin", ENOSPC, Proba(true, EBUSY, {"config.exe"}), CauzaRefuzului::Refuzat},
        {"lipseste", ENOENT, Proba(false, ENOENT), CauzaRefuzului::Refuzat},
    };
    for (const Caz& caz : cazuri) EXPECT_EQ(CitesteRefuzul(caz.cauzaEsecului, caz.proba), caz.asteptat) << caz.nume;
}

TEST(TextFolosit, NumesteProgramele) {
    EXPECT_EQ(TextFolosit({}), "folosit de alt program");
    EXPECT_EQ(TextFolosit({"config.exe"}), "folosit de config.exe");
    EXPECT_EQ(TextFolosit({"config.exe", "Tavorin2.exe"}), "folosit de config.exe, Tavorin2.exe");
    EXPECT_EQ(DetaliuFolosit({}), Detaliu(CodDetaliu::FolositDeAltProgram));
    // The names travel as one argument, already joined with a comma and a space.
    EXPECT_EQ(DetaliuFolosit({"config.exe", "Tavorin2.exe"}),
              Detaliu(CodDetaliu::FolositDe, {"config.exe, Tavorin2.exe"}));
}

// Windows as the launcher meets it, which neither Wine nor root on Linux shows: a read-only
// target, and one another program runs, both refuse their replacement as "access denied".
class DiscCaWindows : public Disc {
public:
    DiscCaWindows(std::string tinta, bool doarCitire, bool folosit, ProbaInlocuire proba)
        : tinta_(std::move(tinta)), doarCitire_(doarCitire), folosit_(folosit), proba_(std::move(proba)) {}

    bool DoarCitire(const std::string& cale) override { return cale == tinta_ && doarCitire_; }
    // Changes only the remembered mark, never the real file; for other paths it reports success
    // and does nothing.
    bool SeteazaDoarCitire(const std::string& cale, bool doarCitire) override {
        if (cale == tinta_) doarCitire_ = doarCitire;
        return true;
    }
    // The mark in the prepared probe is overwritten with the current one, so a case may pass false
    // there and still be probed as read-only. After the mark is cleared, a new probe shows it
    // gone.
    ProbaInlocuire ProbeazaTinta(const std::string& cale) override {
        ProbaInlocuire proba = proba_;
        proba.doarCitire = DoarCitire(cale);
        return proba;
    }
    // The destination decides the refusal, and a refused call never reaches the real disk, so both
    // files stay as they were.
    bool RedenumesteDeschis(std::FILE* fisier, const std::string& din, const std::string& in,
                            std::error_code& eroare) override {
        return !Refuza(in, eroare) && Disc::RedenumesteDeschis(fisier, din, in, eroare);
    }
    bool Redenumeste(const std::string& din, const std::string& in, std::error_code& eroare) override {
        return !Refuza(in, eroare) && Disc::Redenumeste(din, in, eroare);
    }
    bool Sterge(const std::string& cale, std::error_code& eroare) override {
        return !Refuza(cale, eroare) && Disc::Sterge(cale, eroare);
    }

    bool doarCitireAcum() const { return doarCitire_; }

private:
    // Gives the same permission_denied for a marked target and for one in use, so the error alone
    // can't tell them apart. Clearing the mark lifts the first refusal, while folosit_ never
    // changes and keeps refusing. eroare is written only on a refusal.
    bool Refuza(const std::string& cale, std::error_code& eroare) const {
        if (cale != tinta_ || (!doarCitire_ && !folosit_)) return false;
        eroare = std::make_error_code(std::errc::permission_denied);
        return true;
    }

    std::string tinta_;
    bool doarCitire_;
    bool folosit_;
    ProbaInlocuire proba_;
};

TEST(PuneInLoc, InlocuireaRefuzataEsteCititaInainteDeOriceElevare) {
    struct Caz {
        const char* nume;
        bool doarCitire;
        // Makes the disk refuse for good. The genuine refusal sets it too: only its probe, EACCES
        // instead of EBUSY, sets it apart from a running program.
        bool folosit;
        ProbaInlocuire proba;
        int cod;
        std::string mesaj;  // the start of it
        int codSistem;
        std::optional<std::string> linieJurnal;
    };
    // The disk reports permission_denied in every row, yet a target in use must come back with
    // EBUSY; EACCES is left for the refusal the probe confirms.
    const std::vector<Caz> cazuri = {
        {"doar-citire", true, false, Proba(false, EACCES), Reusit, "", 0,
         "config.exe: fisier doar-citire; scot atributul pentru inlocuire"},
        {"pornit, numit", false, true, Proba(false, EBUSY, {"config.exe"}), EroareDisc, "folosit de config.exe", EBUSY,
         "config.exe: folosit de config.exe; nu cer drepturi de administrator"},
        {"pornit, nenumit", false, true, Proba(false, EBUSY), EroareDisc, "folosit de alt program", EBUSY,
         "config.exe: folosit de alt program; nu cer drepturi de administrator"},
        {"refuz real", false, true, Proba(false, EACCES), EroareDisc, "nu pot redenumi ", EACCES, std::nullopt},
    };
    const std::string corp = "noul config.exe";
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        teste::DosarTemporar joc;
        const std::string tinta = joc.Fisier("config.exe");
        teste::ScrieFisier(tinta, "vechiul config.exe");
        DiscCaWindows disc(tinta, caz.doarCitire, caz.folosit, caz.proba);
        const teste::JurnalDiscInregistrat jurnal(disc);
        teste::HttpScriptat http;
        const IntrareManifest intrare = teste::ServesteIntrarea(http, "config.exe", "http://gazda/config.exe", corp);
        StareLocala stare;
        const RezultatDescarcare rezultat = IncearcaDescarcarea(disc, http, intrare, joc.Cale(), stare, nullptr);
        EXPECT_EQ(rezultat.cod, caz.cod) << rezultat.Mesaj();
        // rfind from position 0 returns 0 only when the message starts with the expected text; the
        // empty text of the success row matches any message.
        EXPECT_EQ(rezultat.Mesaj().rfind(caz.mesaj, 0), 0u) << rezultat.Mesaj();
        EXPECT_EQ(rezultat.codSistem, caz.codSistem);
        EXPECT_EQ(teste::CitesteFisier(tinta), caz.cod == Reusit ? corp : "vechiul config.exe");
        // The player's mark stays on whatever file has the name.
        EXPECT_EQ(disc.doarCitireAcum(), caz.doarCitire);
        const std::vector<std::string> linii = jurnal.Evenimente();
        if (caz.linieJurnal) {
            // The whole list is compared, so a repeated or extra log line fails too.
            EXPECT_EQ(linii, std::vector<std::string>{*caz.linieJurnal});
        } else {
            EXPECT_TRUE(linii.empty());
        }
    }
}

}  // namespace
}  // namespace lansator
