/*
 * Creates, reads and uses P-256 keys through OpenSSL. A key comes in as PEM or as the hex of its
 * point, lives as an EVP_PKEY held by a unique_ptr, and its public half goes out as lower-case
 * hex. Signing needs a CheiePrivata filled by CitesteCheiaPrivata, while checking a signature
 * needs only the hex. OpenSSL queues its errors per thread, so attempts that may fail as a matter
 * of course clear the queue, or a later message would report a stale cause.
 */
#include "Semnare.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "CitireFisier.h"
#include "disc/CaiLocale.h"

namespace publicare {
namespace {

// The deleters let each early return below free what OpenSSL allocated; unique_ptr does not call
// them for null.
struct EliberareCheie {
    void operator()(EVP_PKEY* cheie) const { EVP_PKEY_free(cheie); }
};
struct EliberareBio {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct EliberareContext {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using CheieEvp = std::unique_ptr<EVP_PKEY, EliberareCheie>;
using Bio = std::unique_ptr<BIO, EliberareBio>;
using ContextSemnare = std::unique_ptr<EVP_MD_CTX, EliberareContext>;

// The SubjectPublicKeyInfo of a P-256 key up to its 65-byte point.
const unsigned char kAntetCheiePublica[] = {0x30, 0x59, 0x30, 0x13, 0x06, 0x07, 0x2a, 0x86, 0x48,
                                            0xce, 0x3d, 0x02, 0x01, 0x06, 0x08, 0x2a, 0x86, 0x48,
                                            0xce, 0x3d, 0x03, 0x01, 0x07, 0x03, 0x42, 0x00};
// One format byte, then X and Y of 32 bytes each: 1 + 32 + 32.
constexpr std::size_t kOctetiPunct = 65;

// Takes the oldest queued error, usually the nearest to the cause, and drops the rest so that they
// do not surface in the next message.
std::string EroareOpenSsl() {
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    ERR_clear_error();
    return text;
}

// The type is asked first because other kinds of key have no group name. OpenSSL calls P-256
// "prime256v1"; a key on another curve, such as secp384r1, is refused.
bool EsteP256(const EVP_PKEY* cheie) {
    char grup[64] = {};
    std::size_t lungime = 0;
    return EVP_PKEY_is_a(cheie, "EC") &&
           EVP_PKEY_get_utf8_string_param(cheie, OSSL_PKEY_PARAM_GROUP_NAME, grup, sizeof grup, &lungime) == 1 &&
           std::strcmp(grup, "prime256v1") == 0;
}

// 04 || X || Y in hex, as the launcher is built with.
std::string PunctHex(const EVP_PKEY* cheie) {
    // Returns "" on failure. A compressed point is 33 bytes long and fails the length test. The
    // text buffer holds 2 * 65 = 130 digits and the closing NUL; the '\0' separator means no
    // colons between bytes.
    unsigned char punct[kOctetiPunct] = {};
    std::size_t lungime = 0;
    char hex[2 * kOctetiPunct + 1] = {};
    std::size_t lungimeHex = 0;
    if (EVP_PKEY_get_octet_string_param(cheie, OSSL_PKEY_PARAM_PUB_KEY, punct, sizeof punct, &lungime) != 1 ||
        lungime != kOctetiPunct || punct[0] != 0x04 ||
        OPENSSL_buf2hexstr_ex(hex, sizeof hex, &lungimeHex, punct, lungime, '\0') != 1)
        return "";
    return lansator::LaLitereMici(hex);
}

// Puts the fixed 26-byte header before the 65 decoded bytes and lets OpenSSL read the 91 bytes as
// an ordinary public key. Null when the text is not exactly 130 hex digits or the point is not on
// the curve.
CheieEvp CheieDinPunct(const std::string& cheiePublica) {
    unsigned char spki[sizeof kAntetCheiePublica + kOctetiPunct] = {};
    std::memcpy(spki, kAntetCheiePublica, sizeof kAntetCheiePublica);
    std::size_t lungime = 0;
    if (cheiePublica.size() != 2 * kOctetiPunct ||
        OPENSSL_hexstr2buf_ex(spki + sizeof kAntetCheiePublica, kOctetiPunct, &lungime, cheiePublica.c_str(), '\0') != 1 ||
        lungime != kOctetiPunct) {
        ERR_clear_error();
        return nullptr;
    }
    // d2i_PUBKEY moves the pointer it is given, so it gets a copy.
    const unsigned char* date = spki;
    return CheieEvp(d2i_PUBKEY(nullptr, &date, static_cast<long>(sizeof spki)));
}

// Returns "" both for a failed read and for an empty file; only eroare tells them apart, so
// callers must pass it in empty.
std::string TextCheie(const std::string& cale, std::string& eroare) {
    std::string text;
    if (CitesteFisier(cale, text)) return text;
    std::error_code ignorat;
    eroare = (std::filesystem::exists(lansator::CaleDinUtf8(cale), ignorat) ? "nu pot citi cheia " : "lipseste cheia ") +
             cale;
    return "";
}

// The BIO reads text in place without copying it, so text must outlive it. A new one is made on
// each call, which lets a second attempt start again from the first byte.
CheieEvp CheieDinPem(const std::string& text, bool privata) {
    Bio bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
    if (!bio) return nullptr;
    CheieEvp cheie(privata ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                           : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    ERR_clear_error();
    return cheie;
}

}  // namespace

struct CheiePrivata::Stare {
    CheieEvp cheie;
};

// Defaulted here, where Stare is complete: the unique_ptr member could not destroy it from the
// header.
CheiePrivata::CheiePrivata() = default;
CheiePrivata::~CheiePrivata() = default;
CheiePrivata::CheiePrivata(CheiePrivata&&) noexcept = default;
CheiePrivata& CheiePrivata::operator=(CheiePrivata&&) noexcept = default;

// Signs in two calls: the first, without a buffer, gives the largest possible length, the second
// writes the signature. An empty key fails at the stare test, and semnatura changes only on
// success.
bool CheiePrivata::Semneaza(const std::string& continut, std::string& semnatura, std::string& eroare) const {
    ContextSemnare context(EVP_MD_CTX_new());
    std::size_t lungime = 0;
    if (!stare || !context ||
        EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, stare->cheie.get()) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &lungime, reinterpret_cast<const unsigned char*>(continut.data()),
                       continut.size()) != 1) {
        eroare = "nu pot semna: " + EroareOpenSsl();
        return false;
    }
    std::string rezultat(lungime, '\0');
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(rezultat.data()), &lungime,
                       reinterpret_cast<const unsigned char*>(continut.data()), continut.size()) != 1) {
        eroare = "nu pot semna: " + EroareOpenSsl();
        return false;
    }
    // DER integers vary in length: room for 72 bytes may end up holding 70 or 71, and the unused
    // tail must not be published.
    rezultat.resize(lungime);
    semnatura = std::move(rezultat);
    return true;
}

