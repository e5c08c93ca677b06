// The start-up upgrade of a combined file (common and company data in one
// file): the legacy ladder that brings files of earlier versions to the
// structure where the common ladder begins, then the common ladder and the
// company ladder for every company.
//
// The legacy ladder is CorrigeBaseLegacy (UpgradeLegacy.h) unless another is
// installed (SetLegacyLadder), as tests do.
#pragma once

#include <cstdint>
#include <functional>

#include "db/DbEngine.h"
#include "db/schema/Upgrade.h"

namespace qsr {

// First version the common ladder works on; older combined files need the
// legacy ladder first.
inline constexpr int16_t kFirstCommonStep = 112;

// Brings a combined file from its stored version to kFirstCommonStep; the
// result tells whether it got there.  An empty ladder puts the built-in one
// back.
using LegacyLadder = std::function<UpgradeResult(const DbRef&)>;
void SetLegacyLadder(LegacyLadder ladder);

// Skipped (Ok) when Param holds a FROMSQL row.  A file whose company data
// were written by a newer program is refused first, unchanged.  Otherwise the
// legacy ladder
// for a file below kFirstCommonStep, then CorrigeBaseGen and, unless that
// refused the file, CorrigeBaseEmpr for every company (idEmpresa 0).  The
// result is the first that is not Ok.
UpgradeResult CorrigeBase(const DbRef& db);

}  // namespace qsr
