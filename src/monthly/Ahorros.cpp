// The month's voluntary savings without a window (see Ahorros.h).
#include "monthly/Ahorros.h"

#include <algorithm>
#include <set>
#include <utility>

#include "app/Vocabularios.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "payroll/AyudasVentanas.h"
#include "payroll/Indicadores.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "payroll/TablasLegales.h"

namespace qsr {

namespace {

// Monthly cap, in UF, for a worker's regime-2 APV in ChkTopeAPV and for the employee-plus-employer
// sum in AvisoTopeAPVC; amounts equal to it pass, and only amounts above it ask or warn.
constexpr double kTopeAPVUF = 50;
// Monthly deposit figure that triggers the reminder; it is the yearly figure spread over twelve
// months (75 × 12 = 900), and both appear in the same message.
constexpr double kTopeDepConvMesUF = 75;
constexpr double kTopeDepConvAnoUF = 900;

// A contract number as the tables keep it: at most 20 characters.
DbValue Contrato(const std::string& s) { return TextoGrabado(s, 20); }

// Looks a code up in a fixed name list; negative codes and codes at or past the list's size give
// an empty string instead of reading out of bounds.
template <size_t N>
std::string Nombre(const std::array<std::string_view, N>& lista, int32_t codigo) {
    return codigo >= 0 && codigo < int32_t(N) ? std::string(lista[size_t(codigo)]) : std::string();
}

// Warning used when the month has no UF value, so a peso amount could not be converted and
// compared against a cap.
std::string SinUF(int32_t anoMes) {
    return "No se revisó el tope mensual porque falta el valor de la UF de " + FmtAnoMes(anoMes, 0) + ".";
}

}  // namespace

std::string NombreTipoValor(int32_t tipo) { return Nombre(TiposValor, tipo); }
std::string NombreRegimen(int32_t regimen) { return Nombre(RebajaApv, regimen); }
std::string NombreFormaPago(int32_t forma) { return Nombre(TiposApv, forma); }

// A stored percentage is a fraction, so it is multiplied back by 100 and shown with two decimals
// (1.5 shows as 150); pesos and UF go through FmtValorTipo with nDec.
std::string FmtValorGuardado(int32_t tipo, double valor, int32_t nDec) {
    if (tipo == kTipoPorcentaje) return Format(valor * 100, "#,##0.00");
    return FmtValorTipo(tipo, valor, nDec);
}

std::string FmtValorDigitado(int32_t tipo, const std::string& texto, const std::string& antes, int32_t nDec) {
    const double v = ValDbl(texto);
    // When the percentage text is the same as the text the cell opened with (blanks aside), it is
    // formatted directly, so FmtValorTipo's reading of a typed percentage never changes a value
    // that was loaded. An empty antes always takes the FmtValorTipo path.
    if (tipo == kTipoPorcentaje && !antes.empty() && TrimBlanks(texto) == TrimBlanks(antes))
        return Format(v, "#,##0.00");
    return FmtValorTipo(tipo, v, nDec);
}

// Inverse of FmtValorGuardado for percentages: a cell showing 10 stores 0.1; pesos and UF are
// stored as typed.
double ValorGuardado(int32_t tipo, const std::string& texto) {
    const double v = ValDbl(texto);
    return tipo == kTipoPorcentaje ? v / 100 : v;
}

// ---- caps ----

MesTopeAPV LeeMesTopeAPV(int32_t anoMes) {
    // Captures the month's UF value and the partner cap once, so every check on the loaded rows
    // compares against the same month.
    MesTopeAPV m;
    m.anoMes = anoMes;
    m.valorUF = GetValorUF(anoMes, 0);
    m.topePatronal = TopeAFP10(anoMes);
    return m;
}

ChequeoTope ChkTopeAPV(int32_t tipo, double valor, int32_t regimen, bool patronal, bool esAPV,
                       const MesTopeAPV& mes) {
    ChequeoTope r;
    // The percentage refusal comes first and applies whatever the regime or row kind; any other
    // percentage is accepted without a cap.
    if (tipo == kTipoPorcentaje && valor >= 100) {
        r.accion = ChequeoTope::Accion::Rechaza;
        r.texto = "El porcentaje no puede ser más del 100%.";
        return r;
    }
    if (tipo != kTipoPesos && tipo != kTipoUF) return r;
    // Only a regime-2 APV is compared with a monthly cap; other regimes are accepted as typed.
    if (esAPV && regimen != 2) return r;   // regime A has no monthly cap
    // The agreed deposit of a partner row is never checked.
    if (!esAPV && patronal) return r;      // a partner has no agreed deposit
    double uf = valor;
    if (tipo == kTipoPesos) {
        // With no UF value (-1 by default, or 0) a peso amount cannot be converted, so the row is
        // accepted with a warning instead of being compared.
        if (mes.valorUF <= 0) {
            r.avisos.push_back({TipoAviso::Advertencia, SinUF(mes.anoMes)});
            return r;
        }
        // Converts pesos at the month's UF and rounds to 2 decimals before comparing: 2,040,000
        // pesos at 40,000 per UF is 51.00 UF and asks; 2,000,000 is exactly 50.00 UF and passes.
        uf = Redondea(valor / mes.valorUF, 2);
    }
    if (esAPV) {
        std::string t;
        // A worker is held to the fixed 50 UF, and a partner to the month's topePatronal; neither
        // case refuses, both only ask.
        if (!patronal && uf > kTopeAPVUF) {
            t = "El tope mensual del APV para la Rebaja de la base de impuesto es de UF " + Format(kTopeAPVUF, "0") +
                ".";
        } else if (patronal && uf > mes.topePatronal) {
            t = "El tope mensual del APV patronal para la Rebaja de la base de impuesto es de UF " +
                Format(mes.topePatronal, "#,##0.00") + ".";
        }
        if (!t.empty()) {
            r.accion = ChequeoTope::Accion::Pregunta;
            r.texto = t + "\r\n¿Desea mantener este monto?";
        }
    } else if (uf > kTopeDepConvMesUF) {
        r.avisos.push_back({TipoAviso::Informacion,
                            "Recuerde que el tope anual de Depósito Convenido exento de impuesto es de UF " +
                                Format(kTopeDepConvAnoUF, "0") + " (UF " + Format(kTopeDepConvMesUF, "0") +
                                " mensual)."});
    }
    return r;
}

// suma is expected to be the employee and employer values added together; the rule is the same as
// ChkTopeAPV's regime-2 worker case, except that it only warns.
std::vector<Aviso> AvisoTopeAPVC(int32_t tipo, double suma, int32_t regimen, const MesTopeAPV& mes) {
    if (regimen != 2 || (tipo != kTipoPesos && tipo != kTipoUF)) return {};
    double uf = suma;
    if (tipo == kTipoPesos) {
        if (mes.valorUF <= 0) return {{TipoAviso::Advertencia, SinUF(mes.anoMes)}};
        uf = Redondea(suma / mes.valorUF, 2);
    }
    if (uf <= kTopeAPVUF) return {};
    return {{TipoAviso::Advertencia, "Recuerde que el tope mensual del APV es de " + Format(kTopeAPVUF, "0") + " UF."}};
}

// ---- unique indexes ----

std::vector<ClaveGuardada> ClavesGuardadas(const std::string& tabla, const std::string& campoClave,
                                           const std::string& campo2, int32_t idEmpresa, int32_t anoMes) {
    std::vector<ClaveGuardada> v;
    // Table and field names are spliced into the text and only the company and month are bound. An
    // empty campo2 selects a constant 0, so each stored row's id2 is 0 and matches FilaClave's 0
    // for tables keyed by the employee alone.
    Consulta q("SELECT " + campoClave + " as K, idEmpl, " + (campo2.empty() ? std::string("0") : campo2) +
                   " as D FROM " + tabla + " WHERE idEmpresa=? AND AnoMes=?",
               {DbValue(idEmpresa), DbValue(anoMes)});
    for (; !q.Eof(); q.MoveNext()) v.push_back({q.Lng("K"), q.Lng("idEmpl"), q.Lng("D")});
    return v;
}

ChoqueClave ChocaIndiceUnico(const std::vector<FilaClave>& visibles, const std::vector<int32_t>& clavesGrilla,
                             const std::vector<ClaveGuardada>& guardadas, const std::vector<int32_t>& reemplazados) {
    // The stored rows the save leaves untouched, as (employee, second key) pairs.
    std::set<std::pair<int32_t, int32_t>> ocultas;
    for (const ClaveGuardada& g : guardadas) {
        // A stored key that the grid holds, deleted rows included, is skipped: it will be written
        // or removed from the grid's own rows.
        if (std::find(clavesGrilla.begin(), clavesGrilla.end(), g.clave) != clavesGrilla.end()) continue;
        // Stored rows of employees that a copy replaces are skipped, since those rows will not
        // remain once the save is done.
        if (std::find(reemplazados.begin(), reemplazados.end(), g.idEmpl) != reemplazados.end()) continue;
        ocultas.insert({g.idEmpl, g.id2});
    }
    // The first visible row that collides is returned. Within a row, an earlier visible duplicate
    // is reported before a hidden one. Example: rows 3 and 5 both holding employee 7 with AFP 2
    // give {5, 3}. Row 2 holding employee 9, key 1, while an unlisted stored row holds the same
    // pair, gives {2, -1}.
    for (size_t i = 0; i < visibles.size(); ++i) {
        const FilaClave& f = visibles[i];
        // Pairwise scan over the earlier rows, quadratic in the number of visible rows.
        for (size_t j = 0; j < i; ++j)
            if (visibles[j].idEmpl == f.idEmpl && visibles[j].id2 == f.id2) return {f.fila, visibles[j].fila};
        if (ocultas.count({f.idEmpl, f.id2})) return {f.fila, -1};
    }
    return {};
}

// ---- loads ----

std::string SqlAPVI(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params) {
    // CondicionesMes fills params with the month's conditions, so params must be bound in that
    // order to the returned text. The trailing id in the ORDER BY keeps rows of the same employee
    // and institution in a fixed order.
    return "SELECT a.idAPVEmp, a.idEmpl, a.idAPV, a.idRegimen, a.ValorAPV, " + SqlNombreEmpl(true) +
           ", NombresAPV.APV, a.TipoAPV, a.NumContrato, a.FormaPago, Empleados.Patronal, Empleados.Rut, "
           "a.TipoDepConv, a.ValorDepConv"
           " FROM (APVEmp as a INNER JOIN Empleados ON a.idEmpresa=Empleados.idEmpresa And a.idEmpl=Empleados.idEmpl)"
           " INNER JOIN NombresAPV ON a.idAPV=NombresAPV.idAPV" +
           JoinSueldosMes("a") + CondicionesMes(ctx, "a", f, params) + CondicionCopia(f, true) + kOrdenEmpleados +
           ", Nombre, NombresAPV.APV, a.idAPVEmp";
}

std::string SqlAPVC(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params) {
    // Passes false to CondicionCopia, where SqlAPVI and SqlCuenta2 pass true; per the header,
    // their copies also require the employee to still be employed.
    return "SELECT a.idAPVCEmp, a.idEmpl, a.idAPV, a.idRegimen, a.ValorEmpleado, a.ValorEmpresa, Empleados.Rut, " +
           SqlNombreEmpl(true) +
           ", NombresAPV.APV, a.TipoAPV, a.NumContrato, a.FormaPago"
           " FROM (APVCEmp as a INNER JOIN Empleados ON a.idEmpresa=Empleados.idEmpresa And a.idEmpl=Empleados.idEmpl)"
           " INNER JOIN NombresAPV ON a.idAPV=NombresAPV.idAPV" +
           JoinSueldosMes("a") + CondicionesMes(ctx, "a", f, params) + CondicionCopia(f, false) + kOrdenEmpleados +
           ", a.idAPVCEmp";
}

std::string SqlCuenta2(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params) {
    return "SELECT c2.idCuenta2Emp, c2.idEmpl, c2.ValorCuenta2, Empleados.Rut, " + SqlNombreEmpl(true) +
           ", c2.idAFP, AFP.AFP, c2.TipoCuenta2, Empleados.Regimen, c2.NumContrato"
           " FROM (Cuenta2Emp as c2 INNER JOIN Empleados ON c2.idEmpresa=Empleados.idEmpresa And "
           "c2.idEmpl=Empleados.idEmpl) INNER JOIN AFP ON c2.idAFP=AFP.idAFP" +
           JoinSueldosMes("c2") + CondicionesMes(ctx, "c2", f, params) + CondicionCopia(f, true) + kOrdenEmpleados +
           ", AFP.AFP, c2.idCuenta2Emp";
}

std::string SqlAfVol(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params) {
    return "SELECT av.idAfVol, av.idEmpl, av.idAFP, av.ValorCapVol, av.ValorAhorroVol, " + SqlNombreEmpl(true) +
           ", AFP.AFP, av.TipoAfVol, " + SqlNombreAfVol() +
           ", Empleados.Rut, av.UltimaCotizacion"
           " FROM (AfiliadoVoluntario as av INNER JOIN Empleados ON av.idEmpresa=Empleados.idEmpresa And "
           "av.idEmpl=Empleados.idEmpl) INNER JOIN AFP ON av.idAFP=AFP.idAFP" +
           JoinSueldosMes("av") + CondicionesMes(ctx, "av", f, params) + CondicionCopia(f, false) +
           (f.copia ? " AND Empleados.AfVolActivo=1" : "") + kOrdenEmpleados + ", av.idAfVol";
}

AfpEmpleado GetAfpEmpl(const PayrollContext& ctx, int32_t idEmpl) {
    AfpEmpleado a;
    // Ids below 1 return the empty default without querying.
    if (idEmpl < 1) return a;
    // The LEFT JOIN returns the employee even when the AFP id matches no AFP row; the name is read
    // only for a positive id.
    Consulta q("SELECT Empleados.idAFP, AFP.AFP FROM Empleados LEFT JOIN AFP ON Empleados.idAFP=AFP.idAFP"
               " WHERE Empleados.idEmpresa=? AND Empleados.idEmpl=?",
               {DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl)});
    if (q.Eof()) return a;
    a.idAFP = q.Lng("idAFP");
    if (a.idAFP > 0) a.AFP = q.Txt("AFP");
    return a;
}

