/*
 * Answers requests for covered entries from cached chunks and passes the rest to the inner client,
 * counting the bytes that come from the network. Get and GetInterval meet in Cere, which picks the
 * source, makes up the status and length a host would send, and lets DinCache deliver the bytes.
 * The clients of a run share pregatit_, whose folosite set holds the URLs that no longer come from
 * the cache.
 */
#include "depozit/HttpDepozit.h"

#include <utility>
#include <vector>

#include "disc/Fisier.h"

namespace lansator {

HttpDepozit::HttpDepozit(Disc& disc, std::unique_ptr<IHttp> interior, DepozitPregatit& pregatit)
    : disc_(disc), interior_(std::move(interior)), pregatit_(pregatit) {}

bool HttpDepozit::DinCache(const std::vector<LocBucata>& bucati, long long deLa, long long panaLa,
                           const FunctieDate& laDate, bool& oprit, DetaliuEroare& eroare) {
    std::vector<char> tampon(65536);
    long long pozitie = 0;  // in the file
    for (const LocBucata& bucata : bucati) {
        if (panaLa >= 0 && pozitie >= panaLa) break;
        // Chunks wholly before deLa are passed over without opening their file. For two chunks of
        // 100 bytes and the range 150 to 180, the first is skipped, the second starts 50 bytes in,
        // and its remaining 50 lose the 20 past the end, leaving 30.
        if (pozitie + bucata.octeti <= deLa) {
            pozitie += bucata.octeti;
            continue;
        }
        const std::string& cale = pregatit_.fisiereCache[bucata.fisier];
        const Fisier fisier = disc_.Deschide(cale, "rb");
        // Two positions are at play: pozitie counts in the entry, bucata.pozitie in the cache file
        // that holds the chunk.
        const long long sarite = deLa > pozitie ? deLa - pozitie : 0;
        if (!fisier || !Pozitioneaza(fisier.get(), static_cast<long long>(bucata.pozitie) + sarite)) {
            eroare = Detaliu(CodDetaliu::NuPotDeschide, {cale});
            return false;
        }
        long long ramasi = bucata.octeti - sarite;
        if (panaLa >= 0 && pozitie + bucata.octeti > panaLa) ramasi -= pozitie + bucata.octeti - panaLa;
        while (ramasi > 0) {
            const std::size_t cere = ramasi < 65536 ? static_cast<std::size_t>(ramasi) : tampon.size();
            if (std::fread(tampon.data(), 1, cere, fisier.get()) != cere) {
                eroare = Detaliu(CodDetaliu::NuPotCiti, {cale});
                return false;
            }
            ramasi -= static_cast<long long>(cere);
            // A receiver that stops is no read failure: the result stays true, and oprit lets Cere
            // tell this from an entry served to its end.
            if (!laDate(tampon.data(), static_cast<unsigned>(cere))) {
                oprit = true;
                return true;
            }
        }
        pozitie += bucata.octeti;
    }
    return true;
}

bool HttpDepozit::Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp,
                      long long& lungime, DetaliuEroare& eroare) {
    return Cere(url, deLa, -1, laDate, codHttp, lungime, eroare);
}

bool HttpDepozit::GetInterval(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                              int& codHttp, long long& lungime, DetaliuEroare& eroare) {
    return Cere(url, deLa, panaLa, laDate, codHttp, lungime, eroare);
}

bool HttpDepozit::GetIntervale(const std::string& url, const std::vector<IntervalOcteti>& intervale,
                               const FunctieDateLa& laDate, int& codHttp, DetaliuEroare& eroare) {
    // Multi-range requests go to the inner client even for a covered entry.
    return interior_->GetIntervale(
        url, intervale,
        [this, &laDate](long long pozitie, const char* date, unsigned marime) {
            pregatit_.octetiDinRetea += marime;
            return laDate(pozitie, date, marime);
        },
        codHttp, eroare);
}

bool HttpDepozit::Cere(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                       int& codHttp, long long& lungime, DetaliuEroare& eroare) {
    // The lookup takes no lock, so dupaUrl must not change while clients are serving; lacat is
    // held here for folosite only.
    const auto gasit = pregatit_.dupaUrl.find(url);
    bool dinRetea = gasit == pregatit_.dupaUrl.end();
    if (!dinRetea) {
        const std::lock_guard<std::mutex> blocare(pregatit_.lacat);
        dinRetea = pregatit_.folosite.count(url) > 0;
    }
    if (dinRetea) {
        const bool acoperita = gasit != pregatit_.dupaUrl.end();
        // Network bytes of a covered entry are counted a second time on their own, showing how
        // much the cache did not spare.
        const FunctieDate numara = [this, acoperita, &laDate](const char* date, unsigned marime) {
            pregatit_.octetiDinRetea += marime;
            if (acoperita) pregatit_.octetiReteaAcoperite += marime;
            return laDate(date, marime);
        };
        return panaLa < 0 ? interior_->Get(url, deLa, numara, codHttp, lungime, eroare)
                          : interior_->GetInterval(url, deLa, panaLa, numara, codHttp, lungime, eroare);
    }
    // at throws when the URL is absent, so each URL in dupaUrl needs its size in marimi.
    const long long marime = pregatit_.marimi.at(url);
    // An offset at or past the end gets 416, as from a host. An empty entry is left out of this
    // and answers 200 with no bytes.
    if (deLa >= marime && marime > 0) {
        codHttp = 416;
        lungime = 0;
        return true;
    }
    // For an entry of 1000 bytes, a Get from 0 gives 200 and length 1000, a Get from 400 gives 206
    // and 600, and the range 0 to 300 gives 206 and 300. An end past the entry is cut to its size.
    const long long sfarsit = panaLa < 0 || panaLa > marime ? marime : panaLa;
    codHttp = deLa > 0 || sfarsit < marime ? 206 : 200;
    lungime = sfarsit - deLa;
    bool oprit = false;
    const bool citit = DinCache(gasit->second, deLa, sfarsit, laDate, oprit, eroare);
    // Only the whole file served to its end leaves the cache: a digest that then fails is the
    // store's. A resumed side file that fails it is restarted from zero, from the cache again.
    if (!citit || (!oprit && panaLa < 0 && deLa == 0)) {
        // A range read well does not mark the URL, so further blocks of the entry keep coming from
        // the cache; a failed read marks it whatever was asked.
        const std::lock_guard<std::mutex> blocare(pregatit_.lacat);
        pregatit_.folosite.insert(url);
    }
    return citit;
}

}  // namespace lansator
