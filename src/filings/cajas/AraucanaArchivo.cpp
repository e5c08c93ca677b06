// The Caja La Araucana monthly file and its worker records (see
// AraucanaArchivo.h).
#include "filings/cajas/AraucanaArchivo.h"

#include <array>
#include <vector>

#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "filings/PreviredValores.h"
#include "filings/cajas/AraucanaR01.h"
#include "filings/cajas/CajasInterno.h"
#include "payroll/DiasTrab.h"
#include "payroll/EstadoLiq.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"

namespace qsr {

namespace {

using cajas::FilaTrabajador;

std::string Fecha(int32_t dia) { return FormatDate(dia, "dd/mm/yyyy"); }

struct Movimiento {
    std::string codigo, desde, hasta;
};

// Builds the Caja La Araucana lines for one worker at a time. The context, options and allowance
// amounts are held by reference, so they must outlive the object; GenFileRemuAraucana keeps them
// as locals for the whole run. The mutual code is copied.
class RemuAraucana {
public:
    RemuAraucana(PayrollContext& ctx, const OpcionesCaja& op, const std::array<int32_t, 5>& montos, int32_t idMutual,
                 const std::string& codMutual)
        : ctx_(ctx), op_(op), montos_(montos), idMutual_(idMutual), codMutual_(codMutual) {}

