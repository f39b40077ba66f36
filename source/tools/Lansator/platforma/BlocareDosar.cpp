#include "platforma/BlocareDosar.h"

#include <aclapi.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platforma/CaiWindows.h"
#include "platforma/ManerWindows.h"
#include "sha256/Sha256.h"
#include "stare/StareLocala.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace {

ManerWindows blocareDosar;

// STATUS_DELETE_PENDING: the Win32 error of an open of such a file is only "access denied".
constexpr LONG kStareStergerePendinta = static_cast<LONG>(0xC0000056L);

LONG UltimaStareNt() {
    using Functie = LONG(WINAPI*)();
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto functie =
        ntdll != nullptr ? reinterpret_cast<Functie>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetLastNtStatus")))
                         : nullptr;
    return functie != nullptr ? functie() : 0;
}

std::wstring CaleCompleta(const std::wstring& cale) {
    std::vector<wchar_t> completa(32768);
    const DWORD lungime = GetFullPathNameW(cale.c_str(), static_cast<DWORD>(completa.size()), completa.data(), nullptr);
    std::wstring rezultat = lungime > 0 && lungime < completa.size() ? std::wstring(completa.data(), lungime) : cale;
    std::vector<wchar_t> lunga(32768);
    const DWORD lungimeLunga = GetLongPathNameW(rezultat.c_str(), lunga.data(), static_cast<DWORD>(lunga.size()));
    if (lungimeLunga > 0 && lungimeLunga < lunga.size()) rezultat.assign(lunga.data(), lungimeLunga);
    while (rezultat.size() > 3 && (rezultat.back() == L'\\' || rezultat.back() == L'/')) rezultat.pop_back();
    return rezultat;
}

std::wstring Majuscule(const std::wstring& text) {
    if (text.empty()) return text;
    const int lungime = static_cast<int>(text.size());
    std::wstring rezultat(text.size(), L'\0');
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.c_str(), lungime, rezultat.data(), lungime, nullptr,
                      nullptr, 0) != lungime)
        return text;
    return rezultat;
}

// FILE_ID_INFO and FileIdInfo (Windows 8), hidden by the headers from programs that start on 7.
struct IdFisier128 {
    ULONGLONG volum;
    BYTE id[16];
};
constexpr auto kClasaIdFisier128 = static_cast<FILE_INFO_BY_HANDLE_CLASS>(18);

// The folder's volume serial number and file ID, the same through every path that reaches it
// (links, junctions, drive letters, "\\?\"); empty when the file system cannot give them.
std::wstring IdentitateDosar(const std::wstring& dosar) {
    const ManerWindows deschis(CreateFileW(dosar.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!deschis.Valid()) return {};
    unsigned long long volum = 0;
    unsigned long long idSus = 0;
    unsigned long long idJos = 0;
    IdFisier128 id128 = {};
    BY_HANDLE_FILE_INFORMATION informatii = {};
    // 128-bit IDs (ReFS) from Windows 8 on; the 64-bit index before.
    if (GetFileInformationByHandleEx(deschis.Get(), kClasaIdFisier128, &id128, sizeof(id128))) {
        volum = id128.volum;
        std::memcpy(&idJos, id128.id, sizeof(idJos));
        std::memcpy(&idSus, id128.id + sizeof(idJos), sizeof(idSus));
    } else if (GetFileInformationByHandle(deschis.Get(), &informatii)) {
        volum = informatii.dwVolumeSerialNumber;
        idJos = (static_cast<unsigned long long>(informatii.nFileIndexHigh) << 32) | informatii.nFileIndexLow;
    } else {
        return {};
    }
    if (idSus == 0 && idJos == 0) return {};
    wchar_t text[64] = {};
    std::swprintf(text, 64, L"%016llx-%016llx%016llx", volum, idSus, idJos);
    return text;
}

std::wstring DosarulProcesului(DWORD idProces) {
    const ManerWindows proces(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, idProces));
    if (!proces.Valid()) return {};
    std::vector<wchar_t> cale(32768);
    DWORD lungime = static_cast<DWORD>(cale.size());
    if (!QueryFullProcessImageNameW(proces.Get(), 0, cale.data(), &lungime)) return {};
    return DosarParinte(std::wstring(cale.data(), lungime));
}

struct Cautare {
    std::wstring cheie;
    HWND gasita = nullptr;
};

BOOL CALLBACK VerificaFereastra(HWND fereastra, LPARAM parametru) {
    Cautare& cautare = *reinterpret_cast<Cautare*>(parametru);
    wchar_t clasa[64] = {};
    GetClassNameW(fereastra, clasa, 64);
    DWORD idProces = 0;
    GetWindowThreadProcessId(fereastra, &idProces);
    if (std::wstring(clasa) != L"Tavorin2LansatorWnd" || idProces == GetCurrentProcessId()) return TRUE;
    if (CheieDosar(DosarulProcesului(idProces)) != cautare.cheie) return TRUE;
    cautare.gasita = fereastra;
    return FALSE;
}

