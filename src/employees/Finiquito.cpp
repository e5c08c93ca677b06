// The severance proposal (see Finiquito.h).
#include "employees/Finiquito.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "payroll/Antiguedad.h"
#include "payroll/Indicadores.h"
#include "payroll/LeeLiquidacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"
#include "payroll/Vacaciones.h"

namespace qsr {

namespace {

constexpr std::array<EntradaFiniq, kFqUltimaEntrada> kEntradas = {{
    {kFqSBase, "SBase", 9, TeclasFiniq::Entero, false},
    {kFqBFijos, "BFijos", 9, TeclasFiniq::Entero, false},
    {kFqGratif, "Gratif", 9, TeclasFiniq::Entero, false},
    {kFqColac, "Colac", 9, TeclasFiniq::Entero, false},
    {kFqMoviliz, "Moviliz", 9, TeclasFiniq::Entero, false},
    {kFqBVariab, "BVariab", 9, TeclasFiniq::Entero, false},
    {kFqSemCorr, "SemCorr", 9, TeclasFiniq::Entero, false},
    {kFqAnosIndem, "AnosIndem", 2, TeclasFiniq::Entero, false},
    {kFqTopeAnual, "TopeAnual", 9, TeclasFiniq::Entero, false},
    {kFqDiasVacPagar, "DiasVacPagar", 6, TeclasFiniq::Decimal, true},
    {kFqAFC, "AFC", 9, TeclasFiniq::EnteroSigno, false},
    {kFqRetAlimentos, "RetAlimentos", 9, TeclasFiniq::EnteroSigno, false},
}};

// The employer's part of the unemployment insurance that goes to the
// worker's individual account on an indefinite contract (Law 19.728).
constexpr double kAporteCuentaIndividual = 0.016;

// Whole pesos, halves to the even number (the proposal's rounding).
int64_t Redondeo(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

// Years indemnified under Art. 163: the whole years, and one more for a
// fraction over six months (six whole months and some days at least), at
// most 11.
int32_t AnosIndemnizables(const TiempoServido& t) {
    const int32_t resto = t.meses % 12;
    const bool fraccion = resto > 6 || (resto == 6 && t.dias > 0);
    return std::min(11, t.Anos() + (fraccion ? 1 : 0));
}

// The years-of-service indemnity the inputs give: the years indemnified
// times the monthly salary for indemnities within the cap.
int64_t IndemnizacionAnos(const PropFiniquito& p) {
    const int64_t salario = p.BVariab + p.SBase + p.SemCorr + p.BFijos + p.Gratif + p.Colac + p.Moviliz;
    return Redondeo(static_cast<double>(p.AnosIndem) * static_cast<double>(std::min(p.TopeAnual, salario)));
}

// Law 19.728 Art. 13 lets the employer take its contributions only out of
// the years-of-service indemnity, and never more than it: without that
// indemnity there is nothing to discount.
int64_t DescuentoAFC(int64_t aporte, int64_t indemnizacion) {
    return -std::min(std::abs(aporte), std::max<int64_t>(0, indemnizacion));
}

// The first row's column of a sum; 0 without rows or for NULL.
double Suma(const std::string& sql, const DbParams& params, const std::string& campo) {
    Consulta q(sql, params);
    return q.Eof() ? 0 : q.Dbl(campo);
}

// An amount or count of an input, rounded as its row takes it.
void PonEntrada(PropFiniquito& p, int16_t codigo, double v) {
    switch (codigo) {
        case kFqSBase: p.SBase = Redondeo(v); break;
        case kFqBFijos: p.BFijos = Redondeo(v); break;
        case kFqGratif: p.Gratif = Redondeo(v); break;
        case kFqColac: p.Colac = Redondeo(v); break;
        case kFqMoviliz: p.Moviliz = Redondeo(v); break;
        case kFqBVariab: p.BVariab = Redondeo(v); break;
        case kFqSemCorr: p.SemCorr = Redondeo(v); break;
        case kFqTopeAnual: p.TopeAnual = Redondeo(v); break;
        case kFqAnosIndem: p.AnosIndem = static_cast<int32_t>(Redondeo(v)); break;
        case kFqDiasVacPagar: p.DiasVacPagar = v; break;
        case kFqAFC: p.AFC = Redondeo(v); break;
        case kFqRetAlimentos: p.RetAlimentos = Redondeo(v); break;
        default: break;
    }
}

void Advierte(const std::string& texto) { Informa({TipoAviso::Advertencia, texto}); }
void Informacion(const std::string& texto) { Informa({TipoAviso::Informacion, texto}); }

}  // namespace

const std::array<EntradaFiniq, kFqUltimaEntrada>& EntradasFiniq() { return kEntradas; }

const EntradaFiniq* EntradaDeCodigo(int16_t codigo) {
    if (codigo < kFqSBase || codigo > kFqUltimaEntrada) return nullptr;
    return &kEntradas[static_cast<size_t>(codigo - 1)];
}

double ValorCodigo(const PropFiniquito& p, int16_t codigo) {
    switch (codigo) {
        case kFqSBase: return static_cast<double>(p.SBase);
        case kFqBFijos: return static_cast<double>(p.BFijos);
        case kFqGratif: return static_cast<double>(p.Gratif);
        case kFqColac: return static_cast<double>(p.Colac);
        case kFqMoviliz: return static_cast<double>(p.Moviliz);
        case kFqBVariab: return static_cast<double>(p.BVariab);
        case kFqSemCorr: return static_cast<double>(p.SemCorr);
        case kFqAnosIndem: return p.AnosIndem;
        case kFqTopeAnual: return static_cast<double>(p.TopeAnual);
        case kFqDiasVacPagar: return p.DiasVacPagar;
        case kFqAFC: return static_cast<double>(p.AFC);
        case kFqRetAlimentos: return static_cast<double>(p.RetAlimentos);
        case kFqSalarioIndem: return static_cast<double>(p.SalarioIndem);
        case kFqSalarioVac: return static_cast<double>(p.SalarioVac);
        case kFqIndemAnosServ: return static_cast<double>(p.IndemAnosServ);
        case kFqIndFeriado:
        case kFqIndFeriado2: return static_cast<double>(p.IndFeriado);
        case kFqIndAviso: return static_cast<double>(p.IndAviso);
        case kFqIndAnos: return static_cast<double>(p.IndAnos);
        case kFqFiniquito: return static_cast<double>(p.Finiquito);
        default: return 0;
    }
}

std::string TextoCodigo(const PropFiniquito& p, int16_t codigo) {
    const double v = ValorCodigo(p, codigo);
    if (codigo == kFqAnosIndem) return std::to_string(p.AnosIndem);
    if (codigo == kFqDiasVacPagar) return Format(v, "#,##0.00");
    return Format(v, "#,##0");
}

std::string AsignaEntrada(PropFiniquito& p, int16_t codigo, const std::string& texto) {
    const std::string t = TrimBlanks(texto);
    const double v = ValDbl(t);
    switch (codigo) {
        case kFqSBase:
        case kFqBFijos:
        case kFqGratif:
        case kFqColac:
        case kFqMoviliz:
        case kFqBVariab:
        case kFqSemCorr:
        case kFqTopeAnual: PonEntrada(p, codigo, v); break;
        case kFqAnosIndem:
            p.AnosIndem = static_cast<int32_t>(Redondeo(std::min(40.0, v)));
            if (p.AnosIndem > p.AnosServ)
                Informacion("Atención\r\nLos años de indemnización ingresados son más que los años de servicio.");
            return Format(p.AnosIndem, "#,##0");
        case kFqDiasVacPagar:
            p.DiasVacPagar = std::min(400.0, v);
            if (p.DiasAdeudados * 2 < p.DiasVacPagar)
                Informacion(
                    "Atención\r\nLos días de vacaciones a pagar ingresados son más del doble de los días adeudados.");
            return Format(p.DiasVacPagar, "#,##0.00");
        case kFqAFC:
            p.AporteAFC = std::abs(Redondeo(v));
            p.AFC = -p.AporteAFC;
            break;
        case kFqRetAlimentos:
            p.RetAlimentos = -std::abs(Redondeo(v));
            return t.empty() ? std::string() : Format(static_cast<double>(p.RetAlimentos), "#,##0");
        default: return t;
    }
    return TextoCodigo(p, codigo);
}

void RecalcFiniquito(PropFiniquito& p) {
    p.SalarioVac = p.BVariab + p.SBase + p.SemCorr;
    p.SalarioIndem = p.SalarioVac + p.BFijos + p.Gratif + p.Colac + p.Moviliz;
    p.IndemAnosServ = IndemnizacionAnos(p);
    const double v = static_cast<double>(p.SalarioVac) / 30 * p.DiasVacPagar;
    if (v >= 999999999) {
        Advierte("Valor inválidos");
        p.IndFeriado = 0;
    } else {
        p.IndFeriado = Redondeo(v);
    }
    p.IndAnos = p.IndemAnosServ;
    if (p.bAviso) p.IndAviso = std::min(p.SalarioIndem, p.TopeAnual);
    // Worked from the contributions each time, so the discount follows the
    // indemnity up as well as down.
    if (p.bAFC) p.AFC = DescuentoAFC(p.AporteAFC, p.IndAnos);
    p.Finiquito = (p.bAFC ? p.AFC : 0) + p.IndAnos + p.IndAviso + p.IndFeriado + p.RetAlimentos;
}

ResultadoFiniquito CalcFiniquito(PayrollContext& ctx, const RegLiquidacion& empl, bool calcular, bool bVar,
                                 const PideCausalFn& pideCausal) {
    ResultadoFiniquito r;
    PropFiniquito p;
    const DbValue emp(ctx.empresa.idEmpresa);
    const DbValue idEmpl(empl.idEmpl);

    // 1-3. The choice, the termination date and its month.
    p.bVar = bVar;
    if (empl.FTermino < 1000) {
        Advierte("Este trabajador no está finiquitado.");
        return r;
    }
    p.AnoMesRetiro = AnoMesDe(empl.FTermino);
    // The termination day is a day in the company too.
    const int32_t dias = empl.FTermino - empl.FIngreso + 1;

    // 4. The data month: the latest stored month without a deduction for
    // days not worked, up to the termination month (a month stored after it,
    // such as a bonus paid later, is not the salary the worker left with).
    int32_t mesDatos = p.AnoMesRetiro;
    if (dias < DiasMes(AnoMesDe(empl.FIngreso))) {
        Advierte("Atención\r\nEl trabajador leva menos de un mes en la empresa (" + std::to_string(dias) +
                 " días), no le correspondería un finiquito.");
    } else {
        Consulta q("SELECT Max(r.AnoMes) as AnoMes FROM Resumen as r WHERE idEmpresa=? And idEmpl=? And ValNoTrab=0"
                   " And AnoMes<=?",
                   {emp, idEmpl, DbValue(p.AnoMesRetiro)});
        const int32_t m = q.Eof() ? 0 : q.Lng("AnoMes");
        if (m < 1000) {
            if (calcular)
                Advierte("No hay un mes completo para obtener los datos para el cálculo finquito, se usará el mes "
                         "actual.");
        } else {
            mesDatos = m;
        }
    }
    p.UAnoMes = mesDatos;

    // 5. The data month's payslip as it was stored.
    RegLiquidacion mes = empl;
    mes.AnoMes = mesDatos;
    if (!LeeLiquidacion(ctx, mes, true)) {
        Advierte("No se pudo obtener la liquidación de " + FmtAnoMes(mesDatos, 0) + ", verifique que esté calculada.");
        return r;
    }
    // 6.
    r.ocultaMod = true;

    // 7. The cap of the salary for indemnities: 90 UF of the month before the
    // termination.  Without that UF there is no cap to apply.
    const int32_t mesUF = AnoMesAdd(p.AnoMesRetiro, -1);
    const double uf = GetValorUF(mesUF, 0);
    if (uf <= 0) {
        Advierte("Falta el valor de la UF de " + FmtAnoMes(mesUF, 2) +
                 ", necesario para el tope de las indemnizaciones (90 UF).\r\nIngréselo y vuelva a calcular.");
        return r;
    }
    p.TopeAnual = Redondeo(uf * 90);

    // 8. The termination movement.
    {
        Consulta q("SELECT Max(m.idMovPersonal) as idMov FROM MovPersonal as m WHERE idEmpresa=? And idEmpl=?"
                   " And TipoMov=2 And Hasta >=?",
                   {emp, idEmpl, DbValue(empl.FTermino - 5)});
        p.idMov = q.Eof() ? 0 : q.Lng("idMov");
    }
    if (p.idMov < 1) {
        Advierte("Falta el movimiento de Retiro, debe haber sido eliminado por error. Para ingresarlo puede usar el "
                 "menú Empleados >> Movimiento Personal.");
        return r;
    }

    // 9, 10. The legal cause.
    const std::string sqlCausa =
        "SELECT f.idCausa, f.CodArtic, f.FAvisoEscr, f.AnoMes, f.Modif, f.bVar, f.FCalc, c.Descrip FROM CausaFiniq"
        " as f INNER JOIN CausalesFin as c ON f.CodArtic=c.CodCausal WHERE f.idEmpresa=? And f.idEmpl=?"
        " And f.idMovPersonal=?";
    const DbParams pCausa{emp, idEmpl, DbValue(p.idMov)};
    Consulta causa(sqlCausa, pCausa);
    if (causa.Eof()) {
        causa.Cierra();
        if (!Confirma("Falta indicar la causal de término de contrato.\r\n¿Desea ingresarla?", false,
                      TipoAviso::Advertencia))
            return r;
        int32_t mesMov = 0;
        {
            Consulta q("SELECT AnoMes FROM MovPersonal WHERE idEmpresa=? And idEmpl=? And idMovPersonal=?",
                       {emp, idEmpl, DbValue(p.idMov)});
            if (!q.Eof()) mesMov = q.Lng("AnoMes");
        }
        if (!pideCausal || pideCausal(mesMov, empl.idEmpl) != 1) return r;
        causa.Abre(sqlCausa, pCausa);
        if (causa.Eof()) return r;
    }
    p.idCausa = causa.Lng("idCausa");
    p.CodArtic = causa.Lng("CodArtic");
    p.bAFC = p.CodArtic > kCausalSinDescuento;
    p.FAvisoEscr = causa.Lng("FAvisoEscr");
    p.Descrip = causa.Txt("Descrip");
    p.AnoMes = causa.Lng("AnoMes");
    if (!calcular) {
        if (causa.IsNull("FCalc")) {
            Advierte("No se encontró el cálculo de finiquito, recuerde que debe guardarlo después de calcular o hacer "
                     "modificaciones.");
            return r;
        }
        p.bVar = causa.Flag("bVar");
    }
    causa.Cierra();

    // 11. A written notice 30 days or more before the termination removes
    // the notice indemnity of the needs-of-the-company cause.
    p.bAviso = (empl.FTermino - p.FAvisoEscr < 30 || p.FAvisoEscr <= 100) && p.CodArtic == kCausalNecesidades;
    // 12.
    if (p.AnoMes != p.AnoMesRetiro) Advierte("El año-mes de retiro no calza con la fecha de retiro.");

    // 13. The averaging window.
    p.nMeses = p.bVar ? 3 : 1;
    const int32_t mesInicial = p.nMeses == 1 ? p.AnoMesRetiro : AnoMesAdd(p.AnoMesRetiro, -(p.nMeses - 1));

    // 14. The salary row of the data month.
    {
        Consulta q("SELECT s.SueldoBase, s.Colac, s.Moviliz FROM Sueldos as s WHERE s.idEmpresa=? And s.idEmpl=?"
                   " And s.AnoMes=?",
                   {emp, idEmpl, DbValue(mesDatos)});
        if (!q.Eof()) {
            p.SBase = Redondeo(q.Dbl("SueldoBase"));
            p.Colac = Redondeo(q.Dbl("Colac"));
            p.Moviliz = Redondeo(q.Dbl("Moviliz"));
        }
    }
    // 15. Fixed bonuses of the bonus types marked for severance.
    const std::string deBonos =
        " FROM BonosAdm as b INNER JOIN TiposBono as t ON b.idTBono = t.idTBono AND b.idEmpresa = t.idEmpresa"
        " WHERE b.idEmpresa=? And b.idEmpl=?";
    p.BFijos = Redondeo(Suma("SELECT Sum(Valor) as Bono" + deBonos +
                                            " And t.Finiq<>0 And t.Fijo<>0 And b.AnoMes=?",
                                        {emp, idEmpl, DbValue(mesDatos)}, "Bono"));
    // 16, 17. Variable bonuses, averaged over the months from the first to
    // the last that has one.
    int32_t nVariables = 0;
    {
        Consulta q("SELECT Sum(Valor) as Bono, Min(b.AnoMes) as nAnoMes, Max(b.AnoMes) as xAnoMes, count(*) as N" +
                       deBonos + " And t.Finiq<>0 And Fijo=0 And b.AnoMes between ? And ?",
                   {emp, idEmpl, DbValue(mesInicial), DbValue(p.AnoMesRetiro)});
        if (!q.Eof()) nVariables = q.Lng("N");
        if (nVariables > 0) {
            p.nMeses = NumMeses(q.Lng("xAnoMes"), q.Lng("nAnoMes"));
            p.BVariab = Redondeo(q.Dbl("Bono") / p.nMeses);
        }
    }
    if (p.bVar && nVariables == 0) Informacion("No hay bonos variables.");
    if (!p.bVar && nVariables > 0) Informacion("Hay " + std::to_string(nVariables) + " bonos variables.");
    // 18. The weekly-rest pay, averaged alike.
    if (p.bVar) {
        const double semCorr =
            Suma("SELECT sum(r.ValSemCorr) as SemCorr FROM Resumen as r WHERE r.idEmpresa=? And"
                            " r.idEmpl=? And r.AnoMes between ? And ?",
                            {emp, idEmpl, DbValue(mesInicial), DbValue(p.AnoMesRetiro)}, "SemCorr");
        p.SemCorr = Redondeo(semCorr / p.nMeses);
    }
    // 19. The monthly gratification, within the month's cap (4.75 minimum
    // wages a year).  It is part of the last monthly pay (Art. 172) only
    // when it is paid month by month: a data month that carries none adds
    // none.
    if (mes.Gratif > 0)
        p.Gratif = Redondeo(std::min(static_cast<double>(p.SBase + p.BFijos) * 0.25, mes.TopeGratif));
    // 20. The discount of Law 19.728 Art. 13: what the employer paid into
    // the worker's individual account, 1,6 % of the unemployment-insurance
    // bases of the months on an indefinite contract (the other 0,8 % went
    // to the solidarity fund and is not the worker's).  The account's
    // returns are not known here; the clerk may add them.
    if (p.bAFC) {
        p.AporteAFC = Redondeo(kAporteCuentaIndividual *
                               Suma("SELECT Sum(r.ImponSegCes) as Base FROM Resumen as r WHERE r.idEmpresa=? And"
                                    " r.idEmpl=? And r.AnoMes between ? And ? And r.ContrIndef<>0",
                                    {emp, idEmpl, DbValue(AnoMesDe(empl.FIngreso)), DbValue(p.AnoMesRetiro)},
                                    "Base"));
        p.AFC = -p.AporteAFC;
    }
    // 21, 22. Years of service by the calendar, from the first day to the
    // termination day both worked, and years indemnified.
    TiempoServido servicio;
    if (CalcServicio(empl.FIngreso, empl.FTermino, servicio)) p.AnosServ = servicio.AnosConFraccion();
    // Art. 163 indemnifies only a contract that lasted a year or more: one
    // that reached its first anniversary.
    if (servicio.Anos() < 1)
        p.AnosIndem = 0;
    else if (empl.TipoPlazo == 1 && (p.CodArtic == kCausalNecesidades || p.CodArtic == kCausalDesahucio))
        p.AnosIndem = AnosIndemnizables(servicio);
    else
        p.AnosIndem = 0;
    r.calculada = p;

    // 23. Load mode: the inputs stored with the termination over the
    // computed ones.
    if (!calcular) {
        Consulta q("SELECT Modif, SBase, BFijos, Gratif, Colac, Moviliz, BVariab, SemCorr, TopeAnual, AnosIndem,"
                   " DiasVacPagar, AFC, RetAlimentos FROM CausaFiniq WHERE idEmpresa=? And AnoMes=? And idEmpl=?"
                   " And idMovPersonal=?",
                   {emp, DbValue(p.AnoMesRetiro), idEmpl, DbValue(p.idMov)});
        if (!q.Eof()) {
            r.modif = q.Flag("Modif");
            for (const EntradaFiniq& e : kEntradas) {
                if (e.codigo == kFqDiasVacPagar || q.IsNull(e.columna)) continue;
                r.guardado[static_cast<size_t>(e.codigo)] = true;
                PonEntrada(p, e.codigo, q.Dbl(e.columna));
            }
            r.conRetAlimentos = r.guardado[kFqRetAlimentos];
            if (!q.IsNull("DiasVacPagar")) {
                r.guardado[kFqDiasVacPagar] = true;
                p.DiasVacPagar = q.Dbl("DiasVacPagar");
            }
        }
    }

    // 25. The vacation owed, laid on the calendar after the termination.
    VacaProp vp;
    if (!CalcVacaProp(ctx, empl, vp)) {
        r.vacaciones = true;
        r.anosSinFestivos = vp.AnosSinFestivos;
        p.DiasAdeudados = vp.Tope > 0 ? vp.Tope : vp.SaldoDias;
        p.TopeDiasVac = static_cast<int32_t>(vp.Tope);
        r.calculada.DiasAdeudados = p.DiasAdeudados;
        r.calculada.TopeDiasVac = p.TopeDiasVac;
        r.calculada.DiasVacPagar = vp.DiasCorridos;
        if (!r.guardado[kFqDiasVacPagar]) p.DiasVacPagar = vp.DiasCorridos;
    }
    // 26. Only the causes of Art. 161 discount the contributions.
    if (p.CodArtic != kCausalNecesidades && p.CodArtic != kCausalDesahucio) {
        p.AporteAFC = p.AFC = 0;
        r.calculada.AporteAFC = r.calculada.AFC = 0;
    } else if (r.guardado[kFqAFC] && p.AFC != DescuentoAFC(p.AporteAFC, IndemnizacionAnos(p))) {
        // A stored discount other than the one the contributions allow under
        // the stored indemnity is a figure the clerk typed: it is what
        // follows the indemnity from now on.
        p.AporteAFC = -p.AFC;
    }
    r.mesCompleto = mesDatos < p.AnoMesRetiro;
    r.cCosto = mes.Descrip;

    // 27.
    RecalcFiniquito(p);
    // The computed discount the clerk's value is compared with is the one
    // the computed indemnity allows.
    if (r.calculada.bAFC)
        r.calculada.AFC = DescuentoAFC(r.calculada.AporteAFC, IndemnizacionAnos(r.calculada));
    r.prop = p;
    r.ok = true;
    return r;
}

bool GrabaFiniquito(const PayrollContext& ctx, const DbRef& db, int32_t idEmpl, const PropFiniquito& p,
                    const std::array<std::optional<double>, kFqUltimaEntrada + 1>& entradas, bool modif) {
    std::string sql = "UPDATE CausaFiniq SET FCalc=?, Modif=?, idUsuario=?, bVar=?";
    DbParams v{DbValue(static_cast<long>(std::floor(Today()))), DbValue(modif ? 1 : 0),
               DbValue(ctx.usuario.idUsuario), DbValue(p.bVar ? 1 : 0)};
    // The inputs in the order the statement has always listed them.
    for (int16_t c : {kFqSBase, kFqBFijos, kFqGratif, kFqColac, kFqMoviliz, kFqBVariab, kFqSemCorr, kFqTopeAnual,
                      kFqAnosIndem, kFqDiasVacPagar, kFqRetAlimentos}) {
        sql += std::string(", ") + EntradaDeCodigo(c)->columna + "=?";
        const std::optional<double>& e = entradas[static_cast<size_t>(c)];
        v.push_back(e ? DbValue(*e) : DbValue());
    }
    sql += ", AFC=?, UAnoMes=?, IndAviso=?, IndAnos=?, IndFeriado=?, Finiquito=?"
           " WHERE idEmpresa=? And idEmpl=? And idCausa=? And AnoMes=?";
    for (int64_t n : {p.AFC, static_cast<int64_t>(p.UAnoMes), p.IndAviso, p.IndAnos, p.IndFeriado, p.Finiquito})
        v.emplace_back(static_cast<long>(n));
    for (int32_t n : {ctx.empresa.idEmpresa, idEmpl, p.idCausa, p.AnoMes}) v.emplace_back(n);
    const int32_t n = ExecSql(db, sql, v, true);
    // A statement whose answer never came once sent may have been stored:
    // the box of the database layer has said so, and nothing else is told.
    if (n < 0 && !EsConfirmacionIncierta(DbSession.LastErr)) Advierte("La propuesta de finiquito no se guardó.");
    if (n == 0) Advierte("No se encontró la causal de término de esta propuesta; la propuesta no se guardó.");
    return n > 0;
}

}  // namespace qsr
