// The Caja Los Andes remuneration file (see AndesArchivos.h): per worker a
// line of 72 fields on the Previred conventions, and a further line for
// each further personnel movement, differing only in fields 17 to 19.
#include <array>
#include <vector>

#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/VbFormat.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "filings/AndesTitulos.h"
#include "filings/PreviredRecord.h"
#include "filings/PreviredValores.h"
#include "filings/cajas/AndesArchivos.h"
#include "filings/cajas/CajasInterno.h"
#include "payroll/DiasTrab.h"
#include "payroll/EstadoLiq.h"
#include "payroll/PayrollContext.h"

namespace qsr {

namespace {

using cajas::FilaTrabajador;

// A day number as dd/mm/yyyy.
std::string Fecha(int32_t dia) { return FormatDate(dia, "dd/mm/yyyy"); }

class RemuAndes {
public:
    // The bracket amounts are held by reference: the caller's array must outlive this object, as
    // the local in GenFileRemuAndes does.
    RemuAndes(PayrollContext& ctx, const OpcionesCaja& op, const std::array<int32_t, 5>& montos)
        : ctx_(ctx), op_(op), montos_(montos) {}

    bool Trabajador(FilaTrabajador& t, std::vector<std::string>& lineas) {
        std::vector<std::string> f(kAndesCamposRemu + 1);
        const int32_t idEmpl = t.Lng("IdEmpl");
        const int32_t regimen = t.Lng("Regimen");
        const int32_t idAFP = t.Lng("IdAFP");
        const int32_t idIsapre = t.Lng("IdIsapre");
        // Only an Isapre id above 1 counts as an Isapre; 0 and 1 write no contract and raise no
        // Isapre checks.
        const bool isapre = idIsapre > 1;

        // Identidad writes through f's raw storage, so f is sized before the call.
        t.Identidad(op_.anoMes, op_.incluirCCostos, f.data());
        // The code goes out only when its value is above 0, otherwise "00", even for an Isapre
        // worker, who is also flagged.
        f[8] = t.ValCod("CodIsapre") > 0 ? t.Txt("CodIsapre") : "00";
        if (isapre) {
            f[9] = Izquierda(t.Txt("NumContIsapre"), 16);
            if (t.ValCod("CodIsapre") <= 0) t.Observa("Falta ingresar el código Previred de una Isapre.");
            if (TrimBlanks(t.Txt("NumContIsapre")).empty()) t.Observa("Falta ingresar el N° de contrato de Isapre.");
        }
        ExCaja(t, regimen, f[10], f[11]);

        const int32_t cargasFam = t.Lng("NCargasFam"), cargasMat = t.Lng("NCargasMat"),
                      cargasInv = t.Lng("NCargasInv");
        const int32_t tramo = t.Lng("TramoAsigFam");
        const bool tramoValido = tramo >= 1 && tramo <= 4;
        // With no dependants the bracket is "N" and the counts "0", whatever bracket is stored.
        if (cargasFam + cargasMat + cargasInv == 0) {
            f[12] = "N";
            f[13] = f[14] = f[15] = "0";
        } else {
            if (tramoValido) {
                // Brackets 1 to 4 become "A" to "D": bracket 3 gives "C".
                f[12] = std::string(1, static_cast<char>('A' + tramo - 1));
            } else {
                f[12] = "0";
                t.Observa("Falta ingresar el tramo de la asignación familiar.");
            }
            f[13] = std::to_string(cargasFam);
            f[14] = std::to_string(cargasMat);
            f[15] = std::to_string(cargasInv);
        }
        // The stored days when present; a null column makes them be computed for the month.
        const int32_t dias = t.IsNull("DiasTrabLib") ? GetDiasTrab(ctx_, op_.anoMes, idEmpl) : t.Lng("DiasTrabLib");
        f[16] = std::to_string(dias);

        // Movements: the first on the worker's line, the next ones on lines
        // of their own.
        const std::vector<MovimientoMes> movs = LeeMovimientosMes(ctx_, idEmpl, op_.anoMes);
        std::vector<std::array<std::string, 3>> extras;
        // The first movement goes on the worker's line; at most 20 more are kept for lines of
        // their own.
        for (size_t i = 0; i < movs.size(); ++i) {
            const MovimientoMes& m = movs[i];
            if (i == 0) {
                f[17] = std::to_string(m.tipoMov);
                if (m.desde > 0) f[18] = Fecha(m.desde);
                // Type 7 writes no end date on the worker's line, while further lines write theirs
                // whatever the type.
                if (m.hasta > 0 && m.tipoMov != 7) f[19] = Fecha(m.hasta);
            } else if (extras.size() < static_cast<size_t>(kAndesLineasMovimiento)) {
                extras.push_back({std::to_string(m.tipoMov), m.desde > 0 ? Fecha(m.desde) : "",
                                  m.hasta > 0 ? Fecha(m.hasta) : ""});
            }
        }
        // With 25 movements: 25 is above 21, so the warning reports 4 left out.
        if (movs.size() > static_cast<size_t>(kAndesLineasMovimiento + 1))
            t.Advierte("Tiene " + std::to_string(movs.size()) + " movimientos de personal en el mes y el archivo admite " +
                       std::to_string(kAndesLineasMovimiento + 1) + "; los " +
                       std::to_string(movs.size() - static_cast<size_t>(kAndesLineasMovimiento + 1)) +
                       " últimos no se incluyeron, debe declararlos directamente en la Caja.");

        f[21] = t.Monto("TotTribut");
        f[22] = t.Monto("ImponPrev");
        // Family allowance from the month's brackets; each invalid
        // dependant counts twice.
        f[23] = f[49] = f[50] = "0";
        if (tramoValido) {
            // Brackets 1 to 4 index the month's amounts; index 0 is never used.
            const double monto = montos_[static_cast<size_t>(tramo)];
            const auto asig = [&](double cargas) {
                // More than 24 days pays whole; otherwise prorated over 30 and rounded: 2
                // dependants at 10000 for 15 days give 10000.
                return dias > 24 ? cargas * monto : Redondea(cargas * monto * dias / 30.0, 0);
            };
            f[23] = PrevTxt(asig(cargasFam));
            f[49] = PrevTxt(asig(2.0 * cargasInv));
            f[50] = PrevTxt(asig(cargasMat));
        }
        f[24] = t.Monto("CargasRetro");
        // Written for every worker, Isapre or not.
        f[26] = PrevTxt(t.Dbl("CotizIsapre") - t.Dbl("AdicIsapre"));
        if (isapre) {
            f[29] = t.Monto("CotizIsapre");
            f[30] = t.Monto("AdicIsapre");
        }
        f[31] = t.Monto("CotizAFP");
        f[32] = "0";
        if (idAFP > 0) f[33] = t.Monto("AFPCuenta2");
        f[34] = t.Monto("BImponImpUnic");
        f[35] = t.Monto("Impto");
        f[36] = f[37] = f[38] = "0";
        // Fills fields 39 to 42 before the code and unemployment fields follow.
        Creditos(t, idEmpl, f);
        f[44] = Izquierda(t.Txt("CodEmpleado"), 6);
        // Without a taxable unemployment base above 0, fields 45 to 47 are "0" and the collecting
        // AFP is not checked.
        const bool segCes = t.Dbl("ImponSegCes") > 0;
        f[45] = segCes ? t.Monto("ImponSegCes") : "0";
        f[46] = segCes ? t.Monto("SegCes") : "0";
        f[47] = segCes ? t.Monto("SegCesEmpl") : "0";
        f[48] = "0";
        f[52] = f[53] = "0";
        if (segCes) {
            const int32_t idAFPRec = t.Lng("IdAFPRec");
            if (idAFPRec <= 0 && idAFP <= 0) {
                t.Observa("Falta indicar la AFP recaudadora del seguro de cesantía.");
            } else {
                // The collecting AFP when set; otherwise the worker's pension AFP code.
                const char* col = idAFPRec > 0 ? "CodAFPRec" : "CodAFP";
                f[54] = t.Txt(col);
                if (t.ValCod(col) <= 0) t.Observa("Falta el código de la AFP recaudadora del seguro de cesantía.");
            }
        }
        f[55] = "0";
        f[58] = "0";
        f[59] = "00";
        f[61] = f[62] = f[63] = "0";
        f[67] = f[68] = "0";
        // Nacional 0 writes "S", any other value "N".
        f[69] = t.Lng("Nacional") == 0 ? "S" : "N";
        f[70] = "00";
        if (idAFP > 0) f[71] = t.Monto("ImponPrev");
        f[72] = t.Monto("CotSISEmpr");

        // An invalid worker writes nothing; a valid one always gets at least its own line.
        if (!t.Valido()) return false;
        lineas.push_back(JoinPrevFields(f, false));
        // Each further line repeats every field and changes only the movement type and dates:
        // three movements write three lines.
        for (const auto& e : extras) {
            f[17] = e[0];
            f[18] = e[1];
            f[19] = e[2];
            lineas.push_back(JoinPrevFields(f, false));
        }
        return true;
    }

private:
    // Static: the regime comes in as an argument, already read by the caller.
    static void ExCaja(FilaTrabajador& t, int32_t regimen, std::string& codigo, std::string& regImpositivo) {
        if (regimen != 1) {
            codigo = regImpositivo = "00";
        } else if (t.Lng("IdExCajaReg") == -2) {
            // The ex-regime entry "S.S.S.".
            codigo = "09";
            regImpositivo = "01";
        } else {
            const std::string cod = t.Txt("CodExCajaReg");
            codigo = Izquierda(cod, 2);
            regImpositivo = cod.size() > 2 ? Izquierda(std::string_view(cod).substr(2), 2) : "";
        }
    }

