// LansatorConsola.exe: one synchronisation of the folder it lives in, run by the launcher's own
// worker and followed the way the window follows it (a copy of the record at each change).
#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CheiSuplimentare.h"
#include "aplicatie/AjutorElevat.h"
#include "aplicatie/Autoactualizare.h"
#include "aplicatie/CautareDll.h"
#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/JurnalLansator.h"
#include "aplicatie/LinieComanda.h"
#include "aplicatie/LinieProgres.h"
#include "aplicatie/Proces.h"
#include "aplicatie/Sincronizari.h"
#include "aplicatie/StareFereastra.h"
#include "platforma/BlocareDosar.h"
#include "platforma/JurnalFisier.h"

namespace {

enum CodIesire {
    IesireGata = 0,
    IesireUtilizare = 1,
    IesireFaraConexiune = 2,
    IesireServer = 3,
    IesireFisier = 4,
    IesireDosarOcupat = 6,
};

const char kAjutor[] =
    "Utilizare: LansatorConsola.exe [--reparare] [--url-actualizare URL] [--gazda-rezerva GAZDA[:PORT]]\n"
    "                               [--transferuri N] [--limita-viteza KIB]\n"
    "Aduce la zi dosarul in care se afla programul, ca lansatorul.\n"
    "  --reparare                 verifica toate fisierele (fara verificarea rapida)\n"
    "  --url-actualizare URL      dosarul /date al altei gazde de actualizare, de exemplu\n"
    "                             http://127.0.0.1:8080/date\n"
    "  --gazda-rezerva GAZDA      gazda de rezerva (HTTP simplu), in locul celei incorporate\n"
    "  --transferuri N            fisiere descarcate deodata, de la 1 la 8 (implicit 4, sau\n"
    "                             transferuri_paralele din lansator.ini)\n"
    "  --limita-viteza KIB        limita vitezei de descarcare in KiB/s, 0 fara limita (sau\n"
    "                             limita_viteza din lansator.ini)\n"
    "  --ajutor                   acest text\n"
    "Coduri de iesire: 0 gata de joc, 2 fara conexiune (jocul e instalat), 3 serverul de\n"
    "actualizari nu raspunde, 4 un fisier n-a putut fi adus, 6 alt lansator actualizeaza deja\n"
    "dosarul, 1 utilizare gresita. Cand dosarul cere drepturi de administrator, consola porneste\n"
    "un ajutor cu aceste drepturi si ii arata progresul.\n"
    "Fiecare rulare e descrisa in jurnalul %s\n"
    "(in dosarul jocului cand acela nu poate fi scris; cel anterior e lansator.1.log).\n";

// Both numbers use -1 for "not given" because 0 is a real speed limit value, meaning none.
struct Optiuni {
    bool reparare = false;
    bool ajutor = false;
    std::string urlActualizare;
    std::string gazdaRezerva;
    long long transferuri = -1;   // -1: from lansator.ini
    long long limitaViteza = -1;  // KiB/s; -1: from lansator.ini
};

// A whole decimal number within [minim, maxim].
bool NumarIntre(const std::string& text, long long minim, long long maxim, long long& numar) {
    // Twelve digits give at most 999999999999, so std::stoll cannot overflow or throw. Signs,
    // spaces and an empty text are refused here too.
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    numar = std::stoll(text);
    return numar >= minim && numar <= maxim;
}

// Reads left to right and stops at the first option it cannot accept, with the reason in eroare. A
// repeated option overwrites the earlier value, so the last one wins.
bool CitesteOptiuni(const std::vector<std::string>& argumente, Optiuni& optiuni, std::string& eroare) {
    const std::size_t numar = argumente.size();
    for (std::size_t i = 0; i < numar; ++i) {
        const std::string& optiune = argumente[i];
        if (optiune == "--reparare") {
            optiuni.reparare = true;
        } else if (optiune == "--ajutor") {
            optiuni.ajutor = true;
        } else if (optiune == "--url-actualizare" || optiune == "--gazda-rezerva") {
            // The following argument is taken as the value whatever it looks like:
            // "--url-actualizare --reparare" makes "--reparare" the URL.
            if (i + 1 >= numar || argumente[i + 1].empty()) {
                eroare = "lipseste valoarea optiunii " + optiune;
                return false;
            }
            (optiune == "--url-actualizare" ? optiuni.urlActualizare : optiuni.gazdaRezerva) = argumente[++i];
        } else if (optiune == "--transferuri" || optiune == "--limita-viteza") {
            const bool transferuri = optiune == "--transferuri";
            // The ceiling of 2^32 KiB/s keeps the later conversion to bytes at 2^42 or below, far
            // inside long long.
            if (i + 1 >= numar || !NumarIntre(argumente[i + 1], transferuri ? 1 : 0,
                                              transferuri ? lansator::kTransferuriMaxime : 1LL << 32,
                                              transferuri ? optiuni.transferuri : optiuni.limitaViteza)) {
                eroare = "valoare gresita pentru optiunea " + optiune;
                return false;
            }
            // The value was read through i + 1, so it is stepped over here, otherwise the next
            // pass would report it as an unknown option.
            ++i;
        } else {
            eroare = "optiune necunoscuta: " + optiune;
            return false;
        }
    }
    return true;
}

// The command line's changes to the settings.
bool AplicaOptiunile(const Optiuni& optiuni, ConfigurareRulare& configurare, std::string& eroare) {
    if (!optiuni.urlActualizare.empty()) {
        if (!RedirectioneazaActualizarea(configurare, optiuni.urlActualizare, optiuni.gazdaRezerva, eroare))
            return false;
    } else if (!optiuni.gazdaRezerva.empty()) {
        configurare.gazde.resize(1);
        configurare.gazde.push_back(lansator::GazdaRezerva{optiuni.gazdaRezerva, false});
    }
    if (optiuni.transferuri > 0) configurare.transferuri = static_cast<unsigned>(optiuni.transferuri);
    if (optiuni.limitaViteza >= 0) configurare.limitaViteza = optiuni.limitaViteza * 1024;
    return true;
}

// Rewrites one console line in place; on a pipe or file prints a whole line each time the
// percentage or the current file changes.
class AfisareProgres {
public:
    AfisareProgres() {
        DWORD mod = 0;
        // GetConsoleMode fails on a handle that is not a console, which tells a pipe or file from
        // a real screen.
        consola_ = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mod) != 0;
    }

