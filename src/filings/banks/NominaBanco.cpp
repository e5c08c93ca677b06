// The bank payroll list loader (see NominaBanco.h).
#include "filings/banks/NominaBanco.h"

#include <map>

#include "app/AppState.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/ResumenMes.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// The RUT number of a stored RUT text: the digits before "-", dots dropped.
// Amounts per employee of the month: net pay of the stored results.
std::map<int32_t, int64_t> MontosSueldos(const PayrollContext& ctx, const FiltroNomina& f) {
    // A cost centre above 0 narrows the read itself; the other filter values read every result of
    // the month, and the without-cost-centre case is narrowed row by row in the callback.
    FiltroResumen fr;
    if (f.idCCosto > 0) fr.idCCosto = f.idCCosto;
    std::map<int32_t, int64_t> montos;
    // Only the idCCosto and Liquido columns are asked for, and amounts add up per employee, so two
    // result rows of 300000 and 50000 give one amount of 350000.
    RecorreResumenes(ctx, DbSession.Db, f.anoMes, {"idCCosto", "Liquido"}, fr, [&](const ResumenMes& r) {
        if (f.idCCosto == kItemSinCCosto && r.idCCosto > 0) return;
        // Net pay of 0 or less adds nothing, so an employee whose rows are all at or below 0 never
        // gets a key and never reaches the list.
        if (r.Liquido <= 0) return;
        montos[r.idEmpl] += r.Liquido;
    });
    return montos;
}

// The month's advances above 0 per employee, the cost centre taken from
// the employee's salary row of the same month.
std::map<int32_t, int64_t> MontosAnticipos(const PayrollContext& ctx, const FiltroNomina& f) {
    // The LEFT JOIN keeps advances of employees with no salary row that month; the cost centre is
    // read from that salary row (alias s), which is why the join is there. Only advances above 0
    // are summed.
    std::string sql =
        "SELECT r.idEmpl, Sum(r.Monto) as Monto FROM Anticipos as r"
        " LEFT JOIN Sueldos as s ON r.idEmpl=s.idEmpl AND r.idEmpresa=s.idEmpresa AND r.AnoMes=s.AnoMes"
        " WHERE r.idEmpresa=? AND r.AnoMes=? AND r.Monto > 0";
    // The cost-centre condition is made of parsed integers only.
    sql += SqlFiltroCCosto(ctx, f.idCCosto, "s");
    sql += " GROUP BY r.idEmpl";
    Consulta q(sql, {DbValue(ctx.empresa.idEmpresa), DbValue(f.anoMes)});
    std::map<int32_t, int64_t> montos;
    for (; !q.Eof(); q.MoveNext()) {
        // The sum is read as a double and the cast cuts it to whole pesos; a total that ends at 0
        // stores no key.
        const int64_t m = static_cast<int64_t>(q.Dbl("Monto"));
        if (m > 0) montos[q.Lng("idEmpl")] = m;
    }
    return montos;
}

}  // namespace

// Only 0 to 2 index the table; any other value, -1 for an unknown type included, gets the empty
// static, so the returned reference outlives the call.
const std::string& NombreTipoCta(int16_t tipo) {
    static const std::string nombres[] = {"", "Cta. Corriente", "Cta. Vista"};
    static const std::string vacio;
    return tipo >= 0 && tipo <= 2 ? nombres[tipo] : vacio;
}

const std::string& FilaNomina::Cuenta() const {
    static const std::string vacio;
    // Without a bank code the stored number is hidden, so such a row is never payable even when
    // NroCta holds text.
    return conBanco ? nroCta : vacio;
}

// An account of blanks only counts as none, and the employee id must be above 0.
bool FilaNomina::Pagable() const { return idEmpl > 0 && !TrimBlanks(Cuenta()).empty(); }

