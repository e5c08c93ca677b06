// The bulk contract rows (see ContrCarga.h).
#include "filings/contracts/ContrCarga.h"

#include <cstdio>

#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "filings/contracts/ContrCampos.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// A number column as plain text; "" for NULL.
std::string Num(const Consulta& q, const std::string& campo) {
    // A stored number is written with no decimals, and NULL becomes an empty cell.
    if (q.IsNull(campo)) return "";
    return Format(q.Dbl(campo), "0");
}
// A text column; "" for NULL.
std::string Txt(const Consulta& q, const std::string& campo) { return q.IsNull(campo) ? "" : q.Txt(campo); }
// A number column read as GetField does: NULL as 0.
std::string Num0(const Consulta& q, const std::string& campo) { return q.IsNull(campo) ? "0" : Num(q, campo); }
// A day number above 1000 as dd/mm/yyyy; "" otherwise.
std::string Fecha(const Consulta& q, const std::string& campo) {
    if (q.IsNull(campo)) return "";
    const double d = q.Dbl(campo);
    return d > 1000 ? FormatDate(d, "dd/mm/yyyy") : "";
}
// A time kept as hhmm (0 to 2399) as hh:nn; "" outside that span.
std::string Hora(const Consulta& q, const std::string& campo) {
    if (q.IsNull(campo)) return "";
    // For example, 1275 gives 12 + 75/60 = 13 hours and 75 % 60 = 15 minutes, so "13:15". Minute
    // values above 59 carry into the hour.
    const int32_t v = q.Lng(campo);
    if (v < 0 || v > 2399) return "";
    const int32_t h = v / 100 + (v % 100) / 60;
    const int32_t m = (v % 100) % 60;
    char b[8];
    // h % 24 wraps a carried hour: 2399 gives 24 hours and 39 minutes, written as "00:39". Five
    // characters plus the terminator fit in b.
    std::snprintf(b, sizeof b, "%02d:%02d", h % 24, m);
    return b;
}
std::string Rut(const Consulta& q, const std::string& campo) {
    if (q.IsNull(campo)) return "";
    const int32_t n = q.Lng(campo);
    // The check digit comes from DigitoRut, not from storage.
    return std::to_string(n) + "-" + DigitoRut(n);
}
std::string SiNo(const Consulta& q, const std::string& campo) {
    if (q.IsNull(campo)) return "";
    const int32_t v = q.Lng(campo);
    // This gives the grid's yes/no text. A stored value other than 0 or 1 shows as "?".
    return v == 0 ? "No" : v == 1 ? "Si" : "?";
}
// The RUT number of the employee record's RUT text (dots, dash and check
// digit dropped).
const char* kCamposContr =
    "c.idContr, c.CodComuContr, c.DNI, c.CodDiscap, c.CodInval, c.CodSubContr, c.RutEmprPrin, c.EmpServTrans,"
    " c.RutEmprUsuaria, c.ComuFaena, c.CalleFaena, c.NroCalleFaena, c.DptoFaena, c.ZonaGeo1, c.ZonaGeo2,"
    " c.ZonaGeo3, c.ZonaGeo4, c.ZonaGeo5, c.MontoImpon, c.CodHaber1, c.Monto1, c.PerDeveng1, c.CodHaber2,"
    " c.Monto2, c.PerDeveng2, c.CodHaber3, c.Monto3, c.PerDeveng3, c.CodHaber4, c.Monto4, c.PerDeveng4,"
    " c.CodHaber5, c.Monto5, c.PerDeveng5, c.GratifFPago, c.GratifPerPago, c.RemPrePago, c.RemDiaPago,"
    " c.RemFPago, c.RemAntic, c.CodTipoJorn, c.ResolJorn, c.FecResol, c.DurJorn, c.Turnos, c.NroDiasJorn,"
    " c.CodRotac, c.TmColac, c.TmColacImp, c.TmColacNoImp, c.LunIni, c.LunFin, c.MarIni, c.MarFin, c.MieIni,"
    " c.MieFin, c.JueIni, c.JueFin, c.VieIni, c.VieFin, c.SabIni, c.SabFin, c.DomIni, c.DomFin, c.Afecto_A,"
    " c.FecIniInstrCol, c.FecFinInstrCol, c.Funciones, c.GratifMod, c.RemuOtrosPact";

