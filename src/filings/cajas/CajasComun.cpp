// Shared pieces of the Caja files (see CajasComun.h).
#include "filings/cajas/CajasComun.h"

#include "common/Env.h"
#include "common/Msg.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

// An empty carpetaBase falls back to the work folder.
std::string Base(const OpcionesCaja& op) { return op.carpetaBase.empty() ? QelEnv.WorkDir : op.carpetaBase; }

}  // namespace

// Takes the first n code points without splitting a multibyte character. A shorter text comes back
// whole, and n of zero or less gives an empty string.
std::string Izquierda(std::string_view texto, int n) {
    size_t pos = 0;
    for (int i = 0; i < n && pos < texto.size(); ++i) NextUtf8(texto, pos);
    return std::string(texto.substr(0, pos));
}

// An empty text becomes one blank, which PadField then widens to the field's width.
std::string LeftOrBlank(std::string_view texto, int n) { return texto.empty() ? " " : Izquierda(texto, n); }

// anoMes is yyyymm: dividing by 100 gives the year, and the remainder is the month in two digits.
// This folder joins them with "_", the Araucana one with "-".
std::string CarpetaCajaLosAndes(const OpcionesCaja& op) {
    return Base(op) + "/CajaLosAndes/" + std::to_string(op.anoMes / 100) + "_" + Format(op.anoMes % 100, "00");
}

std::string CarpetaCajaLaAraucana(const OpcionesCaja& op) {
    return Base(op) + "/CajaLaAraucana/" + std::to_string(op.anoMes / 100) + "-" + Format(op.anoMes % 100, "00");
}

std::string PrefijoArchivoCaja(const PayrollContext& ctx, const OpcionesCaja& op) {
    return op.nombreConRut ? std::to_string(ctx.empresa.Rut) : CleanFileName(ctx.empresa.RazonSoc);
}

// Gives one row per worker having both a Sueldos and a Resumen row for the month, excluding those
// with NoLibroRemu set. The left joins leave institution columns null when the worker has none.
// Rows are ordered by surnames, names and id.
std::string GetSqlMes() {
    return "SELECT Sueldos.IdEmpl, RUT, ApPaterno, ApMaterno, Nombres, Sexo, Nacional, Empleados.RolPrivado, " +
           SqlNombreEmpl(true, "Empleados", false) +
           ", Resumen.Regimen, FNacim, Resumen.Pensionado, eh.IdAFP, eh.IdExCajaReg, Empleados.PorcRegAnt"
           ", ExCajasReg.CodPrevired as CodExCajaReg, Resumen.DiasNoTrab, Resumen.DiasLic, Resumen.AsigFamiliar"
           ", NCargasFam, NCargasMat, NCargasInv, TramoAsigFam, Resumen.DiasTrab, Resumen.DiasTrabReal, "
           "Resumen.DiasTrabLib"
           ", Resumen.ImponPrev, AFP.CodPrevired as CodAFP, Resumen.TotTribut, Resumen.BImponImpUnic, Resumen.Impto"
           ", IsapreEmp.IdIsapre, Isapres.CodPrevired as CodIsapre, IsapreEmp.NumContrato as NumContIsapre"
           ", Resumen.AFP as CotizAFP, Resumen.Isapre As CotizIsapre, Resumen.AdicIsapre"
           ", IsapreEmp.ValorUF as ValorUFIsapre, Resumen.SegAcc, Resumen.SegAccEmpl, Empleados.SegAccPat"
           ", Resumen.ImponSegCes, Resumen.SegCesEmpl, Resumen.SegCes, Resumen.CargasRetro, Resumen.AFPCuenta2"
           ", RutAfVol, NombresAfVol, ApPaternoAfVol, ApMaternoAfVol, AfVolActivo, CCostos.CCosto"
           ", Resumen.AfVolCodAFP, Resumen.AfVolCap, Resumen.AfVolAhorro, Resumen.AfVolUltCoti"
           ", Sueldos.IdCajaEmpl, Resumen.CCAF"
           ", AFPRec.CodPrevired as CodAFPRec, Resumen.CotSISEmpr, Resumen.CotSISEmpl"
           ", Empleados.Codigo as CodEmpleado, AFPRec.IdAFP as IdAFPRec"
           ", Empleados.FIngreso, Empleados.FTermino"
           ", Empleados.Cargo, Sueldos.PTPesado, Resumen.CotTPesado"
           " FROM ((((((((((Sueldos INNER JOIN Resumen ON Sueldos.IdEmpresa = Resumen.IdEmpresa And Sueldos.IdEmpl = "
           "Resumen.IdEmpl And Sueldos.AnoMes = Resumen.AnoMes)"
           " INNER JOIN Empleados ON Sueldos.IdEmpresa = Empleados.IdEmpresa And Sueldos.IdEmpl = Empleados.IdEmpl)"
           " LEFT JOIN IsapreEmp ON Sueldos.IdEmpresa = IsapreEmp.IdEmpresa AND Sueldos.IdEmpl = IsapreEmp.IdEmpl AND "
           "IsapreEmp.AnoMes = Sueldos.AnoMes)"
           " LEFT JOIN Isapres ON IsapreEmp.IdIsapre = Isapres.IdIsapre)"
           " LEFT JOIN EmplHist as eh ON Sueldos.IdEmpresa=eh.IdEmpresa And Sueldos.AnoMes=eh.AnoMes And "
           "Sueldos.IdEmpl=eh.IdEmpl)"
           " LEFT JOIN AFP ON eh.IdAFP = AFP.IdAFP)"
           " LEFT JOIN AFP as AFPRec ON Empleados.IdAFPRecSegCes = AFPRec.IdAFP)"
           " LEFT JOIN CCostos ON CCostos.IdEmpresa = Sueldos.IdEmpresa And CCostos.IdCCosto = Sueldos.IdCCosto)"
           " LEFT JOIN Cajas ON Cajas.IdCaja = Sueldos.IdCajaEmpl)"
           " LEFT JOIN ExCajasReg ON ExCajasReg.IdExCajaReg = eh.IdExCajaReg)"
           " WHERE Empleados.IdEmpresa = ? AND Sueldos.IdEmpresa = ? AND Sueldos.AnoMes = ? AND Resumen.AnoMes = ?"
           " AND Empleados.NoLibroRemu = 0"
           " ORDER BY ApPaterno, ApMaterno, Nombres, Sueldos.IdEmpl, RUT";
}

