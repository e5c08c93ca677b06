// The bulk contract fields and the rules of their cells (see ContrCampos.h).
#include "filings/contracts/ContrCampos.h"

#include <array>
#include <cmath>

#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

const std::array<std::string, kContrCampos>& Nombres() {
    static const std::array<std::string, kContrCampos> n = {
        "RUT_TRABAJADOR", "CATEGORIA_CONTRATO", "COMUNA_CELEBRACION", "FECHA_SUSCRPCION", "DNI_TRABAJADOR",
        "FECHA_NACIMIENTO", "NOMBRES", "APELLIDOS", "SEXO", "NACIONALIDAD", "EMAIL", "TELEFONO", "COMUNA", "CALLE",
        "NUMERO", "DPTO", "DECLARACION_DISCAPACIDAD", "DECLARACION_INVALIDEZ", "FUNCIONES", "SUBCONTRATACION",
        "RUT_EMPRESA_PRINCIPAL", "EMPRESA DE SERVICIO TRANSITORIO", "RUT_EMPRESA_USUARIA", "FAENA_COMUNA",
        "FAENA_CALLE", "FAENA_NUMERO", "FAENA_DPTO", "ZONA_GEOGRAFICA_1", "ZONA_GEOGRAFICA_2", "ZONA_GEOGRAFICA_3",
        "ZONA_GEOGRAFICA_4", "ZONA_GEOGRAFICA_5", "SUELDO_BASE", "MONTO_IMPONIBLE", "HABER_1", "MONTO_1",
        "PER_DEVENGAMIENTO_1", "HABER_2", "MONTO_2", "PER_DEVENGAMIENTO_2", "HABER_3", "MONTO_3",
        "PER_DEVENGAMIENTO_3", "HABER_4", "MONTO_4", "PER_DEVENGAMIENTO_4", "HABER_5", "MONTO_5",
        "PER_DEVENGAMIENTO_5", "GRAT_FORMA_PAGO", "GRAT_MODALIDAD", "GRAT_PERIODO_PAGO", "REM_PERIODO_PAGO",
        "REM_FECHA_PAGO", "REM_FORMA_PAGO", "REM_ANTICIPO", "REM_AFP", "REM_SALUD", "REM_OTROS_PACTOS",
        "TIPO_JORNADA", "NRO_RESOLUCION", "FECHA_RESOLUCION", "DURACION_JORNADA", "TURNOS", "NRO_DIAS_DIST_JOR",
        "TIEMPO_COLACION", "T_COLACION_IMP", "T_COLACION_NO_IMP", "ROTACION", "LUNES_HORA_INICIO",
        "LUNES_HORA_TERMINO", "MARTES_HORA_INICIO", "MARTES_HORA_TERMINO", "MIERCOLES_HORA_INICIO",
        "MIERCOLES_HORA_TERMINO", "JUEVES_HORA_INICIO", "JUEVES_HORA_TERMINO", "VIERNES_HORA_INICIO",
        "VIERNES_HORA_TERMINO", "SABADO_HORA_INICIO", "SABADO_HORA_TERMINO", "DOMINGO_HORA_INICIO",
        "DOMINGO_HORA_TERMINO", "TIPO_CONTRATO", "FECHA_INI_RELABORAL", "FECHA_FIN_RELABORAL",
        "OTROS_INDEMNIZACIONES", "OTROS_FERIADOS", "OTROS_NEGOCIACIONES", "OTROS_PROPINTELECTUAL",
        "OTROS_LICMEDICA", "OTROS_SALACUNA", "OTROS_PERMISOS", "OTROS_CONESPECIALES", "OTROS_SEGUROS", "OTROS_STOCK",
        "OTROS_INSTCOLECTIVO", "AFECTO_A", "FECHA_INI_INSTCOLECTIVO", "FECHA_FIN_INSTCOLECTIVO"};
    return n;
}

