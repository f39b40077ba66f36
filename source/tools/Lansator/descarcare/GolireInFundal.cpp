#include "descarcare/GolireInFundal.h"

#include <cerrno>
#include <system_error>
#include <utility>

namespace lansator {

GolireInFundal::GolireInFundal(Disc& disc, std::FILE* fisier, std::string cale, long long scrisi)
    : disc_(disc), fisier_(fisier), cale_(std::move(cale)), urmatoarea_(scrisi + kPasGolireInFundal) {}

GolireInFundal::~GolireInFundal() {
    if (fir_.joinable()) fir_.join();
}

void GolireInFundal::DupaScriere(long long scrisi) {
    // One flush at a time: when the disk is slower than the line, the next one waits its turn.
    if (scrisi < urmatoarea_ || ocupat_.load()) return;
    if (fir_.joinable()) fir_.join();
    urmatoarea_ = scrisi + kPasGolireInFundal;
    ocupat_.store(true);
    try {
        fir_ = std::thread([this] {
            int cod = 0;
            if (!disc_.GolesteDeschis(fisier_, cale_, cod)) codEsec_.store(cod != 0 ? cod : EIO);
            ocupat_.store(false);
        });
    } catch (const std::system_error&) {
        ocupat_.store(false);  // no thread: the flush before the rename does all the work
    }
}

bool GolireInFundal::Incheie(int& codSistem) {
    if (fir_.joinable()) fir_.join();
    codSistem = codEsec_.load();
    return codSistem == 0;
}

}  // namespace lansator
