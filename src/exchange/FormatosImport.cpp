// The import file layouts (see FormatosImport.h): captions and format texts
// exactly as the user sees them, blanks and letter case included.
#include "exchange/FormatosImport.h"

#include <array>

namespace qsr {

namespace {

// Shared format texts; changing one changes every column that uses it.
const std::string kRut = "nnnnnnn-v";
const std::string kDiaMes = "Número entre 1 y la cantidad de días del mes.";
const std::string kSinMiles = "Número sin separador de miles.";
const std::string kMontoValor = "Número sin separadores de miles, punto como símbolo decimal.";
// Three value kinds; Descuentos and the Salud currencies give only 2 and 3, without the
// percentage.
const std::string kTipoValor = "2: Pesos, 3: UF, 4: porcentaje del Sueldo Base.";
const std::string kHoras = "Número entre 0 y 300, por ejemplo: 1.5";
const std::string kNoSi = "0: No, 1: Si";
const std::string kSiNo = "Si o No";
const std::string kCargas = "Número entre 0 y 99";

// Each layout is stored at the index of its TipoImport value; the array size must equal the enum's
// 13 values, and all 13 slots are set below.
std::array<FormatoImport, 13> Formatos() {
    std::array<FormatoImport, 13> f;
    // Four columns; the day is checked against the month's day count.
    f[size_t(TipoImport::Anticipos)] = {"Anticipos", "AnticiposAAAAMM.txt",
        {{"RUT*", kRut}, {"Descripción", "texto largo 50."}, {"Monto*", kSinMiles}, {"Día*", kDiaMes}}};
    // Six columns; the three type codes here are the ones the absences reader accepts by their
    // first three letters, which also accepts VAC.
    f[size_t(TipoImport::Ausencias)] = {"Ausencias", "AusenciasAAAAMM.txt",
        {{"RUT*", kRut},
         {"Tipo*", "PSS: Permiso Sin Sueldo, PCS: Permiso Con Sueldo, ASP: Ausencia sin Permiso."},
         {"Día inicio*", kDiaMes},
         {"N° de días*", kDiaMes},
         {"N° de días hábiles", "Días hábiles en el período (opcional)."},
         {"N° de horas", "Número entre 0 y 24 (opcional)"}}};
    // Eleven columns; the LRE code range 2101 to 2199 differs from the 3101 to 3199 one of
    // Descuentos.
    f[size_t(TipoImport::Bonos)] = {"Bonos", "BonosAAAAMM.txt",
        {{"RUT*", kRut},
         {"Descripción", "Texto largo 50."},
         {"Monto o Valor*", kMontoValor},
         {"Tipo Bono*", "1: Trib e Imp, 2: No Trib. ni Imp., 3: Trib. y no Imp., 4: Imp. y no Trib."},
         {"Tipo Valor*", kTipoValor},
         {"Afecta Semana Corrida*", kNoSi},
         {"Afecta Gratificación*", kNoSi},
         {"Afecta Horas Extra*", kNoSi},
         {"Proporcional*", kNoSi},
         {"Código LRE*", "entre 2101 y 2199"},
         {"Cuota", "entre 0 y 99"}}};
    // Five columns; the bonus is named by a code of up to 10 characters instead of being
    // described.
    f[size_t(TipoImport::BonosCentr)] = {"Bonos Centralizados", "BonosCentrAAAAMM.txt",
        {{"RUT*", kRut},
         {"Código Bono*", "Texto largo 10."},
         {"Monto o Valor*", kMontoValor},
         {"Tipo Valor*", kTipoValor},
         {"Cuota", "entre 0 y 99"}}};
    f[size_t(TipoImport::Descuentos)] = {"Descuentos Varios", "DescuentosAAAAMM.txt",
        {{"RUT*", kRut},
         {"Descripción", "texto largo 50."},
         {"Monto*", kSinMiles},
         {"Tipo Valor*", "2: Pesos, 3: UF"},
         {"Código LRE*", "entre 3101 y 3199"}}};
    f[size_t(TipoImport::Licencias)] = {"Licencias Médicas", "LicenciasAAAAMM.txt",
        {{"RUT*", kRut},
         {"Día inicio*", kDiaMes},
         {"N° de días*", kDiaMes},
         {"Parcial", "0: No*, 1: Si"},
         {"Accidente Trabajo", "0: No*, 1: Si"},
         {"Número Licencia", "Texto largo 15"}}};
    // Only RUT and installment value are required; the value-type text is built as "Pesos: 2, UF:
    // 3", naming the kind before the code, unlike the other layouts.
    f[size_t(TipoImport::Prestamos)] = {"Prestamos", "PrestamosAAAAMM.txt",
        {{"RUT*", kRut},
         {"Descripción", "texto largo 50."},
         {"Valor Cuota*", kSinMiles},
         {"Cantidad Cuotas", "Número entre 1 y 48"},
         {"Nro de Cuota", "Número entre 1 y Cantidad Cuotas"},
         {"Tipo Valor", "Pesos: " + std::to_string(2) + ", UF: " + std::to_string(3)}}};
    // Eight columns; a plan value of zero stands for Fonasa, as its caption says.
    f[size_t(TipoImport::Salud)] = {"Salud", "SaludAAAAMM.txt",
        {{"RUT*", kRut},
         {"Código o nombre isapre*", "texto largo 50."},
         {"Valor Plan en UF, para Fonasa cero*", "Número"},
         {"Monto Adicional", "Número"},
         {"Moneda Adicional", "2: Pesos, 3: UF"},
         {"Monto GES", "Número"},
         {"Moneda GES", "2: Pesos, 3: UF"},
         {"Nro Contrato", "Texto largo 16"}}};
    // Eleven columns, mixing hour quantities limited to 300 with minute quantities limited to
    // 9999.
    f[size_t(TipoImport::Reloj)] = {"Reloj Control", "RelojAAAAMM.txt",
        {{"RUT*", kRut},
         {"Días no trabajados*", kDiaMes},
         {"Dias Lic. x Empresa", kDiaMes},
         {"Minutos Atrasos", kSinMiles},
         {"Cantidad Horas Extra al 50%", kHoras},
         {"Cantidad Horas Extra al 100%", kHoras},
         {"Monto otras horas extra", kSinMiles},
         {"Horas de atrasos", "Número entre 0 y 300, ej: 1.5"},
         {"Cantidad de minutos extra al 50%", "Número entre 0 y 9999"},
         {"Cantidad de minutos extra al 100%", "Número entre 0 y 9999"},
         {"Cantidad de minutos de otras horas extra", "Número entre 0 y 9999"}}};
    // Twenty-five columns, the widest monthly file; the last four take "Si" or "No" rather than 0
    // or 1.
    f[size_t(TipoImport::Sueldos)] = {"Sueldos", "SueldosAAAAMM.txt",
        {{"RUT*", kRut},
         {"Centro de costo", "Texto"},
         {"Tipo de sueldo*", "1: mensual, 2: diario"},
         {"Sueldo base*", kSinMiles},
         {"Colación", kSinMiles},
         {"Movilización", kSinMiles},
         {"Días no trabajados", kDiaMes},
         {"Minutos atraso", "Número entre 0 y 9999."},
         {"Días mensuales", "Número entre 1 y 30."},
         {"Horas semanales", "Número entre 1 y 45."},
         {"Días semanales", "Número 5 o 6"},
         {"Cantidad Horas Extra al 50%", kHoras},
         {"Cantidad Horas Extra al 100%", kHoras},
         {"Porc Trabajo Pesado", "0, 2 o 4"},
         {"Tramo Asig Familiar", "A, B, C o D"},
         {"Cargas Familiares", kCargas},
         {"Cargas Maternales", kCargas},
         {"Cargas Invalidez", kCargas},
         {"Gratificación", "Número mayor o igual a -1"},
         {"Mayor Retención", "Número"},
         {"Zona Extrema", "Nombre zona"},
         {"1% Adicional AFP", kSiNo},
         {"Seguro Covid-19", kSiNo},
         {"10% AFP con cargo a FCS", kSiNo},
         {"Retención 3%", kSiNo}}};
    // Thirty-nine columns; like Vacaciones and Cuentas its sample name has no month, as these
    // files are not tied to a period.
    f[size_t(TipoImport::Empleados)] = {"Empleados", "Empleados.txt",
        {{"RUT*", kRut},
         {"Nombres*", "Texto largo 25"},
         {"A. Paterno*", "Texto largo 25"},
         {"A. Materno", "Texto largo 25"},
         {"Vigente", kNoSi},
         {"Fec. Nacimiento", "dd/mm/aaaa o 0"},
         {"Fec. Contrato*", "dd/mm/aaaa"},
         {"Plazo Contrato*", "0: fijo, 1: indefinido, 2: por proyecto"},
         {"Fec. Término", "dd/mm/aaaa o 0 si es indefinido"},
         {"Cargo*", "Texto largo 50"},
         {"Isapre", "Código o nombre de la Isapre"},
         {"AFP", "Código o nombre de la AFP"},
         {"Dirección", "Texto largo 60"},
         {"Teléfono", "Texto largo 20"},
         {"email", "Texto largo 80"},
         {"Tipo Seg. Cesantía*", "Ver código en ayuda"},
         {"Tipo Trabajador", "0: Normal, 1: Agricola, 2: Profesor"},
         {"Nacionalidad", "Ext: extranjero cotiza, ExtNoCot: extranjero no cotiza, ExtNoSis: extranjero no cotiza "
                          "incluyendo SIS, otros Chilena"},
         {"Estado Civil", "Soltero, Casado, Viudo, Divorciado, Conviviente civil"},
         {"Sexo", "Masculino, Femenino"},
         {"Código empleado ", "Texto largo 10 o blanco"},
         {"Pensionado", kNoSi},
         {"Regimen", "0: Actual, 1: Antiguo"},
         {"Tasa Reg. Antig", "número"},
         {"Ex Caja", "Código o nombre ex caja"},
         {"AFP Recaud", "Código o nombre AFP recaudadora, para cuando no tiene AFP"},
         {"Sueldo Patronal", kNoSi},
         {"Seg Acc Patronal", kNoSi},
         {"Fecha Primera Cotización", "dd/mm/aaaa o 0"},
         {"Años Anteriores Cotizando", "Número largo 2"},
         {"Días vacaciones Usados", "Número largo 3"},
         {"Fec Rec Vacaciones", "dd/mm/aaaa"},
         {"Libro de Remuneraciones", "0: incluir, 1: no incluir"},
         {"Subs Trab Joven", "0: no, 1: si"},
         {"Celular", "texto largo 20 "},
         {"Comuna", "texto"},
         {"Provincia", "texto"},
         {"Número de calle para la Dirección", "texto"},
         {"Número del departamento para la Dirección", "texto"}}};
    // Three columns, each a dd/mm/aaaa date.
    f[size_t(TipoImport::Vacaciones)] = {"Vacaciones", "Vacaciones.txt",
        {{"RUT*", kRut}, {"Desde*", "dd/mm/aaaa"}, {"Hasta*", "dd/mm/aaaa"}}};
    // Four columns, none marked with "*", so no column of this file is required by the caption
    // rule.
    f[size_t(TipoImport::Cuentas)] = {"Cuentas", "Cuentas.txt",
        {{"RUT", kRut},
         {"Código SBIF", "Número de largo 3"},
         {"Tipo Cuenta", "Corriente o Vista"},
         {"Número cuenta", "Texto largo 20"}}};
    return f;
}

}  // namespace

const FormatoImport& FormatoDe(TipoImport tipo) {
    // A function-local static, built on the first call and shared by every later one; the returned
    // reference stays valid for the rest of the program.
    static const std::array<FormatoImport, 13> formatos = Formatos();
    // tipo is not range-checked, so it must be one of the 13 TipoImport values.
    return formatos[size_t(tipo)];
}

}  // namespace qsr
