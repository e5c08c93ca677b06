// The shared institution and code lists (see ListasInstituciones.h).
#include "params/ListasInstituciones.h"

#include <cmath>
#include <cstdlib>

#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/GrabacionVigilada.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/SqlLiq.h"
#include "platform/Cp1252.h"
#include "grid/GridModel.h"

namespace qsr {

namespace {

constexpr const char* kLb = "\r\n";

// Replaces only the first "{}" of patron with valor. A pattern without "{}" comes back unchanged,
// and a null pattern gives an empty string. For example, Pon("Esta AFP '{}' ya existe.", "X")
// gives "Esta AFP 'X' ya existe.".
std::string Pon(const char* patron, const std::string& valor) {
    std::string s = patron ? patron : "";
    const size_t p = s.find("{}");
    if (p != std::string::npos) s.replace(p, 2, valor);
    return s;
}

// These column builders fill ColLista in its order: title, width, alignment, field, type and
// length. Name and file columns are left-aligned with length 50. Code columns are right-aligned
// unless CodDT is given another alignment.
ColLista Nombre(const char* titulo, int32_t ancho, const char* campo) {
    return {titulo, ancho, kAlignLeftCenter, campo, TipoColLista::Nombre, 50};
}
ColLista Archivo(const char* titulo, int32_t ancho, const char* campo) {
    return {titulo, ancho, kAlignLeftCenter, campo, TipoColLista::Archivo, 50};
}
// The column length is the caller's choice, but the digits a code is padded to come from
// DefLista::digitosPrevired. That is why the Mutual list has length 4 yet pads to two digits.
ColLista Previred(int32_t largo) {
    return {"Cód. Previred", 1100, kAlignRightCenter, "CodPrevired", TipoColLista::CodPrevired, largo};
}
ColLista CodDT(int32_t largo, int16_t alineacion = kAlignRightCenter) {
    return {"Cód. D.T.", 900, alineacion, "CodDT", TipoColLista::CodDT, largo};
}

// Five of the lists use this as msgPreviredInvalido. ChequeaLista shows it for a code Val reads as
// zero or less, with the code put in place of "{}".
const char* const kPreviredInvalidoBlanco = "Código inválido '{}', si no lo usa, puede dejarlo en blanco.";

// Builds each list definition once, for TablaListas. In each pair given to cero and negativo, the
// second value says whether EditaCeldaLista refuses the code (true) or only shows the message
// (false). Only the Mutual and COVID insurer lists refuse.
std::vector<DefLista> Construye() {
    std::vector<DefLista> t;
    {
        // AFP names must begin with a letter. Previred codes are padded to two digits, so "0"
        // becomes "00", which falls under the cero warning.
        DefLista d{"FrmListaAfp", "Lista de A.F.P.", "AFP", "idAFP",
                   {Nombre("A.F.P.", 1500, "AFP"), Archivo("Archivo Pago", 2400, "ArchPago"),
                    Archivo("Archivo No Pago", 2400, "ArchNoPago"), Previred(2), CodDT(3)}};
        d.nombreConLetra = true;
        d.msgRepetido = "Esta AFP '{}' ya existe.";
        d.digitosPrevired = 2;
        d.cero = {"El código '00' signigica 'No está en AFP'.\r\nVerifique si es el valor correcto.", false};
        d.negativo = {"El código '{}' no es un código valido para una AFP.\r\nVerifique si es el valor correcto.", false};
        d.msgPreviredInvalido = kPreviredInvalidoBlanco;
        d.avisoArchivo = "Advertencia:\r\nSi no define los archivos para la AFP, no podrá generar las planillas de pago.";
        d.info = "Los nombres de las AFP deben ser los mismos definidos en la página Indicadores Previsionales de "
                 "Previred. Para una nueva AFP saque una copia de los archivos PlanillaBaseAFP.xls y "
                 "NpPlanillaBaseAFP.xls, y póngales un nombre similar al de la AFP. Luego abra estos nuevos archivos "
                 "con Excel y pégueles un logo de la AFP correspondiente.";
        d.label1 = "Los códigos para la DT puede encontrarlos la tabla N°9 del siguiente link";
        d.labelPrevired = "Los códigos de AFP para Previred están en la tabla N°10 del siguiente link";
        d.docPrevired = "LAFP";
        d.conManualLre = true;
        t.push_back(d);
    }
    {
        DefLista d{"FrmListaIsapre", "Isapres", "Isapres", "idIsapre",
                   {Nombre("Isapre", 2000, "Isapre"), Archivo("Archivo", 3000, "Archivo"), Previred(2), CodDT(3)}};
        d.columnas[0].largo = 50;
        d.nombreConLetra = true;
        // Isapre names may repeat: ChequeaLista and GrabaLista skip their duplicate-name checks.
        // EditaCeldaLista still refuses a text equal to another row's name.
        d.nombreUnico = false;
        d.msgRepetido = "Esta Isapre ya existe.";
        d.digitosPrevired = 2;
        d.cero = {"El código '00' significa 'Sin Isapre'.\r\nVerifique si es el correcto.", false};
        d.negativo = {"El código '{}' no es uh código válido.\r\nVerifique si es el correcto.", false};
        d.msgPreviredInvalido = kPreviredInvalidoBlanco;
        d.avisoArchivo =
            "Advertencia:\r\nSi no define los archivos para la Isapre, no podrá generar las planillas de pago.";
        // The row stored with id 1 keeps its name, because PuedeEditarLista refuses column 0 of
        // that row.
        d.idNombreFijo = 1;
        d.filasAlFinal = true;
        d.info = "Para una nueva Isapre saque una copia del archivo PlanillaBaseIsapre.xls, y póngale un nombre "
                 "similar al de la Isapre. Luego abra este nuevo archivo con Excel y péguele un logo de la Isapre "
                 "correspondiente.";
        d.label1 = "Los códigos para la DT puede encontrarlos en la tabla N°11 del siguiente link:";
        d.labelPrevired = "Los códigos de Isapres para Previred están en la tabla N°16 del siguiente link";
        d.docPrevired = "LISAP";
        d.conManualLre = true;
        t.push_back(d);
    }
    {
        // The DT code keeps the editor length of its column's number type.
        DefLista d{"FrmListaMutual", "Lista de Mutuales de Seguridad", "Mutual", "idMutual",
                   {Nombre("Mutual", 3400, "Mutual"), Previred(4), CodDT(2)}};
        d.msgRepetido = "Esta Mutual ya existe.";
        d.digitosPrevired = 2;
        d.cero = {"El código '00' significa 'Sin Mutual', para esto debe seleccionar ISL.\r\nVerifique si es el valor "
                  "correcto.",
                  true};
        d.negativo = {"El código es inválido.\r\nVerifique si es el valor correcto.", true};
        // With marcaRechazado set, a refused Mutual code still leaves the row marked, because
        // EditaCeldaLista copies marca from this flag, even though the text is not accepted.
        d.marcaRechazado = true;
        d.msgPreviredInvalido = kPreviredInvalidoBlanco;
        d.label1 = "Los códigos para la DT puede encontrarlos en la tabla N°14 del siguiente lin";
        d.labelPrevired = "Los códigos de Mutuales para Previred están en la tabla N°19 del siguiente link";
        d.docPrevired = "LMUT";
        d.conManualLre = true;
        t.push_back(d);
    }
    {
        DefLista d{"FrmListaExCajaReg", "Cajas ex Regimen", "ExCajasReg", "IdExCajaReg",
                   {Nombre("Caja ex Régimen", 3200, "ExCajaReg"), Previred(4), CodDT(3, kAlignGeneral)}};
        d.msgRepetido = "Esta Ex-Caja Régimen ya existe.";
        // Four digits here, so "12" is stored as "0012" and "0" as "0000".
        d.digitosPrevired = 4;
        d.cero = {"El código '0000' significa 'No pertenece al IPS'.\r\nVerifique si es el valor correcto.", false};
        d.negativo = {"El código '{}' no es válido.\r\nVerifique si está correcto.", false};
        d.msgPreviredInvalido = kPreviredInvalidoBlanco;
        d.label1 = "Los códigos para la DT puede encontrarlos en la tabla N°10 del siguiente link";
        d.labelPrevired = "Los códigos de Cajas ex Regimen para Previred están en la tabla N°14 del siguiente link";
        d.docPrevired = "LEXCAJ";
        d.conManualLre = true;
        t.push_back(d);
    }
    {
        DefLista d{"FrmListaAPV", "Entidades Financieras APV", "NombresAPV", "idAPV",
                   {Nombre("APV", 5000, "APV"), Previred(3)}};
        d.msgRepetido = "Esta A.P.V. ya existe.";
        d.digitosPrevired = 3;
        d.cero = {"El código '000' significa 'No cotiza APV'.\r\nVerifique si es el valor correcto.", false};
        d.negativo = {"El código '{}' no es un código válido.\r\nVerifique si es el valor correcto.", false};
        d.msgPreviredInvalido = "Código inválido '{}'.";
        d.labelPrevired = "Los códigos de Instituciones APV para Previred están en la tabla N°11 del siguiente link";
        d.docPrevired = "LAPV";
        t.push_back(d);
    }
    {
        // Banks have no Previred column. The SBIF code keeps only its last four digits through
        // NormalizaSBIF, and a zero code only warns.
        DefLista d{"FrmListaBancos", "Lista de Bancos", "Bancos", "idBanco",
                   {Nombre("Banco", 3400, "Banco"),
                    {"Cód. SBIF", 1100, kAlignRightCenter, "CodSBIF", TipoColLista::CodSBIF, 4}}};
        d.columnas[0].largo = 30;
        d.msgRepetido = "Este banco ya existe.";
        d.cero = {"El código '0' no es válido.\r\nVerifique si es el valor correcto.", false};
        d.labelPrevired = "Los códigos de Bancos para SBIF están en el siguiente link";
        d.docPrevired = "LBAN";
        t.push_back(d);
    }
    {
        // The COVID insurers' code is a plain whole number (CodNumero), not padded. ChequeaLista
        // checks it where other lists check the Previred column, and a value below 1 is refused.
        DefLista d{"FrmListaSegsCovid", "Lista de Compañias de Seguros para COVID", "CiasCovid", "idCiaCovid",
                   {Nombre("Compañía de Seguros", 3400, "CiaCovid"),
                    {"Cód. Previred", 1100, kAlignRightCenter, "CodPrevired", TipoColLista::CodNumero, 9}}};
        d.columnas[0].largo = 30;
        d.msgRepetido = "Esta compañia de seguro ya existe.";
        d.cero = {"El código es inválido.\r\nVerifique si es el valor correcto.", true};
        d.msgPreviredInvalido = kPreviredInvalidoBlanco;
        d.labelPrevired = "Los códigos de compañias de seguro para Previred pueden estar en la tabla 11 del siguiente link";
        d.docPrevired = "LSCOVID";
        t.push_back(d);
    }
    {
        // Countries is the only list with a letter code (CodLetras). It is also the only list with
        // its own messages for an empty name, an empty code and a repeated code.
        DefLista d{"FrmListaPaises", "Lista de Paises", "Paises", "idPais",
                   {Nombre("País", 2000, "Pais"),
                    {"Cód.", 700, kAlignLeftCenter, "CodPais", TipoColLista::CodLetras, 3},
                    {"Nacionalidad", 2500, kAlignLeftCenter, "Nacionalidad", TipoColLista::Texto, 30},
                    {"Cód. DT.", 800, kAlignRightCenter, "CodDT", TipoColLista::CodDT, 4}}};
        d.columnas[0].largo = 20;
        d.msgRepetido = "Este país ya existe.";
        d.msgNombreVacio = "Falta el nombre del país.";
        d.msgCodigoRepetido = "Este código ya existe.";
        d.msgCodigoVacio = "Falta el código del país '{}'.";
        // Countries without a nationality code of the directorate keep 0.
        d.chequeaCodDT = false;
        d.labelPrevired = "Códigos de Países (use la columna ISO 2) y Códigos Nacionalidad de la DT:";
        d.docPrevired = "CodPais";
        d.textoEnlace = "Códigos de Países";
        d.tipEnlace = "Debe usar la columna ISO 2";
        d.nombreEnlace = "la_CodPais";
        d.textoEnlace2 = "Códigos Nacionalidad";
        d.tipEnlace2 = "Códigos Nacionalidad de la DT, página 25";
        d.docEnlace2 = "ContrMas";
        d.nombreEnlace2 = "la_CodNac";
        d.codDTNumerico = true;
        t.push_back(d);
    }
    {
        DefLista d{"FrmListaZonas", "Zonas", "Zonas", "idZona", {Nombre("Zona", 3270, "Zona")}};
        // Zone names may have at most 20 characters; ChequeaLista counts them as UTF-8 characters,
        // not bytes.
        d.largoNombreTabla = 20;
        d.msgRepetido = "Esta zona ya existe.";
        d.avisoFinal = "Esta modificación puede afectar las liquidaciones emitidas para este mes.\r\nDebe re-generar "
                       "las liquidaciones de este mes para quienes tengan esta rebaja.";
        t.push_back(d);
    }
    return t;
}

// Returns the number Val reads from the text, truncated toward zero by the cast. The code
// normalizations and stored integer codes below go through it.
long long Entero(const std::string& s) { return static_cast<long long>(Val(s)); }

// The first row below fila, of those that hold data, whose cell in col has
// the same number as fila's (3 and 03 are the same code).
int32_t Repetido(const std::vector<FilaLista>& filas, int32_t fila, int32_t col) {
    // Cells are compared as numbers with exact double equality, and only against rows after fila.
    // So of two equal codes, the first row points at the second. An empty cell in fila or in a
    // later row never counts.
    const std::string& t = filas[static_cast<size_t>(fila)].celdas[static_cast<size_t>(col)];
    if (TrimBlanks(t).empty()) return -1;
    for (size_t j = static_cast<size_t>(fila) + 1; j < filas.size(); ++j) {
        const std::string& o = filas[j].celdas[static_cast<size_t>(col)];
        if (!TrimBlanks(o).empty() && Val(o) == Val(t)) return static_cast<int32_t>(j);
    }
    return -1;
}

// Turns a trimmed cell into the value stored. A Previred code stays text, so its leading zeros
// survive. DT and numeric codes become integers, or NULL when blank. The SBIF code is always an
// integer. A letter code is uppercased. Any other blank text is stored as one space.
DbValue ValorCampo(const ColLista& c, const std::string& celda) {
    const std::string t = TrimBlanks(celda);
    switch (c.tipo) {
        case TipoColLista::CodPrevired:
            return t.empty() ? DbValue() : DbValue(t);
        case TipoColLista::CodDT:
            return t.empty() ? DbValue() : DbValue(Entero(t));
        case TipoColLista::CodSBIF:
            return DbValue(Entero(t));
        case TipoColLista::CodNumero:
            return t.empty() ? DbValue() : DbValue(Entero(t));
        case TipoColLista::CodLetras:
            return DbValue(UCase(t));
        default:
            return DbValue(t.empty() ? std::string(" ") : t);
    }
}

}  // namespace

const std::vector<DefLista>& TablaListas() {
    // A function-local static, built on the first call and kept for the program's life, so the
    // pointers BuscaLista returns stay valid.
    static const std::vector<DefLista> t = Construye();
    return t;
}

const DefLista* BuscaLista(const std::string& ventana) {
    // Linear search by window name; returns nullptr when no list has that name.
    for (const DefLista& d : TablaListas())
        if (ventana == d.ventana) return &d;
    return nullptr;
}

int32_t ColDeTipo(const DefLista& d, TipoColLista tipo) {
    // Returns the first column of the type, or -1. ChequeaLista reads -1 as "the list has no such
    // column".
    for (size_t c = 0; c < d.columnas.size(); ++c)
        if (d.columnas[c].tipo == tipo) return static_cast<int32_t>(c);
    return -1;
}

std::string NormalizaCodigoPrevired(const std::string& texto, int32_t digitos) {
    // Pads with as many zeros as digits, then keeps the last digits characters. With two digits,
    // "3" gives "003" then "03", and "123" gives "23". "-5" gives "00-5" then "-5", which
    // EditaCeldaLista sends to the negativo rule.
    const std::string s = std::string(static_cast<size_t>(digitos), '0') + std::to_string(Entero(texto));
    return s.substr(s.size() - static_cast<size_t>(digitos));
}

// Keeps the last four digits of the number: "12345" becomes "2345".
std::string NormalizaSBIF(const std::string& texto) { return std::to_string(Entero(texto) % 10000); }

bool PuedeEditarLista(const DefLista& d, const std::vector<FilaLista>& filas, int32_t fila, int32_t col,
                      std::string& mensaje) {
    mensaje.clear();
    if (col < 0 || col >= static_cast<int32_t>(d.columnas.size())) return false;
    if (fila < 0 || fila >= static_cast<int32_t>(filas.size())) return false;
    // Rows are filled from the top: a row can be edited only when the row above has a name, so the
    // list never has a gap.
    if (fila > 0 && TrimBlanks(filas[static_cast<size_t>(fila - 1)].celdas[0]).empty()) return false;
    const FilaLista& f = filas[static_cast<size_t>(fila)];
    if (col == 0 && d.idNombreFijo > 0 && f.id == d.idNombreFijo) {
        mensaje = "No se puede modificar el nombre de " + TrimBlanks(f.celdas[0]);
        return false;
    }
    return true;
}

EdicionLista EditaCeldaLista(const DefLista& d, const std::vector<FilaLista>& filas, int32_t fila, int32_t col,
                             const std::string& texto) {
    // fila and col are indexed without checks, so they must be in range, as PuedeEditarLista
    // ensures. Each refusal below returns at once with acepta and marca false; only the code rules
    // at the end can accept with a warning.
    EdicionLista r;
    r.texto = TrimBlanks(texto);
    const TipoColLista tipo = d.columnas[static_cast<size_t>(col)].tipo;
    // Only a list with msgNombreVacio (countries) refuses an empty name here; other lists let a
    // name be cleared.
    if (tipo == TipoColLista::Nombre && r.texto.empty() && d.msgNombreVacio) {
        r.avisos.push_back(d.msgNombreVacio);
        r.acepta = r.marca = false;
        r.seleccionaFila = true;
        return r;
    }
    if (tipo == TipoColLista::Nombre && d.nombreConLetra && !EmpiezaConLetra(r.texto)) {
        r.avisos.push_back("El nombre es inválido.");
        r.acepta = r.marca = false;
        return r;
    }
    // Whatever column was edited, the text may not be another row's name.
    for (size_t j = 0; j < filas.size(); ++j) {
        if (static_cast<int32_t>(j) == fila) continue;
        // Blank grid rows (never stored, id 0, and untouched, estado 0) are passed over. The match
        // ignores case, so "norte" clashes with "Norte", and a code equal to another row's name is
        // refused too.
        if (filas[j].id == 0 && filas[j].estado == 0) continue;
        if (!r.texto.empty() && LCase(TrimBlanks(filas[j].celdas[0])) == LCase(r.texto)) {
            r.avisos.push_back(Pon(d.msgRepetido, r.texto));
            r.acepta = r.marca = false;
            r.seleccionaFila = true;
            return r;
        }
    }
    if (tipo == TipoColLista::CodLetras) {
        // An empty code would be stored as a blank that the table's unique
        // key lets only one country have.
        r.texto = UCase(r.texto);
        if (r.texto.empty()) {
            r.avisos.push_back(Pon(d.msgCodigoVacio, TrimBlanks(filas[static_cast<size_t>(fila)].celdas[0])));
            r.acepta = r.marca = false;
            return r;
        }
        // Letter codes must be unique among the other non-blank rows, compared after trimming and
        // uppercasing, so "cl" clashes with "CL".
        for (size_t j = 0; j < filas.size(); ++j) {
            if (static_cast<int32_t>(j) == fila || (filas[j].id == 0 && filas[j].estado == 0)) continue;
            if (UCase(TrimBlanks(filas[j].celdas[static_cast<size_t>(col)])) == r.texto) {
                r.avisos.push_back(d.msgCodigoRepetido ? d.msgCodigoRepetido : "Este código ya existe.");
                r.acepta = r.marca = false;
                r.seleccionaFila = true;
                return r;
            }
        }
    }
    const ReglaCodigo* regla = nullptr;
    if (tipo == TipoColLista::CodNumero && !r.texto.empty()) {
        // Rounds the number Val reads to a whole one using the current rounding mode. An infinite
        // or NaN result becomes 0, which then falls under the cero rule.
        const double v = std::nearbyint(Val(r.texto));
        r.texto = std::to_string(static_cast<long long>(std::isfinite(v) ? v : 0));
        if (Entero(r.texto) < 1) regla = &d.cero;
    } else if (tipo == TipoColLista::CodPrevired && !r.texto.empty()) {
        // A blank Previred code skips normalization and every rule, so it is accepted as empty.
        r.texto = NormalizaCodigoPrevired(r.texto, d.digitosPrevired);
        const long long v = Entero(r.texto);
        if (v == 0) regla = &d.cero;
        else if (v < 0) regla = &d.negativo;
    } else if (tipo == TipoColLista::CodSBIF) {
        // Unlike the other codes, the SBIF code is normalized and checked even when blank.
        r.texto = NormalizaSBIF(r.texto);
        if (Entero(r.texto) == 0) regla = &d.cero;
    }
    if (regla) {
        // A rule without a message only refuses. When a rule does not refuse, acepta and marca
        // keep EdicionLista's defaults and only the warning is added.
        if (regla->mensaje) r.avisos.push_back(Pon(regla->mensaje, r.texto));
        if (regla->rechaza) {
            r.acepta = false;
            r.marca = d.marcaRechazado;
        }
    }
    return r;
}

std::vector<AvisoLista> ChequeaLista(const DefLista& d, const std::vector<FilaLista>& filas) {
    std::vector<AvisoLista> r;
    // When a list has no Previred column, its CodNumero column (COVID insurers) takes that
    // column's place in the checks below.
    int32_t colPrev = ColDeTipo(d, TipoColLista::CodPrevired);
    if (colPrev < 0) colPrev = ColDeTipo(d, TipoColLista::CodNumero);
    const int32_t colLetras = ColDeTipo(d, TipoColLista::CodLetras);
    const int32_t colDT = ColDeTipo(d, TipoColLista::CodDT);
    const int32_t colSBIF = ColDeTipo(d, TipoColLista::CodSBIF);
    const int32_t colArch = ColDeTipo(d, TipoColLista::Archivo);
    // alto appends a blocking notice and returns every notice so far. So file warnings from
    // earlier rows stay ahead of the one that stops the check.
    auto alto = [&](std::string texto, size_t fila) {
        r.push_back({std::move(texto), true, static_cast<int32_t>(fila)});
        return r;
    };
    auto repetido = [&](size_t i, int32_t col, int32_t& otra) {
        otra = Repetido(filas, static_cast<int32_t>(i), col);
        return otra >= 0;
    };
    for (size_t i = 0; i < filas.size(); ++i) {
        const FilaLista& f = filas[i];
        const std::string nombre = TrimBlanks(f.celdas[0]);
        int32_t otra = -1;
        // A bank's SBIF code is the table's key: repeated codes are looked
        // for in every row, named or not.
        if (colSBIF >= 0 && repetido(i, colSBIF, otra))
            return alto("Dato repetido '" + TrimBlanks(filas[static_cast<size_t>(otra)].celdas[static_cast<size_t>(colSBIF)]) + "' en " +
                            d.columnas[static_cast<size_t>(colSBIF)].titulo + ". Si no lo usa puede dejarlo en blanco.",
                        static_cast<size_t>(otra));
        // From here on, unnamed rows are skipped, so the SBIF repeat above is the only check that
        // reaches rows without a name.
        if (nombre.empty()) continue;
        // Only rows the clerk inserted or changed get the letter-code, missing-SBIF, name-length
        // and file checks. Previred and DT codes are checked on every named row, stored ones
        // included.
        const bool marcada = f.estado == 'I' || f.estado == 'U';
        if (colPrev >= 0) {
            const std::string cod = TrimBlanks(f.celdas[static_cast<size_t>(colPrev)]);
            // A code Val reads as zero or less stops the check, such as "0" or "-3". A repeated
            // code instead points the notice at the later of the two rows.
            if (!cod.empty() && Val(cod) <= 0) return alto(Pon(d.msgPreviredInvalido, cod), i);
            if (repetido(i, colPrev, otra))
                return alto("Dato repetido '" + TrimBlanks(filas[static_cast<size_t>(otra)].celdas[static_cast<size_t>(colPrev)]) + "' en " +
                                d.columnas[static_cast<size_t>(colPrev)].titulo + ". Si no lo usa puede dejarlo en blanco.",
                            static_cast<size_t>(otra));
        }
        // This compares against every other named row, whatever its state, and adds the code
        // itself to the message.
        if (colLetras >= 0 && marcada) {
            const std::string cod = UCase(TrimBlanks(f.celdas[static_cast<size_t>(colLetras)]));
            if (cod.empty()) return alto(Pon(d.msgCodigoVacio, nombre), i);
            for (size_t j = 0; j < filas.size(); ++j)
                if (j != i && !TrimBlanks(filas[j].celdas[0]).empty() &&
                    UCase(TrimBlanks(filas[j].celdas[static_cast<size_t>(colLetras)])) == cod)
                    return alto(std::string(d.msgCodigoRepetido ? d.msgCodigoRepetido : "Este código ya existe.") +
                                    " (" + cod + ")",
                                i);
        }
        if (colDT >= 0 && d.chequeaCodDT) {
            const std::string cod = TrimBlanks(f.celdas[static_cast<size_t>(colDT)]);
            if (!cod.empty() && Val(cod) <= 0) return alto("Código inválido '" + cod + "'.", i);
            if (repetido(i, colDT, otra))
                return alto("Dato repetido '" + TrimBlanks(filas[static_cast<size_t>(otra)].celdas[static_cast<size_t>(colDT)]) + "' en " +
                                d.columnas[static_cast<size_t>(colDT)].titulo + ". Si no lo usa puede dejarlo en blanco.",
                            static_cast<size_t>(otra));
        }
        // What the table itself would refuse is stopped here, naming the
        // row, before anything is written.
        if (marcada && colSBIF >= 0 && TrimBlanks(f.celdas[static_cast<size_t>(colSBIF)]).empty())
            return alto("Falta el código SBIF del banco '" + nombre + "'.", i);
        // Length counts UTF-8 characters, so an accented letter counts as one character, not by
        // its bytes.
        if (marcada && d.largoNombreTabla > 0 && static_cast<int32_t>(Utf8Length(nombre)) > d.largoNombreTabla)
            return alto("El nombre '" + nombre + "' tiene más de " + std::to_string(d.largoNombreTabla) +
                            " caracteres.",
                        i);
        // Names are compared only with later rows, after FoldEs. A pair is reported only when one
        // of the two rows is inserted or changed, so two stored rows that already match do not
        // block the check. The notice points at the later row.
        if (d.nombreUnico) {
            for (size_t j = i + 1; j < filas.size(); ++j)
                if ((marcada || filas[j].estado == 'I' || filas[j].estado == 'U') &&
                    FoldEs(TrimBlanks(filas[j].celdas[0])) == FoldEs(nombre))
                    return alto(Pon(d.msgRepetido, TrimBlanks(filas[j].celdas[0])), j);
        }
        // A missing file only warns (blocking false) and the loop goes on, so several rows can
        // each get this notice.
        if (marcada && colArch >= 0 && d.avisoArchivo && TrimBlanks(f.celdas[static_cast<size_t>(colArch)]).empty())
            r.push_back({d.avisoArchivo, false, static_cast<int32_t>(i)});
    }
    return r;
}

namespace {

// The row as the clerk knows it: its name and the list's title.
std::string NombreFilaLista(const DefLista& d, const std::string& nombre) {
    // For example, " Chile " in the banks list gives "Chile (Lista de Bancos)".
    return TrimBlanks(nombre) + " (" + d.caption + ")";
}

}  // namespace

FilasCargadas ListaCargada(const DefLista& d) {
    FilasCargadas c(d.tabla, d.clave);
    // Toma with the condition 1=1 takes every row of the table. Each key then gets the name
    // NombreFilaLista builds from the stored name.
    c.Toma("1=1", {});
    for (Consulta q(std::string("SELECT ") + d.clave + " as Id, " + d.columnas[0].campo + " as Nombre FROM " + d.tabla);
         !q.Eof(); q.MoveNext())
        c.Nombra(q.Lng("Id"), NombreFilaLista(d, q.Txt("Nombre")));
    return c;
}

bool GrabaLista(const DbRef& db, const DefLista& d, std::vector<FilaLista>& filas, FilasCargadas* cargadas,
                std::string* causa) {
    std::string campos;
    std::string marcas;
    std::string sets;
    // Column order fixes the order of fields and markers; the write loop pushes one value per
    // column in that same order. The update appends the key last for its WHERE.
    for (const ColLista& c : d.columnas) {
        campos += std::string(campos.empty() ? "" : ", ") + c.campo;
        marcas += std::string(marcas.empty() ? "" : ", ") + "?";
        sets += std::string(sets.empty() ? "" : ", ") + c.campo + "=?";
    }
    const std::string insert = std::string("INSERT INTO ") + d.tabla + " (" + campos + ") VALUES (" + marcas + ")";
    const std::string update = std::string("UPDATE ") + d.tabla + " SET " + sets + " WHERE " + d.clave + "=?";
    // nuevas holds each inserted row's new key by row index. It is copied into filas only after
    // the commit, so a failed save leaves filas as it was.
    std::vector<int32_t> nuevas(filas.size(), 0);
    std::vector<int64_t> claves;
    // Only changed stored rows are handed to GrabacionVigilada as keys; inserted rows have no key
    // yet.
    for (const FilaLista& f : filas)
        if (!TrimBlanks(f.celdas[0]).empty() && f.estado == 'U' && f.id > 0) claves.push_back(f.id);
    // The save tells its own failure, with its cause, in the window's one box.
    const GuardadoQueAvisa avisa;
    try {
        GrabacionVigilada t(cargadas, claves, db);
        // The name (where the table's index holds it once) and the Previred
        // code are each one row's.
        const int32_t colPrevired = ColDeTipo(d, TipoColLista::CodPrevired);
        for (const FilaLista& f : filas) {
            const std::string nombre = TrimBlanks(f.celdas[0]);
            if (nombre.empty() || (f.estado != 'I' && f.estado != 'U')) continue;
            const std::string que = NombreFilaLista(d, nombre);
            // Before any write, the name is checked only where nombreUnico is set, and the
            // Previred code only when it is not blank.
            if (d.nombreUnico) t.CompruebaNueva(std::string(d.columnas[0].campo) + "=?", {DbValue(nombre)}, que);
            if (colPrevired >= 0) {
                const std::string cod = TrimBlanks(f.celdas[static_cast<size_t>(colPrevired)]);
                if (!cod.empty())
                    t.CompruebaNueva(std::string(d.columnas[static_cast<size_t>(colPrevired)].campo) + "=?",
                                     {DbValue(cod)}, que);
            }
        }
        for (size_t i = 0; i < filas.size(); ++i) {
            FilaLista& f = filas[i];
            if (TrimBlanks(f.celdas[0]).empty() || (f.estado != 'I' && f.estado != 'U')) continue;
            DbParams p;
            for (size_t c = 0; c < d.columnas.size(); ++c) p.push_back(ValorCampo(d.columnas[c], f.celdas[c]));
            // A row marked 'U' that has no stored id is inserted like a new one.
            if (f.estado == 'U' && f.id > 0) {
                p.push_back(DbValue(f.id));
                t.Escribe(update, p);
            } else {
                // InsertaOFalla returns the new key, which is narrowed to int32_t here.
                nuevas[i] = static_cast<int32_t>(t.InsertaOFalla(insert, d.clave, p));
            }
        }
        t.Commit();
    } catch (const std::exception& e) {
        // A refusal and a commit whose answer never came go on to the window.
        const std::optional<std::string> causaFalla = CausaFallaGrabacion(avisa, e);
        // CausaFallaGrabacion gives nothing for FilaCambiada or for a commit with no answer. Those
        // are rethrown, with causa untouched and nuevas never applied.
        if (!causaFalla) throw;
        const std::string& porque = *causaFalla;
        // causa is optional: a null pointer only drops the text, and the false return still
        // reports the failure.
        if (causa) *causa = porque;
        return false;
    }
    // Reached only after Commit returned. Updated rows keep their ids; inserted rows take their
    // new keys, so a later save updates them instead of inserting them again.
    for (size_t i = 0; i < filas.size(); ++i)
        if (nuevas[i] > 0) filas[i].id = nuevas[i];
    return true;
}

}  // namespace qsr
