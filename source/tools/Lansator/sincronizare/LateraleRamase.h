#pragma once
// Side files (the target's name with ".tmp") that nothing will resume: a run that ended between
// writing one and placing it, while another entry brought the same target, leaves it beside a
// correct file, and no later run would look at it again.
#include <functional>
#include <string>
#include <vector>

#include "comun/Jurnal.h"
#include "disc/Disc.h"
#include "manifest/Manifest.h"
#include "verificare/Plan.h"

namespace lansator {

// Removes the side files of the selected entries whose target the plan does not fetch (in any
// letter case, as Windows folds it), each with a log line. It finds them by listing their
// folders on disk, once each; continua is asked before each folder: false stops the sweep
// there. The number of files removed.
int StergeLateraleNefolosite(Disc& disc, const std::string& radacina, const std::vector<IntrareManifest>& selectie,
                             const Plan& plan, const std::function<bool()>& continua, IJurnal& jurnal);

}  // namespace lansator
