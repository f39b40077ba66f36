/*
 * Builds the launcher's install, update and start-up scenarios and judges the disk images they
 * leave, during a run and after recovery. Scenarii creates releases and chains the scenarios, each
 * update starting from the image an earlier run left. Publica serves a release over scripted HTTP,
 * and RuleazaScenariul runs the engine or the start-up step on a memory disk. VerificaStarea
 * states what must hold in an interrupted image; Recupereaza runs the scenario again from such an
 * image and has VerificaFinal check the result. The checks return an empty string on success and
 * otherwise a description of the first problem.
 */
#include "cadere/ScenariiCadere.h"

#include <cstdlib>
#include <system_error>

#include <nlohmann/json.hpp>

#include "ajutor/DepozitPublicat.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/JurnalInregistrat.h"
#include "ajutor/OctetiAleatori.h"
#include "blocuri/HartaBlocuri.h"
#include "comun/ControlRulare.h"
#include "comun/Text.h"
#include "depozit/Digest.h"
#include "manifest/ManifestPastrat.h"
#include "manifest/NumarManifest.h"
#include "rulare/LansatorNou.h"
#include "rulare/Rulare.h"
#include "sha256/Sha256.h"
#include "stare/StareLocala.h"

namespace lansator::teste {
namespace {

const std::string kBaza = "http://gazda/date";
// Must stay below kBaza: strings at namespace scope in one source file are initialized from top to
// bottom.
const std::string kUrlManifest = kBaza + "/manifest.json";
const std::string kNumeStare = "stare_descarcare.json";
constexpr long long kMarimeMare = (64LL << 20) + (1LL << 20);  // past the background flush and a batch

// A signature that binds the manifest's bytes, so that a kept pair out of step fails.
std::string Semnatura(const std::string& text) { return "semnat " + Sha256Text(text); }
// Recomputes the signature from the text, so changing either the manifest or the signature alone
// makes the pair fail.
bool Semnat(const std::string& text, const std::string& semnatura) { return semnatura == Semnatura(text); }

// Discards stages and progress; the scenarios judge a run by its result and by the disk.
class RaportTacut : public IRaportRulare {
public:
    void LaEtapa(Etapa) override {}
    void LaProgres(Etapa, const Progres&) override {}
};

// Fills the engine's request so that the disk, the network, the signature check and the free space
// all come from the test. The request keeps a pointer to disc and its client factory a reference
// to http, so both must outlive the call.
RezultatRulare RuleazaMotorul(const Scenariu& scenariu, Disc& disc, HttpScriptat& http) {
    CerereRulare cerere;
    cerere.dosar = kDosarJoc;
    cerere.disc = &disc;
    cerere.caleLansator = CaleJoc(kNumeLansator);
    cerere.setari.urlManifest = kUrlManifest;
    cerere.setari.urlBaza = kBaza;
    cerere.setari.transferuri = scenariu.transferuri;
    cerere.client = [&http](ControlRulare&) { return http.Client(); };
    cerere.acceptaManifest = [](const std::string& text, const std::string* semnatura, const GazdaRezerva&,
                                DetaliuEroare& eroare) {
        // A missing signature is refused just like a wrong one, with the same error detail.
        if (semnatura != nullptr && Semnat(text, *semnatura)) return true;
        eroare = Detaliu(CodDetaliu::ManifestNesemnat);
        return false;
    };
    cerere.spatiuLiber = [](const std::string&, long long& liberi, std::string& volum) {
        // Reports 1 TiB free, so the space on the machine running the tests plays no part.
        liberi = 1LL << 40;
        volum = "M:";
        return true;
    };
    ControlRulare control;
    RaportTacut raport;
    JurnalInregistrat jurnal;
    return lansator::Ruleaza(cerere, control, raport, jurnal);
}

// The start-up's changes, as the launcher makes them through the same seam: a waiting new
// launcher that its digest and the kept signed manifest vouch for takes the old one's name;
// any other is deleted.
void Porneste(Disc& disc) {
    const std::string caleNoua = CaleJoc(kNumeLansatorNou);
    // A negative size means there is no waiting launcher, and the start-up then changes nothing.
    if (disc.Fapte(caleNoua).marime < 0) return;
    std::string asteptat, eroare, digest;
    // The conditions run in order and stop at the first failure: the file's own check, the digest
    // named by the kept signed manifest, the file's actual hash, and their comparison without
    // regard to letter case.
    if (LansatorNouVerificat(disc, caleNoua) &&
        DigestLansatorSemnat(disc, kDosarJoc, GazdaNumarului(kBaza), Semnat, asteptat, eroare) &&
        Sha256Fisier(disc, caleNoua, digest) && EgalFaraMajuscule(digest, asteptat)) {
        std::error_code eroareMutare;
        // Only a successful swap returns here. A failed move falls through to the deletion, just
        // like a launcher that did not pass the checks.
        if (IaLoculLansatorului(disc, caleNoua, CaleJoc(kNumeLansator), eroareMutare)) return;
    }
    StergeLansatorulNou(disc, caleNoua);
}

// Null means the file is absent, while an empty file gives a pointer to an empty string. The
// pointer leads into the image, which must outlive it.
const std::string* Gasit(const ImagineDisc& imagine, const std::string& relativ) {
    const auto fisier = imagine.fisiere.find(CaleJoc(relativ));
    return fisier == imagine.fisiere.end() ? nullptr : &fisier->second.octeti;
}

bool EsteFisierLateral(const std::string& cale) { return cale.size() > 4 && cale.compare(cale.size() - 4, 4, ".tmp") == 0; }

// No side file is anything but a prefix of the entry it is named for.
std::string VerificaLateralele(const Lansare& lansare, const ImagineDisc& imagine) {
    for (const auto& [cale, continut] : imagine.fisiere) {
        if (!EsteFisierLateral(cale) || cale.rfind(kDosarJoc + "/", 0) != 0) continue;
        // Drops the folder, its slash and ".tmp", hence the 5: "reluat.pak.tmp" in the game folder
        // gives "reluat.pak".
        std::string intrare = cale.substr(kDosarJoc.size() + 1, cale.size() - kDosarJoc.size() - 5);
        // The waiting launcher is downloaded under its own name but holds the release's launcher
        // entry, so it is compared with that.
        if (intrare == kNumeLansatorNou) intrare = kNumeLansator;
        const auto asteptat = lansare.fisiere.find(intrare);
        // Side files of names the release does not list are not judged here.
        if (asteptat == lansare.fisiere.end()) continue;
        // The comparison clips the entry to the side file's length, so a shorter side file passes
        // when its bytes match the start. The size test refuses one longer than the entry.
        if (asteptat->second.compare(0, continut.octeti.size(), continut.octeti) != 0 ||
            continut.octeti.size() > asteptat->second.size())
            return "fisierul lateral " + cale + " nu e un inceput al intrarii sale";
    }
    return "";
}

}  // namespace

std::string CaleJoc(const std::string& relativ) { return kDosarJoc + "/" + relativ; }

// Release 2 becomes "1.2". The manifest, the local state and version.txt are all compared through
// this form.
std::string VersiuneaLansarii(const Lansare& lansare) { return "1." + std::to_string(lansare.numar); }

// Builds the block map through a one-file memory disk, with the default block parameters. A
// failure aborts, since the releases cannot be built without it.
std::string HartaDe(const std::string& continut) {
    ImagineDisc imagine;
    imagine.dosare = {"/"};
    imagine.fisiere["/harta"] = Continut{continut, 1};
    DiscMemorie disc(imagine);
    HartaBlocuri harta;
    if (!HartaFisierului(disc, "/harta", ParametriBlocuri(), harta)) std::abort();
    return SerializeazaHarta(harta);
}

void Publica(HttpScriptat& http, const Lansare& lansare) {
    nlohmann::json fisiere = nlohmann::json::array();
    for (const auto& [cale, continut] : lansare.fisiere) {
        nlohmann::json intrare = {{"cale", cale}, {"octeti", continut.size()}, {"sha256", Sha256Text(continut)}};
        const auto harta = lansare.harti.find(cale);
        // Only entries with a map advertise one, together with its digest; the others can be
        // fetched just as whole files or from the store.
        if (harta != lansare.harti.end()) {
            intrare["harta_blocuri"] = "harti/" + cale + ".map";
            intrare["sha256_harta"] = Sha256Text(harta->second);
            http.Serveste(kBaza + "/harti/" + cale + ".map", harta->second);
        }
        fisiere.push_back(std::move(intrare));
        http.Serveste(kBaza + "/" + cale, continut);
    }
    nlohmann::json manifest = {
        {"versiune", VersiuneaLansarii(lansare)}, {"numar", lansare.numar}, {"fisiere", std::move(fisiere)}};
    for (const auto& [url, octeti] : lansare.depozit) http.Serveste(url, octeti);
    // The manifest names the content store only if the release has one, so the same release can be
    // published with or without it.
    if (!lansare.depozit.empty()) {
        const ReferintaDepozit& referinta = lansare.referintaDepozit;
        manifest["depozit"] = {
            {"index", referinta.index}, {"sha256", HexDigest(referinta.sha256)}, {"octeti", referinta.octeti}};
    }
    // The text is produced once and used both for serving and for signing, so the signature
    // matches the served bytes exactly.
    const std::string text = manifest.dump();
    http.Serveste(kUrlManifest, text);
    http.Serveste(kUrlManifest + ".sig", Semnatura(text));
}

// Runs the scenario once without judging the final disk; VerificaFinal does that. A start-up makes
// no requests, so http stays unused for it.
std::string RuleazaScenariul(const Scenariu& scenariu, DiscMemorie& disc, HttpScriptat& http) {
    if (scenariu.fel == FelScenariu::Pornire) {
        Porneste(disc);
        return "";
    }
    const RezultatRulare rezultat = RuleazaMotorul(scenariu, disc, http);
    if (rezultat.etapa != Etapa::Gata) return "rularea esueaza: " + rezultat.TextEroare();
    for (const Cerere& cerere : http.Cereri()) {
        // With a content store, no release entry may be fetched by its plain address, except the
        // launcher. Without a store the loop finds nothing to object to.
        if (scenariu.lansare.depozit.empty() || cerere.url == kBaza + "/Lansator.exe") continue;
        if (cerere.url.rfind(kBaza + "/", 0) == 0 && scenariu.lansare.fisiere.count(cerere.url.substr(kBaza.size() + 1)))
            return "descarca " + cerere.url + " pe langa depozit";
    }
    return "";
}

// Checks what must hold in an image left by a power cut, before any recovery. Unfinished work is
// fine, but what the local state claims must be true on the disk.
std::string VerificaStarea(const Scenariu& scenariu, const Cunoscute& cunoscute, const ImagineDisc& stare) {
    const auto fisierStare = stare.fisiere.find(CaleJoc(kNumeStare));
    // The state file may be missing only if the scenario began without it: an install may lose it,
    // an update may not.
    if (scenariu.inceput.fisiere.count(CaleJoc(kNumeStare)) != 0 && fisierStare == stare.fisiere.end())
        return "fisierul de stare lipseste";
    if (fisierStare != stare.fisiere.end() && !nlohmann::json::accept(fisierStare->second.octeti))
        return "fisierul de stare e rupt";
    DiscMemorie disc(stare, false);
    StareLocala locala;
    IncarcaStare(disc, kDosarJoc, locala);
    // Checked even when the state is incomplete: each entry it records must exist with the
    // recorded digest, or a resumed run could trust bytes that are not there.
    for (const auto& [cale, intrare] : locala.fisiere) {
        const std::string* fisier = Gasit(stare, cale);
        if (fisier == nullptr) return "starea inregistreaza " + cale + ", care lipseste";
        if (Sha256Text(*fisier) != intrare.sha256) return "starea inregistreaza " + cale + " cu alti octeti decat are pe disc";
    }
    const std::string* lansator = Gasit(stare, kNumeLansator);
    // The launcher must match one of the known launchers byte for byte, whichever it is, so a torn
    // one fails here.
    if (lansator == nullptr || cunoscute.lansatoare.count(*lansator) == 0)
        return "Lansator.exe nu e un lansator intreg";
    if (locala.complet) {
        const auto lansare = cunoscute.lansari.find(locala.versiune);
        if (lansare == cunoscute.lansari.end()) return "starea spune completa o lansare necunoscuta " + locala.versiune;
        // The launcher answers to its own checks below: the running one is never replaced by a run.
        for (const auto& [cale, continut] : lansare->second->fisiere) {
            const std::string* fisier = Gasit(stare, cale);
            if (cale != kNumeLansator && (fisier == nullptr || *fisier != continut))
                return "starea spune completa " + locala.versiune + ", dar " + cale + " nu e al ei";
        }
    }
    const std::string* versiune = Gasit(stare, "version.txt");
    // version.txt may be absent, but if present it needs a complete state of the same version. An
    // old version.txt beside an incomplete state is therefore a failure.
    if (versiune != nullptr && (!locala.complet || *versiune != "version " + locala.versiune))
        return "version.txt (\"" + *versiune + "\") nu se potriveste cu starea (" +
               (locala.complet ? "completa " + locala.versiune : std::string("incompleta")) + ")";
    const std::string* nou = Gasit(stare, kNumeLansatorNou);
    if (nou != nullptr) {
        // A waiting launcher must have its digest file beside it and also be named by the kept
        // signed manifest, the same evidence that Porneste asks for before the swap.
        const std::string* digest = Gasit(stare, std::string(kNumeLansatorNou) + kSufixDigest);
        if (digest == nullptr || *digest != Sha256Text(*nou))
            return "Lansator.exe.new asteapta fara .sha256-ul care ii numeste digestul";
        std::string asteptat, eroare;
        if (!DigestLansatorSemnat(disc, kDosarJoc, GazdaNumarului(kBaza), Semnat, asteptat, eroare) ||
            asteptat != Sha256Text(*nou))
            return "Lansator.exe.new asteapta fara un manifest semnat pastrat care sa-l numeasca";
    }
    return "";
}

// Checks the disk after a finished scenario. Here all files of the release must be present with
// their exact bytes, unlike in VerificaStarea, where an incomplete state is allowed.
std::string VerificaFinal(const Scenariu& scenariu, const ImagineDisc& imagine) {
    const Lansare& lansare = scenariu.lansare;
    const std::string* lansator = Gasit(imagine, kNumeLansator);
    const std::string* nou = Gasit(imagine, kNumeLansatorNou);
    for (const auto& [cale, continut] : lansare.fisiere) {
        // The launcher is left out because where its new bytes belong depends on the kind of
        // scenario, handled below.
        if (cale == kNumeLansator) continue;
        const std::string* fisier = Gasit(imagine, cale);
        if (fisier == nullptr) return cale + " lipseste";
        if (*fisier != continut) return cale + " difera de lansare";
    }
    const auto launcher = lansare.fisiere.find(kNumeLansator);
    if (scenariu.fel == FelScenariu::Pornire) {
        // A start-up scenario needs a launcher entry in its release, since the iterator is used
        // here without a test.
        if (lansator == nullptr || *lansator != launcher->second) return "lansatorul nou nu si-a luat numele";
        if (nou != nullptr) return "Lansator.exe.new a ramas dupa schimb";
    } else {
        if (lansator == nullptr || *lansator != scenariu.lansatorInitial) return "lansatorul care ruleaza a fost atins";
        // A run must leave the running launcher alone and put a different one under the waiting
        // name. A release with no launcher, like the large one, or with the same launcher asks for
        // nothing here.
        if (launcher != lansare.fisiere.end() && launcher->second != scenariu.lansatorInitial &&
            (nou == nullptr || *nou != launcher->second))
            return "Lansator.exe.new nu e lansatorul lansarii";
    }
    // Side files may remain after a finished run, provided each is still a prefix of its entry.
    std::string problema = VerificaLateralele(lansare, imagine);
    if (!problema.empty()) return problema;
    DiscMemorie disc(imagine, false);
    StareLocala locala;
    IncarcaStare(disc, kDosarJoc, locala);
    if (!locala.complet || locala.versiune != VersiuneaLansarii(lansare))
        return "starea nu spune completa " + VersiuneaLansarii(lansare);
    const std::string* versiune = Gasit(imagine, "version.txt");
    if (versiune == nullptr || *versiune != "version " + VersiuneaLansarii(lansare)) return "version.txt lipseste sau e vechi";
    const std::string* manifest = Gasit(imagine, kNumeManifestPastrat);
    const std::string* semnatura = Gasit(imagine, kNumeSemnaturaPastrata);
    // Both files must exist and match each other: a new manifest beside an old signature fails.
    if (manifest == nullptr || semnatura == nullptr || !Semnat(*manifest, *semnatura))
        return "manifestul pastrat si semnatura lui nu se verifica impreuna";
    return "";
}

// Restarts the scenario from an interrupted image and checks the result, then the requests it
// made. Both output pointers may be null.
std::string Recupereaza(const Scenariu& scenariu, const ImagineDisc& stare, ImagineDisc* recuperat,
                        std::vector<Operatie>* inregistrare) {
    // Operations are recorded only if the caller asks for them; they are of the kind
    // ModelCadere::Aplica replays, so the recovery itself can be cut as well.
    DiscMemorie disc(stare, inregistrare != nullptr, scenariu.transferuri == 1);
    // A new server for each recovery, so the requests examined below belong to this run alone.
    HttpScriptat http;
    Publica(http, scenariu.lansare);
    std::string problema = RuleazaScenariul(scenariu, disc, http);
    if (!problema.empty()) return "reluarea: " + problema;
    // Set before the final check, so the caller gets the recovered image even when that check
    // fails.
    if (recuperat != nullptr) *recuperat = disc.Imagine();
    if (inregistrare != nullptr) *inregistrare = disc.Inregistrare();
    problema = VerificaFinal(scenariu, disc.Imagine());
    if (!problema.empty()) return "dupa reluare: " + problema;
    const std::string baza = kBaza + "/";
    for (const Cerere& cerere : http.Cereri()) {
        // Only whole-file requests under the base address are judged. Ranged ones, which resume a
        // file or fetch blocks, are allowed.
        if (cerere.panaLa >= 0 || cerere.deLa != 0 || cerere.url.rfind(baza, 0) != 0) continue;
        const std::string cale = cerere.url.substr(baza.size());
        const auto continut = scenariu.lansare.fisiere.find(cale);
        if (continut == scenariu.lansare.fisiere.end() || cale == kNumeLansator) continue;
        const std::string* peDisc = Gasit(stare, cale);
        // An entry that already had its final bytes before the recovery must not be downloaded
        // again.
        if (peDisc != nullptr && *peDisc == continut->second) return "descarca din nou " + cale + ", care era pe disc";
        const std::string* vechi = Gasit(scenariu.inceput, cale);
        // A whole download is also refused if the untouched old copy was still there to supply
        // blocks. If the cut left neither the old nor the new bytes, it is accepted.
        if (scenariu.dinBlocuri.count(cale) != 0 && peDisc != nullptr && vechi != nullptr && *peDisc == *vechi)
            return "descarca intreg " + cale + ", care se putea asambla din blocuri";
    }
    return "";
}

namespace {

Lansare Lansarea1() {
    Lansare lansare;
    lansare.numar = 1;
    // Names long enough that one batch's journal lines pass 4 KiB.
    for (int i = 0; i < 14; ++i)
        lansare.fisiere["date/" + std::string(200, 'n') + std::to_string(i) + ".dat"] =
            OctetiAleatori(static_cast<std::size_t>(100 + i * 397), static_cast<std::uint32_t>(i + 1));
    lansare.fisiere["Tavorin2.exe"] = OctetiAleatori(20000, 101);
    lansare.fisiere["pack/mare.pak"] = OctetiAleatori(140000, 102);
    lansare.fisiere["pack/sub/mic.pak"] = OctetiAleatori(5000, 103);
    lansare.fisiere["pack/vechi.pak"] = OctetiAleatori(9000, 104);
    lansare.fisiere["nou/x.pak"] = OctetiAleatori(3000, 107);
    lansare.fisiere["reluat.pak"] = OctetiAleatori(30000, 105);
    // An empty entry, to cover a file that must exist although it has no bytes.
    lansare.fisiere["gol.txt"] = "";
    lansare.fisiere[kNumeLansator] = OctetiAleatori(30000, 106);
    return lansare;
}

Lansare Lansarea2(const Lansare& anterioara) {
    Lansare lansare = anterioara;
    lansare.numar = 2;
    // Appends 11 bytes to files 0, 4, 8 and 12; the other ten stay as release 1 left them.
    for (int i = 0; i < 14; i += 4) lansare.fisiere["date/" + std::string(200, 'n') + std::to_string(i) + ".dat"] += "versiunea 2";
    // A change in the middle: the rest of the file is assembled from the old copy's blocks.
    std::string& mare = lansare.fisiere["pack/mare.pak"];
    mare.replace(70000, 1000, OctetiAleatori(1000, 201));
    // Must follow the replacement above, because the map has to describe the new bytes.
    lansare.harti["pack/mare.pak"] = HartaDe(mare);
    lansare.fisiere.erase("pack/vechi.pak");
    // Same length as in release 1 but different bytes, so size alone cannot tell the two apart.
    lansare.fisiere["reluat.pak"] = OctetiAleatori(30000, 202);
    return lansare;
}

// A new launcher replaces the one waiting since release 1.
Lansare Lansarea3(const Lansare& anterioara) {
    // The copy also brings the block map of "pack/mare.pak", which still fits because this release
    // does not change that file.
    Lansare lansare = anterioara;
    lansare.numar = 3;
    lansare.fisiere[kNumeLansator] = OctetiAleatori(34000, 301);
    lansare.fisiere["Tavorin2.exe"] = OctetiAleatori(21000, 302);
    return lansare;
}

// One entry past the background flush: a pattern, so that it compresses in nobody's memory but
// still differs page by page.
Lansare LansareaMare() {
    Lansare lansare;
    lansare.numar = 9;
    std::string mare(static_cast<std::size_t>(kMarimeMare), '\0');
    // Marks the start of each of the 16640 pages with its number, from "pagina 0" to "pagina
    // 16639". The size is a multiple of 4096, so the 32 bytes allowed for each mark stay inside
    // the string.
    for (std::size_t i = 0; i < mare.size(); i += 4096) std::snprintf(&mare[i], 32, "pagina %zu", i / 4096);
    lansare.fisiere["mare.pak"] = std::move(mare);
    // In a folder: placed after the large entry, whose bytes close the first batch.
    lansare.fisiere["date/mic.pak"] = OctetiAleatori(3000, 401);
    return lansare;
}

// The starting point of an install: the game folder with nothing in it but the old launcher.
ImagineDisc DosarGol(const std::string& lansator) {
    ImagineDisc imagine;
    imagine.dosare = {"/", kDosarJoc};
    imagine.fisiere[CaleJoc(kNumeLansator)] = Continut{lansator, 1};
    return imagine;
}

// Runs a scenario to its end without a power cut and returns the disk, for a later scenario to
// start from. A failure aborts, as the scenarios built on it would be meaningless.
ImagineDisc DupaRulare(const Scenariu& scenariu) {
    DiscMemorie disc(scenariu.inceput);
    HttpScriptat http;
    Publica(http, scenariu.lansare);
    if (!RuleazaScenariul(scenariu, disc, http).empty()) std::abort();
    return disc.Imagine();
}

// lansare with its content store, published (with the packs of anterior's) on the real disk.
Lansare CuDepozit(const Lansare& lansare, const Lansare* anterior) {
    // Static, so all releases publish into one store folder that lasts until the program ends and
    // the second release finds the first one's packs there.
    static const DosarTemporar dosar;
    Lansare cuDepozit = lansare;
    std::string eroare;
    if (!PublicaDepozit(lansare.fisiere, dosar.Cale() + "/lansare" + std::to_string(lansare.numar),
                        dosar.Cale() + "/depozit", kBaza, anterior != nullptr ? &anterior->referintaDepozit : nullptr,
                        cuDepozit.referintaDepozit, cuDepozit.depozit, eroare)) {
        std::fprintf(stderr, "depozitul nu a putut fi publicat: %s\n", eroare.c_str());
        std::abort();
    }
    return cuDepozit;
}

}  // namespace

std::vector<Scenariu> Scenarii(bool cuIntrareMare) {
    static const std::string lansatorVechi = OctetiAleatori(20000, 1000);
    // Built once for the whole program, each release from the one before. The runs that produce
    // the starting images are repeated at every call.
    static const Lansare lansare1 = Lansarea1();
    static const Lansare lansare2 = Lansarea2(lansare1);
    static const Lansare lansare3 = Lansarea3(lansare2);
    std::vector<Scenariu> scenarii;
    // Two transfers at once: their files interleave on disk.
    scenarii.push_back(Scenariu{"instalare", FelScenariu::Rulare, DosarGol(lansatorVechi), lansare1, 2, lansatorVechi, {}});
    // From the folder a clean install left, with half of one entry's new bytes in its side file,
    // as an interrupted run leaves them; the new launcher of release 1 waits and release 2 keeps it.
    ImagineDisc instalat = DupaRulare(scenarii[0]);
    // The side file holds 12000 of 30000 bytes, taken from release 2: bytes from release 1 would
    // not be a prefix of the entry being resumed.
    instalat.fisiere[CaleJoc("reluat.pak.tmp")] = Continut{lansare2.fisiere.at("reluat.pak").substr(0, 12000), 1};
    scenarii.push_back(
        Scenariu{"actualizare", FelScenariu::Rulare, instalat, lansare2, 1, lansatorVechi, {"pack/mare.pak"}});
    // The index refers to the update just added, so the order of these entries matters. The run
    // finishes before the push can move the vector's elements.
    scenarii.push_back(Scenariu{"autoactualizare", FelScenariu::Rulare, DupaRulare(scenarii[1]), lansare3, 1,
                                lansatorVechi, {}});
    scenarii.push_back(
        Scenariu{"pornire", FelScenariu::Pornire, DupaRulare(scenarii[2]), lansare3, 1, lansatorVechi, {}});
    // The same install and update from the content store: chunks for the install, patches and
    // chunks for the update.
    static const Lansare depozit1 = CuDepozit(lansare1, nullptr);
    // Needs the first store release published already, because its reference is passed in as the
    // previous one.
    static const Lansare depozit2 = CuDepozit(lansare2, &depozit1);
    scenarii.push_back(Scenariu{"instalare din depozit", FelScenariu::Rulare, DosarGol(lansatorVechi), depozit1, 2,
                                lansatorVechi, {}});
    // Starts from the same installed image as the plain update: the store changes how the files
    // travel, not their bytes.
    scenarii.push_back(Scenariu{"actualizare din depozit", FelScenariu::Rulare, instalat, depozit2, 1, lansatorVechi,
                                {"pack/mare.pak"}});
    if (cuIntrareMare) {
        // The 65 MiB entry is built only when a caller asks for it, and then kept for later calls.
        static const Lansare mare = LansareaMare();
        scenarii.push_back(Scenariu{"intrare mare", FelScenariu::Rulare, DosarGol(lansatorVechi), mare, 1,
                                    lansatorVechi, {}, true});
    }
    return scenarii;
}

}  // namespace lansator::teste
