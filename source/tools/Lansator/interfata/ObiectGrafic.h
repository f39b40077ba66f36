#pragma once
// Move-only owner of one drawing object, released by Sterge: GDI+ objects and GDI handles
// alike. An empty owner holds null and releases nothing; the destructor never throws.
#include <utility>

template <typename T, auto Sterge>
class ObiectGrafic {
public:
    ObiectGrafic() noexcept = default;
    explicit ObiectGrafic(T* obiect) noexcept : obiect_(obiect) {}
    ~ObiectGrafic() { Reseteaza(); }

    ObiectGrafic(const ObiectGrafic&) = delete;
    ObiectGrafic& operator=(const ObiectGrafic&) = delete;
    ObiectGrafic(ObiectGrafic&& altul) noexcept : obiect_(std::exchange(altul.obiect_, nullptr)) {}
    ObiectGrafic& operator=(ObiectGrafic&& altul) noexcept {
        if (this != &altul) Reseteaza(std::exchange(altul.obiect_, nullptr));
        return *this;
    }

    T* Get() const noexcept { return obiect_; }
    explicit operator bool() const noexcept { return obiect_ != nullptr; }
    // Out parameter of a create call; what the owner held is released first.
    T** Adresa() noexcept {
        Reseteaza();
        return &obiect_;
    }
    // Gives the object up without releasing it.
    T* Elibereaza() noexcept { return std::exchange(obiect_, nullptr); }
    void Reseteaza(T* nou = nullptr) noexcept {
        if (obiect_ != nullptr) Sterge(obiect_);
        obiect_ = nou;
    }

private:
    T* obiect_ = nullptr;
};
