// Employee display names and picker statements in both dialects, their rows
// on a small company (private roll, salary-row periods, cost-centre
// restrictions, Spanish order), the name getters and the lookups.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "BaseDatosLiq.h"
#include "app/EmpConfig.h"
#include "payroll/ListaEmpleados.h"

using namespace qsr;
using qsr::test::BaseDatosLiq;

namespace {

// The name expressions as each dialect writes them.
const std::string kNombreSqlite =
    "Concat( Concat( Empleados.ApPaterno, ' ', Empleados.ApMaterno, ', ', Empleados.Nombres ),  "
    "IIF( Coalesce(Empleados.Codigo, ' ') = ' ' , ' ' , Concat( ' (', Empleados.Codigo, ')' ) )  )";
const std::string kNombreServer =
    "Concat( Concat( Empleados.ApPaterno, ' ', Empleados.ApMaterno, ', ', Empleados.Nombres ),  "
    "CASE WHEN Coalesce(Empleados.Codigo, ' ') = ' ' THEN ' ' ELSE Concat( ' (', RTrim(Empleados.Codigo), ')' ) "
    "END  )";

class ListaEmpleadosTest : public BaseDatosLiq {
protected:
    void SetUp() override {
        BaseDatosLiq::SetUp();
        Empl(1, "'Nuñez'", "'Soto'", "'Juan'", "'15000000'", "' '", 1, 0);
        Empl(2, "'Ñuñez'", "'Rojas'", "'Ana'", "'9000000'", "'7'", 1, 0);
        Empl(3, "'Ortiz'", "'Lagos'", "'Luis'", "'8000000'", "' '", 1, 1);  // private roll
        Empl(4, "'Álvarez'", "NULL", "'Rosa'", "'7000000'", "NULL", 1, 0);
        Empl(5, "'NÚÑEZ'", "'SOTO'", "'JUAN'", "'12000000'", "' '", 1, 0);
        Empl(6, "'Zapata'", "'Pérez'", "'Eva'", "'6000000'", "' '", 0, 0);  // not active
        Empl(7, "'Nuoz'", "'Vera'", "'Pía'", "'5000000'", "' '", 1, 0);
        Sueldo(1, 202403, 2);
        Sueldo(1, 202402, 2);
        Sueldo(7, 202402, 2);
        Sueldo(2, 202403, 3);
    }
    void TearDown() override {
        DbSession.Dialect = kDialectSqlite;
        EmpConfig.CodEmplSep = 0;
        BaseDatosLiq::TearDown();
    }
    void Empl(int id, const char* paterno, const char* materno, const char* nombres, const char* rut,
              const char* codigo, int activo, int privado) {
        Exec("INSERT INTO Empleados (idEmpl, idEmpresa, ApPaterno, ApMaterno, Nombres, Rut, Codigo, Activo, Regimen, "
             "RolPrivado) VALUES (" +
             std::to_string(id) + ", 1, " + paterno + ", " + materno + ", " + nombres + ", " + rut + ", " + codigo +
             ", " + std::to_string(activo) + ", 0, " + std::to_string(privado) + ")");
    }
    void Sueldo(int id, int mes, int cc) {
        Exec("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idCCosto) VALUES (1, " + std::to_string(mes) + ", " +
             std::to_string(id) + ", " + std::to_string(cc) + ")");
    }
    // The ids the statement lists, in its order.
    std::vector<int32_t> Ids(const std::string& sql) {
        std::vector<int32_t> ids;
        Consulta q(sql);
        for (; !q.Eof(); q.MoveNext()) ids.push_back(q.Lng("idEmpl"));
        return ids;
    }
    std::string FillLista(bool activos, int32_t idEmpl, int32_t idCCosto, int32_t mes) {
        return SqlFillListaEmpl(ctx, activos, false, true, idEmpl, idCCosto, mes, true, false, false, false);
    }
    // What the statement maker writes for a dialect, whichever engine the
    // test runs on; the session's dialect is put back.
    template <class F>
    static std::string EnDialecto(int16_t dialecto, F hace) {
        const int16_t motor = DbSession.Dialect;
        DbSession.Dialect = dialecto;
        std::string sql = hace();
        DbSession.Dialect = motor;
        return sql;
    }
};

using Lista = std::vector<int32_t>;

}  // namespace

