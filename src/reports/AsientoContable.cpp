#include "reports/AsientoContable.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>
#include <sstream>

#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "payroll/EstadoLiq.h"
#include "common/Fechas.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "payroll/Indicadores.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/ResumenMes.h"

namespace qsr {

namespace {

// The line names, by code; fixed texts, so a constant table serves every
// company and no start-up step has to fill anything.
const std::map<int32_t, std::string>& TablaNombres() {
    static const std::map<int32_t, std::string> t{
        {10, "Sueldo Base"},
        {11, "Imponible Pactado Ley 21227"},
        {20, "Horas Extra"},
        {21, "Horas Domingo (ordinarias y extra)"},
        {30, "Comisión"},
        {40, "Bonos imponibles"},
        {50, "Bonos no imponibles"},
        {60, "Gratificación"},
        {62, "Semana Corrida"},
        {70, "Movilización"},
        {80, "Colación"},
        {82, "Asignación Familiar"},
        {83, "Cargas Retroactivas"},
        {90, "AFP"},
        {92, "Fonasa"},
        {100, "Isapre"},
        {110, "INP"},
        {120, "Seguro de Accidentes (gasto)"},
        {130, "Seguro de Accidentes (por pagar)"},
        {140, "Seguro de Cesantía Trabajador"},
        {150, "Seguro de Cesantía Empleador (gasto)"},
        {160, "Seguro de Cesantía Empleador (por pagar)"},
        {170, "SIS Trabajador"},
        {180, "SIS Empresa (gasto)"},
        {190, "SIS Empresa (por pagar)"},
        {191, "Seg. Covid (gasto)"},
        {192, "Seg. Covid (por pagar)"},
        {200, "APVI"},
        {210, "APVC Trabajador"},
        {220, "APVC Empleador (gasto)"},
        {221, "Cotizaciones cargo empleador Suspensión L.21227"},
        {222, "Diferencias por Cobrar"},
        {230, "APVC Empleador (por pagar)"},
        {241, "CCAF (por pagar)"},
        {250, "Crédito CCAF"},
        {260, "Descuentos Varios"},
        {261, "Finiquitos por Pagar"},
        {270, "Descto por días no Trabajados (licencias, permisos) y min. atraso"},
        {278, "Mayor Retención"},
        {280, "Impuesto Único"},
        {281, "Anticipo"},
        {282, "Prestamo"},
        {283, "Seguro Accidentes Patronal"},
        {284, "Trabajo Pesado"},
        {285, "Retención Adicional 3%"},
        {290, "Remuneraciones a Pagar"},
    };
    return t;
}

// Which stored rows a cost-centre choice keeps.
class FiltroCC {
public:
    FiltroCC(const PayrollContext& ctx, int32_t eleccion) : eleccion_(eleccion) {
        if (eleccion_ == -1) {
            std::stringstream ss(ListaCCostosUsuario(ctx.usuario.CCostos));
            std::string n;
            while (std::getline(ss, n, ',')) permitidos_.insert(std::atoi(n.c_str()));
        }
    }
    bool Acepta(int32_t idCCosto) const {
        if (eleccion_ > 0) return idCCosto == eleccion_;
        if (eleccion_ == -2) return idCCosto <= 0;
        return permitidos_.empty() || permitidos_.count(idCCosto) > 0;
    }

private:
    int32_t eleccion_;
    std::set<int32_t> permitidos_;
};

// The sums of the entry over the selected employee-months.
struct Sumas {
    double sueldoBase = 0, horasExtra = 0, bonoDomingo = 0, comision = 0, bonoImp = 0, bonoNoImp = 0, gratif = 0,
           semCorr = 0, moviliz = 0, colacion = 0, asigFam = 0, cargasRetro = 0, difPorCobrar = 0, isapre = 0,
           fonasa = 0, afp = 0, inp = 0, segAcc = 0, segAccEmpl = 0, segCesEmpl = 0, segCesEmpr = 0, sisEmpl = 0,
           sisEmpr = 0, apv = 0, apvcEmpl = 0, apvcEmpr = 0, ccaf = 0, credCCAF = 0, descuentos = 0, valNoTrab = 0,
           valNoTrab21227 = 0, descAtraso = 0, mayorRet = 0, impto = 0, retenc3P = 0, anticipo = 0, prestamo = 0,
           cotTPesado = 0, impPact21227 = 0, cotiz21227 = 0, af21227 = 0, covid = 0;
};

// What an employee-month brings from outside its stored result.
struct Anexos {
    bool sueldo = false;     // has a salary row
    double mayorRet = 0;
    bool hist = false;       // has a month snapshot
    int32_t idAFP = 0;
    double bImp = 0, bNoImp = 0;
    bool planSalud = false;  // a health plan row naming an insurer
    int32_t idIsapre = 0;
    bool suspension = false; // a law-21227 suspension (13, 14)
    double impPactado = 0;   // a law-21227 reduction (15): the agreed taxable pay
};

// Reads, with bound values, what the month's employee-months join from the
// salary rows, snapshots, bonuses, health plans and law-21227 movements.
std::map<int32_t, Anexos> LeeAnexos(const PayrollContext& ctx, const DbRef& db, int32_t anoMes) {
    std::map<int32_t, Anexos> a;
    const DbParams p{DbValue(ctx.empresa.idEmpresa), DbValue(anoMes)};
    auto lee = [&](const std::string& sql, auto&& usa) {
        RecordsetPtr rs = OpenRs(db, sql, p);
        if (!rs) throw QsrError(kErrInternal, "no se pudo leer el asiento de " + std::to_string(anoMes));
        RsCloser cierra(rs);
        for (; !rs->Eof(); rs->MoveNext()) usa(*rs, a[rs->Fields(0).Value().Lng()]);
    };
    lee("SELECT idEmpl, MayorRet FROM Sueldos WHERE idEmpresa=? AND AnoMes=?", [](auto& rs, Anexos& x) {
        x.sueldo = true;
        x.mayorRet += rs.Fields(1).Value().Dbl();
    });
    lee("SELECT idEmpl, idAFP FROM EmplHist WHERE idEmpresa=? AND AnoMes=?", [](auto& rs, Anexos& x) {
        x.hist = true;
        x.idAFP = rs.Fields(1).Value().Lng();
    });
    lee("SELECT idEmpl, BImpTrib, BImpNoTrib, BNoImpTrib, BNoImpNoTrib FROM QBonos WHERE idEmpresa=? AND AnoMes=?",
        [](auto& rs, Anexos& x) {
            x.bImp += rs.Fields(1).Value().Dbl() + rs.Fields(2).Value().Dbl();
            x.bNoImp += rs.Fields(3).Value().Dbl() + rs.Fields(4).Value().Dbl();
        });
    lee("SELECT idEmpl, IdIsapre FROM IsapreEmp WHERE idEmpresa=? AND AnoMes=?", [](auto& rs, Anexos& x) {
        x.planSalud = !rs.Fields(1).Value().IsNull();
        x.idIsapre = x.planSalud ? rs.Fields(1).Value().Lng() : 0;
    });
    // Several movements of one employee-month count once.
    lee("SELECT idEmpl, TipoMov, ImponPactado FROM QMov21227 WHERE idEmpresa=? AND AnoMes=?",
        [](auto& rs, Anexos& x) {
            const int32_t tipo = rs.Fields(1).Value().Lng();
            if (tipo == 13 || tipo == 14) x.suspension = true;
            if (tipo == 15) x.impPactado = std::max(x.impPactado, rs.Fields(2).Value().Dbl());
        });
    return a;
}

// Insurer 1 is the public health fund, and so is the lack of a health plan;
// any other insurer of a plan, 0 included, is an Isapre.
bool EnIsapre(const Anexos& x) { return x.planSalud && x.idIsapre != 1; }

// One employee-month's net pay, for the per-employee detail of line 290.
struct NetoEmpl {
    int32_t idEmpl = 0;
    int32_t anoMes = 0;
    double neto = 0;
};

using ClaveMes = std::pair<int32_t, int32_t>;  // (employee or institution, month)

// What the detail rows take from the same employee-months as the lines, so
// that each line's rows add up to it.
struct DatosDetalle {
    std::vector<NetoEmpl> netos;
    std::set<ClaveMes> contados;          // (idEmpl, month) the entry counted
    std::map<ClaveMes, double> afp;       // (idAFP, month): the terms of line 90
    std::map<ClaveMes, double> salud;     // (idIsapre, month), 1 the public fund less the Caja share
    std::set<int32_t> sinUF;              // months whose UF terminations stay in line 260
};

// What the employee is paid: the month's debit amounts less its credit
// amounts, so the employer's costs cancel.  The employer accident insurance
// (line 283) and the law-21227 value of days not worked (line 270) are
// credits too; leaving them out would make the rows disagree with line 290.
double NetoMes(const ResumenMes& r, const Anexos& x) {
    const double salud = double(r.Isapre) + r.CotSalud21227;
    const bool isapre = EnIsapre(x);
    double n = double(r.SueldoBase) + x.impPactado + r.HorasExt + r.HorasExt100 + r.OtrasHrsExt + r.BonoDomingo +
               r.BonoDomingoEx + r.Comision + x.bImp + x.bNoImp + r.Gratif + r.ValSemCorr + r.Moviliz + r.Colac +
               r.AsigFamiliar + r.CargasRetro + r.SegAcc + r.CotAcc21227 + r.SegCesEmpl + r.CotSCesEmpr21227 +
               r.MontoCovid + r.CotSISEmpr + r.CotSis21227 + r.APVCEmpr;
    if (x.suspension) n += double(r.CotSalud21227) + r.CotAfp21227 + r.CotSCesTrab21227;
    n -= (x.idAFP > 0 ? double(r.AFP) - r.CotSISEmpl : 0.0) + r.AFPCuenta2 + r.AfVolCap + r.AfVolAhorro +
         r.CotAfp21227;
    n -= isapre ? salud : 0.0;
    n -= (isapre ? 0.0 : salud) - (double(r.CCAF) + r.CotCCAF21227);
    n -= x.idAFP > 0 ? 0.0 : double(r.AFP);
    n -= double(r.SegAcc) + r.CotAcc21227;
    n -= double(r.SegCes) + r.CotSCesTrab21227;
    n -= double(r.SegCesEmpl) + r.CotSCesEmpr21227;
    n -= r.CotSISEmpl;
    n -= double(r.CotSISEmpr) + r.CotSis21227;
    n -= r.MontoCovid;
    n -= r.APV;
    n -= r.APVCEmpl;
    n -= r.APVCEmpr;
    n -= double(r.CCAF) + r.CotCCAF21227;
    n -= r.CredCCAFValor;
    n -= r.OtrosDesc;
    n -= double(r.ValNoTrab) + r.DescAtraso + r.ValNoTrab21227;
    n -= x.mayorRet;
    n -= r.Impto;
    n -= r.Retenc3P;
    n -= r.Anticipo;
    n -= r.Prestamo;
    n -= r.CotTPesado;
    n -= r.SegAccEmpl;
    return n;
}

void SumaMes(const PayrollContext& ctx, const DbRef& db, int32_t anoMes, const FiltroCC& filtro, Sumas& s,
             DatosDetalle* det) {
    FiltroResumen fr;
    fr.segunUsuario = false;  // the totals stay whole; the cost centres are applied here
    const std::vector<ResumenMes> filas = LeeResumenes(ctx, db, anoMes, fr);
    if (filas.empty()) return;
    const std::map<int32_t, Anexos> anexos = LeeAnexos(ctx, db, anoMes);
    for (const ResumenMes& r : filas) {
        if (!filtro.Acepta(int32_t(r.idCCosto))) continue;
        const auto it = anexos.find(r.idEmpl);
        if (it == anexos.end() || !it->second.sueldo || !it->second.hist) continue;
        const Anexos& x = it->second;
        if (det) {
            det->contados.insert({r.idEmpl, anoMes});
            det->netos.push_back({r.idEmpl, anoMes, NetoMes(r, x)});
            det->afp[{x.idAFP, anoMes}] += (x.idAFP > 0 ? double(r.AFP) - r.CotSISEmpl : 0.0) + r.AFPCuenta2 +
                                           r.AfVolCap + r.AfVolAhorro + r.CotAfp21227;
            // Without a health plan the employee is in the public fund, as in
            // line 92, and the Caja's share leaves that fund's rows as it
            // leaves the line.
            const int32_t idSalud = EnIsapre(x) ? x.idIsapre : 1;
            det->salud[{idSalud, anoMes}] += double(r.Isapre) + r.CotSalud21227;
            const double caja = double(r.CCAF) + r.CotCCAF21227;
            if (caja != 0) det->salud[{1, anoMes}] -= caja;
        }
        s.sueldoBase += r.SueldoBase;
        s.horasExtra += double(r.HorasExt) + r.HorasExt100 + r.OtrasHrsExt;
        s.bonoDomingo += double(r.BonoDomingo) + r.BonoDomingoEx;
        s.comision += r.Comision;
        s.bonoImp += x.bImp;
        s.bonoNoImp += x.bNoImp;
        s.gratif += r.Gratif;
        s.semCorr += r.ValSemCorr;
        s.moviliz += r.Moviliz;
        s.colacion += r.Colac;
        s.asigFam += r.AsigFamiliar;
        s.cargasRetro += r.CargasRetro;
        if (r.SubLiquido < 0) s.difPorCobrar += r.SubLiquido;
        const double salud = double(r.Isapre) + r.CotSalud21227;
        if (EnIsapre(x))
            s.isapre += salud;
        else
            s.fonasa += salud;
        if (x.idAFP > 0)
            s.afp += double(r.AFP) - r.CotSISEmpl;
        else
            s.inp += r.AFP;
        s.afp += double(r.AFPCuenta2) + r.AfVolCap + r.AfVolAhorro + r.CotAfp21227;
        s.segAcc += double(r.SegAcc) + r.CotAcc21227;
        s.segAccEmpl += r.SegAccEmpl;
        s.segCesEmpl += double(r.SegCes) + r.CotSCesTrab21227;
        s.segCesEmpr += double(r.SegCesEmpl) + r.CotSCesEmpr21227;
        s.sisEmpl += r.CotSISEmpl;
        s.sisEmpr += double(r.CotSISEmpr) + r.CotSis21227;
        s.apv += r.APV;
        s.apvcEmpl += r.APVCEmpl;
        s.apvcEmpr += r.APVCEmpr;
        s.ccaf += double(r.CCAF) + r.CotCCAF21227;
        s.credCCAF += r.CredCCAFValor;
        s.descuentos += r.OtrosDesc;
        s.valNoTrab += r.ValNoTrab;
        s.valNoTrab21227 += r.ValNoTrab21227;
        s.descAtraso += r.DescAtraso;
        s.mayorRet += x.mayorRet;
        s.impto += r.Impto;
        s.retenc3P += r.Retenc3P;
        s.anticipo += r.Anticipo;
        s.prestamo += r.Prestamo;
        s.cotTPesado += r.CotTPesado;
        s.covid += r.MontoCovid;
        s.impPact21227 += x.impPactado;
        if (x.suspension) {
            s.cotiz21227 += double(r.CotSalud21227) + r.CotAfp21227 + r.CotSCesTrab21227;
            s.af21227 += r.AsigFamiliar;
        }
    }
}

// The termination deductions ("@Fi...") of a month among the employee-months
// whose salary row the cost-centre choice keeps.  From 2021 on the stored
// peso value counts; before, the amount as typed, UF converted at the
// month's own UF value.  A month without UF keeps its UF rows out (they stay
// among the other deductions), the user is told which month and sinUF gets it.
double FiniquitosMes(const PayrollContext& ctx, const DbRef& db, int32_t anoMes, const FiltroCC& filtro,
                     std::set<int32_t>& sinUF) {
    const std::string sql =
        "SELECT s.idCCosto, r.TipoValor, r.Monto, r.Valor FROM Descuentos r INNER JOIN Sueldos s"
        " ON r.AnoMes = s.AnoMes AND r.idEmpl = s.idEmpl AND r.idEmpresa = s.idEmpresa"
        " WHERE r.idEmpresa=? AND r.AnoMes=? AND substr(r.Descrip, 1, 3)=?";
    RecordsetPtr rs = OpenRs(db, sql, DbParams{DbValue(ctx.empresa.idEmpresa), DbValue(anoMes), DbValue(std::string("@Fi"))});
    if (!rs) throw QsrError(kErrInternal, "no se pudieron leer los finiquitos de " + std::to_string(anoMes));
    RsCloser cierra(rs);
    const bool nuevo = anoMes >= 202101;
    double total = 0;
    bool faltaUF = false;
    for (; !rs->Eof(); rs->MoveNext()) {
        if (!filtro.Acepta(rs->Fields(0).Value().Lng())) continue;
        if (nuevo) {
            total += rs->Fields(3).Value().Dbl();
        } else if (rs->Fields(1).Value().Lng() == 3) {
            const double uf = GetValorUF(anoMes, 0);
            if (uf > 0)
                total += rs->Fields(2).Value().Dbl() * uf;
            else
                faltaUF = true;
        } else {
            total += rs->Fields(2).Value().Dbl();
        }
    }
    if (faltaUF) {
        sinUF.insert(anoMes);
        Informa({TipoAviso::Advertencia, "No está registrado el valor de la UF de " + std::to_string(anoMes % 100) +
                                             "/" + std::to_string(anoMes / 100) +
                                             ": los finiquitos en UF de ese mes quedan en Descuentos Varios."});
    }
    return total;
}

// Tabs and line breaks would split a copied row; names show them as blanks.
std::string SinControles(std::string t) {
    for (char& c : t)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return t;
}

// Writes the entry's lines, keeping the running balance and the totals.
class Escritor {
public:
    explicit Escritor(GridModel& grid) : grid_(grid), fila_(grid.FixedRows()) { grid_.SetRows(fila_); }