    // Fills the main record and the affiliate record. It then either returns false without
    // touching lineas, or appends, in this order: the main line, one line per further movement,
    // and the affiliate line when there is one.
    bool Trabajador(FilaTrabajador& t, std::vector<std::string>& lineas) {
        AraucanaR01Record r{};
        AraucanaR01Record af{};
        std::vector<Movimiento> movs;
        Llena(t, r, af, movs);

        // An amount wider than its field would lose its first digits.
        for (const AraucanaR01Record* reg : {&r, &af}) {
            // The check runs before FmtRegR01 because laying out keeps only the last digits and
            // would hide the overflow. The affiliate record is checked even when unused; its
            // fields are then empty and never exceed a width.
            for (int c : CamposR01Excedidos(*reg)) {
                const int ancho = CamposR01()[static_cast<size_t>(c)].ancho;
                t.Observa("El valor " + (*reg)[static_cast<size_t>(c)] + " del campo " + std::to_string(c) +
                          " tiene más de " + std::to_string(ancho) + " dígitos y no cabe en el archivo.");
            }
        }
        // Leaving before any push_back means a rejected worker adds no line at all.
        if (!t.Valido()) return false;

        // The template is copied from the already laid-out record, so only fields 17 to 19 need
        // padding again, with the layout widths 4, 10 and 10.
        FmtRegR01(r);
        lineas.push_back(JoinR01(r));
        AraucanaR01Record plantilla = r;
        for (const Movimiento& m : movs) {
            const std::string codigo = TrimBlanks(m.codigo);
            // Llena stores an empty code when the movement type is zero or negative. Such
            // movements take one of the 20 slots but produce no line.
            if (codigo.empty() || codigo == "0") continue;
            plantilla[17] = PadField(m.codigo, "c", 4);
            plantilla[18] = PadField(m.desde, "c", 10);
            plantilla[19] = PadField(m.hasta, "c", 10);
            lineas.push_back(JoinR01(plantilla));
        }
        // Afiliado writes field 70 only for an active affiliate with an AFP code. Otherwise every
        // field of af is still empty and this test skips it.
        if (!TrimBlanks(af[70]).empty()) {
            FmtRegR01(af);
            lineas.push_back(JoinR01(af));
        }
        return true;
    }

private:
    // Fields assigned nowhere, such as 45, or 34 when there is no AFP, stay empty. FmtRegR01 later
    // turns them into all zeros or all blanks according to their type.
    void Llena(FilaTrabajador& t, AraucanaR01Record& r, AraucanaR01Record& af, std::vector<Movimiento>& movs) {
        const int32_t idEmpl = t.Lng("IdEmpl");
        const int32_t regimen = t.Lng("Regimen");
        const int32_t idAFP = t.Lng("IdAFP");
        const int32_t idIsapre = t.Lng("IdIsapre");

        t.Identidad(op_.anoMes, op_.incluirCCostos, r.data());
        // A blank Isapre code is written as "00" in field 8.
        r[8] = TrimBlanks(t.Txt("CodIsapre")).empty() ? "00" : t.Txt("CodIsapre");
        r[9] = " ";
        // The contract number and Previred code are only demanded when IdIsapre is above 1.
        if (idIsapre > 1) {
            r[9] = Izquierda(t.Txt("NumContIsapre"), 16);
            if (t.ValCod("CodIsapre") <= 0) t.Observa("Falta ingresar el código Previred de una Isapre.");
            if (TrimBlanks(t.Txt("NumContIsapre")).empty()) t.Observa("Falta ingresar el N° de contrato de Isapre.");
        }
        r[10] = r[11] = " ";
        // Under regimen 1 the ex-caja code is split into its first two characters for field 10 and
        // the next two for field 11; "AB12" gives "AB" and "12". A code of two characters or fewer
        // leaves field 11 empty, which becomes blanks. An IdExCajaReg of -2 writes the fixed pair
        // instead.
        if (regimen == 1) {
            if (t.Lng("IdExCajaReg") == -2) {
                r[10] = "09";
                r[11] = "01";
            } else {
                const std::string cod = t.Txt("CodExCajaReg");
                r[10] = Izquierda(cod, 2);
                r[11] = cod.size() > 2 ? Izquierda(std::string_view(cod).substr(2), 2) : "";
            }
        }
        const int32_t cargasFam = t.Lng("NCargasFam"), cargasMat = t.Lng("NCargasMat"),
                      cargasInv = t.Lng("NCargasInv");
        const int32_t tramo = t.Lng("TramoAsigFam");
        // Brackets 1 to 4 map to letters A to D in field 12, and they index montos_. Bracket 0
        // never yields an amount here.
        const bool tramoValido = tramo >= 1 && tramo <= 4;
        r[12] = " ";
        r[13] = r[14] = r[15] = "0";
        // Without any charges, field 12 stays blank and the counts stay "0", whatever the bracket.
        if (cargasFam + cargasMat + cargasInv > 0) {
            if (tramoValido) {
                r[12] = std::string(1, static_cast<char>('A' + tramo - 1));
            } else {
                r[12] = "0";
                t.Observa("Falta ingresar el tramo de la asignación familiar.");
            }
            r[13] = std::to_string(cargasFam);
            r[14] = std::to_string(cargasMat);
            r[15] = std::to_string(cargasInv);
        }
        // A stored DiasTrabLib value wins. Only a null one falls back to the computed days.
        const int32_t dias = t.IsNull("DiasTrabLib") ? GetDiasTrab(ctx_, op_.anoMes, idEmpl) : t.Lng("DiasTrabLib");
        r[16] = std::to_string(dias);

        // Movements: the first in fields 17 to 19, the next ones in their
        // own records.
        r[17] = r[18] = r[19] = " ";
        // The first movement fills fields 17 to 19 directly. The next 20 are kept for extra lines.
        // With 24 movements, 1 goes in the record and 20 in movs, and the warning reports 3 left
        // out, because 21 are admitted.
        const std::vector<MovimientoMes> lista = LeeMovimientosMes(ctx_, idEmpl, op_.anoMes);
        for (size_t i = 0; i < lista.size(); ++i) {
            const MovimientoMes& m = lista[i];
            // A zero or negative type or date becomes empty text, leaving the blank set just
            // above.
            Movimiento mov{m.tipoMov > 0 ? std::to_string(m.tipoMov) : "", m.desde > 0 ? Fecha(m.desde) : "",
                           m.hasta > 0 ? Fecha(m.hasta) : ""};
            if (i == 0) {
                if (!mov.codigo.empty()) r[17] = mov.codigo;
                if (!mov.desde.empty()) r[18] = mov.desde;
                if (!mov.hasta.empty()) r[19] = mov.hasta;
            } else if (movs.size() < static_cast<size_t>(kAraucanaMovimientos)) {
                movs.push_back(mov);
            }
        }
        if (lista.size() > static_cast<size_t>(kAraucanaMovimientos + 1))
            t.Advierte("Tiene " + std::to_string(lista.size()) + " movimientos de personal en el mes y el archivo admite " +
                       std::to_string(kAraucanaMovimientos + 1) + "; los " +
                       std::to_string(lista.size() - static_cast<size_t>(kAraucanaMovimientos + 1)) +
                       " últimos no se incluyeron, debe declararlos directamente en la Caja.");
        r[20] = " ";

        r[21] = t.Monto("TotTribut");
        r[22] = t.Monto("ImponPrev");
        r[23] = "0";
        if (tramoValido) {
            // Only NCargasFam counts toward the allowance. From 25 days up the full amount is
            // paid; below that it is prorated over 30 days and rounded. For example, 2 charges of
            // 10000 over 15 days give 2 × 10000 × 15 / 30 = 10000.
            const double monto = montos_[static_cast<size_t>(tramo)];
            r[23] = PrevTxt(dias >= 25 ? cargasFam * monto : Redondea(cargasFam * monto * dias / 30.0, 0));
        }
        r[24] = t.Monto("CargasRetro");
        r[25] = "0";
        // Field 26 is the Isapre contribution minus its additional part. Fields 29 and 31 both
        // carry the full contribution.
        r[26] = PrevTxt(t.Dbl("CotizIsapre") - t.Dbl("AdicIsapre"));
        r[27] = r[28] = "0";
        r[29] = t.Monto("CotizIsapre");
        r[30] = t.Monto("AdicIsapre");
        r[31] = t.Monto("CotizIsapre");
        r[32] = t.Monto("CotizAFP");
        r[33] = "0";
        // Without an AFP, field 34 stays empty and is laid out as zeros.
        if (idAFP > 0) r[34] = t.Monto("AFPCuenta2");
        r[35] = PrevTxt(t.Dbl("CotizAFP") + t.Dbl("AFPCuenta2"));
        r[36] = t.Monto("BImponImpUnic");
        r[37] = t.Monto("Impto");
        r[38] = r[39] = r[40] = "0";
        r[41] = r[42] = "0";
        // Creditos and Ahorros run after the "0" defaults of fields 41 and 42 so that they can
        // overwrite them.
        Creditos(t, idEmpl, r);
        Ahorros(t, idEmpl, r);
        // Fields 48 to 50 carry unemployment insurance only when its taxable base is positive.
        const bool segCes = t.Dbl("ImponSegCes") > 0;
        r[48] = segCes ? t.Monto("ImponSegCes") : "0";
        r[49] = segCes ? t.Monto("SegCes") : "0";
        r[50] = segCes ? t.Monto("SegCesEmpl") : "0";
        if (t.Dbl("PTPesado") > 0) {
            // The rate always with "," as the Caja reads it.
            r[59] = PrevNumero(t.Dbl("PTPesado") * 100, "00.00");
            r[60] = t.Txt("Cargo");
            r[61] = PrevTxt(Redondea(t.Dbl("CotTPesado") * 2, 0));
        }
        r[62] = r[63] = "0";
        // With a mutual, the employer and employee accident amounts go to field 62, and only when
        // the mutual's code has a non-zero value. Without a mutual they go to field 63.
        const double accidentes = t.Dbl("SegAcc") + t.Dbl("SegAccEmpl");
        if (idMutual_ != 0) {
            if (PrevValor(codMutual_) != 0) r[62] = PrevTxt(accidentes);
        } else {
            r[63] = PrevTxt(accidentes);
        }
        // For example, an ImponPrev of 500000 and a PorcRegAnt of 0.1 give 50000.
        r[64] = regimen == 1 ? PrevTxt(Redondea(t.Dbl("ImponPrev") * t.Dbl("PorcRegAnt"), 0)) : "0";
        r[65] = " ";
        // The collecting AFP code is needed only for a worker without an AFP who has unemployment
        // insurance.
        if (idAFP <= 0 && segCes) {
            if (t.ValCod("CodAFPRec") > 0) r[65] = t.Txt("CodAFPRec");
            else t.Observa("Falta el código de la AFP recaudadora del seguro de cesantía.");
        }
        Colectivo(t, idEmpl, r);
        // Fields 70 to 73 belong to the affiliate record, so the main record keeps them blank.
        r[70] = r[71] = r[72] = r[73] = " ";
        // Afiliado copies fields up to 22 from r, so it must run after they are set. Field 74 is
        // set afterwards and is not copied.
        Afiliado(t, r, af);
        r[74] = t.Monto("CotSISEmpr");
    }

