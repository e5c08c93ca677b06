// The employee record: the stored form of every column, the old regime, the
// union, the name cut, the one-transaction save (insert, update, health
// insurer of the month, stale payslip, later months after the contract's
// end), the photo file, the proposed old-regime rate and the contract
// movement for the contribution file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EmpleadosFixture.h"
#include "common/Archivos.h"
#include "common/Env.h"
#include "employees/MovPersonal.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

using FichaEmpleadoTest = EmpleadosTest;

std::string Col(const std::string& col, int32_t id) {
    Consulta q("SELECT " + col + " FROM Empleados WHERE idEmpl=?", {DbValue(id)});
    if (q.Eof()) return "<sin fila>";
    return q.IsNull(col) ? "NULL" : q.Txt(col);
}

TEST_F(FichaEmpleadoTest, EmpleadoNuevoGuardaCadaColumnaEnSuForma) {
    DatosEmpleado d = Juan();
    d.Codigo = "";
    d.Sr = "Sr.";
    d.Obs = "  con espacios  ";
    d.Nacional = 1;
    d.Tel = "";
    d.email = "juan@correo.cl";
    d.DirecNro = "";
    d.DirecDpto = "Of. 12";
    d.RutAfVol = 0;
    d.TasaIndemTE.reset();
    d.AnosPrevios.reset();
    d.VacaUsadas = 3;
    d.TipoTrab = 2;
    d.AjVacaProg = -4;
    d.IdExCajaReg = 5;   // current regime: not stored
    d.PorcRegAnt = 0.2;  // idem
    d.CodSind = 0;
    d.FDesdeSindic = Dia(2024, 1, 1);  // no union: not stored
    d.RolPrivado = true;
    const int32_t id = Graba(d);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Num("SELECT count(*) as N FROM Empleados"), 1);

    const std::pair<const char*, std::string> esperado[] = {
        {"idEmpresa", Emp()},
        {"Rut", "12345678"},
        {"Codigo", " "},
        {"Nombres", "Juan"},
        {"Nombre", "Pérez Soto, Juan"},
        {"Obs", "con espacios"},
        {"Sr", "Sr."},
        {"Sexo", "0"},
        {"Nacional", "1"},
        {"FIngreso", std::to_string(Dia(2020, 3, 2))},
        {"Activo", "1"},
        {"Regimen", "0"},
        {"Indefinido", "1"},
        {"RolPrivado", "1"},
        {"CodSind", "0"},
        {"FDesdeSindic", "0"},
        {"FTermino", "0"},
        {"ConSegCes", "1"},
        {"idAFP", std::to_string(idAfp)},
        {"idIsapre", "1"},
        {"PorcRegAnt", "0"},
        {"IdExCajaReg", "0"},
        {"DirecNro", "NULL"},
        {"DirecDpto", "Of. 12"},
        {"Tel", " "},
        {"email", "juan@correo.cl"},
        {"RutAfVol", "0"},
        {"AnosPrevios", "NULL"},
        {"VacaUsadas", "3"},
        {"TipoTrab", "2"},
        {"TipoTrabajo", "0"},
        {"AjVacaProg", "4"},
        {"TasaIndemTE", "NULL"},
        {"BaseVacaAnual", "15"},
        {"Banco", "NULL"},
        {"idBanco", "NULL"},
    };
    for (const auto& [col, valor] : esperado) EXPECT_EQ(Col(col, id), valor) << col;

    // Loaded back, the record is the one saved.
    DatosEmpleado l;
    ASSERT_TRUE(LeeFichaEmpleado(Payroll(), DbSession.Db, id, l));
    EXPECT_EQ(l.Rut, 12345678);
    EXPECT_EQ(l.Codigo, "");
    EXPECT_EQ(l.Sr, "Sr.");
    EXPECT_FALSE(l.TasaIndemTE.has_value());
    EXPECT_EQ(l.BaseVacaAnual, 15);
    EXPECT_EQ(l.VacaUsadas, 3);
    EXPECT_TRUE(l.RolPrivado);
    EXPECT_EQ(l.DirecDpto, "Of. 12");
    EXPECT_FALSE(LeeFichaEmpleado(Payroll(), DbSession.Db, id + 1, l));
}

