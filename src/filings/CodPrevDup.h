// Previred codes held by more than one row of an institution table (Isapres,
// AFPs, Cajas, ex-cajas, mutuals, APV institutions): the contribution-file
// window reports them each time it becomes active, since a repeated code
// can put a worker's contributions under the wrong institution.  Nothing is
// changed; generation stays possible.
#pragma once

#include <string>

namespace qsr {

// The query that lists a table's repeated Previred codes with their count.
std::string SqlCodPrevDup(const std::string& tabla);

// One line per table with repeated codes ("Isapres:  código 07,  2 veces."),
// each ended by CR LF; empty when there are none.
std::string CodPrevDuplicados();

// The whole warning for those lines, or empty when there are none.
std::string AvisoCodPrevDup();

}  // namespace qsr
