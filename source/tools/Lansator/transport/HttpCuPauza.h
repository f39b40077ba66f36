#pragma once
// An IHttp that pauses transfers while the run control asks for it and then asks again from the
// first byte not yet delivered: the caller's sink sees every byte once and in order, whatever
// the pauses. A cancelled run ends the transfer at its next block.
#include "comun/ControlRulare.h"
#include "transport/IHttp.h"

class HttpCuPauza : public lansator::IHttp {
public:
    // interior and control are not owned and must outlive the wrapper.
    HttpCuPauza(lansator::IHttp* interior, lansator::ControlRulare& control);

    // As IHttp::Get, except: codHttp and lungime describe the first response only; laDate must
    // not be empty; the call blocks while paused; a resumed request answered with a status
    // other than 200 or 206 fails with "HTTP <status> la reluarea dupa pauza"; a cancelled run
    // fails with kTextAnulat.
    bool Get(const std::string& url, long long deLa, const lansator::FunctieDate& laDate, int& codHttp,
             long long& lungime, lansator::DetaliuEroare& eroare) override;
    // The same for an interval; a resumed request keeps its end.
    bool GetInterval(const std::string& url, long long deLa, long long panaLa, const lansator::FunctieDate& laDate,
                     int& codHttp, long long& lungime, lansator::DetaliuEroare& eroare) override;
    // The same for several ranges: a resumed request asks for what is left of them.
    bool GetIntervale(const std::string& url, const std::vector<lansator::IntervalOcteti>& intervale,
                      const lansator::FunctieDateLa& laDate, int& codHttp, lansator::DetaliuEroare& eroare) override;
    lansator::GazdaRezerva GazdaRaspuns() const override { return interior_->GazdaRaspuns(); }

    using lansator::IHttp::Get;
    using lansator::IHttp::GetInterval;
    using lansator::IHttp::GetIntervale;

private:
    // panaLa < 0: to the end of the resource.
    bool Cere(const std::string& url, long long deLa, long long panaLa, const lansator::FunctieDate& laDate,
              int& codHttp, long long& lungime, lansator::DetaliuEroare& eroare);

    lansator::IHttp* interior_;
    lansator::ControlRulare& control_;
};
