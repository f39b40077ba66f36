// publicare: the manifest tool for operators publishing a release of the game.
//
//   publicare generate --folder DIR --versiune V [--reguli FILE] (--anterior MANIFEST [--refolosire] | --prima-lansare)
//                      [--numar N] [--iesire OUT] [--fire N] [--cheie PRIVATE_KEY]
//                      [--depozit DIR] [--petice N] [--nivel N] [--fara-depozit]
//   publicare compact --depozit DIR MANIFEST... [--sterge]
//   publicare check MANIFEST [--folder DIR] [--baza URL] [--extra] [--fire N] [--cheie-publica KEY]
//   publicare key PRIVATE_KEY
//   publicare sign MANIFEST --cheie PRIVATE_KEY
//
// Exit codes: see CoduriIesire.h.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BaraProgres.h"
#include "CoduriIesire.h"
#include "CitireFisier.h"
#include "Compactare.h"
#include "Generare.h"
#include "ScriereManifest.h"
#include "Semnare.h"
#include "Verificare.h"

namespace publicare {
namespace {

// Goes to stderr after wrong arguments and to stdout for --help. An option added to a command's
// lists must be added here by hand.
const char* const kUtilizare =
    "utilizare:\n"
    "  publicare generate --folder DOSAR --versiune V [--reguli FISIER]\n"
    "                     (--anterior MANIFEST [--refolosire] | --prima-lansare) [--numar N]\n"
    "                     [--iesire FISIER] [--fire N] [--cheie CHEIE_PRIVATA]\n"
    "                     [--prag-harti OCTETI] [--harti DOSAR] [--fara-harti]\n"
    "                     [--depozit DOSAR] [--petice N] [--nivel N] [--fara-depozit]\n"
    "  publicare compact --depozit DOSAR MANIFEST... [--sterge]\n"
    "  publicare check MANIFEST [--folder DOSAR] [--baza URL] [--extra] [--fire N] [--cheie-publica CHEIE]\n"
    "  publicare key CHEIE_PRIVATA\n"
    "  publicare sign MANIFEST --cheie CHEIE_PRIVATA\n";

// optiuni is keyed by the name without its dashes. A flag is stored as "1", so for flags and
// values alike an empty string can stand for "not given".
struct Argumente {
    std::vector<std::string> pozitionale;
    std::map<std::string, std::string> optiuni;
};

// Options with a value and flags without one; false (with eroare) for anything else.
bool CitesteArgumentele(int argc, char** argv, const std::vector<std::string>& cuValoare,
                        const std::vector<std::string>& fanioane, Argumente& argumente, std::string& eroare) {
    // argv[0] is the program and argv[1] the command, so the arguments start at 2.
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--", 0) != 0) {
            argumente.pozitionale.push_back(argument);
            continue;
        }
        const std::string nume = argument.substr(2);
        // Options and positional arguments may come in any order. A repeated option overwrites the
        // earlier one: --fire 4 --fire 8 gives 8.
        if (std::find(fanioane.begin(), fanioane.end(), nume) != fanioane.end()) {
            argumente.optiuni[nume] = "1";
        } else if (std::find(cuValoare.begin(), cuValoare.end(), nume) != cuValoare.end()) {
            if (i + 1 >= argc) {
                eroare = "optiunea " + argument + " cere o valoare";
                return false;
            }
            // The next argument is the value whatever it looks like, and the ++ keeps the loop
            // from reading it a second time as an argument of its own.
            argumente.optiuni[nume] = argv[++i];
        } else {
            // Unknown options stop the command. If they were ignored, a mistyped --fara-depozit
            // would still write the store.
            eroare = "optiune necunoscuta " + argument;
            return false;
        }
    }
    return true;
}