// The order must match the placeholders of GetSqlMes: company twice, then month twice.
DbParams ParamsSqlMes(const PayrollContext& ctx, int32_t anoMes) {
    return {DbValue(ctx.empresa.idEmpresa), DbValue(ctx.empresa.idEmpresa), DbValue(anoMes), DbValue(anoMes)};
}

// Brackets absent from the table keep amount 0, and an empty table returns true with every amount
// zero. A repeated bracket keeps its last row. An out-of-range bracket warns the user and returns
// false, possibly with earlier brackets already filled.
bool LeeTramosAsigFam(int32_t anoMes, std::array<int32_t, 5>& montos) {
    montos.fill(0);
    Consulta q("SELECT NumTramo, Monto FROM TramosAsigFam WHERE AnoMes = ? ORDER BY NumTramo", {DbValue(anoMes)});
    for (; !q.Eof(); q.MoveNext()) {
        const int32_t tramo = q.Lng("NumTramo");
        if (tramo < 0 || tramo > 4) {
            Informa({TipoAviso::Advertencia,
                     "La tabla de tramos de la asignación familiar de " + Format(anoMes % 100, "00") + "/" +
                         std::to_string(anoMes / 100) + " tiene el tramo " + std::to_string(tramo) +
                         ", que no existe (los tramos van del 0 al 4)." + "\r\n" +
                         "Corrija los parámetros mensuales; no se generó el archivo."});
            return false;
        }
        montos[static_cast<size_t>(tramo)] = q.Lng("Monto");
    }
    return true;
}

std::string NombreObservacion(const PayrollContext& ctx, const std::string& nombre, const std::string& rut,
                              bool rolPrivado) {
    // A private-roll worker is shown only by formatted RUT to a user without private-roll access.
    // Anyone else is shown by trimmed name.
    if (rolPrivado && !ctx.usuario.RolPrivado) return FmtRut(NumeroRutTexto(rut));
    return TrimBlanks(nombre);
}

}  // namespace qsr
