// Applying accepted FUNs to the health plans: the plan values of each kind
// of contribution, the employee's Isapre only in the working month, one
// transaction, and the stored payslip made stale.
#include <gtest/gtest.h>

#include "app/ComDb.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "monthly/EntradaMesFixture.h"
#include "net/xdata/ProcesoFunes.h"
#include "support/db/WriteFaults.h"
#include "support/pg/RelevoPg.h"

namespace qsr::test {

namespace {

RegFun Aceptado(int32_t idEmpl, int32_t folio, double porc, double uf, int32_t pesos, int32_t idIsapre) {
    RegFun f;
    f.idEmpl = idEmpl;
    f.RutAfi = 10000000 + idEmpl;
    f.Folio = folio;
    f.Estado = 1;
    f.Decision = 2;
    f.Cambiado = true;
    f.CotPorc = porc;
    f.CotUF = uf;
    f.CotPesos = pesos;
    f.idIsapre = idIsapre;
    return f;
}

}  // namespace

class ProcesoFunesTest : public EntradaMesTest {
protected:
    std::string PlanDe(int32_t idEmpl, int32_t anoMes) {
        Consulta q("SELECT * FROM IsapreEmp WHERE idEmpl=" + std::to_string(idEmpl) +
                   " AND AnoMes=" + std::to_string(anoMes));
        if (q.Eof()) return "ninguno";
        return S(q.Dbl("ValorUF")) + "|" + S(q.Dbl("AdicSalud")) + "|" + std::to_string(q.Lng("monAdicSalud")) + "|" +
               q.Txt("NumContrato") + "|" + std::to_string(q.Lng("idIsapre"));
    }
};

TEST_F(ProcesoFunesTest, EachKindOfContributionGivesItsPlan) {
    const int32_t a = EmpleadoIsapre({"Soto", "Lara", "Ana", 11111111}, kIsapreBanmedica);
    const int32_t b = EmpleadoIsapre({"Rios", "Paz", "Luis", 12222222}, kIsapreBanmedica);
    const int32_t c = EmpleadoIsapre({"Vera", "Gil", "Rosa", 13333333}, kIsapreBanmedica);
    const int32_t d = EmpleadoIsapre({"Mora", "Diaz", "Juan", 14444444}, kIsapreBanmedica);
    const int32_t e = EmpleadoIsapre({"Pino", "Rey", "Eva", 16666666}, kIsapreBanmedica);
    Plan(a, kMes);  // Banmédica 3.5 UF, replaced by the FUN
    Resumen(a, kMes);
    std::vector<RegFun> l = {
        Aceptado(a, 9001, 7, 1.25, 0, kIsapreConsalud),     // 7 % plus UF
        Aceptado(b, 9002, 7, 0, 12000, kIsapreConsalud),    // 7 % plus pesos
        Aceptado(c, 9003, 0, 0, 85000, kIsapreConsalud),    // pesos only
        Aceptado(d, 9004, 0, 3.2, 1500, kIsapreConsalud),   // UF plus pesos
        Aceptado(e, 9005, 0, 120, 0, kIsapreConsalud),      // 120 UF: no plan
    };
    RegFun rechazado = Aceptado(e, 9006, 0, 2, 0, kIsapreConsalud);
    rechazado.Decision = 3;
    l.push_back(rechazado);
    const ResultadoProcesoFunes r = ProcesaFunes(Payroll(), kMes, l, 6, false);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.actualizados, 4);
    EXPECT_EQ(r.rechazados, 1);
    EXPECT_EQ(PlanDe(a, kMes), "0|1.25|3|9001|3");
    EXPECT_EQ(PlanDe(b, kMes), "0|12000|2|9002|3");
    EXPECT_EQ(PlanDe(c, kMes), "85000|0|2|9003|3");
    EXPECT_EQ(PlanDe(d, kMes), "3.2|1500|2|9004|3");
    EXPECT_EQ(PlanDe(e, kMes), "ninguno");
    ASSERT_EQ(r.omitidos.size(), 1u);
    EXPECT_NE(r.omitidos[0].find("120 UF"), std::string::npos);
    EXPECT_EQ(Cuenta("IsapreEmp", "idEmpl=" + std::to_string(a)), 1);
    // The working month: the employee's record follows the plan.
    EXPECT_EQ(Num("SELECT idIsapre as N FROM Empleados WHERE idEmpl=" + std::to_string(a)), kIsapreConsalud);
    EXPECT_EQ(Num("SELECT idIsapre as N FROM Empleados WHERE idEmpl=" + std::to_string(e)), kIsapreBanmedica);
    // The stored payslip no longer matches the plan.
    EXPECT_EQ(Cuenta("Resumen", "idEmpl=" + std::to_string(a) + " AND AnoMes=" + std::to_string(kMes)), 0);
    EXPECT_EQ(TextoProcesoFunes(r).rfind("Se actualizaron los planes de 4 empleados.", 0), 0u);
}