// The order must match grid columns 69 to 82 (Monday start, Monday end, …, Sunday end), because
// the loading loop fills them by index.
const char* kHoras[] = {"LunIni", "LunFin", "MarIni", "MarFin", "MieIni", "MieFin", "JueIni",
                        "JueFin", "VieIni", "VieFin", "SabIni", "SabFin", "DomIni", "DomFin"};

}  // namespace

int32_t CodDT2Empresa(const PayrollContext& ctx) {
    Consulta q("SELECT CodDT2 FROM Comunas WHERE CodComuna=?", {DbValue(ctx.empresa.CodComuna)});
    // With no matching comuna row, or a NULL code, the company code is 0.
    if (q.Eof() || q.IsNull("CodDT2")) return 0;
    return q.Lng("CodDT2");
}

std::string GetComunaSucursal(const PayrollContext& ctx, int32_t idEmpl, int32_t anoMes, int32_t codEmpresa) {
    // The company's code is the fallback used only when the month has no salary row with a branch.
    int32_t cod = codEmpresa;
    Consulta q(
        "SELECT c.CodDT2 FROM (Sueldos as s INNER JOIN Sucursales as su ON s.idEmpresa=su.idEmpresa And "
        "s.idSucursal=su.idSucursal) INNER JOIN Comunas c ON su.idComuna=c.idComuna"
        " WHERE s.idEmpresa=? And s.AnoMes=? And s.idEmpl=?",
        {DbValue(ctx.empresa.idEmpresa), DbValue(anoMes), DbValue(idEmpl)});
    // If a salary row exists but its comuna has a NULL code, the result is 0, which gives "". The
    // company code is not used in that case.
    if (!q.Eof()) cod = q.IsNull("CodDT2") ? 0 : q.Lng("CodDT2");
    return cod > 0 ? std::to_string(cod) : "";
}

