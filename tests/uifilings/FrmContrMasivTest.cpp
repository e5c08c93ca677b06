// The bulk contract and minimum-income windows driven as a clerk would: the
// last 30 days' hires listed on opening, typed cells checked and refused,
// yes/no toggles, the editing state freezing the range and the export,
// "Guardar" and a new window showing what was saved; and the menu entries.
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <string>

#include "common/Clock.h"
#include "common/Msg.h"
#include "filings/contracts/ContrCampos.h"
#include "filings/contracts/ContrGraba.h"
#include "filingscontracts/ContrDatosPrueba.h"
#include "support/TestSupport.h"
#include "support/qtmain/CierreVentana.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/FEd3Grid.h"
#include "ui/MenuComandos.h"
#include "ui/filings/FrmContrMasiv.h"
#include "ui/filings/FrmIngresoMin.h"
#include "ui/filings/FrmSindicat.h"
#include "ui/filings/RegistroArchivos.h"

namespace qsr::test {
namespace {
// Its own scope: test files compile together, and the fixture helpers of
// another filing share these names.
namespace contr_masiv {

using namespace contratos;

class FrmContrMasivTest : public ::testing::Test {
protected:
    void SetUp() override {
        AbreBase((dir_ / "QsRemu.db").string());
        Payroll().empresa = EmpresaActualRecord{};
        Payroll().usuario = SesionUsuarioRecord{};
        Empresa(Payroll());
        Empleado({1, "ANA", "12.345.678-5", Dia(2025, 3, 31)});
        Empleado({3, "CARLOS", "10000013-K", Dia(2025, 3, 1)});  // before the 30 days
        Empleado({4, "DANIEL", "9876543-3", Dia(2025, 4, 2)});
        SetClockForTests(Dia(2025, 4, 10) + 0.5);
        Sink().Clear();
    }
    void TearDown() override {
        SetClockForTests(std::nullopt);
        Payroll().empresa = EmpresaActualRecord{};
        Payroll().usuario = SesionUsuarioRecord{};
        CierraBase();
    }

    static FEd3Grid* Grilla(const QWidget& f) { return Ctl<FEd3Grid>(f, "Grid"); }
    static bool Activo(const QWidget& f, const char* boton) { return Ctl<QPushButton>(f, boton)->isEnabled(); }
    static int32_t Fila(FEd3Grid* g, const std::string& nombre) {
        for (int32_t r = g->FixedRows(); r < g->Rows(); ++r)
            if (g->TextMatrix(r, 6) == nombre) return r;
        return -1;
    }
    // Types into a cell as the clerk does: the editor opens with the text and
    // closes with it.
    static void Escribe(FEd3Grid* g, int32_t r, int32_t c, const char* texto) {
        g->SetRow(r);
        g->SetCol(c);
        ASSERT_TRUE(g->StartEdit(QString::fromUtf8(texto))) << c;
        g->TextEditor()->setText(QString::fromUtf8(texto));
        g->CommitEdit();
    }
    static void Pide(FEd3Grid* g, int32_t r, int32_t c) {
        g->SetRow(r);
        g->SetCol(c);
        g->StartEdit();
    }