    void Linea(int32_t codigo, double v, bool debe, const std::string& sufijo = "") {
        grid_.SetRows(fila_ + 1);
        grid_.SetTextMatrix(fila_, kAsCodigo, std::to_string(codigo));
        grid_.SetTextMatrix(fila_, kAsConcepto, NombreAsiento(codigo) + sufijo);
        grid_.SetTextMatrix(fila_, kAsDebe, debe ? Format(v, "#,##0") : "0");
        grid_.SetTextMatrix(fila_, kAsHaber, debe ? "0" : Format(v, "#,##0"));
        ++fila_;
    }
    void Debe(int32_t codigo, double v, const std::string& sufijo = "") {
        if (v == 0) return;
        Linea(codigo, v, true, sufijo);
        saldo += v;
    }
    void Haber(int32_t codigo, double v, const std::string& sufijo = "") {
        if (v == 0) return;
        Linea(codigo, v, false, sufijo);
        saldo -= v;
        haber += v;
    }
    // A credit line that its detail rows replace when det is on; the line's
    // amount still goes into the balance and the credit total.
    template <class Detalle>
    void Haber(int32_t codigo, double v, bool det, Detalle&& detalle) {
        if (v == 0) return;
        if (det)
            detalle();
        else
            Linea(codigo, v, false);
        saldo -= v;
        haber += v;
    }