Nomina LoadNomina(const PayrollContext& ctx, const FiltroNomina& f) {
    // The amounts are read first: they decide which employees the list holds.
    const std::map<int32_t, int64_t> montos =
        f.tipo == kNominaSueldos ? MontosSueldos(ctx, f) : MontosAnticipos(ctx, f);

    const std::string nombre = SqlNombreEmpl(false);
    std::string sql = "SELECT " + nombre +
                      " as Nombre, Empleados.Banco as EBanco, Empleados.idEmpl, RUT, Bancos.Banco, Bancos.CodSBIF,"
                      " TipoCta, NroCta, Empleados.Email FROM Empleados LEFT JOIN Bancos ON Empleados.idBanco = "
                      "Bancos.idBanco WHERE Empleados.idEmpresa=? AND Empleados.NoLibroRemu=0";
    DbParams p{DbValue(ctx.empresa.idEmpresa)};
    // In bank mode employees without a bank (idBanco 0 or less) never come back; the single-bank
    // filter adds its value to the parameters in the same order as its "?".
    if (f.banco) sql += " AND Empleados.idBanco > 0";
    if (f.idBanco != -1) {
        sql += " AND Empleados.idBanco=?";
        p.emplace_back(f.idBanco);
    }
    // Appended before ORDER BY so its condition joins the WHERE clause.
    sql += FiltroRolPrivado(ctx, true);
    // Name then RUT: two employees with the same name keep a fixed order.
    sql += " ORDER BY " + nombre + ", RUT";
    Consulta q(sql, p);

    Nomina n;
    // Room for every row at once: a list of thousands grown step by step
    // copies itself and touches fresh memory again at each step.
    n.filas.reserve(montos.size());
    for (; !q.Eof(); q.MoveNext()) {
        const auto it = montos.find(q.Lng("idEmpl"));
        // Employees without an amount are skipped; an amount whose employee the query filtered out
        // never appears.
        if (it == montos.end()) continue;
        FilaNomina fila;
        fila.idEmpl = it->first;
        fila.monto = it->second;
        fila.nombre = ProperCase(q.Txt("Nombre"));
        fila.rut = RutNumSinDigito(q.Txt("RUT"));
        if (f.banco) {
            fila.eBanco = q.Txt("EBanco");
            fila.email = q.Txt("Email");
            // A null code counts as 0; only a code above 0 fills bank, type and account, and
            // otherwise codSBIF is forced to 0 even when stored negative.
            fila.codSBIF = q.IsNull("CodSBIF") ? 0 : q.Lng("CodSBIF");
            fila.conBanco = fila.codSBIF > 0;
            if (fila.conBanco) {
                fila.banco = ProperCase(q.Txt("Banco"));
                const int32_t tipo = q.IsNull("TipoCta") ? 0 : q.Lng("TipoCta");
                // A null type reads as 0 ("none"); an out-of-range type such as 5 becomes -1, and
                // the cells then leave both type columns blank.
                fila.tipoCta = tipo >= 0 && tipo <= 2 ? static_cast<int16_t>(tipo) : int16_t{-1};
                fila.nroCta = q.Txt("NroCta");
            } else {
                fila.codSBIF = 0;
            }
        }
        // The total adds only the rows listed, in 64 bits.
        n.total += fila.monto;
        n.filas.push_back(std::move(fila));
    }
    return n;
}

std::array<std::string, kNominaCols> CeldasNomina(const FilaNomina& f, bool banco, bool sinFormato, int32_t indice) {
    std::array<std::string, kNominaCols> c;
    c[0] = f.nombre;
    // Without formatting the RUT is digits, "-" and check digit with no dots; otherwise FmtRut
    // shapes it.
    c[1] = sinFormato ? std::to_string(f.rut) + "-" + DigitoRut(f.rut) : FmtRut(f.rut);
    c[2] = Format(static_cast<double>(f.monto), sinFormato ? "0" : "#,##0");
    if (banco && f.conBanco) {
        c[3] = f.banco;
        c[4] = Format(f.codSBIF, "000");
        if (f.tipoCta >= 0) {
            c[5] = NombreTipoCta(f.tipoCta);
            c[9] = std::to_string(f.tipoCta);
        }
        // Without formatting only "-" and " " are taken out of the account; other separators stay.
        c[6] = sinFormato ? StrReplace(StrReplace(f.nroCta, "-", "", vbTextCompare), " ", "", vbTextCompare) : f.nroCta;
    }
    if (banco) c[7] = f.email;
    c[8] = std::to_string(f.idEmpl);
    // Bank mode marks indices 4, 9, 14..., i.e. the fifth, tenth and fifteenth rows; plain mode
    // marks every row.
    if (!banco || (indice + 1) % 5 == 0) c[10] = "L";
    return c;
}

}  // namespace qsr
