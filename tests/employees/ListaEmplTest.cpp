// The employee lists: name-word and RUT searches, the filters, the private
// roll, the repair of dotted RUTs, the grid's columns, the certificates
// list, the duplicate and the delete that leaves nothing of the employee.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EmpleadosFixture.h"
#include "common/Fechas.h"
#include "common/Rut.h"
#include "db/schema/Catalogue.h"
#include "employees/ListaEmpl.h"
#include "employees/MovPersonal.h"
#include "payroll/ParamEmpresa.h"
#include "grid/GridModel.h"
#include "support/db/WriteFaults.h"

namespace qsr::test {
namespace {

// Fixture with four saved employees that differ in the fields the list filters and columns read;
// the ids from Graba are kept for the expected lists.
class ListaEmplTest : public EmpleadosTest {
protected:
    // Each employee starts from Juan() and changes only what its tests need. Pedro is fixed-term
    // (Indefinido 0) in Regimen 1 with an end date and a lower-case Cargo. Ana is on the private
    // roll, Sexo 1, with -1 health and -2 pension ids. Eva is inactive.
    void SetUp() override {
        EmpleadosTest::SetUp();
        juan = Graba(Juan());
        DatosEmpleado d = Juan();
        d.Rut = 9876543;
        d.Nombres = "Pedro";
        d.ApPaterno = "Soto";
        d.ApMaterno = "Rojas";
        d.Regimen = 1;
        d.IdExCajaReg = -2;
        d.Indefinido = 0;
        d.FTermino = Dia(2024, 12, 31);
        d.Cargo = "jefe de bodega";
        pedro = Graba(d);
        d = Juan();
        d.Rut = 7654321;
        d.Nombres = "Ana";
        d.ApPaterno = "Ñúñez";
        d.ApMaterno = "Lagos";
        d.RolPrivado = true;
        d.Sexo = 1;
        d.idIsapre = -1;
        d.idAFP = -2;
        ana = Graba(d);
        d = Juan();
        d.Rut = 6543210;
        d.Nombres = "Eva";
        d.ApPaterno = "Zapata";
        d.ApMaterno = "Vera";
        d.Activo = false;
        eva = Graba(d);
    }
    // Tests switch off the private-roll privilege and limit cost centres on the shared Payroll()
    // user, so both are put back before the base teardown.
    void TearDown() override {
        Payroll().usuario.RolPrivado = true;
        Payroll().usuario.CCostos.clear();
        EmpleadosTest::TearDown();
    }

    // The ids the list shows, in its order; empty after a refused search.
    std::vector<int32_t> Lista(const FiltroListaEmpl& f) {
        // A refused search returns {-1} so a test can tell it from a search that ran and found
        // nothing. Data rows start at 1 because row 0 holds the headers, and the id is read back
        // from the kLeId column.
        std::string sql;
        DbParams p;
        if (!SqlListaEmpleados(Payroll(), f, sql, p)) return {-1};
        GridModel g;
        InitGridListaEmpl(Payroll(), g);
        const int32_t n = LlenaListaEmpl(Payroll(), DbSession.Db, sql, p, g);
        std::vector<int32_t> ids;
        for (int32_t r = 1; r <= n; ++r) ids.push_back(std::stoi(g.TextMatrix(r, kLeId)));
        return ids;
    }
    // Defaults are every cost centre and active employees only, matching the list's default
    // filter.
    std::vector<int32_t> Certificados(int32_t cc = kItemTodos, bool inactivos = false) {
        GridModel g;
        InitGridCertificados(g);
        const int32_t n =
            LlenaListaCertificados(Payroll(), DbSession.Db, SqlListaCertificados(Payroll(), cc, inactivos), g);
        std::vector<int32_t> ids;
        for (int32_t r = 1; r <= n; ++r) ids.push_back(std::stoi(g.TextMatrix(r, kCeId)));
        return ids;
    }
    // A name filter matches words of the name; Rut() sets porRut so the same text is read as a RUT
    // instead.
    static FiltroListaEmpl Nombre(const std::string& t) {
        FiltroListaEmpl f;
        f.texto = t;
        return f;
    }
    static FiltroListaEmpl Rut(const std::string& t) {
        FiltroListaEmpl f;
        f.porRut = true;
        f.texto = t;
        return f;
    }

