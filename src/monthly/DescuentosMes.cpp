// The month's miscellaneous deductions without a window (see DescuentosMes.h).
#include "monthly/DescuentosMes.h"

#include "common/Numbers.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "payroll/Indicadores.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// These bounds are the codes of the ten generic union dues, and 3171 stands for union number 1.
constexpr int32_t kPrimerSindicato = 3171;
constexpr int32_t kUltimoSindicato = 3180;

}  // namespace

std::vector<ItemDescLRE> ItemsLreDescuentos(int32_t idEmpresa) {
    // The list opens with the empty item (code 0) so that a row can carry no LRE code.
    std::vector<ItemDescLRE> v{{"", 0}};
    bool sindicatos = false;
    for (const ItemLRE& i : LreDescuentos) {
        // Items without a positive code are never offered.
        if (i.CodLRE <= 0) continue;
        // The first code inside the union range is replaced by the company's unions, and the flag
        // skips the other nine. Only unions with a positive RutSind are listed. For example, union
        // number 2 gets code 3171 + 2 - 1 = 3172.
        if (i.CodLRE >= kPrimerSindicato && i.CodLRE <= kUltimoSindicato) {
            if (sindicatos) continue;
            sindicatos = true;
            Consulta q("SELECT CodSind FROM Sindicatos WHERE idEmpresa=? AND RutSind > 0 ORDER BY CodSind",
                       {DbValue(idEmpresa)});
            for (; !q.Eof(); q.MoveNext()) {
                const int32_t n = q.Lng("CodSind");
                v.push_back({"Cuota Sindicato N° " + std::to_string(n), kPrimerSindicato + n - 1});
            }
            continue;
        }
        v.push_back({i.Nombre, i.CodLRE});
    }
    return v;
}

std::string NombreLreDescuento(int32_t codigo) { return LreDescuentos[size_t(IdxDescLRE(codigo))].Nombre; }

std::string TextoProporc(std::optional<int32_t> proporc) {
    // A NULL value shows as empty, 0 as "No", 1 as "Si", and any other value as "?".
    if (!proporc) return std::string();
    if (*proporc == 0) return "No";
    if (*proporc == 1) return "Si";
    return "?";
}

int32_t CodigoProporc(const std::string& texto) { return SNtoBool(texto, 2); }

std::vector<std::string> DescripcionesDescuentos(int32_t idEmpresa, int32_t desdeAnoMes) {
    std::vector<std::string> v;
    Consulta q("SELECT DISTINCT Descrip FROM Descuentos WHERE idEmpresa=? AND AnoMes >= ? ORDER BY Descrip",
               {DbValue(idEmpresa), DbValue(desdeAnoMes)});
    for (; !q.Eof(); q.MoveNext()) {
        // Descriptions are trimmed and blank ones are dropped, so no empty choice is offered.
        const std::string d = TrimBlanks(q.Txt("Descrip"));
        if (!d.empty()) v.push_back(d);
    }
    return v;
}

std::string SqlDescuentos(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params) {
    // Rows come in employee order and then by key.
    return "SELECT d.idDescuento, Empleados.idEmpl, Empleados.Rut, d.Descrip, d.TipoValor, d.Monto, d.CodLRE, "
           "d.Proporc, " +
           SqlNombreEmpl(true) +
           " FROM Descuentos as d INNER JOIN Empleados ON d.idEmpresa=Empleados.idEmpresa And d.idEmpl=Empleados.idEmpl" +
           JoinSueldosMes("d") + CondicionesMes(ctx, "d", f, params) + CondicionCopia(f, true) + kOrdenEmpleados +
           ", d.idDescuento";
}

namespace {

// Descriptions are written through TextoGrabado with 50 as the limit.
DbValue Descrip(const std::string& s) { return TextoGrabado(s, 50); }

// A code that was never chosen is stored as NULL, not 0, which keeps it apart from a row where the
// empty item was chosen.
DbValue Lre(const std::optional<int32_t>& c) { return c ? DbValue(*c) : DbValue::Null(); }

}  // namespace

SentenciaGrilla InsertaDescuento(int32_t idEmpresa, int32_t anoMes, const FilaDescuento& f) {
    SentenciaGrilla s;
    s.sql = "INSERT INTO Descuentos (AnoMes, idEmpl, Descrip, Monto, idEmpresa, TipoValor, CodLRE, Proporc) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    s.params = {DbValue(anoMes),      DbValue(f.idEmpl), Descrip(f.Descrip), DbValue(f.Monto),
                DbValue(idEmpresa),   DbValue(f.TipoValor), Lre(f.CodLRE),   DbValue(f.Proporc)};
    return s;
}

SentenciaGrilla ActualizaDescuento(int32_t idEmpresa, int32_t idDescuento, int32_t anoMes, const FilaDescuento& f) {
    SentenciaGrilla s;
    // The row is matched by key and company only. Setting AnoMes to the value passed in moves a
    // "Mes Sig." row into the next month, and exactly one affected row is expected.
    s.sql = "UPDATE Descuentos SET Monto=?, TipoValor=?, idEmpl=?, Descrip=?, CodLRE=?, AnoMes=?, Proporc=? "
            "WHERE idDescuento=? AND idEmpresa=?";
    s.params = {DbValue(f.Monto),  DbValue(f.TipoValor), DbValue(f.idEmpl),     Descrip(f.Descrip), Lre(f.CodLRE),
                DbValue(anoMes),   DbValue(f.Proporc),   DbValue(idDescuento), DbValue(idEmpresa)};
    s.filasEsperadas = 1;
    return s;
}

}  // namespace qsr
