// The table of company options (see TablaOpciones.h).
#include "app/TablaOpciones.h"

#include <charconv>
#include <cstdlib>

#include "common/Numbers.h"
#include "common/Texto.h"

namespace qsr {

namespace {

using R = EmpConfigRecord;
using P = PestanaOpcion;

// An option whose code lives in an int16_t field of the record; deflt is the third value of the
// aggregate and valor its text.
OpcionDef Entero(const char* tipo, int32_t deflt, const char* valor, int16_t R::*m) {
    OpcionDef o{tipo, FormaOpcion::Codigo, deflt, valor};
    o.entero = m;
    return o;
}

// A flag kept as a byte or as a bool, with its box.
OpcionDef Marca(const char* tipo, int32_t deflt, uint8_t R::*m, const char* control, const char* caption,
                const char* tip = nullptr, uint8_t grupo = 0) {
    // A flag's text is a single space; ValorOpcion gives o.valor for the Codigo form.
    OpcionDef o{tipo, FormaOpcion::Codigo, deflt, " "};
    o.byte = m;
    o.control = control;
    o.caption = caption;
    o.tip = tip;
    o.grupo = grupo;
    return o;
}
OpcionDef Marca(const char* tipo, int32_t deflt, bool R::*m, const char* control, const char* caption,
                const char* tip = nullptr, uint8_t grupo = 0, P pestana = P::General) {
    OpcionDef o{tipo, FormaOpcion::Codigo, deflt, " "};
    o.marca = m;
    o.control = control;
    o.caption = caption;
    o.tip = tip;
    o.grupo = grupo;
    o.pestana = pestana;
    return o;
}

std::string Numero(float v) {
    char buf[32];
    // to_chars gives the shortest text that reads back as the same float: 12.5f gives "12.5" and 0
    // gives "0". 32 bytes holds any float.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::vector<OpcionDef> Construye() {
    // BuscaOpcion returns the first entry of a tipo, so each tipo appears once except "CONFIG",
    // whose three entries are told apart by their codes 1, 2 and 3.
    std::vector<OpcionDef> t;
    // Whatever is stored, CodigoOpcion reads this entry as 1 and PonCodigoOpcion writes 1.
    OpcionDef rut{"VALIDRUT", FormaOpcion::ValidaRut, 1, "Validación de Rut"};
    rut.entero = &R::ValidaRut;
    rut.control = "Ch_Rut";
    rut.caption = "Validar dígito verificador en Rut.";
    t.push_back(rut);
    t.push_back(Entero("DIASADM", 0, "Días Administ.", &R::DiasAdm));
    t.push_back(Entero("PRTLIQ", 1, "Impresión Liq.", &R::PrtLiq));
    // This entry's text comes from the record: ValorOpcion gives the company logo name when
    // TipoEncab is not zero.
    OpcionDef encab{"TIPOENCAB", FormaOpcion::Encabezado, 0, " "};
    encab.entero = &R::TipoEncab;
    t.push_back(encab);
    // The default text "0;0;" has ValorFirma's form: X 0, Y 0 and no image file.
    OpcionDef firma{"FIRMA", FormaOpcion::Firma, 0, "0;0;"};
    firma.marca = &R::FirmaPdf;
    firma.control = "ck_Firma";
    firma.caption = "Imagen de firma para el PDF";
    firma.pestana = P::Formato;
    t.push_back(firma);
    t.push_back(Marca("FECHALIQ", 1, &R::FechaLiq, "Ck_NoFechaLiq", "No incluir fecha de emisión en Liquidación."));
    t.push_back(Marca("CEROLIQ", 1, &R::CeroLiq, "Ck_NoCeroLiq",
                      "No incluir valores en cero o blanco en la Liquidación."));
    OpcionDef ingreso = Marca("FECHAINGR", 1, &R::FechaIngr, "Ck_NoFechaIngr",
                              "No incluir fecha de ingreso en la liquidación.");
    // The only entry in the table with inverso set.
    ingreso.inverso = true;
    t.push_back(ingreso);
    t.push_back(Marca("FECHATERM", 0, &R::FechaTerm, "Ck_FechaTerm",
                      "Incluir fecha de término de contrato en Liquidación."));
    // The three days-worked boxes share grupo 1; the gratification pair shares 2 and the February
    // pair shares 3.
    t.push_back(Marca("DIASTRABS", 0, &R::DiasTrabS, "Ck_DiasTrab_0",
                      "Mostrar días 'reales' trabajados en Liquidación (no modifica el cálculo). Incluye ajuste en "
                      "libro de remuneraciones con tope de 30 días.",
                      nullptr, 1));
    t.push_back(Marca("DIASTRAB30", 0, &R::DiasTrab30, "Ck_DiasTrab_1",
                      "Mostrar días pagados en Liquidación, en base a meses de 30 días.", nullptr, 1));
    t.push_back(Marca("DIASTRABLIB", 0, &R::DiasTrabLibro, "Ck_DiasTrab_2",
                      "Mostrar días trabajados del Libro Remuneraciones en Liquidación.", nullptr, 1));
    t.push_back(Marca("DNOTRBGRT", 0, &R::DNoTrbGrt, "Ck_DiasGratif",
                      "Si se ingresa el monto de la Gratificación, considerar todos los días no trabajados al "
                      "calcular.",
                      "Si no se marca, sólo usa días de licencia y previos o posteriores al contrato.", 2));
    t.push_back(Marca("GRATFIJA", 0, &R::GratFija, "Ck_GratifFija",
                      "Si se ingresa el monto de la Gratificación, no aplicar proporción por días no trabajados.",
                      "Se aplica el monto ingresado, sin cambios.", 2));
    t.push_back(Marca("GRATFIJALIC", 0, &R::GratFijaLic, "ck_GratifFijaLic",
                      "No aplicar proporción del Tope de la Gratificación cuando tenga licencia."));
    t.push_back(Marca("DIASMESFIN", 1, &R::DiasMesFin, "Ck_DiasMes31Fin",
                      "Para finiquitos o contratos en meses de 31 días, ajustar descuento para pagar días trabajados "
                      "en vez de descontar días no trabajados."));
    t.push_back(Marca("DIASMES31", 1, &R::DiasMes31, "Ck_DiasMes31",
                      "En meses de 31 días, ajustar descuento para pagar días trabajados en vez de descontar días no "
                      "trabajados por Ausentismo o Persmiso sin Sueldo.",
                      "Opción válida desde enero 2017."));
    // Created with the value DIASMES31 has at that moment (see the loader).
    t.push_back(Marca("DIASMES31LIC", 1, &R::DiasMes31Lic, "Ck_DiasMes31Lic",
                      "En meses de 31 días, ajustar descuento para pagar días trabajados en vez de descontar días no "
                      "trabajados por Licencia.",
                      "Opción válida desde enero 2022"));
    // The same tip goes on both February boxes.
    const char* tipFeb = "Sólo se aplica si el día de término de contrato no es el último día de febrero.";
    t.push_back(Marca("DIASMESFEB", 0, &R::DiasMesFeb, "Ck_FinFebrero",
                      "En febrero, si tiene ausencias o licencias, suma 2 o 1 días a los días no trabajados (2 para "
                      "28 días y 1 para 29 días).",
                      tipFeb, 3));
    t.push_back(Marca("DIASMESFEB2", 0, &R::DiasMesFeb2, "Ck_FinFebrero2",
                      "En febrero, si tiene licencias o finiquito, suma 2 días a los días no trabajados.", tipFeb, 3));
    t.push_back(Marca("LEY20281", 0, &R::Ley20281, "Ck_Ley20281",
                      "Aplicar Ley 20281 (sólo se consideran los bonos tributables e imponibles).",
                      "Se aplica para sueldos menores a $159.000 y con contrato anterior al 21 jul 2008"));
    t.push_back(Marca("CODEMPLSEP", 0, &R::CodEmplSep, "Ck_CodEmplSep",
                      "Mostrar Código de Empleado en columna aparte en lista de empleados"));
    t.push_back(Marca("CUOTASPRESTLIQ", 1, &R::CuotasPrestLiq, "Ck_CuotasPrestLiq",
                      "Mostrar  número de cuotas de los préstamos en liquidación"));
    t.push_back(Marca("SIEMPREGRATIF", 0, &R::SiempreGratif, "Ck_SiempreGratif",
                      "Incluir gratificación para contratos fijos de menos de 30 días.",
                      "El dictamen 1230/70 indica que este tipo de contratos no tienen derecho a gratificación."));
    t.push_back(Marca("NODESCSISPAT", 1, &R::NoDescSisPat, "Ck_NoDescSISPatronal",
                      "No descontar SIS en sueldos patronales, el pago lo hace la empresa."));
    // DescVacMovCol is a byte, so ValorOpcion writes it as "1" or "0". The code 1 is what
    // BuscaOpcion matches among the CONFIG entries.
    OpcionDef vac{"CONFIG", FormaOpcion::Config, 1, "0"};
    vac.byte = &R::DescVacMovCol;
    vac.control = "Ck_DescVacMovCol";
    vac.caption = "Descontar días de vacaciones en Movilización y Colación.";
    t.push_back(vac);
    // Text options: ValorOpcion gives the trimmed field, or a single space when it is empty.
    OpcionDef pie{"CONFIG", FormaOpcion::Config, 2, kPieLiqDefault};
    pie.texto = &R::PieLiq;
    t.push_back(pie);
    OpcionDef base{"CONFIG", FormaOpcion::Config, 3, "Sueldo Base"};
    base.texto = &R::TextoSueldoBase;
    t.push_back(base);
    t.push_back(Marca("GRATNOJORNPARC", 0, &R::GratNoJornParc, "Ck_GratifNoJornParc",
                      "No reducir Tope de Gratificación para Jornadas Parciales (menos de 30 horas semanales)",
                      "Sólo para jornadas de menos de 30 horas semanales. El tope puede variar si tiene Licencia."));
    t.push_back(Marca("PDFPASSW", 1, &R::PdfPassw, "Ck_PdfPassw",
                      "Encriptar PDFs de las liquidaciones para que no pueda ser modificado."));
    t.push_back(Marca("CCLIQ", 0, &R::CcLiq, "ck_CCLiq", "Guardar PDF de liquidaciones en carpeta C.Costo.", nullptr,
                      0, P::Formato));
    t.push_back(Marca("CTABCO", 0, &R::CtaBco, "ck_CtaBanco",
                      "Incluir cuenta bancaria del empleado en la liquidación.", nullptr, 0, P::Formato));
    t.push_back(Marca("NOVIGAUTO", 0, &R::NoVigAuto, "ck_NoVigAuto",
                      "Al cerrar el mes, dejar como no vigente a los trabajadores con Retiro en el mes cerrado.",
                      "Movimiento de Personal de Retiro"));
    t.push_back(Marca("CONTRLIQ", 0, &R::ContrLiq, "ck_ContratoLiq",
                      "Incluir cantidad de días y horas del contrato en la liquidación extendida."));
    t.push_back(Marca("HHMM", 0, &R::HhMm, "ck_HExtra", "Mostrar horas extra en formato hh:mm", nullptr, 0,
                      P::Formato));
    return t;
}

}  // namespace

const std::vector<OpcionDef>& TablaOpciones() {
    // Built once, on the first call; function-local statics are initialised safely across threads.
    // The table never changes afterwards, so pointers from BuscaOpcion stay valid.
    static const std::vector<OpcionDef> tabla = Construye();
    return tabla;
}

// For a Config entry the code must match too: ("CONFIG", 2) finds the payslip footer, and
// ("CONFIG", 4) finds nothing. For other forms codigoConfig is ignored.
const OpcionDef* BuscaOpcion(const std::string& tipo, int32_t codigoConfig) {
    for (const OpcionDef& o : TablaOpciones()) {
        if (tipo != o.tipo) continue;
        if (o.forma == FormaOpcion::Config && o.codigo != codigoConfig) continue;
        return &o;
    }
    return nullptr;
}

int32_t CodigoOpcion(const EmpConfigRecord& cfg, const OpcionDef& o) {
    // Checked before entero: the RUT entry points at ValidaRut, yet it always reads as 1.
    if (o.forma == FormaOpcion::ValidaRut) return 1;
    // The fields are tried in order: entero, then byte, then marca. An entry with only a text
    // field, or none at all, gives 0; FIRMA gives FirmaPdf as 0 or 1.
    if (o.entero) return cfg.*o.entero;
    if (o.byte) return cfg.*o.byte != 0 ? 1 : 0;
    if (o.marca) return cfg.*o.marca ? 1 : 0;
    return 0;
}

void PonCodigoOpcion(EmpConfigRecord& cfg, const OpcionDef& o, int32_t codigo) {
    if (o.forma == FormaOpcion::ValidaRut) {
        cfg.ValidaRut = 1;
        return;
    }
    // Any nonzero code turns a byte or bool flag on: 5 stores 1 or true.
    if (o.entero) cfg.*o.entero = static_cast<int16_t>(codigo);
    if (o.byte) cfg.*o.byte = codigo != 0 ? 1 : 0;
    if (o.marca) cfg.*o.marca = codigo != 0;
}

std::string ValorFirma(const EmpConfigRecord& cfg) {
    // With X 12.5, Y 30 and file "firma.png" the text is "12.5;30;firma.png".
    return Numero(cfg.FirmaX) + ";" + Numero(cfg.FirmaY) + ";" + cfg.FirmaArchivo;
}

void LeeValorFirma(EmpConfigRecord& cfg, const std::string& valor) {
    std::vector<std::string> partes;
    size_t desde = 0;
    // Splits at every ';' and keeps empty pieces: "0;0;" gives "0", "0" and "".
    for (;;) {
        const size_t pc = valor.find(';', desde);
        partes.push_back(valor.substr(desde, pc == std::string::npos ? std::string::npos : pc - desde));
        if (pc == std::string::npos) break;
        desde = pc + 1;
    }
    // Only exactly three pieces are read. "10;20" or a file name that contains ';' resets X, Y and
    // the file, so a value never keeps half of an older one.
    if (partes.size() == 3) {
        cfg.FirmaX = static_cast<float>(Val(partes[0]));
        cfg.FirmaY = static_cast<float>(Val(partes[1]));
        cfg.FirmaArchivo = TrimBlanks(partes[2]);
    } else {
        cfg.FirmaX = 0;
        cfg.FirmaY = 0;
        cfg.FirmaArchivo.clear();
    }
}

std::string ValorOpcion(const EmpConfigRecord& cfg, const OpcionDef& o) {
    // An empty text becomes a single space, the same text flags carry.
    auto blanco = [](const std::string& s) { return s.empty() ? std::string(" ") : s; };
    switch (o.forma) {
        case FormaOpcion::Encabezado:
            // The logo name is given only when TipoEncab is not zero; otherwise the text is a
            // single space.
            return blanco(cfg.TipoEncab != 0 ? TrimBlanks(cfg.LogoEmpresa) : std::string());
        case FormaOpcion::Firma:
            return ValorFirma(cfg);
        case FormaOpcion::Config:
            if (o.byte) return cfg.*o.byte != 0 ? "1" : "0";
            if (o.texto) return blanco(TrimBlanks(cfg.*o.texto));
            // A Config entry with neither a byte nor a text field.
            return " ";
        default:
            // Codigo and ValidaRut entries give the fixed text of their table entry, such as "Días
            // Administ." or a single space.
            return o.valor;
    }
}

}  // namespace qsr