// The lock file's owner is this process's user or one of its groups (an elevated helper's files
// belong to the administrators' group). Unknown owners count as ours: the caller then waits.
bool ProprietarulEsteAlNostru(const std::wstring& cale) {
    PSID proprietar = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(cale.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &proprietar, nullptr,
                              nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return true;
    const std::unique_ptr<void, decltype(&LocalFree)> descriptorDetinut(descriptor, LocalFree);
    HANDLE jetonBrut = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &jetonBrut)) return true;
    const ManerWindows jeton(jetonBrut);
    for (const TOKEN_INFORMATION_CLASS clasa : {TokenUser, TokenGroups}) {
        DWORD marime = 0;
        GetTokenInformation(jeton.Get(), clasa, nullptr, 0, &marime);
        std::vector<unsigned char> date(marime);
        if (marime == 0 || !GetTokenInformation(jeton.Get(), clasa, date.data(), marime, &marime)) return true;
        if (clasa == TokenUser) {
            if (EqualSid(reinterpret_cast<TOKEN_USER*>(date.data())->User.Sid, proprietar)) return true;
            continue;
        }
        const auto* grupuri = reinterpret_cast<TOKEN_GROUPS*>(date.data());
        for (DWORD i = 0; i < grupuri->GroupCount; ++i)
            if (EqualSid(grupuri->Groups[i].Sid, proprietar)) return true;
    }
    return false;
}

}  // namespace

std::wstring CheieDosar(const std::wstring& dosar) {
    const std::wstring identitate = IdentitateDosar(dosar);
    if (!identitate.empty()) return L"id-" + identitate;
    // No identity (the folder cannot be opened, or its file system gives no IDs): the path's text.
    const std::string cale = lansator::Utf8DinW(Majuscule(CaleCompleta(dosar)));
    lansator::Sha256 sha;
    sha.Actualizeaza(cale.data(), cale.size());
    const std::string hex = sha.HexFinal();
    return L"cale-" + std::wstring(hex.begin(), hex.end());
}

AclLocala AclBlocare(const ACL& dosar) {
    ACL* sursa = const_cast<ACL*>(&dosar);
    std::vector<PSID> interzisi;
    std::vector<PSID> permisi;
    for (DWORD i = 0; i < dosar.AceCount; ++i) {
        void* intrare = nullptr;
        if (!GetAce(sursa, i, &intrare)) continue;
        const auto* antet = static_cast<const ACE_HEADER*>(intrare);
        // Entries that only pass on to the folder's children do not say who writes the folder.
        if ((antet->AceFlags & INHERIT_ONLY_ACE) != 0) continue;
        if (antet->AceType != ACCESS_ALLOWED_ACE_TYPE && antet->AceType != ACCESS_DENIED_ACE_TYPE) continue;
        // Allowed and denied entries share one layout.
        auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(intrare);
        if ((ace->Mask & (FILE_ADD_FILE | GENERIC_WRITE | GENERIC_ALL)) == 0) continue;
        (antet->AceType == ACCESS_DENIED_ACE_TYPE ? interzisi : permisi).push_back(&ace->SidStart);
    }
    // Everyone may read the file's owner (never its data: that would let them hold it), so that
    // a launcher can tell whose the lock is.
    SID_IDENTIFIER_AUTHORITY lume = SECURITY_WORLD_SID_AUTHORITY;
    PSID oricine = nullptr;
    AllocateAndInitializeSid(&lume, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &oricine);
    const std::unique_ptr<void, decltype(&FreeSid)> oricineDetinut(oricine, FreeSid);
    DWORD marime = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(oricine);
    for (const auto* lista : {&interzisi, &permisi})
        for (PSID sid : *lista) marime += sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid);
    AclLocala acl(static_cast<ACL*>(LocalAlloc(LPTR, marime)), LocalFree);
    if (!acl || !InitializeAcl(acl.get(), marime, ACL_REVISION)) return AclLocala(nullptr, LocalFree);
    // Denied entries first, in the order Windows keeps them.
    for (PSID sid : interzisi) AddAccessDeniedAce(acl.get(), ACL_REVISION, FILE_ALL_ACCESS, sid);
    for (PSID sid : permisi) AddAccessAllowedAce(acl.get(), ACL_REVISION, FILE_ALL_ACCESS, sid);
    AddAccessAllowedAce(acl.get(), ACL_REVISION, READ_CONTROL | FILE_READ_ATTRIBUTES | SYNCHRONIZE, oricine);
    return acl;
}

std::wstring CaleBlocare(const std::wstring& dosar) {
    return CaleLunga(CaleCompleta(dosar) + L"\\" + lansator::Utf8InUtf16(lansator::kNumeBlocareDosar));
}

