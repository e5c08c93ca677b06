// The built-in legal period tables and their lookups.
#include "payroll/TablasLegales.h"

#include <string>

#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/VbFormat.h"
#include "payroll/Indicadores.h"
#include "payroll/PayrollContext.h"

namespace qsr {
namespace {

struct TopePeriodo {
    int32_t desde;  // first month the cap applies to
    double uf;
};

// Pension (and health) taxable cap, UF.  Each row holds from its month until
// the next row; the last row holds for every later month.  The cap is
// readjusted by the Superintendencia de Pensiones each January from the
// yearly change of real wages; 2022 and 2023 kept the 2021 cap.
constexpr TopePeriodo kTopesAFP[] = {
    {190001, 60.0}, {201001, 64.7}, {201101, 66.0}, {201201, 67.4},
    {201301, 70.3}, {201401, 72.3}, {201501, 73.3}, {201601, 74.3},
    {201701, 75.7}, {201801, 78.3}, {201901, 79.3}, {201902, 79.2},
    {202001, 80.2}, {202101, 81.7}, {202102, 81.6},
    {202401, 84.3}, {202501, 87.8}, {202601, 90.0},
};

// Unemployment-insurance taxable cap, UF; same rule as above.
constexpr TopePeriodo kTopesAFC[] = {
    {190001, 90.0}, {201001, 97.1}, {201101, 99.0}, {201201, 101.1},
    {201301, 105.4}, {201401, 108.5}, {201501, 109.8}, {201601, 111.4},
    {201701, 113.5}, {201801, 117.5}, {201901, 119.0}, {201902, 118.9},
    {202001, 120.3}, {202002, 120.4}, {202101, 122.7}, {202102, 122.6},
    {202401, 126.6}, {202501, 131.9}, {202601, 135.2},
};

// Old-regime funds keep a fixed cap.
constexpr double kTopeRegimen1 = 60.0;

template <size_t N>
bool BuscaTope(const TopePeriodo (&tabla)[N], int32_t anoMes, double& uf) {
    for (size_t i = N; i-- > 0;) {
        if (tabla[i].desde <= anoMes) {
            uf = tabla[i].uf;
            return true;
        }
    }
    return false;
}

// The income-tax tables (second category, monthly), in UTM.  Brackets 1 to 6
// are shared by the versions from 2013 on.
constexpr TramoImpto kImptoA[] = {
    {0, 13.5, 0, 0},         {13.5, 30, 0.05, 0.675},  {30, 50, 0.1, 2.175},
    {50, 70, 0.15, 4.675},   {70, 90, 0.25, 11.675},   {90, 120, 0.32, 17.975},
    {120, 150, 0.37, 23.975}, {150, 100000, 0.4, 28.475},
};
constexpr TramoImpto kImptoB[] = {
    {0, 13.5, 0, 0},         {13.5, 30, 0.04, 0.54},   {30, 50, 0.08, 1.74},
    {50, 70, 0.135, 4.49},   {70, 90, 0.23, 11.14},    {90, 120, 0.304, 17.8},
    {120, 150, 0.355, 23.92}, {150, 100000, 0.4, 30.67},
};
constexpr TramoImpto kImptoC[] = {
    {0, 13.5, 0, 0},         {13.5, 30, 0.04, 0.54},   {30, 50, 0.08, 1.74},
    {50, 70, 0.135, 4.49},   {70, 90, 0.23, 11.14},    {90, 120, 0.304, 17.8},
    {120, 100000, 0.35, 23.32},
};
constexpr TramoImpto kImptoD[] = {
    {0, 13.5, 0, 0},         {13.5, 30, 0.04, 0.54},   {30, 50, 0.08, 1.74},
    {50, 70, 0.135, 4.49},   {70, 90, 0.23, 11.14},    {90, 120, 0.304, 17.8},
    {120, 310, 0.35, 23.32}, {310, 100000, 0.4, 38.82},
};

template <size_t N>
int CopiaTabla(const TramoImpto (&src)[N], TablaTramosImpto& dst) {
    for (size_t i = 0; i < N; ++i) dst[i + 1] = src[i];
    dst[N + 1] = TramoImpto{0, -1, 0, 0};
    return static_cast<int>(N);
}

}  // namespace

double TopeImpAFP(int32_t anoMes, int32_t regimen) {
    if (regimen == 1) return kTopeRegimen1;
    double uf = 0;
    if (BuscaTope(kTopesAFP, anoMes, uf)) return uf;
    WriteLog("TopeImpAFP: falta tope para " + std::to_string(anoMes));
    return 0;
}

double TopeImpAFC(int32_t anoMes) {
    double uf = 0;
    if (BuscaTope(kTopesAFC, anoMes, uf)) return uf;
    WriteLog("TopeImpAFC: falta tope para " + std::to_string(anoMes));
    return 0;
}

double TopeAFP10(int32_t anoMes) {
    return Redondea(TopeImpAFP(anoMes, 0) * 0.1, 2);
}

int32_t TopeSalud7(PayrollContext& ctx, int32_t anoMes) {
    if (ctx.topeSalud7Mes != 0 && anoMes == ctx.topeSalud7Mes) return ctx.topeSalud7Valor;
    const double uf = GetValorUF(anoMes, 0);
    if (uf <= 0) return 0;  // no UF for the month: no cap rather than a negative one
    const int32_t valor = CLngVb(TopeImpAFP(anoMes, 0) * uf * 0.07);
    ctx.topeSalud7Mes = anoMes;
    ctx.topeSalud7Valor = valor;
    return valor;
}

int TablaImpuesto(TablaTramosImpto& tabla, int32_t anoMes) {
    if (anoMes <= 201212) return CopiaTabla(kImptoA, tabla);
    if (anoMes <= 201612) return CopiaTabla(kImptoB, tabla);
    if (anoMes <= 201912) return CopiaTabla(kImptoC, tabla);
    return CopiaTabla(kImptoD, tabla);
}

int32_t JornadaMaxima(int32_t anoMes) {
    if (anoMes >= 202805) return 40;
    if (anoMes >= 202605) return 42;
    if (anoMes >= 202405) return 44;
    return 45;
}

bool JornadaParcial(double horasSem, int32_t anoMes) {
    // Compared in thirds, so that 30 of 45 is exactly the line.
    return horasSem * 3 <= 2.0 * JornadaMaxima(anoMes);
}

std::string LineaJornadaParcial(int32_t anoMes) {
    const int32_t centesimas = 2 * JornadaMaxima(anoMes) * 100 / 3;
    return Format(centesimas / 100.0, "");
}

double TasaSanna(int32_t anoMes) {
    if (anoMes >= 202001) return 0.0003;
    if (anoMes >= 201901) return 0.0002;
    if (anoMes >= 201801) return 0.00015;
    return 0;
}

double PorcCCAF(int32_t anoMes) {
    if (anoMes < 202012) return 0.006;
    if (anoMes < 202202) return 0.031;
    return 0.0645;
}

void AvisoTasaSIS(PayrollContext& ctx, int32_t anoMes, double tasaSIS) {
    if (ctx.avisosTasaSIS >= 5) return;
    if (Redondea(tasaSIS, 4) != 0.023 && anoMes >= 202101 && anoMes <= 202103) {
        ++ctx.avisosTasaSIS;
        Informa({TipoAviso::Advertencia, "Atención\r\nDesde enero 2021 la tasa del Seguro de Invalidez y Sobrevivencia cambió de "
               "1.99% a 2.3%, corrija esto en el menú Mantención >> Tasas Cotización AFP y SIS."});
    }
}

}  // namespace qsr
