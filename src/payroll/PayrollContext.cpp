// The program's one payroll context.
#include "payroll/PayrollContext.h"

namespace qsr {

PayrollContext& Payroll() {
    static PayrollContext ctx;
    return ctx;
}

}  // namespace qsr
