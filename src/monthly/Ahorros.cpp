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

constexpr double kTopeAPVUF = 50;
constexpr double kTopeDepConvMesUF = 75;
constexpr double kTopeDepConvAnoUF = 900;

// A contract number as the tables keep it: trimmed, at most 20
// characters, a blank for none.
DbValue Contrato(const std::string& s) {
    const std::string t = LeftLen(TrimBlanks(s), 20);
    return DbValue(t.empty() ? std::string(" ") : t);
}

template <size_t N>
std::string Nombre(const std::array<std::string_view, N>& lista, int32_t codigo) {
    return codigo >= 0 && codigo < int32_t(N) ? std::string(lista[size_t(codigo)]) : std::string();
}

std::string SinUF(int32_t anoMes) {
    return "No se revisó el tope mensual porque falta el valor de la UF de " + FmtAnoMes(anoMes, 0) + ".";
}

}  // namespace

std::string NombreTipoValor(int32_t tipo) { return Nombre(TiposValor, tipo); }
std::string NombreRegimen(int32_t regimen) { return Nombre(RebajaApv, regimen); }
std::string NombreFormaPago(int32_t forma) { return Nombre(TiposApv, forma); }

std::string FmtValorGuardado(int32_t tipo, double valor, int32_t nDec) {
    if (tipo == kTipoPorcentaje) return Format(valor * 100, "#,##0.00");
    return FmtValorTipo(tipo, valor, nDec);
}

std::string FmtValorDigitado(int32_t tipo, const std::string& texto, const std::string& antes, int32_t nDec) {
    const double v = ValDbl(texto);
    if (tipo == kTipoPorcentaje && !antes.empty() && TrimBlanks(texto) == TrimBlanks(antes))
        return Format(v, "#,##0.00");
    return FmtValorTipo(tipo, v, nDec);
}

double ValorGuardado(int32_t tipo, const std::string& texto) {
    const double v = ValDbl(texto);
    return tipo == kTipoPorcentaje ? v / 100 : v;
}

// ---- caps ----

MesTopeAPV LeeMesTopeAPV(int32_t anoMes) {
    MesTopeAPV m;
    m.anoMes = anoMes;
    m.valorUF = GetValorUF(anoMes, 0);
    m.topePatronal = TopeAFP10(anoMes);
    return m;
}

ChequeoTope ChkTopeAPV(int32_t tipo, double valor, int32_t regimen, bool patronal, bool esAPV,
                       const MesTopeAPV& mes) {
    ChequeoTope r;
    if (tipo == kTipoPorcentaje && valor >= 100) {
        r.accion = ChequeoTope::Accion::Rechaza;
        r.texto = "El porcentaje no puede ser más del 100%.";
        return r;
    }
    if (tipo != kTipoPesos && tipo != kTipoUF) return r;
    if (esAPV && regimen != 2) return r;   // regime A has no monthly cap
    if (!esAPV && patronal) return r;      // a partner has no agreed deposit
    double uf = valor;
    if (tipo == kTipoPesos) {
        if (mes.valorUF <= 0) {
            r.avisos.push_back({TipoAviso::Advertencia, SinUF(mes.anoMes)});
            return r;
        }
        uf = Redondea(valor / mes.valorUF, 2);
    }
    if (esAPV) {
        std::string t;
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
    Consulta q("SELECT " + campoClave + " as K, idEmpl, " + (campo2.empty() ? std::string("0") : campo2) +
                   " as D FROM " + tabla + " WHERE idEmpresa=? AND AnoMes=?",
               {DbValue(idEmpresa), DbValue(anoMes)});
    for (; !q.Eof(); q.MoveNext()) v.push_back({q.Lng("K"), q.Lng("idEmpl"), q.Lng("D")});
    return v;
}

ChoqueClave ChocaIndiceUnico(const std::vector<FilaClave>& visibles, const std::vector<int32_t>& clavesGrilla,
                             const std::vector<ClaveGuardada>& guardadas, const std::vector<int32_t>& reemplazados) {
    std::set<std::pair<int32_t, int32_t>> ocultas;
    for (const ClaveGuardada& g : guardadas) {
        if (std::find(clavesGrilla.begin(), clavesGrilla.end(), g.clave) != clavesGrilla.end()) continue;
        if (std::find(reemplazados.begin(), reemplazados.end(), g.idEmpl) != reemplazados.end()) continue;
        ocultas.insert({g.idEmpl, g.id2});
    }
    for (size_t i = 0; i < visibles.size(); ++i) {
        const FilaClave& f = visibles[i];
        for (size_t j = 0; j < i; ++j)
            if (visibles[j].idEmpl == f.idEmpl && visibles[j].id2 == f.id2) return {f.fila, visibles[j].fila};
        if (ocultas.count({f.idEmpl, f.id2})) return {f.fila, -1};
    }
    return {};
}

// ---- loads ----

std::string SqlAPVI(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params) {
    return "SELECT a.idAPVEmp, a.idEmpl, a.idAPV, a.idRegimen, a.ValorAPV, " + SqlNombreEmpl(true) +
           ", NombresAPV.APV, a.TipoAPV, a.NumContrato, a.FormaPago, Empleados.Patronal, Empleados.Rut, "
           "a.TipoDepConv, a.ValorDepConv"
           " FROM (APVEmp as a INNER JOIN Empleados ON a.idEmpresa=Empleados.idEmpresa And a.idEmpl=Empleados.idEmpl)"
           " INNER JOIN NombresAPV ON a.idAPV=NombresAPV.idAPV" +
           JoinSueldosMes("a") + CondicionesMes(ctx, "a", f, params) + CondicionCopia(f, true) + kOrdenEmpleados +
           ", Nombre, NombresAPV.APV, a.idAPVEmp";
}

std::string SqlAPVC(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params) {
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
    if (idEmpl < 1) return a;
    Consulta q("SELECT Empleados.idAFP, AFP.AFP FROM Empleados LEFT JOIN AFP ON Empleados.idAFP=AFP.idAFP"
               " WHERE Empleados.idEmpresa=? AND Empleados.idEmpl=?",
               {DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl)});
    if (q.Eof()) return a;
    a.idAFP = q.Lng("idAFP");
    if (a.idAFP > 0) a.AFP = q.Txt("AFP");
    return a;
}