// ---- statements ----

namespace {

// Every savings table keeps one row per employee-month with the company's
// key; an insert writes the month and the company with the row's fields,
// an update finds the stored row by its key within the month and the
// company and must change exactly that row.
struct Campo {
    const char* nombre;
    DbValue valor;
};

// The column list, placeholders and params are built in one order: AnoMes, the fields in list
// order, then idEmpresa. Reordering any one of them would misbind values.
SentenciaGrilla InsertaMes(const char* tabla, int32_t idEmpresa, int32_t anoMes, const std::vector<Campo>& campos) {
    SentenciaGrilla s;
    std::string nombres = "AnoMes", marcas = "?";
    s.params = {DbValue(anoMes)};
    for (const Campo& c : campos) {
        nombres += std::string(", ") + c.nombre;
        marcas += ", ?";
        s.params.push_back(c.valor);
    }
    s.sql = std::string("INSERT INTO ") + tabla + " (" + nombres + ", idEmpresa) VALUES (" + marcas + ", ?)";
    s.params.push_back(DbValue(idEmpresa));
    return s;
}

// fijos: assignments without a value of the row ("ValorCuenta2Ps=0").
SentenciaGrilla ActualizaMes(const char* tabla, const char* campoClave, int32_t clave, int32_t idEmpresa,
                             int32_t anoMes, const std::vector<Campo>& campos, const char* fijos = "") {
    // The fields' values are followed by anoMes, the key and idEmpresa, matching the WHERE clause.
    // fijos carries no placeholder, so it adds no params.
    SentenciaGrilla s;
    std::string sets;
    for (const Campo& c : campos) {
        sets += std::string(sets.empty() ? "" : ", ") + c.nombre + "=?";
        s.params.push_back(c.valor);
    }
    if (*fijos) sets += std::string(", ") + fijos;
    s.sql = std::string("UPDATE ") + tabla + " SET " + sets + " WHERE AnoMes=? AND " + campoClave + "=? AND idEmpresa=?";
    for (DbValue v : {DbValue(anoMes), DbValue(clave), DbValue(idEmpresa)}) s.params.push_back(v);
    // The update targets one stored row by its key within the company and month, so the save
    // expects exactly one affected row.
    s.filasEsperadas = 1;
    return s;
}

// The same list serves insert and update, so both always write the same columns; NumContrato is
// cut to the stored width.
std::vector<Campo> CamposAPVI(const FilaAPVI& f) {
    return {{"idEmpl", DbValue(f.idEmpl)},           {"idAPV", DbValue(f.idAPV)},
            {"idRegimen", DbValue(f.idRegimen)},     {"TipoAPV", DbValue(f.TipoAPV)},
            {"ValorAPV", DbValue(f.ValorAPV)},       {"NumContrato", Contrato(f.NumContrato)},
            {"FormaPago", DbValue(f.FormaPago)},     {"TipoDepConv", DbValue(f.TipoDepConv)},
            {"ValorDepConv", DbValue(f.ValorDepConv)}};
}

std::vector<Campo> CamposAPVC(const FilaAPVC& f) {
    return {{"idEmpl", DbValue(f.idEmpl)},
            {"idAPV", DbValue(f.idAPV)},
            {"idRegimen", DbValue(f.idRegimen)},
            {"TipoAPV", DbValue(f.TipoAPV)},
            {"ValorEmpleado", DbValue(f.ValorEmpleado)},
            {"ValorEmpresa", DbValue(f.ValorEmpresa)},
            {"NumContrato", Contrato(f.NumContrato)},
            {"FormaPago", DbValue(f.FormaPago)}};
}

std::vector<Campo> CamposCuenta2(const FilaCuenta2& f) {
    return {{"idEmpl", DbValue(f.idEmpl)},
            {"idAFP", DbValue(f.idAFP)},
            {"TipoCuenta2", DbValue(f.TipoCuenta2)},
            {"ValorCuenta2", DbValue(f.ValorCuenta2)},
            {"NumContrato", Contrato(f.NumContrato)}};
}

std::vector<Campo> CamposAfVol(const FilaAfVol& f) {
    return {{"idEmpl", DbValue(f.idEmpl)},
            {"idAFP", DbValue(f.idAFP)},
            {"TipoAfVol", DbValue(f.TipoAfVol)},
            {"ValorCapVol", DbValue(f.ValorCapVol)},
            {"ValorAhorroVol", DbValue(f.ValorAhorroVol)}};
}

}  // namespace

