#pragma once
// The test update hosts (tests/servere/README.md) as seen from a test program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lansator::teste {

// "host:port" of a host named in LANSATOR_SERVERE ("nginx", "defecte", "defecte2", "inchisa1",
// "inchisa2") or the served folder ("radacina"); empty when the variable does not name it.
std::string AdresaServer(const std::string& nume);

// Bytes [inceput, inceput + lungime) of the fault server's /sintetic/N content (byte i = i % 251).
std::string ContinutSintetic(long long inceput, long long lungime);

// Compares two bodies, reporting sizes and the first differing offset instead of the bytes.
::testing::AssertionResult OcteteEgale(const std::string& primit, const std::string& asteptat);

// One request as the fault server recorded it.
struct CerereInregistrata {
    std::string adresa;               // "host:port" that received it
    std::string linie;                // "GET /cale HTTP/1.1"
    std::vector<std::string> antete;  // "Name: value", in the order sent
    long long octetiCorp = 0;         // body bytes the server sent in answer
};

// The value of the named header (name compared ignoring case), empty when absent; absent and
// empty are told apart by AreAntet.
std::string ValoareAntet(const CerereInregistrata& cerere, const std::string& nume);
bool AreAntet(const CerereInregistrata& cerere, const std::string& nume);

// Control of the fault server; parametri is a query string such as "taie=100&repeta=2".
void AdaugaComportament(const std::string& cale, const std::string& parametri);
void ElibereazaOprirea(const std::string& cale);
std::vector<CerereInregistrata> CereriPrimite(const std::string& cale);

}  // namespace lansator::teste