    // The month's instalments owed to the worker's own Caja, by kind:
    // personal credit 39, leasing 41, life insurance 42; dental (1) and
    // other (4) go nowhere.
    void Creditos(FilaTrabajador& t, int32_t idEmpl, std::vector<std::string>& f) {
        // Every credit field starts at "0"; field 40 is never set by the switch, so it always
        // stays "0".
        f[39] = f[40] = f[41] = f[42] = "0";
        // Only the worker's own Caja (IdCajaEmpl) is read, one summed total per kind.
        Consulta q("SELECT IdCaja, TipoDesc, Sum(ValorCuotaPs) as TotDesc FROM CredCaja WHERE IdEmpl=? AND "
                   "IdEmpresa = ? AND AnoMes = ? AND CredCaja.idCaja=? GROUP BY CredCaja.IdCaja, TipoDesc",
                   {DbValue(idEmpl), DbValue(ctx_.empresa.idEmpresa), DbValue(op_.anoMes),
                    DbValue(t.Lng("IdCajaEmpl"))});
        for (; !q.Eof(); q.MoveNext()) {
            // A row with IdCaja 0 or less is skipped.
            if (q.Lng("IdCaja") <= 0) continue;
            const std::string total = PrevTxt(q.Dbl("TotDesc"));
            // Kind 0 goes to field 39, 2 to 41 and 3 to 42; kinds 1 and 4 fall through to default.
            switch (q.Lng("TipoDesc")) {
                case 0: f[39] = total; break;
                case 2: f[41] = total; break;
                case 3: f[42] = total; break;
                default: break;
            }
        }
    }

