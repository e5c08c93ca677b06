// Payslip-state guards of the export, report and entry windows.
#include "payroll/EstadoLiq.h"

#include <algorithm>
#include <string>

#include "app/AppState.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

const char* const kCrLf = "\r\n";

std::string Txt(int32_t n) { return std::to_string(n); }

// Runs a count statement and reads its column N; a statement giving no row counts as 0.
int32_t Cuenta(const std::string& sql, const DbParams& params) {
    Consulta q(sql, params);
    return q.Eof() ? 0 : q.Lng("N");
}

}  // namespace

// Compares the Sueldos rows of month ano*100+mes (ano 2021, mes 5 give 202105) with the Resumen
// rows of that month, for one cost centre only when idCCosto is above 0; equal counts pass without
// asking.
bool ChkLiqGeneradas(PayrollContext& ctx, int32_t ano, int32_t mes, int32_t idCCosto) {
    std::string w = " WHERE idEmpresa=? And AnoMes=?";
    DbParams p{DbValue(ctx.empresa.idEmpresa), DbValue(ano * 100 + mes)};
    if (idCCosto > 0) {
        w += " And idCCosto=?";
        p.emplace_back(idCCosto);
    }
    const int32_t h = Cuenta("SELECT Count(*) as N, Count(idCajaEmpl) as nCCAF FROM Sueldos" + w, p);
    const int32_t g = Cuenta("SELECT Count(*) as N FROM Resumen" + w, p);
    if (h == g) return true;

    std::string aviso = std::string("ATENCIÓN") + kCrLf + kCrLf + "La cantidad de sueldos declarados (" + Txt(h) +
                        ") no corresponde a la cantidad de liquidaciones generadas (" + Txt(g) + ").";
    // The missing payslips are named only when there are fewer than salaries: h=10 and g=7 add
    // "faltan 3"; with more payslips than salaries only the two counts are shown.
    if (g < h)
        aviso += std::string(kCrLf) + "Debería revisar por qué faltan " + Txt(h - g) +
                 " liquidaciones, las que no serán incluidas.";
    aviso += std::string(kCrLf) + kCrLf + "¿Desea continuar?";
    // The clerk's answer is the result, so a mismatch can still be accepted.
    return Confirma(aviso, true, TipoAviso::Advertencia);
}

// The LEFT JOIN keeps every salary row of the month; those with no payslip have a NULL
// Resumen.idEmpl and are the ones counted. The count is returned whether or not bMsg lets the
// warning show.
int32_t AvisoSinLiqExport(int32_t idEmpresa, int32_t anoMes, int32_t idCCosto, bool bMsg) {
    std::string sql =
        "SELECT Count(*) as N FROM Sueldos LEFT JOIN Resumen ON Sueldos.AnoMes = Resumen.AnoMes AND Sueldos.idEmpl = "
        "Resumen.idEmpl AND Sueldos.idEmpresa = Resumen.idEmpresa WHERE Sueldos.idEmpresa=? And Sueldos.AnoMes=?";
    DbParams p{DbValue(idEmpresa), DbValue(anoMes)};
    if (idCCosto > 0) {
        sql += " And Sueldos.idCCosto=?";
        p.emplace_back(idCCosto);
    }
    sql += " And Resumen.idEmpl Is NULL";
    const int32_t n = Cuenta(sql, p);
    if (bMsg && n > 0)
        Informa({TipoAviso::Advertencia, "Hay " + Txt(n) + " empleados que no tienen generada la liquidación y no serán incluidos en la exportación." +
                   kCrLf + "Genere estas liquidaciones y vuelva a exportar el archivo."});
    return n;
}