    void Arata(const StareAfisata& stare) {
        const std::string text = LinieProgres(stare);
        // On a pipe the key leaves out the rest of the line, so a change in speed alone does not
        // print another one.
        const std::string cheie = consola_ ? text : std::to_string(stare.procent) + " " + stare.elementCurent;
        if (cheie == ultima_) return;
        ultima_ = cheie;
        if (consola_) {
            // Padding to the previous text's length blanks its tail: after 60 characters, a text
            // of 45 is written as 60. Only the unpadded 45 is remembered, since the rest of the
            // line is blank by then.
            const std::size_t latime = text.size() < lungimeAfisata_ ? lungimeAfisata_ : text.size();
            std::printf("\r%-*s", static_cast<int>(latime), text.c_str());
            lungimeAfisata_ = text.size();
        } else {
            std::printf("%s\n", text.c_str());
        }
        // The rewritten line has no newline and a pipe is buffered, so without the flush the
        // progress would appear late.
        std::fflush(stdout);
    }

    // Ends the rewritten line before other output.
    void Termina() {
        if (consola_ && lungimeAfisata_ > 0) std::printf("\n");
        lungimeAfisata_ = 0;
        // Forgetting the last key makes the next Arata print even when its text has not changed.
        ultima_.clear();
    }

private:
    bool consola_ = false;
    std::size_t lungimeAfisata_ = 0;
    std::string ultima_;
};

// The console's record, for its control handler, which reaches the program through globals
// only; null while there is none.
std::atomic<const lansator::StareLansator*> stareConsola{nullptr};

bool RulareInCurs() {
    const lansator::StareLansator* stare = stareConsola.load();
    return stare != nullptr && stare->Instantaneu().ocupat != 0;
}

// Shows the record to the control handler for its own lifetime.
class InregistrareStareConsola {
public:
    explicit InregistrareStareConsola(const lansator::StareLansator& stare) { stareConsola = &stare; }
    ~InregistrareStareConsola() { stareConsola = nullptr; }
    InregistrareStareConsola(const InregistrareStareConsola&) = delete;
    InregistrareStareConsola& operator=(const InregistrareStareConsola&) = delete;
};

