#pragma once
// A fresh folder for one test, removed with everything in it when the test ends.
#include <string>

namespace lansator::teste {

class DosarTemporar {
public:
    DosarTemporar();
    ~DosarTemporar();
    DosarTemporar(const DosarTemporar&) = delete;
    DosarTemporar& operator=(const DosarTemporar&) = delete;

    // UTF-8 path of the folder, without a trailing separator.
    const std::string& Cale() const { return cale_; }
    // UTF-8 path of a file inside it (relative path with "/" separators).
    std::string Fisier(const std::string& relativ) const;

private:
    std::string cale_;
};

// Writes bytes to a file (creating its folders); reads a whole file ("" when missing).
void ScrieFisier(const std::string& cale, const std::string& continut);
std::string CitesteFisier(const std::string& cale);
bool ExistaFisier(const std::string& cale);

}  // namespace lansator::teste
