// The numbered steps of the common-database ladder.  Files this program
// creates start at the last version and need none of them; the steps that
// bring files of earlier structures up are added here, in order.
#include "db/schema/UpgradeGen.h"

namespace qsr {

const UpgradeSteps& CommonUpgradeSteps() {
    static const UpgradeSteps steps;
    return steps;
}

}  // namespace qsr
