#include "aplicatie/Autoactualizare.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "aplicatie/BlocareDosar.h"
#include "aplicatie/JurnalLansator.h"
#include "aplicatie/ManifestSemnat.h"
#include "platforma/ManerWindows.h"
#include "aplicatie/Proces.h"
#include "aplicatie/StareComuna.h"
#include "sincronizare/CaiLocale.h"
#include "sincronizare/Disc.h"
#include "sincronizare/Fisier.h"
#include "sincronizare/ManifestPastrat.h"
#include "sincronizare/Sha256.h"

int codIesireRelansare = 0;

namespace {

const char kNumeLansator[] = "Lansator.exe";
const wchar_t kNumeNou[] = L"Lansator.exe.new";
// Names the launcher a handed-over new launcher must take (see AplicaLansatorNou).
const wchar_t kVariabilaSchimb[] = L"LANSATOR_SCHIMB";
constexpr DWORD kAsteptarePornire = 1500;  // ms for a new launcher to show it could start
constexpr int kIncercariRedenumire = 100;  // every 100 ms while the old launcher ends

const lansator::IntrareManifest* IntrareLansator(const lansator::Manifest& manifest) {
    for (const auto& intrare : manifest.fisiere)
        if (intrare.cale == kNumeLansator) return &intrare;
    return nullptr;
}

// Writes the body of the entry's URL into fisier (at cale), makes it durable and closes it; true
// only for a complete 200/206 body written in full. An error page is never written, nor anything
// past the entry's size.
bool DescarcaIn(lansator::IHttp& http, const lansator::IntrareManifest& intrare, lansator::Fisier fisier,
                const std::string& cale) {
    int cod = 0;
    long long lungime = -1;
    std::string eroare;
    bool scriereEsuata = false;
    long long scrisi = 0;
    const bool reusit = http.Get(
        intrare.url, 0,
        [&](const char* date, unsigned marime) {
            if (cod != 0 && cod != 200 && cod != 206) return false;
            scrisi += marime;
            if (scrisi > intrare.octeti || std::fwrite(date, 1, marime, fisier.get()) != marime) {
                scriereEsuata = true;
                return false;
            }
            return true;
        },
        cod, lungime, eroare);
    int codSistem = 0;
    const bool golit = lansator::DiscCurent().GolesteDeschis(fisier.get(), cale, codSistem);
    const bool inchis = std::fclose(fisier.release()) == 0;
    return reusit && golit && inchis && !scriereEsuata && (cod == 200 || cod == 206) && scrisi == intrare.octeti;
}

void Sterge(const std::string& cale) {
    std::error_code ignorat;
    std::filesystem::remove(lansator::CaleDinUtf8(cale), ignorat);
}

std::string CitesteText(const std::string& cale) {
    const lansator::Fisier fisier = lansator::DeschideFisier(cale, "rb");
    if (!fisier) return {};
    char text[80] = {};
    const std::size_t citit = std::fread(text, 1, sizeof(text), fisier.get());
    return std::string(text, citit);
}

bool ScrieText(const std::string& cale, const std::string& text) {
    lansator::Fisier fisier = lansator::DeschideFisier(cale, "wb");
    if (!fisier) return false;
    const bool scris = std::fwrite(text.data(), 1, text.size(), fisier.get()) == text.size();
    return std::fclose(fisier.release()) == 0 && scris;
}

// The waiting new launcher is the one a signed manifest named: its digest was recorded when it
// was accepted.
bool NouVerificat(const std::string& caleNoua) {
    const std::string asteptat = CitesteText(caleNoua + kSufixDigest);
    std::string digest;
    return asteptat.size() == 64 && lansator::Sha256Fisier(caleNoua, digest) &&
           lansator::EgalFaraMajuscule(digest, asteptat);
}

// The recorded digest is only a quick first check: anyone who can write into the folder could
// write it. The launcher runs a .new only when the kept manifest, signed by a built-in key,
// names exactly that file.
bool NouNumitDeManifestulSemnat(const std::string& caleNoua, const std::string& dosar) {
    std::string asteptat, eroare, digest;
    if (!lansator::DigestLansatorSemnat(dosar, SemnatDeOCheieIncorporata, asteptat, eroare)) {
        Jurnal().Scrie("lansatorul: " + eroare);
        return false;
    }
    return lansator::Sha256Fisier(caleNoua, digest) && lansator::EgalFaraMajuscule(digest, asteptat);
}

std::wstring NumeFisier(const std::wstring& cale) {
    const auto pozitie = cale.find_last_of(L"\\/");
    return pozitie == std::wstring::npos ? cale : cale.substr(pozitie + 1);
}

// The started new launcher, running from Lansator.exe.new, takes the old launcher's name once
// the old one has ended: one rename, so that a launcher always stands under that name.
void PreiaNumele(const std::wstring& caleModul, const std::wstring& tinta) {
    // Started by its short path past MAX_PATH, the module path holds the short names.
    const std::wstring modul = FormaLunga(caleModul);
    if (tinta.empty() || _wcsicmp(NumeFisier(modul).c_str(), kNumeNou) != 0 ||
        _wcsicmp(DosarParinte(FormaLunga(tinta)).c_str(), DosarParinte(modul).c_str()) != 0)
        return;
    for (int incercare = 0; incercare < kIncercariRedenumire; ++incercare) {
        if (MoveFileExW(CaleLunga(caleModul).c_str(), CaleLunga(tinta).c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            Jurnal().Scrie("lansatorul nou si-a luat numele " + Utf8DinW(tinta));
            caleLansator = Utf8DinW(tinta);
            Sterge(Utf8DinW(caleModul) + kSufixDigest);
            return;
        }
        Sleep(100);
    }
}

// A new launcher that cannot start, or ends at once with a failure, is not handed the folder.
bool PornesteNoul(const std::wstring& caleNoua, const std::wstring& caleModul) {
    SetEnvironmentVariableW(kVariabilaSchimb, caleModul.c_str());
    const wchar_t* linie = GetCommandLineW();
    std::wstring linieComanda(linie);
    STARTUPINFOW pornire = {};
    pornire.cb = sizeof(pornire);
    PROCESS_INFORMATION proces = {};
    const bool pornit = CreateProcessW(CaleScurta(caleNoua).c_str(), linieComanda.data(), nullptr, nullptr, FALSE, 0,
                                       nullptr, CaleScurta(DosarParinte(caleModul)).c_str(), &pornire, &proces) != 0;
    SetEnvironmentVariableW(kVariabilaSchimb, nullptr);
    if (!pornit) return false;
    ManerWindows procesNou(proces.hProcess);
    ManerWindows firNou(proces.hThread);
    if (WaitForSingleObject(procesNou.Get(), kAsteptarePornire) != WAIT_OBJECT_0) return true;
    DWORD cod = 1;
    return GetExitCodeProcess(procesNou.Get(), &cod) && cod == 0;
}

}  // namespace

void VerificaSiPregatesteAutoactualizareLansator(const lansator::Manifest& manifest, lansator::IHttp& http,
                                                 const std::string& dosar) {
    const lansator::IntrareManifest* intrare = IntrareLansator(manifest);
    if (intrare == nullptr) return;
    std::string digest;
    if (!lansator::Sha256Fisier(caleLansator, digest)) return;
    if (lansator::EgalFaraMajuscule(digest, intrare->sha256)) return;
    {
        BlocareStare blocare;
        ScrieEtapa(Etapa::DescarcareLansator);
    }
    const std::string caleNoua = dosar + "\\" + Utf8DinW(kNumeNou);
    const std::string caleDigest = caleNoua + kSufixDigest;
    if (lansator::EgalFaraMajuscule(CitesteText(caleDigest), intrare->sha256) && NouVerificat(caleNoua)) return;
    // Downloaded beside the final name: a .new file is always complete and verified.
    const std::string lateral = caleNoua + ".tmp";
    lansator::Fisier fisier = lansator::DeschideFisier(lateral, "wb");
    if (!fisier) {
        Jurnal().Scrie("lansatorul: nu pot deschide " + lateral);
        return;
    }
    // The manifest that names this digest was accepted with its signature.
    if (DescarcaIn(http, *intrare, std::move(fisier), lateral) && lansator::Sha256Fisier(lateral, digest) &&
        lansator::EgalFaraMajuscule(digest, intrare->sha256) && ScrieText(caleDigest, lansator::LaLitereMici(digest))) {
        std::error_code eroare;
        if (lansator::DiscCurent().MutaDurabil(lateral, caleNoua, eroare)) {
            Jurnal().Scrie("lansatorul: " + caleNoua + " asteapta urmatoarea pornire");
            return;
        }
    }
    Jurnal().Scrie("lansatorul: descarcarea lui " + caleNoua + " a esuat");
    Sterge(lateral);
}

bool AplicaLansatorNou(const std::wstring& caleModul) {
    wchar_t tinta[32768] = {};
    if (GetEnvironmentVariableW(kVariabilaSchimb, tinta, 32768) > 0) {
        SetEnvironmentVariableW(kVariabilaSchimb, nullptr);
        PreiaNumele(caleModul, tinta);
        return false;
    }
    const std::wstring caleNouaW = DosarParinte(caleModul) + L"\\" + kNumeNou;
    const std::string caleNoua = Utf8DinW(caleNouaW);
    if (GetFileAttributesW(CaleLunga(caleNouaW).c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    if (NouVerificat(caleNoua) && NouNumitDeManifestulSemnat(caleNoua, Utf8DinW(DosarParinte(caleModul)))) {
        Jurnal().Scrie("lansatorul: pornesc " + caleNoua + ", care ii va lua locul");
        if (PornesteNoul(caleNouaW, caleModul)) ExitProcess(0);
    }
    // Not the launcher the manifest named, or one that cannot run: the old one goes on.
    Jurnal().Scrie("lansatorul: " + caleNoua + " nu e cel asteptat sau nu porneste; il sterg");
    Sterge(caleNoua);
    Sterge(caleNoua + kSufixDigest);
    return false;
}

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

void RelanseazaElevat() {
    if (ProcesElevat()) {
        Jurnal().Scrie("permisiune refuzata, dar procesul are deja drepturi de administrator");
        return;
    }
    Jurnal().Scrie("permisiune refuzata: repornesc cu drepturi de administrator");
    const std::wstring caleModul = CaleScurta(CaleModulW());
    const std::wstring argumente = ArgumenteFaraProgram(GetCommandLineW());
    SHELLEXECUTEINFOW executie = {};
    executie.cbSize = sizeof(executie);
    executie.fMask = SEE_MASK_NOCLOSEPROCESS;
    executie.lpVerb = L"runas";
    executie.lpFile = caleModul.c_str();
    executie.lpParameters = argumente.c_str();
    executie.nShow = SW_SHOWNORMAL;
    // The elevated copy takes the folder over: it must find the folder's lock free.
    ElibereazaDosarul();
    if (!ShellExecuteExW(&executie)) {
        Jurnal().Scrie("repornirea cu drepturi de administrator a esuat (cod " + std::to_string(GetLastError()) + ")");
        BlocheazaDosarul(dosarLansatorW);
        return;
    }
    ManerWindows procesNou(executie.hProcess);
    ExitProcess(static_cast<UINT>(codIesireRelansare));
}
