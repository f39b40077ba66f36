#include "aplicatie/Autoactualizare.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "aplicatie/BlocareDosar.h"
#include "aplicatie/JurnalLansator.h"
#include "platforma/ManerWindows.h"
#include "aplicatie/Proces.h"
#include "aplicatie/StareComuna.h"
#include "sincronizare/CaiLocale.h"
#include "sincronizare/Disc.h"
#include "sincronizare/Fisier.h"
#include "sincronizare/Sha256.h"

int codIesireRelansare = 0;

namespace {

const char kNumeLansator[] = "Lansator.exe";
const char kSufixNou[] = "\\Lansator.exe.new";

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
    return reusit && golit && inchis && !scriereEsuata && (cod == 200 || cod == 206);
}

}  // namespace

void VerificaSiPregatesteAutoactualizareLansator(const lansator::Manifest& manifest, lansator::IHttp& http,
                                                 const std::string& dosar) {
    const lansator::IntrareManifest* intrare = IntrareLansator(manifest);
    if (intrare == nullptr) {
        Jurnal().Scrie("lansatorul: manifestul nu are Lansator.exe");
        return;
    }
    std::string digest;
    if (!lansator::Sha256Fisier(caleLansator, digest)) {
        Jurnal().Scrie("lansatorul: nu pot citi " + caleLansator);
        return;
    }
    const bool laZi = lansator::EgalFaraMajuscule(digest, intrare->sha256);
    Jurnal().Scrie("lansatorul: sha256 " + digest + (laZi ? ", la zi" : ", manifestul cere " + intrare->sha256));
    if (laZi) return;
    {
        BlocareStare blocare;
        ScrieEtapa(DescarcareLansator);
    }
    const std::string caleNoua = dosar + kSufixNou;
    lansator::Fisier fisier = lansator::DeschideFisier(caleNoua, "wb");
    if (!fisier) {
        Jurnal().Scrie("lansatorul: nu pot deschide " + caleNoua);
        return;
    }
    // The manifest that names this digest was accepted with its signature.
    if (DescarcaIn(http, *intrare, std::move(fisier), caleNoua) && lansator::Sha256Fisier(caleNoua, digest) &&
        lansator::EgalFaraMajuscule(digest, intrare->sha256)) {
        Jurnal().Scrie("lansatorul: " + caleNoua + " asteapta urmatoarea pornire");
        return;
    }
    Jurnal().Scrie("lansatorul: descarcarea lui " + caleNoua + " a esuat");
    std::error_code ignorat;
    std::filesystem::remove(lansator::CaleDinUtf8(caleNoua), ignorat);
}

bool AplicaLansatorNou(const std::string& caleModul) {
    const std::string dosar = DosarParinte(caleModul);
    const std::string caleNoua = dosar + kSufixNou;
    if (GetFileAttributesA(caleNoua.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    const std::string caleVeche = caleModul + ".old";
    Jurnal().Scrie("lansatorul: il inlocuiesc cu " + caleNoua + " si repornesc");
    DeleteFileA(caleVeche.c_str());
    if (!MoveFileExA(caleModul.c_str(), caleVeche.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return false;
    if (!MoveFileExA(caleNoua.c_str(), caleModul.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        MoveFileExA(caleVeche.c_str(), caleModul.c_str(), MOVEFILE_REPLACE_EXISTING);
        return false;
    }
    // The old image is still mapped by this very process: delete it at the next reboot then.
    if (!DeleteFileA(caleVeche.c_str())) MoveFileExA(caleVeche.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);

    const char* linie = GetCommandLineA();
    std::vector<char> linieComanda(linie, linie + std::strlen(linie) + 1);
    STARTUPINFOA pornire = {};
    pornire.cb = sizeof(pornire);
    PROCESS_INFORMATION proces = {};
    if (CreateProcessA(nullptr, linieComanda.data(), nullptr, nullptr, FALSE, 0, nullptr, dosar.c_str(), &pornire,
                       &proces)) {
        ManerWindows procesNou(proces.hProcess);
        ManerWindows firNou(proces.hThread);
    }
    ExitProcess(0);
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

std::string ArgumenteFaraProgram(const std::string& linieComanda) {
    std::string::size_type inceput = std::string::npos;
    if (!linieComanda.empty() && linieComanda[0] == '"') {
        const auto ghilimele = linieComanda.find('"', 1);
        if (ghilimele != std::string::npos) inceput = ghilimele + 1;
    } else {
        const auto spatiu = linieComanda.find(' ');
        if (spatiu != std::string::npos) inceput = spatiu + 1;
    }
    if (inceput == std::string::npos) return {};
    inceput = linieComanda.find_first_not_of(' ', inceput);
    return inceput == std::string::npos ? std::string() : linieComanda.substr(inceput);
}

void RelanseazaElevat() {
    if (ProcesElevat()) {
        Jurnal().Scrie("permisiune refuzata, dar procesul are deja drepturi de administrator");
        return;
    }
    Jurnal().Scrie("permisiune refuzata: repornesc cu drepturi de administrator");
    const std::string caleModul = CaleModulAnsi();
    const std::string argumente = ArgumenteFaraProgram(GetCommandLineA());
    SHELLEXECUTEINFOA executie = {};
    executie.cbSize = sizeof(executie);
    executie.fMask = SEE_MASK_NOCLOSEPROCESS;
    executie.lpVerb = "runas";
    executie.lpFile = caleModul.c_str();
    executie.lpParameters = argumente.c_str();
    executie.nShow = SW_SHOWNORMAL;
    // The elevated copy takes the folder over: it must find the folder's lock free.
    ElibereazaDosarul();
    if (!ShellExecuteExA(&executie)) {
        Jurnal().Scrie("repornirea cu drepturi de administrator a esuat (cod " + std::to_string(GetLastError()) + ")");
        BlocheazaDosarul(dosarLansatorW);
        return;
    }
    ManerWindows procesNou(executie.hProcess);
    ExitProcess(static_cast<UINT>(codIesireRelansare));
}
