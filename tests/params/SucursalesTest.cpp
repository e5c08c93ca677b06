// The company's branches without a window: the rolls' forms, the checks of
// the whole list, the deletion test and the one-transaction save.
#include "params/Sucursales.h"

#include "EmpresaParamsFixture.h"
#include "app/AppState.h"
#include "db/DbSession.h"
#include "payroll/Privilegios.h"

namespace qsr::test {
namespace {

TEST(RolesSucursalModuloTest, FormasDeLosRoles) {
    struct Caso {
        const char* texto;
        const char* normal;   // nullptr: refused
    };
    // An empty Avalúo roll is accepted and stays empty. Otherwise both parts are padded with zeros
    // to 5 and 3 digits ("7-15" gives "00007-015"). A zero part, more than 5 digits, a missing
    // dash, an empty part or a non-digit is refused.
    const Caso avaluos[] = {{"", ""},          {"7-15", "00007-015"}, {"99999-999", "99999-999"}, {"0-1", nullptr},
                            {"1-0", nullptr},  {"100000-1", nullptr}, {"5", nullptr},            {"-5", nullptr},
                            {"5-x", nullptr}};
    // The roll is passed by reference and normalised in place; an empty message means it was
    // accepted.
    for (const Caso& c : avaluos) {
        std::string t = c.texto;
        const std::string m = ChequeaRolAvaluo(t);
        if (c.normal) {
            EXPECT_EQ(m, "") << c.texto;
            EXPECT_EQ(t, c.normal) << c.texto;
        } else {
            EXPECT_NE(m, "") << c.texto;
        }
    }
    std::string t = "5";
    EXPECT_EQ(ChequeaRolAvaluo(t), "El Rol de Avalúo debe ser del tipo NNNNN-NNN.");

    // Patente letters are upper-cased ("ab-1" gives "AB-1") and the dash is optional. Unlike the
    // Avalúo roll, empty is refused, as are a dash with an empty side and a character other than a
    // letter or digit.
    const Caso patentes[] = {{"ab-1", "AB-1"}, {"X9", "X9"}, {"", nullptr}, {"AB-", nullptr}, {"-1", nullptr},
                             {"A.1", nullptr}};
    for (const Caso& c : patentes) {
        std::string p = c.texto;
        const std::string m = ChequeaRolPatente(p);
        EXPECT_EQ(m.empty(), c.normal != nullptr) << c.texto;
        if (c.normal) {
            EXPECT_EQ(p, c.normal);
        }
    }
}

// Builds a branch in commune 13123 that is in force, with patente "P1" by default. Its estado is
// 'I', 'U' or 'D' for a pending change, and 0 for a stored row left untouched; a nonzero id marks
// a stored row.
FilaSucursal Suc(const std::string& nombre, int32_t tipo, char estado, const std::string& avaluo = "",
                 const std::string& patente = "P1", int32_t id = 0) {
    FilaSucursal f;
    f.id = id;
    f.nombre = nombre;
    f.codComuna = 13123;
    f.tipo = tipo;
    f.vigente = true;
    f.rolAvaluo = avaluo;
    f.rolPatente = patente;
    f.estado = estado;
    return f;
}

TEST(ChequeaSucursalesTest, UnaCasaMatrizYNombresUnicos) {
    struct Caso {
        const char* nombre;
        std::vector<FilaSucursal> filas;
        bool ok;
        int32_t fila;
        CampoSucursal campo;
        const char* ultimo;
    };
    // The row index and field are where the window puts the focus: a second head office is flagged
    // on Tipo, and a missing type on Nombre. Names compare trimmed and case-insensitively, and the
    // message shows the trimmed name. An untouched row with a bad roll passes, yet it still counts
    // as the one head office.
    const Caso casos[] = {
        {"sin casa matriz", {Suc("Norte", 2, 'I')}, false, -1, CampoSucursal::Ninguno,
         "Debe haber al menos una casa matriz."},
        {"dos casas matrices", {Suc("Uno", 1, 0, "", "", 4), Suc("Dos", 1, 'I')}, false, 1, CampoSucursal::Tipo,
         "Debe haber sólo una casa matriz."},
        {"sin tipo", {Suc("Uno", 1, 0, "", "", 4), Suc("Dos", 0, 'I')}, false, 1, CampoSucursal::Nombre,
         "Falta el nombre de la sucursal y/o el tipo."},
        {"sin nombre", {Suc("  ", 1, 'U', "", "P", 4)}, false, 0, CampoSucursal::Nombre,
         "Falta el nombre de la sucursal y/o el tipo."},
        {"nombre repetido en otras letras", {Suc("Casa", 1, 0, "", "", 4), Suc("  CASA ", 2, 'I')}, false, 1,
         CampoSucursal::Nombre, "La sucursal 'CASA' está repetida."},
        {"rol de avalúo inválido", {Suc("Casa", 1, 'I', "12")}, false, 0, CampoSucursal::RolAvaluo,
         "El Rol de Avalúo debe ser del tipo NNNNN-NNN."},
        {"rol de patente vacío", {Suc("Casa", 1, 'I', "", "")}, false, 0, CampoSucursal::RolPatente,
         "El Rol de Patente sólo debe tener letras o números y debe ser del tipo XXXX-XXXX."},
        // Rows the clerk did not touch are not checked again.
        {"fila sin cambios", {Suc("Casa", 1, 0, "12", "", 4)}, true, -1, CampoSucursal::Ninguno, nullptr},
    };
    for (const Caso& c : casos) {
        const ChequeoSucursales r = ChequeaSucursales(c.filas);
        EXPECT_EQ(r.ok, c.ok) << c.nombre;
        EXPECT_EQ(r.fila, c.fila) << c.nombre;
        EXPECT_EQ(r.campo, c.campo) << c.nombre;
        if (c.ultimo) {
            ASSERT_FALSE(r.avisos.empty()) << c.nombre;
            EXPECT_EQ(r.avisos.back().texto, c.ultimo) << c.nombre;
        } else {
            EXPECT_TRUE(r.avisos.empty()) << c.nombre;
        }
    }

    // A roll two branches share only informs, and the list may be saved.
    const ChequeoSucursales r =
        ChequeaSucursales({Suc("Casa", 1, 'I', "00001-001", "AB"), Suc("Bodega", 2, 0, "00001-001", "ab", 4)});
    // Rolls shared by two rows only inform, and the list stays savable. The untouched row takes
    // part in the comparison, and patentes compare without letter case ("AB" and "ab").
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(r.avisos.size(), 2u);
    EXPECT_EQ(r.avisos[0].tipo, TipoAviso::Informacion);
    EXPECT_EQ(r.avisos[0].texto, "El Rol de Avalúo '00001-001' está repetido.");
    EXPECT_EQ(r.avisos[1].texto, "El Rol de Patente 'AB' está repetido.");
}

class SucursalesModuloTest : public EmpresaParamsTest {
protected:
    // Inserts a branch directly with a blank Avalúo roll and reads its id back by name alone. It
    // must therefore run before any other row with that name exists, as the test that inserts
    // another company's "Bodega" afterwards does.
    int32_t Guarda(const std::string& nombre, int32_t tipo) {
        Exec("INSERT INTO Sucursales (idEmpresa, Sucursal, CodComuna, Tipo, Vigente, RolAvaluo, RolPatente) VALUES (" +
             IdTxt() + ", '" + nombre + "', 13123, " + std::to_string(tipo) + ", 1, ' ', 'X1')");
        return Int("SELECT idSucursal FROM Sucursales WHERE Sucursal='" + nombre + "'");
    }
    int32_t Filas() { return Cuenta("Sucursales", "idEmpresa=" + IdTxt()); }
};

TEST_F(SucursalesModuloTest, LeeGrabaYBorraEnUnaTransaccion) {
    const int32_t matriz = Guarda("Matriz", 1);
    const int32_t bodega = Guarda("Bodega", 2);
    // Another company's branch is neither read nor touched.
    Exec("INSERT INTO Sucursales (idEmpresa, Sucursal, CodComuna, Tipo, Vigente, RolAvaluo, RolPatente) VALUES (" +
         std::to_string(id_ + 1) + ", 'Bodega', 13123, 2, 1, ' ', 'X1')");

    // Bodega comes back before Matriz even though Matriz was inserted first, so the rows are not
    // ordered by id.
    std::vector<FilaSucursal> filas = LeeSucursales(id_);
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0].nombre, "Bodega");
    EXPECT_EQ(filas[0].rolAvaluo, "");  // a stored blank reads empty
    EXPECT_EQ(filas[1].id, matriz);

