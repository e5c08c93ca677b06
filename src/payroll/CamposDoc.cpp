// The document merge-field table: its rows and the accessors by tag.
#include "payroll/CamposDoc.h"

#include <string_view>

#include "common/QsrError.h"
#include "common/TextFold.h"

namespace qsr {
namespace {

// Error number thrown by AddDocField for a row outside the table.
constexpr int32_t kErrSubscript = 9;

// Tag and description of one initial row; a "#" tag marks a group heading rather than a field.
struct FilaInicial {
    const char* tag;
    const char* descrip;
};

// Rows 0 to 80 in their order.  Descriptions are shown to the user as
// written ("Representante Legal" included).
constexpr FilaInicial kFilas[kNumCamposDocInit] = {
    {"<diahoy>", "Día de hoy"},
    {"<meshoy>", "Mes de hoy"},
    {"<anohoy>", "Año de hoy"},
    {"<razonsoc>", "Razón Social"},
    {"<rutempr>", "RUT Empresa"},
    {"<direccion>", "Dirección"},
    {"<comuna>", "Comuna"},
    {"<ciudad>", "Provincia"},
    {"<emailempr>", "email empresa"},
    {"<webempr>", "Sitio web empresa"},
    {"<replegal>", "Representante Legal"},
    {"<rutreplegal>", "Rut Representante Legal"},
    {"#", "Datos del trabajador(a)"},
    {"<rut>", "RUT trabajador(a)"},
    {"<sr>", "Sr./Sra./Srta."},
    {"<nombrecompleto>", "Nombres y Apellidos"},
    {"<direccionempl>", "Dirección del trabajador"},
    {"<comunaempl>", "Comuna del trabajador"},
    {"<ciudadempl>", "Provincia del trabajador"},
    {"<nacionalidad>", "Nacionalidad del trabajador"},
    {"<pais>", "País del trabajador"},
    {"<fechanacim>", "Fecha de nacimiento del trabajador"},
    {"<estcivil>", "Estado civil"},
    {"<afpempl>", "AFP del trabajador"},
    {"<saludempl>", "Convenio salud del trabajador"},
    {"<telempl>", "Teléfono del trabajador"},
    {"<celempl>", "Celular del trabajador"},
    {"<emailempl>", "e-mail del trabajador"},
    {"<fingreso>", "Fecha Ingreso"},
    {"<frecvacac>", "Fecha Reconocimiento Vacaciones"},
    {"<plazo>", "Indefinido, Fijo o Proyecto"},
    {"<plazo2>", "Duración Indefinida, Plazo Fijo o Por Proyecto"},
    {"<ftermino>", "Fecha Término"},
    {"<cargo>", "Cargo"},
    {"<observaciones>", "Observaciones"},
    {"<banco>", "Banco"},
    {"<tipocta>", "Tipo Cuenta"},
    {"<nrocta>", "Número de cuenta"},
    {"#", "Datos Mensuales"},
    {"<ccosto>", "Código Centro Costo"},
    {"<dccosto>", "Descripción Centro Costo"},
    {"<tiposueldo>", "Tipo Sueldo"},
    {"<sueldobase>", "Sueldo Base"},
    {"<txsueldobase>", "Sueldo Base como texto"},
    {"<monedasueldo>", "Moneda Sueldo (UF o Pesos)"},
    {"<movilizacion>", "Movilización"},
    {"<colacion>", "Colación"},
    {"<diasmes>", "Días Mensuales"},
    {"<horassem>", "Horas Semanales"},
    {"<diassem>", "Días Semanales"},
    {"#", "Certificado Vacaciones"},
    {"<anovacaciones>", "Año Vacaciones"},
    {"<periodovacaciones>", "Período Vacaciones"},
    {"<ndiasvacaciones>", "Cant. días vacaciones"},
    {"<ndiashabiles>", "Cant. días hábiles"},
    {"<ndiasferiados>", "Cant. días feriados"},
    {"<saldodiasvacaciones>", "Saldo días al terminar las vacaciones"},
    {"<saldoantvacaciones>", "Saldo Anterior vacaciones"},
    {"<saldosimple>", "Saldo Anterior - Días Hábiles"},
    {"<fechasaldo>", "Fecha del saldo"},
    {"#", "Anticipos y Préstamos"},
    {"<fecha>", "Fecha de entrega"},
    {"<monto>", "Monto"},
    {"<txmonto>", "Texto monto"},
    {"<descrip>", "Descripción"},
    {"<ncuotas>", "Cantidad de cuotas"},
    {"<cuotaspag>", "Cuotas pagadas"},
    {"<tipovalor>", "Moneda"},
    {"#", "Finiquito"},
    {"<ffiniquito>", "Fecha Finiquito"},
    {"<favisoescr>", "Fecha Aviso Escrito"},
    {"<articfin>", "Artículo Finiquito"},
    {"<causalfin>", "Causal Finiquito"},
    {"<mesfiniq>", "Año-Mes completo para finiquito"},
    {"<aporteafc>", "Aportes a la AFC"},
    {"<retalim>", "Retención Judicial Pensión Alimentos"},
    {"<indaviso>", "Indemnización por Mes de Aviso"},
    {"<indanos>", "Indemnización por Años de Servicio"},
    {"<indferiado>", "Indemnización por Feriado Legal"},
    {"<totfiniquito>", "Total del Finiquito"},
    {"<txtotfiniquito>", "Total del Finiquito en palabras"},
};

}  // namespace

// The shared table used by the functions below when the caller passes it.
TablaCamposDoc CamposDoc;

// Copies the rows of kFilas in order from row 0 and sets nCamposDoc to their count. Values and RTF
// flags are not touched. at() throws if the table has fewer rows.
void InitCamposDoc(TablaCamposDoc& t) {
    int32_t fila = 0;
    for (const FilaInicial& f : kFilas) {
        CampoDoc& c = t.Filas.at(static_cast<size_t>(fila));
        c.Tag = f.tag;
        c.Descrip = f.descrip;
        ++fila;
    }
    t.nCamposDoc = fila;
}

// Finds the first row whose tag matches, ignoring case, and searches every row up to
// kMaxCamposDoc, not just the first nCamposDoc. An empty value becomes a placeholder built from
// the stored tag, e.g. "<<<rut> SIN DATO>>". Returns the row, or -1 when no tag matches.
int32_t SetDocField(const std::string& tag, const std::string& valor, TablaCamposDoc& t) {
    const std::string buscado = LCase(tag);
    for (int32_t i = 0; i < kMaxCamposDoc; ++i) {
        CampoDoc& c = t.Filas[static_cast<size_t>(i)];
        if (LCase(c.Tag) != buscado) continue;
        c.Valor = valor.empty() ? "<<" + c.Tag + " SIN DATO>>" : valor;
        c.Rtf = false;
        return i;
    }
    return -1;
}

int32_t SetDocFieldRtf(const std::string& tag, const std::string& rtf, TablaCamposDoc& t) {
    constexpr std::string_view kPrefijo = "||RTF||";
    // A string shorter than the prefix compares unequal, so it is kept whole.
    const std::string_view r = std::string_view(rtf).substr(rtf.compare(0, kPrefijo.size(), kPrefijo) == 0 ? kPrefijo.size() : 0);
    // RTF that is empty after the prefix gets the plain placeholder, with the RTF flag false.
    if (r.empty()) return SetDocField(tag, std::string(), t);
    const int32_t fila = SetDocField(tag, std::string(r), t);
    if (fila >= 0) t.Filas[static_cast<size_t>(fila)].Rtf = true;
    return fila;
}

// Clears only the values and flags of the first nCamposDoc rows; tags and descriptions stay.
void ClearDocFields(TablaCamposDoc& t) {
    for (int32_t i = 0; i < t.nCamposDoc && i < kMaxCamposDoc; ++i) {
        t.Filas[static_cast<size_t>(i)].Valor.clear();
        t.Filas[static_cast<size_t>(i)].Rtf = false;
    }
}

// Overwrites the row at fila and moves fila on to the next one, so repeated calls fill rows in
// order; nCamposDoc is not changed. A row outside 0 to kMaxCamposDoc - 1 throws error 9.
void AddDocField(int32_t& fila, const std::string& tag, const std::string& descrip, const std::string& valor,
                 TablaCamposDoc& t) {
    if (fila < 0 || fila >= kMaxCamposDoc) throw QsrError(kErrSubscript, "Subíndice fuera del intervalo");
    CampoDoc& c = t.Filas[static_cast<size_t>(fila)];
    c.Tag = tag;
    c.Valor = valor;
    c.Descrip = descrip;
    c.Rtf = false;
    ++fila;
}

}  // namespace qsr