TEST_F(ListaEmpleadosTest, NameExpressionsInBothDialects) {
    const int16_t motor = DbSession.Dialect;
    DbSession.Dialect = kDialectSqlite;
    EXPECT_EQ(SqlNombreEmpl(true, "Empleados", false), kNombreSqlite + " as Nombre");
    EXPECT_EQ(SqlNombreEmplSimple(false),
              "Concat( Empleados.Nombres, ' ', Empleados.ApPaterno, ' ', Empleados.ApMaterno )");
    EXPECT_EQ(SqlNombreCodEmpl(true, "e"),
              "Concat( Concat( e.ApPaterno, ' ', e.ApMaterno, ', ', e.Nombres ),  IIF( Coalesce(e.Codigo, ' ') = ' ' , "
              "' ' , Concat( ' (', Trim(e.Codigo), ')' ) )  ) as Nombre");
    EmpConfig.CodEmplSep = 1;
    EXPECT_EQ(SqlNombreCodEmpl(true, "e"), "Concat( e.ApPaterno, ' ', e.ApMaterno, ', ', e.Nombres ) As Nombre, e.Codigo");
    EmpConfig.CodEmplSep = 0;

    DbSession.Dialect = kDialectServer;
    EXPECT_EQ(SqlNombreEmpl(true, "Empleados", false), kNombreServer + " as Nombre");
    EXPECT_EQ(SqlNombreEmpl(false, "x", true),
              "Concat( Concat( x.Nombres, ' ', x.ApPaterno, ' ', x.ApMaterno ),  CASE WHEN Coalesce(x.Codigo, ' ') = ' ' "
              "THEN ' ' ELSE Concat( ' (', RTrim(x.Codigo), ')' ) END  )");
    EXPECT_EQ(SqlNombreAfVol(),
              "Concat( Empleados.ApPaternoAfVol, ' ', Empleados.ApMaternoAfVol, ', ', Empleados.NombresAfVol ) as "
              "NombreAfVol");
    DbSession.Dialect = motor;
}

TEST_F(ListaEmpleadosTest, DisplayNamesAreNeverNullAndShowTheCode) {
    Consulta q("SELECT idEmpl, " + SqlNombreEmpl(true) + " FROM Empleados ORDER BY idEmpl");
    std::vector<std::string> nombres;
    for (; !q.Eof(); q.MoveNext()) {
        EXPECT_FALSE(q.IsNull("Nombre")) << q.Lng("idEmpl");
        nombres.push_back(q.Txt("Nombre"));
    }
    ASSERT_EQ(nombres.size(), 7u);
    EXPECT_EQ(nombres[0], "Nuñez Soto, Juan ");     // a code of one blank: a trailing blank
    EXPECT_EQ(nombres[1], "Ñuñez Rojas, Ana (7)");
    EXPECT_EQ(nombres[3], "Álvarez , Rosa ");       // no second surname, no code
    EXPECT_EQ(GetNombreEmpl(4), "Álvarez , Rosa ");
    EXPECT_EQ(GetNombreEmpl(0), "");
    EXPECT_EQ(GetNombreEmpl(99), "");
}

TEST_F(ListaEmpleadosTest, FillStatementInBothDialects) {
    ctx.usuario.CCostos = "4, 9";
    const auto esperado = [](const std::string& n) {
        return "SELECT " + n +
               " as Nombre, Empleados.idEmpl, Empleados.RUT, Count(*) as N FROM Empleados INNER JOIN Sueldos ON "
               "Empleados.idEmpresa=Sueldos.idEmpresa And Empleados.idEmpl=Sueldos.idEmpl WHERE Empleados.idEmpresa=1 "
               "AND Empleados.Activo=1 AND Empleados.Regimen = 0 AND (Empleados.RolPrivado = 0 OR Empleados.RolPrivado "
               "IS NULL) AND Sueldos.idCCosto IN ( 4,9 ) And (Empleados.Patronal IS NULL Or Empleados.Patronal = 0) "
               "AND (Sueldos.AnoMes IS NULL Or Sueldos.AnoMes = 202403) AND (Empleados.NoLibroRemu=0 OR "
               "Empleados.NoLibroRemu IS NULL) GROUP BY " +
               n + ", Empleados.idEmpl, Empleados.RUT ORDER BY " + n + " COLLATE ES, RUT";
    };
    const auto sql = [this] {
        return SqlFillListaEmpl(ctx, true, true, true, 0, 0, 202403, false, false, true, false);
    };
    EXPECT_EQ(EnDialecto(kDialectSqlite, sql), esperado(kNombreSqlite));
    EXPECT_EQ(EnDialecto(kDialectServer, sql), esperado(kNombreServer));
    // The engine's own dialect runs: nobody is in those cost centres, and
    // the same statement for cost centre 2 lists the employees of its month.
    EXPECT_EQ(Ids(sql()), Lista{});
    ctx.usuario.CCostos = "2";
    EXPECT_EQ(Ids(sql()), Lista{1});
}

