// The guaranteed-minimum-income candidates (see IngresoMin.h).
#include "filings/codes/IngresoMin.h"

#include <cmath>
#include <cstdio>

#include "common/Archivos.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "grid/GridModel.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "services/ClsExcel.h"

namespace qsr {

namespace {

// std::nearbyint uses the current rounding mode; in the default mode a half goes to the even
// neighbour, e.g. 2.5 gives 2 and 3.5 gives 4.
int64_t Redondo(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

// A type outside 0 to 2, and type 0 itself, give the empty name; the names are function statics,
// so the returned reference outlives the call.
const std::string& NombreTipoCtaIngr(int32_t tipo) {
    static const std::string nombres[] = {"", "Cta. Corriente", "Cta. Vista"};
    static const std::string vacio;
    return tipo >= 0 && tipo <= 2 ? nombres[tipo] : vacio;
}

// The RUT number of the employee record's RUT text.
}  // namespace

// Besides a value below 1000, a non-finite value or one above 2e9 also gives -1; a usable value is
// rounded to whole pesos, e.g. 1500.4 gives 1500.
int64_t LimiteIngresoMin(const std::string& texto) {
    const double v = ValDbl(texto);
    if (!std::isfinite(v) || v < 1000 || v > 2e9) return -1;
    const int64_t l = Redondo(v);
    return l < 1000 ? -1 : l;
}

const std::array<std::string, kIngrMinCols>& TitulosIngresoMin() {
    static const std::array<std::string, kIngrMinCols> t = {
        "Empleado", "RUN", "DV", "Teléfono", "email", "Horas", "T. de Pago", "Banco", "T. Cuenta", "Nro. Cta.", ""};
    return t;
}

std::vector<std::array<std::string, kIngrMinCols>> LoadIngresoMin(const PayrollContext& ctx, int32_t anoMes,
                                                                    int64_t limite) {
    // The same name expression is used in SELECT and in ORDER BY, so the rows come out in the
    // order of the name shown.
    const std::string nombre = SqlNombreEmpl(false, "e");
    // Hours are tested inclusively (30 and 45 both pass); the LEFT JOIN keeps employees with no
    // bank, and the limit is the third bound parameter.
    const std::string sql =
        "SELECT r.idEmpl, " + nombre +
        " as Nombre, e.Rut, e.Tel, e.Email, e.TipoCta, e.idBanco, Bancos.Banco, e.NroCta, s.HorasSem,"
        " r.TotTribut, r.ValNoTrab, r.DiasLic, r.DiasNoTrab"
        " FROM ((Resumen as r INNER JOIN Empleados as e ON r.idEmpresa = e.idEmpresa AND r.idEmpl = e.idEmpl)"
        " INNER JOIN Sueldos as s ON r.idEmpresa = s.idEmpresa AND r.idEmpl = s.idEmpl AND r.AnoMes = s.AnoMes)"
        " LEFT JOIN Bancos ON e.idBanco = Bancos.idBanco"
        " WHERE r.idEmpresa=? And r.AnoMes=? And r.TotTribut + r.ValNoTrab < ?"
        " And (s.HorasSem between 30 and 45)"
        " ORDER BY " + nombre + ", e.Rut";
    Consulta q(sql, {DbValue(ctx.empresa.idEmpresa), DbValue(anoMes), DbValue(static_cast<long long>(limite))});
    std::vector<std::array<std::string, kIngrMinCols>> filas;
    for (; !q.Eof(); q.MoveNext()) {
        const double lic = q.IsNull("DiasLic") ? 0 : q.Dbl("DiasLic");
        const double noTrab = q.IsNull("DiasNoTrab") ? 0 : q.Dbl("DiasNoTrab");
        // Rows with leave or not-worked days are tested again against t plus p, the rounded share
        // of ValNoTrab in proportion to the leave days among all those days: with 10 leave days, 5
        // not-worked days and ValNoTrab 30000, p is 20000.
        if (lic + noTrab > 0) {
            // The part of the not-worked value that falls on medical-leave days.
            const int64_t t = Redondo(q.IsNull("TotTribut") ? 0 : q.Dbl("TotTribut"));
            const int64_t v = Redondo(q.IsNull("ValNoTrab") ? 0 : q.Dbl("ValNoTrab"));
            const int64_t p = Redondo(lic * static_cast<double>(v) / (lic + noTrab));
            if (t + p >= limite) continue;
        }
        std::array<std::string, kIngrMinCols> f;
        // The check digit is recomputed from the number rather than taken from the stored text.
        const int32_t rut = RutNumSinDigito(q.Txt("Rut"));
        f[0] = ProperCase(q.Txt("Nombre"));
        f[1] = std::to_string(rut);
        f[2] = DigitoRut(rut);
        f[3] = q.IsNull("Tel") ? "" : q.Txt("Tel");
        f[4] = q.IsNull("Email") ? "" : q.Txt("Email");
        // Up to two decimals; when the formatted text ends in its decimal separator (a whole value
        // such as 45), the separator is dropped so it reads 45.
        f[5] = q.IsNull("HorasSem") ? "" : Format(q.Dbl("HorasSem"), "0.##");
        if (!f[5].empty() && (f[5].back() == '.' || f[5].back() == ',')) f[5].pop_back();
        const std::string banco = q.IsNull("Banco") ? "" : q.Txt("Banco");
        // An empty or missing bank name (no Bancos row joined) means payment in person, and the
        // three bank columns stay empty.
        if (banco.empty()) {
            f[6] = "Presencial";
        } else {
            f[6] = "Depósito en cuenta bancaria";
            f[7] = banco;
            f[8] = NombreTipoCtaIngr(q.IsNull("TipoCta") ? 0 : q.Lng("TipoCta"));
            f[9] = q.IsNull("NroCta") ? "" : q.Txt("NroCta");
        }
        // The hidden id column is what ExportIngresoMin tests to tell an employee row from a blank
        // one.
        f[10] = std::to_string(q.Lng("idEmpl"));
        filas.push_back(std::move(f));
    }
    return filas;
}

std::string RutaIngresoMin(const std::string& carpetaTrabajo, int32_t rutEmpresa, int32_t anoMes) {
    char periodo[16];
    // anoMes 202403 gives the period folder 2024-03 and the file name ends in _202403.xlsx.
    std::snprintf(periodo, sizeof periodo, "%04d-%02d", anoMes / 100, anoMes % 100);
    return carpetaTrabajo + "/IngrMinGar/" + periodo + "/" + std::to_string(rutEmpresa) + DigitoRut(rutEmpresa) + "_" +
           std::to_string(anoMes) + ".xlsx";
}

ResultadoIngresoMinFile ExportIngresoMin(const GridModel& grid, const std::string& carpetaTrabajo, int32_t rutEmpresa,
                                         int32_t anoMes) {
    ResultadoIngresoMinFile res;
    res.ruta = RutaIngresoMin(carpetaTrabajo, rutEmpresa, anoMes);
    // The IngrMinGar folder is made before the month folder inside it; the first failure stops the
    // export before any workbook is built.
    for (const std::string& dir : {carpetaTrabajo + "/IngrMinGar", PathFolder(res.ruta)}) {
        const int32_t n = MakeDir(dir, true);
        if (n != 0) {
            res.error = "No se pudo crear la carpeta\r\n" + dir + "\r\nError " + std::to_string(n) + ", " +
                        FileErrText(n, 0);
            return res;
        }
    }
    try {
        ClsExcel x;
        // TypeCol marks sheet columns 1 and 5, the RUN and the hours, as numbers; grid column 0,
        // the name, is never read.
        x.xlsCreate("Postulacion", 9);
        x.TypeCol(1, 1);
        x.TypeCol(5, 1);
        std::string titulo;
        // The titles come from grid row 0, columns 1 to 9, joined by tabs like the data lines.
        for (int32_t c = 1; c <= 9; ++c) titulo += (c > 1 ? "\t" : "") + grid.TextMatrix(0, c);
        x.xlsWrite(titulo, true);
        for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) {
            // Rows with no employee id in the hidden column are left out of the workbook and of
            // filas.
            if (TrimBlanks(grid.TextMatrix(r, kIngrMinColEmpl)).empty()) continue;
            std::string linea;
            // A tab inside a cell would shift the row's fields.
            for (int32_t c = 1; c <= 9; ++c)
                linea += (c > 1 ? "\t" : "") + StrReplace(grid.TextMatrix(r, c), "\t", " ", vbBinaryCompare);
            x.xlsWrite(linea, false);
            ++res.filas;
        }
        // Any non-zero result means the workbook was not saved; res.ok stays false and filas still
        // counts the rows prepared.
        const int32_t e = x.xlsSave(res.ruta, false, 51);
        if (e != 0) {
            res.error = "No se pudo grabar la planilla\r\n" + res.ruta + "\r\nError " + std::to_string(e) +
                        ". El archivo anterior, si lo había, quedó sin cambios.";
            return res;
        }
    } catch (const std::exception& ex) {
        // An exception from the Excel service reaches the clerk with its text; ok stays false.
        res.error = "No se pudo crear la planilla Excel, por favor intente nuevamente.\r\n" + std::string(ex.what());
        return res;
    }
    res.ok = true;
    return res;
}

}  // namespace qsr
