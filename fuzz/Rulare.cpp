// Runs a fuzz target without libFuzzer: over the files named on the command line, or else over
// a fixed number of deterministic mutations of its seeds (Seminte.cpp), so every build checks
// that hostile input is refused cleanly (under the sanitizers in the test build).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t lungime);
std::vector<std::string> SeminteFuzz();

namespace {

void Ruleaza(const std::string& octeti) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(octeti.data()), octeti.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            std::ifstream fisier(argv[i], std::ios::binary);
            Ruleaza(std::string(std::istreambuf_iterator<char>(fisier), std::istreambuf_iterator<char>()));
        }
        return 0;
    }
    std::mt19937 generator(20270104);
    const std::vector<std::string> seminte = SeminteFuzz();
    std::size_t incercari = 0;
    for (const std::string& saminta : seminte) {
        Ruleaza(saminta);
        for (int runda = 0; runda < 3000; ++runda, ++incercari) {
            std::string mutant = saminta;
            const int schimbari = 1 + static_cast<int>(generator() % 4);
            for (int s = 0; s < schimbari && mutant.size() > 1; ++s) {
                const std::size_t pozitie = 1 + generator() % (mutant.size() - 1);
                switch (generator() % 4) {
                case 0: mutant[pozitie] = static_cast<char>(generator()); break;
                case 1: mutant[pozitie] = static_cast<char>(mutant[pozitie] ^ (1 << (generator() % 8))); break;
                case 2: mutant.erase(pozitie, 1 + generator() % 8); break;
                default: mutant.insert(pozitie, 1 + generator() % 8, static_cast<char>(generator())); break;
                }
            }
            Ruleaza(mutant);
        }
    }
    std::printf("%zu seminte, %zu mutatii\n", seminte.size(), incercari);
    return 0;
}
