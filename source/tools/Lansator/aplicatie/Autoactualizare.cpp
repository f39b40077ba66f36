#include "aplicatie/Autoactualizare.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <system_error>
#include <utility>

#include "aplicatie/JurnalLansator.h"
#include "aplicatie/LansatorNouDeschis.h"
#include "aplicatie/ManifestSemnat.h"
#include "aplicatie/Proces.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"
#include "manifest/ManifestPastrat.h"
#include "manifest/NumarManifest.h"
#include "platforma/BlocareDosar.h"
#include "platforma/ManerWindows.h"
#include "sha256/Sha256.h"
#include "rulare/LansatorNou.h"

BOOL(WINAPI* executieElevata)(SHELLEXECUTEINFOW*) = ShellExecuteExW;

namespace {

const wchar_t kNumeNou[] = L"Lansator.exe.new";
// Names the launcher a handed-over new launcher must take (see AplicaLansatorNou).
const wchar_t kVariabilaSchimb[] = L"LANSATOR_SCHIMB";
constexpr DWORD kAsteptarePornire = 1500;  // ms for a new launcher to show it could start
constexpr int kIncercariRedenumire = 100;  // every 100 ms while the old launcher ends

void Sterge(lansator::Disc& disc, const std::string& cale) {
    std::error_code ignorat;
    disc.Sterge(cale, ignorat);
}

// The recorded digest is only a quick first check: anyone who can write into the folder could
// write it. The launcher runs a .new only when the kept manifest, signed by a built-in key and
// no older than the manifests the folder has accepted from the update host, names exactly that file.
bool NumitDeManifestulSemnat(lansator::Disc& disc, const std::string& digest, const std::string& dosar,
                             const ConfigurareRulare& configurare) {
    std::string asteptat, eroare;
    const std::string gazda = lansator::GazdaNumarului(configurare.urlBaza);
    const auto verifica = [&configurare](const std::string& text, const std::string& semnatura) {
        return SemnatDeOCheie(configurare.cheiPublice, text, semnatura);
    };
    if (!lansator::DigestLansatorSemnat(disc, dosar, gazda, verifica, asteptat, eroare)) {
        Jurnal().Scrie("lansatorul: " + eroare);
        return false;
    }
    return lansator::EgalFaraMajuscule(digest, asteptat);
}

std::wstring NumeFisier(const std::wstring& cale) {
    const auto pozitie = cale.find_last_of(L"\\/");
    return pozitie == std::wstring::npos ? cale : cale.substr(pozitie + 1);
}

// MoveFileExW, replacing and written through, behind the Disc seam.
bool MutareImplicita(const std::wstring& din, const std::wstring& in) {
    std::error_code eroare;
    lansator::Disc disc;
    if (disc.MutaDurabil(Utf8DinW(din), Utf8DinW(in), eroare)) return true;
    SetLastError(static_cast<DWORD>(eroare.value()));
    return false;
}

// Clears a read-only attribute, which makes Windows refuse the rename for ever; true when it
// was set (and is now cleared).
bool StergeDoarCitire(const std::wstring& cale) {
    const DWORD atribute = GetFileAttributesW(cale.c_str());
    if (atribute == INVALID_FILE_ATTRIBUTES || (atribute & FILE_ATTRIBUTE_READONLY) == 0) return false;
    const DWORD fara = atribute & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if (SetFileAttributesW(cale.c_str(), fara != 0 ? fara : FILE_ATTRIBUTE_NORMAL)) return true;
    Jurnal().Scrie("lansatorul nou: nu pot sterge atributul doar-citire al lui " + Utf8DinW(cale) + " (cod " +
                   std::to_string(GetLastError()) + ")");
    return false;
}

void PuneDoarCitire(const std::wstring& cale) {
    const DWORD atribute = GetFileAttributesW(cale.c_str());
    if (atribute != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(cale.c_str(), atribute | FILE_ATTRIBUTE_READONLY);
}

// The started new launcher, running from Lansator.exe.new, takes the old launcher's name once
// the old one has ended: one rename, so that a launcher always stands under that name. A
// read-only attribute the player set moves to the new file.
void PreiaNumele(lansator::Disc& disc, const std::wstring& caleModul, const std::wstring& tinta) {
    // Started by its short path past MAX_PATH, the module path holds the short names.
    const std::wstring modul = FormaLunga(caleModul);
    if (tinta.empty() || _wcsicmp(NumeFisier(modul).c_str(), kNumeNou) != 0 ||
        _wcsicmp(DosarParinte(FormaLunga(tinta)).c_str(), DosarParinte(modul).c_str()) != 0)
        return;
    const std::wstring din = CaleLunga(caleModul);
    const std::wstring in = CaleLunga(tinta);
    const bool doarCitire = StergeDoarCitire(in);
    DWORD eroare = 0;
    for (int incercare = 0; incercare < kIncercariRedenumire; ++incercare) {
        if (mutareLansator(din, in)) {
            if (doarCitire) PuneDoarCitire(in);
            Jurnal().Scrie("lansatorul nou si-a luat numele " + Utf8DinW(tinta));
            caleLansator = Utf8DinW(tinta);
            Sterge(disc, Utf8DinW(caleModul) + lansator::kSufixDigest);
            return;
        }
        eroare = GetLastError();
        Sleep(100);
    }
    Jurnal().Scrie("lansatorul nou nu poate lua numele " + Utf8DinW(tinta) + ": " + MotivRefuzMutare(in, eroare));
    if (doarCitire) PuneDoarCitire(in);
}

// A new launcher that cannot start, or ends at once with a failure, is not handed the folder.
bool PornesteNoul(const LansatorNouDeschis& nou, const std::wstring& caleModul) {
    SetEnvironmentVariableW(kVariabilaSchimb, caleModul.c_str());
    ManerWindows procesNou;
    const bool pornit = nou.Porneste(GetCommandLineW(), procesNou);
    SetEnvironmentVariableW(kVariabilaSchimb, nullptr);
    if (!pornit) return false;
    if (WaitForSingleObject(procesNou.Get(), kAsteptarePornire) != WAIT_OBJECT_0) return true;
    DWORD cod = 1;
    return GetExitCodeProcess(procesNou.Get(), &cod) && cod == 0;
}

// Hashed, checked and started through one handle held from the first read to the start.
bool PornesteNoulVerificat(lansator::Disc& disc, const std::wstring& caleNouaW, const std::wstring& caleModul,
                           const ConfigurareRulare& configurare) {
    const std::string caleNoua = Utf8DinW(caleNouaW);
    const LansatorNouDeschis nou(CaleLunga(caleNouaW));
    std::string digest;
    if (!nou.Sha256(digest) || !lansator::DigestInregistrat(disc, caleNoua, digest) ||
        !NumitDeManifestulSemnat(disc, digest, Utf8DinW(DosarParinte(caleModul)), configurare))
        return false;
    Jurnal().Scrie("lansatorul: pornesc " + caleNoua + ", care ii va lua locul");
    if (laLansatorNouVerificat != nullptr) laLansatorNouVerificat(caleNouaW);
    return PornesteNoul(nou, caleModul);
}

}  // namespace

FunctieMutareLansator mutareLansator = MutareImplicita;

std::string MotivRefuzMutare(const std::wstring& cale, unsigned long eroare) {
    const DWORD atribute = GetFileAttributesW(cale.c_str());
    if (atribute != INVALID_FILE_ATTRIBUTES && (atribute & FILE_ATTRIBUTE_READONLY) != 0)
        return "fisierul are atributul doar-citire";
    // Another program's open handle without delete sharing refuses even this open.
    const ManerWindows deschis(CreateFileW(cale.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, 0, nullptr));
    if (!deschis.Valid() && GetLastError() == ERROR_SHARING_VIOLATION)
        return "fisierul e tinut deschis de alt program";
    return "refuzat de sistem (cod " + std::to_string(eroare) + ")";
}

bool AplicaLansatorNou(const std::wstring& caleModul, const ConfigurareRulare& configurare) {
    // Before any run: the plain disk, links followed as the player made them.
    lansator::Disc disc;
    wchar_t tinta[32768] = {};
    if (GetEnvironmentVariableW(kVariabilaSchimb, tinta, 32768) > 0) {
        SetEnvironmentVariableW(kVariabilaSchimb, nullptr);
        PreiaNumele(disc, caleModul, tinta);
        return false;
    }
    const std::wstring caleNouaW = DosarParinte(caleModul) + L"\\" + kNumeNou;
    const std::string caleNoua = Utf8DinW(caleNouaW);
    if (GetFileAttributesW(CaleLunga(caleNouaW).c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    if (PornesteNoulVerificat(disc, caleNouaW, caleModul, configurare)) return true;
    // Not the launcher the manifest named, or one that cannot run: the old one goes on.
    Jurnal().Scrie("lansatorul: " + caleNoua + " nu e cel asteptat sau nu porneste; il sterg");
    lansator::StergeLansatorulNou(disc, caleNoua);
    return false;
}

bool DrepturiPesteUtilizator() { return ProcesElevat() && !RuleazaSubWine(); }

bool ProcesElevat() {
    HANDLE jeton = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &jeton)) return false;
    ManerWindows jetonDetinut(jeton);
    TOKEN_ELEVATION elevare = {};
    DWORD marime = sizeof(elevare);
    return GetTokenInformation(jeton, TokenElevation, &elevare, sizeof(elevare), &marime) &&
           elevare.TokenIsElevated != 0;
}

std::wstring ArgumenteFaraProgram(const std::wstring& linieComanda) {
    std::wstring::size_type inceput = std::wstring::npos;
    if (!linieComanda.empty() && linieComanda[0] == L'"') {
        const auto ghilimele = linieComanda.find(L'"', 1);
        if (ghilimele != std::wstring::npos) inceput = ghilimele + 1;
    } else {
        const auto spatiu = linieComanda.find(L' ');
        if (spatiu != std::wstring::npos) inceput = spatiu + 1;
    }
    if (inceput == std::wstring::npos) return {};
    inceput = linieComanda.find_first_not_of(L' ', inceput);
    return inceput == std::wstring::npos ? std::wstring() : linieComanda.substr(inceput);
}
