// Booking and removal of the negative-net carry-over pair.
#include "payroll/LiquidoNegativo.h"

#include <string>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/LecturasMes.h"
#include "payroll/Montos.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

// The loan is written with its one instalment (NCuotas and CuotaActual 1):
// the lookup finds it again only so, and a loan that the next calculation
// cannot find would be booked once more every time.
const std::string kFiltroPrest =
    " WHERE idEmpresa=? And AnoMes=? And idEmpl=? And NCuotas=1 And CuotaActual=1 And TipoValor=2 And Descrip=?";
const std::string kFiltroBono =
    " WHERE idEmpresa=? And AnoMes=? And idEmpl=? And Imponible=2 And Cuota IS NULL And TipoValor=2 And Descrip=?";

DbParams ParamsFiltro(int32_t idEmpresa, int32_t anoMes, int32_t idEmpl, const char* descrip) {
    return {DbValue(idEmpresa), DbValue(anoMes), DbValue(idEmpl), DbValue(descrip)};
}

// The values of a SET list followed by those of the filter and the row id.
DbParams Valores(const DbValue& monto, const DbParams& filtro, int32_t id) {
    DbParams p{monto, monto};
    p.insert(p.end(), filtro.begin(), filtro.end());
    p.emplace_back(id);
    return p;
}

int32_t Borra(const std::string& tabla, const std::string& filtro, const DbParams& params, bool bMsg) {
    return ExecSql(DbSession.Db, DeleteJoinSql(DbSession.Dialect, tabla, filtro), params, bMsg);
}

// The deletions every calculation makes (the pair is made again at its end).
const SqlDialecto kBorraBono([](int16_t d) { return DeleteJoinSql(d, "Bonos", kFiltroBono); });
const SqlDialecto kBorraPrestamo([](int16_t d) { return DeleteJoinSql(d, "Prestamos", kFiltroPrest); });

// The same rows as the run reads them: a deletion that the run knows would
// find nothing is not sent.
const LecturaEmpl& LecturaBono() {
    static const LecturaEmpl l(DefLectura{
        .tabla = "Bonos",
        .columnas = "idBono",
        .desde = "Bonos",
        .filtro = " And Imponible=2 And Cuota IS NULL And TipoValor=2 And Descrip=" + SqlStr(kDescBonoSaldoNeg),
        .indicePorEmpleado = true});
    return l;
}
const LecturaEmpl& LecturaPrestamo() {
    static const LecturaEmpl l(DefLectura{.tabla = "Prestamos",
                                          .columnas = "idPrestamo",
                                          .desde = "Prestamos",
                                          .filtro = " And NCuotas=1 And CuotaActual=1 And TipoValor=2 And Descrip=" +
                                                    SqlStr(kDescPrestSaldoNeg),
                                          .mesSiguiente = true});
    return l;
}
bool PuedeHaber(const PayrollContext& ctx, const LecturaEmpl& l, int32_t idEmpl, int32_t anoMes) {
    return !ctx.lecturas || ctx.lecturas->PuedeHaber(l, ctx.empresa.idEmpresa, idEmpl, anoMes);
}

}  // namespace

int32_t BorraBonoSaldoNeg(const PayrollContext& ctx, const RegLiquidacion& liq, bool bMsg) {
    if (!PuedeHaber(ctx, LecturaBono(), liq.idEmpl, liq.AnoMes)) return 0;
    const int32_t n = ExecSql(DbSession.Db, kBorraBono.Sql(),
                              ParamsFiltro(ctx.empresa.idEmpresa, liq.AnoMes, liq.idEmpl, kDescBonoSaldoNeg), bMsg);
    if (n != 0) DescartaLectura(ctx, "Bonos", liq.idEmpl, liq.AnoMes);
    return n;
}

