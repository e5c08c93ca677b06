// Settings rows, list items, SQL filters, company privileges, folios,
// one-value lookups and the formatters of salary values, hours and items.
#include <gtest/gtest.h>

#include "BaseDatosLiq.h"
#include "payroll/ParamEmpresa.h"
#include "support/db/WriteFaults.h"

using namespace qsr;
using qsr::test::BaseDatosLiq;
using qsr::test::DropRefusal;
using qsr::test::RefuseWrites;
using qsr::test::Sink;

namespace {

// Fixture that adds nothing to BaseDatosLiq.
class ParamEmpresaTest : public BaseDatosLiq {};

// Collects the items' shown texts in order, so a whole list can be compared at once.
std::vector<std::string> Textos(const ItemsLista& l) {
    std::vector<std::string> v;
    for (const auto& i : l.items) v.push_back(i.texto);
    return v;
}

}  // namespace

TEST_F(ParamEmpresaTest, SettingsRowsQuotedOrNot) {
    int32_t codigo = 0;
    // A missing type returns "" and leaves codigo untouched.
    EXPECT_EQ(GetParamValor(3, "NOEXISTE", codigo), "");
    EXPECT_EQ(codigo, 0);
    // The call returns 1 for the row written, and the apostrophe in the value survives the round
    // trip.
    EXPECT_EQ(SetParamValor(3, "OPCION", 7, "O'Higgins", true), 1);
    codigo = 0;
    // codigo is in/out, and on return it holds the stored code 7.
    EXPECT_EQ(GetParamValor(3, "OPCION", codigo), "O'Higgins");
    EXPECT_EQ(codigo, 7);
    codigo = 0;
    // A type that already comes quoted finds the same row.
    EXPECT_EQ(GetParamValor(3, "'OPCION'", codigo), "O'Higgins");
    EXPECT_EQ(SetParamValor(3, "OPCION", 9, "otro", true), 1);
    // With the last argument true the code is not part of the key, so this save replaced code 7
    // with 9 on the one row.
    codigo = 9;
    EXPECT_EQ(GetParamValor(3, "OPCION", codigo), "otro");
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Param WHERE idEmpresa=3"), 1);
    // With the code in the key a second code is a second row.
    EXPECT_EQ(SetParamValor(3, "OPCION", 2, "dos", false), 1);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Param WHERE idEmpresa=3"), 2);
    EXPECT_EQ(SetParamValor(3, "OPCION", 2, "dos bis", false), 1);
    // Here codigo picks which of the code-keyed rows is read.
    codigo = 2;
    EXPECT_EQ(GetParamValor(3, "OPCION", codigo), "dos bis");
    // A type typed with an apostrophe inside cannot change the statement.
    codigo = 0;
    EXPECT_EQ(GetParamValor(3, "X' OR 'a'='a", codigo), "");
}