constexpr ItemCodigo kHaberes[] = {
    {2, "Sobresueldo"},
    {3, "Comisiones (mensual)"},
    {4, "Semana corrida mensual (Art. 45)"},
    {5, "Participación (mensual)"},
    {7, "Recargo 30% día domingo (Art. 38)"},
    {8, "Remuneración variable pagada en vacaciones (Art. 71)"},
    {9, "Remuneración variable pagada en clausura (Art. 38 DFL 2)"},
    {10, "Aguinaldo"},
    {11, "Bonos u otras remuneraciones fijas mensuales"},
    {12, "Tratos (mensual)"},
    {13, "Bonos u otras remuneraciones variables mensuales o superiores a un mes"},
    {14, "Ejercicio opción no pactada en contrato (Art. 17 Nº8 LIR)"},
    {15, "Beneficios en especie constitutivos de remuneración"},
    {16, "Remuneraciones bimestrales (devengo en dos meses)"},
    {17, "Remuneraciones trimestrales (devengo en tres meses)"},
    {18, "Remuneraciones cuatrimestrales (devengo en cuatro meses)"},
    {19, "Remuneraciones semestrales (devengo en seis meses)"},
    {20, "Remuneraciones anuales (devengo en doce meses)"},
    {21, "Participación anual (devengo en doce meses)"},
    {22, "Otras remuneraciones superiores a un mes"},
    {23, "Pago por horas de trabajo sindical"},
    {24, "Subsidio por incapacidad laboral por licencia médica - total mensual"},
    {25, "Beca de estudio (Art. 17 Nº18 LIR)"},
    {26, "Gratificaciones de zona (Art. 17 Nº29 LIR)"},
    {27, "Otros ingresos no constitutivos de renta (Art. 17 Nº29 LIR)"},
    {28, "Indemnizaciones voluntarias tributables"},
    {29, "Indemnizaciones contractuales tributables"},
    {30, "Colación total mensual (Art. 41)"},
    {31, "Movilización total mensual (Art. 41)"},
    {32, "Viáticos total mensual (Art. 41)"},
    {33, "Asignación de pérdida de caja total mensual (Art. 41)"},
    {34, "Asignación de desgaste herramienta total mensual (Art. 41)"},
    {35, "Asignación familiar legal total mensual (Art.41)"},
    {36, "Gastos por causa del trabajo (Art. 41)"},
    {37, "Gastos por cambio de residencia (Art. 53)"},
    {38, "Sala cuna (Art. 203)"},
    {39, "Asignación trabajo a distancia o teletrabajo"},
    {40, "Depósito convenido hasta UF 900"},
    {41, "Alojamiento por razones de trabajo (Art. 17 Nº14 LIR)"},
    {42, "Asignación de traslación (Art. 17 Nº14 LIR)."},
    {43, "Indemnización por feriado legal"},
    {44, "Indemnización años de servicio"},
    {45, "Indemnización sustitutiva del aviso previo"},
    {46, "Indemnización fuero maternal (Art. 163 bis)"},
    {47, "Indemnización a todo evento (Art. 164)"},
};

constexpr ItemCodigo kPeriodos[] = {{1, "Hora"},       {2, "Diario"},     {3, "Semanal"},    {4, "Quincenal"},
                                    {5, "Mensual"},    {6, "Bimestral"},  {7, "Trimestral"}, {8, "Cuatrimestral"},
                                    {9, "Semestral"},  {10, "Anual"}};

constexpr ItemCodigo kGratFormaPago[] = {{1, "No pactado en contrato de trabajo"},
                                         {2, "Artículo 47 Código de Trabajo"},
                                         {3, "Modalidad convencional superior al mínimo legal"},
                                         {4, "Artículo 50 del Código del Trabajo"},
                                         {5, "Sin obligación legal de pago"}};
constexpr ItemCodigo kGratPeriodo[] = {{1, "Mensual"},       {2, "Bimestral"}, {3, "Trimestral"},
                                       {4, "Cuatrimestral"}, {5, "Semestral"}, {6, "Anual"}};
