/*
 * Lets tests find the update hosts and steer the fault server over HTTP. Addresses come from the
 * LANSATOR_SERVERE variable, and each control call is a GET built from a path and passed through
 * one helper, which marks the current test as failed when the answer is not 200. CereriPrimite
 * turns the server's JSON record of requests into structures whose headers the lookup functions
 * then search. The remaining functions make the expected bytes and compare bodies.
 */
#include "ServereHttp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "disc/CaiLocale.h"
#include "transport/winhttp/WinHttpImpl.h"

namespace lansator::teste {
namespace {

// A control request on the fault server; fails the current test when it does not answer 200.
std::string Control(const std::string& cerere) {
    // Built without reserve hosts, so the request has only the fault server to go to.
    WinHttpImpl http(std::vector<GazdaRezerva>{});
    std::string raspuns;
    int cod = 0;
    long long lungime = -1;
    std::string eroare;
    const bool reusit = http.Get(
        "http://" + AdresaServer("defecte") + cerere, 0,
        [&raspuns](const char* date, unsigned marime) {
            // The body may come in several pieces, so each is appended by its given length;
            // returning true lets the transfer go on.
            raspuns.append(date, marime);
            return true;
        },
        cod, lungime, eroare);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. The
    // caller still gets whatever body arrived.
    EXPECT_TRUE(reusit && cod == 200) << cerere << ": " << eroare << " " << cod << " " << raspuns;
    return raspuns;
}

}  // namespace

std::string AdresaServer(const std::string& nume) {
    const char* valoare = std::getenv("LANSATOR_SERVERE");
    const std::string lista = valoare != nullptr ? valoare : "";
    // The "=" is part of the key, so asking for "defecte" does not match an entry for "defecte2".
    const std::string cheie = nume + "=";
    std::size_t inceput = 0;
    // In "nginx=h:1,defecte=h:2", a search for "defecte" fails at 0, moves past the comma to 10,
    // matches, and returns the 3 characters from 18, "h:2". A start equal to the size is still
    // valid for compare; after the last entry it becomes size + 1 and the loop ends.
    while (inceput <= lista.size()) {
        std::size_t sfarsit = lista.find(',', inceput);
        if (sfarsit == std::string::npos) sfarsit = lista.size();
        if (lista.compare(inceput, cheie.size(), cheie) == 0) {
            return lista.substr(inceput + cheie.size(), sfarsit - inceput - cheie.size());
        }
        inceput = sfarsit + 1;
    }
    return std::string();
}

std::string ContinutSintetic(long long inceput, long long lungime) {
    std::string rezultat(static_cast<std::size_t>(lungime), '\0');
    // The offset counts from the start of the whole content, so a slice equals the same part of a
    // full download: from 250, three bytes are 250, 0, 1.
    for (long long i = 0; i < lungime; ++i) rezultat[static_cast<std::size_t>(i)] = static_cast<char>((inceput + i) % 251);
    return rezultat;
}

::testing::AssertionResult OcteteEgale(const std::string& primit, const std::string& asteptat) {
    if (primit == asteptat) return ::testing::AssertionSuccess();
    // When one body is only the beginning of the other, the offset reported is the shorter one's
    // length.
    std::size_t i = 0;
    while (i < primit.size() && i < asteptat.size() && primit[i] == asteptat[i]) ++i;
    return ::testing::AssertionFailure() << "primit " << primit.size() << " octeti, asteptat " << asteptat.size()
                                         << ", primul octet diferit la " << i;
}

bool AreAntet(const CerereInregistrata& cerere, const std::string& nume) {
    for (const std::string& rand : cerere.antete) {
        // A line without a colon counts as a name in full here, while ValoareAntet passes over it.
        if (EgalFaraMajuscule(rand.substr(0, rand.find(':')), nume)) return true;
    }
    return false;
}

std::string ValoareAntet(const CerereInregistrata& cerere, const std::string& nume) {
    for (const std::string& rand : cerere.antete) {
        const std::size_t douaPuncte = rand.find(':');
        if (douaPuncte != std::string::npos && EgalFaraMajuscule(rand.substr(0, douaPuncte), nume)) {
            // Only the first colon splits the line, so "Host: a:80" gives "a:80". With a repeated
            // header the first line wins.
            const std::size_t valoare = rand.find_first_not_of(' ', douaPuncte + 1);
            return valoare == std::string::npos ? std::string() : rand.substr(valoare);
        }
    }
    return std::string();
}

// Both strings go into the address as they are, so characters with a meaning in a query must come
// already encoded.
void AdaugaComportament(const std::string& cale, const std::string& parametri) {
    Control("/_control/adauga?cale=" + cale + "&" + parametri);
}

void ElibereazaOprirea(const std::string& cale) { Control("/_control/elibereaza?cale=" + cale); }

std::vector<CerereInregistrata> CereriPrimite(const std::string& cale) {
    std::vector<CerereInregistrata> cereri;
    const std::string text = Control("/_control/cereri?cale=" + cale);
    try {
        for (const auto& element : nlohmann::json::parse(text)) {
            // at throws when a field is absent, which ends in the failure below; only "corp" may
            // be left out and then counts as 0. Requests read before the exception are still
            // returned.
            cereri.push_back({element.at("adresa").get<std::string>(), element.at("linie").get<std::string>(),
                              element.at("antete").get<std::vector<std::string>>(),
                              element.value("corp", std::int64_t{0})});
        }
    } catch (const nlohmann::json::exception& e) {
        ADD_FAILURE() << "raspuns de control ilizibil: " << e.what() << " " << text;
    }
    return cereri;
}

}  // namespace lansator::teste
