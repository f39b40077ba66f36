#include "blocuri/AsamblareBlocuri.h"

#include <algorithm>
#include <vector>

#include "comun/ControlRulare.h"
#include "disc/Fisier.h"

namespace lansator {
namespace {

constexpr long long kBloc = 65536;  // the largest block a sink is given

}  // namespace

HttpAsamblat::HttpAsamblat(Disc& disc, IHttp& interior, const std::string& url, const PlanBlocuri& plan,
                           const std::string& caleVeche, const std::function<bool()>& continua)
    : disc_(disc), interior_(interior), url_(url), plan_(plan), caleVeche_(caleVeche), continua_(continua) {}

bool HttpAsamblat::DinVechi(const SegmentBloc& segment, long long deLa, const FunctieDate& laDate, bool& oprit,
                            DetaliuEroare& eroare) const {
    const Fisier vechi = disc_.Deschide(caleVeche_, "rb");
    const long long inceput = std::max(segment.inceput, deLa);
    if (!vechi || !Pozitioneaza(vechi.get(), segment.dinVechi + (inceput - segment.inceput))) {
        eroare = Detaliu(CodDetaliu::NuPotCiti, {caleVeche_});
        return false;
    }
    std::vector<char> tampon(static_cast<std::size_t>(kBloc));
    for (long long ramasi = segment.inceput + segment.lungime - inceput; ramasi > 0;) {
        if (continua_ && !continua_()) {
            eroare = Detaliu(CodDetaliu::Anulat);
            return false;
        }
        const auto cerut = static_cast<std::size_t>(std::min(ramasi, kBloc));
        if (std::fread(tampon.data(), 1, cerut, vechi.get()) != cerut) {
            eroare = Detaliu(CodDetaliu::NuPotCiti, {caleVeche_});
            return false;
        }
        if (!laDate(tampon.data(), static_cast<unsigned>(cerut))) {
            oprit = true;
            return true;
        }
        ramasi -= static_cast<long long>(cerut);
    }
    return true;
}

bool HttpAsamblat::Descarca(const SegmentBloc& segment, long long deLa, const FunctieDate& laDate, bool& oprit,
                            bool& intreg, DetaliuEroare& eroare) {
    const long long inceput = std::max(segment.inceput, deLa);
    const long long sfarsit = segment.inceput + segment.lungime;
    long long ramasi = sfarsit - inceput;
    long long deSarit = 0;
    int cod = 0;
    bool codVerificat = false;
    const FunctieDate livreaza = [&](const char* date, unsigned marime) {
        if (!codVerificat) {
            codVerificat = true;
            if (cod != 206 && cod != 200) return false;
            // The whole file instead of the range: the rest of the stream comes from it.
            intreg = cod == 200;
            deSarit = intreg ? inceput : 0;
        }
        if (deSarit > 0) {
            const long long sarit = std::min<long long>(deSarit, marime);
            deSarit -= sarit;
            date += sarit;
            marime -= static_cast<unsigned>(sarit);
            if (marime == 0) return true;
        }
        if (!intreg && marime > ramasi) marime = static_cast<unsigned>(ramasi);
        ramasi -= marime;
        if (!laDate(date, marime)) {
            oprit = true;
            return false;
        }
        return intreg || ramasi > 0;
    };
    ++cereri_;
    long long lungime = -1;
    if (!interior_.GetInterval(url_, inceput, sfarsit, livreaza, cod, lungime, eroare)) return false;
    if (oprit || intreg) return true;
    if (cod != 206) {
        eroare = Detaliu(CodDetaliu::HttpPentru, {std::to_string(cod), url_});
        return false;
    }
    if (ramasi > 0) {
        eroare = Detaliu(CodDetaliu::IntervalIncomplet, {std::to_string(inceput), std::to_string(sfarsit - 1), url_});
        return false;
    }
    return true;
}

bool HttpAsamblat::Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp,
                       long long& lungime, DetaliuEroare& eroare) {
    if (url != url_) return interior_.Get(url, deLa, laDate, codHttp, lungime, eroare);
    codHttp = deLa > 0 ? 206 : 200;
    lungime = plan_.octeti - deLa;
    for (const SegmentBloc& segment : plan_.segmente) {
        if (segment.inceput + segment.lungime <= deLa) continue;
        bool oprit = false;
        bool intreg = false;
        const bool reusit = segment.dinVechi >= 0 ? DinVechi(segment, deLa, laDate, oprit, eroare)
                                                  : Descarca(segment, deLa, laDate, oprit, intreg, eroare);
        if (!reusit) return false;
        if (oprit || intreg) return true;
    }
    return true;
}

}  // namespace lansator