    // The month's instalments owed to the worker's own Caja, by kind.
    void Creditos(FilaTrabajador& t, int32_t idEmpl, AraucanaR01Record& r) {
        // Filters on the worker's own Caja. Kinds 0, 1 and 2 go to fields 41, 42 and 43, and kinds
        // 3 and 4 both go to field 44. Rows with a non-positive IdCaja and unknown kinds are
        // ignored.
        Consulta q("SELECT IdCaja, TipoDesc, Sum(ValorCuotaPs) as TotDesc FROM CredCaja WHERE IdEmpl=? AND "
                   "IdEmpresa = ? AND AnoMes = ? AND CredCaja.idCaja=? GROUP BY CredCaja.IdCaja, TipoDesc",
                   {DbValue(idEmpl), DbValue(ctx_.empresa.idEmpresa), DbValue(op_.anoMes),
                    DbValue(t.Lng("IdCajaEmpl"))});
        for (; !q.Eof(); q.MoveNext()) {
            if (q.Lng("IdCaja") <= 0) continue;
            const std::string total = PrevTxt(q.Dbl("TotDesc"));
            switch (q.Lng("TipoDesc")) {
                case 0: r[41] = total; break;
                case 1: r[42] = total; break;
                case 2: r[43] = total; break;
                case 3:
                case 4: r[44] = total; break;
                default: break;
            }
        }
    }

