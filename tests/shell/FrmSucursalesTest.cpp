// Branches: the roll checks, the grid's editing rules, the save's checks
// and the one-pass save.
#include <QComboBox>
#include <QPushButton>

#include "app/Cambios.h"
#include "payroll/EmpresaFixture.h"
#include "ui/CtlProps.h"
#include "ui/DialogoEdicion.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "support/qtmain/Controles.h"
#include "ui/shell/FrmSucursales.h"

namespace qsr::test {
namespace {

using S = FrmSucursales;

// Valid rolls are padded to five and three digits ("123-4" becomes "00123-004") and empty text is
// accepted unchanged. The cases show that a first part of 0 or 100000, a second part of 1000, a
// missing or extra dash, and letters are all refused. A valid roll shows no box, and each refused
// one shows exactly one.
TEST(RolesSucursalTest, RolDeAvaluo) {
    struct Caso {
        const char* texto;
        bool valido;
        const char* normal;
    };
    const Caso casos[] = {{"", true, ""},          {"123-4", true, "00123-004"}, {"99999-999", true, "99999-999"},
                          {"0-5", false, ""},      {"100000-1", false, ""},      {"12-1000", false, ""},
                          {"-123", false, ""},     {"12345", false, ""},         {"12-ab", false, ""},
                          {"1-2-3", false, ""}};
    for (const Caso& c : casos) {
        std::string t = c.texto;
        Sink().Clear();
        EXPECT_EQ(S::ValidaRolAvaluo(t), c.valido) << c.texto;
        if (c.valido) {
            EXPECT_EQ(t, c.normal) << c.texto;
            EXPECT_TRUE(Sink().shown.empty());
        } else {
            EXPECT_EQ(Sink().shown.size(), 1u) << c.texto;
        }
    }
    // Letters after the dash produce the message that asks for digits only.
    std::string t = "12-ab";
    S::ValidaRolAvaluo(t);
    EXPECT_EQ(Sink().Last(), "El Rol de Avalúo sólo debe tener números, debe ser del tipo NNNNN-NNN.");
}

TEST(RolesSucursalTest, RolDePatente) {
    const std::pair<const char*, bool> casos[] = {{"AB-12", true}, {"az-9", true}, {"AB12", true}, {"AB-", false},
                                                  {"-AB", false},  {"", false},    {"AB_1", false}, {"A B", false}};
    for (const auto& [texto, valido] : casos) {
        std::string t = texto;
        EXPECT_EQ(S::ValidaRolPatente(t), valido) << texto;
    }
    std::string t = "az-9";
    S::ValidaRolPatente(t);
    EXPECT_EQ(t, "AZ-9");
}

// SetUp sets EmpresaActual.idEmpresa so that every window built in a test loads and saves that new
// company's branches.
class SucursalesTest : public EmpresaTest {
protected:
    void SetUp() override {
        EmpresaTest::SetUp();
        Abre(DbLayout::Combined);
        EmpresaActual.idEmpresa = Nueva(76123456, "Con Sucursales", 202403);
    }
    // The clerk edits a cell as the grid lets him.
    bool Edita(S& f, int32_t r, int32_t c, const std::string& valor, int32_t dato = 0) {
        int32_t kind = kEditNone;
        f.Grid_BeforeEdit(r, c, kind);
        if (kind == kEditNone) return false;
        std::string texto = valor;
        if (kind == kEditList) {
            CbSelData(Ctl<FEd3Grid>(f, "Grid")->ColList(c), dato);
            texto = Utf8(Ctl<FEd3Grid>(f, "Grid")->ColList(c)->currentText());
        }
        f.Grid_AfterEdit(r, c, texto);
        Ctl<FEd3Grid>(f, "Grid")->SetTextMatrix(r, c, texto);
        return true;
    }
    void Fila(S& f, int32_t r, const std::string& nombre, int32_t tipo, const std::string& avaluo,
              const std::string& patente) {
        ASSERT_TRUE(Edita(f, r, S::kColComuna, "", 13123));
        ASSERT_TRUE(Edita(f, r, S::kColNombre, nombre));
        ASSERT_TRUE(Edita(f, r, S::kColTipo, "", tipo));
        ASSERT_TRUE(Edita(f, r, S::kColRolAvaluo, avaluo));
        ASSERT_TRUE(Edita(f, r, S::kColRolPatente, patente));
    }
    // Counts every stored branch, not just those of the current company.
    double Filas() { return Num("SELECT Count(*) as N FROM Sucursales"); }
};

TEST_F(SucursalesTest, GrabaEnUnaPasadaYRelee) {
    {
        S f;
        EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(0, 3), "Vig.");
        EXPECT_GE(Ctl<FEd3Grid>(f, "Grid")->Rows(), 4);
        Sink().Clear();
        // An empty grid cannot be saved, because a head office is required.
        EXPECT_FALSE(f.SaveSucursales());
        EXPECT_EQ(Sink().Last(), "Debe haber al menos una casa matriz.");

        // Cells are filled left to right, rows from the top.
        EXPECT_FALSE(Edita(f, 2, S::kColComuna, "", 13123));
        EXPECT_FALSE(Edita(f, 1, S::kColNombre, "Sin comuna"));
        Fila(f, 1, "  Casa Matriz ", 1, "123-4", "ab-12");
        // A newly filled row starts as current ("Si") and is marked "I" in the status column.
        EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(1, S::kColVigente), "Si");
        EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(1, S::kColNombre), "Casa Matriz");
        EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(1, S::kColRolAvaluo), "00123-004");
        EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(1, S::kColEstado), "I");
        Fila(f, 2, "Bodega Norte", 2, "55-1", "CD-34");
        int32_t kind = kEditNone;
        // On the Vigente column, Grid_BeforeEdit switches Si and No directly instead of opening an
        // editor.
        f.Grid_BeforeEdit(2, S::kColVigente, kind);  // toggles
        EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(2, S::kColVigente), "No");
        Sink().Clear();
        ASSERT_TRUE(f.SaveSucursales()) << Sink().Last();
    }
    // The first window is destroyed at the end of the block, so the counts read what its save
    // stored.
    EXPECT_EQ(Filas(), 2);
    EXPECT_EQ(Num("SELECT Vigente as N FROM Sucursales WHERE Sucursal='Bodega Norte'"), 0);
    EXPECT_EQ(Txt("SELECT RolPatente FROM Sucursales WHERE Sucursal='Casa Matriz'"), "AB-12");
    EXPECT_EQ(Num("SELECT Tipo as N FROM Sucursales WHERE Sucursal='Casa Matriz'"), 1);

    // Reloaded: a change and a deletion are written together.
    S f;
    ASSERT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(1, S::kColNombre), "Bodega Norte");
    EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(1, S::kColTipo), "Suc");
    EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(2, S::kColTipo), "Mat");
    ASSERT_TRUE(Edita(f, 2, S::kColNombre, "Oficina Central"));
    // Editing a stored row marks it "U" in the status column.
    EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(2, S::kColEstado), "U");
    Ctl<FEd3Grid>(f, "Grid")->SetRow(1);
    // Deleting asks once; with Yes, the row is marked "D" and hidden by setting its height to 0,
    // and it is removed only by the save at 356, together with the rename.
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Del");
    EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(1, S::kColEstado), "D");
    EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->RowHeight(1), 0);
    ASSERT_TRUE(f.SaveSucursales()) << Sink().Last();
    EXPECT_EQ(Filas(), 1);
    EXPECT_EQ(Txt("SELECT Sucursal FROM Sucursales"), "Oficina Central");
}

