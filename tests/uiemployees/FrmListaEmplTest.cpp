// The employee list and the certificates list driven as a clerk drives
// them: searching, the private roll, deleting and duplicating, the printed
// list, the windows of other modules opened by name, the privileges, the
// employee pickers and the registered window names.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>

#include "app/Cambios.h"
#include "common/Rut.h"
#include "employees/EmpleadosFixture.h"
#include "employees/ListaEmpl.h"
#include "support/qtmain/Controles.h"
#include "ui/ClsCombo.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/ListasEmpleados.h"
#include "ui/MenuComandos.h"
#include "ui/PrtPrinter.h"
#include "ui/employees/FrmCertificados.h"
#include "ui/employees/FrmListaEmpl.h"
#include "ui/employees/RegistroEmpleados.h"
#include "print/PdfText.h"
#include "support/db/WriteFaults.h"

namespace qsr::test {
namespace {

// Fixture that stores three employees over EmpleadosTest: juan as Juan() gives him, ana on the
// private roll and eva not active. The tests compare the grid's ids with these three.
class FrmListaEmplTest : public EmpleadosTest {
protected:
    void SetUp() override {
        EmpleadosTest::SetUp();
        juan = Graba(Juan());
        DatosEmpleado d = Juan();
        d.Rut = 7654321;
        d.Nombres = "Ana";
        d.ApPaterno = "Ñúñez";
        d.ApMaterno = "Lagos";
        d.RolPrivado = true;
        ana = Graba(d);
        // d goes back to Juan() so that ana's private-roll flag and names do not carry over to
        // eva; each of the three gets its own RUT.
        d = Juan();
        d.Rut = 6543210;
        d.Nombres = "Eva";
        d.ApPaterno = "Zapata";
        d.ApMaterno = "Vera";
        d.Activo = false;
        eva = Graba(d);
    }
    void TearDown() override {
        // Undoes what the tests change globally: the print dialog hook, the two window openers
        // registered by name, and the user's private roll and privileges, back to superuser.
        // Without this, a test that lowers them would change the lists the next test sees.
        SetPrintDialogHook(nullptr);
        for (const char* v : {"FrmFichaSueldo.FEdit", "FrmPrtDoc.FEdit"}) SetAbreVentana(v, AbreVentanaArgsFn{});
        Payroll().usuario.RolPrivado = true;
        Payroll().usuario.Privilegios = kPrivSuperusuario;
        EmpleadosTest::TearDown();
    }
    // The ids of the grid's data rows that are shown.
    static std::vector<int32_t> Ids(const QWidget& f, int32_t col) {
        FlexGrid* g = Ctl<FlexGrid>(f, "Grid");
        std::vector<int32_t> v;
        // Row 0 is the header. A row counts only with text in col and a nonzero height, so hidden
        // rows and the trailing blank row are left out and the order is the one on screen.
        for (int32_t r = 1; r < g->Rows(); ++r)
            if (!g->TextMatrix(r, col).empty() && g->RowHeight(r) != 0) v.push_back(std::stoi(g->TextMatrix(r, col)));
        return v;
    }
    static int32_t Fila(const QWidget& f, int32_t id) {
        FlexGrid* g = Ctl<FlexGrid>(f, "Grid");
        // Unlike Ids, this looks at hidden rows too, always in the kLeId column. It returns -1
        // when no row holds the id.
        for (int32_t r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, kLeId) == std::to_string(id)) return r;
        return -1;
    }

