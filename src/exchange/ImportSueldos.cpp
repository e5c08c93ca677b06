// The salary file (see ImportMes.h): one Sueldos row a line, and for days
// not worked a period from day 1 (kind 6) whose movement starts on the
// month's first weekday.  The row, the period, the movement and the
// invalidation of a line land together or not at all.
#include <cctype>
#include <cmath>

#include "common/TextFold.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "db/DbSession.h"
#include "employees/MovPersonal.h"
#include "exchange/ImportMes.h"
#include "monthly/FiltroMensual.h"
#include "payroll/DiasMes.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// DiasLibres kind of the period of days not worked.
constexpr int32_t kAusenciaSinPermiso = 6;
// Personal-movement kind passed to RegMovPersonal for that period.
constexpr int16_t kMovAusentismo = 11;
// From this AnoMes on, columns 22 to 24 are read into the first three flags. Earlier months store
// 0 for them.
constexpr int32_t kMesFlagsAfp = 202106;
// From this AnoMes on, column 25 fills the fourth flag. Earlier months store 0.
constexpr int32_t kMesRetencion3 = 202109;

// Yes: the number 1, or a text starting with "S" in either case.
int32_t SiNo(const std::string& texto) {
    // Only a number exactly equal to 1 is yes on this path. Any other text, numeric or not, is
    // settled by SNtoBool.
    double v = 0;
    if (LeeNumeroPlano(texto, v) && v == 1) return 1;
    return SNtoBool(texto, 0) == 1 ? 1 : 0;
}

// The period of days not worked, its movement and its working days; an
// identical period already there stays (the first of them), its copies go.
SentenciaGrilla Periodo(int32_t idEmpresa, int32_t idEmpl, int32_t anoMes, int32_t dias) {
    // The statement carries a step run later with the payroll context, not plain SQL. The lambda
    // therefore captures its arguments by value. It returns -1 with error set on failure.
    SentenciaGrilla s;
    s.paso = [=](PayrollContext& ctx, std::string& error) -> int32_t {
        // Weekend days at the month's start are skipped. A month starting on a Saturday moves the
        // start two days to Monday the 3rd.
        int32_t inicio = PrimerDia(anoMes);
        while (WeekdayVb(inicio) == 1 || WeekdayVb(inicio) == 7) ++inicio;  // Sunday 1, Saturday 7
        // The end counts from the shifted start. 10 days from Monday the 3rd end on the 12th.
        const int32_t fin = inicio + dias - 1;
        // A negative id from RegMovPersonal stops the step before any DiasLibres row is touched.
        const int32_t idMov = RegMovPersonal(ctx, idEmpl, kMovAusentismo, inicio, fin);
        if (idMov < 0) {
            error = "No se pudo registrar el movimiento de personal.";
            return -1;
        }
        const int32_t habiles = ContarDiasHabiles(inicio, fin);
        // A match needs every field of the new period, the movement's id included. A period that
        // differs in any of them is left alone.
        const std::string donde =
            " WHERE idEmpresa=? And idEmpl=? And AnoMes=? And DiaInicio=1 And nDias=? And nHabiles=? And Tipo=? "
            "And idMovPersonal=?";
        const DbParams p = {DbValue(idEmpresa), DbValue(idEmpl), DbValue(anoMes), DbValue(dias),
                            DbValue(habiles),   DbValue(kAusenciaSinPermiso), DbValue(idMov)};
        int32_t primero = 0;
        {
            // Rows are ordered by idDia, so the oldest matching row is the one that stays.
            Consulta q("SELECT idDia FROM DiasLibres" + donde + " ORDER BY idDia", p);
            if (!q.Eof()) primero = q.Lng("idDia");
        }
        // With no identical period, the INSERT's own result is the step's result.
        if (primero == 0)
            return ExecSql(DbSession.Db,
                           "INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, nHabiles, Tipo, "
                           "idMovPersonal) VALUES (?, ?, ?, 1, ?, ?, ?, ?)",
                           p, false);
        DbParams pb = p;
        pb.push_back(DbValue(primero));
        // Otherwise, every later copy of the period is deleted. The step returns 1, or -1 if the
        // DELETE failed.
        return ExecSql(DbSession.Db, "DELETE FROM DiasLibres" + donde + " And idDia>?", pb, false) < 0 ? -1 : 1;
    };
    return s;
}

}  // namespace

