// A company file of the separate layout at structure version 90, holding the
// month results of March 2024, goes through the company ladder with the
// payroll's month recalculation installed.  Legal values of the month as in
// CalcFixture.h.
//
//   employee 1: reduction of working time the whole month (1 to 31 March,
//   31 days), agreed income 300.000, 30 agreed days, and 3 days of unpaid
//   leave (kind 4) from the 11th:
//     days over which the movement is prorated: the lesser of 30 and 31 = 30
//     value of the days not worked = 300.000 x 3 / 30 = 30.000
//     pension base of the movement = 300.000 - 30.000 = 270.000 (below the cap)
//   employee 2: the same reduction without leave or days off: not worked out
//   again, its result keeps no value in the new column.
//   employee 3: 3 days of unpaid leave without the movement: the same.
//
// A month before the company's working month is worked out from its stored
// snapshot of the employee (pension fund Habitat, while the employee's own
// row now says Modelo), which the store writes back as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppState.h"
#include "common/Clock.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "db/schema/UpgradeEmpr.h"
#include "payroll/RecalculoEscalera.h"
#include "payroll/TramosImpuesto.h"
#include "schema/CompanyV0.h"
#include "support/TestSupport.h"

namespace qsr {
namespace {

constexpr int32_t kEmpresa = 7;

int32_t DiaRecalculoEscalera(int y, int m, int d) { return static_cast<int32_t>(DaysFromCivil(y, m, d)); }

class RecalculoEscalera : public ::testing::Test {
protected:
    void SetUp() override {
        test::Sink().Clear();
        SetClockForTests(static_cast<double>(DiaRecalculoEscalera(2024, 4, 5)));
        const std::string comun = (dir_ / "QsRemu.db").string();
        NewCommonDatabase(comun, DbLayout::Separate, "x");
        const std::string path = (dir_ / "empresa.db").string();
        test::NewCompanyFileV0(path);
        db_ = OpenDatabase(path);
        db_->Attach(comun, "comun");
        DbSession.Db = db_;
        UpgradeSteps antes;
        for (const UpgradeStep& s : CompanyUpgradeSteps())
            if (s.first < 90) antes.push_back(s);
        ASSERT_EQ(CorrigeBaseEmpr(db_, kEmpresa, true, antes).version, 90);
        InstalaRecalculoEscalera();
        test::Sink().Clear();
    }
    void TearDown() override {
        SetMonthRecalc({});
        SetClockForTests(std::nullopt);
        if (db_) db_->Close();
        DbSession.Db.reset();
    }

    void Exec(const std::string& sql) {
        ASSERT_GE(ExecSql(db_, sql, false), 0) << sql << "\n" << DbSession.LastErrText;
    }
    DbValue Valor(const std::string& sql) {
        const DbResult r = db_->Query(sql);
        return r.rows ? r.values.at(0) : DbValue();
    }
    DbValue Resumen(int32_t idEmpl, const std::string& col) {
        return Valor("SELECT " + col + " FROM Resumen WHERE idEmpresa=7 And AnoMes=202403 And idEmpl=" +
                     std::to_string(idEmpl));
    }

    // March 2024: the month's legal values, the company and its month.
    void Mes() {
        Exec("INSERT INTO Empresas (idEmpresa, Rut, RazonSoc, AnoMes) VALUES (7, '76123456-0', 'Prueba', 202403)");
        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202403, 37093.52, 64793, 460000, 343149)");
        ASSERT_TRUE(UpdImpuestos(202403, 64793));
        Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) SELECT idAFP, 202403, 0.0058, 0.0058, "
             "0.0149 FROM AFP WHERE AFP='Modelo'");
        Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta) VALUES "
             "(202403, 1, 20328, 0, 515879), (202403, 2, 12475, 515880, 753496), "
             "(202403, 3, 3942, 753497, 1175196), (202403, 4, 0, 1175197, 99999999)");
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, "
             "AsigFamPorTramo, RangoSIS, idZona) VALUES (7, 202403, 0, 1, 0.0093, 0, 0, 1, 2, 0)");
    }
    // An employee with his salary row, Fonasa and a stored result of the
    // month (net pay 1, to see whether it is written again).
    void Empleado(int32_t id) {
        const std::string i = std::to_string(id);
        Exec("INSERT INTO Empleados (idEmpresa, idEmpl, Rut, Nombre, FIngreso, FTermino, Indefinido, Activo, Regimen, "
             "idAFP, idIsapre, ConSegCes, FNacim, Pensionado, Nacional, Sexo, Patronal) SELECT 7, " +
             i + ", '1000000" + i + "-0', 'Perez Soto Juan', " + std::to_string(DiaRecalculoEscalera(2020, 1, 2)) + ", 0, 1, 1, 0, idAFP, 1, 1, " +
             std::to_string(DiaRecalculoEscalera(1985, 5, 10)) + ", 0, 0, 0, 0 FROM AFP WHERE AFP='Modelo'");
        Exec("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase, Gratific, TSueldo, HorasSem, DiasMensuales, "
             "DiasSemana) VALUES (7, 202403, " + i + ", 800000, 0, 1, 45, 30, 5)");
        Exec("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUF, Valor, TipoValor, AdicSalud, "
             "monAdicSalud) VALUES (7, 202403, " + i + ", 1, 0, 0, 2, 0, 2)");
        Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, Liquido) VALUES (7, 202403, " + i + ", 1)");
    }
    void Reduccion(int32_t id) {
        Exec("INSERT INTO MovPersonal (IdEmpresa, IdEmpl, AnoMes, TipoMov, Desde, Hasta, ImponPactado) VALUES (7, " +
             std::to_string(id) + ", 202403, 15, " + std::to_string(DiaRecalculoEscalera(2024, 3, 1)) + ", " +
             std::to_string(DiaRecalculoEscalera(2024, 3, 31)) + ", 300000)");
    }
    void PermisoSinSueldo(int32_t id) {
        Exec("INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, Tipo) VALUES (7, " +
             std::to_string(id) + ", 202403, 11, 3, 4)");
    }

    test::TempDir dir_;
    DbRef db_;
};