    int32_t juan = 0, pedro = 0, ana = 0, eva = 0;
};

// Every word must match, in any order: "soto" matches Juan's second surname and Pedro's first,
// while "soto maria" matches nobody.
TEST_F(ListaEmplTest, BusquedaPorPalabrasDelNombre) {
    EXPECT_EQ(Lista(Nombre("soto juan")), std::vector<int32_t>{juan});  // Pérez Soto, Juan
    EXPECT_EQ(Lista(Nombre("soto pedro")), std::vector<int32_t>{pedro});
    EXPECT_EQ(Lista(Nombre("perez")), std::vector<int32_t>{juan});      // accents folded
    EXPECT_EQ(Lista(Nombre("soto")), (std::vector<int32_t>{juan, pedro}));
    EXPECT_TRUE(Lista(Nombre("soto maria")).empty());
    FiltroListaEmpl cargo;
    // Cargo matches whatever its case: "BODEGA" finds Pedro's "jefe de bodega".
    cargo.cargo = "BODEGA";
    EXPECT_EQ(Lista(cargo), std::vector<int32_t>{pedro});
    // An apostrophe is a letter like another, not SQL.
    EXPECT_TRUE(Lista(Nombre("o'higgins")).empty());
}

// The dotted form from FmtRut and the undotted form with its computed check digit both find Juan.
// "12345678-0" is refused, so Lista returns {-1} and the sink's last message names the cause.
TEST_F(ListaEmplTest, BusquedaPorRutConYSinPuntos) {
    EXPECT_EQ(Lista(Rut(FmtRut(12345678))), std::vector<int32_t>{juan});
    EXPECT_EQ(Lista(Rut("12345678-" + DigitoRut(12345678))), std::vector<int32_t>{juan});
    Sink().Clear();
    EXPECT_EQ(Lista(Rut("12345678-0")), std::vector<int32_t>{-1});
    EXPECT_EQ(Sink().Last(), "RUT inválido.");
}

// The default leaves out Eva, who is inactive. With inactivos she comes last.
TEST_F(ListaEmplTest, FiltrosYOrden) {
    // Active only by default, ordered by surname: Pérez, Soto, Ñúñez (ñ after n).
    EXPECT_EQ(Lista({}), (std::vector<int32_t>{ana, juan, pedro}));
    FiltroListaEmpl f;
    f.inactivos = true;
    EXPECT_EQ(Lista(f), (std::vector<int32_t>{ana, juan, pedro, eva}));
    f.regimen = 1;
    EXPECT_EQ(Lista(f), std::vector<int32_t>{pedro});
    // Regimen 0 with contract 0 is empty because Pedro, the only fixed-term employee, is in
    // Regimen 1. Contract 1 then gives the three indefinite ones, Eva included.
    f.regimen = 0;
    f.contrato = 0;
    EXPECT_TRUE(Lista(f).empty());
    f.contrato = 1;
    EXPECT_EQ(Lista(f), (std::vector<int32_t>{ana, juan, eva}));
}

// Without the privilege Ana drops out of both the list and the certificates list, leaving 3 of the
// 4 employees. Turning the privilege back on brings her back.
TEST_F(ListaEmplTest, RolPrivadoOcultoSinElPrivilegio) {
    Payroll().usuario.RolPrivado = false;
    FiltroListaEmpl f;
    f.inactivos = true;
    const auto lista = Lista(f);
    EXPECT_EQ(std::count(lista.begin(), lista.end(), ana), 0);
    EXPECT_EQ(lista.size(), 3u);
    const auto cert = Certificados(kItemTodos, true);
    EXPECT_EQ(std::count(cert.begin(), cert.end(), ana), 0);
    EXPECT_EQ(cert.size(), 3u);

    Payroll().usuario.RolPrivado = true;
    const auto conPrivilegio = Lista(f);
    EXPECT_EQ(std::count(conPrivilegio.begin(), conPrivilegio.end(), ana), 1);
    const auto todos = Certificados(kItemTodos, true);
    EXPECT_EQ(std::count(todos.begin(), todos.end(), ana), 1);
}

// Ana is row 1. Her -1 health id shows as "Sin Isapre", her -2 pension id as "SIN AFP" and Sexo 1
// as "F". Juan has an empty end date because his contract is indefinite.
TEST_F(ListaEmplTest, ColumnasDeLaLista) {
    FiltroListaEmpl f;
    f.inactivos = true;
    std::string sql;
    DbParams p;
    ASSERT_TRUE(SqlListaEmpleados(Payroll(), f, sql, p));
    GridModel g;
    InitGridListaEmpl(Payroll(), g);
    ASSERT_EQ(LlenaListaEmpl(Payroll(), DbSession.Db, sql, p, g), 4);
    // ana, juan, pedro, eva
    EXPECT_EQ(g.TextMatrix(1, kLeNombre), "Ñúñez Lagos, Ana");
    EXPECT_EQ(g.TextMatrix(1, kLeSalud), "Sin Isapre");
    EXPECT_EQ(g.TextMatrix(1, kLeAFP), "SIN AFP");
    EXPECT_EQ(g.TextMatrix(1, kLeSexo), "F");
    EXPECT_EQ(g.TextMatrix(2, kLeRut), FmtRut(12345678));
    EXPECT_EQ(g.TextMatrix(2, kLeSalud), "Fonasa");
    EXPECT_EQ(g.TextMatrix(2, kLeAFP), "Modelo");
    EXPECT_EQ(g.TextMatrix(2, kLeFIngreso), FmtFechaTexto(Dia(2020, 3, 2), 0));
    EXPECT_EQ(g.TextMatrix(2, kLeFTermino), "");
    // Pedro's Regimen 1 replaces the pension fund name with "Regimen Antiguo". His Cargo is shown
    // capitalised word by word, with "de" left in lower case.
    EXPECT_EQ(g.TextMatrix(3, kLeAFP), "Regimen Antiguo");
    EXPECT_EQ(g.TextMatrix(3, kLeCargo), "Jefe de Bodega");
    EXPECT_EQ(g.TextMatrix(3, kLeFTermino), FmtFechaTexto(Dia(2024, 12, 31), 0));
    // Only inactive Eva gets the "* " prefix on her RUT. The code column has width 0 while
    // CodEmplSep is off.
    EXPECT_EQ(g.TextMatrix(4, kLeRut), "* " + FmtRut(6543210));  // no longer in force
    EXPECT_EQ(g.ColWidth(kLeCodigo), 0);
    EXPECT_EQ(g.ColWidth(kLeNombre), 3800);

    // With the code in a column of its own.
    Payroll().opciones.CodEmplSep = 1;
    Exec("UPDATE Empleados SET Codigo='B7' WHERE idEmpl=" + std::to_string(juan));
    ASSERT_TRUE(SqlListaEmpleados(Payroll(), f, sql, p));
    InitGridListaEmpl(Payroll(), g);
    LlenaListaEmpl(Payroll(), DbSession.Db, sql, p, g);
    Payroll().opciones.CodEmplSep = 0;
    EXPECT_EQ(g.TextMatrix(2, kLeCodigo), "B7");
    EXPECT_EQ(g.TextMatrix(2, kLeNombre), "Pérez Soto, Juan");
    EXPECT_EQ(g.TextMatrix(0, kLeCodigo), "Cod. Empl.");
}

// Only the latest salary row counts. Juan is in centre 2 in 202404 but 3 in 202405, so he appears
// under 3 only.
TEST_F(ListaEmplTest, CentroDeCostoDelUltimoSueldo) {
    Sueldo(juan, 202404, 2);
    Sueldo(juan, 202405, 3);
    Sueldo(pedro, 202405, 2);
    FiltroListaEmpl f;
    f.idCCosto = 3;
    EXPECT_EQ(Lista(f), std::vector<int32_t>{juan});
    f.idCCosto = 2;
    EXPECT_EQ(Lista(f), std::vector<int32_t>{pedro});
    // Eva has no salary row either, but the default filter leaves inactive employees out, so only
    // Ana is found.
    f.idCCosto = kItemSinCCosto;  // ana has no salary row at all
    EXPECT_EQ(Lista(f), std::vector<int32_t>{ana});
    EXPECT_EQ(Certificados(kItemSinCCosto), std::vector<int32_t>{ana});
    // A user limited to cost centre 2 sees only those in it.
    Payroll().usuario.CCostos = "2";
    EXPECT_EQ(Lista({}), std::vector<int32_t>{pedro});
    EXPECT_EQ(Certificados(), std::vector<int32_t>{pedro});
}

// Repair removes dots and the check digit from Rut and RutAfVol and turns an empty RutAfVol into
// NULL. It returns the number of employees changed (2 here), and a second run finds nothing left
// to do.
TEST_F(ListaEmplTest, ReparaRutConGuion) {
    Exec("UPDATE Empleados SET Rut='12.345.678-5', RutAfVol='' WHERE idEmpl=" + std::to_string(juan));
    Exec("UPDATE Empleados SET Rut='9876543-3', RutAfVol='11.111.111-1' WHERE idEmpl=" + std::to_string(pedro));
    EXPECT_EQ(ReparaRutEmpleados(Payroll(), DbSession.Db), 2);
    EXPECT_EQ(Txt("SELECT Rut FROM Empleados WHERE idEmpl=" + std::to_string(juan)), "12345678");
    EXPECT_EQ(Num("SELECT count(*) as N FROM Empleados WHERE RutAfVol IS NULL AND idEmpl=" + std::to_string(juan)), 1);
    EXPECT_EQ(Txt("SELECT Rut FROM Empleados WHERE idEmpl=" + std::to_string(pedro)), "9876543");
    EXPECT_EQ(Txt("SELECT RutAfVol FROM Empleados WHERE idEmpl=" + std::to_string(pedro)), "11111111");
    EXPECT_EQ(ReparaRutEmpleados(Payroll(), DbSession.Db), 0);
}

// Certificates keep the list's filter and order. They differ in text: no inactive marker, "Sin
// AFP" in mixed case, and the date as "02 mar 2020".
TEST_F(ListaEmplTest, CertificadosDelMismoModo) {
    EXPECT_EQ(Certificados(), (std::vector<int32_t>{ana, juan, pedro}));
    EXPECT_EQ(Certificados(kItemTodos, true), (std::vector<int32_t>{ana, juan, pedro, eva}));
    GridModel g;
    InitGridCertificados(g);
    LlenaListaCertificados(Payroll(), DbSession.Db, SqlListaCertificados(Payroll(), kItemTodos, true), g);
    EXPECT_EQ(g.TextMatrix(4, kCeRut), FmtRut(6543210));  // no marker here
    EXPECT_EQ(g.TextMatrix(1, kCeAFP), "Sin AFP");
    EXPECT_EQ(g.TextMatrix(2, kCeFIngreso), "02 mar 2020");
}

// The copy keeps RUT, names, pension and contract type but gets a fresh 10-character code starting
// "D_". It also gets zero start and end dates and no used-vacation value.
TEST_F(ListaEmplTest, DuplicaConOtroCodigo) {
    std::string codigo;
    const int32_t copia = DuplicaEmpleado(Payroll(), DbSession.Db, eva, codigo);  // no longer in force
    ASSERT_GT(copia, eva);
    EXPECT_EQ(codigo.size(), 10u);
    EXPECT_EQ(codigo.rfind("D_", 0), 0u);
    DatosEmpleado o, c;
    ASSERT_TRUE(LeeFichaEmpleado(Payroll(), DbSession.Db, eva, o));
    ASSERT_TRUE(LeeFichaEmpleado(Payroll(), DbSession.Db, copia, c));
    EXPECT_EQ(c.Rut, o.Rut);
    EXPECT_EQ(c.Nombres, "Eva");
    EXPECT_EQ(c.Codigo, codigo);
    EXPECT_EQ(c.idAFP, o.idAFP);
    EXPECT_EQ(c.Indefinido, o.Indefinido);
    EXPECT_EQ(c.FIngreso, 0);
    EXPECT_EQ(c.FTermino, 0);
    EXPECT_FALSE(c.VacaUsadas.has_value());
    // It sorts just above its source.
    FiltroListaEmpl f;
    f.inactivos = true;
    EXPECT_EQ(Lista(f), (std::vector<int32_t>{ana, juan, pedro, copia, eva}));
    EXPECT_EQ(DuplicaEmpleado(Payroll(), DbSession.Db, 99999, codigo), -2);
}

// Every table the deletion treats as the employee's own must be among the tables with an idEmpl
// column. The named payroll tables must be there too.
TEST_F(ListaEmplTest, EveryTableOfAnEmployeeIsClassified) {
    const auto todas = TablasConIdEmpl();
    EXPECT_GT(todas.size(), 20u);
    for (const std::string& t : TablasDelEmpleado())
        EXPECT_NE(std::find(todas.begin(), todas.end(), t), todas.end()) << t;
    for (const char* t : {"Sueldos", "Resumen", "Licencias", "Bonos", "IsapreEmp", "EmplHist"})
        EXPECT_NE(std::find(todas.begin(), todas.end(), t), todas.end()) << t;
}

// A single Licencias row is enough to refuse the deletion with ConDatos. The names of the blocking
// tables come back in tablas, and the employee row stays.
TEST_F(ListaEmplTest, EliminaSinDejarRastro) {
    // Payroll data anywhere refuses the deletion.
    Exec("INSERT INTO Licencias (idEmpresa, AnoMes, idEmpl) VALUES (" + Emp() + ", 202405, " + std::to_string(juan) +
         ")");
    std::vector<std::string> tablas;
    EXPECT_EQ(EliminaEmpleado(Payroll(), DbSession.Db, juan, tablas), ResultadoBorraEmpl::ConDatos);
    EXPECT_EQ(tablas, std::vector<std::string>{"Licencias"});
    EXPECT_EQ(Cuenta("Empleados", "idEmpl=" + std::to_string(juan)), 1);
    Sueldo(pedro, 202301);
    EXPECT_EQ(DatosDeSueldoEmpleado(Payroll(), DbSession.Db, pedro), std::vector<std::string>{"Sueldos"});

    // The rows that belong to the employee alone go with him.
    RegMovPersonal(Payroll(), ana, kMovContratoIndefinido, Dia(2024, 5, 1), 0);
    Exec("INSERT INTO RH_AdicEmpl (idEmpresa, idEmpl) VALUES (" + Emp() + ", " + std::to_string(ana) + ")");
    Exec("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (" + Emp() + ", 202405, " +
         std::to_string(ana) + ", 'x')");
    // An alert with idEmpl 0 is not Ana's and must survive, so the deletion matches her id only.
    // The three other employees remain.
    Exec("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (" + Emp() + ", 202405, 0, 'todos')");
    Exec("INSERT INTO EmplCCostosAdv (IdEmpresa, AnoMes, IdEmpl, IdCCostoAdv, Porcentaje) VALUES (" + Emp() +
         ", 202405, " + std::to_string(ana) + ", 1, 1)");
    EXPECT_EQ(EliminaEmpleado(Payroll(), DbSession.Db, ana, tablas), ResultadoBorraEmpl::Borrado);
    EXPECT_EQ(Cuenta("Empleados", "idEmpl=" + std::to_string(ana)), 0);
    for (const std::string& t : TablasConIdEmpl())
        EXPECT_EQ(Cuenta(t, "idEmpl=" + std::to_string(ana)), 0) << t;
    EXPECT_EQ(Cuenta("Alertas", "idEmpl=0"), 1);
    EXPECT_EQ(Cuenta("Empleados", "1=1"), 3);
}

// A deletion the database refuses half-way: nothing deleted, no box shown
// while the rows are held (the tests' sink fails one), and the cause left
// for the window's one box in the program's words, with no statement.
TEST_F(ListaEmplTest, EliminarQueFallaNoMuestraCajaYDejaLaCausa) {
    // The movement row exists so that a failure on the Empleados DELETE shows that any earlier
    // deletions are undone too. Both counts stay at 1 afterwards.
    RegMovPersonal(Payroll(), ana, kMovContratoIndefinido, Dia(2024, 5, 1), 0);
    RefuseWrites(DbSession.Db, "NoBorra", "Empleados", "DELETE");
    Sink().Clear();
    std::vector<std::string> tablas;
    EXPECT_EQ(EliminaEmpleado(Payroll(), DbSession.Db, ana, tablas), ResultadoBorraEmpl::Fallo);
    // The cause is copied right after the failing call, before the refusal is dropped.
    const std::string causa = Err().Description;
    DropRefusal(DbSession.Db, "NoBorra", "Empleados");
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_EQ(Cuenta("Empleados", "idEmpl=" + std::to_string(ana)), 1);
    EXPECT_EQ(Cuenta("MovPersonal", "idEmpl=" + std::to_string(ana)), 1);
    // The expected wording depends on the dialect: SQLite reports the constraint message, any
    // other server a generic server error. In both cases the cause carries neither the statement
    // text nor tabs.
    const bool servidor = DbSession.Db->Dialect() != kDialectSqlite;
    EXPECT_EQ(causa.find(servidor ? "Error del servidor de base de datos" : "Los cambios violan una restricción de la tabla. (bloqueado)."), 0u) << causa;
    EXPECT_EQ(causa.find("DELETE"), std::string::npos) << causa;
    EXPECT_EQ(causa.find('\t'), std::string::npos) << causa;
}

}  // namespace
}  // namespace qsr::test
