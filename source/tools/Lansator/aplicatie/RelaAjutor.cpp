/*
 * Starts an elevated copy of the running program and turns the messages it writes to a pipe into
 * reports and a final result. PornesteAjutorul creates the pipe, passes the write end's handle
 * number on the command line and, on success, hands the process and both ends to the caller.
 * RelaAjutor takes them over and reads on its own thread, which calls raport_ and laSfarsit_.
 * opreste_ asks that thread to stop, and incheiat_ tells Opreste that it has finished.
 */
#include "aplicatie/RelaAjutor.h"

#include <utility>
#include <vector>

#include "aplicatie/ParametriAjutor.h"
#include "platforma/BlocareDosar.h"
#include "aplicatie/JurnalLansator.h"
#include "aplicatie/Proces.h"
#include "platforma/JurnalFisier.h"
#include "rulare/MesajeAjutor.h"

namespace {

constexpr DWORD kPerioadaCitireMs = 50;  // within the 250 ms every stop must take
constexpr DWORD kMarimeTeava = 1 << 16;

// Rights on the pipe for this process's user only: the helper gets its end by duplication,
// which asks for none, and nobody else may open it, not even the logon session's other
// processes that a default DACL admits for reading.
struct SecuritateTeava {
    std::vector<unsigned char> utilizator;
    AclLocala acl{nullptr, LocalFree};
    SECURITY_DESCRIPTOR descriptor = {};
    SECURITY_ATTRIBUTES atribute = {sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};

    bool Pregateste() {
        HANDLE jetonBrut = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &jetonBrut)) return false;
        const ManerWindows jeton(jetonBrut);
        DWORD marime = 0;
        // This call is meant to fail: with no buffer it only reports the size needed, which the
        // second call then fills.
        GetTokenInformation(jeton.Get(), TokenUser, nullptr, 0, &marime);
        utilizator.resize(marime);
        if (marime == 0 || !GetTokenInformation(jeton.Get(), TokenUser, utilizator.data(), marime, &marime)) return false;
        const PSID sid = reinterpret_cast<TOKEN_USER*>(utilizator.data())->User.Sid;
        // ACCESS_ALLOWED_ACE already counts the first 4 bytes of the SID, so this is slightly
        // roomy: a 28-byte SID gives 8 + 12 + 28 = 48 bytes, where 44 would do.
        const DWORD marimeAcl = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid);
        acl = AclLocala(static_cast<ACL*>(LocalAlloc(LPTR, marimeAcl)), LocalFree);
        if (!acl || !InitializeAcl(acl.get(), marimeAcl, ACL_REVISION) ||
            !AddAccessAllowedAce(acl.get(), ACL_REVISION, GENERIC_ALL, sid) ||
            !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
            !SetSecurityDescriptorDacl(&descriptor, TRUE, acl.get(), FALSE))
            return false;
        // The attributes point to the descriptor and the descriptor to the ACL, all held by this
        // object, so it must stay in place and alive until CreatePipe has returned.
        atribute.lpSecurityDescriptor = &descriptor;
        return true;
    }
};

}  // namespace

// Fills ajutor only when it returns Pornita; on Refuzata both pipe ends close here and the
// caller's object is untouched.
Elevare PornesteAjutorul(lansator::ModRulare mod, const std::wstring& argumente, AjutorPornit& ajutor) {
    // Not inheritable: the helper duplicates the write end from this process, and nothing else
    // this process starts gets either end.
    SecuritateTeava securitate;
    HANDLE citire = nullptr;
    HANDLE scriere = nullptr;
    if (!securitate.Pregateste() || !CreatePipe(&citire, &scriere, &securitate.atribute, kMarimeTeava)) {
        Jurnal().Scrie("nu pot crea teava pentru ajutorul elevat (cod " + std::to_string(GetLastError()) + ")");
        return Elevare::Refuzata;
    }
    ManerWindows capatCitire(citire);
    ManerWindows capatScriere(scriere);
    ParametriAjutor parametri;
    parametri.idParinte = GetCurrentProcessId();
    parametri.blocare = reinterpret_cast<ULONG_PTR>(ManerBlocare());
    // The number means something only inside the process named by idParinte, so this end must stay
    // open until the helper has duplicated it.
    parametri.teava = reinterpret_cast<ULONG_PTR>(scriere);
    parametri.mod = mod;
    const std::wstring linie = (argumente.empty() ? L"" : argumente + L" ") + ArgumenteAjutor(parametri);
    const std::wstring caleModul = CaleScurta(CaleModulW());
    Jurnal().Scrie("permisiune refuzata: pornesc un ajutor cu drepturi de administrator; blocarea ramane tinuta");
    SHELLEXECUTEINFOW executie = {};
    executie.cbSize = sizeof(executie);
    executie.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
    executie.lpVerb = L"runas";
    executie.lpFile = caleModul.c_str();
    executie.lpParameters = linie.c_str();
    executie.lpDirectory = dosarLansatorW.c_str();
    executie.nShow = SW_HIDE;
    if (!executieElevata(&executie)) {
        Jurnal().Scrie("ajutorul cu drepturi de administrator nu a pornit (cod " + std::to_string(GetLastError()) + ")");
        return Elevare::Refuzata;
    }
    // The handle can be null even after a successful start; Citeste checks for that before waiting
    // on it.
    ajutor.proces = ManerWindows(executie.hProcess);
    ajutor.citire = std::move(capatCitire);
    ajutor.scriere = std::move(capatScriere);
    return Elevare::Pornita;
}

