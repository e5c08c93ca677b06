// The month-by-month view of one re-liquidation (see Reliquidar.h).
#include "reliq/Reliquidar.h"

#include <array>

#include "common/CajasDiferidas.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "payroll/CalcLiquidacion.h"
#include "payroll/Indicadores.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"
#include "reliq/ListaReliq.h"
#include "reliq/ReliqInterno.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"

namespace qsr {

namespace {

constexpr std::array<ColumnaReliq, kColsDetReliq> kCols = {{
    {"Año-Mes", "", 900},
    {"Base Imp.", "Original", -1},
    {"Base Imp.", "Nuevo", -1},
    {"Impuesto", "Original", 900},
    {"Impuesto", "Nuevo", 900},
    {"Diferen.", "Impuesto", 900},
    {"Diferen.", "en UTM", 800},
    {"Dif. Impto", "UTM -> CLP", -1},
    {"AFP", "Original", 900},
    {"AFP", "Nuevo", 900},
    {"Difer.", "AFP", 750},
    {"Salud", "Original", 900},
    {"Salud", "Nuevo", 900},
    {"Diferen.", "Salud", 750},
    {"Seg. Ces.", "Trab. Orig.", -1},
    {"Seg. Ces.", "Trab. Nuevo", -1},
    {"Diferen.", "Tr. Seg. Ces.", -1},
    {"Ret. 3%", "Orig.", 900},
    {"Ret. 3%", "Nuevo", 900},
    {"Diferen.", "Ret. 3%", 750},
    {"Seg. Acc.", "Trab. Orig.", -1},
    {"Seg. Acc.", "Trab. Nuevo", -1},
    {"Diferen.", "Seg. Acc.", -1},
    {"SIS", "Orig.", -1},
    {"SIS", "Nuevo", -1},
    {"Diferen.", "SIS", -1},
    {"Seg. Ces.", "Em. Orig.", -1},
    {"Seg. Ces.", "Em. Nuevo", -1},
    {"Diferen.", "Em. Seg. Ces.", -1},
    {"Valor", "UTM", 700},
    {"", "", 0},
}};

// The 3 % loan withholding exists from this payment month on, for the
// employees whose salary row of the payment month asks for it; the
// calculation of the re-liquidation takes it the same way.
constexpr int32_t kInicioRetenc3P = 202109;

bool Retenc3P(const PayrollContext& ctx, int32_t idEmpl, int32_t mesAct) {
    if (mesAct < kInicioRetenc3P) return false;
    Consulta q("SELECT Retenc3P FROM Sueldos WHERE idEmpresa=? And idEmpl=? And AnoMes=?",
               {DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl), DbValue(mesAct)});
    return !q.Eof() && q.Flag("Retenc3P");
}

bool MesGuardado(const PayrollContext& ctx, int32_t idReliq, int32_t idEmpl, int32_t mes) {
    Consulta q("SELECT idDetRel FROM DetReliq WHERE idEmpresa=? And idReliq=? And idEmpl=? And AnoMes=?",
               {DbValue(ctx.empresa.idEmpresa), DbValue(idReliq), DbValue(idEmpl), DbValue(mes)});
    return !q.Eof() && q.Lng("idDetRel") != 0;
}

Aviso AvisoUTM(int32_t mes) {
    return {TipoAviso::Advertencia, "Falta ingresar el valor de la UTM de " + FmtAnoMes(mes, 0)};
}

std::string Pesos(double v) { return Format(v, "#,##0"); }

}  // namespace

void SetUpDetReliq(GridModel& grid) {
    grid.SetCols(kColsDetReliq);
    if (grid.Rows() < 3) grid.SetRows(3);
    grid.SetFixedRows(2);
    grid.SetFixedCols(1);
    PonColumnasReliq(grid, kCols.data(), kColsDetReliq);
    GridAlign(grid, false);
}