constexpr ItemCodigo kRemPeriodo[] = {{1, "Semanal"}, {2, "Mensual"}, {3, "Quincenal"}, {4, "Diario"}, {5, "Por hora"}};
constexpr ItemCodigo kRemFechaPago[] = {{1, "1"},   {2, "2"},   {3, "3"},   {4, "4"},   {5, "5"},   {6, "6"},
                                        {7, "7"},   {8, "8"},   {9, "9"},   {10, "10"}, {11, "11"}, {12, "12"},
                                        {13, "13"}, {14, "14"}, {15, "15"}, {16, "16"}, {17, "17"}, {18, "18"},
                                        {19, "19"}, {20, "20"}, {21, "21"}, {22, "22"}, {23, "23"}, {24, "24"},
                                        {25, "25"}, {26, "26"}, {27, "27"}, {28, "28"}, {29, "29"}, {30, "30"}};
constexpr ItemCodigo kRemFormaPago[] = {{1, "Dinero en efectivo"},
                                        {2, "Cheque"},
                                        {3, "Vale vista"},
                                        {4, "Depósito bancario"},
                                        {5, "Transferencia bancaria"}};
constexpr ItemCodigo kRemAnticipo[] = {
    {1, "Sin anticipo"}, {2, "Por hora"}, {3, "Diario"}, {4, "Semanal"}, {5, "Quincenal"}};
constexpr ItemCodigo kTipoJornada[] = {{1, "Jornada Semanal Ordinaria"}, {2, "Jornada Semanal Extendida"},
                                       {3, "Jornada Bisemanal"},         {4, "Jornada Mensual"},
                                       {5, "Jornada Diaria"},            {6, "Jornada Excepcional"},
                                       {7, "Jornada Art. 22"},           {8, "Art. 38 Semanal Ordinaria"},
                                       {9, "Art. 38 Semanal Extendida"}};
constexpr ItemCodigo kTurnos[] = {{1, "Horario Fijo sin turno"}, {2, "Mañana"}, {3, "Tarde"}, {4, "Noche"}};
constexpr ItemCodigo kAfectoA[] = {{1, "Afecto a contrato colectivo"},
                                   {2, "Afecto a convenio colectivo"},
                                   {3, "Afecto a acuerdo de grupo negociador"},
                                   {4, "Afecto a fallo arbitral"},
                                   {5, "Afecto a extensión de beneficio"}};

}  // namespace

// Walks the text one character at a time with NextUtf8, so the cut falls after the last whole
// character and never inside a multi-byte sequence. For example, "Ñandú" with largo 2 gives "Ña",
// which is three bytes. A largo of 0 or less, or an empty text, gives "".
std::string CortaTextoContr(const std::string& t, int32_t largo) {
    std::size_t pos = 0;
    for (int32_t n = 0; n < largo && pos < t.size(); ++n) NextUtf8(t, pos);
    return t.substr(0, pos);
}

namespace {

// HABER_1 to HABER_5 sit three columns apart, starting at 34: each earning takes a code, an amount
// and an accrual period.
bool EsHaber(int32_t c) { return c == 34 || c == 37 || c == 40 || c == 43 || c == 46; }
// PER_DEVENGAMIENTO_1 to _5 are the third column of each earning triple, 36 to 48.
bool EsPeriodo(int32_t c) { return c == 36 || c == 39 || c == 42 || c == 45 || c == 48; }

// The number at the start of a text as a whole number, halves to even;
// clamped so that an absurd typed value is refused by the range check
// instead of overflowing.
int64_t EnteroInicial(const std::string& t) {
    // Val reads the leading number of the text.
    double v = Val(t);
    // The ±1e9 clamp keeps the double well inside the int64 range before the cast. The largest
    // limit checked afterwards is 240, so a clamped value is still refused.
    if (v > 1e9) v = 1e9;
    if (v < -1e9) v = -1e9;
    return static_cast<int64_t>(std::nearbyint(v));
}

}  // namespace

const std::string& NombreCampoContr(int32_t n) {
    static const std::string vacio;
    // The static empty string keeps the returned reference valid for an out-of-range n.
    return n >= 0 && n < kContrCampos ? Nombres()[n] : vacio;
}

std::string TituloCampoContr(int32_t n) {
    // This works on a copy, because the names themselves are shared static strings.
    std::string t = NombreCampoContr(n);
    for (char& c : t)
        if (c == '_') c = ' ';
    return t;
}