TEST_F(FichaEmpleadoTest, RegimenAntiguoYSindicato) {
    DatosEmpleado d = Juan();
    d.Regimen = 1;
    d.idAFP = idAfp;        // whatever the list shows
    d.PorcRegAnt = 18.84 / 100;
    d.IdExCajaReg = -2;
    d.CodSind = 3;
    d.FDesdeSindic = Dia(2023, 4, 1);
    d.TasaIndemTE = 0.0411;
    const int32_t id = Graba(d);
    EXPECT_EQ(Col("idAFP", id), "-1");
    EXPECT_NEAR(Num("SELECT PorcRegAnt as N FROM Empleados"), 0.1884, 1e-6);
    EXPECT_EQ(Col("IdExCajaReg", id), "-2");
    EXPECT_EQ(Col("CodSind", id), "3");
    EXPECT_EQ(Col("FDesdeSindic", id), std::to_string(Dia(2023, 4, 1)));
    EXPECT_NEAR(Num("SELECT TasaIndemTE as N FROM Empleados"), 0.0411, 1e-6);
}

TEST_F(FichaEmpleadoTest, NombreSeCortaAntesDeEscapar) {
    DatosEmpleado d = Juan();
    // The 50th character is an apostrophe: it must stay one apostrophe.
    d.ApPaterno = "A" + std::string(24, 'a');               // 25
    d.ApMaterno = "B" + std::string(22, 'b') + "'x";        // 25, the apostrophe 24th
    d.Nombres = "Juan";
    const int32_t id = Graba(d);
    const std::string nombre = Col("Nombre", id);
    EXPECT_EQ(nombre, d.ApPaterno + " B" + std::string(22, 'b') + "'");
    EXPECT_EQ(nombre.size(), 50u);
    EXPECT_EQ(NombreGuardado(d), nombre);
}

TEST_F(FichaEmpleadoTest, BancoElegidoReemplazaElTextoAntiguo) {
    const int32_t id = Graba(Juan());
    Exec("UPDATE Empleados SET Banco='Banco Antiguo', idBanco=0 WHERE idEmpl=" + std::to_string(id));
    DatosEmpleado d;
    ASSERT_TRUE(LeeFichaEmpleado(Payroll(), DbSession.Db, id, d));
    d.idBanco = 0;
    Graba(d);
    EXPECT_EQ(Col("Banco", id), "Banco Antiguo");  // none chosen: left as it was
    d.idBanco = static_cast<int32_t>(Num("SELECT min(idBanco) as N FROM Bancos"));
    Graba(d);
    EXPECT_EQ(Col("Banco", id), "NULL");
    EXPECT_EQ(Col("idBanco", id), std::to_string(d.idBanco));
}

TEST_F(FichaEmpleadoTest, GrabarEsUnaTransaccion) {
    const int32_t a = Graba(Juan());
    DatosEmpleado otro = Juan();
    otro.Codigo = "2";
    otro.Nombres = "Pedro";
    const int32_t b = Graba(otro);
    Exec("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUF) VALUES (" + Emp() + ", 202405, " +
         std::to_string(b) + ", 3, 2.5)");
    Sueldo(b, 202406);
    Resumen(b, kMes);

    // The same RUT and code as the other employee: the update fails, and
    // with it the health insurer, the payslip and the later months.
    DatosEmpleado d;
    ASSERT_TRUE(LeeFichaEmpleado(Payroll(), DbSession.Db, b, d));
    d.Codigo = "";
    d.idIsapre = 1;
    d.Cargo = "Gerente";
    OpcionesGraba o;
    o.cambiaIsapre = true;
    o.recalculo = true;
    o.borrarDespuesDe = 202405;
    Sink().Clear();
    const ResultadoGraba r = GrabaEmpleado(Payroll(), DbSession.Db, d, o);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(Col("Cargo", b), "Vendedor");
    EXPECT_EQ(Col("Codigo", b), "2");
    EXPECT_EQ(Num("SELECT idIsapre as N FROM IsapreEmp"), 3);
    EXPECT_EQ(Cuenta("Sueldos", "idEmpl=" + std::to_string(b)), 1);
    EXPECT_EQ(Cuenta("Resumen", "idEmpl=" + std::to_string(b)), 1);

    // A new employee that cannot be inserted leaves no row and no id.
    DatosEmpleado n = Juan();
    const ResultadoGraba rn = GrabaEmpleado(Payroll(), DbSession.Db, n, {});
    EXPECT_FALSE(rn.ok);
    EXPECT_EQ(n.idEmpl, 0);
    EXPECT_EQ(Num("SELECT count(*) as N FROM Empleados"), 2);
    (void)a;
}

