// The vacation file (see ImportFichas.h): RUT, first and last day.  A
// period is one unit: its month rows, the link of the later rows to the
// first and the deletion of the issued payslips it changes all land or
// none does, so a period that overlaps days off already recorded in any of
// its months writes nothing.
#include <algorithm>
#include <filesystem>
#include <memory>

#include "common/Fechas.h"
#include "db/DbSession.h"
#include "exchange/ImportFichas.h"
#include "monthly/DiasLibres.h"
#include "payroll/DiasMes.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

constexpr int32_t kDiasSinPregunta = 60;  // Hasta - Desde; 61 days pass without a question

struct Pieza {
    int32_t anoMes = 0;
    int32_t desde = 0;
    int32_t hasta = 0;
    int32_t habiles = 0;
};

int32_t AnoMesDe(int32_t dia) { return YearVb(dia) * 100 + MonthVb(dia); }

}  // namespace

// Reads the vacation file through LeeArchivoImport with anoMes 0, so no month is replaced and each
// period supplies its own months; procesa plans each line. An empty ruta falls back to
// Vacaciones.txt in the company's import folder.
ResultadoLectura ImportVacaciones(EntornoImport& env, const std::string& ruta) {
    const std::string archivo =
        ruta.empty() ? (std::filesystem::path(CarpetaImport(env.ctx)) / "Vacaciones.txt").string() : ruta;
    PayrollContext& ctx = env.ctx;
    const int32_t idEmpresa = ctx.empresa.idEmpresa;
    const int32_t minAnoMes = ctx.empresa.MinAnoMes;
    // This is the first day of the company's first month as a day serial. When MinAnoMes is unset
    // it is 0, and only the employee's dates bound the period.
    const int32_t primerDia =
        minAnoMes > 0 ? static_cast<int32_t>(DateSerialVb(minAnoMes / 100, minAnoMes % 100, 1)) : 0;
    const bool descuentaMovCol = ctx.opciones.DescVacMovCol != 0;
    OpcionesLectura op;
    op.tipo = "Vacaciones";
    op.revisaCCosto = false;
    // The months whose payslips go are listed per piece in mesesInvalidados. If this were true,
    // LeeUnaVez would also try month 0, the anoMes passed below.
    op.invalidaMes = false;
    op.largoMinRut = 3;
    op.mensajeNoExiste = " no existe o no está vigente en la empresa actual.";
    // Rows added can exceed lines imported, since a period crossing months writes one row per
    // month.
    op.finCuenta = [](const ResultadoLectura& r) {
        return " ( " + std::to_string(r.agregados) + " reg agregados)";
    };
    // procesa writes nothing itself. It returns steps that LeeUnaVez runs inside the line's
    // savepoint, so they commit together or roll back together.
    const auto procesa = [&](const LineaImport& li) {
        PlanLinea p;
        const std::string n = std::to_string(li.n);
        bool colMovFija = false;
        // If no Empleados row matches, only the company's first day bounds the start.
        int32_t limite = primerDia;
        {
            Consulta q("SELECT ColMovFija, FIngreso, FRecVacac FROM Empleados WHERE idEmpl=? AND idEmpresa=?",
                       {DbValue(li.idEmpl), DbValue(idEmpresa)});
            if (!q.Eof()) {
                colMovFija = q.Flag("ColMovFija");
                const int32_t fRec = q.IsNull("FRecVacac") ? 0 : q.Lng("FRecVacac");
                const int32_t fIng = q.IsNull("FIngreso") ? 0 : q.Lng("FIngreso");
                // FRecVacac counts only above 1000, which is the code's test for a real date;
                // otherwise the hiring date is used, and the later of that and primerDia wins.
                limite = std::max(fRec > 1000 ? fRec : fIng, primerDia);
            }
        }
        // ParseFecha results under 1000 are treated as no valid date.
        const double d1 = ParseFecha(li.Campo(2), "dmy");
        if (d1 < 1000) {
            p.error = ": La fecha desde '" + li.Campo(2) + "' no es válida.";
            return p;
        }
        const double d2 = ParseFecha(li.Campo(3), "dmy");
        if (d2 < 1000) {
            p.error = ": La fecha hasta '" + li.Campo(3) + "' no es válida.";
            return p;
        }
        const int32_t desde = static_cast<int32_t>(d1), hasta = static_cast<int32_t>(d2);
        if (hasta < desde) {
            p.error = ": período inválido.";
            return p;
        }
        // Both ends count: 1 to 10 March is 10 days.
        const int32_t dias = hasta - desde + 1;
        // Example: 1 January to 2 March differ by 60, so they pass unasked; to 3 March they differ
        // by 61 and the clerk is asked. With no pregunta hook the answer is No and the line is an
        // error.
        if (hasta - desde > kDiasSinPregunta) {
            const bool si = env.pregunta && env.pregunta("Línea " + n + ": Para el RUT " + li.rut +
                                                         " el período es de " + std::to_string(dias) +
                                                         " días.\r\n¿ Está correcto ?");
            if (!si) {
                p.error = ": No se importa período de " + std::to_string(dias) + " días.";
                return p;
            }
        }
        if (desde < limite) {
            p.error = ": Para el RUT " + li.rut + " no se le pueden agregar vacaciones antes de " +
                      FmtFechaTexto(limite, 0) +
                      ". Primer mes de la empresa en VelmPay o de la fecha de ingreso.";
            return p;
        }
        // Counts the Resumen rows, one per issued month, from the month of desde to the month of
        // hasta.
        int32_t emitidas = 0;
        {
            Consulta q("SELECT Count(*) as N FROM Resumen WHERE idEmpresa=? And idEmpl=? AND AnoMes BETWEEN ? And ?",
                       {DbValue(idEmpresa), DbValue(li.idEmpl), DbValue(AnoMesDe(desde)), DbValue(AnoMesDe(hasta))});
            if (!q.Eof()) emitidas = q.Lng("N");
        }
        // Payslips are touched only when some exist, DescVacMovCol is on and the employee lacks
        // ColMovFija.
        const bool afecta = emitidas > 0 && descuentaMovCol && !colMovFija;
        if (afecta) {
            // Without the closed-month privilege the line is skipped with a warning. It is not an
            // error; omitir rolls back the line's savepoint.
            if (!TienePriv(ctx, PrivMesCerrado)) {
                const std::string m = "Línea " + n + ": El RUT " + li.rut + " tiene " + std::to_string(emitidas) +
                                      " liquidaciones emitidas para el período informado.";
                if (env.advierte) env.advierte(m);
                else if (env.nota) env.nota(m);
                p.omitir = true;
                return p;
            }
            // During a reading, pregunta is the hook LeeUnaVez installs. A question not yet
            // answered counts as No for that reading, so the line is omitted until a later reading
            // carries the answer.
            const bool si =
                env.pregunta && env.pregunta("Línea " + n + ": El RUT " + li.rut + " tiene " +
                                             std::to_string(emitidas) + " liquidaciones emitidas para el período " +
                                             FmtFechaTexto(desde, 0) + " - " + FmtFechaTexto(hasta, 0) +
                                             ", si importa este registro se eliminarán y deberá re-emitirlas.\r\n"
                                             "¿ Desea importarlo ?");
            if (!si) {
                p.omitir = true;
                return p;
            }
        }
        // The month pieces, each checked against the days off already there
        // (of any kind) before anything is written: a piece that covers a
        // recorded period whole overlaps it as much as one that starts or
        // ends inside it.
        std::vector<Pieza> piezas;
        // Cuts the period at month ends: 25 January to 5 March 2024 gives 25–31 January, 1–29
        // February and 1–5 March.
        for (int32_t cursor = desde; cursor <= hasta;) {
            Pieza pz;
            pz.anoMes = AnoMesDe(cursor);
            pz.desde = cursor;
            // The day before the first of the following month is this month's last day.
            const int32_t finMes = static_cast<int32_t>(DateSerialVb(YearVb(cursor), MonthVb(cursor) + 1, 1)) - 1;
            pz.hasta = std::min(finMes, hasta);
            // Compares by day of month within the piece's AnoMes. Only the earliest matching row
            // is reported, and the whole line then writes nothing.
            Consulta q("SELECT DiaInicio, nDias, Tipo FROM DiasLibres WHERE idEmpresa=? And idEmpl=? And AnoMes=? "
                       "And DiaInicio <= ? And DiaInicio+nDias >= ? ORDER BY DiaInicio",
                       {DbValue(idEmpresa), DbValue(li.idEmpl), DbValue(pz.anoMes), DbValue(DayVb(pz.hasta)),
                        DbValue(DayVb(pz.desde))});
            if (!q.Eof()) {
                const int32_t inicio =
                    static_cast<int32_t>(DateSerialVb(YearVb(cursor), MonthVb(cursor), q.Lng("DiaInicio")));
                // nDias is read as a double and truncated.
                const int32_t nd = static_cast<int32_t>(q.Dbl("nDias"));
                const std::string nombre = NombreTipoDiasLibres(q.Lng("Tipo"));
                p.error = ": RUT " + li.rut + ": el período " + FmtFechaTexto(pz.desde, 0) + " - " +
                          FmtFechaTexto(pz.hasta, 0) + " se traslapa período existente: " +
                          (nombre.empty() ? "Tipo " + std::to_string(q.Lng("Tipo")) : nombre) + " " +
                          FmtFechaTexto(inicio, 0) + " - " + FmtFechaTexto(inicio + nd - 1, 0) + ".";
                return p;
            }
            // Working days are counted per piece, so each month's row holds its own share.
            pz.habiles = ContarDiasHabiles(pz.desde, pz.hasta);
            piezas.push_back(pz);
            cursor = pz.hasta + 1;
        }
        // The first row written is the period's anchor (idInicio 0); the
        // later ones carry its idDia.
        auto primero = std::make_shared<int64_t>(0);
        // These are copied out of li so that [=] captures plain values that outlive the call.
        const std::string rut = li.rut;
        const int32_t idEmpl = li.idEmpl;
        for (const Pieza& pz : piezas) {
            SentenciaGrilla s;
            s.paso = [=](PayrollContext&, std::string& error) {
                const int32_t filas = ExecSql(
                    DbSession.Db,
                    "INSERT INTO DiasLibres (idEmpresa, Tipo, Ano, IdMovPersonal, nHoras, idEmpl, AnoMes, DiaInicio, "
                    "nDias, nHabiles, idInicio) VALUES (?, ?, 0, 0, 0, ?, ?, ?, ?, ?, ?)",
                    {DbValue(idEmpresa), DbValue(kTipoVacaciones), DbValue(idEmpl), DbValue(pz.anoMes),
                     DbValue(DayVb(pz.desde)), DbValue(pz.hasta - pz.desde + 1), DbValue(pz.habiles),
                     DbValue(static_cast<long long>(*primero))},
                    false);
                // A result under 1 stops the line. LeeUnaVez shows a message starting with ": " as
                // it stands and rolls back the pieces already inserted.
                if (filas < 1) {
                    error = ": RUT " + rut + ": no se pudo agregar el período " + FmtFechaTexto(pz.desde, 0) + " - " +
                            FmtFechaTexto(pz.hasta, 0) + ", puede ser que ya exista.";
                    return -1;
                }
                if (*primero == 0) *primero = DbSession.Db->LastInsertId();
                return filas;
            };
            p.sentencias.push_back(std::move(s));
            p.notas.push_back(": RUT " + rut + ": se agregan: " + std::to_string(pz.hasta - pz.desde + 1) +
                              " días (" + std::to_string(pz.habiles) + " hábiles) en " + FmtAnoMes(pz.anoMes, 0) +
                              ".");
            // Each affected piece adds its month, so the employee's payslip for every month of the
            // period is deleted only after all the inserts succeed.
            if (afecta) {
                p.mesesInvalidados.push_back(pz.anoMes);
                p.notas.push_back(": RUT " + rut + ": se elimina liquidación de " + FmtAnoMes(pz.anoMes, 0) + ".");
            }
        }
        // LeeUnaVez adds this to agregados only when the line commits.
        p.filas = static_cast<int32_t>(piezas.size());
        return p;
    };
    ResultadoLectura r = LeeArchivoImport(env, op, archivo, 0, procesa);
    // Only a finished reading gets this notice. The other outcomes keep the notice
    // LeeArchivoImport set, or none for an empty file.
    if (r.completo) {
        r.aviso = r.errores == 0
                      ? Aviso{TipoAviso::Informacion, "La importación de Vacaciones fue realizada con éxito."}
                      : Aviso{TipoAviso::Advertencia,
                              "Problemas al importar las Vacaciones por errores en los datos.\r\n"
                              "Los registros con errores no fueron importados."};
    }
    return r;
}

}  // namespace qsr