// Branches typed and not saved are not dropped by closing the window: the
// title bar asks (Cancelar keeps the window, Sí saves and closes); the
// Cancelar button closes without writing and without a question.
TEST_F(SucursalesTest, CerrarConFilasEscritasPregunta) {
    {
        S f;
        f.show();
        Fila(f, 1, "Casa Matriz", 1, "123-4", "ab-12");
        Sink().Clear();
        Pulsa(f, "bt_Cancel");
        EXPECT_TRUE(Sink().shown.empty());
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_EQ(Filas(), 0);
    S f;
    f.show();
    Fila(f, 1, "Casa Matriz", 1, "123-4", "ab-12");
    Sink().Clear();
    // Closing from the title bar with unsaved rows asks kMsgGrabarCambios; answering Cancel keeps
    // the window open.
    Sink().answers = {vbCancel};
    f.close();
    EXPECT_EQ(Sink().Last(), kMsgGrabarCambios);
    EXPECT_TRUE(f.isVisible());
    // Answering Yes saves, closes the window and marks the dialog Accepted.
    Sink().answers = {vbYes};
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Filas(), 1);
}

// A branch another clerk deleted after the window loaded it: "Aceptar" is
// refused with the message, nothing of the save is written and the window
// keeps what the clerk typed.
TEST_F(SucursalesTest, OtroUsuarioBorroLaSucursal) {
    // The roll is stored as a single blank, as in NoSeEliminaConSueldos.
    Exec("INSERT INTO Sucursales (idEmpresa, Sucursal, CodComuna, Tipo, Vigente, RolAvaluo, RolPatente) VALUES (" +
         std::to_string(EmpresaActual.idEmpresa) + ", 'Casa', 13123, 1, 1, ' ', 'X1')");
    S f;
    f.show();
    ASSERT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(1, S::kColNombre), "Casa");
    ASSERT_TRUE(Edita(f, 1, S::kColNombre, "Casa Central"));
    Fila(f, 2, "Bodega", 2, "55-1", "CD-34");
    // Removes the stored branch from under the open window, as another clerk would.
    Exec("DELETE FROM Sucursales");
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    EXPECT_TRUE(f.isVisible());
    EXPECT_NE(f.result(), QDialog::Accepted);
    // The refusal offers the stored branches; the box's own answer, "No",
    // keeps what was typed.
    EXPECT_EQ(Sink().Last(), "No se pudieron grabar las sucursales; no se guardó ningún cambio.\r\n\r\n"
                             "Otro usuario borró los datos de la sucursal Casa después de que esta ventana los "
                             "cargó; lo que usted ingresó sigue en la ventana.\r\n"
                             "Vuelva a cargar los datos para ver los valores guardados.\r\n\r\n" +
                                 std::string(kMsgCargarGuardados));
    // The refused save writes nothing, not even the new Bodega row, and leaves the edited row
    // still marked "U".
    EXPECT_EQ(Filas(), 0);
    EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(1, S::kColNombre), "Casa Central");
    EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(1, S::kColEstado), "U");
    EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(2, S::kColNombre), "Bodega");
}

