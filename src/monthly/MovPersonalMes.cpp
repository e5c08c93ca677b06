// The month's personnel movements without a window (see MovPersonalMes.h).
#include "monthly/MovPersonalMes.h"

#include <cmath>

#include "app/Vocabularios.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/Indicadores.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/TablasLegales.h"

namespace qsr {

namespace {

// A date value below this counts as no date: the checks require or skip dates by comparing against
// it.
constexpr int32_t kSinFecha = 1000;
// Nationality codes of foreigners and of Chileans who pay no contributions.
constexpr int32_t kNacionalNoCotiza = 0x13;
constexpr const char* kDireccionAFC = "www.afc.cl";

// The whole part of a stored fraction times 100 (0.29 stored in single
// precision is 28.9999..., still 29 per cent).
int32_t Centesimos(double fraccion) { return static_cast<int32_t>(std::trunc(Redondea(fraccion * 100, 4))); }

}  // namespace

// Codes 1 to 15 that have a name in TiposMovPersonal, except 3, 4, 6, 11 and 12, in ascending
// order.
std::vector<int16_t> CodigosMovElegibles() {
    std::vector<int16_t> v;
    for (int16_t c = 1; c <= 15; ++c) {
        if (c == 3 || c == 4 || c == 6 || c == 11 || c == 12) continue;
        if (!TiposMovPersonal[size_t(c)].nombre.empty()) v.push_back(c);
    }
    return v;
}

// A code out of range gives an empty text instead of indexing past the table.
std::string TextoMovimiento(int32_t tipoMov) {
    return tipoMov >= 0 && tipoMov < int32_t(TiposMovPersonal.size())
               ? std::string(TiposMovPersonal[size_t(tipoMov)].nombre)
               : std::string();
}

// Required unless the table marks the start date optional, so any code out of range, a negative
// one included, counts as required.
bool FechaInicioRequerida(int32_t tipoMov) {
    return !(tipoMov >= 0 && tipoMov < int32_t(TiposMovPersonal.size()) &&
             TiposMovPersonal[size_t(tipoMov)].fechaInicioOpcional);
}

// The opposite default: a code out of range requires no end date.
bool FechaFinRequerida(int32_t tipoMov) {
    return tipoMov >= 0 && tipoMov < int32_t(TiposMovPersonal.size()) &&
           TiposMovPersonal[size_t(tipoMov)].fechaFinRequerida;
}

// The Ley21227 codes are the contiguous range from kMovSuspAutoridad to kMovReduccion.
bool EsCodigoLey21227(int32_t tipoMov) { return tipoMov >= kMovSuspAutoridad && tipoMov <= kMovReduccion; }

// A Ley21227 code counts as a Ley21227 row only from kInicioLey21227 on.
bool EsFilaLey21227(int32_t tipoMov, int32_t anoMes) { return EsCodigoLey21227(tipoMov) && anoMes >= kInicioLey21227; }

// Reads the previous month's UF value and AFP cap, so 202006 reads 202005; the result is their
// product rounded to a whole number, or 0 when no UF value is found.
int32_t TopeImponibleLey21227(int32_t anoMes) {
    const int32_t anterior = AnoMesAdd(anoMes, -1);
    const double uf = GetValorUF(anterior, 0);
    if (uf <= 0) return 0;
    return CLngVb(Redondea(uf * TopeImpAFP(anterior, 0), 0));
}

// ---- cells ----

CeldasLey21227 FmtLey21227(int32_t tipoMov, const ValoresLey21227& v) {
    CeldasLey21227 c;
    // A reduction row fills the reduction cell and a suspension row the income percentage, never
    // both; the reduction shows whole per cent, so a stored 0.5 gives "50".
    const bool reduccion = tipoMov == kMovReduccion;
    if (reduccion) {
        c.reduc = std::to_string(Centesimos(v.Reduc21227));
    } else {
        c.pRenta = Format(v.PRenta21227 * 100, "#,###");
    }
    // A plan of 0 or less leaves the cell blank.
    if (v.PlanUF21227 > 0) c.planUF = Format(v.PlanUF21227, "#,##0.0000");
    c.imponible = Format(v.ImponPactado, reduccion ? "#,##0" : "#,###");
    c.pagoAFC = Format(v.PagoAFC21227, "#,###");
    return c;
}

ValoresLey21227 LeeCeldasLey21227(int32_t tipoMov, int32_t anoMes, const CeldasLey21227& c) {
    ValoresLey21227 v;
    // Outside a Ley21227 row every value keeps its default, so text left in the cells is not
    // stored.
    if (!EsFilaLey21227(tipoMov, anoMes)) return v;
    // The percentage cells are read back as fractions, so "50" gives 0.5; the agreed taxable
    // amount is truncated to a whole number.
    v.Reduc21227 = ValDbl(c.reduc) / 100;
    v.ImponPactado = static_cast<int32_t>(std::trunc(ValDbl(c.imponible)));
    v.PRenta21227 = ValDbl(c.pRenta) / 100;
    v.PlanUF21227 = ValDbl(c.planUF);
    // A reduction row stores no AFC payment, even when the cell holds text.
    if (tipoMov != kMovReduccion) v.PagoAFC21227 = CLngVb(ValDbl(c.pagoAFC));
    return v;
}

// Normalizes one typed cell and collects its warnings; the caller shows e.texto. A tope of 0 or
// less turns off the cap warning.
EdicionCelda EditaCeldaLey21227(int32_t col, const std::string& texto, int32_t tope) {
    EdicionCelda e;
    e.texto = texto;
    const std::string t = TrimBlanks(texto);
    const double v = ValDbl(t);
    const auto sobreTope = [&](const std::string& que) {
        if (tope > 0 && v > tope)
            e.avisos.push_back({TipoAviso::Advertencia, "ATENCIÓN\r\n" + que + Format(tope, "#,##0") +
                                                            ", por favor verifique que esté correcto."});
    };
    switch (col) {
        case kMpReduc:
            // Above 80 the text becomes 80, with a warning; 80 or less, a blank included, passes
            // unchanged.
            if (v > 80) {
                e.avisos.push_back({TipoAviso::Advertencia,
                                    "La reducción no debería ser superior al 50%, pero puede que la ley haya cambiado."});
                e.texto = "80";
            }
            break;
        case kMpImponible:
            if (t.empty()) break;
            sobreTope("El imponible no debería ser más de ");
            // Values under 10000 clear the cell, so 9500 becomes blank while 12000 is reformatted;
            // the cap warning has already been checked.
            e.texto = v >= 10000 ? Format(v, "#,##0") : std::string();
            break;
        case kMpPagoAFC:
            if (t.empty()) break;
            sobreTope("Lo pagado por la AFP no debería ser más de ");
            e.texto = Format(v, "#,##0");
            break;
        case kMpPRenta:
            if (t.empty()) break;
            // Below 50 becomes 0 and above 100 becomes 100: 40 gives 0, 120 gives 100, and 75
            // stays 75.
            e.texto = Format(v < 50 ? 0 : (v > 100 ? 100 : v), "#,###");
            break;
        case kMpPlanUF:
            if (t.empty()) break;
            e.texto = Format(v, "#,##0.0000");
            break;
        default:
            break;
    }
    return e;
}

std::vector<Aviso> AvisosCodigoLey21227(int32_t tipoMov, int32_t anoMes, int32_t nacional) {
    // Other codes give no notices; the percentage notice is added only for a suspension from
    // 202005 on, and one informational text always follows.
    if (!EsCodigoLey21227(tipoMov)) return {};
    std::vector<Aviso> v;
    const bool suspension = tipoMov != kMovReduccion;
    if (suspension && anoMes >= 202005)
        v.push_back({TipoAviso::Informacion,
                     "ATENCIÓN\r\nPor defecto el sistema hace el cálculo sobre el 100% del imponible del mes anterior, "
                     "pero usted puede cambiar este porcentaje en la columna '% Imponible a usar'."});
    std::string t;
    // The nationality code is tested bitwise against kNacionalNoCotiza, and only when it is
    // positive.
    if (nacional > 0 && (nacional & kNacionalNoCotiza) != 0)
        t += "Este trabajador está clasificado como extranjero o chileno que no cotiza, probablemente no cumple con "
             "los requisitos para esta ley.\r\n";
    t += "Con esta opción sólo se pagaran las cotizaciones, con un tope del 7% en salud para los días asociados a esta "
         "ley.\r\n";
    if (!suspension) {
        t += "Según el artículo 9, es necesario que el trabajador registre entre 5 y 10 cotizaciones, dependiendo del "
             "tipo de contrato, verifique que cumpla con este requisito.\r\n"
             "Las cotizaciones del período se calculan sobre el imponible de la columna Ley. 21.227.\r\n";
    } else {
        t += "Según el artículo 2, es necesario que el trabajador registre entre 3 y 6 cotizaciones, verifique que "
             "cumpla con este requisito.\r\n"
             "Las cotizaciones del período se calculan sobre el 100% del imponible del último mes completo.\r\n"
             "Debe inscribir estos trabajadores en " +
             std::string(kDireccionAFC) + ", ellos envían un correo indicando quienes fueron aceptados.\r\n";
    }
    t += "Estos días no debe declararlos en la ventana de días no trabajados.";
    v.push_back({TipoAviso::Informacion, t});
    return v;
}

// ---- checks ----

int32_t ChkLicSuspension(const std::vector<FilaMov>& filas, size_t i) {
    // Returns the index of a visible leave of the same employee that starts or ends inside
    // suspension i, or -1; only the two suspension codes are checked.
    const FilaMov& s = filas[i];
    if (s.tipoMov != kMovSuspAutoridad && s.tipoMov != kMovSuspPacto) return -1;
    // A day counts only when it is a real date, above kSinFecha, and lies within desde to hasta
    // inclusive.
    const auto dentro = [&](int32_t d) { return d > kSinFecha && d >= s.desde && d <= s.hasta; };
    for (size_t j = 0; j < filas.size(); ++j) {
        const FilaMov& l = filas[j];
        if (j == i || !l.visible || l.idEmpl <= 0 || l.idEmpl != s.idEmpl || l.tipoMov != kMovLicencia) continue;
        if (dentro(l.desde) || dentro(l.hasta)) return int32_t(j);
    }
    return -1;
}

// Checks the visible rows that have an employee, in order, and stops at the first error with its
// row and column; warnings gathered before the stop are returned with it.
ValidacionMov ValidaMovimientos(const std::vector<FilaMov>& filas, int32_t anoMes) {
    ValidacionMov r;
    int32_t dia1 = 0, diaN = 0;
    // dia1 and diaN bound the selected month for the in-month tests.
    RangoMes(FechaYMD(anoMes / 100, anoMes % 100, 1), dia1, diaN);
    const auto falla = [&r](const std::string& msg, int32_t fila, int32_t col) {
        r.ok = false;
        r.error = msg;
        r.fila = fila;
        r.col = col;
        return r;
    };
    const auto enMes = [&](int32_t d) { return d >= dia1 && d <= diaN; };
    for (size_t i = 0; i < filas.size(); ++i) {
        const FilaMov& f = filas[i];
        if (f.idEmpl <= 0 || !f.visible) continue;
        // A negative type means none was chosen.
        if (f.tipoMov < 0) return falla("Debe ingresar tipo de movimiento", f.fila, kMpTipo);
        if (EsCodigoLey21227(f.tipoMov)) {
            const int32_t lic = ChkLicSuspension(filas, i);
            if (lic >= 0)
                return falla("No se puede poner licencias dentro de una Suspensión.\r\nPonga las licencias a principio "
                             "de la Suspensión y ponga la Suspención a continuación",
                             filas[size_t(lic)].fila, kMpDesde);
            // A reduction needs both a positive percentage and a positive agreed taxable amount.
            if (f.tipoMov == kMovReduccion && !(f.reduc > 0 && f.imponible > 0))
                return falla("Falta el porcentaje de reducción de jornada y/o el Imponible Pactado.", f.fila, kMpReduc);
            // A missing AFC payment on a suspension from 202005 on only warns.
            if (f.tipoMov != kMovReduccion && anoMes >= 202005 && f.pagoAFC <= 0)
                r.avisos.push_back(
                    {TipoAviso::Advertencia,
                     "Falta el monto pagado por la AFC a " + f.nombre +
                         ", este es requerido para la declaración en Previred.\r\nSi es una Suspensión Total, el "
                         "sistema puede hacer una estimación tomando el 70% del promedio del imponible de los 3 meses "
                         "anteriores, pero es preferible ingresar el dato entregado por la AFC."});
            // The duplicate scan stops at the first following row that has no employee or is not
            // visible, so it looks only at the contiguous block after row i.
            for (size_t k = i + 1; k < filas.size() && filas[k].idEmpl > 0 && filas[k].visible; ++k)
                if (filas[k].idEmpl == f.idEmpl && EsCodigoLey21227(filas[k].tipoMov))
                    return falla(f.nombre + " ya tiene otro movimiento asociado a la ley 21.227 este mes.",
                                 filas[k].fila, kMpTipo);
        }
        // The date checks apply to every type: a missing start date fails unless the type's start
        // date is optional.
        if (f.desde < kSinFecha && FechaInicioRequerida(f.tipoMov))
            return falla("Debe ingresar la fecha inicial del movimiento.", f.fila, kMpDesde);
        if (f.hasta < kSinFecha) {
            if (FechaFinRequerida(f.tipoMov))
                return falla("Debe ingresar la fecha de término del movimiento.", f.fila, kMpHasta);
            // Type 7 without an end date only warns, and its end date is also exempt from the
            // in-month test below.
            if (f.tipoMov == 7)
                r.avisos.push_back(
                    {TipoAviso::Advertencia,
                     "Los Contratos a Plazo Fijo deberían tener fecha de término (Hasta) y un período no superior a un "
                     "año. En el caso de gerentes, profesionates o técnicos de una institución reconocida por el "
                     "estado el periodo puede ser de hasta dos años.\r\nEn el caso de Contratos por Proyecto puede no "
                     "indicar la fecha de término, pero bajo su responsabilidad."});
        }
        if (f.desde > kSinFecha && !enMes(f.desde))
            return falla("La fecha de inicio no está dentro del mes.", f.fila, kMpDesde);
        // When both dates are present and the end is before the start, the error points at the
        // start column.
        if (f.desde > kSinFecha && f.hasta > kSinFecha && f.hasta < f.desde)
            return falla("El orden de las fechas es incorrecto.", f.fila, kMpDesde);
        if (f.hasta > kSinFecha && f.tipoMov != 7 && !enMes(f.hasta))
            return falla("La fecha final del movimiento está fuera del mes seleccionado.", f.fila, kMpHasta);
    }
    return r;
}

// ---- load and statements ----

std::string SqlMovPersonal(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params) {
    // Rows come in the shared employee order, then by start date and key; CondicionesMes adds the
    // values of the month conditions to params.
    return "SELECT mp.idMovPersonal, mp.idEmpl, mp.Desde, mp.Hasta, " + SqlNombreEmpl(true) +
           ", mp.TipoMov, Empleados.Nacional, Empleados.Rut, mp.Reduc21227, mp.ImponPactado, mp.PRenta21227, "
           "mp.PlanUF21227, mp.PagoAFC21227"
           " FROM MovPersonal as mp INNER JOIN Empleados ON mp.idEmpresa=Empleados.idEmpresa And "
           "mp.idEmpl=Empleados.idEmpl" +
           JoinSueldosMes("mp") + CondicionesMes(ctx, "mp", f, params) + kOrdenEmpleados + ", mp.Desde, mp.idMovPersonal";
}

SentenciaGrilla InsertaMovPersonal(int32_t idEmpresa, int32_t anoMes, const FilaMovGrabar& f) {
    SentenciaGrilla s;
    s.sql = "INSERT INTO MovPersonal (AnoMes, idEmpl, TipoMov, Desde, Hasta, idEmpresa, Reduc21227, ImponPactado, "
            "PRenta21227, PlanUF21227, PagoAFC21227) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // The values follow the column list, with idEmpresa sixth, between Hasta and the Ley21227
    // values.
    s.params = {DbValue(anoMes),         DbValue(f.idEmpl),           DbValue(f.TipoMov),
                DbValue(f.Desde),        DbValue(f.Hasta),            DbValue(idEmpresa),
                DbValue(f.ley.Reduc21227), DbValue(f.ley.ImponPactado), DbValue(f.ley.PRenta21227),
                DbValue(f.ley.PlanUF21227), DbValue(f.ley.PagoAFC21227)};
    return s;
}

SentenciaGrilla ActualizaMovPersonal(int32_t idEmpresa, int32_t anoMes, int32_t idMovPersonal,
                                     const FilaMovGrabar& f) {
    SentenciaGrilla s;
    // The update is limited by company, month and key, which come last in the values.
    s.sql = "UPDATE MovPersonal SET idEmpl=?, TipoMov=?, Desde=?, Hasta=?, Reduc21227=?, ImponPactado=?, "
            "PRenta21227=?, PlanUF21227=?, PagoAFC21227=? WHERE idEmpresa=? AND AnoMes=? AND idMovPersonal=?";
    s.params = {DbValue(f.idEmpl),          DbValue(f.TipoMov),          DbValue(f.Desde),
                DbValue(f.Hasta),           DbValue(f.ley.Reduc21227),   DbValue(f.ley.ImponPactado),
                DbValue(f.ley.PRenta21227), DbValue(f.ley.PlanUF21227),  DbValue(f.ley.PagoAFC21227),
                DbValue(idEmpresa),         DbValue(anoMes),             DbValue(idMovPersonal)};
    s.filasEsperadas = 1;
    return s;
}

SentenciaGrilla BorraCausaFiniq(int32_t idEmpresa, int32_t idMovPersonal, int32_t idEmpl) {
    SentenciaGrilla s;
    // Deletes the CausaFiniq row of this movement and employee in the company.
    s.sql = DeleteJoinSql(SessionDialect(), "CausaFiniq", " WHERE idEmpresa=? AND idMovPersonal=? And idEmpl=?");
    s.params = {DbValue(idEmpresa), DbValue(idMovPersonal), DbValue(idEmpl)};
    return s;
}

std::string LogBorraMovimiento(int32_t idEmpresa, int32_t anoMes, int32_t idEmpl, int32_t tipoMov) {
    // The log line for a deleted movement always carries the FrmModPersonal prefix, whatever
    // window calls it.
    return "FrmModPersonal: Se elimina movimiento: idEmpr=" + std::to_string(idEmpresa) +
           ", AnoMes=" + std::to_string(anoMes) + ", idEmpl=" + std::to_string(idEmpl) +
           ", TipoMov=" + std::to_string(tipoMov);
}

}  // namespace qsr