    // A credit row of a detail: its amount goes into no total (the caller
    // books the whole line).
    void Detalle(int32_t codigo, const std::string& concepto, double v, const std::string& rut, int32_t anoMes) {
        grid_.SetRows(fila_ + 1);
        grid_.SetTextMatrix(fila_, kAsCodigo, std::to_string(codigo));
        grid_.SetTextMatrix(fila_, kAsConcepto, SinControles(concepto));
        grid_.SetTextMatrix(fila_, kAsDebe, "0");
        grid_.SetTextMatrix(fila_, kAsHaber, Format(v, "#,##0"));
        grid_.SetTextMatrix(fila_, kAsRut, rut);
        if (anoMes > 0) grid_.SetTextMatrix(fila_, kAsAnoMes, std::to_string(anoMes));
        ++fila_;
    }

    double saldo = 0;
    double haber = 0;

private:
    GridModel& grid_;
    int32_t fila_;
};

// The RUT number of a stored RUT text ("12.345.678-5" or "12345678-5").
double NumeroRut(const std::string& t) {
    double n = 0;
    for (char c : t) {
        if (c == '-') break;
        if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
    }
    return n;
}

// An employee as the per-employee rows show and order it.
struct Ficha {
    int64_t orden = 0;  // place in the order of the names
    std::string nombre;
    double rut = 0;
    bool privado = false;
};
using Fichas = std::map<int32_t, Ficha>;

Fichas LeeFichas(const PayrollContext& ctx, const DbRef& db) {
    Fichas fichas;
    const std::string sql = "SELECT Empleados.idEmpl, " + SqlNombreEmpl(true) +
                            ", Empleados.Rut, Empleados.RolPrivado FROM Empleados WHERE Empleados.idEmpresa=? ORDER BY " +
                            SqlOrdenEs(SqlNombreEmpl(false)) + ", Empleados.idEmpl";
    RecordsetPtr rs = OpenRs(db, sql, DbParams{DbValue(ctx.empresa.idEmpresa)});
    if (!rs) throw QsrError(kErrInternal, "no se pudieron leer los empleados del asiento");
    RsCloser cierra(rs);
    int64_t i = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        Ficha& f = fichas[rs->Fields(0).Value().Lng()];
        f.orden = i++;
        f.nombre = rs->Fields(1).Value().Str();
        f.rut = NumeroRut(rs->Fields(2).Value().Str());
        f.privado = rs->Fields(3).Value().Lng() != 0;
    }
    return fichas;
}

// The month at the end of a detail label, in an annual entry only.
std::string SufijoMes(const OpcionesAsiento& op, int32_t anoMes) {
    return op.anual ? " - " + FmtAnoMes(anoMes, 0) : std::string();
}

// One amount of one employee in one month (at one institution).
struct PartidaEmpl {
    int32_t idEmpl = 0;
    int32_t anoMes = 0;
    double monto = 0;
    std::string inst;  // savings institution, "" elsewhere
};

// How a line splits per employee.
struct FormaEmpl {
    int32_t codigo = 0;
    std::string prefijo;         // the label before the employee
    bool rutEnEtiqueta = false;  // the formatted RUT instead of the name
    bool ordenRut = false;       // in the order of the RUT numbers instead of the names
};

// The per-employee rows of a line: one per employee, month (and
// institution), in the order of the names (or RUTs), then month.  A user who
// may not see the private roll gets those employees' amounts merged into one
// "Rol Privado" row per month, without RUT, after the others.  Employees
// without a master row have none.
void DetPorEmpleado(Escritor& e, const PayrollContext& ctx, const Fichas& fichas, const OpcionesAsiento& op,
                    const FormaEmpl& f, const std::vector<PartidaEmpl>& partidas) {
    const bool ocultaPrivado = !ctx.usuario.RolPrivado;
    std::vector<std::pair<const PartidaEmpl*, const Ficha*>> filas;
    std::map<int32_t, double> privados;  // month -> merged amount
    for (const PartidaEmpl& p : partidas) {
        const auto it = fichas.find(p.idEmpl);
        if (it == fichas.end()) continue;
        if (ocultaPrivado && it->second.privado)
            privados[p.anoMes] += p.monto;
        else
            filas.emplace_back(&p, &it->second);
    }
    const auto clave = [&](const auto& x) {
        return std::make_tuple(f.ordenRut ? x.second->rut : double(x.second->orden), x.second->orden, x.first->anoMes,
                               std::cref(x.first->inst));
    };
    std::stable_sort(filas.begin(), filas.end(), [&](const auto& a, const auto& b) { return clave(a) < clave(b); });
    for (const auto& [p, ficha] : filas) {
        std::string etiqueta = f.prefijo + (f.rutEnEtiqueta ? FmtRut(ficha->rut) : ProperCase(ficha->nombre));
        if (!p->inst.empty()) etiqueta += " - " + p->inst;
        const std::string rut = Format(ficha->rut, "0") + "-" + DigitoRut(ficha->rut);
        e.Detalle(f.codigo, etiqueta + SufijoMes(op, p->anoMes), p->monto, rut, op.anual ? p->anoMes : 0);
    }
    for (const auto& [anoMes, v] : privados)
        e.Detalle(f.codigo, f.prefijo + "Rol Privado" + SufijoMes(op, anoMes), v, "", op.anual ? anoMes : 0);
}

// Reads the amounts of a monthly table over the entry's months, summed per
// employee, month (and institution), for the employee-months the entry
// counted, so the rows cover what the line covers.  The statement gives
// idEmpl, AnoMes and the amount, then what take needs.
template <class Toma>
std::vector<PartidaEmpl> LeePartidas(const PayrollContext& ctx, const DbRef& db, const std::string& sql,
                                     int32_t desde, int32_t hasta, const DatosDetalle& d, Toma&& toma) {
    std::map<std::tuple<int32_t, int32_t, std::string>, double> suma;
    RecordsetPtr rs = OpenRs(db, sql, DbParams{DbValue(ctx.empresa.idEmpresa), DbValue(desde), DbValue(hasta)});
    if (!rs) throw QsrError(kErrInternal, "no se pudo leer el detalle del asiento");
    {
        RsCloser cierra(rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            const int32_t idEmpl = rs->Fields(0).Value().Lng();
            const int32_t anoMes = rs->Fields(1).Value().Lng();
            if (!d.contados.count({idEmpl, anoMes})) continue;
            std::string inst;
            if (!toma(*rs, anoMes, inst)) continue;
            suma[{idEmpl, anoMes, inst}] += rs->Fields(2).Value().Dbl();
        }
    }
    std::vector<PartidaEmpl> v;
    v.reserve(suma.size());
    for (const auto& [k, monto] : suma) v.push_back({std::get<0>(k), std::get<1>(k), monto, std::get<2>(k)});
    return v;
}

// Line 290 as one credit row per employee (and month in an annual entry),
// by name or by RUT.
void DetEmpl(Escritor& e, const PayrollContext& ctx, const Fichas& fichas, const OpcionesAsiento& op,
             const DatosDetalle& d) {
    std::vector<PartidaEmpl> partidas;
    partidas.reserve(d.netos.size());
    for (const NetoEmpl& n : d.netos) partidas.push_back({n.idEmpl, n.anoMes, n.neto, {}});
    DetPorEmpleado(e, ctx, fichas, op, {290, NombreAsiento(290) + ": ", op.porRut, op.porRut}, partidas);
}

// Lines 260, 281 and 282 per employee, labelled by name or RUT but always in
// name order.  The termination deductions ("@Fi...") are in line 261 and in
// no row, except the UF ones of a month without UF value, which the entry
// keeps in line 260.
void DetDesctos(Escritor& e, const PayrollContext& ctx, const DbRef& db, const Fichas& fichas,
                const OpcionesAsiento& op, int32_t codigo, int32_t desde, int32_t hasta, const DatosDetalle& d) {
    const FormaEmpl forma{codigo, NombreAsiento(codigo) + " - ", op.porRut, false};
    const auto todas = [](const Recordset&, int32_t, std::string&) { return true; };
    std::vector<PartidaEmpl> partidas;
    const std::string periodo = " WHERE r.idEmpresa=? AND r.AnoMes BETWEEN ? AND ?";
    if (codigo == 281) {
        partidas = LeePartidas(ctx, db, "SELECT r.idEmpl, r.AnoMes, r.Monto FROM Anticipos r" + periodo, desde, hasta,
                               d, todas);
    } else if (codigo == 282) {
        partidas = LeePartidas(ctx, db, "SELECT r.idEmpl, r.AnoMes, r.Valor FROM Prestamos r" + periodo, desde, hasta,
                               d, todas);
    } else {
        partidas = LeePartidas(
            ctx, db, "SELECT r.idEmpl, r.AnoMes, r.Valor, r.Descrip, r.TipoValor FROM Descuentos r" + periodo, desde,
            hasta, d, [&](const Recordset& rs, int32_t anoMes, std::string&) {
                if (rs.Fields(3).Value().Str().rfind("@Fi", 0) != 0) return true;
                return anoMes < 202101 && rs.Fields(4).Value().Lng() == 3 && d.sinUF.count(anoMes) > 0;
            });
    }
    DetPorEmpleado(e, ctx, fichas, op, forma, partidas);
}

// Lines 200, 210 and 230 per employee and savings institution (its name as
// stored), always by name.
void DetAPV(Escritor& e, const PayrollContext& ctx, const DbRef& db, const Fichas& fichas, const OpcionesAsiento& op,
            int32_t codigo, int32_t desde, int32_t hasta, const DatosDetalle& d) {
    std::string tabla = "APVEmp", columna = "ValorAPVPs", prefijo = "APVI: ";
    if (codigo == 210) {
        tabla = "APVCEmp";
        columna = "ValorPsEmpleado";
        prefijo = "APVC Trabajador: ";
    } else if (codigo == 230) {
        tabla = "APVCEmp";
        columna = "ValorPsEmpresa";
        prefijo = "APVC Empresa: ";
    }
    const std::string sql = "SELECT r.idEmpl, r.AnoMes, r." + columna + ", NombresAPV.APV FROM " + tabla +
                            " r LEFT JOIN NombresAPV ON r.idAPV = NombresAPV.idAPV"
                            " WHERE r.idEmpresa=? AND r.AnoMes BETWEEN ? AND ?";
    const auto partidas = LeePartidas(ctx, db, sql, desde, hasta, d, [](const Recordset& rs, int32_t, std::string& inst) {
        inst = rs.Fields(3).Value().IsNull() ? std::string("(sin institución)") : rs.Fields(3).Value().Str();
        return true;
    });
    // The three savings lines' rows all carry the code of line 200.
    DetPorEmpleado(e, ctx, fichas, op, {200, prefijo, false, false}, partidas);
}

// An institution table's names, with their place in the Spanish order.
struct Institucion {
    int64_t orden = 0;
    std::string nombre;
};
std::map<int32_t, Institucion> LeeInstituciones(const DbRef& db, const std::string& tabla, const std::string& id,
                                                const std::string& nombre) {
    std::map<int32_t, Institucion> m;
    RecordsetPtr rs = OpenRs(db,
                             "SELECT " + id + ", " + nombre + " FROM " + tabla + " ORDER BY " + SqlOrdenEs(nombre) +
                                 ", " + id,
                             DbParams{});
    if (!rs) throw QsrError(kErrInternal, "no se pudo leer la tabla " + tabla);
    RsCloser cierra(rs);
    int64_t i = 0;
    for (; !rs->Eof(); rs->MoveNext()) m[rs->Fields(0).Value().Lng()] = {i++, rs->Fields(1).Value().Str()};
    return m;
}

// A line as one row per institution (and month), in the order of the
// institutions' names, then month.  An id that names no institution has its
// months' amounts in a row of their own, last, so the rows still add up to
// the line.
template <class Toma>
void DetInstitucion(Escritor& e, const OpcionesAsiento& op, int32_t codigo, const std::string& sinNombre,
                    const std::map<int32_t, Institucion>& nombres, const std::map<ClaveMes, double>& sumas,
                    Toma&& toma) {
    struct Fila {
        int64_t orden;
        int32_t anoMes;
        std::string nombre;
        double v;
    };
    std::vector<Fila> filas;
    std::map<int32_t, double> sinInst;  // month -> amount
    for (const auto& [k, v] : sumas) {
        if (!toma(k.first)) continue;
        const auto it = nombres.find(k.first);
        if (it == nombres.end())
            sinInst[k.second] += v;
        else
            filas.push_back({it->second.orden, k.second, ProperCase(it->second.nombre), v});
    }
    for (const auto& [anoMes, v] : sinInst)
        if (v != 0) filas.push_back({std::numeric_limits<int64_t>::max(), anoMes, sinNombre, v});
    std::stable_sort(filas.begin(), filas.end(),
                     [](const Fila& a, const Fila& b) { return std::tie(a.orden, a.anoMes) < std::tie(b.orden, b.anoMes); });
    // The public fund's rows are written as insurers' rows, under line 100.
    const int32_t codFila = codigo == 92 ? 100 : codigo;
    const std::string prefijo = NombreAsiento(codFila) + ": ";
    for (const Fila& f : filas)
        e.Detalle(codFila, prefijo + f.nombre + SufijoMes(op, f.anoMes), f.v, "", op.anual ? f.anoMes : 0);
}

}  // namespace

