// The ladder of old combined files (common data and every company's data in
// one file): brings a file from the structure version it holds (0 for a
// file that never had the row) to the first step of the common ladder.  It
// is the legacy ladder CorrigeBase runs (UpgradeBase.h).
//
// Its steps keep the version row Param 'VERSIONBD' (Codigo only); the first
// part runs steps 0 to 38, the second step 39 (which ends at 100) and steps
// 100 to 111.  Each step runs in one transaction with its version row.
#pragma once

#include "db/DbEngine.h"
#include "db/schema/Upgrade.h"

namespace qsr {

// Steps 0 to 38 (12 and 13 are one step, ending at 14).
const UpgradeSteps& LegacyUpgradeSteps();
// Step 39 (to 100) and steps 100 to 111 (to 112).
const UpgradeSteps& LegacyUpgradeSteps2();

// Runs both parts.  Ok when the file reached the common ladder's first
// step; StepFailed after a counted failure (shown); Incomplete, after its
// message, for a version no step brings further (40 to 99).
UpgradeResult CorrigeBaseLegacy(const DbRef& db);

}  // namespace qsr