    // Individual voluntary savings: up to five rows, each checked.
    void Ahorros(FilaTrabajador& t, int32_t idEmpl, AraucanaR01Record& r) {
        // The code field of each savings row; its amount goes in the next field (46/47, 51/52 and
        // so on).
        static constexpr int kCodigo[kAraucanaApv] = {46, 51, 53, 55, 57};
        for (int i = 0; i < kAraucanaApv; ++i) {
            r[static_cast<size_t>(kCodigo[i])] = " ";
            r[static_cast<size_t>(kCodigo[i] + 1)] = "0";
        }
        Consulta q("SELECT APVEmp.IdAPV, TipoAPV, ValorAPV, ValorAPVPs, NumContrato, FormaPago, CodPrevired as CodAPV, "
                   "IdRegimen FROM APVEmp INNER JOIN NombresAPV ON APVEmp.IdAPV = NombresAPV.IdAPV WHERE IdEmpl=? AND "
                   "IdEmpresa = ? AND AnoMes = ? ORDER BY IdAPVEmp",
                   {DbValue(idEmpl), DbValue(ctx_.empresa.idEmpresa), DbValue(op_.anoMes)});
        int n = 0;
        // n counts every row, so the code check also covers rows beyond the fifth, which are not
        // written.
        for (; !q.Eof(); q.MoveNext(), ++n) {
            if (q.Lng("IdAPV") > 0 && PrevValor(q.Txt("CodAPV")) <= 0)
                t.Observa("Falta ingresar el código Previred de una institución de APV.");
            if (n < kAraucanaApv) {
                r[static_cast<size_t>(kCodigo[n])] = q.Txt("CodAPV");
                r[static_cast<size_t>(kCodigo[n] + 1)] = PrevTxt(q.Dbl("ValorAPVPs"));
            }
        }
        if (n > kAraucanaApv)
            t.Advierte("Tiene " + std::to_string(n) + " ahorros previsionales voluntarios en el mes y el archivo admite " +
                       std::to_string(kAraucanaApv) + "; los " + std::to_string(n - kAraucanaApv) +
                       " últimos no se incluyeron, debe declararlos directamente en la Caja.");
    }

    // Collective voluntary savings: the first row.
    void Colectivo(FilaTrabajador& t, int32_t idEmpl, AraucanaR01Record& r) {
        r[66] = r[69] = " ";
        r[67] = r[68] = "0";
        Consulta q("SELECT APVCEmp.IdAPV, TipoAPV, ValorPsEmpleado, ValorPsEmpresa, NumContrato, FormaPago, "
                   "CodPrevired as CodAPVC, IdRegimen FROM APVCEmp INNER JOIN NombresAPV ON APVCEmp.IdAPV = "
                   "NombresAPV.IdAPV WHERE IdEmpl=? AND IdEmpresa = ? AND AnoMes = ? ORDER BY IdAPVCEmp",
                   {DbValue(idEmpl), DbValue(ctx_.empresa.idEmpresa), DbValue(op_.anoMes)});
        int n = 0;
        for (; !q.Eof(); q.MoveNext(), ++n) {
            // Later rows are only counted, so their codes are not checked.
            if (n > 0) continue;
            r[66] = q.Txt("CodAPVC");
            if (q.Lng("IdAPV") > 0 && PrevValor(q.Txt("CodAPVC")) <= 0)
                t.Observa("Falta ingresar el código Previred de una institución de APV Colectivo.");
            r[67] = PrevTxt(q.Dbl("ValorPsEmpresa"));
            r[68] = PrevTxt(q.Dbl("ValorPsEmpleado"));
            r[69] = LeftOrBlank(q.Txt("NumContrato"), 20);
        }
        if (n > 1)
            t.Advierte("Tiene " + std::to_string(n) + " aportes de APV colectivo en el mes y el archivo admite uno; los " +
                       std::to_string(n - 1) + " últimos no se incluyeron, debe declararlos directamente en la Caja.");
    }