// ---- statements ----

SentenciaGrilla InsertaAPVI(int32_t idEmpresa, int32_t anoMes, const FilaAPVI& f) {
    SentenciaGrilla s;
    s.sql = "INSERT INTO APVEmp (AnoMes, idEmpl, idAPV, idRegimen, ValorAPV, TipoAPV, idEmpresa, NumContrato, "
            "FormaPago, TipoDepConv, ValorDepConv) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    s.params = {DbValue(anoMes),      DbValue(f.idEmpl),     DbValue(f.idAPV),       DbValue(f.idRegimen),
                DbValue(f.ValorAPV),  DbValue(f.TipoAPV),    DbValue(idEmpresa),     Contrato(f.NumContrato),
                DbValue(f.FormaPago), DbValue(f.TipoDepConv), DbValue(f.ValorDepConv)};
    return s;
}

SentenciaGrilla ActualizaAPVI(int32_t idEmpresa, int32_t anoMes, int32_t idAPVEmp, const FilaAPVI& f) {
    SentenciaGrilla s;
    s.sql = "UPDATE APVEmp SET idEmpl=?, idAPV=?, idRegimen=?, TipoAPV=?, ValorAPV=?, NumContrato=?, FormaPago=?, "
            "TipoDepConv=?, ValorDepConv=? WHERE AnoMes=? AND idAPVEmp=? AND idEmpresa=?";
    s.params = {DbValue(f.idEmpl),      DbValue(f.idAPV),      DbValue(f.idRegimen),   DbValue(f.TipoAPV),
                DbValue(f.ValorAPV),    Contrato(f.NumContrato), DbValue(f.FormaPago), DbValue(f.TipoDepConv),
                DbValue(f.ValorDepConv), DbValue(anoMes),       DbValue(idAPVEmp),      DbValue(idEmpresa)};
    s.filasEsperadas = 1;
    return s;
}

SentenciaGrilla InsertaAPVC(int32_t idEmpresa, int32_t anoMes, const FilaAPVC& f) {
    SentenciaGrilla s;
    s.sql = "INSERT INTO APVCEmp (AnoMes, idEmpl, idAPV, idRegimen, ValorEmpleado, ValorEmpresa, TipoAPV, idEmpresa, "
            "NumContrato, FormaPago) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    s.params = {DbValue(anoMes),          DbValue(f.idEmpl),       DbValue(f.idAPV),   DbValue(f.idRegimen),
                DbValue(f.ValorEmpleado), DbValue(f.ValorEmpresa), DbValue(f.TipoAPV), DbValue(idEmpresa),
                Contrato(f.NumContrato),  DbValue(f.FormaPago)};
    return s;
}