TEST_F(ParamEmpresaTest, CostCentreItemsAndFilters) {
    EXPECT_EQ(Textos(ItemsCCosto(ctx, true)), std::vector<std::string>{"(todos)"});
    Exec("INSERT INTO CCostos (CCosto, idEmpresa, Descrip, Vigente) VALUES ('VTA', 1, 'VENTAS', -1)");
    Exec("INSERT INTO CCostos (CCosto, idEmpresa, Descrip, Vigente) VALUES ('ADM', 1, 'administracion', -1)");
    Exec("INSERT INTO CCostos (CCosto, idEmpresa, Descrip, Vigente) VALUES ('OLD', 1, 'antiguo', 0)");
    Exec("INSERT INTO CCostos (CCosto, idEmpresa, Descrip, Vigente) VALUES (' ', 1, 'blanco', -1)");
    Exec("INSERT INTO CCostos (CCosto, idEmpresa, Descrip, Vigente) VALUES ('OTRA', 2, 'otra empresa', -1)");
    const ItemsLista todos = ItemsCCosto(ctx, true);
    EXPECT_EQ(Textos(todos), (std::vector<std::string>{"(todos)", "ADM - Administracion", "Vta - Ventas",
                                                       "(sin Centro de Costo)"}));
    EXPECT_EQ(todos.items.front().dato, kItemTodos);
    EXPECT_EQ(todos.items.back().dato, kItemSinCCosto);
    EXPECT_EQ(todos.seleccion, 0);
    // Without the extra items the bare codes are listed, the blank one included, with " " first.
    EXPECT_EQ(Textos(ItemsCCosto(ctx, false)), (std::vector<std::string>{" ", "ADM", "VTA"}));

    const int32_t idVta = static_cast<int32_t>(Num("SELECT idCCosto as N FROM CCostos WHERE CCosto='VTA'"));
    // A positive id filters on Sueldos when no alias is given.
    EXPECT_EQ(SqlFiltroCCosto(ctx, idVta, ""), " And Sueldos.idCCosto=" + std::to_string(idVta));
    // -2 selects rows with no centre, meaning NULL or not positive, using the given alias.
    EXPECT_EQ(SqlFiltroCCosto(ctx, -2, "r"), " And (r.idCCosto IS NULL OR r.idCCosto <= 0)");
    // For an unrestricted user, -1 adds no filter.
    EXPECT_EQ(SqlFiltroCCosto(ctx, -1, ""), "");

    // A user restricted to some cost centres: only those, never "without".
    ctx.usuario.CCostos = std::to_string(idVta) + ",x;1 OR 1=1";
    EXPECT_EQ(Textos(ItemsCCosto(ctx, true)), (std::vector<std::string>{"(todos)", "Vta - Ventas"}));
    // For a restricted user, -1 means "every allowed centre" and becomes an IN list.
    EXPECT_EQ(SqlFiltroCCosto(ctx, -1, "s"), " And s.idCCosto IN ( " + ListaCCostosUsuario(ctx.usuario.CCostos) + " )");
    EXPECT_EQ(ListaCCostosUsuario(ctx.usuario.CCostos).find("OR"), std::string::npos);
    // Keeps employees with no end date, a date below 1000, or an end on or after the given day.
    EXPECT_EQ(SqlFiltroVigente(45000, "Empleados"),
              " And (Empleados.FTermino IS NULL OR Empleados.FTermino < 1000 OR Empleados.FTermino >=45000)");
}

TEST_F(ParamEmpresaTest, BranchSettingAndCountryItems) {
    Exec("INSERT INTO Sucursales (idEmpresa, Sucursal) VALUES (1, 'CASA MATRIZ')");
    Exec("INSERT INTO Sucursales (idEmpresa, Sucursal) VALUES (1, ' ')");
    EXPECT_EQ(Textos(ItemsSucursal(ctx, true)), (std::vector<std::string>{"(todos)", "Casa Matriz"}));
    EXPECT_EQ(Textos(ItemsSucursal(ctx, false)), (std::vector<std::string>{" ", "Casa Matriz"}));
    SetParamValor(3, "PRUEBA", 2, "Temporaria", true);
    // The quoted type yields two items, with the stored row second and its code as dato.
    const ItemsLista visas = ItemsParam(3, "'PRUEBA'");
    ASSERT_EQ(visas.items.size(), 2u);
    EXPECT_EQ(visas.items[1].texto, "Temporaria");
    EXPECT_EQ(visas.items[1].dato, 2);
    Exec("INSERT INTO RH_AdicEmpl (IdEmpl, IdEmpresa, Pais) VALUES (1, 1, 'Perú')");
    Exec("INSERT INTO RH_AdicEmpl (IdEmpl, IdEmpresa, Pais) VALUES (2, 1, 'Perú')");
    // Two employees from the same country give one "Perú" item, after a leading empty one.
    EXPECT_EQ(Textos(ItemsPaisRH(1)), (std::vector<std::string>{"", "Perú"}));
}

TEST_F(ParamEmpresaTest, PrivilegesPerCompanyKeepTheTwoLowestBits) {
    ctx.usuario.idUsuario = 4;
    ctx.usuario.Privilegios = 0x3;
    // Without FiltroEmpresa this returns true without changing the privileges.
    EXPECT_TRUE(LoadPrivEmpresa(ctx, 1));  // privileges not set per company
    ctx.usuario.FiltroEmpresa = true;
    // With FiltroEmpresa set and no row for the user and company, it fails.
    EXPECT_FALSE(LoadPrivEmpresa(ctx, 1));
    // The value 4096 + 16 + 2 equals 0x1012.
    Exec("INSERT INTO PrivEmpresa (IdUsuario, IdEmpresa, Privilegios, CCostos) VALUES (4, 1, 4096 + 16 + 2, '3,5')");
    ASSERT_TRUE(LoadPrivEmpresa(ctx, 1));
    // The row's bits are taken but the session's two lowest bits stay, so 0x1012 | 0x3 = 0x1013.
    // RolPrivado becomes true and the row's cost centres are copied.
    EXPECT_EQ(ctx.usuario.Privilegios, 0x1000 | 0x10 | 0x3);
    EXPECT_TRUE(ctx.usuario.RolPrivado);
    EXPECT_EQ(ctx.usuario.CCostos, "3,5");
}

