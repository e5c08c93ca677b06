// The company's unions (see Sindicatos.h).
#include "filings/codes/Sindicatos.h"

#include <cmath>
#include <exception>

#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "grid/GridFormat.h"
#include "grid/GridModel.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// Column 0 counts as a number only from 1 to 255, with any fraction truncated; blank or other text
// gives 0.
int32_t Numero(const GridModel& g, int32_t r) {
    const double v = Val(TrimBlanks(g.TextMatrix(r, 0)));
    return std::isfinite(v) && v > 0 && v < 256 ? static_cast<int32_t>(v) : 0;
}

}  // namespace

// The grid gets 5 columns, one fixed title row and one fixed number column, and 10 data rows.
void LoadSindicatos(const PayrollContext& ctx, GridModel& grid) {
    grid.SetCols(kSindCols);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    grid.SetRows(1 + kSindFilas);
    GridAlign(grid, false);
    const struct {
        const char* titulo;
        int32_t ancho;
        int16_t alin;
    } cols[kSindCols] = {{"N°", 500, 7}, {"RUT", 1050, 7}, {"Nombre", 3500, 1}, {"", 0, 1}, {"", 0, 1}};
    for (int32_t c = 0; c < kSindCols; ++c) {
        grid.SetTextMatrix(0, c, cols[c].titulo);
        grid.SetColWidth(c, cols[c].ancho);
        grid.SetColAlignment(c, cols[c].alin);
    }
    // The rows are numbered 1 to 10 before the unions are read, because a union is placed by
    // matching its code to that number.
    for (int32_t r = 1; r <= kSindFilas; ++r) grid.SetTextMatrix(r, 0, std::to_string(r));
    Consulta q("SELECT idSindic, RutSind, CodSind, Sindicato FROM Sindicatos WHERE idEmpresa=? ORDER BY CodSind",
               {DbValue(ctx.empresa.idEmpresa)});
    // The query is ordered by CodSind, so each search starts after the last matched row; a code of
    // 0, above 10 or repeated finds no row and is not shown.
    int32_t desde = grid.FixedRows();
    for (; !q.Eof(); q.MoveNext()) {
        const int32_t cod = q.IsNull("CodSind") ? 0 : q.Lng("CodSind");
        for (int32_t r = desde; r < grid.Rows(); ++r) {
            if (Numero(grid, r) != cod) continue;
            grid.SetTextMatrix(r, kSindColClave, std::to_string(q.Lng("idSindic")));
            // A null RutSind is formatted as 0.
            grid.SetTextMatrix(r, 1, FmtRut(q.IsNull("RutSind") ? 0 : q.Dbl("RutSind")));
            grid.SetTextMatrix(r, 2, q.IsNull("Sindicato") ? "" : TrimBlanks(q.Txt("Sindicato")));
            desde = r + 1;
            break;
        }
    }
}

// largo is set only when the editor may open; mensaje only on the refusal of a name without a RUT.
bool PuedeEditarSindicato(const GridModel& grid, int32_t row, int32_t col, int32_t& largo, std::string& mensaje) {
    if (row < grid.FixedRows() || row >= grid.Rows()) return false;
    // The blank rows added below after a deletion carry no union number.
    if (Numero(grid, row) <= 0) return false;
    if (col == 1) {
        largo = 12;
        return true;
    }
    if (col == 2) {
        if (TrimBlanks(grid.TextMatrix(row, 1)).empty()) {
            mensaje = "Primero debe ingresar el RUT del sindicato N° " + grid.TextMatrix(row, 0);
            return false;
        }
        largo = 30;
        return true;
    }
    return false;
}

// The typed text is trimmed. Clearing the RUT of a row with no name marks it 'D'; clearing it
// while a name remains marks it 'U', and ValidaSindicatos later stops that save. Only a non-empty
// invalid RUT is refused. A name edit is always accepted and marked 'U'; any other column returns
// no mark.
EdicionSindicato EditaSindicato(const GridModel& grid, int32_t row, int32_t col, const std::string& typed) {
    EdicionSindicato e;
    e.texto = TrimBlanks(typed);
    if (col == 1) {
        if (e.texto.empty() && TrimBlanks(grid.TextMatrix(row, 2)).empty()) {
            e.marca = 'D';
        } else if (e.texto.empty() || RutValido(e.texto)) {
            e.marca = 'U';
        } else {
            e.acepta = false;
            e.mensaje = "El rut es inválido.";
        }
    } else if (col == 2) {
        e.marca = 'U';
    }
    return e;
}

