#include "aplicatie/AjutorElevat.h"

#include <cwchar>
#include <mutex>
#include <utility>

#include "aplicatie/Autoactualizare.h"
#include "platforma/BlocareDosar.h"
#include "aplicatie/Sincronizari.h"
#include "aplicatie/JurnalLansator.h"
#include "aplicatie/Proces.h"
#include "comun/DetaliuEroare.h"
#include "platforma/ManerWindows.h"
#include "rulare/LucratorRulare.h"
#include "rulare/MesajeAjutor.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace {

enum CodIesireAjutor { AjutorGata = 0, AjutorFaraParinte = 10, AjutorFaraTeava = 11, AjutorDosarOcupat = 12 };

bool ajutorElevat = false;

constexpr int kAsteptareOprireMs = 500;

// The parent's handle, duplicated into this process with the parent's own access.
ManerWindows Duplica(HANDLE parinte, unsigned long long valoare) {
    HANDLE copie = nullptr;
    if (!DuplicateHandle(parinte, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(valoare)), GetCurrentProcess(),
                         &copie, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return ManerWindows();
    return ManerWindows(copie);
}

// The handle names the lock file of this game folder: anything else a parent passed (another
// file it holds) is not taken for it.
bool EsteBlocareaDosarului(HANDLE maner) {
    if (GetFileType(maner) != FILE_TYPE_DISK) return false;
    std::wstring cale(32768, L'\0');
    const DWORD lungime = GetFinalPathNameByHandleW(maner, cale.data(), static_cast<DWORD>(cale.size()), 0);
    if (lungime == 0 || lungime >= cale.size()) return false;
    cale.resize(lungime);
    const auto faraPrefix = [](std::wstring text) {
        if (text.rfind(L"\\\\?\\", 0) == 0) text.erase(0, 4);
        return FormaLunga(text);
    };
    return _wcsicmp(faraPrefix(cale).c_str(), faraPrefix(CaleBlocare(dosarLansatorW)).c_str()) == 0;
}

// Stages and progress as messages on the pipe. A write that fails means the parent has gone or
// refused a message: the run stops.
class RaportPrinTeava : public lansator::IRaportRulare {
public:
    explicit RaportPrinTeava(HANDLE teava) : teava_(teava) {}

    void LaEtapa(Etapa etapa) override {
        lansator::MesajAjutor mesaj;
        mesaj.tip = lansator::TipMesajAjutor::Etapa;
        mesaj.etapa = etapa;
        Trimite(mesaj);
    }
    void LaProgres(Etapa etapa, const lansator::Progres& progres) override {
        lansator::MesajAjutor mesaj;
        mesaj.tip = lansator::TipMesajAjutor::Progres;
        mesaj.etapa = etapa;
        mesaj.progres = progres;
        Trimite(mesaj);
    }
    bool Trimite(const lansator::MesajAjutor& mesaj) {
        const std::string linie = lansator::ScrieMesaj(mesaj);
        const std::lock_guard<std::mutex> blocare(lacat_);
        if (rupta_) return false;
        DWORD scris = 0;
        if (WriteFile(teava_, linie.data(), static_cast<DWORD>(linie.size()), &scris, nullptr) && scris == linie.size())
            return true;
        rupta_ = true;
        Jurnal().Scrie("ajutorul: lansatorul nu mai primeste mesaje (cod " + std::to_string(GetLastError()) +
                       "); rularea se opreste");
        iesireProgram.Anuleaza();
        return false;
    }

private:
    HANDLE teava_;
    std::mutex lacat_;
    bool rupta_ = false;
};

}  // namespace

bool EsteAjutorElevat() { return ajutorElevat; }

int RuleazaAjutorul(const ParametriAjutor& parametri, const char* program, const ConfigurareRulare& configurare,
                    const std::string& lansatorRulare) {
    ajutorElevat = true;
    // Whatever this process is under Wine, a helper behaves as one with rights beyond its user's.
    protectieElevata = true;
    DeschideJurnalul(dosarLansatorW, program);
    Jurnal().Scrie("ajutor elevat pentru procesul " + std::to_string(parametri.idParinte));
    const ManerWindows parinte(
        OpenProcess(PROCESS_DUP_HANDLE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, parametri.idParinte));
    if (!parinte.Valid()) {
        Jurnal().Scrie("ajutorul nu poate deschide lansatorul care l-a pornit (cod " + std::to_string(GetLastError()) +
                       ")");
        return AjutorFaraParinte;
    }
    const ManerWindows teava = Duplica(parinte.Get(), parametri.teava);
    if (!teava.Valid() || GetFileType(teava.Get()) != FILE_TYPE_PIPE) {
        Jurnal().Scrie("ajutorul nu primeste teava lansatorului");
        return AjutorFaraTeava;
    }
    RaportPrinTeava raport(teava.Get());
    lansator::MesajAjutor sfarsit;
    sfarsit.tip = lansator::TipMesajAjutor::Sfarsit;
    // The lock passes from the parent without ever being free; a parent that could not create
    // it (a folder its user cannot write) leaves it to the helper.
    ManerWindows blocare;
    if (parametri.blocare != 0) {
        blocare = Duplica(parinte.Get(), parametri.blocare);
        if (!blocare.Valid() || !EsteBlocareaDosarului(blocare.Get())) {
            Jurnal().Scrie("ajutorul nu primeste blocarea dosarului de la lansator");
            sfarsit.rezultat.detaliu = lansator::DetaliuText("ajutorul nu primeste blocarea dosarului");
            raport.Trimite(sfarsit);
            return AjutorDosarOcupat;
        }
    } else if (IaBlocarea(dosarLansatorW, Jurnal()) != Blocare::Luata) {
        sfarsit.rezultat.detaliu = lansator::Detaliu(lansator::CodDetaliu::DosarPreluat);
        raport.Trimite(sfarsit);
        return AjutorDosarOcupat;
    }

    const ManerWindows terminat(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    lansator::Disc disc = DiscProgram(lansator::Utf8DinW(dosarLansatorW));
    lansator::LucratorRulare lucrator(
        CerereCuConfigurarea(parametri.mod, configurare, lansator::Utf8DinW(dosarLansatorW), lansatorRulare, disc),
        raport, Jurnal(),
        [&](const lansator::RezultatRulare& rezultat) {
            sfarsit.rezultat = rezultat;
            SetEvent(terminat.Get());
        },
        &iesireProgram);
    const HANDLE asteptate[] = {terminat.Get(), parinte.Get()};
    if (WaitForMultipleObjects(2, asteptate, FALSE, INFINITE) != WAIT_OBJECT_0) {
        Jurnal().Scrie("ajutorul: lansatorul s-a incheiat; rularea se opreste");
        iesireProgram.Anuleaza();
        // As the window's end does: what the run wrote survives an end at any moment, and a
        // request no cancel reaches (a host that never answers) is not waited for.
        if (!lucrator.Opreste(std::chrono::milliseconds(kAsteptareOprireMs))) {
            Jurnal().Scrie("ajutorul: rularea nu s-a oprit in " + std::to_string(kAsteptareOprireMs) +
                           " ms; procesul se incheie fara ea");
            TerminateProcess(GetCurrentProcess(), AjutorFaraParinte);
        }
        return AjutorFaraParinte;
    }
    lucrator.Opreste(std::chrono::seconds(10));
    // The parent asks for no second elevation: a refusal here is final.
    sfarsit.rezultat.cereElevare = false;
    return raport.Trimite(sfarsit) ? AjutorGata : AjutorFaraTeava;
}
