// The numbered steps of the company-data ladder after step 0.  Files this
// program creates start at the last version and need none of them; the
// steps that bring files of earlier structures up are added here, in order.
#include "db/schema/UpgradeEmpr.h"

namespace qsr {

const UpgradeSteps& CompanyUpgradeSteps() {
    static const UpgradeSteps steps;
    return steps;
}

}  // namespace qsr