ChequeoSindicatos ValidaSindicatos(const GridModel& grid) {
    ChequeoSindicatos c;
    for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) {
        // Hidden rows (height 0) and rows marked 'D' take no part in the check.
        if (grid.RowHeight(r) == 0 || grid.TextMatrix(r, kSindColEstado) == "D") continue;
        const std::string rut = TrimBlanks(grid.TextMatrix(r, 1));
        if (rut.empty()) {
            if (!TrimBlanks(grid.TextMatrix(r, 2)).empty()) {
                c = {false, "Falta el RUT del sindicato N° " + grid.TextMatrix(r, 0), r};
                return c;
            }
            continue;
        }
        // The same union typed with and without dots is the same RUT.
        const int32_t n = RutNum(rut);
        // Each RUT is compared only with later rows, so each pair is checked once and fila points
        // to the second row of the pair.
        for (int32_t s = r + 1; s < grid.Rows(); ++s) {
            if (grid.RowHeight(s) == 0 || grid.TextMatrix(s, kSindColEstado) == "D") continue;
            const std::string otro = TrimBlanks(grid.TextMatrix(s, 1));
            if (!otro.empty() && RutNum(otro) == n) {
                c = {false, "El RUT " + rut + " está repetido.", s};
                return c;
            }
        }
    }
    return c;
}

ResultadoGrabaSind GrabaSindicatos(const PayrollContext& ctx, const GridModel& grid) {
    ResultadoGrabaSind res;
    const int32_t emp = ctx.empresa.idEmpresa;
    try {
        DbTransaction t(DbSession.Db);
        // Deletions first, so that a number or RUT freed in the same pass can be taken again.
        for (int pasada = 0; pasada < 2; ++pasada) {
            for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) {
                const std::string estado = grid.TextMatrix(r, kSindColEstado);
                if (estado.empty() || (estado == "D") != (pasada == 0)) continue;
                const int32_t n = Numero(grid, r);
                const int32_t rut = RutNum(TrimBlanks(grid.TextMatrix(r, 1)));
                std::string nombre = TrimBlanks(grid.TextMatrix(r, 2));
                // An empty name is stored as a single blank.
                if (nombre.empty()) nombre = " ";
                int32_t filas = 0;
                if (estado == "D") {
                    // Rows are matched by number and company, not by the stored key in the hidden
                    // column.
                    filas = ExecSql(DbSession.Db, "DELETE FROM Sindicatos WHERE idEmpresa=? And CodSind=?",
                                    {DbValue(emp), DbValue(n)}, false);
                } else if (estado == "I") {
                    filas = ExecSql(DbSession.Db,
                                    "INSERT INTO Sindicatos (idEmpresa, RutSind, CodSind, Sindicato) VALUES (?, ?, ?, ?)",
                                    {DbValue(emp), DbValue(rut), DbValue(n), DbValue(nombre)}, false);
                } else {
                    filas = ExecSql(DbSession.Db,
                                    "UPDATE Sindicatos SET RutSind=?, Sindicato=? WHERE idEmpresa=? And CodSind=?",
                                    {DbValue(rut), DbValue(nombre), DbValue(emp), DbValue(n)}, false);
                }
                // The number test for a new row comes after its INSERT has run; either failure
                // returns before Commit.
                if (filas < 0 || (estado == "I" && n <= 0)) {
                    res.fila = r;
                    res.mensaje = "No se pudo grabar el sindicato N° " + grid.TextMatrix(r, 0) +
                                  "; no se guardó ningún cambio.\r\n\r\n" + DbSession.LastErrText;
                    return res;  // rolled back
                }
            }
        }
        // Nothing is committed until every marked row of both passes has been written.
        t.Commit();
    } catch (const std::exception& e) {
        res.mensaje = MensajeFallaGrabacion(
            e, std::string("No se pudo grabar los sindicatos; no se guardó ningún cambio.\r\n\r\n") + e.what());
        return res;
    }
    res.ok = true;
    return res;
}

}  // namespace qsr
