// Deleting a company with all its data, in both layouts.
#include <filesystem>

#include "EmpresaFixture.h"
#include "RelevoEmpresa.h"
#include "payroll/EmpresaMantBorrar.h"
#include "payroll/EmpresaMantTablas.h"
#include "support/db/WriteFaults.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

class BorrarTest : public EmpresaLayoutTest {
protected:
    // Rows of the company in a spread of its tables (employees, month data,
    // results, settings, privileges, branches).
    void Datos(int32_t id) {
        const std::string e = std::to_string(id);
        Exec("INSERT INTO Empleados (idEmpresa, Rut, Codigo, Activo) VALUES (" + e + ", '" + std::to_string(100 + id) +
             "', ' ', 1)");
        Exec("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes, SueldoBase) VALUES (" + e + ", 1, 202403, 500000)");
        Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes) VALUES (" + e + ", 1, 202403)");
        Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes) VALUES (" + e + ", 1, 202403)");
        Exec("INSERT INTO Sucursales (idEmpresa, Sucursal, Tipo) VALUES (" + e + ", 'Casa Matriz', 1)");
        Exec("INSERT INTO Timbraje (idEmpresa, UltImpreso) VALUES (" + e + ", 5)");
        Exec("INSERT INTO RH_GrupoFamiliar (idEmpresa, idEmpl) VALUES (" + e + ", 1)");
    }
    void Comunes(int32_t id) {
        const std::string e = std::to_string(id);
        Exec("INSERT INTO PrivEmpresa (IdUsuario, IdEmpresa, Privilegios) VALUES (3, " + e + ", 16)");
        Exec("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (" + e + ", 'NOVIGAUTO', 0, '1')");
    }
    // Rows carrying the company id in any table of the open database.
    int32_t Filas(int32_t id) {
        int32_t n = 0;
        for (const TablaEmpresa& t : TablasEmpresa(DbSession.Db))
            n += static_cast<int32_t>(
                Num("SELECT Count(*) as N FROM " + t.nombre + " WHERE " + t.columna + "=" + std::to_string(id)));
        return n;
    }
};

TEST_P(BorrarTest, NoQuedaNingunaFilaNiArchivoYLaOtraEmpresaSigue) {
    Abre(GetParam());
    const int32_t a = Nueva(76123456, "Se Va", 202401);
    Datos(a);
    VuelveComun();
    const int32_t b = Nueva(5126663, "Se Queda", 202401);
    Datos(b);
    VuelveComun();
    Comunes(a);
    Comunes(b);

    EmpresaBorrar e;
    ASSERT_TRUE(LeeEmpresaBorrar(a, e));
    EXPECT_EQ(e.nombre, "Se Va");
    EXPECT_EQ(e.rut, 76123456);
    EXPECT_EQ(CuentaEmpleadosEmpresa(e), 1);
    const int32_t antes = Filas(b);
    // Super-journals of multi-file commits made with the company's file as
    // the main one, over and done: they go with the file.  One whose other
    // journal is still on disk stays, or that transaction would be taken as
    // committed.
    const std::string mj1 = e.archivo + "-mj1A2B3C9D4", mj2 = e.archivo + "-mj0F0F0F9A1";
    const std::string mjVivo = e.archivo + "-mj5E6F7A8B9", diarioVivo = e.archivo + ".otro-journal";
    if (GetParam() == DbLayout::Separate) {
        WriteFileBytes(mj1, e.archivo + "-journal" + std::string(1, '\0'));
        WriteFileBytes(mj2, "");
        WriteFileBytes(diarioVivo, "x");
        WriteFileBytes(mjVivo, e.archivo + "-journal" + std::string(1, '\0') + diarioVivo + std::string(1, '\0'));
    }
    std::string error;
    ASSERT_EQ(EliminaEmpresa(e, error), ResultadoBorrar::Ok) << error;
    if (GetParam() == DbLayout::Separate) {
        EXPECT_FALSE(fs::exists(mj1));
        EXPECT_FALSE(fs::exists(mj2));
        EXPECT_TRUE(fs::exists(mjVivo));
    }

    EXPECT_EQ(Filas(a), 0);
    EXPECT_EQ(Filas(b), antes);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Empresas"), 1);
    if (GetParam() == DbLayout::Separate) {
        EXPECT_FALSE(fs::exists(EmpPath(76123456, a)));
        EXPECT_TRUE(fs::exists(EmpPath(5126663, b)));
        // The other company's own file keeps its rows.
        CloseObj(DbSession.Db);
        DbSession.Db = OpenDatabase(EmpPath(5126663, b));
        EXPECT_EQ(Num("SELECT Count(*) as N FROM Empleados WHERE idEmpresa=" + std::to_string(b)), 1);
        EXPECT_EQ(Num("SELECT Count(*) as N FROM Sucursales"), 1);
    }
}