// The record's changes wake the console's loop.
class TrezireConsola {
public:
    void Anunta() {
        {
            const std::lock_guard<std::mutex> blocare(lacat_);
            schimbat_ = true;
        }
        semnal_.notify_one();
    }
    void Asteapta() {
        std::unique_lock<std::mutex> blocare(lacat_);
        semnal_.wait(blocare, [this] { return schimbat_; });
        schimbat_ = false;
    }

private:
    std::mutex lacat_;
    std::condition_variable semnal_;
    bool schimbat_ = false;
};

// Ctrl+C, Ctrl+Break and the console closing cancel the run; it stops at its next block with
// its finished files and side file kept. A closing console ends the process once this returns,
// so the handler waits for the run to end first.
BOOL WINAPI LaSemnalConsola(DWORD semnal) {
    // Windows calls the handler on a thread of its own, so waiting here does not hold up the loop
    // in Ruleaza.
    iesireProgram.Anuleaza();
    if (semnal != CTRL_C_EVENT && semnal != CTRL_BREAK_EVENT) {
        while (RulareInCurs()) Sleep(10);
    }
    // TRUE marks the signal as handled. After Ctrl+C or Ctrl+Break the default handler would
    // otherwise end the process before Ruleaza prints its result.
    return TRUE;
}

int CodPentru(Etapa etapa, std::int32_t tipEroare) {
    if (etapa == Etapa::Gata) return IesireGata;
    if (etapa == Etapa::FaraConexiune) return IesireFaraConexiune;
    return tipEroare == ServerIndisponibil ? IesireServer : IesireFisier;
}

// Prints the stages and the progress of the run in progress (local, or relayed from the
// elevated helper) until it ends; copie holds the last state seen.
void UrmaresteRularea(StareFereastra& copie, TrezireConsola& trezire) {
    AfisareProgres afisare;
    std::optional<Etapa> etapaAfisata;
    for (;;) {
        CopiazaStareaAfisata(copie);
        const StareAfisata& afisata = copie.afisata;
        if (etapaAfisata != afisata.etapa) {
            // The loop sees only the latest copy: a transfer's last figures, reported just before
            // the run moved on, are shown before the next phase.
            if (etapaAfisata == Etapa::Descarcare && !afisata.progresNedeterminat) afisare.Arata(afisata);
            afisare.Termina();
            std::printf("etapa %d %s\n", static_cast<int>(CodEtapa(afisata.etapa)), NumeEtapa(afisata.etapa));
            std::fflush(stdout);
            etapaAfisata = afisata.etapa;
        }
        if (!afisata.ocupat) break;
        if (!afisata.progresNedeterminat) afisare.Arata(afisata);
        trezire.Asteapta();
    }
    afisare.Termina();
}

