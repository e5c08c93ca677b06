// The month's Caja discounts without a window (see CredCajaMes.h).
#include "monthly/CredCajaMes.h"

#include <algorithm>

#include "app/Vocabularios.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

// The table is indexed by TipoDesc from 0 to 4, and each entry lists the Previred codes of the
// Cajas that accept that kind of discount. Codes are compared as text after trimming blanks, so
// "5" does not match "05".
const std::array<std::vector<std::string_view>, 5> kCajasPorTipoDesc = {{
    {"01", "02", "03", "05", "06"},  // Créd. Pers.
    {"03", "05"},                    // Dental
    {"01", "02", "03", "05", "06"},  // Leasing
    {"01", "03", "05", "06"},        // Seg. Vida
    {"03", "05"},                    // Otros
}};

const char* const kAvisoOtraCaja =
    "ATENCIÓN\r\nPrevired no necesariamente acepta descuentos de otras CCAF que no sean la de la empresa.\r\n"
    "Verifique directamente con Previred si tiene convenio con esta CCAF y si acepta el tipo de descuento que "
    "necesita. Si no es así, deberá cancelarlo directamente en la CCAF.";

// The index is checked against TiposCredCaja's size before it is used, so any kind outside the
// list yields an empty name rather than an out-of-range read.
std::string NombreTipoDesc(int32_t tipoDesc) {
    return tipoDesc >= 0 && tipoDesc < int32_t(TiposCredCaja.size()) ? std::string(TiposCredCaja[size_t(tipoDesc)])
                                                                     : std::string();
}

// An unknown kind returns false, and so does an empty code, as for a company without a Caja. For
// example, kind 1 (Dental) with code " 05 " trims to "05" and returns true, while with "01" it
// returns false.
bool CajaAceptaTipoDesc(int32_t tipoDesc, const std::string& codCaja) {
    if (tipoDesc < 0 || tipoDesc >= int32_t(kCajasPorTipoDesc.size())) return false;
    const auto& codigos = kCajasPorTipoDesc[size_t(tipoDesc)];
    const std::string c = TrimBlanks(codCaja);
    return !c.empty() && std::find(codigos.begin(), codigos.end(), c) != codigos.end();
}

std::string AvisoTipoDescCaja(const std::string& caja) {
    return "ATENCIÓN\r\nLa Caja de Compensación de esta empresa no necesariamente acepta este tipo de descuento a "
           "través de Previred, verifíquelo directamente con Previred.\r\n" +
           caja;
}

CajaMes LeeCajaMes(int32_t idEmpresa, int32_t anoMes) {
    CajaMes c;
    // The LEFT JOIN keeps the company-month row even when its idCaja matches no row in Cajas. In
    // that case idCaja is still returned and the code stays empty.
    Consulta q("SELECT a.idCaja, Cajas.CodPrevired FROM AnoMesEmpr as a LEFT JOIN Cajas ON a.idCaja=Cajas.idCaja"
               " WHERE a.idEmpresa=? AND a.AnoMes=?",
               {DbValue(idEmpresa), DbValue(anoMes)});
    // When the company has no row for the month, both fields stay at 0 and "".
    if (q.Eof()) return c;
    c.idCaja = q.Lng("idCaja");
    // The code is read only when the month names a Caja, so an idCaja of 0 keeps codPrevired
    // empty.
    if (c.idCaja > 0) c.codPrevired = TrimBlanks(q.Txt("CodPrevired"));
    return c;
}

// A series of 12 at instalment 3 is copied as instalment 4. An endless series (NCuotas 0) at
// instalment 3 stays at 3.
int32_t CuotaCajaCopiada(int32_t nCuotas, int32_t cuotaActual) { return nCuotas > 0 ? cuotaActual + 1 : cuotaActual; }

std::string SqlCredCaja(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params) {
    return "SELECT cc.idCredCaja, cc.idEmpl, cc.idCaja, cc.ValorCuota, cc.NCuotas, cc.CuotaActual, " +
           SqlNombreEmpl(true) +
           ", Empleados.Rut, Cajas.Caja, cc.TipoValor, cc.Obs, cc.TipoDesc"
           " FROM (CredCaja as cc INNER JOIN Empleados ON cc.idEmpresa=Empleados.idEmpresa And "
           "cc.idEmpl=Empleados.idEmpl) INNER JOIN Cajas ON cc.idCaja=Cajas.idCaja" +
           JoinSueldosMes("cc") + CondicionesMes(ctx, "cc", f, params) +
           (f.copia ? " AND (cc.NCuotas = 0 OR (cc.NCuotas > 0 AND cc.CuotaActual < cc.NCuotas))" : "") +
           CondicionCopia(f, true) + kOrdenEmpleados + ", Cajas.Caja, cc.TipoDesc, cc.idCredCaja";
}

namespace {

// Observations are written through TextoGrabado with 20 as the limit.
DbValue Obs(const std::string& s) { return TextoGrabado(s, 20); }

}  // namespace

SentenciaGrilla InsertaCredCaja(int32_t idEmpresa, int32_t anoMesDestino, const FilaCredCaja& f) {
    SentenciaGrilla s;
    s.sql = "INSERT INTO CredCaja (AnoMes, idEmpl, idCaja, ValorCuota, TipoValor, NCuotas, CuotaActual, idEmpresa, "
            "TipoDesc, Obs) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // The values follow the column list in order, with anoMesDestino as AnoMes.
    s.params = {DbValue(anoMesDestino), DbValue(f.idEmpl),      DbValue(f.idCaja),   DbValue(f.ValorCuota),
                DbValue(f.TipoValor),   DbValue(f.NCuotas),     DbValue(f.CuotaActual), DbValue(idEmpresa),
                DbValue(f.TipoDesc),    Obs(f.Obs)};
    return s;
}

SentenciaGrilla ActualizaCredCaja(int32_t idEmpresa, int32_t anoMes, int32_t anoMesDestino, int32_t idCredCaja,
                                  const FilaCredCaja& f) {
    SentenciaGrilla s;
    s.sql = "UPDATE CredCaja SET idEmpl=?, idCaja=?, TipoValor=?, NCuotas=?, CuotaActual=?, ValorCuota=?, "
            "TipoDesc=?, Obs=?, AnoMes=? WHERE AnoMes=? AND idCredCaja=? AND idEmpresa=?";
    // The SET values come first and the WHERE values after them. The row is matched in the month
    // shown (anoMes), and AnoMes is set to anoMesDestino, which moves a "Mes Sig." row into the
    // next month.
    s.params = {DbValue(f.idEmpl),   DbValue(f.idCaja),     DbValue(f.TipoValor), DbValue(f.NCuotas),
                DbValue(f.CuotaActual), DbValue(f.ValorCuota), DbValue(f.TipoDesc), Obs(f.Obs),
                DbValue(anoMesDestino), DbValue(anoMes),   DbValue(idCredCaja),  DbValue(idEmpresa)};
    s.filasEsperadas = 1;
    return s;
}

}  // namespace qsr