const std::string& NombreAsiento(int32_t codigo) {
    static const std::string vacio;
    const auto& t = TablaNombres();
    const auto it = t.find(codigo);
    return it == t.end() ? vacio : it->second;
}

bool ConRutAsiento(const OpcionesAsiento& op) { return op.detEmpl || op.detDesctos || op.detAPV; }

// The savings rows carry their month in the label only.
bool ConMesAsiento(const OpcionesAsiento& op) {
    return op.anual && (op.detAfp || op.detIsapre || op.detEmpl || op.detDesctos);
}

void IniGridAsiento(GridModel& grid) {
    grid.SetCols(kColsAsiento);
    grid.SetRows(1);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    static const std::array<const char*, kColsAsiento> tit{"", "Concepto", "Debe", "Haber", "", ""};
    static const std::array<int32_t, kColsAsiento> ancho{0, 5700, 1400, 1400, 0, 0};
    for (int32_t c = 0; c < kColsAsiento; ++c) {
        grid.SetTextMatrix(0, c, tit[size_t(c)]);
        grid.SetColWidth(c, ancho[size_t(c)]);
        grid.SetColAlignment(c, c >= kAsDebe ? kAlignRightCenter : kAlignLeftCenter);
        grid.SetFixedAlignment(c, kAlignCenterCenter);
    }
}