TEST_F(ProcesoFunesTest, AnotherMonthLeavesTheEmployeeRecord) {
    const int32_t a = EmpleadoIsapre({"Soto", "Lara", "Ana", 11111111}, kIsapreBanmedica);
    const ResultadoProcesoFunes r =
        ProcesaFunes(Payroll(), kMesAnt, {Aceptado(a, 9001, 0, 4, 0, kIsapreConsalud)}, 1, false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(PlanDe(a, kMesAnt), "4|0|2|9001|3");
    EXPECT_EQ(PlanDe(a, kMes), "ninguno");
    EXPECT_EQ(Num("SELECT idIsapre as N FROM Empleados WHERE idEmpl=" + std::to_string(a)), kIsapreBanmedica);
}

TEST_F(ProcesoFunesTest, AFailedStatementLeavesNothingWritten) {
    const int32_t a = EmpleadoIsapre({"Soto", "Lara", "Ana", 11111111}, kIsapreBanmedica);
    const int32_t b = EmpleadoIsapre({"Rios", "Paz", "Luis", 12222222}, kIsapreBanmedica);
    Plan(a, kMes);
    Resumen(a, kMes);
    const std::string antes = VolcadoIsapre();
    Exec("CREATE TRIGGER falla BEFORE INSERT ON IsapreEmp WHEN NEW.idEmpl=" + std::to_string(b) +
         " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    const ResultadoProcesoFunes r = ProcesaFunes(
        Payroll(), kMes, {Aceptado(a, 9001, 0, 4, 0, kIsapreConsalud), Aceptado(b, 9002, 0, 5, 0, kIsapreConsalud)}, 2,
        false);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.actualizados, 0);
    EXPECT_NE(r.error.find("no se guardó ningún cambio"), std::string::npos);
    EXPECT_EQ(VolcadoIsapre(), antes);
    EXPECT_EQ(Num("SELECT idIsapre as N FROM Empleados WHERE idEmpl=" + std::to_string(a)), kIsapreBanmedica);
    EXPECT_EQ(Cuenta("Resumen", "idEmpl=" + std::to_string(a)), 1);
}

// The stale payslip's removal refused: nothing written, no box shown while
// the plans are held (the tests' sink fails one), and the result names the
// cause once, in the program's words, with no statement.
TEST_F(ProcesoFunesTest, ARefusedPayslipRemovalIsNamedOnceWithoutABox) {
    const int32_t a = EmpleadoIsapre({"Soto", "Lara", "Ana", 11111111}, kIsapreBanmedica);
    Plan(a, kMes);
    Resumen(a, kMes);
    const std::string antes = VolcadoIsapre();
    RefuseWrites(DbSession.Db, "NoResumen", "Resumen", "DELETE");
    Sink().Clear();
    const ResultadoProcesoFunes r =
        ProcesaFunes(Payroll(), kMes, {Aceptado(a, 9001, 0, 4, 0, kIsapreConsalud)}, 1, false);
    DropRefusal(DbSession.Db, "NoResumen", "Resumen");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    const std::string fin = "; no se guardó ningún cambio.\r\n\r\nLos cambios violan una restricción de la tabla. (bloqueado).";
    ASSERT_GE(r.error.size(), fin.size()) << r.error;
    EXPECT_EQ(r.error.substr(r.error.size() - fin.size()), fin) << r.error;
    EXPECT_EQ(VolcadoIsapre(), antes);
    EXPECT_EQ(Cuenta("Resumen", "idEmpl=" + std::to_string(a)), 1);
}

TEST_F(ProcesoFunesTest, AfterAFailedReportOnlyAnsweredFunsApply) {
    const int32_t a = EmpleadoIsapre({"Soto", "Lara", "Ana", 11111111}, kIsapreBanmedica);
    const int32_t b = EmpleadoIsapre({"Rios", "Paz", "Luis", 12222222}, kIsapreBanmedica);
    RegFun pendiente = Aceptado(a, 9001, 0, 4, 0, kIsapreConsalud);
    pendiente.Nombres = "Ana";
    RegFun yaAceptado = Aceptado(b, 9002, 0, 5, 0, kIsapreConsalud);
    yaAceptado.Estado = 2;
    const ResultadoProcesoFunes r = ProcesaFunes(Payroll(), kMes, {pendiente, yaAceptado}, 2, true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.actualizados, 1);
    EXPECT_EQ(PlanDe(a, kMes), "ninguno");
    EXPECT_EQ(PlanDe(b, kMes), "5|0|2|9002|3");
    ASSERT_EQ(r.noInformados.size(), 1u);
    EXPECT_NE(TextoProcesoFunes(r).find("No se informaron al Portal Isapres"), std::string::npos);
}

// The plans' commit whose answer never came (the relay between the program
// and the server lets the COMMIT through and loses its answer): the server
// stored the plans, and the result says only that nobody knows whether they
// were stored, in the commit's own words, never that nothing was saved.
class OnServerProcesoFunes : public ProcesoFunesTest {};

TEST_F(OnServerProcesoFunes, UnaConfirmacionSinRespuestaSeDiceConSusPalabras) {
    ASSERT_TRUE(server_);
    const int32_t a = EmpleadoIsapre({"Soto", "Lara", "Ana", 11111111}, kIsapreBanmedica);
    RelevoPg relevo(server_->Connect());
    WriteIni(CfgFile, "DataBase", "Conexion", relevo.Connect());
    CloseObj(DbSession.Db);
    ASSERT_TRUE(OpenComDb());
    relevo.Arma();
    const ResultadoProcesoFunes r =
        ProcesaFunes(Payroll(), kMes, {Aceptado(a, 9001, 0, 4, 0, kIsapreConsalud)}, 1, false);
    EXPECT_EQ(relevo.Cortes(), 1);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(kNoSeSabeSiQuedoGrabado), std::string::npos) << r.error;
    for (const char* falso : {"no se guardó", "No se pudieron"})
        EXPECT_EQ(r.error.find(falso), std::string::npos) << falso << " en: " << r.error;
    EXPECT_EQ(ServerValue(server_->Connect(), "SELECT NumContrato FROM IsapreEmp WHERE idEmpl=" + std::to_string(a) +
                                                  " AND AnoMes=" + std::to_string(kMes)),
              "9001");
    CloseObj(DbSession.Db);
}

}  // namespace qsr::test