TEST_F(ParamEmpresaTest, FolioCountersAndLookups) {
    LoadTimbraje(ctx);
    // With no Timbraje row the state is 2, and once a row exists it is 1.
    EXPECT_EQ(ctx.folios.Estado, 2);
    Exec("INSERT INTO Timbraje (idEmpresa, UltImpreso, FUltImpreso, UltTimbrado, FUltTimbrado, UltUsado, FUltUsado) "
         "VALUES (1, 10, 45000, 20, 45001, 15, 45002)");
    LoadTimbraje(ctx);
    EXPECT_EQ(ctx.folios.Estado, 1);
    EXPECT_EQ(ctx.folios.UltTimbrado, 20);
    EXPECT_EQ(ctx.folios.FUltUsado, 45002);

    Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, TSueldo) VALUES (202404, 5, 1, 2)");
    EXPECT_EQ(GetTSueldo(ctx, 5, 202404), 2);
    // A month with no salary row gives 0.
    EXPECT_EQ(GetTSueldo(ctx, 5, 202405), 0);
    Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, Liquido) VALUES (1, 202404, 5, 654321)");
    Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, Liquido) VALUES (2, 202404, 6, 1)");
    // Company 0 counts every company, and an employee argument limits the count to that employee.
    EXPECT_EQ(CountResumenEmpl(202404, 0, 0), 2);
    EXPECT_EQ(CountResumenEmpl(202404, 1, 0), 1);
    EXPECT_EQ(CountResumenEmpl(202404, 1, 6), 0);
    RegLiquidacion r;
    r.idEmpl = 5;
    r.AnoMes = 202404;
    EXPECT_EQ(GetLiquidoResumen(ctx, r), 654321);
    r.AnoMes = 202405;
    // With no Resumen row for the month the result is -10.
    EXPECT_EQ(GetLiquidoResumen(ctx, r), -10);
}

// A folio save the database refuses: nothing stored, the session keeps
// the counters it had, and the failure is told once, after the rollback
// (the tests' sink fails a box shown inside it), with its cause in the
// program's words and no statement.  The first save makes the row.
TEST_F(ParamEmpresaTest, FolioSaveThatFailsIsToldOnceAfterTheRollback) {
    LoadTimbraje(ctx);
    FoliosEmpresa f;
    f.UltImpreso = 40;
    f.FUltImpreso = 45100;
    f.UltTimbrado = 30;
    f.FUltTimbrado = 45101;
    // The table had no row, so this first save creates it and then the later saves are updates.
    ASSERT_TRUE(GrabaTimbraje(ctx, f));
    EXPECT_EQ(Num("SELECT UltImpreso as N FROM Timbraje WHERE idEmpresa=1"), 40);
    EXPECT_EQ(ctx.folios.Estado, 1);

    // From here every UPDATE on Timbraje is refused, under the name NoFolios.
    RefuseWrites(DbSession.Db, "NoFolios", "Timbraje", "UPDATE");
    // Both save modes must fail in the same way.
    for (const bool soloImpreso : {true, false}) {
        Sink().Clear();
        FoliosEmpresa g = f;
        g.UltImpreso = 60;
        EXPECT_FALSE(GrabaTimbraje(ctx, g, soloImpreso));
        EXPECT_EQ(Num("SELECT UltImpreso as N FROM Timbraje WHERE idEmpresa=1"), 40);
        EXPECT_EQ(ctx.folios.UltImpreso, 40);
        ASSERT_EQ(Sink().shown.size(), 1u) << soloImpreso;
        const std::string& m = Sink().Last();
        EXPECT_EQ(m.rfind("No se pudo grabar la foliación; no se guardó ningún cambio.\r\n\r\n", 0), 0u) << m;
        // The cause's wording depends on the dialect: SQLite reports the constraint, while a
        // server gives a generic error.
        const bool servidor = DbSession.Db->Dialect() != kDialectSqlite;
        EXPECT_NE(m.find(servidor ? "Error del servidor de base de datos" : "Los cambios violan una restricción de la tabla. (bloqueado)."), std::string::npos) << m;
        EXPECT_EQ(m.find("UPDATE"), std::string::npos) << m;
    }
    // The refusal is removed so the fixture's database writes normally again.
    DropRefusal(DbSession.Db, "NoFolios", "Timbraje");
}