TEST_F(RecalculoEscalera, OnlyReducedMonthsWithUnpaidLeaveAreWorkedOutAgainAndStored) {
    Mes();
    for (int32_t id : {1, 2, 3}) Empleado(id);
    Reduccion(1);
    PermisoSinSueldo(1);
    Reduccion(2);
    PermisoSinSueldo(3);

    const UpgradeResult r = CorrigeBaseEmpr(db_, kEmpresa, true);
    ASSERT_TRUE(r.Ok());
    ASSERT_EQ(r.version, kLastVerBdEmp);

    EXPECT_EQ(Resumen(1, "ValNoTrab21227").Lng(), 30000);
    EXPECT_EQ(Resumen(1, "ImponAfp21227").Lng(), 270000);
    EXPECT_NE(Resumen(1, "Liquido").Lng(), 1);
    for (int32_t id : {2, 3}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(Resumen(id, "ValNoTrab21227").IsNull());
        EXPECT_EQ(Resumen(id, "Liquido").Lng(), 1);
    }
    // The only box is the calculation's notice that the measure had ended
    // by then: no statement of the calculation or the store failed.
    for (const auto& m : test::Sink().shown) EXPECT_NE(m.text.find("DS 2097"), std::string::npos) << m.text;
    // The session and the program's open company are as they were.
    EXPECT_EQ(DbSession.Db, db_);
    EXPECT_EQ(EmpresaActual.idEmpresa, 0);
}

TEST_F(RecalculoEscalera, APastMonthIsWorkedOutFromItsSnapshot) {
    Mes();
    Exec("UPDATE AnoMesEmpr SET Cierre=1 WHERE idEmpresa=7");
    Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, "
         "AsigFamPorTramo, RangoSIS, idZona) VALUES (7, 202404, 0, 1, 0.0093, 0, 0, 1, 2, 0)");
    Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) SELECT idAFP, 202403, 0.0127, 0.0127, "
         "0.0149 FROM AFP WHERE AFP='Habitat'");
    Empleado(1);
    Exec("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, idAFP, Regimen) SELECT 7, 1, 202403, idAFP, 0 FROM AFP "
         "WHERE AFP='Habitat'");
    Reduccion(1);
    PermisoSinSueldo(1);

    ASSERT_TRUE(CorrigeBaseEmpr(db_, kEmpresa, true).Ok());
    EXPECT_EQ(Resumen(1, "ValNoTrab21227").Lng(), 30000);
    EXPECT_EQ(Valor("SELECT a.AFP FROM EmplHist h INNER JOIN AFP a ON h.idAFP=a.idAFP WHERE h.idEmpresa=7 And "
                    "h.idEmpl=1 And h.AnoMes=202403")
                  .Str(),
              "Habitat");
}

// The month worked out again meets a notice of the calculation (the measure
// had ended by then): it is shown once the ladder's transaction is over.
// While it is up nothing of the file is held: another clerk's save goes
// through at once.
TEST_F(RecalculoEscalera, ItsNoticesWaitUntilTheLadderCommitted) {
    Mes();
    Empleado(1);
    Reduccion(1);
    PermisoSinSueldo(1);

    struct Vigia : MsgSink {
        DbRef db;
        std::string ruta;
        struct Caja {
            std::string texto;
            int nivel;
            bool otroGraba;
        };
        std::vector<Caja> cajas;
        void Beep(int32_t) override {}
        int16_t Show(const std::string& texto, int32_t estilo) override {
            test::CompruebaCajaSinTransaccion(texto);
            bool graba = false;
            DbRef otra = OpenDatabase(ruta);
            try {
                otra->Execute("PRAGMA busy_timeout = 0", {});
                graba = otra->Execute("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (7, 1, "
                                      "202404, 'otro', 1)",
                                      {}) == 1;
            } catch (const DbException&) {
                graba = false;
            }
            otra->Close();
            cajas.push_back({texto, db->TransLevel(), graba});
            return DefaultAnswer(estilo);
        }
    } vigia;
    vigia.db = db_;
    vigia.ruta = (dir_ / "empresa.db").string();
    MsgSink& antes = GetMsgSink();
    SetMsgSink(&vigia);
    const UpgradeResult r = CorrigeBaseEmpr(db_, kEmpresa, true);
    SetMsgSink(&antes);

    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(Resumen(1, "ValNoTrab21227").Lng(), 30000);
    ASSERT_EQ(vigia.cajas.size(), 1u);
    EXPECT_NE(vigia.cajas[0].texto.find("DS 2097"), std::string::npos) << vigia.cajas[0].texto;
    EXPECT_EQ(vigia.cajas[0].nivel, 0);
    EXPECT_TRUE(vigia.cajas[0].otroGraba) << "another clerk's save waited on the ladder and failed";
    EXPECT_EQ(Valor("SELECT count(*) FROM Bonos WHERE Descrip='otro'").Lng(), 1);
}

}  // namespace
}  // namespace qsr
