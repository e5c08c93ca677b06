// The cost-centre reports (see RepCCostos.h).
#include "costcentres/RepCCostos.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "common/TextFold.h"
#include "common/Texto.h"
#include "costcentres/ModCCostosAdv.h"
#include "db/DbSession.h"
#include "db/Recordset.h"
#include "db/SqlBuilders.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/ResumenMes.h"

namespace qsr {

namespace {

// std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
double Redondea(double v) { return std::round(v); }

// Ties one employee's summed share under a centre to that centre's report row.
struct Parte {
    size_t fila;
    double fraccion;  // the employee's percentages under the centre / 100
};

}  // namespace

std::vector<FilaRepCCosto> GeneraRepCCostos(const PayrollContext& ctx, int32_t anoMes, int16_t nivel,
                                            int32_t idCCosto) {
    std::vector<FilaRepCCosto> filas;
    // A level below 1 has no centres and gives an empty report without a query.
    if (nivel < 1) return filas;
    // A centre of level nivel is matched by the first 2*nivel characters of the codes: at level 2
    // a leaf whose code begins with the centre's first 4 characters falls under it.
    const int32_t largo = 2 * nivel;
    const int16_t d = SessionDialect();
    // Each share joined to the centre of the level whose code begins its leaf's.
    std::string sql =
        "SELECT e.IdEmpl, cc.IdCCostoAdv, cc.Descripcion, Sum(e.Porcentaje) AS TotPje"
        " FROM (EmplCCostosAdv e INNER JOIN CCostosAdv h ON e.IdCCostoAdv = h.IdCCostoAdv And e.IdEmpresa = "
        "h.IdEmpresa)"
        " INNER JOIN CCostosAdv cc ON cc.IdEmpresa = h.IdEmpresa AND cc.Nivel = ? AND " +
        SqlLeft("cc.Codigo", largo, d) + " = " + SqlLeft("h.Codigo", largo, d) +
        " WHERE e.IdEmpresa=? AND e.AnoMes=?";
    // The bound values follow the placeholders: level, company, month, then the centre when one is
    // chosen.
    DbParams p{DbValue(nivel), DbValue(ctx.empresa.idEmpresa), DbValue(anoMes)};
    if (idCCosto > 0) {
        sql += " AND cc.IdCCostoAdv=?";
        p.emplace_back(idCCosto);
    }
    // Grouping adds up an employee's leaves under the same centre: leaves at 30 and 20 give TotPje
    // 50 and a fraction of 0.5.
    sql += " GROUP BY e.IdEmpl, cc.IdCCostoAdv, cc.Descripcion";
    RecordsetPtr rs = OpenRs(DbSession.Db, sql, p, true);
    if (!rs) return filas;

    // A centre's row is made the first time it is read; usada runs in step with filas and marks
    // rows that received an amount.
    std::unordered_map<int32_t, size_t> filaDe;               // centre -> row
    std::unordered_map<int32_t, std::vector<Parte>> partes;  // employee -> his parts
    std::vector<bool> usada;
    for (; !rs->Eof(); rs->MoveNext()) {
        const int32_t idCC = rs->Value("IdCCostoAdv").Lng();
        auto it = filaDe.find(idCC);
        if (it == filaDe.end()) {
            FilaRepCCosto f;
            f.idCCosto = idCC;
            f.descripcion = TrimBlanks(rs->Value("Descripcion").Str());
            it = filaDe.emplace(idCC, filas.size()).first;
            filas.push_back(std::move(f));
            usada.push_back(false);
        }
        // An employee's list gets one part per centre he has a share under.
        partes[rs->Value("IdEmpl").Lng()].push_back({it->second, rs->Value("TotPje").Dbl() / 100.0});
    }
    rs->Close();

    // The reader leaves out what this user may not see.
    for (const ResumenMes& r : LeeResumenes(ctx, DbSession.Db, anoMes)) {
        auto it = partes.find(r.idEmpl);
        if (it == partes.end()) continue;
        const double base = r.SueldoBase;
        const double haberes = r.TotalHaberes;
        const double liquido = r.Liquido;
        const double cto = static_cast<double>(r.SegCesEmpl) + r.APVCEmpr + r.CotSISEmpr + r.SegAcc;
        // Worked through: haberes 1000, base 800, ValNoTrab 100, DescAtraso 0, TotNoTribut 50 give
        // 1000 - 700 - 50 = 250.
        const double variable = haberes - (base - r.ValNoTrab - r.DescAtraso) - r.TotNoTribut;
        // Each amount is split by the fractions, so shares of 60 and 40 put 60% and 40% of it in
        // two centres; shares that total other than 100 spread more or less than the whole amount.
        for (const Parte& pt : it->second) {
            FilaRepCCosto& f = filas[pt.fila];
            f.sueldoBase += base * pt.fraccion;
            f.haberes += haberes * pt.fraccion;
            f.liquido += liquido * pt.fraccion;
            f.ctoEmpr += cto * pt.fraccion;
            f.variable += variable * pt.fraccion;
            usada[pt.fila] = true;
        }
    }
    // A centre whose employees have no result this month has no row.
    std::vector<FilaRepCCosto> out;
    for (size_t i = 0; i < filas.size(); ++i) {
        if (usada[i]) out.push_back(std::move(filas[i]));
    }
    // The sort is stable, so centres with equal descriptions stay in the order first read.
    std::stable_sort(out.begin(), out.end(), [](const FilaRepCCosto& a, const FilaRepCCosto& b) {
        return CompareEs(a.descripcion, b.descripcion) < 0;
    });
    return out;
}

// Descuentos and TotalEmpresa are worked out before rounding: haberes 10.6 and liquido 5.4 show 5
// as discounts, not 11 - 5 = 6.
std::vector<double> MontosRepCCosto(const FilaRepCCosto& f) {
    return {Redondea(f.sueldoBase), Redondea(f.variable), Redondea(f.haberes),
            Redondea(f.Descuentos()), Redondea(f.liquido), Redondea(f.TotalEmpresa())};
}

// Totals add the rounded values, so they match the sum of the shown column; an empty list gives
// six zeros.
std::vector<double> TotalesRepCCosto(const std::vector<FilaRepCCosto>& filas) {
    std::vector<double> t(6, 0.0);
    for (const FilaRepCCosto& f : filas) {
        const std::vector<double> m = MontosRepCCosto(f);
        for (size_t i = 0; i < t.size(); ++i) t[i] += m[i];
    }
    return t;
}

std::vector<FilaEmplCCosto> LeeEmplCCostos(const PayrollContext& ctx, int32_t anoMes) {
    std::string sql = "SELECT Empleados.RUT, " + SqlNombreEmpl(true, "Empleados", false) +
                      ", CCostosAdv.Descripcion, EmplCCostosAdv.Porcentaje"
                      " FROM (Empleados INNER JOIN EmplCCostosAdv ON Empleados.IdEmpresa = EmplCCostosAdv.IdEmpresa and "
                      "Empleados.idEmpl = EmplCCostosAdv.IdEmpl)"
                      " INNER JOIN CCostosAdv ON EmplCCostosAdv.IdEmpresa = CCostosAdv.IdEmpresa And "
                      "EmplCCostosAdv.IdCCostoAdv = CCostosAdv.IdCCostoAdv"
                      " WHERE Empleados.idEmpresa=? AND EmplCCostosAdv.AnoMes=?";
    const std::string rol = FiltroRolPrivado(ctx, true);
    sql += rol;
    // Shares come out by employee name, then RUT for equal names, then centre description.
    sql += " ORDER BY " + SqlNombreEmpl(false, "Empleados", false) + ",RUT, CCostosAdv.Descripcion";
    std::vector<FilaEmplCCosto> filas;
    RecordsetPtr rs = OpenRs(DbSession.Db, sql, {DbValue(ctx.empresa.idEmpresa), DbValue(anoMes)}, true);
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        FilaEmplCCosto f;
        f.rut = NumeroRutTexto(rs->Value("RUT").Str());
        f.nombre = ProperCase(TrimBlanks(rs->Value("Nombre").Str()));
        f.ccosto = TrimBlanks(rs->Value("Descripcion").Str());
        // The percentage is narrowed to float, the precision the shares are stored and checked
        // with.
        f.porcentaje = static_cast<float>(rs->Value("Porcentaje").Dbl());
        filas.push_back(std::move(f));
    }
    return filas;
}

}  // namespace qsr
