// The company-data ladder: brings the company tables of a file to the
// structure of this program.  In the separate layout it runs on a company's
// own file each time the company is opened (version row in ParamEmp); in the
// combined layout once at start-up for every company of the common file
// (version row in Param).
#pragma once

#include <cstdint>

#include "db/DbEngine.h"
#include "db/schema/Catalogue.h"
#include "db/schema/Upgrade.h"

namespace qsr {

// Last structure version of the company data: the one new files are made at.
inline constexpr int16_t kLastVerBdEmp = kVersionBdCompany;

// The numbered steps of the company ladder after step 0, in order.
const UpgradeSteps& CompanyUpgradeSteps();

// Runs the ladder on db.  separadas tells where the version row lives
// (ParamEmp of a company file, or Param of the combined file); idEmpresa is
// the company of a separate file, 0 for every company.  A file above the
// last version is refused before anything in it changes: the log line, the
// critical message and Newer.  A failed counted step gives StepFailed (its
// message has been shown); a file left below the last version, Incomplete.
UpgradeResult CorrigeBaseEmpr(const DbRef& db, int16_t idEmpresa, bool separadas);
// The same with a given step table (the engine's own step 0 runs first).
UpgradeResult CorrigeBaseEmpr(const DbRef& db, int16_t idEmpresa, bool separadas, const UpgradeSteps& steps);

}  // namespace qsr