ResultadoLectura ImportSueldos(EntornoImport& env, int32_t anoMes, const std::string& ruta, bool reemplazar) {
    const std::string archivo = ruta.empty() ? ArchivoImport(env.ctx, "Sueldos", anoMes) : ruta;
    PayrollContext& ctx = env.ctx;
    const int32_t idEmpresa = ctx.empresa.idEmpresa;
    const int32_t diasMes = DiasDelMes(anoMes);
    // The user's cost centres. An empty list adds no IN clause, so any centre of the company is
    // accepted.
    const std::vector<int32_t> ccUsuario = CCostosUsuario(ctx);
    OpcionesLectura op;
    op.tipo = "Sueldos";
    op.textoCuenta = "Sueldos Importados: ";
    op.revisaCCosto = false;  // the cost centre is a column of the file
    op.tablaReemplazo = "Sueldos";
    op.reemplazar = reemplazar;
    const auto procesa = [&](const LineaImport& li) {
        PlanLinea p;
        const auto falla = [&p](const std::string& m) {
            p.error = m;
            return p;
        };
        {
            // A second salary for the same employee and month is refused before any column is
            // read.
            Consulta q("SELECT idSueldos FROM Sueldos WHERE idEmpresa=? And AnoMes=? And idEmpl=?",
                       {DbValue(idEmpresa), DbValue(anoMes), DbValue(li.idEmpl)});
            if (!q.Eof()) return falla(": El RUT '" + li.rut + "' ya tiene otro sueldo en este mes.");
        }
        DbValue idCCosto;  // NULL when the column is empty
        if (const std::string& cc = li.Campo(2); !cc.empty()) {
            std::string sql = "SELECT idCCosto FROM CCostos WHERE CCosto=? AND idEmpresa=?";
            DbParams pc = {DbValue(cc), DbValue(idEmpresa)};
            if (!ccUsuario.empty()) {
                // One placeholder is added per assigned centre, with its id appended to the
                // parameters in the same order.
                sql += " And idCCosto IN (";
                for (size_t i = 0; i < ccUsuario.size(); ++i) {
                    sql += i ? ",?" : "?";
                    pc.push_back(DbValue(ccUsuario[i]));
                }
                sql += ")";
            }
            Consulta q(sql, pc);
            if (q.Eof())
                return falla(": El Centro de Costo '" + cc +
                             "' no existe en la empresa actual o usted no lo tiene asignado.");
            // The name and company match, and for a restricted user the centre is also in the
            // user's list.
            idCCosto = DbValue(q.Lng("idCCosto"));
        }
        // A whole-number column: empty gives its default; text that is not a
        // plain number, or one beyond 32 bits, is an error in its column.
        std::string malo;
        // Only the first bad column is kept in malo. Every call is followed at once by a check of
        // malo, so the reported error is always the earliest bad column.
        const auto entero = [&](int32_t k, int32_t deflt) {
            int32_t v = deflt;
            const Leido l = LeeEntero(li.Campo(size_t(k)), v);
            if (l == Leido::Vacio) v = deflt;
            if (l == Leido::Malo && malo.empty()) malo = ErrColumna(k, "valor debe ser un número entero.");
            return v;
        };
        // The value is rounded to two decimals, so later range checks see, for example, 3000.004
        // as 3000.
        const auto decimal = [&](int32_t k) {
            double v = 0;
            if (LeeDecimal(li.Campo(size_t(k)), v) == Leido::Malo && malo.empty())
                malo = ErrColumna(k, "valor debe ser numérico.");
            return Redondea(v, 2);
        };
        double tSueldo = 0;
        // The type must be a plain number equal to 1 or 2. An empty column fails here too.
        if (!LeeNumeroPlano(li.Campo(3), tSueldo) || (tSueldo != 1 && tSueldo != 2))
            return falla(": El Tipo de Sueldo puede ser: 1 (mensual) o 2 (diario)");
        const int32_t base = entero(4, 0);
        if (!malo.empty()) return falla(malo);
        // An empty base takes the default 0 and so is refused.
        if (base <= 0) return falla(": El sueldo base no puede ser cero o negativa.");
        const int32_t colac = entero(5, 0);
        if (!malo.empty()) return falla(malo);
        if (colac < 0) return falla(": La colación no puede ser negativa.");
        const int32_t moviliz = entero(6, 0);
        if (!malo.empty()) return falla(malo);
        if (moviliz < 0) return falla(": La movilización no puede ser negativa.");
        // A value such as 30.5 in a 30-day month is refused.
        const double noTrab = decimal(7);
        if (!malo.empty()) return falla(malo);
        if (noTrab < 0 || noTrab > diasMes) return falla(": Los días no trabajados no pueden ser más de los días del mes.");
        const int32_t minAtraso = entero(8, 0);
        if (!malo.empty()) return falla(malo);
        if (minAtraso < 0 || minAtraso > 9999) return falla(": Los minutos de atraso pueden estar entre 0 y 9999.");
        // An empty column and "0" both become 30, while "31" is refused. Hours per week and days
        // per week below work the same way, with 45 and 5.
        int32_t diasMens = entero(9, 30);
        if (!malo.empty()) return falla(malo);
        if (diasMens == 0) diasMens = 30;
        if (diasMens < 1 || diasMens > 30) return falla(": Los días mensuales deben estar entre 1 y 30");
        int32_t horasSem = entero(10, 45);
        if (!malo.empty()) return falla(malo);
        if (horasSem == 0) horasSem = 45;
        if (horasSem < 1 || horasSem > 45)
            return falla(": Las horas semanales (" + li.Campo(10) + ") deben estar entre 1 y 45");
        int32_t diasSem = entero(11, 5);
        if (!malo.empty()) return falla(malo);
        if (diasSem == 0) diasSem = 5;
        if (diasSem < 1 || diasSem > 7)
            return falla(": Los días semanales (" + li.Campo(11) + ") deben estar entre 1 y 7");
        const double h50 = decimal(12);
        if (!malo.empty()) return falla(malo);
        if (h50 < 0 || h50 > 3000) return falla(": Las horas extra 50% (" + li.Campo(12) + ") deben estar entre 0 y 3000.");
        const double h100 = decimal(13);
        if (!malo.empty()) return falla(malo);
        if (h100 < 0 || h100 > 3000)
            return falla(": Las horas extra 100% (" + li.Campo(13) + ") debend estar entre 0 y 3000.");
        // Stored as a fraction: 2 gives 0.02 and 4 gives 0.04.
        const int32_t pesado = entero(14, 0);
        if (!malo.empty()) return falla(malo);
        if (pesado != 0 && pesado != 2 && pesado != 4)
            return falla(": Trabajo Pesado (" + li.Campo(14) + ") debe ser 0, 2 o 4.");
        int32_t tramo = 0;
        // A single letter A to D in either case gives 1 to 4, so "c" gives 3. "AB" or "E" are
        // refused, and an empty column leaves 0.
        if (const std::string& t = li.Campo(15); !t.empty()) {
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
            if (t.size() != 1 || c < 'A' || c > 'D')
                return falla(": El tramo de Asignación Familiar inválido '" + t + "'.");
            tramo = c - 'A' + 1;
        }
        int32_t cargas[3] = {};
        const char* nombres[3] = {": Carga Familiar (", ": Carga Maternal (", ": Carga Invalidez  ("};
        // Columns 16 to 18 give the family, maternal and disability loads. Any load above 0 needs
        // the bracket from column 15.
        for (int32_t i = 0; i < 3; ++i) {
            cargas[i] = entero(16 + i, 0);
            if (!malo.empty()) return falla(malo);
            if (cargas[i] < 0 || cargas[i] > 99)
                return falla(nombres[i] + li.Campo(size_t(16 + i)) + ") debe estar entre 0 y 99.");
            if (cargas[i] > 0 && tramo == 0) return falla(": Falta definir el Tramo de Asignación Familiar.");
        }
        // An empty column gives -1, which passes, and so does an explicit -1. Only values below -1
        // are refused.
        const int32_t gratif = entero(19, -1);
        if (!malo.empty()) return falla(malo);
        if (gratif < -1) return falla(": La gratificación no puede ser negativa.");
        const int32_t mayorRet = entero(20, 0);
        if (!malo.empty()) return falla(malo);
        if (mayorRet < 0) return falla(": El valor mayor retención no puede ser negativo.");
        int32_t idZona = 0;
        // "(no aplica)" in any case gives -1, and an empty column gives 0. Any other text must
        // name an existing zone exactly.
        if (const std::string& z = li.Campo(21); !z.empty()) {
            if (LCase(z) == "(no aplica)") {
                idZona = -1;
            } else {
                Consulta q("SELECT idZona FROM Zonas WHERE Zona=?", {DbValue(z)});
                if (q.Eof()) return falla(": La zona '" + z + "' no está definida.");
                idZona = q.Lng("idZona");
            }
        }
        int32_t flags[4] = {};
        if (anoMes >= kMesFlagsAfp)
            for (int32_t i = 0; i < 3; ++i) flags[i] = SiNo(li.Campo(size_t(22 + i)));
        if (anoMes >= kMesRetencion3) flags[3] = SiNo(li.Campo(25));

        SentenciaGrilla s;
        // DiasNoTrab is written as the literal 0. The days not worked go only into the period
        // added below.
        s.sql = "INSERT INTO Sueldos (AnoMes, idEmpresa, idEmpl, idCCosto, TSueldo, SueldoBase, Colac, Moviliz, "
                "DiasNoTrab, MinAtrasos, DiasMensuales, HorasSem, DiasSemana, HorasExt, HorasExt100, PTPesado, "
                "TramoAsigFam, NCargasFam, NCargasMat, NCargasInv, Gratific, MayorRet, idZona, AdicAFP, SegCovid, "
                "AFP_FCS, Retenc3P) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?)";
        // The 26 parameters follow the column list, skipping the literal DiasNoTrab.
        s.params = {DbValue(anoMes),  DbValue(idEmpresa), DbValue(li.idEmpl), idCCosto,
                    DbValue(static_cast<int32_t>(tSueldo)), DbValue(base), DbValue(colac), DbValue(moviliz),
                    DbValue(minAtraso), DbValue(diasMens), DbValue(horasSem), DbValue(diasSem),
                    DbValue(h50),     DbValue(h100),      DbValue(pesado / 100.0), DbValue(tramo),
                    DbValue(cargas[0]), DbValue(cargas[1]), DbValue(cargas[2]), DbValue(gratif),
                    DbValue(mayorRet), DbValue(idZona),   DbValue(flags[0]), DbValue(flags[1]),
                    DbValue(flags[2]), DbValue(flags[3])};
        p.sentencias.push_back(std::move(s));
        // The text reported if this INSERT is not accepted. It is worded for a salary already on
        // file for the month.
        p.errorEscritura = ": Sueldo del Rut " + li.rut + " ya estaba definido, no se importa.";
        // Rounds to the nearest whole day, so 0.4 gives 0 and adds no period. The 30-day cap above
        // keeps the value within 31.
        const int32_t dias = static_cast<int32_t>(std::nearbyint(noTrab));
        // The period step comes after the salary insert, in the same line plan.
        if (dias >= 1 && dias <= 31) p.sentencias.push_back(Periodo(idEmpresa, li.idEmpl, anoMes, dias));
        return p;
    };
    ResultadoLectura r = LeeArchivoImport(env, op, archivo, anoMes, procesa);
    CierraLectura(env, r, "Sueldos", "Sueldos", true);
    return r;
}

}  // namespace qsr
