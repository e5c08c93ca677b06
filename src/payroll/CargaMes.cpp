// Month values, the month snapshot, daily attendance and Sunday hours of an
// employee-month.
#include "payroll/CargaMes.h"

#include <string>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "payroll/CalcComunInterno.h"
#include "payroll/Montos.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

// A month value of 100 or less is a value never entered.
constexpr double kMinValorMes = 100;
// Personnel movement of a fixed-term contract that became indefinite.
constexpr int32_t kMovPasoIndefinido = 8;

void AvisoFaltaUF(int32_t anoMes) {
    Informa({TipoAviso::Advertencia, "¡ADVERTENCIA!\r\nNo se puede calcular liquidación, porque falta valor de la UF del último día del mes de " +
               FmtAnoMes(anoMes, 0)});
}

}  // namespace

bool LeeValMes(PayrollContext&, RegLiquidacion& liq) {
    Consulta q("SELECT ValorUF, IMM, IMM18, ValorUTM FROM UF WHERE AnoMes=" + std::to_string(liq.AnoMes));
    if (q.Eof()) {
        AvisoFaltaUF(liq.AnoMes);
        return false;
    }
    liq.ValorUTM = q.Dbl("ValorUTM");
    liq.ValorUF = q.Dbl("ValorUF");
    liq.ValorUFAnt = liq.ValorUF;
    // The minimum income of workers under 18 and over 65 applies outside
    // that range; an unknown age (0) takes the general one.
    const bool general = liq.Edad == 0 || (liq.Edad >= 18 && liq.Edad <= 65);
    liq.IMM = general ? q.Dbl("IMM") : q.Dbl("IMM18");
    liq.IMMGeneral = q.Dbl("IMM");
    q.Cierra();

    const std::string mes = FmtAnoMes(liq.AnoMes, 0);
    if (liq.ValorUF <= kMinValorMes) {
        Informa({TipoAviso::Advertencia, "Falta el valor de la UF para " + mes + "."});
        return false;
    }
    if (liq.ValorUTM <= kMinValorMes) {
        Informa({TipoAviso::Advertencia, "Falta el valor de la UTM para " + mes + "."});
        return false;
    }
    if (liq.IMM <= kMinValorMes) Informa({TipoAviso::Advertencia, "Falta el valor del IMM para " + mes + "."});

    // Regime 1 funds cap the contribution base at the previous month's UF.
    if (liq.Regimen == 1) {
        if (liq.AnoMesAnt < 1) liq.AnoMesAnt = AnoMesAdd(liq.AnoMes, -1);
        Consulta a("SELECT ValorUF FROM UF WHERE AnoMes=" + std::to_string(liq.AnoMesAnt));
        if (a.Eof()) {
            AvisoFaltaUF(liq.AnoMesAnt);
            return false;
        }
        liq.ValorUFAnt = a.Dbl("ValorUF");
        if (liq.ValorUFAnt <= kMinValorMes) {
            Informa({TipoAviso::Advertencia, "Falta el valor de la UF para " + FmtAnoMes(liq.AnoMesAnt, 0) + "."});
            return false;
        }
    }
    return true;
}

bool LeeEmplHist(PayrollContext& ctx, RegLiquidacion& liq) {
    Consulta q("SELECT idAFP, Regimen, TipoPlazo, PorcRegAnt, OptSegCes, Pensionado, Patronal, SegAccPat, IdExCajaReg, "
               "idAFPSegCes, ColMovFija, Finiquit, SubTrabJoven, SinImpto, TasaIndemTE, CodSind FROM EmplHist" +
               calc::FiltroMes(ctx, liq));
    if (q.Eof()) {
        liq.TieneEmplHist = false;
        return false;
    }
    liq.TieneEmplHist = true;
    liq.idAFP = q.Lng("idAFP");
    liq.Regimen = q.Lng("Regimen");
    liq.TipoPlazo = q.Lng("TipoPlazo");
    liq.PorcRegAnt = q.Dbl("PorcRegAnt");
    liq.OptSegCes = q.Lng("OptSegCes");
    liq.Pensionado = q.Flag("Pensionado");
    liq.Patronal = q.Flag("Patronal");
    // Snapshots stored before the column existed keep the employee's value.
    if (!q.IsNull("SegAccPat")) liq.SegAccPat = q.Flag("SegAccPat");
    liq.IdExCajaReg = q.Lng("IdExCajaReg");
    liq.idAFPSegCes = q.Lng("idAFPSegCes");
    liq.ColMovFija = q.Flag("ColMovFija");
    liq.Vigente = !q.Flag("Finiquit");
    liq.SubTrabJoven = q.Flag("SubTrabJoven");
    liq.SinImpto = q.Flag("SinImpto");
    liq.TasaIndemTE = q.Dbl("TasaIndemTE");
    liq.CodSind = q.Lng("CodSind");
    return true;
}

