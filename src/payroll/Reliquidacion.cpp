// The re-liquidation calculation: each month of the range computed without
// and with its share of the amount, the detail of every month and the totals
// of the differences.
#include "payroll/Reliquidacion.h"

#include <string>

#include "common/CajasDiferidas.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/CalcLiquidacion.h"
#include "payroll/Indicadores.h"
#include "payroll/Montos.h"
#include "payroll/LecturasMes.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

// Classes of the amount: 1 taxable and contributory, 3 taxable only,
// 4 contributory only; anything else counts as 1.
constexpr int32_t kClaseTribImpon = 1;
constexpr int32_t kClaseTrib = 3;
constexpr int32_t kClaseImpon = 4;
// The 3 % loan withholding exists from this payment month on.
constexpr int32_t kInicioRetenc3P = 202109;

// Differences of the range, re-liquidated minus base, in whole pesos.
struct Totales {
    double impuesto = 0, afp = 0, isapre = 0, ccaf = 0, segCesEmpr = 0, segCesEmpl = 0, segAcc = 0, sisEmpr = 0,
           retenc3P = 0;
};

int32_t BorraDetalle(int32_t idEmpresa, int32_t idEmpl, int32_t idReliq) {
    return ExecSql(DbSession.Db,
                   DeleteJoinSql(DbSession.Dialect, "DetReliq", " WHERE idEmpresa=? And idEmpl=? And idReliq=?"),
                   {DbValue(idEmpresa), DbValue(idEmpl), DbValue(idReliq)});
}

// What a run needs of the row, read and checked before it.
struct Periodo {
    int32_t emp, monto, anoMes, inicio, meses, clase;
    bool retenc3P;
};

