// The month's official indicator values (table UF of the common database,
// one row per month keyed by its last day): reading a year, the 20 % rule
// against the latest earlier month, the taxable caps in pesos, what may be
// fetched and from where, and the save of the changed months in one
// transaction with its consequences (tax brackets rebuilt, family-allowance
// brackets fetched again, stored results removed or the month named).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "params/MesParametros.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

struct PayrollContext;
class FuenteValoresLegales;

// The values whose change reaches the month's payslips.
enum class CampoUF { UF, UTM, IMM, IMM18 };
// The column of table UF.
const char* ColumnaUF(CampoUF campo);

// A month's stored values; a NULL column is empty.
struct ValoresMes {
    bool guardado = false;
    std::optional<double> uf, utm, imm, imm18, factor;
};
// Months 1 to 12 of the year (entry 0 unused).  A stored row whose LastDia
// is not the last day of its month belongs to no month and is left out.
// With cargadas, the year's rows as stored are kept first, for the save's
// check.
std::array<ValoresMes, 13> LeeValoresAno(int32_t ano, FilasCargadas* cargadas = nullptr);

// The month's last day as a day number (the row's key).
int32_t UltimoDiaMes(int32_t ano, int32_t mes);

// The stored value of the latest earlier month with a positive value of the
// field (not necessarily the month before); 0 when none.
double ValorAnteriorUF(int32_t anoMes, CampoUF campo);
// True when the value moves strictly more than 20 % from that value (none:
// false); anterior receives it.
bool VariaMasDe20(int32_t anoMes, CampoUF campo, double valor, double& anterior);

// The month's pension and unemployment-insurance taxable caps in pesos at
// the UF given (the caps in UF of the built-in period tables).
double TopeAfpPesos(int32_t anoMes, double uf);
double TopeAfcPesos(int32_t anoMes, double uf);

// ---- fetching ----
enum class PermisoObtener {
    Si,
    SinPrivilegio,  // another month than the working month, without privilege 0x200: nothing happens
    MesNoTerminado, // today + 30 days is before the month's 10th: the clerk is told
};
// Whether the month's values may be fetched on the day hoy.
PermisoObtener PuedeObtenerMes(const PayrollContext& ctx, int32_t ano, int32_t mes, int32_t hoy);

struct ValoresObtenidos {
    double utm = 0;  // not above 0: none obtained
    double uf = 0;   // the UF of the month's last day
    bool rentas = false;
    int32_t imm = 0;
    int32_t imm18 = 0;
    // What could not be obtained and why, as one message; empty when all
    // three were obtained.
    std::string noObtenidos;
};
// The UTM (parameter service, else the tax authority's page of the year),
// the UF (the same two) and the minimum incomes (Previred) of the month.
// The readers keep their own messages: what failed is said once, in
// noObtenidos.
ValoresObtenidos ObtieneValoresMes(FuenteValoresLegales& fuente, int32_t ano, int32_t mes);

// The update factors of the year from the tax authority's page: entries 1
// to 12 that the page gave (a December it lacks is 1 when November is
// there).  codigo is the reader's result.
struct FactoresObtenidos {
    int16_t codigo = 0;
    std::array<std::optional<double>, 13> factor;
};
FactoresObtenidos ObtieneFactoresAno(FuenteValoresLegales& fuente, int32_t ano);

// ---- saving ----
struct FilaValoresMes {
    int32_t anoMes = 0;
    int32_t lastDia = 0;
    char estado = 0;        // 'I' new row, 'U' stored row; 0 untouched
    bool cambiado = false;  // UF, UTM, IMM or IMM18 changed
    std::string dia;        // the row's day text ("31 Mayo"), for the messages
    double uf = 0, utm = 0, imm = 0, imm18 = 0, factor = 0;
};

// The update factor's magnitude may not pass 3 (typically it is near 1).
inline constexpr double kMaxFactorAct = 3;

// Checks every marked row before anything is written: "Factor inválido
// para <day>" (shown) at the first factor above 3 in magnitude.
FallaFila ValidaValoresMes(const std::vector<FilaValoresMes>& filas);

// Writes the marked rows and, for the months whose UF, UTM or minimum
// incomes changed, rebuilds their tax brackets, replaces their
// family-allowance brackets (fetched before, LeeTramosAFObtenidos, with its
// question) and (in a shared database, after the clerk's Yes) removes every
// result of the month, all in one transaction; then says where the brackets
// came from and, with separate company files, names the months to compute
// again.  Nothing is written when a row fails the check; a failure writes
// nothing and says why in error.
// With cargadas, a stored month another user changed or deleted since, or
// a new month another user stored since, throws FilaCambiada inside the
// transaction: nothing is written.
GrabacionTabla GrabaValoresMes(PayrollContext& ctx, const std::vector<FilaValoresMes>& filas,
                               FilasCargadas* cargadas = nullptr);

}  // namespace qsr
