/*
 * Turns an IndexDepozit into the compressed bytes that are published, and back. Writing flattens
 * the structure into a body in SerializeazaIndex, which ScrieIndex compresses. Reading starts in
 * CitesteIndex, which checks size and digest, decompresses, and hands the body to ParseazaIndex.
 * The section readers share one Cititor, so they must run in wire order, and chunks are checked
 * against the packs already read, files against the chunks, patches against the files. Writer and
 * parser keep the same running state (previous pack, end, path, chunk number), so a change to one
 * needs the matching change in the other.
 */
#include "depozit/IndexDepozit.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "depozit/Zstd.h"
#include "manifest/Manifest.h"

namespace lansator {
namespace {

// Compared as four raw bytes without a terminator, so sizeof kSemnatura is exactly what is written
// and read.
constexpr char kSemnatura[4] = {'L', 'D', 'I', '1'};
// The parser accepts this value alone, so a change to the layout needs a new number, or existing
// readers would misread the body.
constexpr unsigned char kVersiune = 2;
constexpr int kNivelIndex = 19;
// The fewest bytes each record takes: counts above what is left are refused before anything grows.
constexpr std::size_t kMinimPachet = 33, kMinimBucata = 36, kMinimFisier = 5, kMinimPetic = 67;

// Writes seven bits at a time, lowest first, with the top bit set on each byte except the last.
// 300 gives 0xAC then 0x02, and 0 gives one zero byte. Cititor::V accepts just this shortest form.
void ScrieV(std::string& iesire, std::uint64_t valoare) {
    while (valoare >= 0x80) {
        iesire.push_back(static_cast<char>((valoare & 0x7F) | 0x80));
        valoare >>= 7;
    }
    iesire.push_back(static_cast<char>(valoare));
}

void ScrieDigest(std::string& iesire, const DigestSha256& digest) {
    iesire.append(reinterpret_cast<const char*>(digest.data()), digest.size());
}

// Moves the sign into the lowest bit so that small negative steps stay short in ScrieV: 0, -1, 1,
// -2 become 0, 1, 2, 3. The left shift is done unsigned because a signed one could overflow; the
// right shift spreads the sign bit over the word, which flips the other bits of a negative value.
std::uint64_t ZigZag(std::int64_t valoare) {
    return (static_cast<std::uint64_t>(valoare) << 1) ^ static_cast<std::uint64_t>(valoare >> 63);
}

// Undoes ZigZag: 7 has its low bit set, so 3 is xored with -1 and gives -4, while 8 gives 4.
std::int64_t DinZigZag(std::uint64_t valoare) {
    return static_cast<std::int64_t>(valoare >> 1) ^ -static_cast<std::int64_t>(valoare & 1);
}

// A forward cursor over the body. pozitie_ never passes the end, because each read compares its
// length with what is left before moving, so Ramasi can't wrap below zero. It refers to the string
// without copying it, so the string must outlive it unchanged. After a failed V the position may
// have moved, so callers give up instead of retrying.
class Cititor {
public:
    explicit Cititor(const std::string& date) : date_(date) {}
    std::size_t Ramasi() const { return date_.size() - pozitie_; }
    bool V(std::uint64_t& valoare) {
        valoare = 0;
        for (int deplasare = 0; deplasare < 64; deplasare += 7) {
            if (pozitie_ >= date_.size()) return false;
            const auto octet = static_cast<unsigned char>(date_[pozitie_++]);
            // Nine bytes carry 63 bits, so the tenth may add just one: a value above 1 would
            // overflow 64 bits or ask for an eleventh byte.
            if (deplasare == 63 && octet > 1) return false;
            valoare |= static_cast<std::uint64_t>(octet & 0x7F) << deplasare;
            // A last byte of zero after others adds nothing, as in 0x80 0x00 for 0; refusing it
            // leaves each number a single spelling.
            if ((octet & 0x80) == 0) return octet != 0 || deplasare == 0;  // the shortest form only
        }
        return false;
    }
    bool VPana(std::uint64_t& valoare, std::uint64_t maxim) { return V(valoare) && valoare <= maxim; }
    bool Octeti(void* tinta, std::size_t lungime) {
        // Compared with what is left instead of added to pozitie_, since the sum could wrap for a
        // huge length.
        if (Ramasi() < lungime) return false;
        std::memcpy(tinta, date_.data() + pozitie_, lungime);
        pozitie_ += lungime;
        return true;
    }
    bool Digest(DigestSha256& digest) { return Octeti(digest.data(), digest.size()); }
    bool Text(std::string& text, std::size_t lungime) {
        if (Ramasi() < lungime) return false;
        // Appends, because the path reader has already put the shared prefix in text.
        text.append(date_, pozitie_, lungime);
        pozitie_ += lungime;
        return true;
    }

private:
    const std::string& date_;
    std::size_t pozitie_ = 0;
};

// The result is false in each case, so a failing reader can set the message and leave in one
// statement.
bool Refuza(std::string& eroare, const std::string& motiv) {
    eroare = "index de depozit invalid: " + motiv;
    return false;
}

// Dividing what is left by the smallest record bounds the count without a multiplication that
// might overflow. With 1000 bytes left and 36 per chunk, 27 passes and 28 is refused. The bound
// also makes the cast fit a 32-bit size_t.
bool CitesteNumar(Cititor& cititor, std::size_t minimInregistrare, std::size_t& numar) {
    std::uint64_t valoare = 0;
    if (!cititor.V(valoare) || valoare > cititor.Ramasi() / minimInregistrare) return false;
    numar = static_cast<std::size_t>(valoare);
    return true;
}

bool CitestePachete(Cititor& cititor, std::size_t numar, IndexDepozit& index, std::string& eroare) {
    std::set<DigestSha256> vazute;
    index.pachete.resize(numar);
    for (std::size_t i = 0; i < numar; ++i) {
        PachetIndex& pachet = index.pachete[i];
        // Sizes stop at INT64_MAX because the code that plans the downloads converts them to long
        // long.
        if (!cititor.Digest(pachet.sha256) || !cititor.VPana(pachet.octeti, INT64_MAX))
            return Refuza(eroare, "pachetul " + std::to_string(i) + " e trunchiat");
        if (!vazute.insert(pachet.sha256).second) return Refuza(eroare, "pachetul " + std::to_string(i) + " se repeta");
    }
    return true;
}

// A reference is an earlier chunk of the same pack that has none itself: the launcher has it
// decoded before the chunk, and the chain stops there.
bool CitesteReferinte(Cititor& cititor, IndexDepozit& index, std::size_t i, std::uint64_t numar, std::string& eroare) {
    // Fills chunk i's references from steps that go backwards from the chunk itself. For chunk 10,
    // steps 2 and 0 give 10 - 3 = 7 and then 7 - 1 = 6, kept as {6, 7}. CitesteBucati must have
    // set pachet and comprimata of chunk i first; the entries before i are complete by then.
    BucataIndex& bucata = index.bucati[i];
    const std::string nume = "bucata " + std::to_string(i);
    if (numar != 0 && !bucata.comprimata) return Refuza(eroare, nume + " are referinte, dar e stocata bruta");
    std::uint64_t octeti = 0;
    std::size_t precedenta = i;
    for (std::uint64_t r = 0; r < numar; ++r) {
        std::uint64_t pas = 0;
        if (!cititor.V(pas)) return Refuza(eroare, nume + " e trunchiata");
        // pas + 1 must not exceed precedenta, or the subtraction would wrap. As each step moves
        // back by at least one, a reference can't be named twice or be the chunk itself.
        if (pas >= precedenta) return Refuza(eroare, nume + " numeste o referinta care nu e inaintea ei");
        precedenta -= static_cast<std::size_t>(pas) + 1;
        const BucataIndex& referinta = index.bucati[precedenta];
        if (referinta.pachet != bucata.pachet) return Refuza(eroare, nume + " are o referinta din alt pachet");
        if (!referinta.referinte.empty()) return Refuza(eroare, nume + " are o referinta care are referinte");
        octeti += referinta.octeti;
        // Steps run from the nearest reference to the farthest, so inserting at the front leaves
        // the list ascending, the order in which the bytes are joined.
        bucata.referinte.insert(bucata.referinte.begin(), static_cast<std::uint32_t>(precedenta));
    }
    if (octeti > kOctetiMaximiReferinte) return Refuza(eroare, nume + " are referinte prea lungi");
    return true;
}

bool CitesteBucati(Cititor& cititor, std::size_t numar, IndexDepozit& index, std::string& eroare) {
    std::set<DigestSha256> vazute;
    index.bucati.resize(numar);
    std::uint64_t pachet = 0, sfarsit = 0;
    for (std::size_t i = 0; i < numar; ++i) {
        BucataIndex& bucata = index.bucati[i];
        const std::string nume = "bucata " + std::to_string(i);
        std::uint64_t pasPachet = 0, gol = 0, octeti = 0, stocatiSiReferinte = 0;
        if (!cititor.V(pasPachet) || !cititor.V(gol) || !cititor.V(octeti) || !cititor.V(stocatiSiReferinte) ||
            !cititor.Digest(bucata.sha256))
            return Refuza(eroare, nume + " e trunchiata");
        // One number holds both: with kReferinteMaxime at 4, 1002 means 200 stored bytes and 2
        // references, and 0 means a raw chunk.
        const std::uint64_t stocati = stocatiSiReferinte / (kReferinteMaxime + 1);
        // pachet stays below the pack count once a chunk has passed, so the difference can't wrap.
        // With no packs it is 0 and refuses even a step of 0.
        if (pasPachet >= index.pachete.size() - pachet) return Refuza(eroare, nume + " e intr-un pachet care nu exista");
        if (pasPachet != 0) sfarsit = 0;
        pachet += pasPachet;
        if (octeti == 0 || octeti > index.parametri.maxim)
            return Refuza(eroare, nume + " are lungimea " + std::to_string(octeti));
        // octeti is at least 1 here, so the 0 of a raw chunk passes.
        if (stocati >= octeti) return Refuza(eroare, nume + " comprimata nu e mai scurta decat bruta");
        const std::uint64_t marime = index.pachete[pachet].octeti;
        const std::uint64_t inPachet = stocati != 0 ? stocati : octeti;
        // Checks sfarsit + gol + inPachet <= marime by subtraction, as the plain sum could wrap.
        // In a pack of 100 bytes with the last chunk ending at 60, a gap of 10 leaves room for 30
        // bytes; 31 is refused. As the gap is unsigned, chunks can't overlap and come out sorted
        // by position.
        if (gol > marime || sfarsit > marime - gol || inPachet > marime - gol - sfarsit)
            return Refuza(eroare, nume + " iese din pachetul " + std::to_string(pachet));
        bucata.pachet = static_cast<std::uint32_t>(pachet);
        bucata.pozitie = sfarsit + gol;
        bucata.octeti = static_cast<std::uint32_t>(octeti);
        bucata.comprimata = stocati != 0;
        bucata.octetiStocati = static_cast<std::uint32_t>(inPachet);
        sfarsit = bucata.pozitie + inPachet;
        if (!vazute.insert(bucata.sha256).second) return Refuza(eroare, nume + " se repeta");
        // Comes last because it relies on the fields just set and its steps follow the digest in
        // the body.
        if (!CitesteReferinte(cititor, index, i, stocatiSiReferinte % (kReferinteMaxime + 1), eroare)) return false;
    }
    return true;
}

bool CitesteFisiere(Cititor& cititor, std::size_t numar, IndexDepozit& index, std::string& eroare) {
    std::set<std::string> vazute;
    index.fisiere.resize(numar);
    std::string anterioara;
    for (std::size_t i = 0; i < numar; ++i) {
        FisierIndex& fisier = index.fisiere[i];
        const std::string nume = "fisierul " + std::to_string(i);
        std::uint64_t comun = 0, sufix = 0, bucati = 0;
        // comun is at most the previous path's length, itself within kLungimeMaximaCale, so the
        // subtraction can't wrap.
        if (!cititor.VPana(comun, anterioara.size()) || !cititor.VPana(sufix, kLungimeMaximaCale - comun))
            return Refuza(eroare, nume + " are o cale prea lunga sau trunchiata");
        fisier.cale = anterioara.substr(0, static_cast<std::size_t>(comun));
        if (!cititor.Text(fisier.cale, static_cast<std::size_t>(sufix)) || !cititor.VPana(fisier.octeti, INT64_MAX) ||
            !cititor.VPana(bucati, cititor.Ramasi()))
            return Refuza(eroare, nume + " e trunchiat");
        if (!EsteCaleSigura(fisier.cale)) return Refuza(eroare, nume + " are o cale nesigura");
        if (!vazute.insert(fisier.cale).second) return Refuza(eroare, "calea " + fisier.cale + " se repeta");
        // Each chunk number takes at least one byte, so the check against Ramasi above bounds this
        // allocation.
        fisier.bucati.resize(static_cast<std::size_t>(bucati));
        // Starts at -1 so that the first step counts from 0. A file whose chunks follow one
        // another then costs one zero byte per further chunk.
        std::int64_t precedenta = -1;
        std::uint64_t suma = 0;
        for (std::uint32_t& bucata : fisier.bucati) {
            std::uint64_t pas = 0;
            if (!cititor.V(pas)) return Refuza(eroare, nume + " e trunchiat");
            // The step is relative to the number after the previous one. Chunks 5, 6, 3 are stored
            // as 10, 0, 7, which decode to 5, 0 and -4, and 6 + 1 - 4 gives 3.
            const std::int64_t delta = DinZigZag(pas);
            // How many chunks lie from the expected number to the end. After the last chunk it is
            // 0, so from there just a negative step passes, and a negative step may reach back to
            // chunk 0 at the furthest.
            const auto ramase = index.bucati.size() - static_cast<std::uint64_t>(precedenta + 1);
            if ((delta < 0 && delta < -(precedenta + 1)) || (delta >= 0 && static_cast<std::uint64_t>(delta) >= ramase))
                return Refuza(eroare, nume + " numeste o bucata care nu exista");
            precedenta += 1 + delta;
            bucata = static_cast<std::uint32_t>(precedenta);
            suma += index.bucati[bucata].octeti;
        }
        // A file without chunks has a sum of 0 and so must have size 0.
        if (suma != fisier.octeti)
            return Refuza(eroare, "bucatile fisierului " + fisier.cale + " insumeaza " + std::to_string(suma) +
                                      " octeti, fisierul are " + std::to_string(fisier.octeti));
        // The writer leaves out the digest under the same condition, so the two tests must stay
        // equal. CitestePetice compares with this digest and needs it filled in either way.
        if (fisier.bucati.size() == 1) {
            fisier.sha256 = index.bucati[fisier.bucati[0]].sha256;
        } else if (!cititor.Digest(fisier.sha256)) {
            return Refuza(eroare, nume + " e trunchiat");
        }
        anterioara = fisier.cale;
    }
    return true;
}

// Counts a chunk once per occurrence, so one repeated in the file adds its stored length again.
std::uint64_t OctetiStocati(const IndexDepozit& index, const FisierIndex& fisier) {
    std::uint64_t suma = 0;
    for (const std::uint32_t bucata : fisier.bucati) suma += index.bucati[bucata].octetiStocati;
    return suma;
}

// Runs last, since each patch is checked against its finished file entry and that file's chunks. A
// file may have several patches as long as their bases differ.
bool CitestePetice(Cititor& cititor, std::size_t numar, IndexDepozit& index, std::string& eroare) {
    std::set<std::pair<std::uint32_t, DigestSha256>> vazute;
    index.petice.resize(numar);
    for (std::size_t i = 0; i < numar; ++i) {
        PeticIndex& petic = index.petice[i];
        const std::string nume = "peticul " + std::to_string(i);
        std::uint64_t fisier = 0;
        if (!cititor.V(fisier) || !cititor.Digest(petic.baza) || !cititor.V(petic.octetiBaza) ||
            !cititor.Digest(petic.sha256) || !cititor.V(petic.octeti))
            return Refuza(eroare, nume + " e trunchiat");
        if (fisier >= index.fisiere.size()) return Refuza(eroare, nume + " e pentru un fisier care nu exista");
        petic.fisier = static_cast<std::uint32_t>(fisier);
        const FisierIndex& tinta = index.fisiere[petic.fisier];
        if (petic.octetiBaza > kOctetiMaximPetic || tinta.octeti > kOctetiMaximPetic)
            return Refuza(eroare, nume + " e pentru un fisier prea mare");
        if (petic.baza == tinta.sha256) return Refuza(eroare, nume + " pleaca chiar de la fisierul sau");
        // For an empty file OctetiStocati is 0, so it can have no patch.
        if (petic.octeti == 0 || petic.octeti >= OctetiStocati(index, tinta))
            return Refuza(eroare, nume + " nu e mai scurt decat bucatile fisierului");
        if (!vazute.insert({petic.fisier, petic.baza}).second) return Refuza(eroare, nume + " se repeta");
    }
    return true;
}

}  // namespace

// Writes the fields in the order ParseazaIndex reads them, without checking them. Chunks must be
// sorted by pack and position and references must be ascending, since the differences are unsigned
// and would otherwise wrap to huge numbers.
std::string SerializeazaIndex(const IndexDepozit& index) {
    std::string iesire(kSemnatura, sizeof kSemnatura);
    iesire.push_back(static_cast<char>(kVersiune));
    ScrieV(iesire, index.parametri.minim);
    ScrieV(iesire, index.parametri.medie);
    ScrieV(iesire, index.parametri.maxim);
    iesire.push_back(index.areAnterior ? 1 : 0);
    if (index.areAnterior) ScrieDigest(iesire, index.anterior);
    ScrieV(iesire, index.pachete.size());
    ScrieV(iesire, index.bucati.size());
    ScrieV(iesire, index.fisiere.size());
    ScrieV(iesire, index.petice.size());
    for (const PachetIndex& pachet : index.pachete) {
        ScrieDigest(iesire, pachet.sha256);
        ScrieV(iesire, pachet.octeti);
    }
    std::uint64_t pachet = 0, sfarsit = 0;
    for (const BucataIndex& bucata : index.bucati) {
        // Positions start again from 0 in a new pack, so the gap of its first chunk is simply its
        // position.
        if (bucata.pachet != pachet) sfarsit = 0;
        ScrieV(iesire, bucata.pachet - pachet);
        ScrieV(iesire, bucata.pozitie - sfarsit);
        ScrieV(iesire, bucata.octeti);
        // A raw chunk writes 0 here, and the parser then takes its stored length from octeti.
        ScrieV(iesire, (bucata.comprimata ? bucata.octetiStocati : 0) * (kReferinteMaxime + 1) + bucata.referinte.size());
        ScrieDigest(iesire, bucata.sha256);
        // The chunk's own number, from its address in the vector; this works because the loop
        // variable is a reference and not a copy.
        std::uint64_t precedenta = static_cast<std::uint64_t>(&bucata - index.bucati.data());
        // Goes from the last reference back: for chunk 10 with {6, 7} it writes 2, then 0.
        for (auto r = bucata.referinte.rbegin(); r != bucata.referinte.rend(); ++r) {
            ScrieV(iesire, precedenta - *r - 1);
            precedenta = *r;
        }
        pachet = bucata.pachet;
        sfarsit = bucata.pozitie + bucata.octetiStocati;
    }
    // Points into index, so no path is copied; null for the first file, which shares nothing.
    const std::string* anterioara = nullptr;
    for (const FisierIndex& fisier : index.fisiere) {
        std::size_t comun = 0;
        if (anterioara != nullptr) {
            const std::size_t maxim = std::min(anterioara->size(), fisier.cale.size());
            while (comun < maxim && (*anterioara)[comun] == fisier.cale[comun]) ++comun;
        }
        // After a/b1.dat, the path a/b2.dat is written as 3, 5 and the text 2.dat.
        ScrieV(iesire, comun);
        ScrieV(iesire, fisier.cale.size() - comun);
        iesire.append(fisier.cale, comun, std::string::npos);
        ScrieV(iesire, fisier.octeti);
        ScrieV(iesire, fisier.bucati.size());
        std::int64_t precedenta = -1;
        for (const std::uint32_t bucata : fisier.bucati) {
            ScrieV(iesire, ZigZag(static_cast<std::int64_t>(bucata) - precedenta - 1));
            precedenta = bucata;
        }
        if (fisier.bucati.size() != 1) ScrieDigest(iesire, fisier.sha256);
        anterioara = &fisier.cale;
    }
    for (const PeticIndex& petic : index.petice) {
        ScrieV(iesire, petic.fisier);
        ScrieDigest(iesire, petic.baza);
        ScrieV(iesire, petic.octetiBaza);
        ScrieDigest(iesire, petic.sha256);
        ScrieV(iesire, petic.octeti);
    }
    return iesire;
}

// Reads into a local index and moves it out at the end, so a refusal leaves the caller's copy as
// it was. The cutting parameters come before the records because CitesteBucati needs their
// maximum.
bool ParseazaIndex(const std::string& corp, IndexDepozit& index, std::string& eroare) {
    if (corp.size() > kMarimeMaximaIndex) return Refuza(eroare, "prea mare (" + std::to_string(corp.size()) + " octeti)");
    Cititor cititor(corp);
    char semnatura[sizeof kSemnatura];
    unsigned char versiune = 0;
    if (!cititor.Octeti(semnatura, sizeof semnatura) || std::memcmp(semnatura, kSemnatura, sizeof kSemnatura) != 0)
        return Refuza(eroare, "semnatura necunoscuta");
    if (!cititor.Octeti(&versiune, 1) || versiune != kVersiune)
        return Refuza(eroare, "versiunea " + std::to_string(versiune) + " nu e cunoscuta");
    IndexDepozit nou;
    std::uint64_t minim = 0, medie = 0, maxim = 0;
    unsigned char areAnterior = 0;
    if (!cititor.VPana(minim, UINT32_MAX) || !cititor.VPana(medie, UINT32_MAX) || !cititor.VPana(maxim, UINT32_MAX) ||
        !cititor.Octeti(&areAnterior, 1))
        return Refuza(eroare, "antet trunchiat");
    nou.parametri = {static_cast<std::uint32_t>(minim), static_cast<std::uint32_t>(medie),
                     static_cast<std::uint32_t>(maxim)};
    if (!ParametriValizi(nou.parametri)) return Refuza(eroare, "parametri de taiere invalizi");
    if (areAnterior > 1) return Refuza(eroare, "antet necunoscut");
    nou.areAnterior = areAnterior == 1;
    if (nou.areAnterior && !cititor.Digest(nou.anterior)) return Refuza(eroare, "antet trunchiat");
    std::size_t pachete = 0, bucati = 0, fisiere = 0, petice = 0;
    // Each count passes on its own against the bytes left, and then all four must fit together.
    // The body is at most 256 MiB, so the products add up to at most 1 GiB and fit a 32-bit
    // size_t.
    if (!CitesteNumar(cititor, kMinimPachet, pachete) || !CitesteNumar(cititor, kMinimBucata, bucati) ||
        !CitesteNumar(cititor, kMinimFisier, fisiere) || !CitesteNumar(cititor, kMinimPetic, petice) ||
        pachete * kMinimPachet + bucati * kMinimBucata + fisiere * kMinimFisier + petice * kMinimPetic >
            cititor.Ramasi())
        return Refuza(eroare, "numere de inregistrari peste marimea indexului");
    // Chunk and file numbers are kept as 32-bit values.
    if (bucati > UINT32_MAX || fisiere > UINT32_MAX) return Refuza(eroare, "prea multe inregistrari");
    if (!CitestePachete(cititor, pachete, nou, eroare) || !CitesteBucati(cititor, bucati, nou, eroare) ||
        !CitesteFisiere(cititor, fisiere, nou, eroare) || !CitestePetice(cititor, petice, nou, eroare))
        return false;
    // Leftover bytes mean that the counts and the records disagree.
    if (cititor.Ramasi() != 0) return Refuza(eroare, std::to_string(cititor.Ramasi()) + " octeti dupa sfarsit");
    index = std::move(nou);
    return true;
}

bool ScrieIndex(const IndexDepozit& index, std::string& octeti, std::string& eroare) {
    const ContextComprimare context = ContextNouComprimare();
    if (!context) {
        eroare = "nu pot comprima indexul: memorie insuficienta";
        return false;
    }
    const std::string corp = SerializeazaIndex(index);
    return ComprimaCadru(*context, corp.data(), corp.size(), kNivelIndex, octeti, eroare);
}

// Length and then digest are checked on the compressed bytes, so bytes other than those the
// manifest names never reach the decompressor.
bool CitesteIndex(const std::string& octeti, std::uint64_t octetiAsteptati, const DigestSha256& sha256Asteptat,
                  IndexDepozit& index, std::string& eroare) {
    if (octeti.size() != octetiAsteptati)
        return Refuza(eroare, std::to_string(octeti.size()) + " octeti in loc de " + std::to_string(octetiAsteptati));
    if (DigestOcteti(octeti.data(), octeti.size()) != sha256Asteptat)
        return Refuza(eroare, "digestul nu se potriveste cu manifestul");
    const ContextDecomprimare context = ContextNouDecomprimare();
    if (!context) return Refuza(eroare, "memorie insuficienta");
    // The body's size from the frame header, bounded before anything is allocated.
    std::string corp, eroareCadru;
    unsigned long long anuntati = 0;
    if (!OctetiAnuntati(octeti.data(), octeti.size(), anuntati, eroareCadru)) return Refuza(eroare, eroareCadru);
    // After this check the size also fits a 32-bit size_t for the cast below.
    if (anuntati > kMarimeMaximaIndex) return Refuza(eroare, "corpul anuntat e prea mare");
    if (!DecomprimaCadru(*context, octeti.data(), octeti.size(), static_cast<std::size_t>(anuntati), corp, eroareCadru))
        return Refuza(eroare, eroareCadru);
    // The one call here that writes index, and it does so on success alone.
    return ParseazaIndex(corp, index, eroare);
}

}  // namespace lansator
