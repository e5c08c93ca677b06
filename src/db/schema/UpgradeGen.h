// The common-database ladder: brings the common file (users, companies,
// reference tables, settings) to the structure of this program at start-up,
// refreshes the labour-directorate codes and records which program version
// last opened the file.
#pragma once

#include <cstdint>

#include "db/DbEngine.h"
#include "db/schema/Catalogue.h"
#include "db/schema/Upgrade.h"

namespace qsr {

// Last structure version of the common database: the one new files are made at.
inline constexpr int16_t kLastVersionBd = kVersionBdCommon;

// The numbered steps of the common ladder, in order.
const UpgradeSteps& CommonUpgradeSteps();

// Makes the catalogue's month index of the tax brackets (Impuestos.ix_AnoMes)
// where it is missing or differs; one in place counts as made.  True when it
// changed something.  Throws on a failure (nothing of the index changed).
bool EnsureCommonIndexes(const DbRef& db);

// Runs the ladder on the open common file.  A file above the last version
// is refused before anything in it changes (log line, critical message,
// Newer); the caller closes it and ends the start-up.  After the steps, in
// every other case: the directorate code refresh (once the file has the
// steps that add the code columns), the log line and the program-version
// row.  A file at the last version gets the index of
// EnsureCommonIndexes that it lacks (files made before it was added).  A
// failed counted step, or a code refresh whose writes did not all go in
// (told: the session goes on without those codes, written at the next
// opening), gives StepFailed; a file left below the last version, Incomplete
// (reported).
UpgradeResult CorrigeBaseGen(const DbRef& db);
UpgradeResult CorrigeBaseGen(const DbRef& db, const UpgradeSteps& steps);

}  // namespace qsr