    PayrollContext& ctx_;
    const OpcionesCaja& op_;
    const std::array<int32_t, 5>& montos_;
};

}  // namespace

std::string RutaAndesRemu(const PayrollContext& ctx, const OpcionesCaja& op) {
    return CarpetaCajaLosAndes(op) + "/" + PrefijoArchivoCaja(ctx, op) + "_Remu_" + std::to_string(op.anoMes) + ".txt";
}

ResultadoCaja GenFileRemuAndes(PayrollContext& ctx, const OpcionesCaja& op, ObservacionesSink& obs) {
    // Observations are cleared first; the other two Caja files add theirs after this one.
    obs.Limpia();
    // Zero-filled until LeeTramosAsigFam fills the bracket amounts.
    std::array<int32_t, 5> montos{};
    try {
        // Month parameters are read inside the try: an exception is stored by SetErr, the user is
        // told, and an empty result returns before any file is touched.
        AvisoSinLiqExport(ctx.empresa.idEmpresa, op.anoMes, -1, true);
        int32_t seguro = 0;
        GetCodMutual(ctx, op.anoMes, seguro);
        // A false read returns an empty result with no message from here.
        if (!LeeTramosAsigFam(op.anoMes, montos)) return ResultadoCaja{};
    } catch (const std::exception& e) {
        SetErr(e);
        InformaError("No se pudieron leer los parámetros del mes; no se generó el archivo.");
        return ResultadoCaja{};
    }
    // remu holds montos by reference; both locals outlive CorreArchivoCaja, which drives the
    // callback.
    RemuAndes remu(ctx, op, montos);
    return cajas::CorreArchivoCaja(
        ctx, CarpetaCajaLosAndes(op), RutaAndesRemu(ctx, op), GetSqlMes(), ParamsSqlMes(ctx, op.anoMes), obs,
        "El archivo de Remuneraciones para Caja Los Andes ha sido generado en la siguiente ruta: ",
        [&](FilaTrabajador& t, std::vector<std::string>& lineas) { return remu.Trabajador(t, lineas); });
}

}  // namespace qsr