TEST_F(FichaEmpleadoTest, SaludDelMesLiquidacionYMesesPosteriores) {
    const int32_t id = Graba(Juan());
    Exec("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUF) VALUES (" + Emp() + ", 202405, " +
         std::to_string(id) + ", 3, 2.5)");
    Resumen(id, kMes);
    for (int32_t m : {202404, 202405, 202406, 202407}) Sueldo(id, m);
    Resumen(id, 202406);

    DatosEmpleado d;
    ASSERT_TRUE(LeeFichaEmpleado(Payroll(), DbSession.Db, id, d));
    d.idIsapre = 1;  // Fonasa: its UF value goes
    d.Activo = false;
    d.FTermino = Dia(2024, 5, 31);
    OpcionesGraba o;
    o.origen = "Datos Empleado";
    o.cambiaIsapre = true;
    o.borrarDespuesDe = 202405;
    ASSERT_TRUE(GrabaEmpleado(Payroll(), DbSession.Db, d, o).ok);
    EXPECT_EQ(Num("SELECT idIsapre as N FROM IsapreEmp"), 1);
    EXPECT_EQ(Num("SELECT ValorUF as N FROM IsapreEmp"), 0);
    EXPECT_EQ(Cuenta("Resumen", "AnoMes=202405"), 0);  // computed again
    EXPECT_EQ(Cuenta("Resumen", "AnoMes=202406"), 0);
    EXPECT_EQ(Cuenta("Sueldos", "AnoMes<=202405"), 2);
    EXPECT_EQ(Cuenta("Sueldos", "AnoMes>202405"), 0);

    // Without health insurer the month's row goes.
    d.idIsapre = -1;
    o.borrarDespuesDe = 0;
    ASSERT_TRUE(GrabaEmpleado(Payroll(), DbSession.Db, d, o).ok);
    EXPECT_EQ(Cuenta("IsapreEmp", "1=1"), 0);
}

TEST_F(FichaEmpleadoTest, FotoPorNumeroDeRut) {
    const TempDir carpeta;
    const std::string dir = (carpeta.Path() / "Fotos").string();
    const fs::path elegida = carpeta.Path() / "retrato.gif";
    WriteFileBytes(elegida, "GIF89a");
    EXPECT_EQ(BuscaFoto(dir, 12345678), "");
    EXPECT_EQ(GrabaFoto(dir, 12345678, elegida.string(), false, ""), "");
    EXPECT_EQ(BuscaFoto(dir, 12345678), "12345678.gif");
    WriteFileBytes(fs::path(dir) / "12345678.jpg", "jpg");
    EXPECT_EQ(BuscaFoto(dir, 12345678), "12345678.jpg");  // a .jpg comes first

    // Removed in the window: the loaded file goes.
    EXPECT_EQ(GrabaFoto(dir, 12345678, "", true, "12345678.jpg"), "");
    EXPECT_FALSE(fs::exists(fs::path(dir) / "12345678.jpg"));

    // Failures come back as text (and go to the log).
    EXPECT_NE(GrabaFoto(dir, 12345678, (carpeta.Path() / "no-existe.jpg").string(), false, ""), "");
    EXPECT_NE(GrabaFoto(dir, 12345678, "", true, "otra.jpg"), "");
    EXPECT_NE(GrabaFoto(dir, 0, elegida.string(), false, ""), "");
    EXPECT_EQ(DirFotos(), (fs::path(QelEnv.WorkDir) / "Fotos").string());
}

TEST(PropPorcRegAnt, PropuestaDelRegimenAntiguo) {
    // "S.S.S." in a company with a mutual and a Caja at 0.6 %:
    // 26.79 - 3 - 0.95 - (7 - 0.6) - 0.6 = 15.84.
    const PropuestaRegAnt sss = PropPorcRegAnt(-2, "", true, true, 0.006);
    EXPECT_DOUBLE_EQ(sss.porcentaje, 15.84);
    EXPECT_FALSE(sss.avisoCCAF);
    ASSERT_EQ(sss.lineas.size(), 5u);
    EXPECT_EQ(sss.lineas[0], "Total : 26,790%");
    EXPECT_EQ(sss.lineas[3], "menos: 6,400% Salud");

    // A fund 0901 without mutual nor Caja: 29.79 - 3 - 7.
    EXPECT_DOUBLE_EQ(PropPorcRegAnt(7, "0901", false, false, 0).porcentaje, 19.79);
    // Another fund: no unemployment insurance taken off.
    EXPECT_DOUBLE_EQ(PropPorcRegAnt(8, "0110", false, false, 0).porcentaje, 22.79);
    // A Caja rate above the health rate: warned, health counts 7 %.
    const PropuestaRegAnt alta = PropPorcRegAnt(8, "0110", false, true, 0.08);
    EXPECT_TRUE(alta.avisoCCAF);
    EXPECT_DOUBLE_EQ(alta.porcentaje, 14.79);
}

