#include "ScriereDepozit.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "CitireFisier.h"
#include "DepozitAnterior.h"
#include "Paralel.h"
#include "PeticeDepozit.h"
#include "ReferinteBucati.h"
#include "ScriereManifest.h"
#include "depozit/CaiDepozit.h"
#include "depozit/Petic.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"
#include "manifest/Manifest.h"
#include "verificare/Plan.h"
#include "sha256/Sha256.h"

namespace publicare {
namespace {

using lansator::DigestSha256;

// New chunks are compressed this many raw bytes at a time, in parallel, then appended in order.
constexpr std::uint64_t kFereastraComprimare = 64u * 1048576u;
constexpr double kCastigMinim = 0.02;
constexpr std::size_t kCastigMinimReferinte = 16;

struct BucataTaiata {
    DigestSha256 sha256{};
    std::uint64_t pozitie = 0;
    std::uint32_t octeti = 0;
};

struct Taiere {
    std::vector<BucataTaiata> bucati;
    std::string eroare;
    bool altDigest = false;  // the bytes are not those of the manifest's digest (one it reused)
    bool necitit = false;    // taken from an earlier index
};

void Taie(const FisierDepozit& fisier, const lansator::ParametriBlocuri& parametri, Taiere& taiere) {
    lansator::Sha256 intreg;
    const auto adauga = [&](long long pozitie, const unsigned char* date, std::size_t lungime) {
        intreg.Actualizeaza(date, lungime);
        taiere.bucati.push_back({lansator::DigestOcteti(date, lungime), static_cast<std::uint64_t>(pozitie),
                                 static_cast<std::uint32_t>(lungime)});
        return true;
    };
    bool citit = false;
    if (fisier.octeti <= static_cast<std::int64_t>(parametri.maxim)) {
        // A small file is one chunk: the launcher finds it whole or not at all.
        std::string text;
        citit = CitesteFisier(fisier.caleLocala, text);
        if (citit && !text.empty()) adauga(0, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    } else {
        lansator::Disc disc;  // the plain one: the publisher's files are its own
        citit = lansator::ParcurgeBlocuri(disc, fisier.caleLocala, parametri, adauga);
    }
    if (!citit) {
        taiere.eroare = "nu pot citi " + fisier.caleLocala;
    } else {
        taiere.altDigest = intreg.HexFinal() != fisier.sha256;
    }
}

// The chunks of every file an earlier index describes with this cutting and whose chunks are all
// on disk, by the file's digest: a file with one of these digests is not read again.
std::map<DigestSha256, std::vector<BucataTaiata>> TaieriCunoscute(const DepozitAnterior& anterior,
                                                                 const lansator::ParametriBlocuri& parametri) {
    std::map<DigestSha256, std::vector<BucataTaiata>> cunoscute;
    for (const lansator::IndexDepozit& index : anterior.indexuri) {
        if (index.parametri.minim != parametri.minim || index.parametri.medie != parametri.medie ||
            index.parametri.maxim != parametri.maxim)
            continue;
        for (const lansator::FisierIndex& fisier : index.fisiere) {
            std::vector<BucataTaiata> bucati;
            std::uint64_t pozitie = 0;
            for (const std::uint32_t numar : fisier.bucati) {
                const lansator::BucataIndex& bucata = index.bucati[numar];
                if (anterior.bucati.count(bucata.sha256) == 0) break;
                bucati.push_back({bucata.sha256, pozitie, bucata.octeti});
                pozitie += bucata.octeti;
            }
            if (bucati.size() == fisier.bucati.size()) cunoscute.emplace(fisier.sha256, std::move(bucati));
        }
    }
    return cunoscute;
}

struct BucataNoua {
    std::size_t fisier = 0;
    BucataTaiata bucata;
    std::string brut;    // while its compression window is open
    std::string stocat;  // until it is written
    std::uint32_t octetiStocati = 0;
    bool comprimata = false;
    std::vector<std::size_t> referinte;  // in the list of new chunks, when the frame is made against them
    std::string eroare;
};

// Compression contexts shared by the threads, one per task at a time.
class ContexteComprimare {
public:
    lansator::ContextComprimare Ia() {
        std::lock_guard<std::mutex> lacat(lacat_);
        if (libere_.empty()) return lansator::ContextNouComprimare();
        lansator::ContextComprimare context = std::move(libere_.back());
        libere_.pop_back();
        return context;
    }
    void Da(lansator::ContextComprimare context) {
        std::lock_guard<std::mutex> lacat(lacat_);
        libere_.push_back(std::move(context));
    }

private:
    std::mutex lacat_;
    std::vector<lansator::ContextComprimare> libere_;
};

void CitesteBrut(const FisierDepozit& fisier, BucataNoua& noua) {
    lansator::Disc disc;  // the plain one: the publisher's files are its own
    const lansator::Fisier intrare = disc.Deschide(fisier.caleLocala, "rb");
    std::string brut(noua.bucata.octeti, '\0');
    if (!intrare || !lansator::Pozitioneaza(intrare.get(), static_cast<long long>(noua.bucata.pozitie)) ||
        std::fread(brut.data(), 1, brut.size(), intrare.get()) != brut.size()) {
        noua.eroare = "nu pot citi " + fisier.caleLocala;
        return;
    }
    if (lansator::DigestOcteti(brut.data(), brut.size()) != noua.bucata.sha256) {
        noua.eroare = fisier.caleLocala + " s-a schimbat in timpul publicarii";
        return;
    }
    noua.brut = std::move(brut);
}

// The chunk alone, and against its references when it has some: the shorter frame is kept.
void Comprima(const std::vector<BucataNoua>& noi, int nivel, ContexteComprimare& contexte, BucataNoua& noua) {
    const std::string& brut = noua.brut;
    lansator::ContextComprimare context = contexte.Ia();
    if (!context) {
        noua.eroare = "memorie insuficienta pentru comprimare";
        return;
    }
    // A chunk that the fastest level cannot shrink by kCastigMinim is stored raw: the high levels
    // would spend a hundred times longer to gain as little on bytes that look random.
    std::string cadru;
    if (!lansator::ComprimaCadru(*context, brut.data(), brut.size(), 1, cadru, noua.eroare)) return;
    const bool merita = static_cast<double>(cadru.size()) < (1 - kCastigMinim) * static_cast<double>(brut.size());
    if (merita && !lansator::ComprimaCadru(*context, brut.data(), brut.size(), nivel, cadru, noua.eroare)) return;
    std::string prefix;
    for (const std::size_t r : noua.referinte) prefix += noi[r].brut;
    // The launcher decodes chunks with a window of at most 2^kFereastraBucati.
    if (merita && !noua.referinte.empty() && prefix.size() + brut.size() <= (std::size_t{1} << lansator::kFereastraBucati)) {
        std::string cuReferinte;
        if (!lansator::ComprimaPetic(*context, prefix, brut, nivel, cuReferinte, noua.eroare)) return;
        // References cost the index a few bytes each and the launcher a read: kept for a real gain.
        if (cuReferinte.size() + kCastigMinimReferinte + cadru.size() / 64 < cadru.size()) {
            cadru = std::move(cuReferinte);
        } else {
            noua.referinte.clear();
        }
    } else {
        noua.referinte.clear();
    }
    contexte.Da(std::move(context));
    noua.comprimata = merita && cadru.size() < brut.size();
    if (!noua.comprimata) noua.referinte.clear();
    noua.stocat = noua.comprimata ? std::move(cadru) : brut;
    noua.octetiStocati = static_cast<std::uint32_t>(noua.stocat.size());
}

// One pack being written: bytes go to a side file, which is named by its digest once closed.
class ScriitorPachet {
public:
    explicit ScriitorPachet(std::string dosar) : dosar_(std::move(dosar)), temporar_(dosar_ + "/pachete/nou.pak.tmp") {}
    bool Deschis() const { return static_cast<bool>(fisier_); }
    std::uint64_t Octeti() const { return octeti_; }
    bool Deschide(std::string& eroare) {
        lansator::Disc disc;  // the plain one: the publisher's files are its own
        fisier_ = disc.Deschide(temporar_, "wb");
        hash_ = lansator::Sha256();
        octeti_ = 0;
        if (!fisier_) eroare = "nu pot deschide " + temporar_ + ": " + std::strerror(errno);
        return Deschis();
    }
    bool Adauga(const std::string& octeti, std::string& eroare) {
        if (std::fwrite(octeti.data(), 1, octeti.size(), fisier_.get()) != octeti.size()) {
            eroare = "nu pot scrie " + temporar_ + ": " + std::strerror(errno);
            return false;
        }
        hash_.Actualizeaza(octeti.data(), octeti.size());
        octeti_ += octeti.size();
        return true;
    }
    // Flushed, closed and renamed before any index names it.
    bool Inchide(DigestSha256& digest, std::string& eroare) {
        const bool golit = std::fflush(fisier_.get()) == 0;
        const bool inchis = std::fclose(fisier_.release()) == 0;
        if (!golit || !inchis) {
            eroare = "nu pot scrie " + temporar_ + ": " + std::strerror(errno);
            return false;
        }
        lansator::DigestDinHex(hash_.HexFinal(), digest);
        const std::string cale = CaleInDepozit(dosar_, lansator::CalePachet(digest));
        std::error_code cod;
        std::filesystem::rename(lansator::CaleDinUtf8(temporar_), lansator::CaleDinUtf8(cale), cod);
        if (cod) eroare = "nu pot muta " + temporar_ + " peste " + cale + ": " + cod.message();
        return !cod;
    }

private:
    std::string dosar_, temporar_;
    lansator::Fisier fisier_;
    lansator::Sha256 hash_;
    std::uint64_t octeti_ = 0;
};

RezultatDepozit Esec(std::string eroare) {
    RezultatDepozit rezultat;
    rezultat.eroare = std::move(eroare);
    return rezultat;
}

// Files in the launcher's download order.
std::vector<std::size_t> OrdineaPlanului(const std::vector<FisierDepozit>& fisiere) {
    std::vector<lansator::IntrareManifest> intrari(fisiere.size());
    std::vector<std::size_t> ordine(fisiere.size());
    for (std::size_t i = 0; i < fisiere.size(); ++i) {
        intrari[i].cale = fisiere[i].cale;
        intrari[i].octeti = fisiere[i].octeti;
        intrari[i].prioritate = fisiere[i].prioritate;
        ordine[i] = i;
    }
    std::stable_sort(ordine.begin(), ordine.end(),
                     [&](std::size_t a, std::size_t b) { return lansator::OrdineDescarcare(intrari[a], intrari[b]); });
    return ordine;
}

}  // namespace

RezultatDepozit ScrieDepozitul(const std::vector<FisierDepozit>& toate, const OptiuniDepozit& optiuni) {
    // Within a folder that exists: a mistyped output path is refused, not created.
    for (const std::string& dosar : {optiuni.dosar, optiuni.dosar + "/pachete", optiuni.dosar + "/index",
                                    optiuni.dosar + "/petice"}) {
        std::error_code cod;
        std::filesystem::create_directory(lansator::CaleDinUtf8(dosar), cod);
        if (cod) return Esec("nu pot crea " + dosar + ": " + cod.message());
    }
    std::string eroare;
    RezultatDepozit rezultat;
    DepozitAnterior anterior;
    // Without the earlier index the release is still complete, only nothing is shared with it.
    const bool areAnterior =
        optiuni.areAnterior &&
        CitesteDepozitAnterior(optiuni.dosar, optiuni.anterior, std::max<std::size_t>(optiuni.lansariPetice, 1),
                               anterior, rezultat.avertisment);

    std::vector<Taiere> toateTaierile(toate.size());
    const std::map<DigestSha256, std::vector<BucataTaiata>> cunoscute = TaieriCunoscute(anterior, optiuni.parametri);
    PentruFiecare(toate.size(), optiuni.fire, [&](std::size_t i) {
        DigestSha256 digest{};
        lansator::DigestDinHex(toate[i].sha256, digest);
        const auto cunoscuta = cunoscute.find(digest);
        if (cunoscuta != cunoscute.end()) {
            toateTaierile[i].bucati = cunoscuta->second;
            toateTaierile[i].necitit = true;
        } else {
            Taie(toate[i], optiuni.parametri, toateTaierile[i]);
        }
    });
    // A file whose bytes differ from the digest the manifest gives it stays out of the store: the
    // launcher fetches it from the per-file tree, whose digest check then tells.
    std::vector<FisierDepozit> fisiere;
    std::vector<Taiere> taieri;
    for (std::size_t i = 0; i < toate.size(); ++i) {
        if (!toateTaierile[i].eroare.empty()) return Esec(toateTaierile[i].eroare);
        if (toateTaierile[i].altDigest) {
            rezultat.lasate.push_back(toate[i].cale);
            continue;
        }
        if (toateTaierile[i].necitit) ++rezultat.necitite;
        fisiere.push_back(toate[i]);
        taieri.push_back(std::move(toateTaierile[i]));
    }

    // Earlier packs this release would use too little of are not reused.
    std::map<DigestSha256, std::uint64_t> folosit;
    std::map<DigestSha256, bool> vazute;  // the release's chunks that an earlier pack holds
    {
        for (const Taiere& taiere : taieri)
            for (const BucataTaiata& bucata : taiere.bucati) {
                const auto veche = anterior.bucati.find(bucata.sha256);
                if (veche != anterior.bucati.end() && vazute.emplace(bucata.sha256, true).second)
                    folosit[veche->second.pachet] += veche->second.octetiStocati;
            }
    }
    const auto pachetFolosit = [&](const BucataStocata& bucata) {
        return static_cast<double>(folosit[bucata.pachet]) >=
               optiuni.folosireMinima * static_cast<double>(bucata.marimePachet);
    };

    const std::vector<std::size_t> ordine = OrdineaPlanului(fisiere);
    std::map<DigestSha256, BucataStocata> locuri;
    std::map<DigestSha256, bool> programate;
    // An earlier chunk keeps its frame only where its references are chunks of the release that
    // can keep their places too: the index lists each digest once, and a fresh install fetches
    // nothing that is only a reference.
    const auto ReferinteLaLoc = [&](const BucataStocata& stocata) {
        for (const BucataStocata& referinta : stocata.referinte) {
            const auto loc = locuri.find(referinta.sha256);
            if (programate.count(referinta.sha256) != 0 || vazute.count(referinta.sha256) == 0 ||
                (loc != locuri.end() && (loc->second.pachet != stocata.pachet || loc->second.pozitie != referinta.pozitie)))
                return false;
        }
        return true;
    };
    std::vector<BucataNoua> noi;
    for (const std::size_t f : ordine)
        for (const BucataTaiata& bucata : taieri[f].bucati) {
            if (locuri.count(bucata.sha256) != 0 || programate.count(bucata.sha256) != 0) continue;
            const auto veche = anterior.bucati.find(bucata.sha256);
            if (veche != anterior.bucati.end() && pachetFolosit(veche->second) && ReferinteLaLoc(veche->second)) {
                for (const BucataStocata& referinta : veche->second.referinte) locuri[referinta.sha256] = referinta;
                locuri[bucata.sha256] = veche->second;
            } else {
                programate[bucata.sha256] = true;
                noi.push_back({f, bucata, {}, {}, 0, false, {}, {}});
            }
        }

    ContexteComprimare contexte;
    ScriitorPachet pachet(optiuni.dosar);
    std::size_t prima = 0;  // the open pack's first new chunk
    const auto inchidePachetul = [&](std::size_t sfarsit) {
        DigestSha256 digest{};
        if (!pachet.Inchide(digest, eroare)) return false;
        const std::uint64_t marime = pachet.Octeti();
        std::uint64_t pozitie = 0;
        for (std::size_t i = prima; i < sfarsit; ++i) {
            const BucataNoua& noua = noi[i];
            BucataStocata stocata{digest, marime, pozitie, noua.bucata.octeti, noua.octetiStocati,
                                  noua.comprimata, noua.bucata.sha256, {}};
            for (const std::size_t r : noua.referinte) stocata.referinte.push_back(locuri.at(noi[r].bucata.sha256));
            locuri[noua.bucata.sha256] = std::move(stocata);
            pozitie += noua.octetiStocati;
        }
        prima = sfarsit;
        ++rezultat.pacheteNoi;
        return true;
    };
    for (std::size_t inceput = 0; inceput < noi.size();) {
        std::size_t sfarsit = inceput;
        for (std::uint64_t brut = 0; sfarsit < noi.size() && brut < kFereastraComprimare; ++sfarsit)
            brut += noi[sfarsit].bucata.octeti;
        std::vector<std::vector<std::uint64_t>> trasaturi(sfarsit - inceput);
        std::vector<std::uint32_t> octeti(sfarsit - inceput);
        PentruFiecare(sfarsit - inceput, optiuni.fire, [&](std::size_t i) {
            BucataNoua& noua = noi[inceput + i];
            CitesteBrut(fisiere[noua.fisier], noua);
            trasaturi[i] = Trasaturi(noua.brut.data(), noua.brut.size());
            octeti[i] = noua.bucata.octeti;
        });
        for (std::size_t i = inceput; i < sfarsit; ++i)
            if (!noi[i].eroare.empty()) return Esec(noi[i].eroare);
        const std::vector<std::vector<std::size_t>> referinte = AlegeReferinte(trasaturi, octeti);
        for (std::size_t i = 0; i < referinte.size(); ++i)
            for (const std::size_t r : referinte[i]) noi[inceput + i].referinte.push_back(inceput + r);
        PentruFiecare(sfarsit - inceput, optiuni.fire, [&](std::size_t i) {
            Comprima(noi, optiuni.nivel, contexte, noi[inceput + i]);
        });
        // A pack closes only where no later chunk refers to a chunk in it.
        std::vector<std::size_t> ultimaReferire(sfarsit - inceput, 0);
        for (std::size_t i = inceput; i < sfarsit; ++i)
            for (const std::size_t r : noi[i].referinte)
                ultimaReferire[r - inceput] = std::max(ultimaReferire[r - inceput], i);
        std::size_t deschisPana = 0;
        for (std::size_t i = inceput; i < sfarsit; ++i) {
            BucataNoua& noua = noi[i];
            if (!noua.eroare.empty()) return Esec(noua.eroare);
            if (!pachet.Deschis() && !pachet.Deschide(eroare)) return Esec(eroare);
            if (!pachet.Adauga(noua.stocat, eroare)) return Esec(eroare);
            std::string().swap(noua.stocat);
            rezultat.octetiNoi += noua.octetiStocati;
            deschisPana = std::max(deschisPana, ultimaReferire[i - inceput]);
            if (pachet.Octeti() >= optiuni.marimePachet && deschisPana <= i && !inchidePachetul(i + 1))
                return Esec(eroare);
        }
        for (std::size_t i = inceput; i < sfarsit; ++i) std::string().swap(noi[i].brut);
        inceput = sfarsit;
    }
    if (pachet.Deschis() && !inchidePachetul(noi.size())) return Esec(eroare);
    rezultat.bucatiNoi = noi.size();

    std::vector<std::vector<DigestSha256>> bucatiFisiere(fisiere.size());
    std::map<DigestSha256, std::uint32_t> stocati;
    for (std::size_t f = 0; f < fisiere.size(); ++f)
        for (const BucataTaiata& bucata : taieri[f].bucati) {
            bucatiFisiere[f].push_back(bucata.sha256);
            const BucataStocata& loc = locuri.at(bucata.sha256);
            stocati[bucata.sha256] = loc.octetiStocati;
            for (const BucataStocata& referinta : loc.referinte) stocati[referinta.sha256] = referinta.octetiStocati;
        }
    std::vector<PeticScris> petice;
    if (!ScriePeticele(fisiere, bucatiFisiere, stocati, anterior, optiuni, petice, rezultat.peticeFaraBaza, eroare))
        return Esec(eroare);

    // The index: packs numbered in the order a fresh install reaches them, chunks by pack and
    // offset, files by path.
    lansator::IndexDepozit index;
    index.parametri = optiuni.parametri;
    index.areAnterior = areAnterior;
    index.anterior = optiuni.anterior.sha256;
    std::map<DigestSha256, std::uint32_t> numarPachet;
    for (const std::size_t f : ordine)
        for (const DigestSha256& bucata : bucatiFisiere[f]) {
            const BucataStocata& loc = locuri.at(bucata);
            if (numarPachet.emplace(loc.pachet, static_cast<std::uint32_t>(index.pachete.size())).second) {
                index.pachete.push_back({loc.pachet, loc.marimePachet});
                rezultat.octetiPachete += loc.marimePachet;
            }
        }
    for (const auto& pereche : stocati) {
        const DigestSha256& digest = pereche.first;
        const BucataStocata& stocata = locuri.at(digest);
        index.bucati.push_back({digest, numarPachet.at(stocata.pachet), stocata.pozitie, stocata.octeti,
                                stocata.octetiStocati, stocata.comprimata, {}});
    }
    std::sort(index.bucati.begin(), index.bucati.end(), [](const lansator::BucataIndex& a, const lansator::BucataIndex& b) {
        return a.pachet != b.pachet ? a.pachet < b.pachet : a.pozitie < b.pozitie;
    });
    std::map<DigestSha256, std::uint32_t> numarBucata;
    for (std::size_t i = 0; i < index.bucati.size(); ++i)
        numarBucata[index.bucati[i].sha256] = static_cast<std::uint32_t>(i);
    for (lansator::BucataIndex& bucata : index.bucati) {
        for (const BucataStocata& referinta : locuri.at(bucata.sha256).referinte)
            bucata.referinte.push_back(numarBucata.at(referinta.sha256));
        std::sort(bucata.referinte.begin(), bucata.referinte.end());
    }
    std::vector<std::size_t> dupaCale(fisiere.size());
    for (std::size_t i = 0; i < fisiere.size(); ++i) dupaCale[i] = i;
    std::sort(dupaCale.begin(), dupaCale.end(),
              [&](std::size_t a, std::size_t b) { return fisiere[a].cale < fisiere[b].cale; });
    std::map<std::string, std::uint32_t> numarFisier;
    for (const std::size_t f : dupaCale) {
        lansator::FisierIndex fisier;
        fisier.cale = fisiere[f].cale;
        fisier.octeti = static_cast<std::uint64_t>(fisiere[f].octeti);
        lansator::DigestDinHex(fisiere[f].sha256, fisier.sha256);
        for (const DigestSha256& bucata : bucatiFisiere[f]) fisier.bucati.push_back(numarBucata.at(bucata));
        numarFisier[fisier.cale] = static_cast<std::uint32_t>(index.fisiere.size());
        index.fisiere.push_back(std::move(fisier));
    }
    for (PeticScris& scris : petice) {
        scris.petic.fisier = numarFisier.at(scris.cale);
        index.petice.push_back(scris.petic);
    }
    std::sort(index.petice.begin(), index.petice.end(), [](const lansator::PeticIndex& a, const lansator::PeticIndex& b) {
        return a.fisier != b.fisier ? a.fisier < b.fisier : a.baza < b.baza;
    });

    std::string octeti;
    if (!lansator::ScrieIndex(index, octeti, eroare)) return Esec(eroare);
    rezultat.referinta.sha256 = lansator::DigestOcteti(octeti.data(), octeti.size());
    rezultat.referinta.octeti = octeti.size();
    rezultat.referinta.index = lansator::CaleIndex(rezultat.referinta.sha256);
    if (!ScrieAtomic(CaleInDepozit(optiuni.dosar, rezultat.referinta.index), octeti, eroare)) return Esec(eroare);
    rezultat.bucati = index.bucati.size();
    rezultat.pacheteRefolosite = index.pachete.size() - std::min(index.pachete.size(), rezultat.pacheteNoi);
    rezultat.petice = index.petice.size();
    rezultat.reusit = true;
    return rezultat;
}

}  // namespace publicare