    // Set in SetUp from the ids Graba returns; zero before it runs.
    int32_t juan = 0, ana = 0, eva = 0;
};

TEST_F(FrmListaEmplTest, ListaYBusquedas) {
    FrmListaEmpl f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mantención de Trabajadores - Comercial Andes Ltda."));
    // Only active employees show by default, so eva is missing. Ana comes before juan, and the
    // count label carries a trailing space.
    EXPECT_EQ(Ids(f, kLeId), (std::vector<int32_t>{ana, juan}));
    EXPECT_EQ(Ctl<QLabel>(f, "La_nRec")->text(), QStringLiteral("2 "));
    // The padded text matches juan even though its words come in a different order from the stored
    // name. The field is left trimmed.
    Ctl<QLineEdit>(f, "tx_Nombre")->setText(QStringLiteral("  soto juan "));
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(Ids(f, kLeId), std::vector<int32_t>{juan});
    EXPECT_EQ(Ctl<QLineEdit>(f, "tx_Nombre")->text(), QStringLiteral("soto juan"));

    // By RUT, typed with or without dots.
    CbSelData(Ctl<QComboBox>(f, "Cb_NomRut"), 1);
    // Choosing RUT search (item 1) limits the field to 12 characters, enough for a dotted RUT with
    // its check digit.
    EXPECT_EQ(Ctl<QLineEdit>(f, "tx_Nombre")->maxLength(), 12);
    // The dotted form and the plain digits with a hyphen and check digit both find juan.
    for (const std::string& rut : {FmtRut(12345678), "12345678-" + DigitoRut(12345678)}) {
        Ctl<QLineEdit>(f, "tx_Nombre")->setText(QStr(rut));
        Pulsa(f, "bt_Buscar");
        EXPECT_EQ(Ids(f, kLeId), std::vector<int32_t>{juan}) << rut;
    }
    // An invalid RUT leaves the grid as it was.
    Ctl<QLineEdit>(f, "tx_Nombre")->setText(QStringLiteral("12.345.678-0"));
    Sink().Clear();
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(Sink().Last(), "RUT inválido.");
    // The grid keeps juan from the previous search instead of being cleared.
    EXPECT_EQ(Ids(f, kLeId), std::vector<int32_t>{juan});

    // Those no longer in force, marked.
    Ctl<QLineEdit>(f, "tx_Nombre")->clear();
    Ctl<QCheckBox>(f, "ch_Inactivos")->setChecked(true);
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(Ids(f, kLeId), (std::vector<int32_t>{ana, juan, eva}));
    // Inactive employees are listed last when shown, their RUT prefixed with "* ".
    EXPECT_EQ(Ctl<FlexGrid>(f, "Grid")->TextMatrix(Fila(f, eva), kLeRut), "* " + FmtRut(6543210));
}

TEST_F(FrmListaEmplTest, UnEmpleadoAgregadoSeVeAlAvisarseElCambio) {
    FrmListaEmpl f;
    EXPECT_EQ(Ctl<QLabel>(f, "La_nRec")->text(), QStringLiteral("2 "));
    FlexGrid* g = Ctl<FlexGrid>(f, "Grid");
    g->SetRow(Fila(f, juan));
    // An employee stored elsewhere (a new one from the main window), and
    // the notice every save of employees gives.
    DatosEmpleado d = Juan();
    d.Rut = 8765432;
    d.Nombres = "Beatriz";
    d.ApPaterno = "Araya";
    d.ApMaterno = "Rojas";
    d.Sexo = 1;
    const int32_t beatriz = Graba(d);
    // The list reloads only on this notice. Graba alone, done outside the window, would leave the
    // count at 2.
    AnunciaCambio(Cambio::Empleados);
    EXPECT_EQ(Ctl<QLabel>(f, "La_nRec")->text(), QStringLiteral("3 "));
    ASSERT_GT(Fila(f, beatriz), 0);
    // Sexo 1 shows as "F", and juan's value from Juan() shows as "M".
    EXPECT_EQ(g->TextMatrix(Fila(f, beatriz), kLeSexo), "F");
    EXPECT_EQ(g->TextMatrix(Fila(f, juan), kLeSexo), "M");
    // The clerk stays on the employee he was on.
    EXPECT_EQ(g->Row(), Fila(f, juan));
    // Other notices leave the list alone.
    Exec("DELETE FROM Empleados WHERE idEmpl=" + std::to_string(beatriz));
    // Beatriz was deleted but the notice is for another kind of change, so no reload happens and
    // the count stays at 3.
    AnunciaCambio(Cambio::Sucursales);
    EXPECT_EQ(Ctl<QLabel>(f, "La_nRec")->text(), QStringLiteral("3 "));
}

TEST_F(FrmListaEmplTest, RolPrivadoOcultoEnAmbasListas) {
    // With the user off the private roll, ana is hidden in the list, the certificates and the
    // combo alike. In the combo the text reads "paternal maternal, names".
    Payroll().usuario.RolPrivado = false;
    FrmListaEmpl f;
    EXPECT_EQ(Ids(f, kLeId), std::vector<int32_t>{juan});
    FrmCertificados c;
    EXPECT_EQ(Ids(c, kCeId), std::vector<int32_t>{juan});
    EXPECT_EQ(Ctl<QLabel>(c, "La_nRec")->text(), QStringLiteral("1 "));
    QComboBox cb;
    FillListaEmpl(&cb, Payroll(), true, false, true, 0, 0, 0, true);
    EXPECT_EQ(cb.count(), 1);
    EXPECT_EQ(CbGetData(&cb, 0), juan);
    EXPECT_EQ(Utf8(cb.currentText()), "Pérez Soto, Juan");

    Payroll().usuario.RolPrivado = true;
    FillListaEmpl(&cb, Payroll(), true, false, true, 0, 0, 0, true);
    EXPECT_EQ(cb.count(), 2);
    QComboBox combo;
    ClsCombo w;
    w.SetControl(&combo);
    // With these arguments eva is listed too, making three. The second column holds the plain RUT
    // digits and the third holds the requested Empleados.idAFP.
    SqlListaEmpl(w, Payroll(), false, false, true, 0, 0, 0, true, "Empleados.idAFP", true);
    EXPECT_EQ(w.ListCount(), 3);
    const int32_t i = w.FindItem(std::to_string(juan), 1);
    ASSERT_GE(i, 0);
    EXPECT_EQ(w.List2(i), "12345678");
    EXPECT_EQ(w.List3(i), std::to_string(idAfp));
}

TEST_F(FrmListaEmplTest, EliminarYDuplicar) {
    // A salary for juan makes his deletion refused with a message, before any confirmation is
    // asked for.
    Sueldo(juan, 202301);
    FrmListaEmpl f;
    FlexGrid* g = Ctl<FlexGrid>(f, "Grid");
    g->SetRow(Fila(f, juan));
    Sink().Clear();
    Pulsa(f, "bt_Del");
    EXPECT_EQ(Sink().Last(), "No es posible eliminar a Pérez Soto, Juan, existen sueldos asociados a este trabajador(a).");

    g->SetRow(Fila(f, ana));
    Sink().Clear();
    // The queued vbYes answers the confirmation question, so ana is deleted from the table and
    // from the grid.
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Del");
    EXPECT_EQ(Cuenta("Empleados", "idEmpl=" + std::to_string(ana)), 0);
    EXPECT_EQ(Ids(f, kLeId), std::vector<int32_t>{juan});

    // A blank row: nobody to delete or duplicate.
    g->SetRow(g->Rows() - 1);
    Sink().Clear();
    Pulsa(f, "bt_Dupl");
    EXPECT_EQ(Sink().Last(), "No hay una persona seleccionada.");

    // Duplicating an employee no longer in force: the copy above it, the
    // source still selected.
    Ctl<QCheckBox>(f, "ch_Inactivos")->setChecked(true);
    Pulsa(f, "bt_Buscar");
    g->SetRow(Fila(f, eva));
    Sink().Clear();
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Dupl");
    EXPECT_EQ(Cuenta("Empleados", "Rut='6543210'"), 2);
    const auto ids = Ids(f, kLeId);
    ASSERT_EQ(ids.size(), 3u);
    // The rows are juan, then the copy, then eva: the copy has a larger id and sits right above
    // its source.
    EXPECT_GT(ids[1], eva);
    EXPECT_EQ(ids[2], eva);
    EXPECT_EQ(g->Row(), Fila(f, eva));
}

// A deletion the database refuses: one box, the window's, after the
// rollback (the tests' sink fails one shown inside it), naming the cause in
// the program's words; the employee stays in the list.
TEST_F(FrmListaEmplTest, EliminarQueFallaSeDiceUnaVez) {
    FrmListaEmpl f;
    FlexGrid* g = Ctl<FlexGrid>(f, "Grid");
    g->SetRow(Fila(f, ana));
    // The refusal is dropped right after the press so that the later checks and TearDown write
    // normally.
    RefuseWrites(DbSession.Db, "NoBorra", "Empleados", "DELETE");
    Sink().Clear();
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Del");
    DropRefusal(DbSession.Db, "NoBorra", "Empleados");
    // Exactly two boxes are shown. A box shown during the rollback would make the tests' sink
    // fail.
    ASSERT_EQ(Sink().shown.size(), 2u) << Sink().Last();  // the question, then the failure
    EXPECT_EQ(Sink().Last(), "No se pudo eliminar a Ñúñez Lagos, Ana; no se eliminó ningún dato.\r\nLos cambios violan una restricción de la tabla. (bloqueado).");
    EXPECT_EQ(Cuenta("Empleados", "idEmpl=" + std::to_string(ana)), 1);
    EXPECT_GT(g->RowHeight(Fila(f, ana)), 0);
}

TEST_F(FrmListaEmplTest, ListaImpresaConSuTitulo) {
    const std::string pdf = (dir_ / "lista.pdf").string();
    // The hook turns the print dialog into a PDF at a known path and accepts it, so PdfText can
    // read back what was printed.
    SetPrintDialogHook([pdf](QPrinter& p, bool) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf));
        return int(QDialog::Accepted);
    });
    FrmListaEmpl f;
    Sink().Clear();
    Sink().answers = {vbYes};  // wider than a portrait page: the last columns on a page of their own
    Pulsa(f, "bt_Prt");
    EXPECT_TRUE(std::filesystem::exists(pdf)) << Sink().Last();
    const std::string texto = PdfText(pdf);
    EXPECT_NE(texto.find("Mantención de Trabajadores - Comercial Andes Ltda."), std::string::npos) << texto;
    EXPECT_NE(texto.find("Pérez Soto, Juan"), std::string::npos);
    EXPECT_NE(texto.find(FmtRut(12345678)), std::string::npos);
}

