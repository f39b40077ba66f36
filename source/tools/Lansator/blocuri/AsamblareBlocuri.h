#pragma once
// The bytes of a new file as one stream, in order, built from a block plan (PlanBlocuri.h):
// runs the old copy holds are read from it, the others are fetched as ranges of the file's URL.
// Seen as an IHttp, it lets the usual download (Descarcare.h) write its side file, resume it,
// and check the size and digest of the whole file exactly as for a plain transfer.
#include <functional>
#include <string>

#include "blocuri/PlanBlocuri.h"
#include "disc/Disc.h"
#include "transport/IHttp.h"

namespace lansator {

class HttpAsamblat : public IHttp {
public:
    // All six must outlive the object; the old copy is only read, and only during a Get.
    // continua (may be empty) is asked before each block copied from the old copy: it waits
    // while the run is paused, and its refusal ends the Get with kTextAnulat.
    HttpAsamblat(Disc& disc, IHttp& interior, const std::string& url, const PlanBlocuri& plan,
                 const std::string& caleVeche, const std::function<bool()>& continua);

    // For `url`: the new file from deLa, with codHttp 200 (deLa 0) or 206. A range answered 200
    // (a host that ignores ranges) gives the rest of the file from that answer. A fetched run
    // answered with another status, or cut short, fails with eroare; the caller resumes later.
    // Any other URL goes to the inner client.
    bool Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp, long long& lungime,
             DetaliuEroare& eroare) override;

    using IHttp::Get;

    // Ranges fetched so far (requests made for fetched runs).
    int Cereri() const { return cereri_; }

private:
    bool DinVechi(const SegmentBloc& segment, long long deLa, const FunctieDate& laDate, bool& oprit,
                  DetaliuEroare& eroare) const;
    bool Descarca(const SegmentBloc& segment, long long deLa, const FunctieDate& laDate, bool& oprit, bool& intreg,
                  DetaliuEroare& eroare);

    Disc& disc_;
    IHttp& interior_;
    const std::string& url_;
    const PlanBlocuri& plan_;
    const std::string& caleVeche_;
    const std::function<bool()>& continua_;
    int cereri_ = 0;
};

}  // namespace lansator