TEST_F(ListaEmpleadosTest, WrapperStatementInBothDialects) {
    const auto esperado = [](const std::string& n) {
        return "SELECT " + n +
               " as Nombre, Empleados.idEmpl, Empleados.Rut , Empleados.idAfp, Empleados.ConSegCes FROM Empleados "
               "WHERE Empleados.idEmpresa=1 AND Empleados.Activo=1 AND (Empleados.RolPrivado = 0 OR "
               "Empleados.RolPrivado IS NULL) AND Empleados.idEmpl IN (SELECT Sueldos.idEmpl FROM Sueldos WHERE "
               "Sueldos.idEmpresa=1 AND (Sueldos.AnoMes IN (202401,202312)) AND Sueldos.IdCCosto= 2) ORDER BY " +
               n + " COLLATE ES, Empleados.idEmpl, Empleados.Rut";
    };
    const auto sql = [this] {
        return SqlListaEmplSelect(ctx, true, false, true, 0, 2, 202401, true, " Empleados.idAfp, Empleados.ConSegCes");
    };
    EXPECT_EQ(EnDialecto(kDialectSqlite, sql), esperado(kNombreSqlite));
    EXPECT_EQ(EnDialecto(kDialectServer, sql), esperado(kNombreServer));
}

TEST_F(ListaEmpleadosTest, PrivateRollHiddenWithoutTheRightAndSpanishOrder) {
    // Case and accents do not count, ñ comes after n: NÚÑEZ and Nuñez tie
    // (the RUT decides), Nuoz follows them, Ñuñez comes after Nuoz and before
    // Ortiz; Álvarez, with its accent, comes first.
    ctx.usuario.RolPrivado = false;
    EXPECT_EQ(Ids(FillLista(true, 0, 0, 0)), (Lista{4, 5, 1, 7, 2}));
    ctx.usuario.RolPrivado = true;
    EXPECT_EQ(Ids(FillLista(true, 0, 0, 0)), (Lista{4, 5, 1, 7, 2, 3}));
    // Not asked to hide: listed whatever the right.
    ctx.usuario.RolPrivado = false;
    EXPECT_EQ(Ids(SqlFillListaEmpl(ctx, true, false, false, 0, 0, 0, true, false, false, false)),
              (Lista{4, 5, 1, 7, 2, 3}));
    // The wrapper breaks ties by id.
    EXPECT_EQ(Ids(SqlListaEmplSelect(ctx, false, false, true, 0, 0, 0, true, "")), (Lista{4, 1, 5, 7, 2, 6}));
}

TEST_F(ListaEmpleadosTest, PeriodsWithAndWithoutSalaryRows) {
    // A month with salary rows: the employees with a row in it and those
    // that never had one (inactive ones too); Nuoz has rows in other months
    // only.
    EXPECT_EQ(Ids(FillLista(false, 0, 0, 202403)), (Lista{4, 5, 1, 2, 6}));
    // A month without any salary row: the active employees, no join.
    const std::string sinFilas = FillLista(false, 0, 0, 202405);
    EXPECT_EQ(sinFilas.find("JOIN"), std::string::npos);
    EXPECT_EQ(Ids(sinFilas), (Lista{4, 5, 1, 7, 2}));
    // A year: employees with rows in any of its months, each once.
    EXPECT_EQ(Ids(FillLista(false, 0, 0, 2024)), (Lista{1, 7, 2}));
    // One employee: no probe, no active filter.
    EXPECT_EQ(Ids(FillLista(true, 6, 0, 202405)), (Lista{6}));
    // A cost centre of the month.
    EXPECT_EQ(Ids(FillLista(false, 0, 3, 202403)), (Lista{2}));
}

TEST_F(ListaEmpleadosTest, AllowedCostCentresListEachEmployeeOnce) {
    ctx.usuario.CCostos = "2";
    // No month: a salary row in cost centre 2 in any month; Nuñez has two.
    Consulta q(FillLista(false, 0, 0, 0));
    std::vector<std::pair<int32_t, int32_t>> filas;
    for (; !q.Eof(); q.MoveNext()) filas.push_back({q.Lng("idEmpl"), q.Lng("N")});
    EXPECT_EQ(filas, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {7, 1}}));
    q.Cierra();
    // A month with rows: in that month only.
    EXPECT_EQ(Ids(FillLista(false, 0, 0, 202403)), (Lista{1}));
    // Junk in the stored list is dropped, not pasted into the statement.
    ctx.usuario.CCostos = "3, 9) OR (1=1";
    const std::string sql = FillLista(false, 0, 0, 0);
    EXPECT_NE(sql.find("IN ( 3 )"), std::string::npos) << sql;
    EXPECT_EQ(sql.find("1=1"), std::string::npos) << sql;
    EXPECT_EQ(Ids(sql), (Lista{2}));
}