TEST_F(FrmListaEmplTest, VentanasDeOtrosModulosPorNombre) {
    FrmListaEmpl f;
    Ctl<FlexGrid>(f, "Grid")->SetRow(Fila(f, juan));
    Sink().Clear();
    Pulsa(f, "bt_Sueldos");
    // With no opener registered under the window's name, the button only reports that the function
    // is missing.
    EXPECT_NE(Sink().Last().find("Esta función aún no está disponible en esta versión."), std::string::npos);
    ArgsVentana recibidos;
    SetAbreVentana("FrmFichaSueldo.FEdit", [&](QWidget*, const ArgsVentana& a) {
        recibidos = a;
        // The opener records the arguments it receives. Returning 2 keeps the list from acting on
        // a result.
        return 2;
    });
    Pulsa(f, "bt_Sueldos");
    EXPECT_EQ(recibidos.idEmpl, juan);
    // The salary window gets the selected employee and the current month kMes.
    EXPECT_EQ(recibidos.anoMes, kMes);

    FrmCertificados c;
    Ctl<FlexGrid>(c, "Grid")->SetRow(1);
    SetAbreVentana("FrmPrtDoc.FEdit", [&](QWidget*, const ArgsVentana& a) {
        recibidos = a;
        return 2;
    });
    Pulsa(c, "Bt_CertAntiguedad");
    // Row 1 of the certificates grid is ana, the first in order. The certificate is asked for with
    // mode 4.
    EXPECT_EQ(recibidos.idEmpl, ana);
    EXPECT_EQ(recibidos.modo, 4);
    // A blank row does nothing.
    recibidos = ArgsVentana{};
    Ctl<FlexGrid>(c, "Grid")->SetRow(Ctl<FlexGrid>(c, "Grid")->Rows() - 1);
    Pulsa(c, "Bt_CertAntiguedad");
    // On the blank row the opener is never called, so recibidos keeps its default idEmpl of 0.
    EXPECT_EQ(recibidos.idEmpl, 0);
}

