// The differences report of the re-liquidations paid in one month: one line
// per re-liquidation with the differences its calculation stored and the
// balance left to pay, the column totals, and a summary by institution
// (pension fund, SIS, health insurer, unemployment-insurance fund, accident
// insurer, Caja, 3 % retention and taxes), split into what is deducted from
// the employees and what the company pays on top.  It reads what the
// calculation stored; it computes no difference itself.
#pragma once

#include <cstdint>
#include <string>

#include "db/DbEngine.h"
#include "grid/GridModel.h"

namespace qsr {

struct PayrollContext;

// Columns of the detail (and of its totals line).
enum ColDifReliq : int32_t {
    kDfEmpleado = 0,
    kDfRut = 1,
    kDfDesde = 2,
    kDfHasta = 3,
    kDfMonto = 4,
    kDfImpto = 5,
    kDfAfp = 6,
    kDfSalud = 7,
    kDfCcaf = 8,
    kDfSegCes = 9,
    kDfRetenc = 10,
    kDfSaldo = 11,
    kDfSis = 12,
    kDfSegAcc = 13,
    kDfSegCesEmpr = 14,
    kDfNomAfp = 15,
    kDfNomSalud = 16,
    kDfNomSegCes = 17,
    kColsDifReliq = 18,
};

// Lays the three grids out: the detail (two heading rows, the name fixed),
// its one-line totals grid under it, and the summary (Institución, Tipo,
// Cant., Monto).
void SetUpGridsDifReliq(GridModel& detalle, GridModel& totales, GridModel& resumen);

struct ResultadoDifReliq {
    int32_t lineas = 0;
    bool sinAfp = false;  // a line has no pension fund (no month record of the payment month)
};

// Builds the report of payment month anoMes of the open company, for the
// cost centre (-1 all, -2 none, or one) of the salary row of that month,
// leaving out the private roll for a user who may not see it.  Every
// institution that receives a difference has its summary row, however many
// there are.  A query that cannot be read raises QsrError.
ResultadoDifReliq LoadDifReliq(const PayrollContext& ctx, const DbRef& db, int32_t anoMes, int32_t idCCosto,
                               GridModel& detalle, GridModel& totales, GridModel& resumen);

// The report as the clipboard gets it: the detail under the title lines,
// the totals line, an empty line and the summary under "Resumen"; tabs and
// line breaks inside a cell become blanks.
std::string TextoDifReliq(GridModel& detalle, GridModel& totales, GridModel& resumen, const std::string& titulo);

}  // namespace qsr
