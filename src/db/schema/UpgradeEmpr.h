// The company-data ladder: brings the company tables of a file to the
// structure of this program.  In the separate layout it runs on a company's
// own file each time the company is opened (version row in ParamEmp); in the
// combined layout once at start-up for every company of the common file
// (version row in Param).
#pragma once

#include <cstdint>
#include <functional>

#include "db/DbEngine.h"
#include "db/schema/Catalogue.h"
#include "db/schema/Upgrade.h"

namespace qsr {

// Last structure version of the company data: the one new files are made at.
inline constexpr int16_t kLastVerBdEmp = kVersionBdCompany;

// The numbered steps of the company ladder after step 0, in order.
const UpgradeSteps& CompanyUpgradeSteps();

// The recalculation of one employee's month that step 91 asks for (the
// payroll installs it: it works the month out quietly and stores it when its
// unworked-time value of the reduced working hours is not 0).  Without one
// those months keep no value in that column.
using MonthRecalc = std::function<void(const DbRef& db, int32_t idEmpresa, int32_t anoMes, int32_t idEmpl)>;
void SetMonthRecalc(MonthRecalc recalc);
// The fill of the employees' region, province and commune codes from their
// names that step 57 runs (idEmpresa 0: every company).  Without one the
// codes keep their default.
using CompanyCodeFill = std::function<void(const DbRef& db, int16_t idEmpresa)>;
void SetCompanyCodeFill(CompanyCodeFill fill);
const CompanyCodeFill& CompanyCodeFillHook();

// Makes the catalogue's indexes that read one employee's months (idx_EmplMes
// of Sueldos, APVEmp and DetReliq; id_idEmpl of Resumen with the month) where
// they are missing or differ; one in place counts as made.  True when it
// changed something.  Throws on a failure (nothing of that index changed).
bool EnsureCompanyIndexes(const DbRef& db);

// Runs the ladder on db.  separadas tells where the version row lives
// (ParamEmp of a company file, or Param of the combined file); idEmpresa is
// the company of a separate file, 0 for every company.  A file above the
// last version is refused before anything in it changes: the log line, the
// critical message and Newer.  A failed counted step gives StepFailed (its
// message has been shown); a file left below the last version, Incomplete.
// Each step runs in one transaction with its version row: a failed step
// leaves the file at that step's version, with a message naming the step.
// A file at the last version gets the indexes of EnsureCompanyIndexes that
// it lacks.
UpgradeResult CorrigeBaseEmpr(const DbRef& db, int16_t idEmpresa, bool separadas);
// The same with a given step table (the engine's own step 0 runs first).
UpgradeResult CorrigeBaseEmpr(const DbRef& db, int16_t idEmpresa, bool separadas, const UpgradeSteps& steps);

}  // namespace qsr
