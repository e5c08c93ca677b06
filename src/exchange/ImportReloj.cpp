// The time-clock file (see ImportMes.h): the month's attendance totals go
// into the employee's existing salary row; days not worked become a period
// from day 1 (kind 6, absence without leave) with its movement.  The salary
// row, the period and the movement of a line land together or not at all.
#include <cmath>

#include "common/Fechas.h"
#include "common/Numbers.h"
#include "db/DbSession.h"
#include "exchange/ImportMes.h"
#include "monthly/DiasLibres.h"
#include "monthly/FiltroMensual.h"
#include "payroll/DiasMes.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

constexpr int32_t kAusenciaSinPermiso = 6;

// A decimal column within [0, max]; Vacio leaves the value 0.
bool Decimal(const LineaImport& li, int32_t k, double max, double& v, bool& dado) {
    // The range holds for the value rounded to two decimals (300.004 passes).
    const Leido l = LeeDecimal(li.Campo(size_t(k)), v);
    v = Redondea(v, 2);
    dado = l == Leido::Ok;
    return l != Leido::Malo && v >= 0 && v <= max;
}
bool Entero(const LineaImport& li, int32_t k, int32_t max, int32_t& v, bool& dado) {
    const Leido l = LeeEntero(li.Campo(size_t(k)), v);
    dado = l == Leido::Ok;
    return l != Leido::Malo && v >= 0 && v <= max;
}

// The error of column k: a value that is not a number says so before the
// range it must lie in.
std::string ErrValor(const LineaImport& li, int32_t k, const std::string& rango) {
    double v = 0;
    if (LeeDecimal(li.Campo(size_t(k)), v) == Leido::Malo) return ErrColumna(k, "valor debe ser numérico. " + rango);
    return ": " + rango;
}

}  // namespace

