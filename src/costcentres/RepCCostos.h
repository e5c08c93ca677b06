// The two cost-centre reports, without a window: the month's stored payslip
// amounts shared out over the centres of a level by each employee's shares
// (read with one bound query and the month-result reader, distributed here,
// no working tables), and the list of the month's shares by employee.
// Both leave the private roll out for a user without its right.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

struct PayrollContext;

// One centre of the chosen level; amounts before rounding.
struct FilaRepCCosto {
    int32_t idCCosto = 0;
    std::string descripcion;
    double sueldoBase = 0;
    double variable = 0;
    double haberes = 0;
    double liquido = 0;
    double ctoEmpr = 0;
    double Descuentos() const { return haberes - liquido; }
    double TotalEmpresa() const { return haberes + ctoEmpr; }
};

// The centres of level nivel with any share in anoMes of an employee who
// has a stored result that month, by description; idCCosto > 0 keeps that
// centre only.
std::vector<FilaRepCCosto> GeneraRepCCostos(const PayrollContext& ctx, int32_t anoMes, int16_t nivel,
                                            int32_t idCCosto = 0);

// The six shown columns of a row, rounded to whole units as shown.
std::vector<double> MontosRepCCosto(const FilaRepCCosto& f);
// The totals line: the sums of the shown (rounded) values.
std::vector<double> TotalesRepCCosto(const std::vector<FilaRepCCosto>& filas);

// One share of the list of employees by cost centre.
struct FilaEmplCCosto {
    int32_t rut = 0;
    std::string nombre;
    std::string ccosto;
    double porcentaje = 0;
};
std::vector<FilaEmplCCosto> LeeEmplCCostos(const PayrollContext& ctx, int32_t anoMes);

}  // namespace qsr