ResultadoAsiento CalcAsiento(PayrollContext& ctx, const DbRef& db, const OpcionesAsiento& op, GridModel& grid) {
    ResultadoAsiento res;
    // In annual mode there is no single month to compare.
    if (!op.anual && !ChkLiqGeneradas(ctx, op.ano, op.mes, op.idCCosto)) return res;

    const FiltroCC filtro(ctx, op.idCCosto);
    const int32_t desde = op.ano * 100 + (op.anual ? 1 : op.mes);
    const int32_t hasta = op.anual ? op.ano * 100 + 12 : desde;
    Sumas s;
    const bool conDetalle = op.detEmpl || op.detAfp || op.detIsapre || op.detAPV || op.detDesctos;
    DatosDetalle det;
    double finiquitos = 0;
    Escritor e(grid);  // removes the data rows of an earlier run
    // The RUT and month columns open only for the detail rows that fill them.
    const bool conRut = ConRutAsiento(op), conMes = ConMesAsiento(op);
    grid.SetTextMatrix(0, kAsRut, conRut ? "RUT" : "");
    grid.SetColWidth(kAsRut, conRut ? 1050 : 0);
    grid.SetTextMatrix(0, kAsAnoMes, conMes ? "Año-Mes" : "");
    grid.SetColWidth(kAsAnoMes, conMes ? 900 : 0);
    for (int32_t m = desde; m <= hasta; ++m) SumaMes(ctx, db, m, filtro, s, conDetalle ? &det : nullptr);
    // The employees are read once, by the first per-employee detail.
    std::optional<Fichas> fichas;
    const auto lasFichas = [&]() -> const Fichas& {
        if (!fichas) fichas = LeeFichas(ctx, db);
        return *fichas;
    };

    e.Debe(10, s.sueldoBase);
    e.Debe(11, s.impPact21227);
    e.Debe(20, s.horasExtra);
    e.Debe(21, s.bonoDomingo);
    e.Debe(30, s.comision);
    e.Debe(40, s.bonoImp);
    e.Debe(50, s.bonoNoImp);
    e.Debe(60, s.gratif);
    e.Debe(62, s.semCorr);
    e.Debe(70, s.moviliz);
    e.Debe(80, s.colacion);
    e.Debe(82, s.asigFam);
    e.Debe(83, s.cargasRetro);
    e.Debe(120, s.segAcc);
    e.Debe(284, s.cotTPesado, " (gasto)");
    e.Debe(150, s.segCesEmpr);
    e.Debe(180, s.sisEmpr);
    e.Debe(191, s.covid);
    e.Debe(220, s.apvcEmpr);
    e.Debe(221, s.cotiz21227);
    e.Debe(222, -s.difPorCobrar);  // what the employees with negative net pay owe
    res.totDebe = e.saldo;

    const auto porAFP = [&] {
        DetInstitucion(e, op, 90, "(sin AFP)", LeeInstituciones(db, "AFP", "idAFP", "AFP"), det.afp,
                       [](int32_t) { return true; });
    };
    const auto porIsapre = [&](bool fonasa) {
        DetInstitucion(e, op, fonasa ? 92 : 100, "(sin Isapre)", LeeInstituciones(db, "Isapres", "idIsapre", "Isapre"),
                       det.salud, [fonasa](int32_t id) { return (id == 1) == fonasa; });
    };
    const auto porAPV = [&](int32_t codigo) { DetAPV(e, ctx, db, lasFichas(), op, codigo, desde, hasta, det); };
    const auto porDescto = [&](int32_t codigo) {
        DetDesctos(e, ctx, db, lasFichas(), op, codigo, desde, hasta, det);
    };
    e.Haber(90, s.afp, op.detAfp, porAFP);
    // The Caja's share of the health contribution goes to line 241.
    e.Haber(92, s.fonasa - s.ccaf, op.detIsapre, [&] { porIsapre(true); });
    e.Haber(100, s.isapre, op.detIsapre, [&] { porIsapre(false); });
    e.Haber(110, s.inp);
    e.Haber(130, s.segAcc);
    e.Haber(140, s.segCesEmpl);
    e.Haber(160, s.segCesEmpr);
    e.Haber(170, s.sisEmpl);
    e.Haber(190, s.sisEmpr);
    e.Haber(192, s.covid);
    e.Haber(200, s.apv, op.detAPV, [&] { porAPV(200); });
    e.Haber(210, s.apvcEmpl, op.detAPV, [&] { porAPV(210); });
    e.Haber(230, s.apvcEmpr, op.detAPV, [&] { porAPV(230); });
    e.Haber(241, s.ccaf);
    e.Haber(250, s.credCCAF);
    if (s.descuentos != 0) {
        for (int32_t m = desde; m <= hasta; ++m) finiquitos += FiniquitosMes(ctx, db, m, filtro, det.sinUF);
        if (finiquitos > 0)
            e.Linea(261, finiquitos, false);
        else
            finiquitos = 0;
        if (s.descuentos - finiquitos > 0) {
            if (op.detDesctos)
                porDescto(260);
            else
                e.Linea(260, s.descuentos - finiquitos, false);
        }
        // The two lines together take the month's deductions, whatever the split.
        e.saldo -= s.descuentos;
        e.haber += s.descuentos;
    }
    e.Haber(270, s.valNoTrab + s.descAtraso + s.valNoTrab21227);
    e.Haber(278, s.mayorRet);
    e.Haber(280, s.impto);
    e.Haber(281, s.anticipo, op.detDesctos, [&] { porDescto(281); });
    e.Haber(282, s.prestamo, op.detDesctos, [&] { porDescto(282); });
    e.Haber(283, s.segAccEmpl);
    e.Haber(284, s.cotTPesado, " Empresa");
    e.Haber(284, s.cotTPesado, " Trabajador");
    e.Haber(285, s.retenc3P);
    if (e.saldo != 0 || s.af21227 != 0) {
        if (op.detEmpl)
            DetEmpl(e, ctx, lasFichas(), op, det);
        else
            e.Linea(290, e.saldo, false);
    }
    e.haber += e.saldo;
    e.saldo = 0;
    res.totHaber = e.haber;
    res.hecho = true;

    AvisoReliqPeriodo(ctx, op.anual ? op.ano : desde, op.idCCosto);
    return res;
}

}  // namespace qsr