ResultadoLectura ImportReloj(EntornoImport& env, int32_t anoMes, const std::string& ruta) {
    const std::string archivo = ruta.empty() ? ArchivoImport(env.ctx, "Reloj", anoMes) : ruta;
    const int32_t idEmpresa = env.ctx.empresa.idEmpresa;
    const int32_t diasMes = DiasDelMes(anoMes);
    OpcionesLectura op;
    op.tipo = "Reloj";
    const auto procesa = [&](const LineaImport& li) {
        PlanLinea p;
        int32_t idSueldos = 0;
        {
            Consulta q("SELECT idSueldos FROM Sueldos WHERE idEmpresa=? And idEmpl=? And AnoMes=?",
                       {DbValue(idEmpresa), DbValue(li.idEmpl), DbValue(anoMes)});
            if (q.Eof()) {
                p.error = ": El RUT '" + li.rut + "' no existe en la planilla de sueldos de " + FmtAnoMes(anoMes, 0) + ".";
                return p;
            }
            idSueldos = q.Lng("idSueldos");
        }
        bool dado = false, lic = false;
        double noTrab = 0, h50 = 0, h100 = 0, hAtraso = 0;
        int32_t diasLic = 0, minAtraso = 0, otras = 0, m50 = 0, m100 = 0, mOtras = 0;
        if (!Decimal(li, 2, 1e9, noTrab, dado) || std::nearbyint(noTrab) > diasMes) {
            p.error = ErrValor(li, 2, "Los días no trabajados no pueden ser más de los días del mes.");
            return p;
        }
        const int32_t dias = static_cast<int32_t>(std::nearbyint(noTrab));
        if (!Entero(li, 3, diasMes, diasLic, lic)) {
            p.error = ErrValor(li, 3, "Los días cubiertos por la empresa para licencias no pueden ser más de los días del mes.");
            return p;
        }
        if (!Entero(li, 4, 9999, minAtraso, dado)) {
            p.error = ErrValor(li, 4, "Los minutos de atraso pueden estar entre 0 y 9999.");
            return p;
        }
        if (!Decimal(li, 5, 300, h50, dado)) {
            p.error = ErrValor(li, 5, "Las horas extra 50% pueden estar entre 0 y 300.");
            return p;
        }
        if (!Decimal(li, 6, 300, h100, dado)) {
            p.error = ErrValor(li, 6, "Las horas extra 100% pueden estar entre 0 y 300.");
            return p;
        }
        if (LeeEntero(li.Campo(7), otras) == Leido::Malo) {
            p.error = ErrColumna(7, "valor debe ser numérico.");
            return p;
        }
        if (!Decimal(li, 8, 300, hAtraso, dado)) {
            p.error = ErrValor(li, 8, "Las horas de atraso pueden estar entre 0 y 300.");
            return p;
        }
        if (!Entero(li, 9, 9999, m50, dado)) {
            p.error = ErrValor(li, 9, "Los minutos extra 50% pueden estar entre 0 y 9999.");
            return p;
        }
        if (!Entero(li, 10, 9999, m100, dado)) {
            p.error = ErrValor(li, 10, "Los minutos extra 100% pueden estar entre 0 y 9999.");
            return p;
        }
        if (!Entero(li, 11, 9999, mOtras, dado)) {
            p.error = ErrValor(li, 11, "Los minutos de otras horas extra pueden estar entre 0 y 9999.");
            return p;
        }
        SentenciaGrilla s;
        s.sql = "UPDATE Sueldos SET ";
        if (lic) {
            s.sql += "DiasLicenc=?,";
            s.params.push_back(DbValue(diasLic));
        }
        s.sql += "MinAtrasos=?,HorasExt=?,HorasExt100=?,OtrasHrsExt=?,nOtrasHrsExt=? "
                 "WHERE idEmpresa=? And idEmpl=? And AnoMes=? And idSueldos=?";
        for (DbValue v : {DbValue(CLngVb(minAtraso + hAtraso * 60)), DbValue(Redondea(h50 + Redondea(m50 / 60.0, 2), 2)),
                          DbValue(Redondea(h100 + Redondea(m100 / 60.0, 2), 2)), DbValue(otras),
                          DbValue(Redondea(mOtras / 60.0, 2)), DbValue(idEmpresa), DbValue(li.idEmpl),
                          DbValue(anoMes), DbValue(idSueldos)})
            s.params.push_back(std::move(v));
        p.sentencias.push_back(std::move(s));
        if (dias >= 1) {
            // A second import of the same file finds its own period: it stays
            // (the movement is found again too); another period on day 1 would
            // leave the days not worked without their row, so the line waits.
            Consulta q("SELECT Tipo, nDias FROM DiasLibres WHERE idEmpresa=? And idEmpl=? And AnoMes=? And DiaInicio=1",
                       {DbValue(idEmpresa), DbValue(li.idEmpl), DbValue(anoMes)});
            if (!q.Eof()) {
                if (q.Lng("Tipo") == kAusenciaSinPermiso && q.Dbl("nDias") == dias) return p;
                p.sentencias.clear();
                p.error = ": ya hay una ausencia para este empleado con el mismo día de inicio.";
                return p;
            }
            FilaDiasLibres d;
            d.idEmpl = li.idEmpl;
            d.anoMes = anoMes;
            d.diaInicio = 1;
            d.nDias = dias;
            d.tipo = kAusenciaSinPermiso;
            d.nombre = "Rut: " + li.rut;
            int32_t desde = 0, hasta = 0;
            PeriodoDiasLibres(d, desde, hasta);
            d.nHabiles = ContarDiasHabiles(desde, hasta);
            p.sentencias.push_back(InsertaDiasLibres(idEmpresa, d));
        }
        return p;
    };
    ResultadoLectura r = LeeArchivoImport(env, op, archivo, anoMes, procesa);
    CierraLectura(env, r, "Reloj Control", "Reloj", true);
    return r;
}

}  // namespace qsr