std::span<const ItemCodigo> ListaHaberesContr() { return kHaberes; }
std::span<const ItemCodigo> ListaPeriodosContr() { return kPeriodos; }

std::span<const ItemCodigo> ListaColumnaContr(int32_t col) {
    // The earning and period columns are tested first, so each of the five triples shares one
    // earning list and one period list.
    if (EsHaber(col)) return kHaberes;
    if (EsPeriodo(col)) return kPeriodos;
    switch (col) {
        case 49: return kGratFormaPago;
        case 51: return kGratPeriodo;
        case 52: return kRemPeriodo;
        case 53: return kRemFechaPago;
        case 54: return kRemFormaPago;
        case 55: return kRemAnticipo;
        case 59: return kTipoJornada;
        // Column 63 (TURNOS) and column 68 (ROTACION) offer the same shift list.
        case 63:
        case 68: return kTurnos;
        case 97: return kAfectoA;
        // Any other column, including out-of-range ones, gets an empty span. EditorColumnaContr
        // uses that empty span to tell coded columns from the rest.
        default: return {};
    }
}

EditorContr EditorColumnaContr(int32_t col) {
    // Columns 0 and 1 (the worker's RUT and the category) and anything outside the 100 fields
    // cannot be edited.
    if (col < 2 || col >= kContrCampos) return EditorContr::Ninguno;
    // Checked before the switch, so every coded column becomes a list editor whatever its
    // position.
    if (!ListaColumnaContr(col).empty()) return EditorContr::Lista;
    switch (col) {
        case 2:
        case 23:
        case 27:
        case 28:
        case 29:
        case 30:
        case 31: return EditorContr::Comuna;
        case 18:
        case 50:
        // FUNCIONES, GRAT_MODALIDAD and REM_OTROS_PACTOS are edited in the text dialog, not typed
        // into the cell.
        case 58: return EditorContr::TextoLargo;
        case 16:
        case 17:
        case 19:
        case 21: return EditorContr::SiNo;
        case 4:
        case 24:
        case 25:
        case 26:
        // These columns are typed text that is only trimmed and cut to the column's width.
        case 60: return EditorContr::Texto;
        case 20:
        case 22: return EditorContr::Rut;
        case 33:
        case 35:
        case 38:
        case 41:
        case 44:
        // MONTO_IMPONIBLE and the five earning amounts are amounts; SUELDO_BASE (column 32) falls
        // through to no editor.
        case 47: return EditorContr::Monto;
        case 61:
        case 98:
        // The resolution date and the two collective-instrument dates.
        case 99: return EditorContr::Fecha;
        case 62:
        case 64:
        case 65:
        case 66:
        // Workday length, days of the distribution and the three meal-break times. Each of these
        // has its own range in ValidaCeldaContr.
        case 67: return EditorContr::Numero;
        default: break;
    }
    // The 14 columns from Monday start to Sunday end.
    if (col >= 69 && col <= 82) return EditorContr::Hora;
    // The eleven OTROS_ columns from 86 to 96 are yes/no toggles.
    if (col >= 86 && col <= 96) return EditorContr::SiNo;
    // Columns left here are REM_AFP, REM_SALUD, SUELDO_BASE, the contract type and its dates. They
    // are filled from payroll data and not edited.
    return EditorContr::Ninguno;
}

int32_t LargoColumnaContr(int32_t col) {
    // Explicit widths are checked first: text columns have no width by editor type, and the dialog
    // columns differ from one another.
    switch (col) {
        case 4: return 15;   // DNI
        case 24: return 80;  // CalleFaena
        case 25:             // NroCalleFaena
        case 26: return 8;   // DptoFaena
        case 60: return 12;  // ResolJorn
        case 18: return 250; // Funciones
        case 50:
        case 58: return 2000;
        default: break;
    }
    // The other columns take a width by their editor type. List, comuna and yes/no columns get 0
    // because they are not typed.
    switch (EditorColumnaContr(col)) {
        case EditorContr::Rut: return 12;
        case EditorContr::Monto: return 9;
        case EditorContr::Fecha: return 10;
        case EditorContr::Numero: return 3;
        case EditorContr::Hora: return 5;
        default: return 0;
    }
}