SentenciaGrilla InsertaAPVI(int32_t idEmpresa, int32_t anoMes, const FilaAPVI& f) {
    return InsertaMes("APVEmp", idEmpresa, anoMes, CamposAPVI(f));
}

SentenciaGrilla ActualizaAPVI(int32_t idEmpresa, int32_t anoMes, int32_t idAPVEmp, const FilaAPVI& f) {
    return ActualizaMes("APVEmp", "idAPVEmp", idAPVEmp, idEmpresa, anoMes, CamposAPVI(f));
}

SentenciaGrilla InsertaAPVC(int32_t idEmpresa, int32_t anoMes, const FilaAPVC& f) {
    return InsertaMes("APVCEmp", idEmpresa, anoMes, CamposAPVC(f));
}

SentenciaGrilla ActualizaAPVC(int32_t idEmpresa, int32_t anoMes, int32_t idAPVCEmp, const FilaAPVC& f) {
    return ActualizaMes("APVCEmp", "idAPVCEmp", idAPVCEmp, idEmpresa, anoMes, CamposAPVC(f));
}

SentenciaGrilla InsertaCuenta2(int32_t idEmpresa, int32_t anoMes, const FilaCuenta2& f) {
    return InsertaMes("Cuenta2Emp", idEmpresa, anoMes, CamposCuenta2(f));
}

