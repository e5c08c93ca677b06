// The month's income-tax brackets (see ImpuestosMes.h).
#include "params/ImpuestosMes.h"

#include "payroll/SqlLiq.h"

namespace qsr {

std::vector<TramoImpuestoMes> LeeImpuestosMes(int32_t anoMes) {
    std::vector<TramoImpuestoMes> v;
    // Rows come back sorted by Desde, so the lowest bracket comes first. A month with no stored
    // brackets yields an empty vector.
    for (Consulta q("SELECT idImp, Desde, Hasta, Factor, Rebajar FROM Impuestos WHERE AnoMes=? ORDER BY Desde",
                    {DbValue(anoMes)});
         !q.Eof(); q.MoveNext())
        v.push_back({q.Lng("idImp"), q.Dbl("Desde"), q.Dbl("Hasta"), q.Dbl("Factor"), q.Dbl("Rebajar")});
    return v;
}

// A plain year-month comparison: 201212 gives two decimals and 201301 gives three.
std::string FormatoFactorImpuesto(int32_t anoMes) { return anoMes >= 201301 ? "#,##0.000" : "#,##0.00"; }

}  // namespace qsr