    // The voluntary affiliate's record: the worker's identity, period and
    // days, and the affiliate's fund, identity and contributions.
    static void Afiliado(FilaTrabajador& t, const AraucanaR01Record& r, AraucanaR01Record& af) {
        // For an active affiliate, the copied fields are the worker's identity, Isapre code, days,
        // movement and ImponPrev. Every other field comes only from the affiliate data.
        if (t.Dbl("AfVolActivo") == 0 || TrimBlanks(t.Txt("AfVolCodAFP")).empty()) return;
        for (int c : {1, 2, 3, 4, 5, 6, 7, 8, 16, 17, 18, 19, 20, 22}) af[static_cast<size_t>(c)] = r[static_cast<size_t>(c)];
        af[70] = t.Txt("AfVolCodAFP");
        if (t.ValCod("AfVolCodAFP") <= 0)
            t.Observa("Falta ingresar el código Previred de una AFP utilizada para un afiliado voluntario.");
        const int32_t rut = NumeroRutTexto(t.Txt("RutAfVol"));
        // The RUT number and its check digit are joined with no separator.
        af[71] = std::to_string(rut) + DigitoRut(rut);
        af[72] = LeftOrBlank(t.Txt("NombresAfVol"), 30);
        af[73] = LeftOrBlank(t.Txt("ApPaternoAfVol") + " " + t.Txt("ApMaternoAfVol"), 30);
        af[32] = t.Monto("AfVolCap");
        af[34] = t.Monto("AfVolAhorro");
        af[35] = PrevTxt(t.Dbl("AfVolCap") + t.Dbl("AfVolAhorro"));
    }

    PayrollContext& ctx_;
    const OpcionesCaja& op_;
    const std::array<int32_t, 5>& montos_;
    int32_t idMutual_;
    std::string codMutual_;
};

}  // namespace

// The folder is yyyy-mm and the file name is the prefix, "-Remu-" and anoMes written whole.
std::string RutaAraucana(const PayrollContext& ctx, const OpcionesCaja& op) {
    return CarpetaCajaLaAraucana(op) + "/" + PrefijoArchivoCaja(ctx, op) + "-Remu-" + std::to_string(op.anoMes) +
           ".R01";
}

// Clears the observations, then reads the month parameters. Any exception, or a rejected bracket
// table, returns an empty ResultadoCaja before CorreArchivoCaja runs. The lambda captures remu by
// reference; remu lives until CorreArchivoCaja returns.
ResultadoCaja GenFileRemuAraucana(PayrollContext& ctx, const OpcionesCaja& op, ObservacionesSink& obs) {
    obs.Limpia();
    int32_t idMutual = 0;
    std::string codMutual;
    std::array<int32_t, 5> montos{};
    try {
        AvisoSinLiqExport(ctx.empresa.idEmpresa, op.anoMes, -1, true);
        codMutual = GetCodMutual(ctx, op.anoMes, idMutual);
        if (!LeeTramosAsigFam(op.anoMes, montos)) return ResultadoCaja{};
    } catch (const std::exception& e) {
        SetErr(e);
        InformaError("No se pudieron leer los parámetros del mes; no se generó el archivo.");
        return ResultadoCaja{};
    }
    RemuAraucana remu(ctx, op, montos, idMutual, codMutual);
    return cajas::CorreArchivoCaja(
        ctx, CarpetaCajaLaAraucana(op), RutaAraucana(ctx, op), GetSqlMes(), ParamsSqlMes(ctx, op.anoMes), obs,
        "El archivo de Remuneraciones para Caja La Araucana ha sido generado en la siguiente ruta: ",
        [&](FilaTrabajador& t, std::vector<std::string>& lineas) { return remu.Trabajador(t, lineas); });
}

}  // namespace qsr
