// Month indicators (UF, UTM, minimum income) and the LRE item code tables.
#include "payroll/Indicadores.h"

#include <string>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

// One query of the UF table for the shifted month; false without a row.
bool LeeUF(int32_t anoMes, int32_t corrimiento, const std::string& columnas, Consulta& q) {
    // With corrimiento 0 the month is queried as given, without calling AnoMesAdd; otherwise the
    // shifted month is used, so anoMes 202401 with corrimiento -1 reads the month before it.
    const int32_t mes = corrimiento != 0 ? AnoMesAdd(anoMes, corrimiento) : anoMes;
    // Only the columns the caller needs are selected, and the whole-number month goes straight
    // into the statement text.
    q.Abre("SELECT " + columnas + " FROM UF WHERE AnoMes=" + std::to_string(mes));
    // On true, q stays open on the month's row for the caller to read; the caller owns q, so the
    // row outlives this call.
    return !q.Eof();
}

}  // namespace

// The Consulta lives in the caller so that q.Dbl can read the row after LeeUF returns; -1 marks a
// month without a row.
double GetValorUF(int32_t anoMes, int32_t corrimiento) {
    Consulta q;
    return LeeUF(anoMes, corrimiento, "ValorUF", q) ? q.Dbl("ValorUF") : -1;
}

double GetValorUTM(int32_t anoMes, int32_t corrimiento) {
    Consulta q;
    return LeeUF(anoMes, corrimiento, "ValorUTM", q) ? q.Dbl("ValorUTM") : -1;
}

// Both IMM columns are read in one query, and the flag picks one; the stored double becomes whole
// pesos through CLngVb.
int32_t GetIMM(int32_t anoMes, int32_t corrimiento, bool imm18) {
    Consulta q;
    if (!LeeUF(anoMes, corrimiento, "IMM, IMM18", q)) return -1;
    return CLngVb(q.Dbl(imm18 ? "IMM18" : "IMM"));
}

// Entry 0 stands for "no item", so an index of 0 from IdxHaberLRE means none or unknown; entries
// are ordered by name, not by code.
const std::array<ItemLRE, 47> LreHaberes = {{
    {0, ""},
    {2110, "Aguinaldo"},
    {2310, "Alojamiento por razones de trabajo"},
    {2305, "Asignación de desgaste herramienta"},
    {2304, "Asignación de pérdida de caja"},
    {2312, "Asignación de traslación"},
    {2309, "Asignación trabajo a distancia o teletrabajo"},
    {2202, "Beca de estudio"},
    {2115, "Beneficios en especie constitutivos de remun"},
    {2111, "Bonos u otras remun. Fijas mensuales "},
    {2113, "Bonos u otras remun. variables mensuales "},
    {2301, "Colación"},
    {2103, "Comisiones"},
    {2347, "Depósito convenido hasta UF 900"},
    {2114, "Ejercicio opción no pactada en contrato"},
    {2307, "Gastos por cambio de residencia"},
    {2306, "Gastos por causa del trabajo"},
    {2203, "Gratificaciones de zona"},
    {2122, "Gratificación anual"},
    {2106, "Gratificación"},
    {2418, "Indemnizaciones contractuales tributables"},
    {2417, "Indemnizaciones voluntarias tributables"},
    {2314, "Indemnización años de servicio"},
    {2316, "Indemnización fuero maternal"},
    {2313, "Indemnización por feriado legal"},
    {2315, "Indemnización sustitutiva del aviso previo"},
    {2302, "Movilización"},
    {2123, "Otras remuneraciones superiores a un mes"},
    {2204, "Otros ingresos no constitutivos de renta"},
    {2331, "Pago indemnización a todo evento"},
    {2124, "Pago por horas de trabajo sindical"},
    {2121, "Participación anual"},
    {2105, "Participación"},
    {2107, "Recargo 30% día domingo"},
    {2109, "Remun. Variable pagada en clausura"},
    {2108, "Remun. Variable pagada en vacaciones"},
    {2120, "Remuneraciones anuales"},
    {2116, "Remuneraciones bimestrales"},
    {2118, "Remuneraciones cuatrimestral"},
    {2119, "Remuneraciones semestrales"},
    {2117, "Remuneraciones trimestrales"},
    {2308, "Sala cuna"},
    {2104, "Semana Corrida"},
    {2102, "Sobresueldo"},
    {2201, "Subsidio por incapacidad laboral por licencia médica"},
    {2112, "Tratos"},
    {2303, "Viáticos"},
}};

// The same layout as LreHaberes: entry 0 is empty, and entries are ordered by name, so lookups
// scan.
const std::array<ItemLRE, 22> LreDescuentos = {{
    {0, ""},
    {3182, "Crédito cooperativa de ahorro"},
    {3110, "Crédito Social CCAF"},
    {3171, "Cuota Sindicato 1"},
    {3172, "Cuota Sindicato 2"},
    {3173, "Cuota Sindicato 3"},
    {3174, "Cuota Sindicato 4"},
    {3175, "Cuota Sindicato 5"},
    {3176, "Cuota Sindicato 6"},
    {3177, "Cuota Sindicato 7"},
    {3178, "Cuota Sindicato 8"},
    {3179, "Cuota Sindicato 9"},
    {3180, "Cuota Sindicato 10"},
    {3181, "Cuota vivienda o Educación"},
    {3147, "Descuento depósito convenido hasta UF 900 anual"},
    {3187, "Descuento mujer casada"},
    {3188, "Descuento por anticipos y préstamos"},
    {3184, "Donaciones culturales y de recontrucción"},
    {3163, "Mayor Retención Solicitada"},
    {3183, "Otros descuentos autoriz. y solic por Trab."},
    {3185, "Otros descuentos"},
    {3186, "Pensión de alimentos"},
}};

// A linear scan is needed because the table is not sorted by code; an unknown code gives 0, the
// same as the empty entry.
int32_t IdxHaberLRE(int32_t codigo) {
    if (codigo <= 0) return 0;
    for (size_t i = 0; i < LreHaberes.size(); ++i)
        if (LreHaberes[i].CodLRE == codigo) return static_cast<int32_t>(i);
    return 0;
}

// Works like IdxHaberLRE over LreDescuentos; for example, 3185 gives its position, and 9999 gives
// 0.
int32_t IdxDescLRE(int32_t codigo) {
    if (codigo <= 0) return 0;
    for (size_t i = 0; i < LreDescuentos.size(); ++i)
        if (LreDescuentos[i].CodLRE == codigo) return static_cast<int32_t>(i);
    return 0;
}

// A code of 0 or less means no item, so 0 comes back without any message.
int32_t TBonoLRE(int32_t codigo) {
    if (codigo <= 0) return 0;
    // The item family (first two digits) tells how the labour directorate
    // treats the earning: 21 taxable and contributory, 22 contributory only,
    // 23 neither, 24 taxable only.
    switch (codigo / 100) {
        case 21: return 1;
        case 22: return 4;
        case 23: return 2;
        case 24: return 3;
        default:
            // A code from any other family, such as a deduction code 3185 (family 31), raises a
            // warning and gets class 0.
            Informa({TipoAviso::Advertencia, "TBonoLRE: Revisar CodLRE=" + std::to_string(codigo)});
            return 0;
    }
}

}  // namespace qsr
