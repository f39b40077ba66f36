// Runs a fuzz target over every file of the folders or files it is given, for builds without
// libFuzzer; a target that finds a fault aborts.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t lungime);

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> fisiere;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path cale(argv[i]);
        if (std::filesystem::is_directory(cale)) {
            for (const auto& intrare : std::filesystem::directory_iterator(cale)) fisiere.push_back(intrare.path());
        } else {
            fisiere.push_back(cale);
        }
    }
    if (fisiere.empty()) {
        std::fprintf(stderr, "nicio intrare\n");
        return 1;
    }
    for (const std::filesystem::path& cale : fisiere) {
        std::ifstream flux(cale, std::ios::binary);
        const std::string date((std::istreambuf_iterator<char>(flux)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(date.data()), date.size());
    }
    std::printf("%zu intrari\n", fisiere.size());
    return 0;
}
