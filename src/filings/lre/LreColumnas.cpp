// The column table of the electronic payroll book (see LreColumnas.h).
#include "filings/lre/LreColumnas.h"

#include <string>

#include "common/Numbers.h"
#include "common/QsrError.h"
#include "grid/GridModel.h"

namespace qsr {

namespace {

// A fixed column: its index in the book grid, the directorate's item code and the title written in
// row 0.
struct ItemLre {
    int32_t col;
    int32_t codigo;
    const char* titulo;
};

// The directorate's items, in the order of the book.  The union items
// (RUT of the union and union dues, ten each) are numbered in FillLreCols.
// Titles ending in a blank keep it: the file header then reads
// "Sueldo empresarial (2161)".
constexpr ItemLre kItems[] = {
    {0, 1101, "Rut trabajador"},
    {1, 1102, "Fecha inicio contrato"},
    {2, 1103, "Fecha término de contrato"},
    {3, 1104, "Causal término de contrato"},
    {4, 1105, "Región prestación de servicios"},
    {5, 1106, "Comuna prestación de servicios"},
    {6, 1170, "Tipo impuesto a la renta"},
    {7, 1146, "Técnico extranjero exención cot. previsionales"},
    {8, 1107, "Código tipo de jornada"},
    {9, 1108, "Persona con Discapacidad - Pensionado por Invalidez"},
    {10, 1109, "Pensionado por vejez"},
    {11, 1141, "AFP"},
    {12, 1142, "IPS (ExINP)"},
    {13, 1143, "FONASA - ISAPRE"},
    {14, 1151, "AFC"},
    {15, 1110, "CCAF"},
    {16, 1152, "Org. administrador ley 16.744 {Mutual}"},
    {17, 1111, "Nro cargas familiares legales autorizadas"},
    {18, 1112, "Nro de cargas familiares maternales"},
    {19, 1113, "Nro de cargas familiares invalidez"},
    {20, 1114, "Tramo asignación familiar"},
    // 21 to 30: built in FillLreCols
    {31, 1115, "Nro días trabajados en el mes"},
    {32, 1116, "Nro días de licencia médica en el mes"},
    {33, 1117, "Nro días de vacaciones en el mes"},
    {34, 1118, "Subsidio trabajador joven"},
    {35, 1154, "Puesto Trabajo Pesado"},
    {36, 1155, "APVI"},
    {37, 1157, "APVC"},
    {38, 1131, "Indemnización a todo evento"},
    {39, 1132, "Tasa indemnización a todo evento"},
    {40, 2101, "Sueldo"},
    {41, 2102, "Sobresueldo"},
    {42, 2103, "Comisiones {mensual}"},
    {43, 2104, "Semana corrida {mensual}"},
    {44, 2105, "Participación {mensual}"},
    {45, 2106, "Gratificación {mensual}"},
    {46, 2107, "Recargo 30% día domingo"},
    {47, 2108, "Remun. variable pagada en vacaciones"},
    {48, 2109, "Remun. variable pagada en clausura"},
    {49, 2110, "Aguinaldo"},
    {50, 2111, "Bonos u otras remun. fijas mensuales"},
    {51, 2112, "Tratos {mensual}"},
    {52, 2113, "Bonos u otras remun. variables mensuales o superiores a un mes"},
    {53, 2114, "Ejercicio opción no pactada en contrato"},
    {54, 2115, "Beneficios en especie constitutivos de remun"},
    {55, 2116, "Remuneraciones bimestrales"},
    {56, 2117, "Remuneraciones trimestrales"},
    {57, 2118, "Remuneraciones cuatrimestral"},
    {58, 2119, "Remuneraciones semestrales"},
    {59, 2120, "Remuneraciones anuales"},
    {60, 2121, "Participación anual"},
    {61, 2122, "Gratificación anual"},
    {62, 2123, "Otras remuneraciones superiores a un mes"},
    {63, 2124, "Pago por horas de trabajo sindical"},
    {64, 2161, "Sueldo empresarial "},
    {65, 2201, "Subsidio por incapacidad laboral por licencia médica"},
    {66, 2202, "Beca de estudio"},
    {67, 2203, "Gratificaciones de zona"},
    {68, 2204, "Otros ingresos no constitutivos de renta"},
    {69, 2301, "Colación {mensual}"},
    {70, 2302, "Movilización {mensual}"},
    {71, 2303, "Viáticos {mensual}"},
    {72, 2304, "Asignación de pérdida de caja"},
    {73, 2305, "Asignación de desgaste herramienta"},
    {74, 2311, "Asignación familiar legal"},
    {75, 2306, "Gastos por causa del trabajo {Art 41 CdT} y gastos de representación (Art. 42 Nº1 LIR)"},
    {76, 2307, "Gastos por cambio de residencia {Art 53}"},
    {77, 2308, "Sala cuna {Art 203)"},
    {78, 2309, "Asignación trabajo a distancia o teletrabajo"},
    {79, 2347, "Depósito convenido hasta UF 900"},
    {80, 2310, "Alojamiento por razones de trabajo {Art 17 N°14 LIR)"},
    {81, 2312, "Asignación de traslación {Art. 17 N°15 LIR)"},
    {82, 2313, "Indemnización por feriado legal"},
    {83, 2314, "Indemnización años de servicio"},
    {84, 2315, "Indemnización sustitutiva del aviso previo"},
    {85, 2316, "Indemnización fuero maternal {Art 163 bis)"},
    {86, 2331, "Pago indemnización a todo evento {Art.164)"},
    {87, 2417, "Indemnizaciones voluntarias tributables"},
    {88, 2418, "Indemnizaciones contractuales tributables"},
    {89, 3141, "Cotización obligatoria previsional (AFP o IPS)"},
    {90, 3143, "Cotización obligatoria salud 7%"},
    {91, 3144, "Cotización voluntaria para salud"},
    {92, 3151, "Cotización AFC - trabajador"},
    {93, 3146, "Cotizaciones técnico extranjero para seguridad social fuera de Chile"},
    {94, 3147, "Descuento depósito convenido hasta UF 900 anual"},
    {95, 3155, "Cotización APVi Mod A"},
    {96, 3156, "Cotización APVi Mod B hasta UF50"},
    {97, 3157, "Cotización APVc Mod A"},
    {98, 3158, "Cotización APVc Mod B hasta UF50"},
    {99, 3161, "Impuesto retenido por remuneraciones"},
    {100, 3162, "Impuesto retenido por indemnizaciones"},
    {101, 3163, "Mayor retención de impuestos solicitada por el trabajador"},
    {102, 3164, "Impuesto retenido por reliquidación remun. devengadas otros períodos"},
    {103, 3165, "Diferencia impuesto reliquidación remun. devengadas en este período"},
    {104, 3166, "Retención préstamo clase media 2020 (Ley 21.252) "},
    {105, 3167, "Rebaja zona extrema DL 889 "},
    // 106 to 115: built in FillLreCols
    {116, 3110, "Crédito social CCAF"},
    {117, 3181, "Cuota vivienda o educación {Art. 58}"},
    {118, 3182, "Crédito cooperativas de ahorro {Art 54 Ley Coop.)"},
    {119, 3183, "Otros descuentos autorizados y solicitados por el trabajador"},
    {120, 3154, "Cotización adicional trabajo pesado - trabajador"},
    {121, 3184, "Donaciones culturales y de reconstrucción"},
    {122, 3185, "Otros descuentos {Art 58}"},
    {123, 3186, "Pensiones de alimentos"},
    {124, 3187, "Descuento mujer casada {Art 59)"},
    {125, 3188, "Descuentos por anticipos y préstamos"},
    {126, 4151, "AFC - Aporte empleador"},
    {127, 4152, "Aporte empleador seguro accidentes del trabajo y Ley SANNA {Ley 16.744)"},
    {128, 4131, "Aporte empleador indemnización a todo evento {Art 164)"},
    {129, 4154, "Aporte adicional trabajo pesado - empleador"},
    {130, 4155, "Aporte empleador seguro invalidez y sobrevivencia"},
    {131, 4157, "APVC - Aporte Empleador"},
    {132, 5201, "Total haberes"},
    {133, 5210, "Total haberes imponibles y tributables"},
    {134, 5220, "Total haberes imponibles no tributables"},
    {135, 5230, "Total haberes no imponibles y no tributables"},
    {136, 5240, "Total haberes no imponibles y tributables"},
    {137, 5301, "Total descuentos"},
    {138, 5361, "Total descuentos impuestos a las remuneraciones"},
    {139, 5362, "Total descuentos impuestos por indemnizaciones"},
    {140, 5341, "Total descuentos por cotizaciones del trabajador"},
    {141, 5302, "Total otros descuentos"},
    {142, 5410, "Total aportes empleador"},
    {143, 5501, "Total líquido"},
    {144, 5502, "Total indemnizaciones"},
    {145, 5564, "Total indemnizaciones tributables"},
    {146, 5565, "Total indemnizaciones no tributables"},
};

// Ten consecutive columns each: 21 to 30 take codes 1171 to 1180, and 106 to 115 take 3171 to
// 3180.
constexpr int32_t kColRutSindicato = 21;    // "Rut org sindical 1" to 10
constexpr int32_t kColCuotaSindical = 106;  // "Cuota sindical 1" to 10

}  // namespace

// Fills the columns the table names, then the twenty union columns: n = 3 gives column 23, "Rut
// org sindical 3", code 1173, and column 108, "Cuota sindical 3", code 3173.
void FillLreCols(LreColumnas& cols) {
    for (const ItemLre& it : kItems) cols[static_cast<size_t>(it.col)] = {it.titulo, it.codigo};
    for (int32_t n = 1; n <= 10; ++n) {
        cols[static_cast<size_t>(kColRutSindicato + n - 1)] = {"Rut org sindical " + std::to_string(n), 1170 + n};
        cols[static_cast<size_t>(kColCuotaSindical + n - 1)] = {"Cuota sindical " + std::to_string(n), 3170 + n};
    }
}

// For each entry of kLreCodigosMalos, sets its column's code to malo when on and to normal when
// off; titles stay, and the grid's code row changes only through SetLreCodigosMalosGrid.
void SetLreCodigosMalos(LreColumnas& cols, bool on) {
    for (const LreCodigoMalo& m : kLreCodigosMalos) cols[static_cast<size_t>(m.col)].codigo = on ? m.malo : m.normal;
}

// Cuts the title at its first " {" unless the title starts with it, so "Semana corrida {mensual}"
// reads "Semana corrida"; a "{" without a blank before it, or a "(", stays, and every "/" becomes
// "-".
std::string CleanLreTitle(const std::string& titulo) {
    std::string t = titulo;
    const auto llave = t.find(" {");
    if (llave != std::string::npos && llave > 0) t.resize(llave);
    for (char& c : t)
        if (c == '/') c = '-';
    std::string out;
    out.reserve(t.size());
    // A blank followed by another drops the second: two blanks become one, but a run of three
    // keeps two, since the scan steps past only one.
    for (size_t i = 0; i < t.size(); ++i) {
        out += t[i];
        if (t[i] == ' ' && i + 1 < t.size() && t[i + 1] == ' ') ++i;
    }
    return out;
}

// Row 0 gets the titles and row 1 the codes, column 0 is fixed and every header left-centred; Rows
// is raised one past kLreFilaDatos while the fixed rows are set, then cut back, leaving no data
// rows.
void InitLreGrid(GridModel& grid, const LreColumnas& cols) {
    grid.SetRedraw(false);
    grid.SetCols(kLreNumCols);
    grid.SetRows(kLreFilaDatos + 1);
    grid.SetFixedRows(kLreFilaDatos);
    grid.SetFixedCols(1);
    grid.SetRows(kLreFilaDatos);
    for (int32_t c = 0; c < kLreNumCols; ++c) {
        const LreCol& col = cols[static_cast<size_t>(c)];
        grid.SetFixedAlignment(c, kAlignLeftCenter);
        grid.SetTextMatrix(0, c, col.titulo);
        grid.SetTextMatrix(1, c, std::to_string(col.codigo));
    }
    grid.SetRedraw(true);
}

// Writes the current codes of the columns kLreCodigosMalos lists into the code row, so that
// LeeCodigosLre, the file header and FindLreCol see them.
void SetLreCodigosMalosGrid(GridModel& grid, const LreColumnas& cols) {
    for (const LreCodigoMalo& m : kLreCodigosMalos)
        grid.SetTextMatrix(1, m.col, std::to_string(cols[static_cast<size_t>(m.col)].codigo));
}

// Row 1 is where a run's codes come from; a grid with another column count, or fewer rows than
// kLreFilaDatos, throws kErrInternal.
CodigosLre LeeCodigosLre(const GridModel& grid) {
    if (grid.Cols() != kLreNumCols || grid.Rows() < kLreFilaDatos)
        throw QsrError(kErrInternal, "La grilla del LRE no tiene sus columnas.");
    CodigosLre codigos{};
    for (int32_t c = 0; c < kLreNumCols; ++c) {
        const double v = Val(grid.TextMatrix(1, c));
        // A code below 0, or at 1e9 and beyond, is read as 0.
        codigos[static_cast<size_t>(c)] = v >= 0 && v < 1e9 ? static_cast<int32_t>(v) : 0;
    }
    return codigos;
}

// Searches left to right from desde (a negative desde starts at 0) and returns the first column
// holding codigo; a miss returns 0, the RUT column's index, so with the table's codes 2161 found
// from 0 gives 64 but from 65 gives 0.
int32_t FindLreCol(const CodigosLre& codigos, int32_t codigo, int32_t desde) {
    for (int32_t c = desde < 0 ? 0 : desde; c < kLreNumCols; ++c)
        if (codigos[static_cast<size_t>(c)] == codigo) return c;
    return 0;
}

// Reads and parses the whole code row again on every call, so it can throw just as LeeCodigosLre
// does.
int32_t FindLreCol(const GridModel& grid, int32_t codigo, int32_t desde) {
    return FindLreCol(LeeCodigosLre(grid), codigo, desde);
}

}  // namespace qsr
