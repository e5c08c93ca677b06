// First stage of the payslip calculation: the record is reset and the
// company-month, the employee and the month's values are loaded; whether the
// month lies within the contract is settled; the month's health insurer, the
// AFP rates and the old-regime fund are read; the caps are turned into pesos
// and the opening notes written.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "payroll/Antiguedad.h"
#include "payroll/CalcComunInterno.h"
#include "payroll/CalcEtapasInterno.h"
#include "payroll/CargaMes.h"
#include "payroll/Empleado.h"
#include "payroll/LecturasMes.h"
#include "payroll/Ley21227.h"
#include "payroll/LiquidoNegativo.h"
#include "payroll/MesEmpr.h"
#include "payroll/ReglasLiq.h"
#include "payroll/SqlLiq.h"
#include "payroll/TablasLegales.h"

namespace qsr::calc {
namespace {

// Pension ages: men and women.
constexpr int32_t kEdadPensionHombre = 65;
constexpr int32_t kEdadPensionMujer = 60;

}  // namespace

bool EtapaInicio(Calculo& c) {
    PayrollContext& ctx = c.ctx;
    RegLiquidacion& liq = c.liq;
    const std::string emp = Txt(ctx.empresa.idEmpresa);

    liq.DiasCalMes = DiasDelMes(liq.AnoMes);
    const bool retenc3P = c.idReliq >= 1 && liq.bRetenc3P;
    InitLiq(liq, c.idReliq);
    liq.bRetenc3P = retenc3P;

    liq.Fecha = static_cast<int32_t>(std::floor(Today()));
    liq.AnoMesAnt = AnoMesAdd(liq.AnoMes, -1);
    c.sRel = c.Ordinario() ? std::string() : std::string("\r\n(reliquidación)");

    if (!LoadMesEmpr(ctx, liq.AnoMes, ctx.gMesEmpr)) return false;
    liq.FechaRef = ctx.FechaDb;
    liq.DiasPactados = 30;

    if (!LeeEmpleado(ctx, liq)) {
        WriteLog("CalcLiquidacion: no se encontró el empleado " + Txt(liq.idEmpl) + " de la empresa " + emp);
        return false;
    }
    if (c.Ordinario() && liq.NoLibroRemu)
        Informa({TipoAviso::Informacion, "Recuerde que esta liquidación no se incluye en el Libro de Remuneraciones y tampoco se incluye en el "
               "archivo de Previred."});

    const int ano = liq.AnoMes / 100, mes = liq.AnoMes % 100;
    const double ultimoDia = static_cast<double>(DateSerialVb(ano, mes + 1, 0));
    liq.Edad = CalcAnos(static_cast<int32_t>(liq.FNacim), ultimoDia);
    liq.EdadPension = liq.Edad >= (liq.Sexo == 1 ? kEdadPensionMujer : kEdadPensionHombre);
    liq.TopeAFPUF = TopeImpAFP(liq.AnoMes, liq.Regimen);
    liq.TopeAFCUF = TopeImpAFC(liq.AnoMes);
    SetTieneSIS(liq);
    if (liq.Edad >= 65 || liq.Pensionado) AddNota(liq, "Tiene 65 años o más o está pensionado, no cotiza SIS.");

    // Pay after the contract's end: a settlement, bonus or re-liquidation.
    if (liq.FTermino > 0 && liq.AnoMes > AnoMesDe(liq.FTermino)) {
        liq.Vigente = false;
        const bool r = Confirma("El empleado '" + liq.Nombre + "' tiene fecha de término en " +
                                     FmtFechaTexto(liq.FTermino, 0) +
                                     ". Será considerado como Reliquidación, Premio o Bono posterior al finiquito."
                                     "\r\n¿Desea continuar?", true, TipoAviso::Advertencia);
        if (!r) return false;
    } else {
        liq.Vigente = true;
    }
    if (AnoMesDe(liq.FIngreso) > liq.AnoMes) {
        Informa({TipoAviso::Advertencia, "La fecha de ingreso de '" + liq.Nombre + "' es posterior al mes a calcular."});
        return false;
    }
    if (liq.AnoMes < ctx.empresa.AnoMes) LeeEmplHist(ctx, liq);

    // The month's negative-balance bonus is made again, if still wanted, at
    // the end of the calculation; a calculation of the legal figures alone
    // asks nothing and so keeps the one the user accepted.
    if (!c.bSoloLegal) BorraBonoSaldoNeg(ctx, liq, false);

    // The month's health row, when there is one, names the insurer.
    bool hayPlanMes = false;
    {
        static const LecturaEmpl kPlan(DefLectura{.tabla = "IsapreEmp", .columnas = "idIsapre", .desde = "IsapreEmp"});
        Consulta q;
        AbreLectura(q, ctx, kPlan, liq.idEmpl, liq.AnoMes);
        hayPlanMes = !q.Eof();
        if (hayPlanMes) liq.idIsapre = q.Lng(0);
    }
    int32_t diaIndefinido = 0;
    if (liq.TipoPlazo == 1 && LeeDiaPasoIndefinido(ctx, liq, diaIndefinido))
        liq.DiasAntesIndef = std::min(diaIndefinido - 1, 30);
    if (liq.idAFP > 0) {
        static const PreparedSql kComision("SELECT AFP.AFP, ComisAFP.Comision, ComisAFP.ComPens, ComisAFP.ComSIS"
                                           " FROM AFP INNER JOIN ComisAFP ON AFP.idAFP = ComisAFP.idAFP"
                                           " WHERE AFP.idAFP=? And ComisAFP.AnoMes = ?");
        Consulta q;
        AbreFija(q, ctx, kComision, {DbValue(liq.idAFP), DbValue(liq.AnoMes)});
        if (!q.Eof()) {
            liq.AFPNombre = q.Txt(0);
            liq.ComisAFP = Redondea(q.Dbl(1), 6);
            liq.ComSIS = TasaSIS(liq, q.Dbl(3));
            c.comPens = Redondea(q.Dbl(2), 6);
        }
    }
    SetTasasSegCes(liq);
    LeeExCajaReg(liq);
    if (!LeeValMes(ctx, liq)) return false;

    // Caps in pesos.  The pension cap of an old-regime fund goes by the
    // previous month's UF; the unemployment cap always by the month's.
    liq.TopeImpPs = PesosLng(liq.TopeAFPUF * (liq.Regimen == 0 ? liq.ValorUF : liq.ValorUFAnt), "tope imponible");
    liq.TopeAFPPs = PesosLng(liq.TopeAFPUF * liq.ValorUFAnt, "tope imponible AFP");
    liq.TopeAFCPs = PesosLng(liq.TopeAFCUF * liq.ValorUF, "tope imponible seguro de cesantía");
    // The legal gratification is at most 4.75 minimum incomes a year.
    liq.TopeGratif = liq.IMMGeneral * 4.75 / 12;

    // An Isapre member needs the month's health row for the plan's value.
    if (liq.idIsapre > 1 && !hayPlanMes) {
        Informa({TipoAviso::Advertencia, "¡ADVERTENCIA!\r\nFalta el valor del plan de salud para " + liq.Nombre + "\r\nen el período " +
                   FmtAnoMes(liq.AnoMes, 0)});
        c.resultado = false;
    }

    if (c.Ordinario() && !c.bSoloLegal) {
        std::string texto;
        if (liq.OptSegCes == kOptSegCesMas11Anos && liq.AnosServ <= 11)
            texto = " no tiene más de 11 años cotizando, por lo tanto no correspondería la opción '... más de 11 años' "
                    "para el Seguro de Cesantía.";
        else if (liq.AnosServ > 11 && liq.OptSegCes == 1)
            texto = " tiene más de 11 años cotizando, por lo tanto le correspondería la opción '... más de 11 años' "
                    "para el Seguro de Cesantía.";
        if (!texto.empty()) Informa({TipoAviso::Advertencia, ProperCase(liq.Nombre) + texto});
    }
    if (liq.OptSegCes == kOptSegCesMas11Anos) AddNota(liq, "Tiene más de 11 años cotizando.");
    if (liq.TieneSIS && !c.bSoloLegal) AvisoTasaSIS(ctx, liq.AnoMes, liq.ComSIS);

    if (!LoadMovLey21227(ctx, liq)) return false;
    liq.Titulo = "Liquidación de Sueldo del mes de " + FmtAnoMes(liq.AnoMes, 1);
    return true;
}

}  // namespace qsr::calc