void TraspasaSaldoNeg(PayrollContext& ctx, RegLiquidacion& liq, bool bCarry) {
    const int32_t empresa = ctx.empresa.idEmpresa;
    const int32_t mesSig = AnoMesAdd(liq.AnoMes, 1);
    const DbParams filtroPrest = ParamsFiltro(empresa, mesSig, liq.idEmpl, kDescPrestSaldoNeg);
    const DbParams filtroBono = ParamsFiltro(empresa, liq.AnoMes, liq.idEmpl, kDescBonoSaldoNeg);

    if (!bCarry) {
        if (PuedeHaber(ctx, LecturaPrestamo(), liq.idEmpl, mesSig) &&
            ExecSql(DbSession.Db, kBorraPrestamo.Sql(), filtroPrest, true) != 0)
            DescartaLectura(ctx, "Prestamos", liq.idEmpl, mesSig);
        BorraBonoSaldoNeg(ctx, liq, true);
        return;
    }
    // The pair's rows are written below: a later reading of them in this
    // run goes to the database.
    DescartaLectura(ctx, "Prestamos", liq.idEmpl, mesSig);
    DescartaLectura(ctx, "Bonos", liq.idEmpl, liq.AnoMes);

    const int32_t falta = liq.SubLiquido < 0 ? -liq.SubLiquido : 0;
    const DbValue monto(falta);

    // The loan of the next month.
    int32_t idPrest = 0;
    bool cambio = false;
    {
        Consulta q("SELECT idPrestamo, Valor FROM Prestamos" + kFiltroPrest, filtroPrest);
        if (!q.Eof()) {
            idPrest = q.Lng("idPrestamo");
            cambio = q.Dbl("Valor") != falta;
        }
    }
    int32_t nPrest;
    if (idPrest > 0) {
        nPrest = ExecSql(DbSession.Db, "UPDATE Prestamos SET Monto=?, Valor=?" + kFiltroPrest + " And idPrestamo=?",
                         Valores(monto, filtroPrest, idPrest));
    } else {
        nPrest = ExecSql(DbSession.Db,
                         "INSERT INTO Prestamos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, NCuotas, CuotaActual, "
                         "Monto, Valor ) VALUES (?,?,?,?,2,1,1,?,?)",
                         {DbValue(empresa), DbValue(mesSig), DbValue(liq.idEmpl), DbValue(kDescPrestSaldoNeg), monto,
                          monto});
        cambio = true;
    }

    // Next month's payslip deducted another amount (or none): it no longer
    // matches its inputs.  The notice tells of a deletion only when there
    // was a payslip to delete.
    if (cambio) {
        const int32_t n = Borra("Resumen", " WHERE idEmpresa=? And AnoMes=? And idEmpl=?",
                                {DbValue(empresa), DbValue(mesSig), DbValue(liq.idEmpl)}, false);
        if (n > 0)
            Informa({TipoAviso::Informacion, "Se eliminó la liquidación de " + FmtAnoMes(mesSig, 0) + " porque cambió el monto de la diferencia."});
    }

    // The bonus of this month.
    int32_t idBono = 0;
    {
        Consulta q("SELECT idBono FROM Bonos" + kFiltroBono, filtroBono);
        if (!q.Eof()) idBono = q.Lng("idBono");
    }
    int32_t nBono;
    if (idBono > 0) {
        nBono = ExecSql(DbSession.Db, "UPDATE Bonos SET Monto=?, Valor=?" + kFiltroBono + " And idBono=?",
                        Valores(monto, filtroBono, idBono));
    } else {
        nBono = ExecSql(DbSession.Db,
                        "INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, Imponible, TipoValor, Monto, Valor ) "
                        "VALUES (?,?,?,?,2,2,?,?)",
                        {DbValue(empresa), DbValue(liq.AnoMes), DbValue(liq.idEmpl), DbValue(kDescBonoSaldoNeg), monto,
                         monto});
    }

    // Only a pair that was written both ways leaves the month at zero.
    if (nPrest + nBono == 2) {
        liq.TotalHaberes = PesosLng(static_cast<double>(liq.TotalHaberes) + falta, "total haberes");
        liq.TotNoTribut = PesosLng(static_cast<double>(liq.TotNoTribut) + falta, "total no tributable");
        liq.SubLiquido = 0;
    }
}

}  // namespace qsr
