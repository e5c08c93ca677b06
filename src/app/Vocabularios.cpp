// The fixed vocabularies as data (see Vocabularios.h).
#include "app/Vocabularios.h"

namespace qsr {

// Each list is indexed by the stored code, so entry 0 is the empty text that code 0 shows. The
// blanks around " $ " are part of the text that is shown.
const std::array<std::string_view, 5> TiposValor = {"", "Porcentaje", " $ ", "U.F.", "% SB"};
// Codes 2 and 3 hold the empty text, so only 1, 4, 5 and 6 name a kind of day not worked, and any
// code from 0 to 6 can be looked up safely.
const std::array<std::string_view, 7> TiposPermiso = {
    "", "Vacaciones", "", "", "Permiso sin sueldo", "Permiso con sueldo", "Ausencia sin permiso"};
// Unlike most lists here, index 0 is a real kind ("Créd. Pers."), so code 0 names a deduction and
// not an empty choice.
const std::array<std::string_view, 5> TiposCredCaja = {"Créd. Pers.", "Dental", "Leasing", "Seg. Vida", "Otros"};
// Shares its indexes with LetrasTramoAF: bracket 2 is "Segundo Tramo (B)" here and "B" there.
const std::array<std::string_view, 5> NombresTramoAF = {"", "Primer Tramo (A)", "Segundo Tramo (B)",
                                                        "Tercer Tramo (C)", "Cuarto Tramo (D)"};
const std::array<std::string_view, 5> LetrasTramoAF = {"", "A", "B", "C", "D"};
// Largest first, so a walk from the start breaks an amount into the fewest notes and coins. 20000
// still fits in int16_t, whose limit is 32767.
const std::array<int16_t, 11> Denominaciones = {20000, 10000, 5000, 2000, 1000, 500, 100, 50, 10, 5, 1};
const std::array<std::string_view, 3> PeriodosPago = {"", "Mensual", "Diario"};
// The plural of PeriodosPago at the same index: 1 "Mensual" and "Mensuales".
const std::array<std::string_view, 3> PeriodosPagoPl = {"", "Mensuales", "Diarios"};
// There is no empty entry, so code 0 is "Fijo".
const std::array<std::string_view, 3> TiposContrato = {"Fijo", "Indefinido", "Por Proyecto"};
// Code 2 is the empty text.
const std::array<std::string_view, 3> Sexos = {"M", "F", ""};
const std::array<std::string_view, 3> TiposApv = {"", "Directo", "Indirecto"};
const std::array<std::string_view, 3> RebajaApv = {"", "No rebaja", "Rebaja"};
// Code 0 is AFP and code 1 is IPS.
const std::array<std::string_view, 2> RegimenPrev = {"AFP", "IPS"};
const std::array<std::string_view, 8> TiposDocRtf = {"",
                                                     "Contrato",
                                                     "Finiquito",
                                                     "Certificado de Vacaciones",
                                                     "Certificado de Antigüedad",
                                                     "Certificado de Anticipo",
                                                     "Certificado de Préstamo",
                                                     "Otros Documentos"};
const std::array<std::string_view, 3> TiposCuenta = {"", "Cta. Corriente", "Cta. Vista"};
const std::array<std::string_view, 3> TiposSucursal = {"", "Matriz", "Sucursal"};
const std::array<std::string_view, 3> OpcProporcional = {"No", "Si", "Sin Vacac."};
const std::array<std::string_view, 4> TiposDiscapacidad = {"No", "Discapacidad Certificada por la Compin",
                                                           "Asignatario Pensión por Invalidez Total",
                                                           "Pensionado con Invalidez parcial"};

// Only "Septiembre" and "Navidad" (codes 2 and 3) carry flag 1.
const std::array<BonoMes, 5> BonosMes = {{
    {"", 0},
    {"Producción", 0},
    {"Septiembre", 1},
    {"Navidad", 1},
    {"Vacaciones", 0},
}};

// The index is the movement code, and codes 9 and 10 are unnamed. "Retiro" (2) is the only
// movement with an optional start date. Codes 13 to 15 are the only ones with a short name.
const std::array<TipoMovPersonal, 16> TiposMovPersonal = {{
    {"Sin movimiento en el mes", "", false, false},
    {"Contratación a plazo indefinido", "", false, false},
    {"Retiro", "", true, true},
    {"Subsidio (licencia)", "", true, false},
    {"Permiso sin goce de sueldo", "", true, false},
    {"Incorporación en el lugar de trabajo", "", false, false},
    {"Accidente del trabajo", "", true, false},
    {"Contratación a plazo fijo", "", false, false},
    {"Cambio contrato plazo fijo a plazo indefinido", "", false, false},
    {"", "", false, false},
    {"", "", false, false},
    {"Otros movimientos (ausentismo)", "", true, false},
    {"Reliquidación, Premio, Bono", "", false, false},
    {"Suspensión por acto de autoridad, Ley 21227", "Susp. Autor.", true, false},
    {"Suspensión por pacto, Ley 21227", "Susp. Pacto", true, false},
    {"Reducción de jornada laboral, Ley 21227", "Reducción", true, false},
}};

// Unlike the other lists, the index is not the code: a lookup matches the codigo field, so 402 is
// found at index 5.
const std::array<TipoJornada, 19> TiposJornada = {{
    {0, ""},
    {101, "Ordinaria - Art 22"},
    {201, "Parcial- Art 40 Bis"},
    {301, "Extraordinaria Art 30"},
    {401, "Especial Art 38 Inciso 5"},
    {402, "Especial Art 23"},
    {403, "Especial Art 106"},
    {404, "Especial Art 152 Ter D"},
    {405, "Especial Art 152 Ter F"},
    {406, "Especial Art 25"},
    {407, "Especial Art 25 Bis"},
    {408, "Especial Art 149"},
    {409, "Especial Art 149 Inciso 2"},
    {410, "Especial Art 152 Bis"},
    {411, "Especial Art 36 145 D"},
    {412, "Especial Art 22 Inciso Final"},
    {501, "Bisemanal- Art 149 Inciso 2"},
    {601, "Jornada Excepcional Art 38 Inciso Final"},
    {701, "Exenta Art 22"},
}};

// Index 5 is "Conviviente Civil", the last status.
const std::array<std::string_view, 6> EstadosCiviles = {"", "Soltero", "Casado", "Viudo", "Divorciado",
                                                      "Conviviente Civil"};

}  // namespace qsr