ResultadoReliquidar Reliquidar(PayrollContext& ctx, int32_t idReliq, int32_t idEmpl, int32_t mesAct, int32_t desde,
                               int32_t hasta, int32_t monto, int32_t tipo, GridModel& grid, GridModel& totales) {
    ResultadoReliquidar res;
    // The window refuses a period out of order before it asks.
    if (NumMeses(hasta, desde) < 1) return res;
    const double valorPago = GetValorUTM(mesAct);
    const int32_t utm = valorPago > 0 ? CLngVb(valorPago) : 0;
    if (utm <= 0) {
        res.avisos.push_back(AvisoUTM(mesAct));
        return res;
    }
    tipo = TipoReliq(tipo);
    res.hecho = true;
    res.utm = utm;
    res.nMeses = NumMeses(hasta, desde);
    res.montoUTM = static_cast<double>(monto) / utm;
    res.cuotaUTM = Redondea(static_cast<double>(monto) / utm / res.nMeses, 2);
    // The share every month's computation receives, rounded the same way.
    const double fijo = Redondea(static_cast<double>(monto) / res.nMeses, 0);
    res.cuotaPesos = CLngVb(fijo);

    if (totales.Cols() < kColsDetReliq) totales.SetCols(kColsDetReliq);
    if (totales.Rows() < 1) totales.SetRows(1);
    GridClear(totales, true);
    grid.SetRedraw(false);

    std::array<int64_t, kColsDetReliq> suma{};
    double sumaUtm = 0;
    const bool retenc = Retenc3P(ctx, idEmpl, mesAct);
    {
        // No box waits on the clerk while the engine's writes are held
        // (another clerk's save would wait on them): the engine's questions
        // are asked once the run is rolled back, and the run goes again with
        // the answers; its notices and the months without UTM are told
        // after it.
        CajasDiferidas cajas(nullptr);
        std::vector<Aviso> sinUtm;
        // One run over the months, rolled back.
        const auto corre = [&] {
            // The engine writes back some values of the months it
            // computes; this view stores nothing.
            DbTransaction nada(DbSession.Db, DbTransaction::Para::Leer);
            for (int32_t k = 0; k < res.nMeses; ++k) {
                const int32_t mes = AnoMesAdd(desde, k);
                if (!MesGuardado(ctx, idReliq, idEmpl, mes)) continue;
                if (GetValorUTM(mes) <= 0) {
                    sinUtm.push_back(AvisoUTM(mes));
                    continue;
                }
                RegLiquidacion viejo;
                viejo.idEmpl = idEmpl;
                viejo.AnoMes = mes;
                viejo.bRetenc3P = retenc;
                if (!CalcLiquidacion(ctx, viejo, idReliq)) break;
                if (viejo.RUT > 0) res.rut = viejo.RUT;

                RegLiquidacion nuevo;
                nuevo.idEmpl = idEmpl;
                nuevo.AnoMes = mes;
                nuevo.bRetenc3P = retenc;
                nuevo.ReliqImpTrib = tipo;
                nuevo.ReliqUTM = (tipo == kTipoImpTrib || tipo == kTipoTrib) ? res.cuotaUTM : 0;
                nuevo.ReliqFijo = (tipo == kTipoImpTrib || tipo == kTipoImpon) ? fijo : 0;
                CalcLiquidacion(ctx, nuevo, idReliq);
                if (nuevo.ValorUTM <= 0) {
                    sinUtm.push_back(AvisoUTM(mes));
                    continue;
                }

                const int32_t r = grid.Rows();
                grid.SetRows(r + 1);
                grid.SetTextMatrix(r, kDrMes, FmtAnoMes(mes, 0));
                // The month column is fixed, whose cells take the headings'
                // centring.
                GridFmtCells(grid, r, "AL", kAlignRightCenter, kDrMes, kDrMes);
                grid.SetTextMatrix(r, kDrBaseOrig, Pesos(viejo.BImponImpUnic));
                grid.SetTextMatrix(r, kDrBaseNueva, Pesos(nuevo.BImponImpUnic));
                grid.SetTextMatrix(r, kDrDifImpto, Pesos(static_cast<double>(nuevo.Impto) - viejo.Impto));
                const double d = Redondea((static_cast<double>(nuevo.Impto) - viejo.Impto) / nuevo.ValorUTM, 2);
                grid.SetTextMatrix(r, kDrDifUtm, Format(d, "#,##0.00"));
                grid.SetTextMatrix(r, kDrDifPesos, Pesos(d * utm));
                sumaUtm += d;
                suma[kDrDifPesos] += static_cast<int64_t>(Redondea(utm * d, 0));
                // Original, new and difference of each contribution.
                const struct {
                    int32_t col;
                    int32_t antes, despues;
                } trios[] = {{kDrImptoOrig, viejo.Impto, nuevo.Impto},
                             {kDrAfpOrig, viejo.AFP, nuevo.AFP},
                             {kDrSaludOrig, viejo.Isapre, nuevo.Isapre},
                             {kDrSegCesOrig, viejo.SegCes, nuevo.SegCes},
                             {kDrRetOrig, viejo.Retenc3P, nuevo.Retenc3P},
                             {kDrSegAccOrig, viejo.SegAcc, nuevo.SegAcc},
                             {kDrSisOrig, viejo.CotSISEmpr, nuevo.CotSISEmpr},
                             {kDrSegCesEmprOrig, viejo.SegCesEmpl, nuevo.SegCesEmpl}};
                for (const auto& t : trios) {
                    grid.SetTextMatrix(r, t.col, Pesos(t.antes));
                    grid.SetTextMatrix(r, t.col + 1, Pesos(t.despues));
                    suma[size_t(t.col)] += t.antes;
                    suma[size_t(t.col) + 1] += t.despues;
                    // The tax's third column is its difference, without a total.
                    if (t.col == kDrImptoOrig) continue;
                    grid.SetTextMatrix(r, t.col + 2, Pesos(static_cast<double>(t.despues) - t.antes));
                    suma[size_t(t.col) + 2] += static_cast<int64_t>(t.despues) - t.antes;
                }
                grid.SetTextMatrix(r, kDrUtm, Pesos(nuevo.ValorUTM));
            }
            nada.RollbackNow();
        };
        const auto limpia = [&] {
            grid.SetRows(grid.FixedRows());
            suma = {};
            sumaUtm = 0;
            res.rut = 0;
            sinUtm.clear();
        };
        const bool sigue = cajas.Corre([&](bool) {
            limpia();
            corre();
            return false;
        });
        // Given up on a question left unanswered (told): no month is shown
        // as worked out with an answer the clerk never gave.
        if (!sigue) limpia();
        res.avisos.insert(res.avisos.end(), sinUtm.begin(), sinUtm.end());
    }
    if (res.rut <= 0) res.rut = GetRutEmpl(ctx, idEmpl);

    totales.SetTextMatrix(0, kDrMes, "Totales  ");
    for (int32_t c : {kDrImptoOrig, kDrImptoNuevo}) totales.SetTextMatrix(0, c, Pesos(double(suma[size_t(c)])));
    for (int32_t c = kDrDifPesos; c <= kDrDifSegCesEmpr; ++c)
        totales.SetTextMatrix(0, c, Pesos(double(suma[size_t(c)])));
    totales.SetTextMatrix(0, kDrDifUtm, Format(sumaUtm, "#,##0.00"));
    res.saldo = static_cast<int64_t>(monto) - suma[kDrDifPesos] - suma[kDrDifAfp] - suma[kDrDifSalud] -
                suma[kDrDifSegCes] - suma[kDrDifRet];

    GridAddRow(grid, 0);
    grid.SetRedraw(true);
    return res;
}

}  // namespace qsr
