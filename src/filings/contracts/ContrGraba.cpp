// The save of the bulk contract grid (see ContrGraba.h).
#include "filings/contracts/ContrGraba.h"

#include <cmath>
#include <exception>
#include <vector>

#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "filings/contracts/ContrCampos.h"
#include "grid/GridModel.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/PayrollContext.h"

namespace qsr {

// Shown when a row's meal-break time (column 65) is less than the sum of its Imputable and No
// Imputable parts (columns 66 and 67).
const char* const kMsgColacion =
    "La suma de los tiempos de colación Imputable y No Imputable no puede ser mayor que el tiempo de colación.";

namespace {

// One grid row picked for saving: its grid index, its employee and the contract key it is written
// under.
struct FilaGrabar {
    int32_t fila = 0;
    int32_t idEmpl = 0;
    int32_t idContr = 0;  // 0 for a row to insert
};

// Truncates toward zero, so "12.7" gives 12; a value that is not finite or lies beyond ±2e9 gives
// 0, which the save treats as no employee, no key or no time.
int32_t Entero(const std::string& s) {
    const double v = Val(TrimBlanks(s));
    if (!std::isfinite(v) || v > 2e9 || v < -2e9) return 0;
    return static_cast<int32_t>(v);
}

// An empty cell clears its column; otherwise the whole number it holds.
DbValue ValNum(const std::string& celda) {
    const std::string t = TrimBlanks(celda);
    if (t.empty()) return DbValue();
    const double v = ValDbl(t);
    // A value beyond ±2e9 leaves the column empty; any other is rounded to the nearest whole
    // number, so "3.6" stores 4.
    if (!std::isfinite(v) || std::fabs(v) > 2e9) return DbValue();
    return DbValue(static_cast<long long>(std::nearbyint(v)));
}
DbValue ValTexto(const std::string& celda, int32_t largo) {
    const std::string t = TrimBlanks(celda);
    if (t.empty()) return DbValue();
    // A positive largo cuts the text through CortaTextoContr to that column's length; 0 keeps it
    // whole.
    return DbValue(largo > 0 ? CortaTextoContr(t, largo) : t);
}
DbValue ValSiNo(const std::string& celda) {
    const std::string t = TrimBlanks(celda);
    if (t.empty()) return DbValue();
    // Only a SNtoBool result of 1 stores 1; any other non-empty cell stores 0.
    return DbValue(SNtoBool(t, 0) == 1 ? 1 : 0);
}
DbValue ValRut(const std::string& celda) {
    const std::string t = TrimBlanks(celda);
    if (t.empty()) return DbValue();
    return DbValue(RutNum(t));
}
DbValue ValHora(const std::string& celda) {
    const std::string t = TrimBlanks(celda);
    if (t.empty()) return DbValue();
    const double h = ParseHora(t);
    if (h < 0) return DbValue();
    // The parsed time is taken as a fraction of a day, turned into minutes, wrapped at a full day
    // and stored as HHMM: 510 minutes store 830, and a full day of 1.0 wraps to 0.
    const int32_t minutos = static_cast<int32_t>(std::nearbyint(h * 1440.0)) % 1440;
    return DbValue(minutos / 60 * 100 + minutos % 60);
}
DbValue ValFecha(const std::string& celda) {
    const double d = ParseFecha(TrimBlanks(celda), "dmy");
    // Any parsed result of 1000 or less stores no date.
    if (d <= 1000) return DbValue();
    return DbValue(static_cast<long long>(d));
}

// The 69 SET placeholders take ValoresFila's values in order; SaveContrMasiv appends the three
// WHERE ones, so key, company and employee must all match.
const char* kUpdate =
    "UPDATE ContrMasiv SET CodComuContr=?,DNI=?,CodDiscap=?,CodInval=?,Funciones=?,CodSubContr=?,RutEmprPrin=?,"
    "EmpServTrans=?,RutEmprUsuaria=?,ComuFaena=?,CalleFaena=?,NroCalleFaena=?,DptoFaena=?,ZonaGeo1=?,ZonaGeo2=?,"
    "ZonaGeo3=?,ZonaGeo4=?,ZonaGeo5=?,MontoImpon=?,CodHaber1=?,Monto1=?,PerDeveng1=?,CodHaber2=?,Monto2=?,"
    "PerDeveng2=?,CodHaber3=?,Monto3=?,PerDeveng3=?,CodHaber4=?,Monto4=?,PerDeveng4=?,CodHaber5=?,Monto5=?,"
    "PerDeveng5=?,GratifFPago=?,GratifMod=?,GratifPerPago=?,RemPrePago=?,RemDiaPago=?,RemFPago=?,RemAntic=?,"
    "RemuOtrosPact=?,CodTipoJorn=?,ResolJorn=?,FecResol=?,DurJorn=?,Turnos=?,NroDiasJorn=?,CodRotac=?,TmColac=?,"
    "TmColacImp=?,TmColacNoImp=?,LunIni=?,LunFin=?,MarIni=?,MarFin=?,MieIni=?,MieFin=?,JueIni=?,JueFin=?,"
    "VieIni=?,VieFin=?,SabIni=?,SabFin=?,DomIni=?,DomFin=?,Afecto_A=?,FecIniInstrCol=?,FecFinInstrCol=?"
    " WHERE idContr=? And idEmpresa=? And idEmpl=?";

// Builds the SET values in exactly the order of kUpdate, one helper per column type; a column
// added or moved must change in both.
DbParams ValoresFila(const GridModel& g, int32_t r) {
    auto c = [&](int32_t col) -> const std::string& { return g.TextMatrix(r, col); };
    DbParams p;
    p.push_back(ValNum(c(2)));
    p.push_back(ValTexto(c(4), LargoColumnaContr(4)));
    p.push_back(ValSiNo(c(16)));
    p.push_back(ValSiNo(c(17)));
    p.push_back(ValTexto(c(18), LargoColumnaContr(18)));
    p.push_back(ValSiNo(c(19)));
    p.push_back(ValRut(c(20)));
    p.push_back(ValSiNo(c(21)));
    p.push_back(ValRut(c(22)));
    p.push_back(ValNum(c(23)));
    p.push_back(ValTexto(c(24), LargoColumnaContr(24)));
    p.push_back(ValTexto(c(25), LargoColumnaContr(25)));
    p.push_back(ValTexto(c(26), LargoColumnaContr(26)));
    // Columns 27 to 31 feed ZonaGeo1 to ZonaGeo5, and 34 to 48 the five triplets of CodHaber,
    // Monto and PerDeveng.
    for (int32_t col = 27; col <= 31; ++col) p.push_back(ValNum(c(col)));
    p.push_back(ValNum(c(33)));
    for (int32_t col = 34; col <= 48; ++col) p.push_back(ValNum(c(col)));
    p.push_back(ValNum(c(49)));
    p.push_back(ValTexto(c(50), 0));
    for (int32_t col : {51, 52, 53, 54, 55}) p.push_back(ValNum(c(col)));
    p.push_back(ValTexto(c(58), 0));
    p.push_back(ValNum(c(59)));
    // The resolution number is a text column: kept as typed.
    p.push_back(ValTexto(c(60), LargoColumnaContr(60)));
    // An empty resolution date is stored as 0.
    const double fr = ParseFecha(TrimBlanks(c(61)), "dmy");
    p.push_back(DbValue(static_cast<long long>(fr > 1000 ? fr : 0)));
    // Column 68 goes before 65 to 67 because the SET list names CodRotac before the three
    // meal-break times.
    for (int32_t col : {62, 63, 64, 68, 65, 66, 67}) p.push_back(ValNum(c(col)));
    // Start and end times from Monday to Sunday, in pairs.
    for (int32_t col = 69; col <= 82; ++col) p.push_back(ValHora(c(col)));
    p.push_back(ValNum(c(97)));
    p.push_back(ValFecha(c(98)));
    p.push_back(ValFecha(c(99)));
    return p;
}

std::string NombreFila(const GridModel& g, int32_t r) {
    return "la fila " + std::to_string(r) + " (RUT " + g.TextMatrix(r, 0) + ")";
}

}  // namespace

ResultadoGrabaContr SaveContrMasiv(const PayrollContext& ctx, GridModel& grid) {
    ResultadoGrabaContr res;
    std::vector<FilaGrabar> filas;
    // A row is saved only with a status mark and a positive employee id; an "I" row, or any row
    // whose key reads as 0 or less, is inserted.
    for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::string estado = TrimBlanks(grid.TextMatrix(r, kContrColEstado));
        const int32_t idEmpl = Entero(grid.TextMatrix(r, kContrColEmpl));
        if (estado.empty() || idEmpl <= 0) continue;
        FilaGrabar f{r, idEmpl, Entero(grid.TextMatrix(r, kContrColClave))};
        if (estado == "I") f.idContr = 0;
        filas.push_back(f);
    }

