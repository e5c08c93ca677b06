// The absences file (see ImportMes.h): one DiasLibres period a line, by the
// day kind's code (only its first three letters count), with the movement
// the kind needs.  The period's last day is worked out once
// (PeriodoDiasLibres: the start plus the days rounded half to even, never
// before the start) and serves both the movement and the working days.
#include <algorithm>
#include <cctype>

#include "common/Fechas.h"
#include "db/DbSession.h"
#include "exchange/ImportMes.h"
#include "monthly/DiasLibres.h"
#include "payroll/DiasMes.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// PSS 4 unpaid leave, PCS 5 paid leave, ASP 6 absence without leave, VAC 1
// vacation; 0 for anything else.
int32_t TipoDia(const std::string& texto) {
    // substr takes the whole text when it is shorter than three characters: "vacaciones" gives
    // "VAC", so 1, while "ps" gives "PS", so 0.
    std::string c = texto.substr(0, 3);
    for (char& ch : c) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (c == "PSS") return 4;
    if (c == "PCS") return 5;
    if (c == "ASP") return 6;
    if (c == "VAC") return 1;
    return 0;
}

}  // namespace

ResultadoLectura ImportAusencias(EntornoImport& env, int32_t anoMes, const std::string& ruta, bool reemplazar) {
    // An empty ruta means the month's default import file for the company.
    const std::string archivo = ruta.empty() ? ArchivoImport(env.ctx, "Ausencias", anoMes) : ruta;
    const int32_t idEmpresa = env.ctx.empresa.idEmpresa;
    const int32_t diasMes = DiasDelMes(anoMes);
    OpcionesLectura op;
    op.tipo = "Ausencias";
    op.textoCuenta = "Ausencias Importadas: ";
    op.tablaReemplazo = "DiasLibres";
    op.reemplazar = reemplazar;
    const auto procesa = [&](const LineaImport& li) {
        PlanLinea p;
        // Column 1 is the RUT, already resolved to li.idEmpl; the kind is column 2.
        const std::string& tipoTexto = li.Campo(2);
        if (tipoTexto.empty()) {
            p.error = ": falta el tipo de día.";
            return p;
        }
        const int32_t tipo = TipoDia(tipoTexto);
        if (tipo == 0) {
            p.error = ": el tipo '" + tipoTexto + "' es inválido.";
            return p;
        }
        int32_t inicio = 0;
        const Leido li3 = LeeEntero(li.Campo(3), inicio);
        if (li3 == Leido::Vacio) {
            p.error = ": falta el día de inicio.";
            return p;
        }
        // A start day must lie within the month: 31 is rejected for a 30-day month.
        if (li3 == Leido::Malo || inicio < 1 || inicio > diasMes) {
            p.error = ": el día de inicio es inválido.";
            return p;
        }
        {
            // Rejects a second absence of the employee that starts on the same day of the same
            // month, as found in DiasLibres.
            Consulta q("SELECT idDia FROM DiasLibres WHERE idEmpresa=? And idEmpl=? And AnoMes=? And DiaInicio=?",
                       {DbValue(idEmpresa), DbValue(li.idEmpl), DbValue(anoMes), DbValue(inicio)});
            if (!q.Eof()) {
                p.error = ": ya hay una ausencia para este empleado con el mismo día de inicio.";
                return p;
            }
        }
        double dias = 0, habiles = 0, horas = 0;
        const Leido l4 = LeeDecimal(li.Campo(4), dias);
        if (l4 == Leido::Vacio) {
            p.error = ": falta la cantidad de días.";
            return p;
        }
        if (l4 == Leido::Malo) {
            p.error = ErrColumna(4, "valor debe ser numérico.");
            return p;
        }
        // Days may be fractional; start 28 with 4 days in a 30-day month gives 28+4-1=31 and is
        // rejected, while 3 days ends on 30 and passes.
        if (dias < 0 || inicio + dias - 1 > diasMes) {
            p.error = ": la cantidad de días supera los días del mes.";
            return p;
        }
        const Leido l5 = LeeDecimal(li.Campo(5), habiles);
        if (l5 == Leido::Malo) {
            p.error = ErrColumna(5, "valor debe ser numérico.");
            return p;
        }
        // Working days are checked only when given; a blank column is worked out below instead.
        if (l5 == Leido::Ok && (habiles < 0 || inicio + habiles - 1 > diasMes)) {
            p.error = ": la cantidad de días supera los días del mes.";
            return p;
        }
        const Leido l6 = LeeDecimal(li.Campo(6), horas);
        if (l6 == Leido::Malo) {
            p.error = ErrColumna(6, "valor debe ser numérico.");
            return p;
        }
        if (horas < 0 || horas > 24) {
            p.error = ": la cantidad de horas debe estar entre 0 y 24.";
            return p;
        }
        // Written as !(sum > 0) so a sum that does not compare, such as NaN, is rejected too.
        if (!(dias + horas > 0)) {
            p.error = ": la cantidad de días y horas es cero.";
            return p;
        }
        FilaDiasLibres d;
        d.idEmpl = li.idEmpl;
        d.anoMes = anoMes;
        d.diaInicio = inicio;
        d.nDias = dias;
        d.nHoras = horas;
        d.tipo = tipo;
        d.nombre = "Rut: " + li.rut;
        // A working-day count given in the file wins; otherwise it is counted from the period only
        // when there are whole or partial days, so an hours-only absence keeps the value
        // FilaDiasLibres starts with.
        if (l5 == Leido::Ok) {
            d.nHabiles = habiles;
        } else if (dias > 0) {
            int32_t desde = 0, hasta = 0;
            PeriodoDiasLibres(d, desde, hasta);
            d.nHabiles = ContarDiasHabiles(desde, hasta);
        }
        // The insert is only queued in the plan; procesa writes nothing itself.
        p.sentencias.push_back(InsertaDiasLibres(idEmpresa, d));
        return p;
    };
    // LeeArchivoImport calls procesa once per line of the file; CierraLectura then runs on its
    // result.
    ResultadoLectura r = LeeArchivoImport(env, op, archivo, anoMes, procesa);
    CierraLectura(env, r, "Ausencias", "Ausencias", true);
    return r;
}

}  // namespace qsr