TEST(FormatosLiq, SalaryCurrency) {
    // Type 1 below 3000 is read as UF, type 2 below 100 as UF, and type 3 is always pesos.
    EXPECT_EQ(MonedaSueldo(1, 2999.99), "UF");
    EXPECT_EQ(MonedaSueldo(1, 3000), "Pesos");
    EXPECT_EQ(MonedaSueldo(2, 99), "UF");
    EXPECT_EQ(MonedaSueldo(3, 5), "Pesos");
    Sink().Clear();
    // Pesos get dot thousands and no decimals. UF values get a comma and two decimals, and the
    // notice for 25.5 names the 3000 threshold.
    EXPECT_EQ(FmtValorMoneda(1, 550000, true), "550.000");
    EXPECT_EQ(FmtValorMoneda(0, 25.5, true), "25,50");
    EXPECT_EQ(Sink().Last(), "El valor es menor que 3000, se asume que el sueldo es en UF.");
    Sink().Clear();
    EXPECT_EQ(FmtValorMoneda(1, -1, true), "-1,00");  // a salary code: no notice
    EXPECT_TRUE(Sink().shown.empty());
    // Type 2 warns with its own threshold of 100.
    EXPECT_EQ(FmtValorMoneda(2, 50, true), "50,00");
    EXPECT_EQ(Sink().Last(), "El valor es menor que 100, se asume que el sueldo es en UF.");
}

TEST(FormatosLiq, HoursAndItems) {
    PayrollContext ctx;
    // Zero hours gives an empty text.
    EXPECT_EQ(FmtHoras(ctx, 0, false), "");
    // By default hours are shown as a decimal with a comma. HhMm switches to words, or to
    // "(hh:mm)" when the second argument is true.
    EXPECT_EQ(FmtHoras(ctx, 1.5, false), "(1,5 horas)");
    ctx.opciones.HhMm = true;
    EXPECT_EQ(FmtHoras(ctx, 1.5, false), "(1 hora y 30 minutos)");
    EXPECT_EQ(FmtHoras(ctx, 1.5, true), "(01:30)");
    // A value below one hour shows minutes only, and whole hours show no minutes.
    EXPECT_EQ(FmtHoras(ctx, 0.25, false), "(15 minutos)");
    EXPECT_EQ(FmtHoras(ctx, 3, false), "(3 horas)");
    // "1:30" converts to 1.5 hours or 90 minutes, and a decimal input is only trimmed.
    EXPECT_EQ(HHMMaHoras("1:30"), "1,5");
    EXPECT_EQ(HHMMaMinutos("1:30"), "90");
    EXPECT_EQ(HHMMaHoras(" 2,5 "), "2,5");

    // Width 12 for 12 characters, 13 for 11, 14 for 9 and 8.
    EXPECT_EQ(ItemRutNombre(12345678, "PEREZ JUAN"), "12.345.678-5\tPerez Juan");
    // Shorter RUTs are padded with leading spaces before the tab, which keeps the names aligned.
    EXPECT_EQ(ItemRutNombre(1234567, "a").substr(0, 14), "  1.234.567-4\t");
    EXPECT_EQ(ItemRutNombre(123456, "a").substr(0, 15), "     123.456-0\t");
    EXPECT_EQ(ItemRutNombre(12345, "a").substr(0, 15), "      12.345-5\t");

    // An empty text counts as starting with a letter, while a leading digit or a leading Ñ does
    // not.
    EXPECT_TRUE(EmpiezaConLetra(""));
    EXPECT_TRUE(EmpiezaConLetra("Modelo"));
    EXPECT_FALSE(EmpiezaConLetra("05"));
    EXPECT_FALSE(EmpiezaConLetra("Ñuñoa"));
    // "@" followed by two characters and a space is removed whole. Otherwise only the "@" goes,
    // and text without one stays unchanged.
    EXPECT_EQ(QuitaArroba("@AB Texto"), "Texto");
    EXPECT_EQ(QuitaArroba("@ABC Texto"), "ABC Texto");
    EXPECT_EQ(QuitaArroba("@Texto"), "Texto");
    EXPECT_EQ(QuitaArroba("Texto"), "Texto");
}