TEST_F(FrmListaEmplTest, SinPrivilegioDeEmpleados) {
    // With PrivVerRemu alone, editing turns into viewing. The button is relabelled "Ver" but stays
    // enabled, every button that would change data is disabled, and searching, printing, copying
    // and closing stay available.
    Payroll().usuario.Privilegios = PrivVerRemu;
    FrmListaEmpl f;
    EXPECT_EQ(Ctl<QPushButton>(f, "Bt_Edit")->text(), QStringLiteral("Ver"));
    EXPECT_TRUE(Ctl<QPushButton>(f, "Bt_Edit")->isEnabled());
    for (const char* b : {"Bt_New", "bt_Dupl", "bt_Del", "bt_Finiquito", "bt_Sueldos"})
        EXPECT_FALSE(Ctl<QPushButton>(f, b)->isEnabled()) << b;
    for (const char* b : {"bt_Buscar", "bt_Prt", "Bt_CopyExcel", "bt_Cerrar"})
        EXPECT_TRUE(Ctl<QPushButton>(f, b)->isEnabled()) << b;
    EXPECT_FALSE(IsLocked(Ctl<QLineEdit>(f, "tx_Nombre")));
    FrmCertificados c;
    // The certificate button is disabled under this privilege, while the inactive filter stays
    // usable.
    EXPECT_FALSE(Ctl<QPushButton>(c, "Bt_CertAntiguedad")->isEnabled());
    EXPECT_TRUE(Ctl<QCheckBox>(c, "ch_Inactivos")->isEnabled());
}

TEST(RegistroEmpleados, NombresDeLasVentanas) {
    // Registration has to run before HayVentana can find any of the five names.
    RegistraVentanasEmpleados();
    for (const char* v : {"FrmListaEmpl", "FrmCertificados", "FrmEmpleado.FNew", "FrmEmpleado.FEdit",
                          "FrmEmpleado.FView"})
        EXPECT_TRUE(HayVentana(v)) << v;
}

}  // namespace
}  // namespace qsr::test
