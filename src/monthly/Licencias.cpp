// The month's medical leaves without a window (see Licencias.h).
#include "monthly/Licencias.h"

#include <cmath>

#include "common/Texto.h"
#include "db/DbSession.h"
#include "employees/MovPersonal.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"

namespace qsr {

// Returns the query text and refills params with the values of the month conditions; clearing
// first keeps values from an earlier call out. Rows come in the employee order, then by start day
// and key.
std::string SqlLicencias(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params) {
    params.clear();
    return "SELECT l.idLicencia, Empleados.idEmpl, Empleados.Rut, l.AnoMes, l.DiaInicio, l.nDias, "
           "l.IdMovPersonal, l.NumLicencia, l.AccidenteTrabajo, l.Parcial, " +
           SqlNombreEmpl(true, "Empleados", false) +
           " FROM (Licencias as l INNER JOIN Empleados ON l.idEmpresa=Empleados.idEmpresa And "
           "l.idEmpl=Empleados.idEmpl)" +
           JoinSueldosMes("l") + CondicionesMes(ctx, "l", f, params) + CondicionCopia(f, true) + kOrdenEmpleados +
           ", l.DiaInicio, l.idLicencia";
}

void PeriodoLicencia(const FilaLicencia& l, int32_t& desde, int32_t& hasta) {
    // desde is a day number: the month's first day plus the start day minus one, so start day 5
    // gives the fifth day of the month.
    desde = PrimerDia(l.anoMes) + l.diaInicio - 1;
    // Fractional days are floored, and at least the start day is covered: nDias 3.5 gives desde+2,
    // while nDias 0 or 0.5 gives desde.
    hasta = desde + std::max(0, static_cast<int32_t>(std::floor(l.nDias)) - 1);
}

namespace {

// The five values shared by the insert and the update, in the column order of both statements,
// with the number trimmed.
DbParams Valores(const FilaLicencia& l) {
    return {DbValue(l.diaInicio), DbValue(l.nDias), DbValue::FromBool(l.accidente), DbValue::FromBool(l.parcial),
            DbValue(TrimBlanks(l.numLicencia))};
}

}  // namespace

SentenciaGrilla InsertaLicencia(int32_t idEmpresa, const FilaLicencia& l) {
    SentenciaGrilla s;
    s.fila = l.fila;
    s.invalida.push_back({l.idEmpl, l.anoMes, l.nombre});
    // The step runs the movement first so that its id can go into the leave row; an id of 0 or
    // less stops the step with -1 and the error text.
    s.paso = [idEmpresa, l](PayrollContext& ctx, std::string& error) {
        int32_t desde = 0, hasta = 0;
        PeriodoLicencia(l, desde, hasta);
        const int32_t idMov = RegMovPersonal(ctx, l.idEmpl, kMovSubsidio, desde, hasta);
        if (idMov <= 0) {
            error = "No se pudo registrar el movimiento de personal de la licencia de " + l.nombre +
                    ". Vuelva a ingresarla.";
            return -1;
        }
        // Order: AnoMes, idEmpl, the five shared values, idEmpresa, IdMovPersonal, matching the
        // column list.
        DbParams p = {DbValue(l.anoMes), DbValue(l.idEmpl)};
        for (DbValue& v : Valores(l)) p.push_back(std::move(v));
        p.push_back(DbValue(idEmpresa));
        p.push_back(DbValue(idMov));
        return ExecSql(DbSession.Db,
                       "INSERT INTO Licencias (AnoMes, idEmpl, DiaInicio, nDias, AccidenteTrabajo, Parcial, "
                       "NumLicencia, idEmpresa, IdMovPersonal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       p, false);
    };
    return s;
}

SentenciaGrilla ActualizaLicencia(int32_t idEmpresa, int32_t idLicencia, const FilaLicencia& l) {
    SentenciaGrilla s;
    s.fila = l.fila;
    s.filasEsperadas = 1;
    s.invalida.push_back({l.idEmpl, l.anoMes, l.nombre});
    s.paso = [idEmpresa, idLicencia, l](PayrollContext& ctx, std::string& error) {
        int32_t desde = 0, hasta = 0;
        PeriodoLicencia(l, desde, hasta);
        // -2 is reported as a period across months, any other result outside 0 to 1 as invalid
        // data; only 0 and 1 go on to the update.
        const int16_t r = UpdMovPersonal(ctx, l.idMov, l.idEmpl, kMovSubsidio, desde, hasta);
        if (r == -2) {
            error = "Fila " + std::to_string(l.fila) + ": Los datos del registro deben estar dentro de un mes.";
            return -1;
        }
        if (r < 0 || r > 1) {
            error = "Datos inválidos en línea " + std::to_string(l.fila) + ".";
            return -1;
        }
        // The shared values come first, then idEmpl for the SET, then the key and the company for
        // the WHERE.
        DbParams p = Valores(l);
        p.push_back(DbValue(l.idEmpl));
        p.push_back(DbValue(idLicencia));
        p.push_back(DbValue(idEmpresa));
        return ExecSql(DbSession.Db,
                       "UPDATE Licencias SET DiaInicio=?, nDias=?, AccidenteTrabajo=?, Parcial=?, NumLicencia=?, "
                       "idEmpl=? WHERE idLicencia=? And idEmpresa=?",
                       p, false);
    };
    return s;
}


}  // namespace qsr