std::vector<FilaContr> LoadContrMasiv(const PayrollContext& ctx, int32_t d1, int32_t d2, int32_t codDT2Empresa) {
    // The LEFT JOIN on ContrMasiv keeps employees with no saved contract; their contract columns
    // read as NULL and give empty cells. PrimMes is the earliest month the employee has in
    // Resumen.
    std::string sql = std::string("SELECT ") + kCamposContr +
                      ", e.idEmpl, e.Rut, e.FIngreso, e.FTermino, e.FNacim, e.Nombres, e.ApPaterno, e.ApMaterno,"
                      " e.email, e.Sexo, e.Tel, e.Cel, e.Indefinido, cTrab.CodDT2 as CodDT2Trab, e.Direc,"
                      " e.DirecNro, e.DirecDpto, e.Cargo, Paises.CodDT as CodDTPais,"
                      " (SELECT Min(r.AnoMes) FROM Resumen as r WHERE r.idEmpresa=e.idEmpresa And r.idEmpl=e.idEmpl)"
                      " as PrimMes"
                      " FROM ((Empleados as e LEFT JOIN ContrMasiv as c ON e.idEmpresa=c.idEmpresa And e.idEmpl=c.idEmpl)"
                      " LEFT JOIN Comunas as cTrab ON e.CodComuna=cTrab.CodComuna)"
                      " LEFT JOIN Paises ON e.idPais=Paises.idPais"
                      " WHERE e.idEmpresa=? And e.FIngreso BETWEEN ? And ?";
    // The private roll is shown only to a user who may see it.
    if (!ctx.usuario.RolPrivado) sql += " And (e.RolPrivado = 0 OR e.RolPrivado IS NULL)";
    // This ordering is part of the row order the header promises; idEmpl breaks ties between equal
    // names.
    sql += " ORDER BY e.Nombres, e.idEmpl";
    Consulta q(sql, {DbValue(ctx.empresa.idEmpresa), DbValue(d1), DbValue(d2)});

    std::vector<FilaContr> filas;
    for (; !q.Eof(); q.MoveNext()) {
        // Every cell starts empty, so the row mark column (kContrColEstado) stays "".
        FilaContr f(kContrCols);
        const int32_t idEmpl = q.Lng("idEmpl");
        // An employee with no results keeps month 0 for the branch and first-month lookups.
        const int32_t primMes = q.IsNull("PrimMes") ? 0 : q.Lng("PrimMes");

        // The employee's first month in the results.
        bool conMes = false;
        int32_t tSueldo = 0;
        std::string sueldoBase, imponPrev, remAfp, remSalud;
        {
            // This runs one query per employee. The inner joins need Resumen, EmplHist and Sueldos
            // rows for that month; otherwise conMes stays false.
            Consulta m(
                "SELECT r.SueldoBase, r.ImponPrev, eh.idAFP, Afp.CodDT as CodAFP, ie.idIsapre,"
                " Isapres.CodDT as CodIsapre, s.TSueldo"
                " FROM ((((Resumen as r INNER JOIN EmplHist eh ON r.idEmpresa=eh.idEmpresa And r.idEmpl=eh.idEmpl"
                " And r.AnoMes=eh.AnoMes)"
                " INNER JOIN Sueldos s ON r.idEmpresa=s.idEmpresa And r.idEmpl=s.idEmpl And r.AnoMes=s.AnoMes)"
                " LEFT JOIN AFP ON eh.idAFP=Afp.idAfp)"
                " LEFT JOIN IsapreEmp ie ON r.idEmpresa=ie.idEmpresa And r.idEmpl=ie.idEmpl And r.AnoMes=ie.AnoMes)"
                " LEFT JOIN Isapres ON ie.idIsapre=Isapres.idIsapre"
                " WHERE r.idEmpresa=? And r.idEmpl=? And r.AnoMes=?",
                {DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl), DbValue(primMes)});
            if (!m.Eof()) {
                conMes = true;
                tSueldo = m.IsNull("TSueldo") ? 0 : m.Lng("TSueldo");
                sueldoBase = Num0(m, "SueldoBase");
                imponPrev = Num0(m, "ImponPrev");
                const int32_t idAfp = m.IsNull("idAFP") ? 0 : m.Lng("idAFP");
                // An idAFP of -1 or -2 is written as the fixed codes shown; any other value takes
                // the AFP's CodDT, with 0 when it is missing.
                remAfp = idAfp == -1 ? "101" : idAfp == -2 ? "104" : Num0(m, "CodAFP");
                remSalud = Num0(m, "CodIsapre");
            }
        }

        // A NULL idContr leaves the key empty, marking a row with no saved contract.
        f[kContrColClave] = Num(q, "idContr");
        f[kContrColEmpl] = std::to_string(idEmpl);
        const int32_t rut = RutNumSinDigito(q.Txt("Rut"));
        f[0] = std::to_string(rut) + "-" + DigitoRut(rut);
        // The contract category is always written as "1".
        f[1] = "1";
        const int32_t codContr = q.IsNull("CodComuContr") ? 0 : q.Lng("CodComuContr");
        // A saved comuna code above 0 wins. Otherwise the comuna comes from the branch that paid
        // the employee's first month.
        f[2] = codContr > 0 ? std::to_string(codContr) : GetComunaSucursal(ctx, idEmpl, primMes, codDT2Empresa);
        f[3] = Fecha(q, "FIngreso");
        f[4] = Txt(q, "DNI");
        f[5] = Fecha(q, "FNacim");
        f[6] = Txt(q, "Nombres");
        f[7] = Txt(q, "ApPaterno") + " " + Txt(q, "ApMaterno");
        // A NULL Sexo or a 0 gives "2"; any other value gives "1".
        f[8] = (q.IsNull("Sexo") || q.Lng("Sexo") == 0) ? "2" : "1";
        f[9] = Num(q, "CodDTPais");
        f[10] = Txt(q, "email");
        // Tel is used, and Cel replaces it only when Tel is empty or NULL.
        f[11] = Txt(q, "Tel").empty() ? Txt(q, "Cel") : Txt(q, "Tel");
        f[12] = Num(q, "CodDT2Trab");
        f[13] = Txt(q, "Direc");
        f[14] = Txt(q, "DirecNro");
        f[15] = Txt(q, "DirecDpto");
        f[16] = SiNo(q, "CodDiscap");
        f[17] = SiNo(q, "CodInval");
        // An empty stored text stays empty; only a missing one takes the job title.
        f[18] = q.IsNull("Funciones") ? Txt(q, "Cargo") : q.Txt("Funciones");
        f[19] = SiNo(q, "CodSubContr");
        f[20] = Rut(q, "RutEmprPrin");
        f[21] = SiNo(q, "EmpServTrans");
        f[22] = Rut(q, "RutEmprUsuaria");
        f[23] = Num(q, "ComuFaena");
        f[24] = Txt(q, "CalleFaena");
        f[25] = Txt(q, "NroCalleFaena");
        f[26] = Txt(q, "DptoFaena");
        // ZonaGeo1 to ZonaGeo5 fill columns 27 to 31.
        for (int i = 0; i < 5; ++i) f[27 + i] = Num(q, "ZonaGeo" + std::to_string(i + 1));
        f[32] = conMes ? sueldoBase : "";
        // A saved taxable amount wins over the first month's ImponPrev. Without either, the cell
        // is empty.
        f[33] = !q.IsNull("MontoImpon") ? Num(q, "MontoImpon") : (conMes ? imponPrev : "");
        // Each earning fills three adjacent columns; for example, i = 2 fills 40, 41 and 42 from
        // CodHaber3, Monto3 and PerDeveng3.
        for (int i = 0; i < 5; ++i) {
            const std::string k = std::to_string(i + 1);
            f[34 + 3 * i] = Num(q, "CodHaber" + k);
            f[35 + 3 * i] = Num(q, "Monto" + k);
            f[36 + 3 * i] = Num(q, "PerDeveng" + k);
        }
        f[49] = Num(q, "GratifFPago");
        f[50] = Txt(q, "GratifMod");
        f[51] = Num(q, "GratifPerPago");
        f[52] = Num(q, "RemPrePago");
        // With no saved pay period, the first month's TSueldo decides it: 1 gives code 2 (Mensual
        // in the remuneration-period list), 2 gives code 4 (Diario), and any other value leaves
        // the cell empty.
        if (f[52].empty()) f[52] = tSueldo == 1 ? "2" : tSueldo == 2 ? "4" : "";
        f[53] = Num(q, "RemDiaPago");
        f[54] = Num(q, "RemFPago");
        f[55] = Num(q, "RemAntic");
        // The AFP and health codes exist only when the first month was found.
        f[56] = conMes ? remAfp : "";
        f[57] = conMes ? remSalud : "";
        f[58] = Txt(q, "RemuOtrosPact");
        f[59] = Num(q, "CodTipoJorn");
        f[60] = Txt(q, "ResolJorn");
        f[61] = Fecha(q, "FecResol");
        f[62] = Num(q, "DurJorn");
        f[63] = Num(q, "Turnos");
        f[64] = Num(q, "NroDiasJorn");
        f[65] = Num(q, "TmColac");
        f[66] = Num(q, "TmColacImp");
        f[67] = Num(q, "TmColacNoImp");
        f[68] = Num(q, "CodRotac");
        for (int i = 0; i < 14; ++i) f[69 + i] = Hora(q, kHoras[i]);
        // A NULL Indefinido is taken as 0.
        f[83] = std::to_string(TipoContrDT(q.IsNull("Indefinido") ? 0 : q.Lng("Indefinido")));
        // The start of the working relationship repeats the hire date used in column 3.
        f[84] = Fecha(q, "FIngreso");
        f[85] = Fecha(q, "FTermino");
        f[97] = Num(q, "Afecto_A");
        f[98] = Fecha(q, "FecIniInstrCol");
        f[99] = Fecha(q, "FecFinInstrCol");
        // Columns 86 to 96, the OTROS_ yes/no fields, are never read from storage here, so they
        // load empty.
        filas.push_back(std::move(f));
    }
    return filas;
}

}  // namespace qsr