int Ruleaza() {
    SetConsoleOutputCP(CP_UTF8);
    // The arguments as the shell split the wide command line, in UTF-8.
    std::vector<std::wstring> argumenteW = ArgumenteleProcesului();
    ParametriAjutor ajutor;
    std::string eroare;
    const bool modAjutor = CitesteParametriAjutor(argumenteW, ajutor, eroare);
    if (!eroare.empty()) {
        std::fprintf(stderr, "%s\n", eroare.c_str());
        return IesireUtilizare;
    }
    std::vector<std::string> argumente;
    for (const std::wstring& argument : argumenteW) argumente.push_back(Utf8DinW(argument));
    Optiuni optiuni;
    if (!CitesteOptiuni(argumente, optiuni, eroare)) {
        std::fprintf(stderr, "%s\n", eroare.c_str());
        std::fprintf(stderr, kAjutor, "lansator.log");
        return IesireUtilizare;
    }
    if (optiuni.ajutor) {
        const std::wstring jurnal = CaleJurnalImplicita();
        std::printf(kAjutor, jurnal.empty() ? "lansator.log" : Utf8DinW(jurnal).c_str());
        return IesireGata;
    }
    InitializeazaProces();
    ConfigurareRulare configurare = ConfigurareaImplicita();
    AdaugaCheiPublice(configurare, lansator::kCheiSuplimentare);
    if (!AplicaOptiunile(optiuni, configurare, eroare)) {
        std::fprintf(stderr, "%s\n", eroare.c_str());
        return IesireUtilizare;
    }
    StabilesteDosarJoc();
    // The launcher it stands for is the one beside it, not this program.
    if (modAjutor)
        return RuleazaAjutorul(ajutor, "LansatorConsola (ajutor)", configurare,
                               Utf8DinW(dosarLansatorW) + "\\Lansator.exe");
    protectieElevata = DrepturiPesteUtilizator();
    DeschideJurnalul(dosarLansatorW, "LansatorConsola");
    const std::string dosar = Utf8DinW(dosarLansatorW);
    switch (IaBlocarea(dosarLansatorW, Jurnal())) {
        case Blocare::Luata:
        case Blocare::FaraScriere:
            break;
        case Blocare::TinutaDeAltProces:
            std::fprintf(stderr, "alt lansator actualizeaza deja dosarul %s\n", dosar.c_str());
            return IesireDosarOcupat;
        case Blocare::TinutaDeAltUtilizator:
            std::fprintf(stderr, "lansatorul altui utilizator actualizeaza deja dosarul %s\n", dosar.c_str());
            return IesireDosarOcupat;
    }
    std::printf("dosar: %s\nmanifest: %s\n", dosar.c_str(), configurare.urlManifest.c_str());

    // Declared before the runs, which report into it: destroyed after them.
    lansator::StareLansator stare;
    TrezireConsola trezire;
    stare.LaSchimbare([&trezire] { trezire.Anunta(); });
    const InregistrareStareConsola inregistrare(stare);
    SetConsoleCtrlHandler(LaSemnalConsola, TRUE);
    // The launcher it stands for is the one beside it, not this program.
    lansator::Disc disc = DiscProgram(dosar);
    Sincronizari sincronizari(stare, configurare, dosar, dosar + "\\Lansator.exe", disc);
    sincronizari.Porneste(optiuni.reparare ? lansator::ModRulare::Reparare : lansator::ModRulare::Actualizare);
    StareFereastra copie;
    copie.stare = &stare;
    UrmaresteRularea(copie, trezire);
    if (stare.PreiaCerereaDeElevare() &&
        sincronizari.PornesteElevat(optiuni.reparare ? lansator::ModRulare::Reparare : lansator::ModRulare::Actualizare,
                                    ArgumenteFaraProgram(GetCommandLineW())) == Elevare::Pornita)
        UrmaresteRularea(copie, trezire);
    sincronizari.Opreste(std::chrono::seconds(10));

    std::string etape;
    for (const Etapa etapa : stare.IstoricEtape()) etape += (etape.empty() ? "" : " ") + std::to_string(CodEtapa(etapa));
    // The run's result; a run that never started (the program was stopped first) leaves the
    // record as it showed.
    const std::optional<lansator::RezultatRulare> rezultat = stare.UltimulRezultat();
    const Etapa etapa = rezultat ? rezultat->etapa : copie.afisata.etapa;
    const std::int32_t tipEroare = rezultat ? rezultat->tipEroare : copie.afisata.tipEroare;
    std::printf("etape: %s\n", etape.c_str());
    if (etapa == Etapa::Eroare)
        std::printf("eroare %d: %s\n", static_cast<int>(tipEroare), rezultat ? rezultat->TextEroare().c_str() : "");
    std::printf("rezultat: %s\n", NumeEtapa(etapa));
    std::fflush(stdout);
    return CodPentru(etapa, tipEroare);
}

}  // namespace

int main() {
    RestrangeCautareaDll();
    NumesteFirul("consola");
    // Nothing escapes the program's entry either: the log keeps what did.
    try {
        return Ruleaza();
    } catch (const std::exception& exceptie) {
        Jurnal().Scrie(std::string("exceptie in programul de consola: ") + exceptie.what());
        std::fprintf(stderr, "exceptie: %s\n", exceptie.what());
    } catch (...) {
        Jurnal().Scrie("exceptie necunoscuta in programul de consola");
        std::fprintf(stderr, "exceptie necunoscuta\n");
    }
    // Both handlers arrive here, so an exception ends with code 4, the same as a file that could
    // not be brought.
    return IesireFisier;
}