    TempDir dir_;
};

TEST_F(FrmContrMasivTest, EditSaveAndReload) {
    FrmContrMasiv f;
    FEd3Grid* g = Grilla(f);
    const int32_t ana = Fila(g, "ANA");
    ASSERT_GE(ana, 1);
    EXPECT_GE(Fila(g, "DANIEL"), 1);
    EXPECT_EQ(Fila(g, "CARLOS"), -1);
    EXPECT_EQ(g->TextMatrix(0, 21), "EMPRESA DE SERVICIO TRANSITORIO");
    g->SetRow(ana);
    g->SetCol(3);
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_Info")->text()), "FECHA SUSCRPCION: 31/03/2025");
    EXPECT_FALSE(Activo(f, "bt_Save"));
    EXPECT_TRUE(Activo(f, "bt_Export"));

    Escribe(g, ana, 62, "181");
    EXPECT_EQ(Sink().Last(), "Valor inválido.");
    EXPECT_EQ(g->TextMatrix(ana, 62), "");
    EXPECT_EQ(g->TextMatrix(ana, kContrColEstado), "");  // a refused value marks nothing
    EXPECT_TRUE(Activo(f, "bt_Save"));                   // but the window is editing
    EXPECT_FALSE(Activo(f, "bt_Export"));
    Escribe(g, ana, 62, "45");
    EXPECT_EQ(g->TextMatrix(ana, 62), "45");
    EXPECT_EQ(g->TextMatrix(ana, kContrColEstado), "I");
    Escribe(g, ana, 20, "12.345.678-5");
    EXPECT_EQ(g->TextMatrix(ana, 20), "12345678-5");
    Pide(g, ana, 16);
    EXPECT_EQ(g->TextMatrix(ana, 16), "Si");
    Pide(g, ana, 16);
    EXPECT_EQ(g->TextMatrix(ana, 16), "No");
    Pide(g, ana, 0);  // the worker's RUT is never edited
    EXPECT_FALSE(g->IsEditing());
    Escribe(g, ana, 65, "60");

    Sink().Clear();
    Pulsa(f, "bt_Save");
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_FALSE(Activo(f, "bt_Save"));
    EXPECT_TRUE(Activo(f, "bt_Export"));
    EXPECT_EQ(g->TextMatrix(ana, kContrColEstado), "U");
    EXPECT_EQ(Num("SELECT DurJorn as N FROM ContrMasiv WHERE idEmpl=1"), 45);
    EXPECT_EQ(Num("SELECT CodDiscap as N FROM ContrMasiv WHERE idEmpl=1"), 0);
    EXPECT_EQ(Num("SELECT RutEmprPrin as N FROM ContrMasiv WHERE idEmpl=1"), 12345678);

    FrmContrMasiv otra;
    FEd3Grid* g2 = Grilla(otra);
    const int32_t r2 = Fila(g2, "ANA");
    ASSERT_GE(r2, 1);
    EXPECT_EQ(g2->TextMatrix(r2, 62), "45");
    EXPECT_EQ(g2->TextMatrix(r2, 16), "No");
    EXPECT_EQ(g2->TextMatrix(r2, 20), "12345678-5");
    EXPECT_FALSE(g2->TextMatrix(r2, kContrColClave).empty());
}

// A list cell shows its item's code (the working day's kind, 3 for
// "Jornada Bisemanal"): opened again, its list stands on that item, and
// Enter leaves the code and marks nothing; another item picked stores its
// own code.
TEST_F(FrmContrMasivTest, AListCellOpensOnTheItemOfItsCode) {
    FrmContrMasiv f;
    FEd3Grid* g = Grilla(f);
    const int32_t ana = Fila(g, "ANA");
    ASSERT_GE(ana, 1);
    const int32_t col = 59;
    g->SetTextMatrix(ana, col, "3");
    f.show();
    g->setFocus();
    Pide(g, ana, col);
    ASSERT_TRUE(g->IsEditing());
    QComboBox* lista = g->ColList(col);
    EXPECT_EQ(Utf8(lista->currentText()), "Jornada Bisemanal");
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_FALSE(g->IsEditing());
    EXPECT_EQ(g->TextMatrix(ana, col), "3");
    EXPECT_EQ(g->TextMatrix(ana, kContrColEstado), "");
    Pide(g, ana, col);
    const int i = lista->findData(4);
    lista->setCurrentIndex(i);
    emit lista->activated(i);
    EXPECT_EQ(g->TextMatrix(ana, col), "4");
    EXPECT_EQ(g->TextMatrix(ana, kContrColEstado), "I");
}

// "Buscar" pressed with the focus still in a date box searches the range
// the boxes show; a text that is no date stops it with its message, the
// text and the focus kept.
TEST_F(FrmContrMasivTest, BuscarLeeElRangoQueMuestranLasCajas) {
    const struct {
        const char* desde;
        std::string mensaje;
        bool carlos;  // hired on 1 March, before the 30 days shown on opening
    } casos[] = {
        {"1/3/2025", "", true},
        {"31022025", kMsgFechaInvalida, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.desde);
        FrmContrMasiv f;
        QLineEdit* caja = Ctl<QLineEdit>(f, "Tx_Fecha_0");
        EscribeEnCaja(f, caja, c.desde);
        // As a date chosen in the other box's calendar leaves it.
        Ctl<QPushButton>(f, "bt_Buscar")->setEnabled(true);
        Sink().Clear();
        Pulsa(f, "bt_Buscar");
        EXPECT_EQ(Sink().shown.empty() ? std::string() : Sink().Last(), c.mensaje);
        EXPECT_EQ(Fila(Grilla(f), "CARLOS") >= 1, c.carlos);
        if (!c.mensaje.empty()) {
            EXPECT_EQ(Utf8(caja->text()), c.desde);
            EXPECT_EQ(f.focusWidget(), caja);
        }
    }
}

// Typed rows are not closed away unasked: the title bar and Esc ask
// "¿Desea grabar los cambios?" and "Sí" stores them as "Guardar" does;
// "Cerrar" drops them at once, and nothing typed asks nothing.
TEST_F(FrmContrMasivTest, TypedRowsAreNotClosedAwayUnasked) {
    const struct {
        const char* caso;
        bool escribe;
        Cierre como;  // Boton: "Cerrar"
        int16_t respuesta;
        bool pregunta;
        bool sigueAbierta;
        int guardadas;
    } casos[] = {
        {"nada escrito", false, Cierre::Titulo, vbYes, false, false, 0},
        {"título, Cancelar", true, Cierre::Titulo, vbCancel, true, true, 0},
        {"Esc, No", true, Cierre::Esc, vbNo, true, false, 0},
        {"título, Sí", true, Cierre::Titulo, vbYes, true, false, 1},
        {"Cerrar", true, Cierre::Boton, vbYes, false, false, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Exec("DELETE FROM ContrMasiv");
        FrmContrMasiv f;
        f.show();
        FEd3Grid* g = Grilla(f);
        if (c.escribe) Escribe(g, Fila(g, "ANA"), 62, "45");
        EXPECT_EQ(CierraPreguntando(f, c.como, {c.respuesta}, "bt_Close"), c.pregunta) << Sink().Last();
        EXPECT_EQ(f.isVisible(), c.sigueAbierta);
        EXPECT_EQ(Num("SELECT Count(*) as N FROM ContrMasiv WHERE DurJorn=45"), c.guardadas);
    }
}

TEST_F(FrmContrMasivTest, AMealBreakLongerThanItsTotalIsRefusedOnSave) {
    FrmContrMasiv f;
    FEd3Grid* g = Grilla(f);
    const int32_t ana = Fila(g, "ANA");
    Escribe(g, ana, 65, "60");
    Escribe(g, ana, 66, "30");
    Escribe(g, ana, 67, "31");
    Sink().Clear();
    Pulsa(f, "bt_Save");
    EXPECT_EQ(Sink().Last(), kMsgColacion);
    EXPECT_TRUE(Activo(f, "bt_Save"));
    EXPECT_EQ(Num("SELECT Count(*) as N FROM ContrMasiv"), 0);
}

TEST_F(FrmContrMasivTest, UnionsAreEditedAndARepeatedRutKeepsTheWindowOpen) {
    Exec("INSERT INTO Sindicatos (idEmpresa, RutSind, CodSind, Sindicato) VALUES (1, 12345678, 2, 'UNO')");
    FrmSindicat f;
    FEd3Grid* g = Grilla(f);
    EXPECT_EQ(g->TextMatrix(2, 2), "UNO");
    Pide(g, 5, 2);
    EXPECT_FALSE(g->IsEditing());
    EXPECT_EQ(Sink().Last(), "Primero debe ingresar el RUT del sindicato N° 5");
    Escribe(g, 5, 1, "12345678-5");
    Escribe(g, 5, 2, "COPIA");
    f.show();
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Sink().Last(), "El RUT 12.345.678-5 está repetido.");
    EXPECT_TRUE(f.isVisible());
    Escribe(g, 5, 1, "9876543-3");
    Pulsa(f, "bt_Ok");
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Num("SELECT RutSind as N FROM Sindicatos WHERE idEmpresa=1 And CodSind=5"), 9876543);
}

TEST_F(FrmContrMasivTest, TheMenuEntriesOpenTheirWindows) {
    RegistraVentanasArchivos();
    EXPECT_TRUE(HayVentana("FrmContrMasiv"));
    EXPECT_TRUE(HayVentana("FrmIngresoMin"));
    EXPECT_TRUE(HayVentana("FrmSindicat"));
}

}  // namespace contr_masiv
}  // namespace
}  // namespace qsr::test