// The key and its PEM text are completed in memory first, so a library failure leaves no file
// behind.
bool CreeazaCheie(const std::string& cale, std::string& cheiePublica, std::string& eroare) {
    const CheieEvp cheie(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    Bio pem(BIO_new(BIO_s_mem()));
    if (!cheie || !pem || PEM_write_bio_PrivateKey(pem.get(), cheie.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        eroare = "nu pot crea cheia: " + EroareOpenSsl();
        return false;
    }
    // date points into the BIO's own memory: valid while pem lives, and not to be freed.
    char* date = nullptr;
    const long lungime = BIO_get_mem_data(pem.get(), &date);
    // Created here, owner-only from the first byte; an existing key is never replaced.
    const int fd = ::open(cale.c_str(), O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        eroare = (errno == EEXIST ? "exista deja " + cale : "nu pot crea " + cale + ": " + std::strerror(errno));
        return false;
    }
    // The umask can remove bits from the mode given to open; this sets it exactly.
    bool scris = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    // write may take less than asked: if 100 of 240 bytes go out, the next turn sends the other
    // 140 from offset 100.
    for (long scrisi = 0; scris && scrisi < lungime;) {
        const ssize_t n = ::write(fd, date + scrisi, static_cast<std::size_t>(lungime - scrisi));
        if (n <= 0) scris = false;
        else scrisi += n;
    }
    if (scris) scris = ::fsync(fd) == 0;
    // Saved now because close and unlink may overwrite errno.
    const int errnoScriere = errno;
    if (::close(fd) != 0) scris = false;
    // A partial file is removed, or O_EXCL would stop the next try at the same path.
    if (!scris) {
        ::unlink(cale.c_str());
        eroare = "nu pot scrie " + cale + ": " + std::strerror(errnoScriere);
        return false;
    }
    cheiePublica = PunctHex(cheie.get());
    return true;
}

bool CitesteCheiaPrivata(const std::string& cale, CheiePrivata& cheie, std::string& eroare) {
    const std::string text = TextCheie(cale, eroare);
    if (text.empty()) {
        if (eroare.empty()) eroare = "cheia " + cale + " este goala";
        return false;
    }
    CheieEvp citita = CheieDinPem(text, true);
    if (!citita || !EsteP256(citita.get())) {
        eroare = cale + " nu contine o cheie privata P-256 in forma PEM";
        return false;
    }
    // Reached only with a checked key, so a failed read leaves cheie as it was.
    cheie.stare = std::make_unique<CheiePrivata::Stare>();
    cheie.stare->cheie = std::move(citita);
    return true;
}

bool CitesteCheiaPublica(const std::string& cale, std::string& cheiePublica, std::string& eroare) {
    std::string text = TextCheie(cale, eroare);
    // An empty file does not stop here; it matches none of the forms below and gets their message.
    if (!eroare.empty()) return false;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    // The hex form is tried first, then a public PEM, then a private one. The trimming above
    // matters for hex: a final newline would make 131 characters and fail the length test.
    if (CheieDinPunct(text)) {
        cheiePublica = lansator::LaLitereMici(text);
        return true;
    }
    CheieEvp cheie = CheieDinPem(text, false);
    if (!cheie) cheie = CheieDinPem(text, true);
    if (!cheie || !EsteP256(cheie.get()) || (cheiePublica = PunctHex(cheie.get())).empty()) {
        eroare = cale + " nu contine o cheie publica P-256 (hex 04||X||Y sau PEM)";
        return false;
    }
    return true;
}

bool SemnaturaValida(const std::string& cheiePublica, const std::string& continut, const std::string& semnatura) {
    const CheieEvp cheie = CheieDinPunct(cheiePublica);
    ContextSemnare context(EVP_MD_CTX_new());
    // Only 1 means a match: EVP_DigestVerify gives 0 for a wrong signature and may give a negative
    // value for other errors, which a plain truth test would accept.
    const bool valida =
        cheie && context && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, cheie.get()) == 1 &&
        EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(semnatura.data()), semnatura.size(),
                         reinterpret_cast<const unsigned char*>(continut.data()), continut.size()) == 1;
    ERR_clear_error();
    return valida;
}

}  // namespace publicare
