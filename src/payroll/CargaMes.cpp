// Month values, the month snapshot, daily attendance and Sunday hours of an
// employee-month.
#include "payroll/CargaMes.h"

#include <string>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "payroll/LecturasMes.h"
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

// Shared by the month and by regime 1's previous month. A month without a UF row gets this
// message, while a row whose UF is 100 or less gets the shorter one further down.
void AvisoFaltaUF(int32_t anoMes) {
    Informa({TipoAviso::Advertencia, "¡ADVERTENCIA!\r\nNo se puede calcular liquidación, porque falta valor de la UF del último día del mes de " +
               FmtAnoMes(anoMes, 0)});
}

}  // namespace

bool LeeValMes(PayrollContext& ctx, RegLiquidacion& liq) {
    static const PreparedSql kValores("SELECT ValorUF, IMM, IMM18, ValorUTM FROM UF WHERE AnoMes=?");
    Consulta q;
    AbreFija(q, ctx, kValores, {DbValue(liq.AnoMes)});
    if (q.Eof()) {
        AvisoFaltaUF(liq.AnoMes);
        return false;
    }
    // Columns are read by their position in the SELECT: 0 ValorUF, 1 IMM, 2 IMM18, 3 ValorUTM.
    liq.ValorUTM = q.Dbl(3);
    liq.ValorUF = q.Dbl(0);
    // ValorUFAnt starts as the month's UF, and only regime 1 replaces it below.
    liq.ValorUFAnt = liq.ValorUF;
    // The minimum income of workers under 18 and over 65 applies outside
    // that range; an unknown age (0) takes the general one.
    const bool general = liq.Edad == 0 || (liq.Edad >= 18 && liq.Edad <= 65);
    // For example, Edad 65 takes IMM (column 1), while 17 or 66 take IMM18 (column 2).
    liq.IMM = general ? q.Dbl(1) : q.Dbl(2);
    // Kept at the general value whatever the age, so code that needs the general minimum still has
    // it when IMM holds the under-18 or over-65 value.
    liq.IMMGeneral = q.Dbl(1);
    q.Cierra();

    // The month as messages name it, written only for one.
    const auto mes = [&liq] { return FmtAnoMes(liq.AnoMes, 0); };
    // UF and UTM are checked in this order, and the first one missing ends the read. By then
    // ValorUTM, IMM and IMMGeneral are already set on the record.
    if (liq.ValorUF <= kMinValorMes) {
        Informa({TipoAviso::Advertencia, "Falta el valor de la UF para " + mes() + "."});
        return false;
    }
    if (liq.ValorUTM <= kMinValorMes) {
        Informa({TipoAviso::Advertencia, "Falta el valor de la UTM para " + mes() + "."});
        return false;
    }
    // Only a warning: the function goes on and returns true with the low IMM in the record. The
    // age-selected value is tested, so an employee of 17 is warned when IMM18 is missing even if
    // the general IMM is there.
    if (liq.IMM <= kMinValorMes) Informa({TipoAviso::Advertencia, "Falta el valor del IMM para " + mes() + "."});

    // Regime 1 funds cap the contribution base at the previous month's UF.
    if (liq.Regimen == 1) {
        // An AnoMesAnt already set (1 or more) is kept; only an unset one is derived as the month
        // before AnoMes.
        if (liq.AnoMesAnt < 1) liq.AnoMesAnt = AnoMesAdd(liq.AnoMes, -1);
        static const PreparedSql kUF("SELECT ValorUF FROM UF WHERE AnoMes=?");
        Consulta a;
        AbreFija(a, ctx, kUF, {DbValue(liq.AnoMesAnt)});
        if (a.Eof()) {
            AvisoFaltaUF(liq.AnoMesAnt);
            return false;
        }
        // On success ValorUFAnt holds the previous month's UF. If that month has no row, it keeps
        // the month's UF; if its UF is 100 or less, the low value stays in the record.
        liq.ValorUFAnt = a.Dbl(0);
        if (liq.ValorUFAnt <= kMinValorMes) {
            Informa({TipoAviso::Advertencia, "Falta el valor de la UF para " + FmtAnoMes(liq.AnoMesAnt, 0) + "."});
            return false;
        }
    }
    return true;
}