TEST_F(SucursalesTest, ChequeosDelGrabado) {
    S f;
    Fila(f, 1, "Matriz Uno", 1, "1-1", "A1");
    // The name repeats Matriz Uno except for case, and the save refuses it as a repeat, so names
    // are compared without regard to case.
    Fila(f, 2, "matriz uno", 2, "1-1", "A2");
    Sink().Clear();
    EXPECT_FALSE(f.SaveSucursales());
    EXPECT_EQ(Sink().Last(), "La sucursal 'Matriz Uno' está repetida.");

    Edita(f, 2, S::kColNombre, "Segunda");
    Edita(f, 2, S::kColTipo, "", 1);
    Sink().Clear();
    EXPECT_FALSE(f.SaveSucursales());
    EXPECT_EQ(Sink().Last(), "Debe haber sólo una casa matriz.");
    // The repeated roll only informs.
    EXPECT_EQ(Sink().shown.front().text, "El Rol de Avalúo '00001-001' está repetido.");
    EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->Row(), 2);
    EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->Col(), S::kColTipo);

    Edita(f, 2, S::kColTipo, "", 0);
    Sink().Clear();
    EXPECT_FALSE(f.SaveSucursales());
    EXPECT_EQ(Sink().Last(), "Falta el nombre de la sucursal y/o el tipo.");
    EXPECT_EQ(Filas(), 0);
}

TEST_F(SucursalesTest, NoSeEliminaConSueldos) {
    Exec("INSERT INTO Sucursales (idEmpresa, Sucursal, CodComuna, Tipo, Vigente, RolAvaluo, RolPatente) VALUES (" +
         std::to_string(EmpresaActual.idEmpresa) + ", 'Casa', 13123, 1, 1, ' ', 'X1')");
    const int32_t idSuc = static_cast<int32_t>(Num("SELECT idSucursal as N FROM Sucursales"));
    // A salary row in 202402 refers to the branch, and the refusal names that month as "Feb 2024".
    Exec("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes, idSucursal) VALUES (" + std::to_string(EmpresaActual.idEmpresa) +
         ", 1, 202402, " + std::to_string(idSuc) + ")");
    S f;
    EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(1, S::kColRolAvaluo), "");  // the stored blank shows empty
    Ctl<FEd3Grid>(f, "Grid")->SetRow(1);
    Sink().Clear();
    Pulsa(f, "bt_Del");
    EXPECT_EQ(Sink().Last(), "No es posible eliminar esta Sucursal. Hay sueldos asociados en Feb 2024.");
    // After the refusal, the row's status stays blank instead of becoming "D".
    EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(1, S::kColEstado), "");
    // A row not yet stored cannot be deleted with the button.
    Ctl<FEd3Grid>(f, "Grid")->SetRow(2);
    Sink().Clear();
    Pulsa(f, "bt_Del");
    EXPECT_TRUE(Sink().shown.empty());

    // Read-only without the basic-data privilege; copying still works.
    Payroll().usuario.Privilegios = PrivVerRemu;
    S g;
    EXPECT_TRUE(Ctl<FEd3Grid>(g, "Grid")->Locked());
    EXPECT_FALSE(Ctl<QPushButton>(g, "bt_Ok")->isEnabled());
    EXPECT_TRUE(Ctl<QPushButton>(g, "Bt_CopyExcel")->isEnabled());
}

// A save announces the branches after the commit; a refused one does not.
TEST_F(SucursalesTest, AnunciaLasSucursalesGrabadas) {
    std::vector<Cambio> cambios;
    // The subscription records each Cambio announced while it is alive.
    const SuscripcionCambios oyente([&](Cambio c) { cambios.push_back(c); });
    S f;
    Fila(f, 1, "Casa", 2, "7-7", "C1");
    // The save is refused because no row is a head office, so nothing is announced.
    EXPECT_FALSE(f.SaveSucursales());  // no head office
    EXPECT_TRUE(cambios.empty());
    Edita(f, 1, S::kColTipo, "", 1);
    ASSERT_TRUE(f.SaveSucursales()) << Sink().Last();
    // A successful save announces Cambio::Sucursales exactly once.
    EXPECT_EQ(cambios, std::vector<Cambio>{Cambio::Sucursales});
    EXPECT_EQ(Filas(), 1);
}

}  // namespace
}  // namespace qsr::test
