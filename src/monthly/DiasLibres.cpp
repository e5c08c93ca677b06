// The month's days not worked without a window (see DiasLibres.h).
#include "monthly/DiasLibres.h"

#include <cmath>

#include "app/Vocabularios.h"
#include "db/DbSession.h"
#include "employees/MovPersonal.h"
#include "payroll/DiasMes.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"

namespace qsr {

namespace {

// These are the personnel-movement kinds registered for days-not-worked types 4 and 6.
constexpr int16_t kMovPermisoSinGoce = 4;
constexpr int16_t kMovAusentismo = 11;

// The movement the period needs now (0: none).
int16_t MovimientoNecesario(const FilaDiasLibres& d) {
    // A movement is needed only when the type maps to a movement kind and the rounded day count is
    // positive. For example, a type 4 row of 0.4 days rounds to 0 and needs no movement.
    const int16_t tipoMov = TipoMovDiasLibres(d.tipo);
    return tipoMov != 0 && DiasMovimiento(d.nDias) > 0 ? tipoMov : 0;
}

int32_t Registra(PayrollContext& ctx, const FilaDiasLibres& d, int16_t tipoMov, std::string& error) {
    int32_t desde = 0, hasta = 0;
    // The movement covers the period that PeriodoDiasLibres computes from the row.
    PeriodoDiasLibres(d, desde, hasta);
    const int32_t id = RegMovPersonal(ctx, d.idEmpl, tipoMov, desde, hasta);
    // A non-positive id means registration failed. The error names the employee, and the caller
    // stops before writing the row.
    if (id <= 0) error = "No se pudo registrar el movimiento de personal de " + d.nombre + ".";
    return id;
}

}  // namespace

std::string NombreTipoDiasLibres(int32_t tipo) {
    // The type is checked against TiposPermiso's size before it is used, so any type outside the
    // list gives an empty name.
    return tipo >= 0 && tipo < int32_t(TiposPermiso.size()) ? std::string(TiposPermiso[size_t(tipo)]) : std::string();
}

int16_t TipoMovDiasLibres(int32_t tipo) {
    if (tipo == 4) return kMovPermisoSinGoce;
    if (tipo == 6) return kMovAusentismo;
    return 0;
}

int32_t DiasMovimiento(double nDias) { return static_cast<int32_t>(std::nearbyint(nDias)); }

std::string SqlDiasLibres(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params) {
    // The parameter list is cleared so that it holds only the values CondicionesMes appends for
    // this statement.
    params.clear();
    return "SELECT d.idDia, Empleados.idEmpl, d.AnoMes, d.DiaInicio, d.nDias, " +
           SqlNombreEmpl(true, "Empleados", false) +
           ", Empleados.Rut, d.Tipo, d.Ano, d.nHabiles, d.nHoras, d.IdMovPersonal, d.IdInicio, "
           "Empleados.FIngreso"
           " FROM (DiasLibres as d INNER JOIN Empleados ON d.idEmpresa=Empleados.idEmpresa And "
           "d.idEmpl=Empleados.idEmpl)" +
           JoinSueldosMes("d") + CondicionesMes(ctx, "d", f, params) + CondicionCopia(f, true) + kOrdenEmpleados +
           ", d.DiaInicio, d.idDia";
}

double HabilesPeriodo(int32_t anoMes, int32_t diaInicio, double nDias, bool conFraccion) {
    const int32_t inicio = PrimerDia(anoMes) + diaInicio - 1;
    const double enteros = std::floor(nDias);
    // Only whole days are counted through ContarDiasHabiles. For example, 3.5 days from the 10th
    // counts the working days from the 10th to the 12th.
    double n = ContarDiasHabiles(inicio, inicio + static_cast<int32_t>(enteros) - 1);
    // With conFraccion, the fractional part is added as working time, so the 3.5-day example adds
    // 0.5.
    if (conFraccion) n += nDias - enteros;
    return n;
}

void PeriodoDiasLibres(const FilaDiasLibres& d, int32_t& desde, int32_t& hasta) {
    desde = PrimerDia(d.anoMes) + d.diaInicio - 1;
    const int32_t n = DiasMovimiento(d.nDias);
    // For example, day 5 with 3 days gives the 5th to the 7th. A count that rounds below 1 gives a
    // one-day period, starting and ending on the same day.
    hasta = n < 1 ? desde : desde + n - 1;
}

namespace {

DbParams Valores(const FilaDiasLibres& d) {
    // These four values share one order across both statements: DiaInicio, nDias, nHabiles,
    // nHoras.
    return {DbValue(d.diaInicio), DbValue(d.nDias), DbValue(d.nHabiles), DbValue(d.nHoras)};
}

}  // namespace

SentenciaGrilla InsertaDiasLibres(int32_t idEmpresa, const FilaDiasLibres& d) {
    SentenciaGrilla s;
    s.fila = d.fila;
    s.invalida.push_back({d.idEmpl, d.anoMes, d.nombre});
    // The step copies the row and runs later with the context. The movement is registered first so
    // that its id can be stored in the row, and a failed registration returns -1 before anything
    // is inserted.
    s.paso = [idEmpresa, d](PayrollContext& ctx, std::string& error) {
        int32_t idMov = 0;
        if (const int16_t tipoMov = MovimientoNecesario(d); tipoMov != 0) {
            idMov = Registra(ctx, d, tipoMov, error);
            if (idMov <= 0) return -1;
        }
        DbParams p = {DbValue(d.anoMes), DbValue(d.idEmpl)};
        for (DbValue& v : Valores(d)) p.push_back(std::move(v));
        p.push_back(DbValue(idEmpresa));
        p.push_back(DbValue(d.tipo));
        p.push_back(DbValue(d.ano));
        p.push_back(DbValue(idMov));
        // The values follow the column list in order, and a row that needs no movement stores
        // IdMovPersonal 0.
        return ExecSql(DbSession.Db,
                       "INSERT INTO DiasLibres (AnoMes, idEmpl, DiaInicio, nDias, nHabiles, nHoras, idEmpresa, Tipo, "
                       "Ano, IdMovPersonal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       p, false);
    };
    return s;
}

SentenciaGrilla ActualizaDiasLibres(int32_t idEmpresa, int32_t idDia, const FilaDiasLibres& d) {
    SentenciaGrilla s;
    s.fila = d.fila;
    s.filasEsperadas = 1;
    s.invalida.push_back({d.idEmpl, d.anoMes, d.nombre});
    // There are three cases. If a movement exists but is no longer needed, it is deleted and the
    // row's id becomes 0. If one exists and is still needed, its kind and period are updated. If
    // none exists but one is now needed, it is registered.
    s.paso = [idEmpresa, idDia, d](PayrollContext& ctx, std::string& error) {
        int32_t idMov = d.idMov;
        const int16_t tipoMov = MovimientoNecesario(d);
        if (idMov > 0 && tipoMov == 0) {
            // The period no longer goes to the contribution file.
            const SentenciaGrilla borra = BorraMovimiento(idEmpresa, d.idEmpl, idMov);
            // A failed delete returns -1 before the row is updated, so the row still refers to the
            // movement that remains.
            if (ExecSql(DbSession.Db, borra.sql, borra.params, false) < 0) return -1;
            idMov = 0;
        } else if (idMov > 0) {
            int32_t desde = 0, hasta = 0;
            PeriodoDiasLibres(d, desde, hasta);
            if (UpdMovPersonal(ctx, idMov, d.idEmpl, tipoMov, desde, hasta) < 0) {
                error = "No se pudo actualizar el movimiento de personal de " + d.nombre + ".";
                return -1;
            }
        } else if (tipoMov != 0) {
            idMov = Registra(ctx, d, tipoMov, error);
            if (idMov <= 0) return -1;
        }
        // The SET values come first (the four shared values, idEmpl, Tipo, IdMovPersonal, Ano),
        // then the key and the company for the WHERE clause.
        DbParams p = Valores(d);
        p.push_back(DbValue(d.idEmpl));
        p.push_back(DbValue(d.tipo));
        p.push_back(DbValue(idMov));
        p.push_back(DbValue(d.ano));
        p.push_back(DbValue(idDia));
        p.push_back(DbValue(idEmpresa));
        return ExecSql(DbSession.Db,
                       "UPDATE DiasLibres SET DiaInicio=?, nDias=?, nHabiles=?, nHoras=?, idEmpl=?, Tipo=?, "
                       "IdMovPersonal=?, Ano=? WHERE idDia=? And idEmpresa=?",
                       p, false);
    };
    return s;
}

}  // namespace qsr
