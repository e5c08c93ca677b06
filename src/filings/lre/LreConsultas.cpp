// The reads of the electronic payroll book (see LreConsultas.h).
#include "filings/lre/LreConsultas.h"

#include <string>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "db/SqlBuilders.h"
#include "filings/lre/LreFilas.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"
#include "payroll/TramosImpuesto.h"

namespace qsr {

namespace {

// The month's CCAF or mutual: its directorate code when the month names
// one, with a warning and an entry in the missing-code list when it has
// none.  A month without one writes 0, the directorate's "none".
int32_t CodigoMes(const std::string& sql, const DbParams& p, const std::string& campoId, const std::string& campoNombre,
                  const std::string& aviso, const std::string& institucion, std::vector<std::string>& sinCodigo) {
    // The statement is read at its first row only; a company-month with no row at all gives 0, the
    // directorate's "none", without a warning.
    Consulta q(sql, p);
    if (q.Eof()) return 0;
    // A month that names no CCAF or mutual (id 0 or below) also gives 0 silently. Because of the
    // LEFT JOIN, an id whose institution row lacks a directorate code still reaches the warning
    // below.
    if (!(q.Lng(campoId) > 0)) return 0;
    // The code is returned as read even when it is not positive. The missing-code entry prefixes
    // the kind of institution, for example "Caja de Compensación " followed by the name.
    const int32_t codigo = q.Lng("CodDT");
    if (codigo <= 0) {
        Informa({TipoAviso::Advertencia, aviso + q.Txt(campoNombre)});
        sinCodigo.push_back(institucion + q.Txt(campoNombre));
    }
    return codigo;
}

// Reads the first row of an employee-month history lookup. hay only says the history row exists.
// The id comes from the history side of the LEFT JOIN, which lets PasoIdentificacion tell an id
// set without a usable code from no lookup at all.
InstitucionLre Institucion(const std::string& sql, const DbParams& p, const std::string& campoId,
                           const std::string& campoNombre) {
    InstitucionLre r;
    Consulta q(sql, p);
    if (q.Eof()) return r;
    r.hay = true;
    r.id = q.Lng(campoId);
    r.codDT = q.Lng("CodDT");
    r.nombre = q.Txt(campoNombre);
    return r;
}

// The text of an indemnity of the cause: empty when the field is NULL.
std::string Indemnizacion(const Consulta& q, const std::string& campo) {
    // The NULL test comes before Dbl so an absent indemnity stays an empty cell; reading it as a
    // number would write "0" into the field.
    return q.IsNull(campo) ? std::string() : TxtLre(q.Dbl(campo));
}

// One line per grouped row, in the order the statement returns them. An empty campoClase leaves
// every clase at 0, as deductions carry no class.
std::vector<LineaLre> Lineas(const std::string& sql, const DbParams& p, const std::string& campoClase,
                             const std::string& campoMonto) {
    std::vector<LineaLre> lineas;
    for (Consulta q(sql, p); !q.Eof(); q.MoveNext()) {
        LineaLre l;
        l.codigo = q.Lng("CodLRE");
        l.clase = campoClase.empty() ? 0 : q.Lng(campoClase);
        l.monto = q.Dbl(campoMonto);
        lineas.push_back(l);
    }
    return lineas;
}

}  // namespace

MesLre LeeMesLre(const PayrollContext& ctx, int32_t anoMes) {
    MesLre m;
    m.anoMes = anoMes;
    m.codRegion = ctx.empresa.CodRegion;
    // The brackets are reached through this function value, so the passes never touch the bracket
    // table themselves.
    m.buscaTramo = [](double base, int32_t mes) { return BuscaTramoImpto(base, mes); };
    {
        Consulta q("SELECT CodDT FROM Comunas WHERE CodComuna=?", {DbValue(ctx.empresa.CodComuna)});
        // An unknown comuna leaves codComuna at 0.
        if (!q.Eof()) m.codComuna = q.Lng("CodDT");
    }
    // Shared by both month statements; its order, company then month, matches their two
    // placeholders.
    const DbParams p{DbValue(ctx.empresa.idEmpresa), DbValue(anoMes)};
    m.codCCAF = CodigoMes("SELECT am.idCaja, c.CodDT, c.Caja FROM AnoMesEmpr as am LEFT JOIN Cajas as c ON "
                          "am.idCaja=c.idCaja WHERE am.idEmpresa=? And am.AnoMes=?",
                          p, "idCaja", "Caja", "Falta definir el código de CCAF para ", "Caja de Compensación ",
                          m.sinCodigo);
    m.codMutual = CodigoMes("SELECT am.Seguro, m.CodDT, m.Mutual FROM AnoMesEmpr as am LEFT JOIN Mutual as m ON "
                            "am.Seguro=m.idMutual WHERE am.idEmpresa=? And am.AnoMes=?",
                            p, "Seguro", "Mutual", "Falta definir el código de Mutual para ", "Mutual ", m.sinCodigo);
    return m;
}

std::vector<EmpleadoLre> LeeSeleccionLre(const PayrollContext& ctx, int32_t anoMes) {
    // Right(ten blanks joined to Rut, 10) pads the stored RUT on the left. A 9-character
    // "7654321-K" becomes " 7654321-K" and sorts before a 10-character 8-digit RUT. Ties fall back
    // to the employee id.
    const std::string sql =
        "SELECT r.idEmpl, e.Rut, e.Patronal, s.idSucursal, s.Bono, s.CodBonoLRE, e.RolPrivado, r.idCCosto"
        " FROM (Resumen as r INNER JOIN Empleados as e ON r.idEmpresa = e.idEmpresa AND r.idEmpl = e.idEmpl)"
        " INNER JOIN Sueldos as s ON r.idEmpresa = s.idEmpresa AND r.idEmpl = s.idEmpl AND r.AnoMes = s.AnoMes"
        " WHERE r.idEmpresa=? And r.AnoMes=?"
        " ORDER BY Right(" +
        SqlConcat(0, "'          '", "e.Rut") + ", 10), r.idEmpl";
    std::vector<EmpleadoLre> sel;
    for (Consulta q(sql, {DbValue(ctx.empresa.idEmpresa), DbValue(anoMes)}); !q.Eof(); q.MoveNext()) {
        EmpleadoLre e;
        e.idEmpl = q.Lng("idEmpl");
        e.rut = q.Txt("Rut");
        e.patronal = q.Flag("Patronal");
        e.idSucursal = q.Lng("idSucursal");
        e.bono = q.Lng("Bono");
        e.codBonoLRE = q.Lng("CodBonoLRE");
        e.rolPrivado = q.Flag("RolPrivado");
        e.idCCosto = q.Lng("idCCosto");
        sel.push_back(std::move(e));
    }
    return sel;
}

ConsultasLre LeeConsultasLre(const PayrollContext& ctx, int32_t anoMes, const EmpleadoLre& empl,
                             const RegLiquidacion& liq) {
    ConsultasLre c;
    const DbParams clave{DbValue(ctx.empresa.idEmpresa), DbValue(empl.idEmpl), DbValue(anoMes)};

    // The branch is looked up only when the salary row names one. A branch with no comuna or city
    // row leaves haySucursal false, and the company's region and comuna stay in the row.
    if (empl.idSucursal > 0) {
        Consulta q("SELECT s.idSucursal, co.CodDT, ci.CodRegion"
                   " FROM (Sucursales as s INNER JOIN Comunas as co ON s.CodComuna = co.CodComuna)"
                   " INNER JOIN Ciudades as ci ON co.CodCiudad = ci.CodCiudad WHERE s.idSucursal=?",
                   {DbValue(empl.idSucursal)});
        if (!q.Eof()) {
            c.haySucursal = true;
            c.sucRegion = q.Lng("CodRegion");
            c.sucComuna = q.Lng("CodDT");
        }
    }

    // Same test PasoIdentificacion uses for the termination columns. ORDER BY idCausa makes the
    // first row read the lowest-numbered cause of the month's termination movement.
    if (AnoMesDe(liq.FTermino) == anoMes) {
        Consulta q("SELECT cf.CodArtic, IndAviso, IndAnos, IndFeriado"
                   " FROM (MovPersonal as mv INNER JOIN CausaFiniq as cf ON mv.IdEmpresa = cf.idEmpresa AND "
                   "mv.IdMovPersonal = cf.idMovPersonal AND mv.IdEmpl = cf.IdEmpl)"
                   " WHERE mv.idEmpresa=? And mv.idEmpl=? And mv.AnoMes=? ORDER BY cf.idCausa",
                   clave);
        if (!q.Eof()) {
            c.causa.hay = true;
            c.causa.codArtic = q.Lng("CodArtic");
            c.causa.indAviso = Indemnizacion(q, "IndAviso");
            c.causa.indAnos = Indemnizacion(q, "IndAnos");
            c.causa.indFeriado = Indemnizacion(q, "IndFeriado");
        }
    }

    // Each institution lookup runs under the same conditions PasoIdentificacion uses to read it;
    // otherwise the InstitucionLre stays with hay false.
    if (liq.Regimen == 0 && liq.idAFP >= 1)
        c.afp = Institucion("SELECT eh.idAFP, AFP.CodDT, AFP.AFP FROM EmplHist as eh LEFT JOIN AFP ON "
                            "eh.idAFP=AFP.idAfp WHERE eh.idEmpresa=? And eh.idEmpl=? And eh.AnoMes=?",
                            clave, "idAFP", "AFP");
    if (liq.Regimen == 1 && liq.IdExCajaReg > 0)
        c.exCaja = Institucion("SELECT eh.idExCajaReg, ex.CodDT, ex.ExCajaReg FROM EmplHist as eh LEFT JOIN "
                               "ExCajasReg as ex ON eh.idExCajaReg=ex.idExCajaReg WHERE eh.idEmpresa=? And "
                               "eh.idEmpl=? And eh.AnoMes=?",
                               clave, "idExCajaReg", "ExCajaReg");
    if (liq.idIsapre >= 1)
        c.isapre = Institucion("SELECT ie.idIsapre, i.CodDT, i.Isapre FROM IsapreEmp as ie LEFT JOIN Isapres as i ON "
                               "ie.idIsapre=i.idIsapre WHERE ie.idEmpresa=? And ie.idEmpl=? And ie.AnoMes=?",
                               clave, "idIsapre", "Isapre");

    {
        Consulta q("SELECT Sum(nDias) as nLic FROM Licencias as s WHERE s.idEmpresa=? And s.idEmpl=? And s.AnoMes=?",
                   clave);
        // The sum goes through single precision before it is stored as double.
        if (!q.Eof()) c.diasLicencia = static_cast<float>(q.Dbl("nLic"));
    }
    {
        Consulta q("SELECT Sum(nHabiles) as nVac FROM DiasLibres as s WHERE s.idEmpresa=? And s.idEmpl=? And "
                   "s.AnoMes=? And Tipo=1",
                   clave);
        if (!q.Eof()) c.diasVacaciones = static_cast<float>(q.Dbl("nVac"));
    }

    // Unions are numbered within each company: another company's union of
    // the same number is not the worker's.
    if (liq.CodSind >= 1 && liq.CodSind <= 10) {
        // Out-of-range union numbers never reach this lookup. PasoSindicato warns about those
        // itself and about a union this query does not find.
        Consulta q("SELECT RutSind FROM Sindicatos WHERE CodSind=? And idEmpresa=?",
                   {DbValue(liq.CodSind), DbValue(ctx.empresa.idEmpresa)});
        if (!q.Eof()) {
            c.haySindicato = true;
            c.rutSindicato = q.Lng("RutSind");
        }
    }

    // Grouped by code and taxable class, so one code with two classes yields two lines; rows come
    // sorted by code.
    c.bonos = Lineas("SELECT CodLRE, Imponible, Sum(Valor) as Bono FROM Bonos as s WHERE s.idEmpresa=? And "
                     "s.idEmpl=? And s.AnoMes=? GROUP BY CodLRE, Imponible ORDER BY CodLRE",
                     clave, "Imponible", "Bono");
    // Administered bonuses take their code and class from their bonus type, joined within the same
    // company.
    c.bonosAdm = Lineas("SELECT tb.CodLRE, tb.ImponTrib, Sum(s.Valor) as Bono FROM BonosAdm as s INNER JOIN TiposBono "
                        "tb ON s.idEmpresa=tb.idEmpresa And s.idTBono=tb.idTBono WHERE s.idEmpresa=? And s.idEmpl=? "
                        "And s.AnoMes=? GROUP BY tb.CodLRE, tb.ImponTrib ORDER BY tb.CodLRE",
                        clave, "ImponTrib", "Bono");
    // Deductions have no class column; the empty class field leaves clase at 0 in every line.
    c.descuentos = Lineas("SELECT CodLRE, Sum(Valor) as Descto FROM Descuentos as s WHERE s.idEmpresa=? And "
                          "s.idEmpl=? And s.AnoMes=? GROUP BY CodLRE ORDER BY CodLRE",
                          clave, "", "Descto");
    return c;
}

}  // namespace qsr
