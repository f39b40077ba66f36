#pragma once
// A log that keeps its events in memory, in order, for tests to read.
#include <mutex>
#include <string>
#include <vector>

#include "comun/Jurnal.h"
#include "disc/Disc.h"

namespace lansator::teste {

class JurnalInregistrat : public IJurnal {
public:
    void Scrie(const std::string& eveniment) noexcept override {
        const std::lock_guard<std::mutex> blocat(lacat_);
        evenimente_.push_back(eveniment);
    }

    std::vector<std::string> Evenimente() const {
        const std::lock_guard<std::mutex> blocat(lacat_);
        return evenimente_;
    }

private:
    mutable std::mutex lacat_;
    std::vector<std::string> evenimente_;
};

// Records what a disk logs (Disc::JurnalizeazaIn) for one scope.
class JurnalDiscInregistrat {
public:
    explicit JurnalDiscInregistrat(Disc& disc) : disc_(disc) { disc_.JurnalizeazaIn(&jurnal_); }
    ~JurnalDiscInregistrat() { disc_.JurnalizeazaIn(nullptr); }
    JurnalDiscInregistrat(const JurnalDiscInregistrat&) = delete;
    JurnalDiscInregistrat& operator=(const JurnalDiscInregistrat&) = delete;

    std::vector<std::string> Evenimente() const { return jurnal_.Evenimente(); }

private:
    Disc& disc_;
    JurnalInregistrat jurnal_;
};

}  // namespace lansator::teste