SentenciaGrilla ActualizaAPVC(int32_t idEmpresa, int32_t anoMes, int32_t idAPVCEmp, const FilaAPVC& f) {
    SentenciaGrilla s;
    s.sql = "UPDATE APVCEmp SET idEmpl=?, idAPV=?, idRegimen=?, TipoAPV=?, ValorEmpleado=?, ValorEmpresa=?, "
            "NumContrato=?, FormaPago=? WHERE AnoMes=? AND idAPVCEmp=? AND idEmpresa=?";
    s.params = {DbValue(f.idEmpl),        DbValue(f.idAPV),        DbValue(f.idRegimen),    DbValue(f.TipoAPV),
                DbValue(f.ValorEmpleado), DbValue(f.ValorEmpresa), Contrato(f.NumContrato), DbValue(f.FormaPago),
                DbValue(anoMes),          DbValue(idAPVCEmp),      DbValue(idEmpresa)};
    s.filasEsperadas = 1;
    return s;
}

SentenciaGrilla InsertaCuenta2(int32_t idEmpresa, int32_t anoMes, const FilaCuenta2& f) {
    SentenciaGrilla s;
    s.sql = "INSERT INTO Cuenta2Emp (AnoMes, idEmpl, idAFP, ValorCuenta2, TipoCuenta2, idEmpresa, NumContrato) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)";
    s.params = {DbValue(anoMes),      DbValue(f.idEmpl),  DbValue(f.idAFP),       DbValue(f.ValorCuenta2),
                DbValue(f.TipoCuenta2), DbValue(idEmpresa), Contrato(f.NumContrato)};
    return s;
}

SentenciaGrilla ActualizaCuenta2(int32_t idEmpresa, int32_t anoMes, int32_t idCuenta2Emp, const FilaCuenta2& f) {
    SentenciaGrilla s;
    s.sql = "UPDATE Cuenta2Emp SET idEmpl=?, idAFP=?, TipoCuenta2=?, ValorCuenta2=?, ValorCuenta2Ps=0, NumContrato=? "
            "WHERE AnoMes=? AND idCuenta2Emp=? AND idEmpresa=?";
    s.params = {DbValue(f.idEmpl),  DbValue(f.idAFP),        DbValue(f.TipoCuenta2), DbValue(f.ValorCuenta2),
                Contrato(f.NumContrato), DbValue(anoMes), DbValue(idCuenta2Emp), DbValue(idEmpresa)};
    s.filasEsperadas = 1;
    return s;
}

SentenciaGrilla InsertaAfVol(int32_t idEmpresa, int32_t anoMes, const FilaAfVol& f) {
    SentenciaGrilla s;
    s.sql = "INSERT INTO AfiliadoVoluntario (AnoMes, idEmpl, idAFP, ValorCapVol, ValorAhorroVol, TipoAfVol, "
            "UltimaCotizacion, idEmpresa) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    s.params = {DbValue(anoMes),           DbValue(f.idEmpl),      DbValue(f.idAFP),
                DbValue(f.ValorCapVol),    DbValue(f.ValorAhorroVol), DbValue(f.TipoAfVol),
                DbValue(f.UltimaCotizacion != 0 ? 1 : 0), DbValue(idEmpresa)};
    return s;
}

SentenciaGrilla ActualizaAfVol(int32_t idEmpresa, int32_t anoMes, int32_t idAfVol, const FilaAfVol& f) {
    SentenciaGrilla s;
    s.sql = "UPDATE AfiliadoVoluntario SET idEmpl=?, idAFP=?, TipoAfVol=?, ValorCapVol=?, ValorAhorroVol=? "
            "WHERE AnoMes=? AND idAfVol=? AND idEmpresa=?";
    s.params = {DbValue(f.idEmpl),         DbValue(f.idAFP),  DbValue(f.TipoAfVol), DbValue(f.ValorCapVol),
                DbValue(f.ValorAhorroVol), DbValue(anoMes),   DbValue(idAfVol),     DbValue(idEmpresa)};
    s.filasEsperadas = 1;
    return s;
}

}  // namespace qsr
