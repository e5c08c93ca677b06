// The month's loan instalments without a window (see Prestamos.h).
#include "monthly/Prestamos.h"

#include "common/Numbers.h"
#include "common/Palabras.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/LiquidoNegativo.h"
#include "payroll/PayrollContext.h"

namespace qsr {

// Only CondicionesMes receives params, so after the clear the list holds just its values, in the
// order its placeholders appear. Rows sort by the employee order and then by idPrestamo, so one
// employee's loans keep their key order.
std::string SqlPrestamos(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params) {
    params.clear();
    return "SELECT p.idPrestamo, Empleados.idEmpl, Empleados.RUT, p.AnoMes, p.Descrip, p.TipoValor, p.Monto, "
           "p.NCuotas, p.CuotaActual, " +
           SqlNombreEmpl(true, "Empleados", false) +
           " FROM (Prestamos as p INNER JOIN Empleados ON p.idEmpresa=Empleados.idEmpresa And "
           "p.idEmpl=Empleados.idEmpl)" +
           JoinSueldosMes("p") + CondicionesMes(ctx, "p", f, params) + CondicionCopia(f, true) + kOrdenEmpleados +
           ", p.idPrestamo";
}

// A loan without a number of instalments (nCuotas 0) is never completed. With 12 instalments,
// cuotaActual 12 gives 13 > 12, so it is completed, while 11 gives 12 > 12, so it is not.
bool PrestamoCompletado(int32_t nCuotas, int32_t cuotaActual) { return nCuotas > 0 && cuotaActual + 1 > nCuotas; }

// With 12 instalments, instalment 3 becomes 4. With nCuotas 0 the number carries over unchanged.
int32_t CuotaSiguiente(int32_t nCuotas, int32_t cuotaActual) { return nCuotas > 0 ? cuotaActual + 1 : cuotaActual; }

// All four tests must hold. A one-instalment peso loan typed by the clerk with any other
// description is not taken for the carried balance.
bool EsSaldoNegativo(int32_t tipoValor, int32_t cuotaActual, int32_t nCuotas, const std::string& descrip) {
    return tipoValor == 2 && cuotaActual == 1 && nCuotas == 1 && descrip == kDescPrestSaldoNeg;
}

SentenciaGrilla InsertaPrestamo(int32_t idEmpresa, const FilaPrestamo& p) {
    SentenciaGrilla s;
    s.sql = "INSERT INTO Prestamos (AnoMes, idEmpl, Descrip, TipoValor, Monto, NCuotas, CuotaActual, idEmpresa) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    // The values follow the column list one to one, with idEmpresa last.
    s.params = {DbValue(p.anoMes),  DbValue(p.idEmpl),  TextoGrabado(p.Descrip),      DbValue(p.TipoValor),
                DbValue(p.Monto),   DbValue(p.NCuotas), DbValue(p.CuotaActual), DbValue(idEmpresa)};
    return s;
}

SentenciaGrilla ActualizaPrestamo(int32_t idEmpresa, int32_t idPrestamo, const FilaPrestamo& p) {
    SentenciaGrilla s;
    s.sql = "UPDATE Prestamos SET TipoValor=?, Monto=?, NCuotas=?, CuotaActual=?, idEmpl=?, Descrip=?, AnoMes=? "
            "WHERE idPrestamo=? And idEmpresa=?";
    // The values follow the SET list, then the two WHERE keys. filasEsperadas 1 marks that exactly
    // one row is expected to change.
    s.params = {DbValue(p.TipoValor), DbValue(p.Monto),  DbValue(p.NCuotas),  DbValue(p.CuotaActual),
                DbValue(p.idEmpl),    TextoGrabado(p.Descrip),  DbValue(p.anoMes),   DbValue(idPrestamo),
                DbValue(idEmpresa)};
    s.filasEsperadas = 1;
    return s;
}

void SetCamposPrestamo(const CertPrestamo& c, TablaCamposDoc& t) {
    // Clearing first keeps values from an earlier certificate out of fields this one does not set.
    ClearDocFields(t);
    SetDocField("<descrip>", c.descrip, t);
    SetDocField("<monto>", c.montoTexto, t);
    // The words come from the shown amount text parsed back to a number, so they match "<monto>".
    SetDocField("<txmonto>", NumPalabras(ValDbl(c.montoTexto), false, 0), t);
    SetDocField("<ncuotas>", c.nCuotas, t);
    // The paid count is the current instalment minus one: "N° Cuota" 4 gives 3.
    SetDocField("<cuotaspag>", std::to_string(CLngVb(Val(c.cuota)) - 1), t);
    SetDocField("<tipovalor>", c.tipoValor, t);
}

}  // namespace qsr
