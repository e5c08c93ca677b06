// The engine's context: everything the payroll engine keeps between calls,
// in one object that the caller hands to every operation that needs it.
//
//   sesion     the session whose records the engine reads and the company
//              opening fills: empresa (the open company and its working
//              month), usuario (privileges and allowed cost centres),
//              opciones (the company options) and FechaDb (the database's
//              date).  These are references to the session's own records,
//              never copies: Payroll() binds the program's session, a
//              context built without one binds a session of its own.
//   gLiq       the shared payslip record: the issue run computes into it and
//              stores it, and its idEmpl is the current employee of the
//              employee windows.  Windows that only show a payslip copy it.
//   gMesEmpr   the company-month parameters last loaded (a cache keyed by
//              company and month).
//   folios     the open company's folio counters.
//   the small memories of the legal tables (last health cap, SIS notices)
//              and of the calculation's warnings shown once or a few
//              times per program run.
//
// The program keeps one process-wide context (Payroll()) that its windows
// share; tests and batch runs build their own.  Nothing is locked: one
// user-interface thread uses it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/AppState.h"
#include "payroll/MesEmpr.h"
#include "payroll/RegLiquidacion.h"

namespace qsr {

class FuenteTramosAF;
class LecturasMes;

// The open company's folio counters.
struct FoliosEmpresa {
    int32_t UltImpreso = 0;
    int32_t FUltImpreso = 0;
    int32_t UltTimbrado = 0;
    int32_t FUltTimbrado = 0;
    int32_t UltUsado = 0;
    int32_t FUltUsado = 0;
    int32_t Estado = 0;          // 1 row read, 2 the company has no row yet
};

struct PayrollContext {
    // A context with a session of its own (tests, batch runs).
    PayrollContext();
    // A context over the given session's records.
    explicit PayrollContext(Sesion& s);
    PayrollContext(const PayrollContext&) = delete;
    PayrollContext& operator=(const PayrollContext&) = delete;

private:
    std::unique_ptr<Sesion> propia_;  // set only when the context owns its session

public:
    Sesion& sesion;
    EmpresaActualRecord& empresa;
    SesionUsuarioRecord& usuario;
    EmpConfigRecord& opciones;
    int32_t& FechaDb;

    RegLiquidacion gLiq;
    MesEmpr gMesEmpr;
    FoliosEmpresa folios;

    // Last month and value of TopeSalud7 (0 = none remembered).
    int32_t topeSalud7Mes = 0;
    int32_t topeSalud7Valor = 0;
    // SIS-rate notices shown so far.
    int32_t avisosTasaSIS = 0;
    // Warnings of a missing minimum income the calculation may still show;
    // the issue window sets 3 when it opens.
    int32_t avisosIMM = 0;
    // The warning of a Caja rate other than the month's expected one was
    // shown (once per program run).
    bool avisoPorcCCAF = false;

    // Where the family-allowance brackets are read from the web; none set
    // means the web sources are not available.
    FuenteTramosAF* fuenteTramosAF = nullptr;

    // The month's input rows read by the calculation run in progress, which
    // owns them; none outside a run.
    LecturasMes* lecturas = nullptr;

    // Forces the next LoadMesEmpr to read the company-month again (a company
    // was opened, or its month parameters were changed).
    void CambioEmpresa() { gMesEmpr.idEmpresa = -1; }
};

// The program's one context, shared by its windows.
PayrollContext& Payroll();

}  // namespace qsr
