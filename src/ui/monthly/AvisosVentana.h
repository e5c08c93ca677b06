// Telling the clerk what a rule below the windows found: its notices in
// order, and the verdict of a typed savings value (refused, or a question
// whose Yes keeps it).
#pragma once

#include <vector>

#include "common/Msg.h"
#include "monthly/Ahorros.h"

namespace qsr {

void MuestraAvisos(const std::vector<Aviso>& avisos);
// The notices, then the refusal or the question; true when the value stays.
bool AceptaChequeo(const ChequeoTope& c);

}  // namespace qsr