// The thread starts inside the constructor and uses the other members at once, so they must be
// initialised before fir_. raport and jurnal are kept by reference and must outlive it.
RelaAjutor::RelaAjutor(AjutorPornit ajutor, lansator::IRaportRulare& raport, lansator::IJurnal& jurnal,
                       lansator::FunctieSfarsitRulare laSfarsit)
    : ajutor_(std::move(ajutor)),
      raport_(raport),
      jurnal_(jurnal),
      laSfarsit_(std::move(laSfarsit)),
      fir_([this] { Citeste(); }) {}

RelaAjutor::~RelaAjutor() {
    opreste_ = true;
    if (fir_.joinable()) fir_.join();
}

bool RelaAjutor::Opreste(std::chrono::milliseconds limita) {
    opreste_ = true;
    const auto termen = std::chrono::steady_clock::now() + limita;
    while (!incheiat_ && std::chrono::steady_clock::now() < termen) Sleep(5);
    // On false the thread is still running and may still report; the destructor then waits for it
    // without a limit.
    if (!incheiat_) return false;
    if (fir_.joinable()) fir_.join();
    return true;
}

// One message: a report passed on, or the result (terminat). False for a message the helper may
// not send.
bool RelaAjutor::Trateaza(const std::string& linie, bool& terminat) {
    lansator::MesajAjutor mesaj;
    std::string eroare;
    if (!lansator::CitesteMesaj(linie, mesaj, eroare)) {
        jurnal_.Scrie("mesaj respins de la ajutorul elevat: " + eroare);
        return false;
    }
    switch (mesaj.tip) {
        case lansator::TipMesajAjutor::Etapa: raport_.LaEtapa(mesaj.etapa); break;
        case lansator::TipMesajAjutor::Progres: raport_.LaProgres(mesaj.etapa, mesaj.progres); break;
        case lansator::TipMesajAjutor::Sfarsit:
            // An elevated run's refusal is final: no second prompt.
            mesaj.rezultat.cereElevare = false;
            // The result goes through the same callback that Citeste uses when the helper ends
            // without one; terminat keeps Citeste from reporting a second.
            laSfarsit_(mesaj.rezultat);
            terminat = true;
            break;
    }
    return true;
}

void RelaAjutor::Citeste() {
    NumesteFirul("rela ajutor");
    lansator::CititorLinii cititor;
    std::vector<char> bloc(kMarimeTeava);
    bool terminat = false;
    bool respins = false;
    bool ajutorIncheiat = false;
    try {
        while (!terminat && !respins && !opreste_) {
            DWORD disponibil = 0;
            // Peeking first keeps the thread out of a blocking read, so it sees opreste_ after at
            // most one 50 ms wait. While this process holds the write end too, the helper's exit
            // does not break the pipe, hence the separate wait on its process.
            if (!PeekNamedPipe(ajutor_.citire.Get(), nullptr, 0, nullptr, &disponibil, nullptr)) break;
            if (disponibil == 0) {
                // If the helper writes 300 bytes and exits just after an empty peek, the wait
                // notes its end, the next pass reads the 300 bytes, and the following empty peek
                // stops here.
                if (ajutorIncheiat) break;  // everything it wrote has been read
                // Its end is seen once; the pipe is then read to its last byte.
                ajutorIncheiat = ajutor_.proces.Valid()
                                     ? WaitForSingleObject(ajutor_.proces.Get(), kPerioadaCitireMs) == WAIT_OBJECT_0
                                     : (Sleep(kPerioadaCitireMs), false);
                continue;
            }
            DWORD citit = 0;
            // Asks for no more than is waiting or fits the block: 300 waiting bytes are read at
            // once, while 100000 give 65536 now and the rest on a later pass.
            const DWORD cerut = disponibil < bloc.size() ? disponibil : static_cast<DWORD>(bloc.size());
            if (!ReadFile(ajutor_.citire.Get(), bloc.data(), cerut, &citit, nullptr) || citit == 0) break;
            cititor.Adauga(bloc.data(), citit);
            std::string linie;
            while (!terminat && !respins && cititor.Urmatoarea(linie)) respins = !Trateaza(linie, terminat);
            if (cititor.PreaLunga()) {
                jurnal_.Scrie("mesaj respins de la ajutorul elevat: prea lung");
                respins = true;
            }
        }
    } catch (const std::exception& exceptie) {
        jurnal_.Scrie(std::string("exceptie in releul ajutorului: ") + exceptie.what());
        // An exception leaving the thread's function would end the whole process, so it becomes a
        // rejected run with an error result.
        respins = true;
    }
    // Closing the read end breaks the helper's next write: it stops its run.
    ajutor_.citire = ManerWindows();
    if (!terminat) {
        lansator::RezultatRulare rezultat;
        rezultat.etapa = Etapa::Eroare;
        // A stop counts as a cancellation only if no message was rejected; a rejection during a
        // stop is still reported as an error.
        rezultat.anulata = opreste_ && !respins;
        rezultat.detaliu = lansator::DetaliuText(respins ? "ajutorul cu drepturi de administrator a trimis un mesaj gresit"
                                                         : "ajutorul cu drepturi de administrator s-a oprit fara rezultat");
        jurnal_.Scrie(rezultat.TextEroare());
        laSfarsit_(rezultat);
    }
    // Set last, so that when Opreste returns true the final callback has already returned and the
    // join is brief.
    incheiat_ = true;
}
