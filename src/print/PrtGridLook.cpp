// The grid look reader that the grid printers ask.
#include "print/PrtGridLook.h"

namespace qsr {

namespace {
PrtGridLookFn& Hook() {
    static PrtGridLookFn hook;
    return hook;
}
}  // namespace

void SetPrtGridLookHook(PrtGridLookFn hook) { Hook() = std::move(hook); }

PrtGridLook PrtGridLookOf(const GridModel& grid) {
    const PrtGridLookFn& hook = Hook();
    return hook ? hook(grid) : PrtGridLook{};
}

}  // namespace qsr