bool LeeEmplHist(PayrollContext& ctx, RegLiquidacion& liq) {
#define QSR_COLUMNAS(X)                                                                                             \
    X(idAFP) X(Regimen) X(TipoPlazo) X(PorcRegAnt) X(OptSegCes) X(Pensionado) X(Patronal) X(SegAccPat)              \
    X(IdExCajaReg) X(idAFPSegCes) X(ColMovFija) X(Finiquit) X(SubTrabJoven) X(SinImpto) X(TasaIndemTE)              \
    X(CodSind)
    struct Col {
        enum : int { QSR_COLUMNAS(QSR_NOMBRE_POS) };
    };
    // Col and the SELECT expand the same list in the same order, so each enumerator is its
    // column's position. The +2 drops the first two characters of the joined column list.
    static const PreparedSql kHist(std::string("SELECT ") + (QSR_COLUMNAS(QSR_NOMBRE_SELECT) + 2) +
                                   " FROM EmplHist WHERE idEmpresa=? And idEmpl=? AND AnoMes=?");
#undef QSR_COLUMNAS
    Consulta q(kHist, {DbValue(ctx.empresa.idEmpresa), DbValue(liq.idEmpl), DbValue(liq.AnoMes)});
    // Without a snapshot row, every other field keeps what the employee row put there.
    if (q.Eof()) {
        liq.TieneEmplHist = false;
        return false;
    }
    liq.TieneEmplHist = true;
    liq.idAFP = q.Lng(Col::idAFP);
    liq.Regimen = q.Lng(Col::Regimen);
    liq.TipoPlazo = q.Lng(Col::TipoPlazo);
    liq.PorcRegAnt = q.Dbl(Col::PorcRegAnt);
    liq.OptSegCes = q.Lng(Col::OptSegCes);
    liq.Pensionado = q.Flag(Col::Pensionado);
    liq.Patronal = q.Flag(Col::Patronal);
    // Snapshots stored before the column existed keep the employee's value.
    if (!q.IsNull(Col::SegAccPat)) liq.SegAccPat = q.Flag(Col::SegAccPat);
    liq.IdExCajaReg = q.Lng(Col::IdExCajaReg);
    liq.idAFPSegCes = q.Lng(Col::idAFPSegCes);
    liq.ColMovFija = q.Flag(Col::ColMovFija);
    // Stored as Finiquit, so the record keeps its negation.
    liq.Vigente = !q.Flag(Col::Finiquit);
    liq.SubTrabJoven = q.Flag(Col::SubTrabJoven);
    liq.SinImpto = q.Flag(Col::SinImpto);
    liq.TasaIndemTE = q.Dbl(Col::TasaIndemTE);
    liq.CodSind = q.Lng(Col::CodSind);
    return true;
}

bool LeeDiaPasoIndefinido(const PayrollContext& ctx, const RegLiquidacion& liq, int32_t& dia) {
    static const LecturaEmpl kDesde(DefLectura{.tabla = "MovPersonal",
                                               .columnas = "Desde",
                                               .desde = "MovPersonal",
                                               .filtro = " And TipoMov=" + std::to_string(kMovPasoIndefinido)});
    Consulta q;
    AbreLectura(q, ctx, kDesde, liq.idEmpl, liq.AnoMes);
    // Only the first row read is used when the month has more than one such movement.
    if (q.Eof()) return false;
    // DayVb takes the day of the month from the movement's Desde date.
    dia = DayVb(q.Lng(0));
    return true;
}

bool LeeAsistDiariaDatos(int32_t idEmpresa, int32_t idEmpl, int32_t anoMes, double& diasTrab, int32_t& diasFest) {
    // A row with DiasTrab or DiasFest null counts as no attendance. The parameters follow the
    // WHERE order (company, month, employee), not the argument order.
    static const PreparedSql kAsistencia("SELECT DiasTrab, DiasFest FROM AsistDiario WHERE idEmpresa=? And AnoMes=?"
                                         " And idEmpl=? And Not DiasTrab IS NULL And Not DiasFest IS NULL");
    Consulta q(kAsistencia, {DbValue(idEmpresa), DbValue(anoMes), DbValue(idEmpl)});
    if (q.Eof()) return false;
    diasTrab = q.Dbl(0);
    diasFest = q.Lng(1);
    return true;
}

void MsgSinAsistencia(const RegLiquidacion& liq) {
    Informa({TipoAviso::Advertencia, "No se ha ingresado la asistencia diaria de " + liq.Nombre +
               "\r\nEsto debe hacerlo en el menú Empleados >> Asistencia Sueldos Diarios."});
}

bool LeeAsistDiaria(PayrollContext& ctx, RegLiquidacion& liq) {
    double diasTrab = 0;
    int32_t diasFest = 0;
    if (!LeeAsistDiariaDatos(ctx.empresa.idEmpresa, liq.idEmpl, liq.AnoMes, diasTrab, diasFest)) {
        MsgSinAsistencia(liq);
        return false;
    }
    // Narrowed to float to fit the record's field.
    liq.DiasTrab = static_cast<float>(diasTrab);
    liq.DiasFest = diasFest;
    return true;
}

void LeeHorasDomingo(PayrollContext& ctx, RegLiquidacion& liq, double valorHora) {
    static const LecturaEmpl kHoras(
        DefLectura{.tabla = "HorasDomingo",
                   .columnas = "PorcAdic, PorcExtra, Sum(d.Horas) as Horas, Sum(d.HrsExtra) as HrsExtra",
                   .desde = "HorasDomingo as d",
                   .agrupa = "PorcAdic, PorcExtra"});
    Consulta q;
    // One row per pair of rates, with the hours and overtime hours of that pair summed.
    AbreLectura(q, ctx, kHoras, liq.idEmpl, liq.AnoMes);
    int32_t recargo = 0, extra = 0;
    float horas = 0, horasExtra = 0;
    for (; !q.Eof(); q.MoveNext()) {
        const double porcAdic = q.Dbl(0);
        const double porcExtra = q.Dbl(1);
        const double h = q.Dbl(2);
        const double hx = q.Dbl(3);
        // Each group of equal rates is rounded to whole pesos before it is added.
        recargo = PesosLng(static_cast<double>(recargo) + Redondea(porcAdic * valorHora * h, 0), "horas domingo");
        extra = PesosLng(static_cast<double>(extra) + Redondea(hx * (1 + porcAdic) * (1 + porcExtra) * valorHora, 0),
                         "horas extra domingo");
        horas += static_cast<float>(h);
        horasExtra += static_cast<float>(hx);
    }
    // Written even without rows, so a month with no Sunday hours leaves all four at 0.
    liq.BonoDomingo = recargo;
    liq.BonoDomingoEx = extra;
    liq.HorasDom = horas;
    liq.HrsExtraDom = horasExtra;
}

}  // namespace qsr