TEST_F(ListaEmpleadosTest, WrapperListsTwoMonthsWithoutDuplicates) {
    // Cost centre 2 in March 2024 or the month before: Nuñez (both months,
    // listed once) and Nuoz (February).
    EXPECT_EQ(Ids(SqlListaEmplSelect(ctx, true, false, true, 0, 2, 202403, true, "")), (Lista{1, 7}));
    // January 2024 reaches back to December 2023.
    Sueldo(5, 202312, 2);
    EXPECT_EQ(Ids(SqlListaEmplSelect(ctx, true, false, true, 0, 2, 202401, true, "")), (Lista{5}));
    // A year: any month of it, each employee once.
    EXPECT_EQ(Ids(SqlListaEmplSelect(ctx, true, false, true, 0, 2, 2024, true, "")), (Lista{1, 7}));
    // Outside the payroll book.
    Exec("UPDATE Empleados SET NoLibroRemu=-1 WHERE idEmpl=7");
    EXPECT_EQ(Ids(SqlListaEmplSelect(ctx, true, false, true, 0, 2, 2024, false, "")), (Lista{1}));
}

TEST_F(ListaEmpleadosTest, NameGetters) {
    EXPECT_EQ(NombreCompleto(" JUAN ", " PEREZ ", " SOTO ", false), "PEREZ SOTO, JUAN");
    EXPECT_EQ(NombreCompleto("JUAN DE DIOS", "PEREZ", "DE LA FUENTE", true), "Perez de la Fuente, Juan de Dios");
    EXPECT_EQ(NombreCompleto("", "PEREZ", "", false), "PEREZ");  // no comma
    EXPECT_EQ(NombreCompleto("", "", "", true), "");

    Exec("UPDATE Empleados SET AfVolActivo=1, NombresAfVol='MARIA', ApPaternoAfVol=' ROJAS ', ApMaternoAfVol='DIAZ' "
         "WHERE idEmpl=1");
    Exec("UPDATE Empleados SET AfVolActivo=1, NombresAfVol=NULL, ApPaternoAfVol='VERA', ApMaternoAfVol=NULL "
         "WHERE idEmpl=2");
    Exec("UPDATE Empleados SET AfVolActivo=0, NombresAfVol='X', ApPaternoAfVol='Y' WHERE idEmpl=3");
    bool activo = false;
    EXPECT_EQ(GetNombreAfVol(1, activo), "Rojas Diaz, Maria");
    EXPECT_TRUE(activo);
    EXPECT_EQ(GetNombreAfVol(2, activo), "Vera, ");  // the comma stays without given names
    EXPECT_TRUE(activo);
    EXPECT_EQ(GetNombreAfVol(3, activo), "");
    EXPECT_FALSE(activo);
    activo = true;
    EXPECT_EQ(GetNombreAfVol(0, activo), "");
    EXPECT_FALSE(activo);
}

TEST_F(ListaEmpleadosTest, OneFieldLookupsOfTheOpenCompany) {
    Exec("UPDATE Empleados SET FDesdeSindic=45000, ColMovFija=-1, Patronal=-1 WHERE idEmpl=1");
    Exec("UPDATE Empleados SET Rut='12.345.678' WHERE idEmpl=2");
    EXPECT_EQ(GetRutEmpl(ctx, 1), 15000000);
    EXPECT_EQ(GetRutEmpl(ctx, 2), 12345678);
    EXPECT_EQ(GetFDesdeSindic(ctx, 1), 45000);
    EXPECT_TRUE(GetColMovFija(ctx, 1));
    EXPECT_FALSE(GetColMovFija(ctx, 2));
    EXPECT_EQ(GetPatronal(ctx, 1), 1);
    EXPECT_EQ(GetPatronal(ctx, 2), 0);  // NULL reads 0
    // Another company's view: no such employee.
    ctx.empresa.idEmpresa = 2;
    EXPECT_EQ(GetRutEmpl(ctx, 1), 0);
    EXPECT_EQ(GetFDesdeSindic(ctx, 1), 0);
    EXPECT_FALSE(GetColMovFija(ctx, 1));
    EXPECT_EQ(GetPatronal(ctx, 1), 0);
}