// With hasta above 0 the months desde to hasta are counted, both included; otherwise only desde.
// Here idCCosto -1 means every cost centre, so 0 is filtered like any other centre.
int32_t ChkLiqPendientes(PayrollContext& ctx, int32_t desde, int32_t hasta, int32_t idCCosto) {
    // The flag of an employee row written without it counts as off: a
    // Yes/No column is either on or off, never empty.
    std::string sql =
        "SELECT Count(*) as N FROM (Sueldos s LEFT JOIN Resumen r ON r.idEmpl=s.idEmpl AND r.AnoMes=s.AnoMes AND "
        "r.idEmpresa=s.idEmpresa) LEFT JOIN Empleados ON s.idEmpresa=Empleados.idEmpresa And "
        "s.idEmpl=Empleados.idEmpl WHERE s.idEmpresa=? And r.idEmpl IS NULL AND (Empleados.NoLibroRemu=0 OR "
        "(Empleados.NoLibroRemu IS NULL AND NOT Empleados.idEmpl IS NULL))";
    DbParams p{DbValue(ctx.empresa.idEmpresa)};
    if (hasta > 0) {
        sql += " AND (s.AnoMes Between ? And ?)";
        p.emplace_back(desde);
        p.emplace_back(hasta);
    } else {
        sql += " AND s.AnoMes=?";
        p.emplace_back(desde);
    }
    if (idCCosto != -1) {
        sql += " AND s.idCCosto=?";
        p.emplace_back(idCCosto);
    }
    // A salary row whose employee row is missing is already left out by the NoLibroRemu test,
    // since both of its branches fail.
    if (!ctx.usuario.RolPrivado) sql += " AND (Empleados.RolPrivado = 0 OR Empleados.RolPrivado IS NULL)";
    // Without the private-roll privilege, private employees are left out of the count, so the
    // clerk is not told of their payslips.
    const int32_t n = Cuenta(sql, p);
    if (n > 0)
        Informa({TipoAviso::Advertencia, "Falta calcular " + Txt(n) + " liquidaciones de sueldos para el mes y centro de costo seleccionado." +
                   kCrLf + "Estos empleados no se incluyen en el listado."});
    return n;
}

// A periodo under 10000 is a year: 2020 gives 202001 to 202012, matched against both the
// reliquidation's month and its detail's month; a larger one is a single yyyymm month. With a cost
// centre, Sueldos is joined on the detail's month.
bool AvisoReliqPeriodo(PayrollContext& ctx, int32_t periodo, int32_t idCCosto) {
    std::string sql =
        "SELECT d.idDetRel FROM (Reliquidacion as r INNER JOIN DetReliq as d ON r.idReliq = d.idReliq and "
        "r.idEmpresa=d.idEmpresa and r.idEmpl=d.idEmpl)";
    if (idCCosto > 0)
        sql += " INNER JOIN Sueldos as s ON r.idEmpresa=s.idEmpresa And r.idEmpl=s.idEmpl And d.AnoMes=s.AnoMes";
    sql += " WHERE r.idEmpresa=?";
    DbParams p{DbValue(ctx.empresa.idEmpresa)};
    std::string palabra;
    if (periodo < 10000) {
        sql += " And (r.AnoMes BETWEEN ? And ? OR d.AnoMes BETWEEN ? And ?)";
        const DbValue ini(periodo * 100 + 1), fin(periodo * 100 + 12);
        p.insert(p.end(), {ini, fin, ini, fin});
        palabra = "año";
    } else {
        sql += " And (r.AnoMes=? OR d.AnoMes=?)";
        p.insert(p.end(), {DbValue(periodo), DbValue(periodo)});
        palabra = "mes";
    }
    if (idCCosto > 0) {
        sql += " And s.idCCosto=?";
        p.emplace_back(idCCosto);
    }
    bool hay;
    {
        Consulta q(sql, p);
        // Only whether any row exists matters; the query is closed in its block before the notice
        // is shown.
        hay = !q.Eof();
    }
    if (hay)
        Informa({TipoAviso::Informacion, "Hay Reliquidaciones que afectan este " + palabra + ", no se incluyen en este reporte." + kCrLf +
                   "Ver menú Empleados >> Reliquidación"});
    return hay;
}

std::string GetCodMutual(PayrollContext& ctx, int32_t anoMes, int32_t& seguro) {
    const DbParams p{DbValue(anoMes), DbValue(ctx.empresa.idEmpresa)};
    {
        Consulta q("SELECT Seguro FROM AnoMesEmpr WHERE AnoMes = ? AND IdEmpresa = ?", p);
        // A month row that is missing gives seguro 0 as well, and with it "00".
        seguro = q.Eof() ? 0 : q.Lng("Seguro");
    }
    if (seguro == 0) return "00";

    Consulta q("SELECT Mutual.CodPrevired FROM Mutual INNER JOIN AnoMesEmpr ON Mutual.IdMutual = AnoMesEmpr.Seguro "
               "WHERE AnoMesEmpr.AnoMes = ? AND AnoMesEmpr.IdEmpresa = ?",
               p);
    // An empty code means the Mutual row or its Previred code is missing; only the second case
    // warns the clerk.
    if (q.Eof()) return "";
    const std::string cod = TrimBlanks(q.Txt("CodPrevired"));
    // Val reading 0 treats a code of "0", or one that does not start with a number, as not
    // entered.
    if (cod.empty() || Val(cod) == 0) {
        Informa({TipoAviso::Advertencia, std::string("Falta ingresar el código de la mutual según Previred.") + kCrLf +
                   "Menú Mantención >> Mutuales de Seguridad."});
        return "";
    }
    return cod;
}