CeldaContr ChkRutEmpresa(const std::string& typed) {
    CeldaContr r;
    const std::string t = TrimBlanks(typed);
    // An empty text is refused with no message and leaves r.ok false.
    if (t.empty()) return r;
    if (!RutValido(t)) {
        r.mensaje = "Rut inválido [" + t + "].";
        return r;
    }
    const int32_t n = RutNum(t);
    r.ok = true;
    // The text is rebuilt from the RUT number, so dots and spacing are dropped. The check digit
    // written is the one DigitoRut computes.
    r.texto = std::to_string(n) + "-" + DigitoRut(n);
    return r;
}

CeldaContr ValidaCeldaContr(int32_t col, const std::string& typed) {
    CeldaContr r;
    std::string t = TrimBlanks(typed);
    switch (EditorColumnaContr(col)) {
        case EditorContr::Texto: {
            const int32_t largo = LargoColumnaContr(col);
            // Only Texto columns are cut here; a width of 0 leaves the text whole.
            if (largo > 0) t = CortaTextoContr(t, largo);
            r.ok = true;
            r.texto = t;
            return r;
        }
        case EditorContr::Rut: return ChkRutEmpresa(t);
        case EditorContr::Monto: {
            // The value is floored, so "1500.9" becomes 1500 and "-3.2" becomes -4. Negative
            // amounts are accepted.
            double v = std::floor(ValDbl(t));
            // An infinite or NaN reading is stored as 0, not refused.
            if (!std::isfinite(v)) v = 0;
            r.ok = true;
            r.texto = std::to_string(static_cast<int64_t>(v));
            return r;
        }
        case EditorContr::Fecha: {
            // The text is read in day, month, year order. A day number of 1000 or less counts as
            // no date.
            const double d = ParseFecha(t, "dmy");
            if (d <= 1000) {
                r.mensaje = "Fecha inválida.";
                return r;
            }
            r.ok = true;
            r.texto = FormatDate(d, "dd/mm/yyyy");
            return r;
        }
        case EditorContr::Numero: {
            // Leading digits are taken and any trailing text is ignored, with halves rounded as in
            // EnteroInicial.
            const int64_t n = EnteroInicial(t);
            // The stored columns are bytes: a negative count is refused too.
            bool malo = n < 0;
            // Column 62, the workday length, allows 0 to 180.
            if (col == 62) malo = malo || n > 180;
            // Column 64, the number of days, allows 0 to 26.
            if (col == 64) malo = malo || n > 26;
            // Column 65, the meal break, allows 30 to 240, so 0 is refused here too.
            if (col == 65) malo = malo || n < 30 || n > 240;
            if (col == 66 || col == 67) malo = malo || n > 240;
            if (malo) {
                r.mensaje = "Valor inválido.";
                return r;
            }
            r.ok = true;
            r.texto = std::to_string(n);
            return r;
        }
        case EditorContr::Hora: {
            const double h = ParseHora(t);
            if (h < 0) {
                r.mensaje = "Hora inválida.";
                return r;
            }
            // The time is taken as a fraction of a day and turned into whole minutes, wrapped at
            // one day. For example, 08:30 is 0.35417 × 1440 = 510 minutes, and 24:00 is 1440,
            // which wraps to 0.
            const int64_t minutos = static_cast<int64_t>(std::nearbyint(h * 1440.0)) % 1440;
            r.ok = true;
            // 510 minutes gives "08" and "30"; Format pads each part to two digits.
            r.texto = Format(static_cast<double>(minutos / 60), "00") + ":" + Format(static_cast<double>(minutos % 60), "00");
            return r;
        }
        // The Ninguno, Comuna, TextoLargo, SiNo and Lista columns do not go through typed checking
        // here, so they are accepted as trimmed.
        default:
            r.ok = true;
            r.texto = t;
            return r;
    }
}

int32_t TipoContrDT(int32_t indefinido) {
    switch (indefinido) {
        case 0: return 2;
        case 1: return 1;
        case 2: return 3;
        default: return 111;
    }
}

int32_t SiNoContr(const std::string& celda) { return SNtoBool(celda, 2); }

}  // namespace qsr
