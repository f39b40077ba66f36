// publicare.exe is built without OpenSSL: releases are signed with the native tool.
#include "Semnare.h"

namespace publicare {
namespace {

// Shared by the functions below that report through eroare, so a caller gets the same explanation
// whichever one it tries first.
const char kFaraSemnare[] = "aceasta versiune de publicare nu semneaza: foloseste publicare de pe Linux";

}  // namespace

// Empty, yet it has to be complete before the defaulted destructor and moves below, because
// unique_ptr deletes a Stare there.
struct CheiePrivata::Stare {};

CheiePrivata::CheiePrivata() = default;
CheiePrivata::~CheiePrivata() = default;
CheiePrivata::CheiePrivata(CheiePrivata&&) noexcept = default;
CheiePrivata& CheiePrivata::operator=(CheiePrivata&&) noexcept = default;

bool CheiePrivata::Semneaza(const std::string&, std::string&, std::string& eroare) const {
    eroare = kFaraSemnare;
    return false;
}

bool CreeazaCheie(const std::string&, std::string&, std::string& eroare) {
    eroare = kFaraSemnare;
    return false;
}

bool CitesteCheiaPrivata(const std::string&, CheiePrivata&, std::string& eroare) {
    eroare = kFaraSemnare;
    return false;
}

bool CitesteCheiaPublica(const std::string&, std::string&, std::string& eroare) {
    eroare = kFaraSemnare;
    return false;
}

// Without a library to check with, a signature counts as not valid rather than as unchecked.
bool SemnaturaValida(const std::string&, const std::string&, const std::string&) { return false; }

}  // namespace publicare