// Resetting ValorCuenta2Ps on every update discards the last calculation's pesos once the row is
// edited.
SentenciaGrilla ActualizaCuenta2(int32_t idEmpresa, int32_t anoMes, int32_t idCuenta2Emp, const FilaCuenta2& f) {
    return ActualizaMes("Cuenta2Emp", "idCuenta2Emp", idCuenta2Emp, idEmpresa, anoMes, CamposCuenta2(f),
                        "ValorCuenta2Ps=0");
}

SentenciaGrilla InsertaAfVol(int32_t idEmpresa, int32_t anoMes, const FilaAfVol& f) {
    // Whether it is the affiliate's last contribution is set once, when the row is made.
    std::vector<Campo> c = CamposAfVol(f);
    // Any non-zero flag is stored as 1. The update's field list leaves it out, so a later edit
    // never changes it.
    c.push_back({"UltimaCotizacion", DbValue(f.UltimaCotizacion != 0 ? 1 : 0)});
    return InsertaMes("AfiliadoVoluntario", idEmpresa, anoMes, c);
}

SentenciaGrilla ActualizaAfVol(int32_t idEmpresa, int32_t anoMes, int32_t idAfVol, const FilaAfVol& f) {
    return ActualizaMes("AfiliadoVoluntario", "idAfVol", idAfVol, idEmpresa, anoMes, CamposAfVol(f));
}

}  // namespace qsr
