#include "reports/AsientoContable.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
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
    int32_t idIsapre = 0;    // 0: no health plan (public fund)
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
    lee("SELECT idEmpl, IdIsapre FROM IsapreEmp WHERE idEmpresa=? AND AnoMes=?",
        [](auto& rs, Anexos& x) { x.idIsapre = rs.Fields(1).Value().Lng(); });
    // Several movements of one employee-month count once.
    lee("SELECT idEmpl, TipoMov, ImponPactado FROM QMov21227 WHERE idEmpresa=? AND AnoMes=?",
        [](auto& rs, Anexos& x) {
            const int32_t tipo = rs.Fields(1).Value().Lng();
            if (tipo == 13 || tipo == 14) x.suspension = true;
            if (tipo == 15) x.impPactado = std::max(x.impPactado, rs.Fields(2).Value().Dbl());
        });
    return a;
}

// One employee-month's net pay, for the per-employee detail of line 290.
struct NetoEmpl {
    int32_t idEmpl = 0;
    int32_t anoMes = 0;
    double neto = 0;
};

// What the employee is paid: the month's debit amounts less its credit
// amounts, so the employer's costs cancel.  The employer accident insurance
// (line 283) and the law-21227 value of days not worked (line 270) are
// credits too; leaving them out would make the rows disagree with line 290.
double NetoMes(const ResumenMes& r, const Anexos& x) {
    const double salud = double(r.Isapre) + r.CotSalud21227;
    const bool isapre = x.idIsapre != 0 && x.idIsapre != 1;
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
             std::vector<NetoEmpl>* netos) {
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
        if (netos) netos->push_back({r.idEmpl, anoMes, NetoMes(r, x)});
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
        if (x.idIsapre != 0 && x.idIsapre != 1)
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
// among the other deductions) and the user is told which month.
double FiniquitosMes(const PayrollContext& ctx, const DbRef& db, int32_t anoMes, const FiltroCC& filtro) {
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
    if (faltaUF)
        Informa({TipoAviso::Advertencia, "No está registrado el valor de la UF de " + std::to_string(anoMes % 100) +
                                             "/" + std::to_string(anoMes / 100) +
                                             ": los finiquitos en UF de ese mes quedan en Descuentos Varios."});
    return total;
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

    // A credit row of a detail: its amount goes into no total (the caller
    // books the whole line).
    void Detalle(int32_t codigo, const std::string& concepto, double v, const std::string& rut, int32_t anoMes) {
        grid_.SetRows(fila_ + 1);
        grid_.SetTextMatrix(fila_, kAsCodigo, std::to_string(codigo));
        grid_.SetTextMatrix(fila_, kAsConcepto, concepto);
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

// Tabs and line breaks would split a copied row; names show them as blanks.
std::string SinControles(std::string t) {
    for (char& c : t)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return t;
}

// The RUT number of a stored RUT text ("12.345.678-5" or "12345678-5").
double NumeroRut(const std::string& t) {
    double n = 0;
    for (char c : t) {
        if (c == '-') break;
        if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
    }
    return n;
}

// Line 290 as one credit row per employee (and month in an annual entry), in
// the order of the names or of the RUTs.  A user who may not see the private
// roll gets those employees' net pay merged into one "Rol Privado" row per
// month, after the others.  Employee-months without a master row have none.
void DetEmpl(const PayrollContext& ctx, const DbRef& db, const OpcionesAsiento& op, std::vector<NetoEmpl> netos,
             Escritor& e) {
    struct Ficha {
        int64_t orden = 0;
        std::string nombre;
        double rut = 0;
        bool privado = false;
    };
    std::map<int32_t, Ficha> fichas;
    const std::string sql = "SELECT Empleados.idEmpl, " + SqlNombreEmpl(true) +
                            ", Empleados.Rut, Empleados.RolPrivado FROM Empleados WHERE Empleados.idEmpresa=? ORDER BY " +
                            SqlOrdenEs(SqlNombreEmpl(false));
    RecordsetPtr rs = OpenRs(db, sql, DbParams{DbValue(ctx.empresa.idEmpresa)});
    if (!rs) throw QsrError(kErrInternal, "no se pudieron leer los empleados del asiento");
    {
        RsCloser cierra(rs);
        int64_t i = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            Ficha& f = fichas[rs->Fields(0).Value().Lng()];
            f.orden = i++;
            f.nombre = rs->Fields(1).Value().Str();
            f.rut = NumeroRut(rs->Fields(2).Value().Str());
            f.privado = rs->Fields(3).Value().Lng() != 0;
        }
    }
    const bool ocultaPrivado = !ctx.usuario.RolPrivado;
    std::vector<std::pair<const NetoEmpl*, const Ficha*>> filas;
    std::map<int32_t, double> privados;  // month -> merged net pay
    for (const NetoEmpl& n : netos) {
        const auto it = fichas.find(n.idEmpl);
        if (it == fichas.end()) continue;
        if (ocultaPrivado && it->second.privado)
            privados[n.anoMes] += n.neto;
        else
            filas.emplace_back(&n, &it->second);
    }
    std::stable_sort(filas.begin(), filas.end(), [&](const auto& a, const auto& b) {
        const auto clave = [&](const auto& x) {
            return std::make_tuple(op.porRut ? x.second->rut : double(x.second->orden), x.second->orden,
                                   x.first->anoMes);
        };
        return clave(a) < clave(b);
    });
    const std::string base = NombreAsiento(290) + ": ";
    const auto sufijo = [&](int32_t anoMes) { return op.anual ? " - " + FmtAnoMes(anoMes, 0) : std::string(); };
    for (const auto& [n, f] : filas) {
        const std::string quien = op.porRut ? FmtRut(f->rut) : ProperCase(f->nombre);
        const std::string rut = Format(f->rut, "0") + "-" + DigitoRut(f->rut);
        e.Detalle(290, SinControles(base + quien + sufijo(n->anoMes)), n->neto, rut, op.anual ? n->anoMes : 0);
    }
    for (const auto& [anoMes, v] : privados)
        e.Detalle(290, base + "Rol Privado" + sufijo(anoMes), v, "", op.anual ? anoMes : 0);
}

}  // namespace

const std::string& NombreAsiento(int32_t codigo) {
    static const std::string vacio;
    const auto& t = TablaNombres();
    const auto it = t.find(codigo);
    return it == t.end() ? vacio : it->second;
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
    std::vector<NetoEmpl> netos;
    double finiquitos = 0;
    Escritor e(grid);  // removes the data rows of an earlier run
    // The RUT and month columns open only for the detail rows that fill them.
    grid.SetTextMatrix(0, kAsRut, op.detEmpl ? "RUT" : "");
    grid.SetColWidth(kAsRut, op.detEmpl ? 1050 : 0);
    const bool conMes = op.anual && op.detEmpl;
    grid.SetTextMatrix(0, kAsAnoMes, conMes ? "Año-Mes" : "");
    grid.SetColWidth(kAsAnoMes, conMes ? 900 : 0);
    for (int32_t m = desde; m <= hasta; ++m) SumaMes(ctx, db, m, filtro, s, op.detEmpl ? &netos : nullptr);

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

    e.Haber(90, s.afp);
    e.Haber(92, s.fonasa - s.ccaf);  // the Caja's share of the health contribution goes to line 241
    e.Haber(100, s.isapre);
    e.Haber(110, s.inp);
    e.Haber(130, s.segAcc);
    e.Haber(140, s.segCesEmpl);
    e.Haber(160, s.segCesEmpr);
    e.Haber(170, s.sisEmpl);
    e.Haber(190, s.sisEmpr);
    e.Haber(192, s.covid);
    e.Haber(200, s.apv);
    e.Haber(210, s.apvcEmpl);
    e.Haber(230, s.apvcEmpr);
    e.Haber(241, s.ccaf);
    e.Haber(250, s.credCCAF);
    if (s.descuentos != 0) {
        for (int32_t m = desde; m <= hasta; ++m) finiquitos += FiniquitosMes(ctx, db, m, filtro);
        if (finiquitos > 0)
            e.Linea(261, finiquitos, false);
        else
            finiquitos = 0;
        if (s.descuentos - finiquitos > 0) e.Linea(260, s.descuentos - finiquitos, false);
        // The two lines together take the month's deductions, whatever the split.
        e.saldo -= s.descuentos;
        e.haber += s.descuentos;
    }
    e.Haber(270, s.valNoTrab + s.descAtraso + s.valNoTrab21227);
    e.Haber(278, s.mayorRet);
    e.Haber(280, s.impto);
    e.Haber(281, s.anticipo);
    e.Haber(282, s.prestamo);
    e.Haber(283, s.segAccEmpl);
    e.Haber(284, s.cotTPesado, " Empresa");
    e.Haber(284, s.cotTPesado, " Trabajador");
    e.Haber(285, s.retenc3P);
    if (e.saldo != 0 || s.af21227 != 0) {
        if (op.detEmpl)
            DetEmpl(ctx, db, op, std::move(netos), e);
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
