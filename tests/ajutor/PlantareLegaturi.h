#pragma once
// A file the launcher writes, planted by another program as a link to a file outside the game
// folder that holds a correct prefix of what the launcher will write there. Shared by the
// native tests (POSIX links) and the Windows ones under Wine.
#include <functional>
#include <string>

namespace lansator::teste {

// Makes cale a link (hard or symbolic, as the test decides) to the existing file tinta; adds a
// test failure and returns false when it cannot.
using FaceLegatura = std::function<bool(const std::string& cale, const std::string& tinta)>;

// For each of the side file, the state journal and a state save's .tmp: plants it through
// leaga, lets the engine write it, and checks that the outside file is unchanged and what was
// done logged. stergibila: the link can lose its name without harm to its target, so the
// launcher's file ends whole and right; otherwise the write is refused. fel names the kind of
// link in failures.
void VerificaFisierelePlantate(const FaceLegatura& leaga, bool stergibila, const std::string& fel);

// A folder of the game folder planted as a link (leaga, to an existing folder) to one outside
// it: through a Disc built for the game folder (administrator rights) no file is written and
// no folder made through it, whether it was there before the run or came while it ran; through
// the plain one, the player's own link is followed.
void VerificaDosarulLegat(const FaceLegatura& leaga);

}  // namespace lansator::teste