TEST_P(BorrarTest, UnaFallaDejaLaEmpresaEntera) {
    Abre(GetParam());
    const int32_t a = Nueva(76123456, "Se Va", 202401);
    Datos(a);
    VuelveComun();
    Comunes(a);
    RefuseWrites(DbSession.Db, "NoBorrar", "Empresas", "DELETE");
    EmpresaBorrar e;
    ASSERT_TRUE(LeeEmpresaBorrar(a, e));
    const int32_t antes = Filas(a);
    std::string error;
    Sink().Clear();
    EXPECT_EQ(EliminaEmpresa(e, error), ResultadoBorrar::Fallo);
    // The window tells it in one box: the reason carries the cause, and no
    // box of the database's comes before.
    EXPECT_NE(error.find(server_ ? "Error del servidor de base de datos" : "bloqueado"), std::string::npos) << error;
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_EQ(Filas(a), antes);
    if (GetParam() == DbLayout::Separate) {
        EXPECT_TRUE(fs::exists(EmpPath(76123456, a)));
    }
}

TEST_P(BorrarTest, SinEmpresaElegidaNoHaceNada) {
    Abre(GetParam());
    Nueva(76123456, "Se Queda", 202401);
    VuelveComun();
    EmpresaBorrar e;
    EXPECT_FALSE(LeeEmpresaBorrar(-1, e));
    std::string error;
    EXPECT_EQ(EliminaEmpresa(e, error), ResultadoBorrar::Fallo);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Empresas"), 1);
}

// On the server, a deletion whose COMMIT never got its answer is neither
// done nor failed: it says so in the words of that outcome alone, whatever
// the server did with it.
class BorrarInciertoTest : public EmpresaTest {};

TEST_F(BorrarInciertoTest, OnServerNiHechoNiFallido) {
    if (!OnServer()) GTEST_SKIP() << "a commit whose answer never came is a server's";
    struct Caso {
        RelevoPg::Corte corte;
        const char* quedan;  // the company's rows on the server afterwards
    };
    const Caso casos[] = {{RelevoPg::Corte::TrasConfirmar, "0"}, {RelevoPg::Corte::AntesDeConfirmar, "1"}};
    Abre(DbLayout::Combined);
    int32_t rut = 76123456;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quedan);
        const int32_t id = Nueva(rut++, "Se Va", 202401);
        EmpresaBorrar e;
        ASSERT_TRUE(LeeEmpresaBorrar(id, e));
        std::string error;
        ResultadoBorrar r = ResultadoBorrar::Ok;
        {
            SesionPorRelevo sesion(server_->Connect());
            Sink().Clear();
            sesion.Relevo()->Arma(c.corte);
            r = EliminaEmpresa(e, error);
            EXPECT_EQ(sesion.Relevo()->Cortes(), 1);
        }
        EXPECT_EQ(r, ResultadoBorrar::Incierto) << error;
        EXPECT_NE(error.find(kNoSeSabeSiQuedoGrabado), std::string::npos) << error;
        for (const char* falso : kContradicenIncierto) EXPECT_EQ(error.find(falso), std::string::npos) << error;
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
        EXPECT_EQ(ServerValue(server_->Connect(), "SELECT count(*) FROM Empresas WHERE idEmpresa=" + std::to_string(id)),
                  c.quedan);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BorrarTest, ::testing::Values(DbLayout::Combined, DbLayout::Separate),
                         NombreLayout);

}  // namespace
}  // namespace qsr::test