    // 'D' deletes, 'U' updates and 'I' inserts, so after the save only the renamed head office and
    // the new "Sur" remain for this company.
    filas[0].estado = 'D';
    filas[1].nombre = "Casa Matriz";
    filas[1].rolAvaluo = "00012-003";
    filas[1].estado = 'U';
    filas.push_back(Suc("Sur", 2, 'I'));
    ASSERT_TRUE(GrabaSucursales(Payroll(), DbSession.Db, id_, filas));
    EXPECT_EQ(Filas(), 2);
    EXPECT_EQ(Cuenta("Sucursales", "idSucursal=" + std::to_string(bodega)), 0);
    EXPECT_EQ(Txt("SELECT RolAvaluo FROM Sucursales WHERE idSucursal=" + std::to_string(matriz)), "00012-003");
    // A new branch's empty Avalúo roll is stored as one blank, the form the read above turns back
    // into empty.
    EXPECT_EQ(Txt("SELECT RolAvaluo FROM Sucursales WHERE Sucursal='Sur'"), " ");
    EXPECT_EQ(Cuenta("Sucursales", "idEmpresa<>" + IdTxt()), 1);

    // A failing row (a name the company already has) leaves nothing written.
    Sink().Clear();
    // "Oeste" and the renaming of the head office to "Este" come before the failing "Sur"; because
    // the save is one transaction, neither is left in the table.
    ASSERT_FALSE(GrabaSucursales(Payroll(), DbSession.Db, id_,
                                 {Suc("Oeste", 2, 'I'), Suc("Este", 2, 'U', "", "P1", matriz), Suc("Sur", 2, 'I')}));
    EXPECT_EQ(Filas(), 2);
    EXPECT_EQ(Cuenta("Sucursales", "Sucursal='Oeste' OR Sucursal='Este'"), 0);

    // Without the basic-data privilege nothing is written.
    Payroll().usuario.Privilegios = PrivVerRemu;
    // With only PrivVerRemu, both the permission check and the save refuse.
    EXPECT_FALSE(PuedeEditarSucursales(Payroll()));
    EXPECT_FALSE(GrabaSucursales(Payroll(), DbSession.Db, id_, {Suc("Oeste", 2, 'I')}));
    EXPECT_EQ(Filas(), 2);
}

TEST_F(SucursalesModuloTest, NoSeBorraConSueldos) {
    const int32_t casa = Guarda("Casa", 1);
    const int32_t otra = Guarda("Otra", 2);
    // The month returned is the one in which the branch appears in Sueldos, 0 when there is none,
    // and is limited to the given company, so id_ + 1 gives 0.
    Exec("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes, idSucursal) VALUES (" + IdTxt() + ", 1, 202402, " +
         std::to_string(casa) + ")");
    EXPECT_EQ(MesConSueldos(id_, casa), 202402);
    EXPECT_EQ(MesConSueldos(id_, otra), 0);
    EXPECT_EQ(MesConSueldos(id_ + 1, casa), 0);
}

}  // namespace
}  // namespace qsr::test
