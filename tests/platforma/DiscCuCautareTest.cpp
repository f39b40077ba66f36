/*
 * Checks when an answer about a disk's seek penalty may be believed. One test hands made-up
 * answers straight to CitestePenalizarea, the other asks about folders through
 * PenalizareCautareDosar. In both, an answer that is failed or incomplete must come out as
 * Necunoscuta, not as a yes or no.
 */
#include <gtest/gtest.h>

#include "platforma/DiscCuCautare.h"
#include "ajutor/DosarTemporar.h"

namespace {

using lansator::PenalizareCautare;

TEST(CitestePenalizarea, DoarUnRaspunsIntregDecide) {
    // The full size, required twice: in the bytes returned and in the size the descriptor states.
    // Even intreg - 1 bytes is no answer.
    const DWORD intreg = sizeof(DEVICE_SEEK_PENALTY_DESCRIPTOR);
    const struct {
        bool reusit;
        DWORD octeti;
        DWORD marimeDescriptor;
        BOOLEAN penalizare;
        PenalizareCautare asteptat;
    } cazuri[] = {
        {true, intreg, intreg, TRUE, PenalizareCautare::Da},
        {true, intreg, intreg, FALSE, PenalizareCautare::Nu},
        {false, intreg, intreg, TRUE, PenalizareCautare::Necunoscuta},
        {true, 0, intreg, TRUE, PenalizareCautare::Necunoscuta},
        {true, intreg - 1, intreg, TRUE, PenalizareCautare::Necunoscuta},
        {true, intreg, 0, TRUE, PenalizareCautare::Necunoscuta},
    };
    for (const auto& caz : cazuri) {
        DEVICE_SEEK_PENALTY_DESCRIPTOR raspuns{};
        raspuns.Version = intreg;
        // Set apart from octeti, so a full-length reply that claims size 0 can be tested too.
        raspuns.Size = caz.marimeDescriptor;
        raspuns.IncursSeekPenalty = caz.penalizare;
        EXPECT_EQ(CitestePenalizarea(caz.reusit, caz.octeti, raspuns), caz.asteptat)
            << caz.reusit << " " << caz.octeti << " " << caz.marimeDescriptor;
    }
}

TEST(PenalizareCautareDosar, FaraRaspunsToateNucleele) {
    // A folder that does not exist cannot be asked; Wine answers nothing useful for a real one.
    // Either way every core hashes.
    const lansator::teste::DosarTemporar dosar;
    EXPECT_EQ(PenalizareCautareDosar(dosar.Fisier("nu/exista")), PenalizareCautare::Necunoscuta);
    EXPECT_EQ(PenalizareCautareDosar(dosar.Cale()), PenalizareCautare::Necunoscuta);
}

}  // namespace
