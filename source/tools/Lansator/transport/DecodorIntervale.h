#pragma once
// One answer to a request for several ranges, read into a StareIntervale: a 206 that is
// multipart/byteranges (boundaries, each part's Content-Range and its exact length checked), a
// 206 of one range (its Content-Range checked), or a 200 carrying the whole resource (only the
// asked bytes handed on).
#include <string>

#include "comun/DetaliuEroare.h"
#include "transport/IntervaleOcteti.h"

namespace lansator {

class DecodorIntervale {
public:
    // stare is not owned and must outlive the decoder.
    explicit DecodorIntervale(StareIntervale& stare);

    // The answer's status and its Content-Type and Content-Range headers (empty when absent).
    // False with Eroare() when a 206 cannot carry the asked bytes.
    bool Incepe(int cod, const std::string& tipContinut, const std::string& intervalContinut);
    // One block of the body; false when the transfer must stop: the sink stopped it, everything
    // asked has arrived in a whole-resource answer, or the body is malformed (Eroare()).
    bool Date(const char* date, unsigned lungime);
    // At the end of the body: false with Eroare() when it ended before its parts did.
    bool Sfarsit();

    bool Multiparte() const { return multiparte_; }
    const std::string& Eroare() const { return eroare_; }
    // Eroare() as a host's failure: a Content-Range that begins elsewhere than asked has its
    // code (ContentRangeNepotrivit, the arguments after the host), the others are their text.
    DetaliuEroare Detaliu() const;

private:
    enum class Faza { Delimitator, DupaDelimitator, Antete, Corp, Final };

    bool Esueaza(std::string eroare);
    bool AntetParte(const std::string& rand);
    bool IncepeCorpParte();

    StareIntervale& stare_;
    int cod_ = 0;
    bool multiparte_ = false;
    std::string delimitator_;    // "\r\n--" + boundary
    std::size_t potrivit_ = 0;   // bytes of the awaited literal matched so far
    Faza faza_ = Faza::Delimitator;
    std::string rand_;           // the header line being read
    std::size_t octetiAntete_ = 0;
    long long parteDeLa_ = -1;
    long long partePanaLa_ = -1;
    bool primulOctet_ = true;
    bool areTotal_ = false;      // a part has named the resource's length (-1 for "*") in total_
    long long total_ = -1;
    long long pozitie_ = 0;      // offset in the resource of the next body byte
    long long ramasiCorp_ = 0;
    std::string eroare_;
    std::vector<std::string> nepotrivire_;  // where the bytes were asked, where they began
};

// "bytes A-B/T" or "bytes A-B/*": A, B + 1 and T (-1 for "*"). False when malformed or B < A.
bool CitesteContentRange(const std::string& text, long long& deLa, long long& panaLa, long long& total);
// The boundary of "multipart/byteranges; boundary=..." (quoted or not); empty when the type is
// another or the boundary is missing or longer than 70 characters.
std::string DelimitatorMultipart(const std::string& tipContinut);

}  // namespace lansator