// One run of the months in one transaction: stored when every month is
// computed, unless it met a question not answered yet (cajas), when it is
// rolled back to be asked and run again.
bool CorreReliquidacion(PayrollContext& ctx, int32_t idReliq, int32_t idEmpl, const std::string& prefijo,
                        const Periodo& p, CajasDiferidas& cajas) {
    const int32_t emp = p.emp, monto = p.monto, anoMes = p.anoMes, inicio = p.inicio, meses = p.meses,
                  clase = p.clase;
    const bool retenc3P = p.retenc3P;
    // From here on the run is all or nothing: the detail rows and the totals
    // of the previous run stay until this one has every month.
    DbTransaction trans(DbSession.Db);

    // 8. The detail of the previous run.
    BorraDetalle(emp, idEmpl, idReliq);

    // 9. The payment month's UTM, in which the tax differences are paid.
    const int32_t utm = CLngVb(GetValorUTM(anoMes));
    if (utm <= 0) {
        Informa({TipoAviso::Advertencia, prefijo + "Para reliquidar falta ingresar el valor de la UTM de " +
                   FmtMesAno(DateSerialVb(anoMes / 100, anoMes % 100, 1), 0) +
                   "\r\nActualice la UTM y vuelva a calcular."});
        return false;
    }

    // 10. The month's share.
    const double utmMes = Redondea(static_cast<double>(monto) / utm / meses, 2);
    const double fijo = Redondea(static_cast<double>(monto) / meses, 0);
    Totales t;
    double cajaRef = 0;

    // 11. Each month of the range.
    for (int32_t i = 0; i < meses; ++i) {
        const int32_t mes = AnoMesAdd(inicio, i);

        RegLiquidacion base;
        base.idEmpl = idEmpl;
        base.AnoMes = mes;
        base.bRetenc3P = retenc3P;
        if (!CalcLiquidacion(ctx, base, idReliq)) return false;

        // Previred takes one split of the Fonasa contribution with the Caja
        // per re-liquidation.
        if (base.idIsapre == 1) {
            const double tasa = Redondea(ctx.gMesEmpr.PorcCaja, 5);
            if (cajaRef == 0) {
                cajaRef = tasa;
            } else if (tasa != cajaRef) {
                Informa({TipoAviso::Advertencia, "En la Reliquidación de " + prefijo +
                           " los meses tienen distinta distribución de cotización Fonasa y CCAF, Previred no lo "
                           "permite. Separe la reliquidación en dos o más, de modo que cada reliquidación sólo tenga "
                           "una distribución."});
                // The refusal is kept: no detail and the row uncalculated.
                trans.RollbackNow();
                DbTransaction marca(DbSession.Db);
                BorraDetalle(emp, idEmpl, idReliq);
                ExecSql(DbSession.Db,
                        "UPDATE Reliquidacion SET DifIsapre=NULL, DifCCAF=NULL  WHERE idEmpresa=? And idEmpl=? And "
                        "idReliq=?",
                        {DbValue(emp), DbValue(idEmpl), DbValue(idReliq)});
                DescartaLectura(ctx, "Reliquidacion", idEmpl, anoMes);
                marca.Commit();
                return false;
            }
        }

        RegLiquidacion rel;
        rel.idEmpl = idEmpl;
        rel.AnoMes = mes;
        rel.bRetenc3P = retenc3P;
        rel.ReliqImpTrib = clase;
        rel.ReliqUTM = (clase == kClaseTribImpon || clase == kClaseTrib) ? utmMes : 0;
        rel.ReliqFijo = (clase == kClaseTribImpon || clase == kClaseImpon) ? fijo : 0;
        // A month that cannot be computed with its share gives no difference
        // worth storing.
        if (!CalcLiquidacion(ctx, rel, idReliq) || rel.ValorUTM <= 0) return false;

        // The month's tax in its own terms, carried in UTM to the payment month.
        const double difUTM = Redondea((static_cast<double>(rel.Impto) - base.Impto) / rel.ValorUTM, 2);
        const double difImpto = Redondea(utm * difUTM, 0);

        const DbParams clave{DbValue(emp), DbValue(mes), DbValue(idEmpl), DbValue(idReliq)};
        ExecSql(DbSession.Db,
                DeleteJoinSql(DbSession.Dialect, "DetReliq",
                              " WHERE idEmpresa=? And AnoMes=? And idEmpl=? And idReliq=?"),
                clave);
        const DbParams det{DbValue(idReliq),
                           DbValue(idEmpl),
                           DbValue(mes),
                           DbValue(emp),
                           DbValue(PesosLng(rel.TotTribut + rel.ReliqUTM, "total tributable")),
                           DbValue(rel.ImponPrev),
                           DbValue(rel.AFP),
                           DbValue(rel.Isapre),
                           DbValue(rel.Impto),
                           DbValue(PesosLng(base.Impto + difImpto, "impuesto")),
                           DbValue(rel.CotSISEmpr),
                           DbValue(rel.CotSISEmpl),
                           DbValue(rel.SegCesEmpl),
                           DbValue(rel.SegCes),
                           DbValue(rel.BImponImpUnic),
                           DbValue(PesosLng(rel.RebZona, "rebaja zona")),
                           DbValue(rel.SegAcc),
                           DbValue(rel.CCAF),
                           DbValue(rel.Retenc3P)};
        if (ExecSql(DbSession.Db,
                    "INSERT INTO DetReliq (idReliq, idEmpl, AnoMes, idEmpresa, TotTrib, ImponPrev, Afp, Salud, "
                    "ImptoCert, Impto, SisEmpr, SisEmpl, SegCesEmpr, SegCesEmpl, BaseImpto, RebZona, SegAcc, CCAF, "
                    "Retenc3P ) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                    det) <= 0)
            return false;

        t.impuesto += difImpto;
        t.afp += static_cast<double>(rel.AFP) - base.AFP;
        t.isapre += static_cast<double>(rel.Isapre) - base.Isapre;
        t.ccaf += static_cast<double>(rel.CCAF) - base.CCAF;
        t.segAcc += static_cast<double>(rel.SegAcc) - base.SegAcc;
        t.segCesEmpr += static_cast<double>(rel.SegCesEmpl) - base.SegCesEmpl;
        t.segCesEmpl += static_cast<double>(rel.SegCes) - base.SegCes;
        t.sisEmpr += static_cast<double>(rel.CotSISEmpr) - base.CotSISEmpr;
        t.retenc3P += static_cast<double>(rel.Retenc3P) - base.Retenc3P;
    }

    // 12. What is left to pay the employee after his own deductions.
    const double saldo = monto - t.impuesto - t.afp - t.isapre - t.segCesEmpl - t.retenc3P;

    // 13. The totals.
    const DbParams tot{DbValue(PesosLng(t.impuesto, "diferencia de impuesto")),
                       DbValue(PesosLng(t.afp, "diferencia AFP")),
                       DbValue(PesosLng(t.isapre, "diferencia salud")),
                       DbValue(PesosLng(t.ccaf, "diferencia CCAF")),
                       DbValue(PesosLng(t.segCesEmpr, "diferencia seguro de cesantía")),
                       DbValue(PesosLng(t.segCesEmpl, "diferencia seguro de cesantía")),
                       DbValue(PesosLng(t.segAcc, "diferencia seguro de accidentes")),
                       DbValue(PesosLng(t.sisEmpr, "diferencia SIS")),
                       DbValue(PesosLng(t.retenc3P, "diferencia retención 3%")),
                       DbValue(PesosLng(saldo, "saldo")),
                       DbValue(utmMes),
                       DbValue(fijo),
                       DbValue(ctx.FechaDb),
                       DbValue(QelEnv.AppExeDate),
                       DbValue(idReliq),
                       DbValue(idEmpl),
                       DbValue(emp)};
    if (ExecSql(DbSession.Db,
                "UPDATE Reliquidacion SET DifImpuesto=?, DifAFP=?, DifIsapre=?, DifCCAF=?, DifSegCesEmpr=?, "
                "DifSegCesEmpl=?, DifSegAcc=?, DifSISEmpr=?, DifRetenc3P=?, Saldo=?, UTMsMes=?, FijoMes=?, Fecha=?, "
                "FVersion=? WHERE idReliq=? AND idEmpl=? AND idEmpresa=?",
                tot) <= 0)
        return false;
    DescartaLectura(ctx, "Reliquidacion", idEmpl, anoMes);
    if (cajas.HayNuevas()) return false;
    trans.Commit();
    return true;
}

}  // namespace

bool CalcReliquidacion(PayrollContext& ctx, int32_t idReliq, int32_t idEmpl, bool bForce, const std::string& nombre) {
    const int32_t emp = ctx.empresa.idEmpresa;
    const std::string prefijo = nombre.empty() ? std::string() : nombre + ": ";
    // The run is on its way from the row and the checks it reads.
    const GuardadoEnCurso enCurso(DbSession.Db);

    // 1. The row, with the payment month's salary row.
    int32_t monto, anoMes, inicio, termino, impTrib, idSueldo;
    double fijoMes;
    bool calculada, retencSueldo;
    {
        Consulta q("SELECT r.Monto, r.AnoMes, r.AnoMesInicio, r.AnoMesTermino, r.ImpTrib, r.FijoMes, r.DifCCAF, "
                   "s.Retenc3P, s.idEmpl FROM Reliquidacion as r LEFT JOIN Sueldos as s ON r.IdEmpresa = s.idEmpresa "
                   "AND r.AnoMes = s.AnoMes AND r.IdEmpl = s.idEmpl WHERE r.IdEmpresa=? And r.idReliq=? AND r.idEmpl=?",
                   {DbValue(emp), DbValue(idReliq), DbValue(idEmpl)});
        if (q.Eof()) return false;
        monto = q.Lng("Monto");
        anoMes = q.Lng("AnoMes");
        inicio = q.Lng("AnoMesInicio");
        termino = q.Lng("AnoMesTermino");
        impTrib = q.Lng("ImpTrib");
        fijoMes = q.Dbl("FijoMes");
        calculada = fijoMes > 0 && !q.IsNull("DifCCAF");
        retencSueldo = q.Flag("Retenc3P");
        idSueldo = q.Lng("idEmpl");
    }

    // 2. Paid in a month without salary: only if the user says so.
    if (idSueldo <= 0 &&
        !Confirma(nombre + " no tiene sueldo en este mes.\r\n¿Desea continuar?", true))
        return false;

    // 3. Already calculated.
    if (calculada && !bForce) return true;

    // 4. to 6. The amount and the range.
    if (monto <= 0) {
        Informa({TipoAviso::Advertencia, "Reliquidación con monto Cero."});
        return false;
    }
    const int32_t clase = (impTrib == kClaseTrib || impTrib == kClaseImpon) ? impTrib : kClaseTribImpon;
    const bool retenc3P = anoMes >= kInicioRetenc3P && retencSueldo;
    const int32_t meses = (termino / 100 - inicio / 100) * 12 + (termino % 100 - inicio % 100) + 1;
    if (inicio > termino || DateSerialVb(inicio / 100, inicio % 100, 1) <= 0 || meses <= 0) {
        Informa({TipoAviso::Advertencia, prefijo + "\r\nOrden de meses no corresponde en la reliquidación (" + FmtAnoMes(anoMes, 0) + ")."});
        return false;
    }
    if (termino > anoMes) {
        Informa({TipoAviso::Advertencia, prefijo + "\r\nEl mes final no debe ser mayor que el mes de reliquidación (" + FmtAnoMes(anoMes, 0) +
                   ")."});
        return false;
    }

    // 7. Months of the range without a stored payslip only warn; the
    // payment month counts as present while it is being computed.
    {
        int32_t n = CLngVb(LeeNumero("SELECT Count(*) as N FROM Resumen WHERE idEmpresa=" + std::to_string(emp) +
                                         " AND idEmpl=" + std::to_string(idEmpl) + " And (AnoMes BETWEEN " +
                                         std::to_string(inicio) + " And " + std::to_string(termino) + ")",
                                     "N"));
        if (termino == anoMes) {
            Consulta q("SELECT AnoMes FROM Resumen WHERE idEmpresa=? AND idEmpl=? And AnoMes=?",
                       {DbValue(emp), DbValue(idEmpl), DbValue(anoMes)});
            if (q.Eof()) ++n;
        }
        if (n < meses)
            Informa({TipoAviso::Advertencia, "Atención\r\nLa reliquidación de " + prefijo + " abarca meses que no tienen liquidación."});
    }

    // No box waits on the clerk while the run's writes are held (another
    // clerk's save would wait on them): the engine's questions are asked
    // once the run is rolled back, and the run goes again with the answers;
    // the notices met inside, the run's own among them, are shown once it
    // is over.
    CajasDiferidas cajas(nullptr);
    const Periodo periodo{emp, monto, anoMes, inicio, meses, clase, retenc3P};
    bool ok = false;
    cajas.Corre([&](bool) {
        ok = CorreReliquidacion(ctx, idReliq, idEmpl, prefijo, periodo, cajas);
        return false;
    });
    return ok;
}

}  // namespace qsr
