// The program's one payroll context.
#include "payroll/PayrollContext.h"

namespace qsr {

// Builds the Sesion first for the reference members, then propia_ takes ownership so it is deleted
// with the context.
PayrollContext::PayrollContext() : PayrollContext(*new Sesion) { propia_.reset(&sesion); }

PayrollContext::PayrollContext(Sesion& s)
    : sesion(s), empresa(s.empresa), usuario(s.usuario), opciones(s.opciones), FechaDb(s.FechaDb) {}

PayrollContext& Payroll() {
    // Built on first use over the program's session.
    static PayrollContext ctx(SesionPrograma());
    return ctx;
}

}  // namespace qsr