// Leaves fire untouched when the option is absent, so the default in the command's own options
// stays in force.
bool CitesteFire(const Argumente& argumente, unsigned& fire, std::string& eroare) {
    const auto valoare = argumente.optiuni.find("fire");
    if (valoare == argumente.optiuni.end()) return true;
    const std::string& text = valoare->second;
    // The order matters: once the text is known to be one to three digits, stoul cannot throw. 256
    // passes, while 257, -1 and an empty value are refused.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos ||
        std::stoul(text) > 256) {
        eroare = "--fire cere un numar de la 0 la 256, nu \"" + text + "\"";
        return false;
    }
    fire = static_cast<unsigned>(std::stoul(text));
    return true;
}

// An optional small number: -1 when absent, false when not a number from minim to maxim.
bool NumarMic(const std::string& text, long long minim, long long maxim, long long& valoare) {
    // Set on every call, so a caller can use one variable for several options without an earlier
    // value leaking into the next. Callers must test for >= 0 before using it, because an absent
    // option also returns true.
    valoare = -1;
    if (text.empty()) return true;
    if (text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    valoare = std::stoll(text);
    return valoare >= minim && valoare <= maxim;
}

// Returns the code it was given, so a command can report and leave in one statement. The usage
// text follows only wrong arguments, where it helps; after other errors it would bury the message.
int Eroare(int cod, const std::string& mesaj) {
    std::fprintf(stderr, "publicare: %s\n", mesaj.c_str());
    if (cod == ArgumenteGresite) std::fputs(kUtilizare, stderr);
    return cod;
}

// An absent option and one given an empty value look the same to the caller. This fits
// OptiuniGenerare, where "" already means "none" or "the default place".
std::string Optiune(const Argumente& argumente, const std::string& nume) {
    const auto valoare = argumente.optiuni.find(nume);
    return valoare == argumente.optiuni.end() ? "" : valoare->second;
}

// Checks all the arguments before Genereaza starts, so a mistake in them is reported before any
// work is done. Options that were not given keep the defaults of OptiuniGenerare. The exit code of
// a failed run is the one Genereaza chose.
int ComandaGenerare(int argc, char** argv) {
    Argumente argumente;
    std::string eroare;
    OptiuniGenerare optiuni;
    if (!CitesteArgumentele(argc, argv,
                            {"folder", "versiune", "reguli", "anterior", "iesire", "fire", "cheie", "prag-harti", "harti",
                             "numar", "depozit", "petice", "nivel"},
                            {"refolosire", "fara-harti", "prima-lansare", "fara-depozit"}, argumente, eroare) ||
        !CitesteFire(argumente, optiuni.fire, eroare)) {
        return Eroare(ArgumenteGresite, eroare);
    }
    // generate takes no positional arguments. This also catches a path with a space and no quotes:
    // --folder My Game leaves Game over here.
    if (!argumente.pozitionale.empty()) return Eroare(ArgumenteGresite, "argument neasteptat " + argumente.pozitionale[0]);
    optiuni.dosar = Optiune(argumente, "folder");
    optiuni.versiune = Optiune(argumente, "versiune");
    if (optiuni.dosar.empty() || optiuni.versiune.empty()) {
        return Eroare(ArgumenteGresite, "generate cere --folder si --versiune");
    }
    optiuni.reguli = Optiune(argumente, "reguli");
    optiuni.anterior = Optiune(argumente, "anterior");
    optiuni.refolosire = !Optiune(argumente, "refolosire").empty();
    // The digests to reuse come from the previous manifest, so without one there is nothing to
    // reuse.
    if (optiuni.refolosire && optiuni.anterior.empty()) return Eroare(ArgumenteGresite, "--refolosire cere --anterior");
    const bool primaLansare = !Optiune(argumente, "prima-lansare").empty();
    // One option says that there is no earlier release and the other names it, so together they
    // contradict each other.
    if (primaLansare && !optiuni.anterior.empty()) {
        return Eroare(ArgumenteGresite, "--prima-lansare si --anterior se exclud");
    }
    // Without the release now served the serial would restart at 1, below what every player's
    // launcher has accepted: all of them would refuse the release.
    if (!primaLansare && optiuni.anterior.empty()) {
        // Has its own exit code and no usage text, which lets a calling script tell this refusal
        // from a mistyped command.
        return Eroare(NumarNesigur,
                      "generate cere --anterior cu manifestul publicat acum, sau --prima-lansare pentru prima "
                      "lansare a canalului");
    }
    const std::string numar = Optiune(argumente, "numar");
    if (!numar.empty()) {
        // Eighteen digits always fit in 64 signed bits, whose largest value has nineteen, so stoll
        // cannot overflow. 0 is refused because optiuni.numar uses it for "one more than the
        // previous serial".
        if (numar.size() > 18 || numar.find_first_not_of("0123456789") != std::string::npos || std::stoll(numar) < 1)
            return Eroare(ArgumenteGresite, "--numar cere un numar intreg pozitiv, nu \"" + numar + "\"");
        optiuni.numar = std::stoll(numar);
    }
    optiuni.iesire = Optiune(argumente, "iesire");
    optiuni.cheie = Optiune(argumente, "cheie");
    optiuni.dosarHarti = Optiune(argumente, "harti");
    const std::string prag = Optiune(argumente, "prag-harti");
    if (!prag.empty()) {
        // Fifteen digits keep stoll within range. 0 is allowed and sets the threshold at its
        // lowest, so no file is too small for a map; a negative threshold cannot be typed here, as
        // the minus sign is not a digit.
        if (prag.size() > 15 || prag.find_first_not_of("0123456789") != std::string::npos)
            return Eroare(ArgumenteGresite, "--prag-harti cere un numar de octeti, nu \"" + prag + "\"");
        optiuni.pragHarti = std::stoll(prag);
    }
    // Comes after --prag-harti, so --fara-harti wins when both are given.
    if (!Optiune(argumente, "fara-harti").empty()) optiuni.pragHarti = -1;
    // The flag is negative: the store is written unless --fara-depozit is present.
    optiuni.depozit = Optiune(argumente, "fara-depozit").empty();
    optiuni.dosarDepozit = Optiune(argumente, "depozit");
    long long valoare = 0;
    // 0 is a valid answer here and turns patches off, since no earlier release is then looked at.
    // That is why "absent" is -1 and not 0.
    if (!NumarMic(Optiune(argumente, "petice"), 0, 16, valoare))
        return Eroare(ArgumenteGresite, "--petice cere un numar de la 0 la 16");
    if (valoare >= 0) optiuni.lansariPetice = static_cast<std::size_t>(valoare);
    // 1 to 22 is zstd's range of positive compression levels.
    if (!NumarMic(Optiune(argumente, "nivel"), 1, 22, valoare))
        return Eroare(ArgumenteGresite, "--nivel cere un numar de la 1 la 22");
    if (valoare >= 0) optiuni.nivelDepozit = static_cast<int>(valoare);
    optiuni.laProgres = BaraPeTerminal();

    const RezultatGenerare rezultat = Genereaza(optiuni);
    // Printed before the code is tested, so each message reaches the operator whatever the
    // outcome.
    for (const std::string& mesaj : rezultat.erori) std::fprintf(stderr, "publicare: %s\n", mesaj.c_str());
    if (rezultat.cod != Succes) return rezultat.cod;
    // Left empty when there are no maps, so the summary line does not mention them at all.
    const std::string harti = rezultat.harti == 0 ? std::string()
                                                  : ", " + std::to_string(rezultat.harti) + " harti de blocuri (" +
                                                        std::to_string(rezultat.hartiRefolosite) + " refolosite)";
    // std::int64_t is long on some platforms and long long on others; the casts make the arguments
    // match %lld on both.
    std::printf("%s: %zu fisiere, %lld octeti (%zu hashuite, %zu refolosite), numar %lld%s%s\n",
                rezultat.iesire.c_str(), rezultat.fisiere, static_cast<long long>(rezultat.octeti), rezultat.hashuite,
                rezultat.refolosite, static_cast<long long>(rezultat.numar), harti.c_str(),
                rezultat.semnat ? ", semnat" : "");
    const RezultatDepozit& depozit = rezultat.depozit;
    // The warnings from here on go to stderr and leave the exit code at Succes. The summaries go
    // to stdout, so a script can read them apart.
    if (!depozit.avertisment.empty())
        std::fprintf(stderr, "publicare: atentie: %s; nimic nu se refoloseste din depozitul anterior\n",
                     depozit.avertisment.c_str());
    for (const std::string& cale : depozit.lasate)
        std::fprintf(stderr, "publicare: atentie: %s nu are digestul din manifest; ramane doar in arborele pe fisiere\n",
                     cale.c_str());
    if (depozit.peticeFaraBaza != 0)
        std::fprintf(stderr, "publicare: %zu petice nefacute: pachetele versiunii vechi lipsesc\n",
                     depozit.peticeFaraBaza);
    // Stays false when no store was written, and the fields printed below then have nothing to
    // tell.
    if (depozit.reusit) {
        std::printf("depozit: %s (%llu octeti), %zu bucati (%zu noi, %llu octeti), %zu pachete noi, %zu refolosite, "
                    "%llu octeti pentru o instalare noua, %zu petice, %zu fisiere necitite\n",
                    depozit.referinta.index.c_str(), static_cast<unsigned long long>(depozit.referinta.octeti),
                    depozit.bucati, depozit.bucatiNoi, static_cast<unsigned long long>(depozit.octetiNoi),
                    depozit.pacheteNoi, depozit.pacheteRefolosite,
                    static_cast<unsigned long long>(depozit.octetiPachete), depozit.petice, depozit.necitite);
    }
    return Succes;
}

// Lists what no given manifest's store needs; removes it with --sterge.
int ComandaCompactare(int argc, char** argv) {
    Argumente argumente;
    std::string eroare;
    if (!CitesteArgumentele(argc, argv, {"depozit"}, {"sterge"}, argumente, eroare))
        return Eroare(ArgumenteGresite, eroare);
    // At least one manifest is required, because the list holds what no given manifest needs: with
    // none given, that would be the whole store.
    if (argumente.pozitionale.empty() || Optiune(argumente, "depozit").empty())
        return Eroare(ArgumenteGresite, "compact cere --depozit si manifestele servite");
    // Without the flag this is a trial run that prints the same kind of list and removes nothing,
    // so the operator can look at it first.
    const bool sterge = !Optiune(argumente, "sterge").empty();
    const RezultatCompactare rezultat = Compacteaza(argumente.pozitionale, Optiune(argumente, "depozit"), sterge);
    if (rezultat.cod != Succes) return Eroare(rezultat.cod, rezultat.eroare);
    // Bare paths in a trial run, each marked "sters: " when removal was asked for.
    for (const std::string& cale : rezultat.nefolosite) std::printf("%s%s\n", sterge ? "sters: " : "", cale.c_str());
    std::printf("%zu fisiere nefolosite, %llu octeti%s; %zu folosite\n", rezultat.nefolosite.size(),
                static_cast<unsigned long long>(rezultat.octeti), sterge ? " sterse" : "", rezultat.folosite);
    return Succes;
}

// Only reads the arguments and prints the report; the exit code is the one Verifica returns, so a
// script can act on it.
int ComandaVerificare(int argc, char** argv) {
    Argumente argumente;
    std::string eroare;
    OptiuniVerificare optiuni;
    if (!CitesteArgumentele(argc, argv, {"folder", "baza", "fire", "cheie-publica"}, {"extra"}, argumente, eroare) ||
        !CitesteFire(argumente, optiuni.fire, eroare)) {
        return Eroare(ArgumenteGresite, eroare);
    }
    if (argumente.pozitionale.size() != 1) return Eroare(ArgumenteGresite, "check cere exact un manifest");
    optiuni.manifest = argumente.pozitionale[0];
    optiuni.dosar = Optiune(argumente, "folder");
    // Assigned only when given, unlike its neighbours, so that the default address in
    // OptiuniVerificare is not overwritten with an empty one.
    if (!Optiune(argumente, "baza").empty()) optiuni.baza = Optiune(argumente, "baza");
    optiuni.extra = !Optiune(argumente, "extra").empty();
    optiuni.cheiePublica = Optiune(argumente, "cheie-publica");

    const RezultatVerificare rezultat = Verifica(optiuni);
    // With these three codes the manifest, the folder or the key itself was the problem, so the
    // lines are error messages. Otherwise they are the report and go to stdout, even when the code
    // is not Succes.
    std::FILE* iesire =
        rezultat.cod == ManifestInvalid || rezultat.cod == DosarIlizibil || rezultat.cod == CheieInvalida ? stderr
                                                                                                          : stdout;
    for (const std::string& linie : rezultat.linii) std::fprintf(iesire, "%s\n", linie.c_str());
    return rezultat.cod;
}

// Prints the new key's public half, the value the launcher is built with.
int ComandaCheie(int argc, char** argv) {
    Argumente argumente;
    std::string eroare;
    // Both lists are empty, so any argument that starts with "--" is refused and cannot become the
    // name of a key file.
    if (!CitesteArgumentele(argc, argv, {}, {}, argumente, eroare)) return Eroare(ArgumenteGresite, eroare);
    if (argumente.pozitionale.size() != 1) return Eroare(ArgumenteGresite, "key cere exact un fisier de cheie");
    std::string cheiePublica;
    if (!CreeazaCheie(argumente.pozitionale[0], cheiePublica, eroare)) return Eroare(CheieInvalida, eroare);
    // The key stands alone on stdout, so a script can capture it; errors go to stderr.
    std::printf("%s\n", cheiePublica.c_str());
    return Succes;
}

// Signs the manifest's bytes exactly as read and writes the signature to a file beside it. Any
// later edit of the manifest, even of white space, needs a new signature. The write comes last, so
// a bad key or an unreadable manifest leaves an existing signature as it was.
int ComandaSemnare(int argc, char** argv) {
    Argumente argumente;
    std::string eroare;
    if (!CitesteArgumentele(argc, argv, {"cheie"}, {}, argumente, eroare)) return Eroare(ArgumenteGresite, eroare);
    if (argumente.pozitionale.size() != 1 || Optiune(argumente, "cheie").empty())
        return Eroare(ArgumenteGresite, "sign cere un manifest si --cheie");
    const std::string& manifest = argumente.pozitionale[0];
    CheiePrivata cheie;
    if (!CitesteCheiaPrivata(Optiune(argumente, "cheie"), cheie, eroare)) return Eroare(CheieInvalida, eroare);
    std::string text;
    if (!CitesteFisier(manifest, text)) return Eroare(ManifestInvalid, "nu pot citi " + manifest);
    std::string semnatura;
    if (!cheie.Semneaza(text, semnatura, eroare)) return Eroare(CheieInvalida, eroare);
    if (!ScrieAtomic(manifest + kSufixSemnatura, semnatura, eroare)) return Eroare(ScriereEsuata, eroare);
    std::printf("%s%s\n", manifest.c_str(), kSufixSemnatura);
    return Succes;
}

}  // namespace
}  // namespace publicare

// Picks the command by its first argument and returns that command's code as the exit code of the
// process.
int main(int argc, char** argv) {
    using namespace publicare;
    try {
        // Empty when the program is started without arguments, which is then reported as a missing
        // command and not as an unknown one.
        const std::string comanda = argc > 1 ? argv[1] : "";
        if (comanda == "generate") return ComandaGenerare(argc, argv);
        if (comanda == "check") return ComandaVerificare(argc, argv);
        if (comanda == "compact") return ComandaCompactare(argc, argv);
        if (comanda == "key") return ComandaCheie(argc, argv);
        if (comanda == "sign") return ComandaSemnare(argc, argv);
        if (comanda == "--help" || comanda == "-h") {
            std::fputs(kUtilizare, stdout);
            return Succes;
        }
        return Eroare(ArgumenteGresite, comanda.empty() ? "lipseste comanda" : "comanda necunoscuta " + comanda);
    } catch (const std::exception& e) {
        // An exception that a command lets through ends as a message and an exit code. Without
        // this handler it would end the process through std::terminate.
        return Eroare(ScriereEsuata, e.what());
    }
}