Blocare IaBlocarea(const std::wstring& dosar, lansator::IJurnal& jurnal) {
    const std::wstring cale = CaleBlocare(dosar);
    // The rights the file gets if this call creates it; the system's default where the folder's
    // cannot be read.
    PACL aclDosar = nullptr;
    PSECURITY_DESCRIPTOR descriptorDosar = nullptr;
    const DWORD citit = GetNamedSecurityInfoW(CaleLunga(CaleCompleta(dosar)).c_str(), SE_FILE_OBJECT,
                                              DACL_SECURITY_INFORMATION, nullptr, nullptr, &aclDosar, nullptr,
                                              &descriptorDosar);
    const std::unique_ptr<void, decltype(&LocalFree)> descriptorDosarDetinut(descriptorDosar, LocalFree);
    AclLocala acl(nullptr, LocalFree);
    if (citit == ERROR_SUCCESS && aclDosar != nullptr) acl = AclBlocare(*aclDosar);
    SECURITY_DESCRIPTOR descriptor = {};
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    SECURITY_ATTRIBUTES atribute = {sizeof(atribute), nullptr, FALSE};
    if (acl && SetSecurityDescriptorDacl(&descriptor, TRUE, acl.get(), FALSE)) {
        SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
        atribute.lpSecurityDescriptor = &descriptor;
    }
    for (int incercare = 0;; ++incercare) {
        ManerWindows blocare(CreateFileW(cale.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, &atribute,
                                         OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (blocare.Valid()) {
            blocareDosar = std::move(blocare);
            return Blocare::Luata;
        }
        RefuzBlocare refuz;
        refuz.codDeschidere = GetLastError();
        refuz.inStergere = UltimaStareNt() == kStareStergerePendinta;
        refuz.exista = GetFileAttributesW(cale.c_str()) != INVALID_FILE_ATTRIBUTES;
        for (;;) {
            const PasBlocare pas = DecideDupaRefuz(refuz);
            switch (pas) {
                case PasBlocare::IncearcaStergerea:
                    refuz.stergereIncercata = true;
                    refuz.codStergere = DeleteFileW(cale.c_str()) ? 0 : GetLastError();
                    continue;
                case PasBlocare::AflaProprietarul:
                    refuz.proprietarCunoscut = true;
                    refuz.proprietarNostru = ProprietarulEsteAlNostru(cale);
                    continue;
                case PasBlocare::Reia:
                    jurnal.Scrie("blocarea ramasa de la o rulare intrerupta a fost stearsa");
                    break;
                case PasBlocare::Asteapta:
                    if (refuz.inStergere) jurnal.Scrie("blocarea dosarului e in curs de stergere; astept");
                    return Blocare::TinutaDeAltProces;
                case PasBlocare::TinutaDeAltUtilizator: return Blocare::TinutaDeAltUtilizator;
                case PasBlocare::FaraScriere:
                    jurnal.Scrie("dosarul nu primeste blocarea de la acest utilizator (cod " +
                                   std::to_string(refuz.codDeschidere) + ", stergere " +
                                   std::to_string(refuz.codStergere) + "); pornesc fara blocare");
                    return Blocare::FaraScriere;
            }
            break;
        }
        // A file deleted once and refused again is another process's new lock: wait for it.
        if (incercare > 0) return Blocare::TinutaDeAltProces;
    }
}

PasBlocare DecideDupaRefuz(const RefuzBlocare& refuz) {
    const auto dupaProprietar = [&refuz] {
        if (!refuz.proprietarCunoscut) return PasBlocare::AflaProprietarul;
        return refuz.proprietarNostru ? PasBlocare::Asteapta : PasBlocare::TinutaDeAltUtilizator;
    };
    if (refuz.codDeschidere == ERROR_SHARING_VIOLATION) return dupaProprietar();
    if (refuz.codDeschidere != ERROR_ACCESS_DENIED) return PasBlocare::FaraScriere;
    // Its last holder closed it and another handle (an antivirus) still has it open: it goes
    // soon, and is not the folder refusing this user.
    if (refuz.inStergere) return PasBlocare::Asteapta;
    if (!refuz.exista) return PasBlocare::FaraScriere;
    if (!refuz.stergereIncercata) return PasBlocare::IncearcaStergerea;
    if (refuz.codStergere == 0) return PasBlocare::Reia;
    if (refuz.codStergere == ERROR_SHARING_VIOLATION) return dupaProprietar();
    // Neither opened nor deleted: a stale lock of rights this user lacks, or a holder of another
    // user's that this one cannot see. The elevated helper can tell, and take a stale one over.
    return PasBlocare::FaraScriere;
}

HANDLE ManerBlocare() { return blocareDosar.Valid() ? blocareDosar.Get() : nullptr; }

bool BlocheazaDosarul(const std::wstring& dosar, lansator::IJurnal& jurnal) {
    const Blocare blocare = IaBlocarea(dosar, jurnal);
    return blocare == Blocare::Luata || blocare == Blocare::FaraScriere;
}

void ElibereazaDosarul() { blocareDosar = ManerWindows(); }

HWND FereastraLansatoruluiDin(const std::wstring& dosar) {
    Cautare cautare{CheieDosar(dosar)};
    EnumWindows(VerificaFereastra, reinterpret_cast<LPARAM>(&cautare));
    return cautare.gasita;
}

void AduceInFata(HWND fereastra) {
    if (IsIconic(fereastra)) ShowWindow(fereastra, SW_RESTORE);
    SetWindowPos(fereastra, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(fereastra);
}