bool LeeDiaPasoIndefinido(const PayrollContext& ctx, const RegLiquidacion& liq, int32_t& dia) {
    Consulta q("SELECT Desde FROM MovPersonal WHERE idEmpl=" + std::to_string(liq.idEmpl) +
               " And AnoMes=" + std::to_string(liq.AnoMes) + " And idEmpresa=" + std::to_string(ctx.empresa.idEmpresa) +
               " And TipoMov=" + std::to_string(kMovPasoIndefinido));
    if (q.Eof()) return false;
    dia = DayVb(q.Lng("Desde"));
    return true;
}

bool LeeAsistDiariaDatos(int32_t idEmpl, int32_t anoMes, double& diasTrab, int32_t& diasFest) {
    // idEmpl is unique in a database file, so the company is not needed.
    Consulta q("SELECT DiasTrab, DiasFest FROM AsistDiario WHERE AnoMes=" + std::to_string(anoMes) +
               " And idEmpl=" + std::to_string(idEmpl) + " And Not DiasTrab IS NULL And Not DiasFest IS NULL");
    if (q.Eof()) return false;
    diasTrab = q.Dbl("DiasTrab");
    diasFest = q.Lng("DiasFest");
    return true;
}

void MsgSinAsistencia(const RegLiquidacion& liq) {
    Informa({TipoAviso::Advertencia, "No se ha ingresado la asistencia diaria de " + liq.Nombre +
               "\r\nEsto debe hacerlo en el menú Empleados >> Asistencia Sueldos Diarios."});
}

bool LeeAsistDiaria(PayrollContext&, RegLiquidacion& liq) {
    double diasTrab = 0;
    int32_t diasFest = 0;
    if (!LeeAsistDiariaDatos(liq.idEmpl, liq.AnoMes, diasTrab, diasFest)) {
        MsgSinAsistencia(liq);
        return false;
    }
    liq.DiasTrab = static_cast<float>(diasTrab);
    liq.DiasFest = diasFest;
    return true;
}

void LeeHorasDomingo(PayrollContext& ctx, RegLiquidacion& liq, double valorHora) {
    Consulta q("SELECT PorcAdic, PorcExtra, Sum(d.Horas) as Horas, Sum(d.HrsExtra) as HrsExtra FROM HorasDomingo as d" +
               calc::FiltroMes(ctx, liq) + " GROUP BY PorcAdic, PorcExtra");
    int32_t recargo = 0, extra = 0;
    float horas = 0, horasExtra = 0;
    for (; !q.Eof(); q.MoveNext()) {
        const double porcAdic = q.Dbl("PorcAdic");
        const double porcExtra = q.Dbl("PorcExtra");
        const double h = q.Dbl("Horas");
        const double hx = q.Dbl("HrsExtra");
        // Each group of equal rates is rounded to whole pesos before it is added.
        recargo = PesosLng(static_cast<double>(recargo) + Redondea(porcAdic * valorHora * h, 0), "horas domingo");
        extra = PesosLng(static_cast<double>(extra) + Redondea(hx * (1 + porcAdic) * (1 + porcExtra) * valorHora, 0),
                         "horas extra domingo");
        horas += static_cast<float>(h);
        horasExtra += static_cast<float>(hx);
    }
    liq.BonoDomingo = recargo;
    liq.BonoDomingoEx = extra;
    liq.HorasDom = horas;
    liq.HrsExtraDom = horasExtra;
}

}  // namespace qsr