TEST_F(FichaEmpleadoTest, ContratacionRegistrada) {
    const int32_t id = Graba(Juan());
    EXPECT_FALSE(TieneContratacion(Payroll(), DbSession.Db, id));
    RegMovPersonal(Payroll(), id, kMovContratoFijo, Dia(2024, 1, 1), Dia(2024, 4, 30));
    EXPECT_FALSE(TieneContratacion(Payroll(), DbSession.Db, id));  // ended before May
    RegMovPersonal(Payroll(), id, kMovContratoIndefinido, Dia(2024, 5, 1), 0);
    EXPECT_TRUE(TieneContratacion(Payroll(), DbSession.Db, id));
}

TEST_F(FichaEmpleadoTest, MovimientoDelContrato) {
    const int32_t id = Graba(Juan());
    auto filas = [&](int tipo) { return Cuenta("MovPersonal", "TipoMov=" + std::to_string(tipo)); };
    struct Caso {
        const char* nombre;
        ContratoMov c;
        int tipo;          // the code registered (0 none)
        bool aviso;
        int32_t dia;       // the day the movement window opens on (0 closed)
    };
    const int32_t s = Dia(2020, 3, 2);
    const int32_t e = Dia(2024, 8, 31);
    const int32_t mayo = Dia(2024, 5, 1);
    const Caso casos[] = {
        {"nuevo indefinido", {true, 1, s, 0, -1, 0, 0, true}, 1, false, s},
        {"nuevo a plazo", {true, 0, s, Dia(2020, 5, 31), -1, 0, 0, true}, 7, false, s},
        {"indefinido a fijo", {false, 0, s, e, 1, s, 0, false}, 0, true, 0},
        {"fijo a proyecto", {false, 2, s, e, 0, s, e, false}, 0, true, 0},
        {"indefinido con término", {false, 1, s, e, 1, s, 0, false}, 2, false, e},
        {"mismo plazo, otro término", {false, 0, s, e, 0, s, Dia(2024, 6, 30), false}, 0, false, mayo},
        {"nada cambió", {false, 1, s, 0, 1, s, 0, false}, 0, false, 0},
    };
    for (const Caso& c : casos) {
        Exec("DELETE FROM MovPersonal");
        Sink().Clear();
        const ResultadoMovContrato r = RegMovContrato(Payroll(), id, c.c);
        EXPECT_TRUE(r.ok) << c.nombre;
        EXPECT_EQ(!r.aviso.empty(), c.aviso) << c.nombre;
        EXPECT_EQ(r.abre ? r.dia : 0, c.dia) << c.nombre;
        EXPECT_EQ(Cuenta("MovPersonal", "1=1"), c.tipo == 0 ? 0 : c.tipo == 7 ? 3 : 1) << c.nombre;
        if (c.tipo != 0) {
            EXPECT_GE(filas(c.tipo), 1) << c.nombre;
        }
    }

    // Fixed to indefinite: the change from the working month, and the
    // fixed-term months after it go.
    Exec("DELETE FROM MovPersonal");
    RegMovPersonal(Payroll(), id, kMovContratoFijo, Dia(2024, 3, 1), e);
    const ResultadoMovContrato r =
        RegMovContrato(Payroll(), id, ContratoMov{false, 1, s, 0, 0, s, e, false});
    EXPECT_TRUE(r.abre);
    EXPECT_EQ(r.dia, mayo);
    EXPECT_EQ(filas(kMovCambioIndefinido), 1);
    EXPECT_EQ(Cuenta("MovPersonal", "TipoMov=7 AND AnoMes>202405"), 0);
    EXPECT_EQ(Cuenta("MovPersonal", "TipoMov=7 AND AnoMes<=202405"), 3);
}

}  // namespace
}  // namespace qsr::test