void AvisoRegenerarLiq(const PayrollContext& ctx, int32_t fecha, const std::string& sufijo, bool bBorrar) {
    const std::string m = FmtMesAno(fecha, 2);
    std::string aviso = "Este cambio afecta a todas las liquidaciones emitidas para " + m +
                        " y debe volver a generarlas." + kCrLf +
                        "Debe usar el botón Generar o Re-Generar para re-generar las liquidaciones.";
    // The paragraph on deleted records is added only when bBorrar is set and a company is open;
    // sufijo follows the month text, e.g. narrowing it to a cost centre.
    if (bBorrar && ctx.empresa.idEmpresa > 0)
        aviso += std::string(kCrLf) + kCrLf +
                 "Al momento de presionar Aceptar en la ventana, se eliminarán del Libro de Remuneraciones los "
                 "registros de " +
                 m + sufijo + ".";
    if (EmprSeparadas)
        aviso += std::string(kCrLf) + kCrLf + "Usted debe ejecutar la re-liquidación en todas las empresas por separado.";
    Informa({TipoAviso::Advertencia, aviso});
}

void ChkFactorMes(int32_t mes, double factor) {
    // Factors from 0 to 2, both included, pass without a word; the check only warns and never
    // stops the caller.
    if (factor >= 0 && factor <= 2) return;
    // The month's name is looked up only for mes 0 to 12, so any other value leaves the name empty
    // instead of reading outside the table.
    const std::string nombre = mes >= 0 && mes <= 12 ? QelEnv.MesNombre[static_cast<size_t>(mes)] : std::string();
    Informa({TipoAviso::Advertencia, "El factor de " + nombre + " está fuera del rango esperado, normalmente está entre 1 y 2." + kCrLf +
               "Verifique antes de continuar."});
}

void ChkSeguroCovid(PayrollContext& ctx, int32_t idEmpl, int32_t anoMes, const std::string& nombre, bool bPagar) {
    if (idEmpl <= 0) return;
    // The insurance exists from June 2021; one year back is as far as a
    // payment matters.
    const int32_t desde = std::max(202106, anoMes - 100);
    int32_t d;
    {
        Consulta q("SELECT Max(AnoMes) as AM FROM Resumen WHERE idEmpresa=? And idEmpl=? And AnoMes >= ? And "
                   "MontoCovid > 0",
                   {DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl), DbValue(desde)});
        d = q.Eof() ? 0 : q.Lng("AM");
    }
    // In yyyymm arithmetic 100 is exactly twelve months: 202306-202206=100. Less than a year is
    // always under 100, even across a year's end (202301-202212=89), so dif<100 means paid within
    // the last twelve months.
    const int32_t dif = anoMes - d;
    // Without paying, only a payment exactly one year back gives a reminder; paying again within
    // the year gives the other warning.
    if (!bPagar && dif == 100)
        Informa({TipoAviso::Informacion, "En " + FmtAnoMes(d, 0) + " se pagó el seguro Covid para " + nombre +
                   ", verifique si corresponde pagarlo nuevamente."});
    else if (bPagar && dif < 100)
        Informa({TipoAviso::Informacion, "En " + FmtAnoMes(d, 0) + " se pagó el seguro Covid para " + nombre +
                   ", este seguro sólo se paga cada 12 meses."});
}

int32_t NoCambiarEmpl(const std::string& id) {
    // An id above 0 means the row is already stored, so its employee cannot be swapped: 0 after
    // the notice, 3 otherwise.
    if (Val(id) > 0) {
        Informa({TipoAviso::Informacion, "No puede cambiar el empleado de un dato ya generado, elimínelo y agregue el nuevo empleado."});
        return 0;
    }
    return 3;
}

bool ChkCopiaRolPrivado(PayrollContext& ctx) {
    // The privileged user always may copy; others are stopped only when the company has active
    // private employees, whose records the copy would miss.
    if (TienePriv(ctx, PrivRolPrivado)) return true;
    const int32_t n = Cuenta("SELECT Count(*) as N FROM Empleados WHERE idEmpresa=? And RolPrivado > 0 And Activo=1",
                             {DbValue(ctx.empresa.idEmpresa)});
    if (n > 0) {
        Informa({TipoAviso::Informacion, "La Copia del Mes Anterior acción sólo debe realizarla un usuario con acceso al Rol Privado, de lo "
               "contrario no se copiarán todos los registros."});
        return false;
    }
    return true;
}

}  // namespace qsr