    // Every row is checked before anything is written.
    for (const FilaGrabar& f : filas) {
        const int32_t colac = Entero(grid.TextMatrix(f.fila, 65));
        const int32_t imp = Entero(grid.TextMatrix(f.fila, 66));
        const int32_t noImp = Entero(grid.TextMatrix(f.fila, 67));
        // Example: colac 30, imp 20 and noImp 15 give 35, more than 30, so the save stops at that
        // row before anything is written.
        if (colac < imp + noImp) {
            res.filaError = f.fila;
            res.mensaje = kMsgColacion;
            return res;
        }
        // Columns 20 and 22 (RutEmprPrin, RutEmprUsuaria) may be empty; a filled one must pass
        // RutValido.
        for (int32_t col : {20, 22}) {
            const std::string rut = TrimBlanks(grid.TextMatrix(f.fila, col));
            if (!rut.empty() && !RutValido(rut)) {
                res.filaError = f.fila;
                res.mensaje = "Rut inválido [" + rut + "].";
                return res;
            }
        }
    }
    // With no marked row, ok stays false and the message empty: nothing to save.
    if (filas.empty()) return res;

    // New keys wait here and reach the grid only after the commit, so a pass that stops leaves the
    // grid's keys and marks unchanged.
    std::vector<int32_t> claves(filas.size(), 0);
    try {
        DbTransaction t(DbSession.Db);
        for (size_t i = 0; i < filas.size(); ++i) {
            const FilaGrabar& f = filas[i];
            int32_t id = f.idContr;
            if (id <= 0) {
                // A new contract is first inserted with only company and employee, then filled by
                // the same UPDATE as an existing one, using the key from LastInsertId.
                const int32_t n = ExecSql(DbSession.Db, "INSERT INTO ContrMasiv (idEmpresa, idEmpl) VALUES (?, ?)",
                                          {DbValue(ctx.empresa.idEmpresa), DbValue(f.idEmpl)}, false);
                if (n != 1) {
                    res.filaError = f.fila;
                    res.mensaje = "No se pudo grabar " + NombreFila(grid, f.fila) +
                                  "; no se guardó ningún cambio.\r\n\r\n" + DbSession.LastErrText;
                    return res;  // rolled back
                }
                id = static_cast<int32_t>(DbSession.Db->LastInsertId());
            }
            DbParams p = ValoresFila(grid, f.fila);
            p.emplace_back(id);
            p.emplace_back(ctx.empresa.idEmpresa);
            p.emplace_back(f.idEmpl);
            // One affected row is expected: a negative count is a database error, zero means no
            // row matched the key, company and employee.
            const int32_t n = ExecSql(DbSession.Db, kUpdate, p, false);
            if (n != 1) {
                res.filaError = f.fila;
                res.mensaje = "No se pudo grabar " + NombreFila(grid, f.fila) + "; no se guardó ningún cambio.\r\n\r\n" +
                              (n < 0 ? DbSession.LastErrText : std::string("El registro ya no existe en la base de datos."));
                return res;  // rolled back
            }
            claves[i] = id;
        }
        t.Commit();
    } catch (const std::exception& e) {
        // An exception reports the whole pass as failed without naming a grid row.
        res.escritas = 0;
        res.mensaje = MensajeFallaGrabacion(
            e, std::string("No se pudo grabar los contratos; no se guardó ningún cambio.\r\n\r\n") + e.what());
        return res;
    }
    // Saved rows get their key and the mark "U", so a later save updates them instead of inserting
    // them again.
    for (size_t i = 0; i < filas.size(); ++i) {
        grid.SetTextMatrix(filas[i].fila, kContrColClave, std::to_string(claves[i]));
        grid.SetTextMatrix(filas[i].fila, kContrColEstado, "U");
    }
    res.ok = true;
    res.escritas = static_cast<int32_t>(filas.size());
    return res;
}

}  // namespace qsr
