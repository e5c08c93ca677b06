// The six register windows driven as a clerk would: the menu entries and
// the complementary-data buttons open them, a save the database refuses on
// row 2 of 3 keeps the window open with its rows, the one-employee box keeps
// what is typed, a deletion counts for the search question, a failed load
// writes nothing, the private roll and the read-only user; pictures and a
// printed register for a look by eye.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <filesystem>

#include "hr/FixtureRrHh.h"
#include "hr/RegistroRrHhDef.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/DialogoEdicion.h"
#include "ui/FEd3Grid.h"
#include "ui/MenuComandos.h"
#include "ui/PrtPrinter.h"
#include "ui/hr/FrmAccidenteTrab.h"
#include "ui/hr/FrmAdicEmpl.h"
#include "ui/hr/FrmCapacitacion.h"
#include "ui/hr/FrmExamenMutual.h"
#include "ui/hr/FrmGrupoFamiliar.h"
#include "ui/hr/FrmHistorialEmpresa.h"
#include "ui/hr/FrmNivelEstudios.h"
#include "ui/hr/RegistroRrHh.h"
#include "ui/shell/MenuTabla.h"

namespace qsr::test {
namespace {

class FrmRegistroRrHhTest : public RrHhTest {
protected:
    void SetUp() override {
        RrHhTest::SetUp();
        Sink().Clear();
        SetClockForTests(Dia(2024, 6, 15) + 0.5);
    }
    static FEd3Grid* G(const QWidget& f) { return Ctl<FEd3Grid>(f, "Grid"); }
    // Picks the item of the column's list as the clerk does; the answer.
    static int16_t Elige(FrmRegistroRrHh& f, int32_t row, int32_t col, const std::string& texto) {
        int32_t kind = 0;
        f.Grid_BeforeEdit(row, col, kind);
        EXPECT_EQ(kind, kEditList) << col;
        if (kind != kEditList) return -1;
        QComboBox* lista = G(f)->ColList(col);
        const int i = lista->findText(QStr(texto));
        EXPECT_GE(i, 0) << texto;
        lista->setCurrentIndex(i);
        std::string t = texto;
        int16_t cancel = 1;
        f.Grid_AfterEdit(row, col, t, cancel);
        if (cancel == 1) G(f)->SetTextMatrix(row, col, t);
        return cancel;
    }
    static int16_t Escribe(FrmRegistroRrHh& f, int32_t row, int32_t col, const std::string& texto) {
        int32_t kind = 0;
        f.Grid_BeforeEdit(row, col, kind);
        EXPECT_TRUE(kind == kEditText || kind == kEditCombo) << col;
        std::string t = texto;
        int16_t cancel = 1;
        f.Grid_AfterEdit(row, col, t, cancel);
        if (cancel == 1) G(f)->SetTextMatrix(row, col, t);
        return cancel;
    }
    void Curso(int32_t idEmpl, const std::string& desc) {
        Exec("INSERT INTO RH_Capacitacion (IdEmpl, IdEmpresa, DescCurso, Horas, Institucion, FechaInicio,"
             " FechaTermino, Sence) VALUES (" + std::to_string(idEmpl) + ", " + E() + ", '" + desc + "', 12, 'Achs', " +
             std::to_string(Dia(2024, 5, 2)) + ", 0, 1)");
    }
    void Accidente(int32_t idEmpl, const std::string& patologia) {
        Exec("INSERT INTO RH_AccidenteTrabajo (IdEmpl, IdEmpresa, TipoAccidente, Patologia, ClasifAccidente,"
             " FechaInicio, FechaTermino, FechaAlta, DiasReposo) VALUES (" + std::to_string(idEmpl) + ", " + E() +
             ", 3, '" + patologia + "', 1, " + std::to_string(Dia(2024, 5, 6)) + ", " +
             std::to_string(Dia(2024, 5, 10)) + ", 0, 4)");
    }
};

// The menu's six entries open their windows for every employee, and the
// complementary-data window's six buttons open them for its employee.
TEST_F(FrmRegistroRrHhTest, MenuYBotonesAbrenLosRegistros) {
    RegistraVentanasRrHh();
    struct Caso {
        const char* item;
        const char* ventana;
        const char* boton;
    };
    const Caso casos[] = {
        {"MH_AccidentesTrabajo", "FrmAccidenteTrab", "Bt_AccidenteTrab"},
        {"MH_ExamenMutual", "FrmExamenMutual", "Bt_ExamenMutual"},
        {"MH_NivelEstudios", "FrmNivelEstudios", "Bt_NivelEstudios"},
        {"MH_Capacitacion", "FrmCapacitacion", "Bt_Capacitacion"},
        {"MH_HistorialEmpresa", "FrmHistorialEmpresa", "Bt_HistorialEmpresa"},
        {"MH_GrupoFamiliar", "FrmGrupoFamiliar", "bt_GrupoFam"},
    };
    FrmAdicEmpl adic(nullptr, ana);
    for (const Caso& c : casos) {
        const MenuDef* m = BuscaMenuDef(c.item);
        ASSERT_NE(m, nullptr) << c.item;
        for (bool desdeMenu : {true, false}) {
            std::string abierta;
            bool unEmpleado = false;
            QTimer::singleShot(0, [&] {
                auto* w = qobject_cast<FrmRegistroRrHh*>(QApplication::activeModalWidget());
                ASSERT_NE(w, nullptr);
                abierta = Utf8(w->objectName());
                unEmpleado = w->UnEmpleado();
                w->close();
            });
            if (desdeMenu)
                EXPECT_EQ(AbreVentana(m->destino, nullptr, "menu"), 2) << c.item;
            else
                Pulsa(adic, c.boton);
            EXPECT_EQ(abierta, c.ventana) << c.item;
            EXPECT_EQ(unEmpleado, !desdeMenu) << c.item;
        }
    }
    for (const auto& aviso : Sink().shown) EXPECT_EQ(aviso.text.find(kMsgNoDisponible), std::string::npos);
}

TEST_F(FrmRegistroRrHhTest, AccidenteSeIngresaYGraba) {
    FrmAccidenteTrab f(nullptr, 0);
    EXPECT_EQ(Utf8(f.windowTitle()), "Antecedentes Licencia Médicas por Accidente de Trabajo");
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_nRec")->text()), "0 ");
    FEd3Grid* g = G(f);
    EXPECT_EQ(g->TextMatrix(0, acc::Inicio), "Fecha");
    EXPECT_EQ(g->TextMatrix(1, acc::Inicio), "Inicio Rep.");
    const int32_t r = g->FixedRows();
    EXPECT_EQ(Elige(f, r, kRegNombre, "Perez Soto, Juan"), 1);
    EXPECT_EQ(Elige(f, r, acc::Tipo, "Profesional"), 1);
    EXPECT_EQ(g->TextMatrix(r, acc::CodTipo), "2");
    Escribe(f, r, acc::Inicio, "10/03/2024");
    Escribe(f, r, acc::Termino, "15/03/2024");
    EXPECT_EQ(g->TextMatrix(r, acc::Reposo), "5");
    EXPECT_EQ(Escribe(f, r, acc::Inicio, "16/03/2024"), 2);
    EXPECT_EQ(Sink().Last(), kMsgFechasAccidente);
    EXPECT_EQ(g->TextMatrix(r, acc::Inicio), "10/03/2024");
    // The same employee again in another row is refused.
    EXPECT_EQ(Elige(f, r + 1, kRegNombre, "Perez Soto, Juan"), 2);
    EXPECT_EQ(Sink().Last(), kMsgEmpleadoRepetido);
    Pulsa(f, "bt_Ok");
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(Sink().Last(), "En el registro 1 falta ingresar la clasificación del accidente.");
    EXPECT_EQ(Elige(f, r, acc::Clasif, "STP"), 1);
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Num("SELECT DiasReposo as N FROM RH_AccidenteTrabajo"), 5);
    EXPECT_EQ(Num("SELECT ClasifAccidente as N FROM RH_AccidenteTrabajo"), 2);
    EXPECT_EQ(Num("SELECT idEmpl as N FROM RH_AccidenteTrabajo"), juan);
}

// The database refuses row 2 of 3 (its record was deleted meanwhile):
// nothing is stored, the window stays open on that row with its states.
TEST_F(FrmRegistroRrHhTest, FallaEnLaFilaDosQuedaAbierta) {
    for (int32_t id : {pedro, juan, ana}) Curso(id, "Antes");
    FrmCapacitacion f(nullptr, 0);
    FEd3Grid* g = G(f);
    const int32_t r0 = g->FixedRows();
    EXPECT_EQ(Columna(*g, kRegNombre), "Munoz Rojas, Pedro|Perez Soto, Juan|Vera Lagos, Ana");
    for (int32_t r = r0; r < r0 + 3; ++r) Escribe(f, r, cap::Desc, "Despues");
    Exec("DELETE FROM RH_Capacitacion WHERE idEmpl=" + std::to_string(juan));
    Pulsa(f, "bt_Ok");
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_NE(Sink().Last().find("Perez Soto, Juan"), std::string::npos) << Sink().Last();
    EXPECT_EQ(Num("SELECT Count(*) as N FROM RH_Capacitacion WHERE DescCurso='Antes'"), 2);
    for (int32_t r = r0; r < r0 + 3; ++r) EXPECT_EQ(g->TextMatrix(r, cap::Estado), "U");
    EXPECT_EQ(g->Row(), r0 + 1);
    EXPECT_TRUE(f.Cambiado());
}

// One employee, compact: his row is ready, the measures are typed in the
// box, survive a move to another cell and are what the save writes.
TEST_F(FrmRegistroRrHhTest, ExamenUnEmpleadoConSuCaja) {
    FrmExamenMutual f(nullptr, ana);
    FEd3Grid* g = G(f);
    EXPECT_FALSE(Ctl<QWidget>(f, "Fr_Buscar")->isVisibleTo(&f));
    EXPECT_FALSE(Ctl<QWidget>(f, "bt_Del")->isVisibleTo(&f));
    EXPECT_EQ(g->ColWidth(exa::Medidas), 0);
    const int32_t r = g->FixedRows();
    EXPECT_EQ(g->TextMatrix(r, kRegNombre), "Vera Lagos, Ana");
    int32_t kind = -1;
    f.Grid_BeforeEdit(r, kRegNombre, kind);
    EXPECT_EQ(kind, -1);
    Escribe(f, r, exa::Tipo, "  Audiometría ");
    EXPECT_GE(g->ColCombo(exa::Tipo)->findText(QStringLiteral("Audiometría")), 0);
    Escribe(f, r, exa::Examen, "2/4/24");
    EXPECT_EQ(g->TextMatrix(r, exa::Examen), "02/04/2024");
    QTest::keyClicks(Ctl<QLineEdit>(f, "Tx_CurrCell"), "Usar protector");
    g->SetCol(exa::Tipo);
    g->SetCol(exa::Examen);
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_CurrCell")->text()), "Usar protector");
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(Txt("SELECT MedProteccion FROM RH_ExamenMutual"), "Usar protector");
    EXPECT_EQ(Txt("SELECT TipoExamen FROM RH_ExamenMutual"), "Audiometría");
    EXPECT_EQ(Num("SELECT FechaVenc as N FROM RH_ExamenMutual"), 0);
}

// Rows typed and not saved are not dropped by closing the window: the
// title bar asks whether to save them (Cancelar keeps the window, Sí saves
// and closes, No drops them); the Cancelar button closes without a
// question, as the register frame has it.
TEST_F(FrmRegistroRrHhTest, CerrarConFilasEscritasPreguntaSiGrabar) {
    struct Caso {
        const char* nombre;
        std::function<FrmRegistroRrHh*()> abre;
        std::function<void(FrmRegistroRrHh&, int32_t)> llena;
        const char* tabla;
    };
    const Caso casos[] = {
        {"Capacitación", [] { return new FrmCapacitacion(nullptr, 0); },
         [](FrmRegistroRrHh& f, int32_t r) {
             Elige(f, r, kRegNombre, "Perez Soto, Juan");
             Escribe(f, r, cap::Desc, "Primeros auxilios");
             Escribe(f, r, cap::Institucion, "Achs");
             Escribe(f, r, cap::Inicio, "03/06/2024");
         },
         "RH_Capacitacion"},
        {"Accidentes", [] { return new FrmAccidenteTrab(nullptr, 0); },
         [](FrmRegistroRrHh& f, int32_t r) {
             Elige(f, r, kRegNombre, "Perez Soto, Juan");
             Elige(f, r, acc::Tipo, "Profesional");
             Elige(f, r, acc::Clasif, "STP");
             Escribe(f, r, acc::Inicio, "10/03/2024");
             Escribe(f, r, acc::Termino, "15/03/2024");
         },
         "RH_AccidenteTrabajo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string cuenta = std::string("SELECT Count(*) as N FROM ") + c.tabla;
        // No: closed, nothing stored.  Cancelar (the button): no question.
        for (bool boton : {false, true}) {
            std::unique_ptr<FrmRegistroRrHh> f(c.abre());
            f->show();
            c.llena(*f, G(*f)->FixedRows());
            Sink().Clear();
            Sink().answers = {vbNo};
            if (boton)
                Pulsa(*f, "bt_Cerrar");
            else
                f->close();
            EXPECT_EQ(Sink().shown.size(), boton ? 0u : 1u);
            EXPECT_FALSE(f->isVisible());
            EXPECT_EQ(Num(cuenta), 0);
        }
        std::unique_ptr<FrmRegistroRrHh> f(c.abre());
        f->show();
        FEd3Grid* g = G(*f);
        c.llena(*f, g->FixedRows());
        Sink().Clear();
        Sink().answers = {vbCancel};
        f->close();
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().Last(), kMsgGrabarCambios);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(g->TextMatrix(g->FixedRows(), kRegNombre), "Perez Soto, Juan");
        Sink().answers = {vbYes};
        f->close();
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(f->result(), QDialog::Accepted);
        EXPECT_EQ(Num(cuenta), 1);
        // Nothing typed since: closing asks nothing.
        std::unique_ptr<FrmRegistroRrHh> otra(c.abre());
        otra->show();
        Sink().Clear();
        otra->close();
        EXPECT_TRUE(Sink().shown.empty());
        EXPECT_FALSE(otra->isVisible());
        Exec(std::string("DELETE FROM ") + c.tabla);
    }
}

// A RUT refused where it was typed stays in its cell to be corrected, and
// no way of saving stores the row until it is: neither Aceptar nor the
// save the close question offers.
TEST_F(FrmRegistroRrHhTest, RutRechazadoNoSeGrabaAlCerrar) {
    FrmGrupoFamiliar f(nullptr, 0);
    f.show();
    FEd3Grid* g = G(f);
    const int32_t r = g->FixedRows();
    EXPECT_EQ(Elige(f, r, kRegNombre, "Perez Soto, Juan"), 1);
    EXPECT_EQ(Escribe(f, r, fam::Rut, "12345678-4"), 4);
    Escribe(f, r, fam::Nombre, "Rosa Perez");
    Escribe(f, r, fam::Nacim, "04/05/2010");
    EXPECT_EQ(Elige(f, r, fam::Sexo, "F"), 1);
    Sink().Clear();
    Sink().answers = {vbYes};
    f.close();
    EXPECT_EQ(Sink().shown.at(0).text, kMsgGrabarCambios);
    EXPECT_EQ(Sink().Last(), "En el registro 1 el RUT de la carga es inválido.");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Num("SELECT Count(*) as N FROM RH_GrupoFamiliar"), 0);
    EXPECT_EQ(g->TextMatrix(r, fam::Rut), "12345678-4");
    // Corrected, the same close stores it.
    EXPECT_EQ(Escribe(f, r, fam::Rut, "12345678-5"), 1);
    Sink().answers = {vbYes};
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Txt("SELECT RUTCarga FROM RH_GrupoFamiliar"), "12345678");
}

// The grid's keys beyond the cell editor: Delete deletes the current row
// as "Eliminar" does (after its question), Esc closes the window as its
// title bar does (asking when rows are typed).
TEST_F(FrmRegistroRrHhTest, SuprYEscEnLaGrilla) {
    Curso(juan, "Uno");
    Curso(ana, "Dos");
    FrmCapacitacion f(nullptr, 0);
    f.show();
    FEd3Grid* g = G(f);
    g->setFocus();
    g->SetRow(g->FixedRows());
    Sink().Clear();
    Sink().answers = {vbYes};
    QTest::keyClick(g, Qt::Key_Delete);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(), "¿Está seguro de eliminar la información del empleado Perez Soto, Juan?");
    EXPECT_EQ(g->TextMatrix(g->FixedRows(), cap::Estado), "D");
    Sink().answers = {vbCancel};
    QTest::keyClick(g, Qt::Key_Escape);
    EXPECT_EQ(Sink().Last(), kMsgGrabarCambios);
    EXPECT_TRUE(f.isVisible());
    Sink().answers = {vbNo};
    QTest::keyClick(g, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Num("SELECT Count(*) as N FROM RH_Capacitacion"), 2);
}

// A deletion counts as a change: the search asks, No keeps it, Yes stores it.
TEST_F(FrmRegistroRrHhTest, BorrarCuentaParaLaBusqueda) {
    Curso(juan, "Uno");
    Curso(ana, "Dos");
    FrmCapacitacion f(nullptr, 0);
    FEd3Grid* g = G(f);
    g->SetRow(g->FixedRows());
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Del");
    EXPECT_TRUE(f.Cambiado());
    EXPECT_EQ(g->RowHeight(g->FixedRows()), 0);
    Sink().answers = {vbNo};
    f.bt_Buscar_Click();
    EXPECT_EQ(g->TextMatrix(g->FixedRows(), cap::Estado), "D");
    Sink().answers = {vbYes};
    f.bt_Buscar_Click();
    EXPECT_EQ(Num("SELECT Count(*) as N FROM RH_Capacitacion"), 1);
    EXPECT_EQ(Columna(*g, kRegNombre), "Vera Lagos, Ana");
}

// A load that fails leaves an empty grid that takes no edit and saves
// nothing.
TEST_F(FrmRegistroRrHhTest, CargaFallidaNoGraba) {
    Exec("DROP TABLE RH_NivelEstudios");
    FrmNivelEstudios f(nullptr, 0);
    FEd3Grid* g = G(f);
    EXPECT_EQ(g->Rows(), g->FixedRows());
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Ok")->isEnabled());
    EXPECT_FALSE(f.Graba());
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_nRec")->text()), "0 ");
}

// The family register: a RUT that fails its check stays as typed and is
// refused; the private roll is hidden from a user without that right; a
// user without the HR right only looks.
TEST_F(FrmRegistroRrHhTest, GrupoFamiliarRutRolPrivadoYSoloLectura) {
    Exec("INSERT INTO RH_GrupoFamiliar (IdEmpl, IdEmpresa, RUTCarga, NombreCarga, FechaNacimiento, Sexo,"
         " FechaInicio, RegistroCaja) VALUES (" + std::to_string(carla) + ", " + E() + ", '12345678', 'Tomas Diaz', " +
         std::to_string(Dia(2015, 1, 2)) + ", 0, " + std::to_string(Dia(2015, 2, 1)) + ", 1)");
    {
        FrmGrupoFamiliar f(nullptr, 0);
        FEd3Grid* g = G(f);
        EXPECT_EQ(Columna(*g, fam::Nombre), "Tomas Diaz");
        EXPECT_EQ(Columna(*g, fam::Edad), "9");
        EXPECT_EQ(Columna(*g, fam::Caja), "Si");
        const int32_t r = g->FixedRows() + 1;
        EXPECT_EQ(Elige(f, r, kRegNombre, "Perez Soto, Juan"), 1);
        EXPECT_EQ(Escribe(f, r, fam::Rut, "12345678-4"), 4);
        EXPECT_EQ(Sink().Last(), kMsgRutInvalido);
        EXPECT_EQ(g->TextMatrix(r, fam::Rut), "12345678-4");
        Escribe(f, r, fam::Nombre, "Rosa Perez");
        Escribe(f, r, fam::Nacim, "04/05/2010");
        EXPECT_EQ(Elige(f, r, fam::Sexo, "F"), 1);
        Pulsa(f, "bt_Ok");
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_EQ(Sink().Last(), "En el registro 2 el RUT de la carga es inválido.");
        EXPECT_EQ(Num("SELECT Count(*) as N FROM RH_GrupoFamiliar"), 1);
    }
    SinRolPrivado();
    Payroll().usuario.Privilegios = 0x2000;  // HR without payroll entry
    FrmGrupoFamiliar f(nullptr, 0);
    FEd3Grid* g = G(f);
    EXPECT_EQ(Columna(*g, kRegNombre), "");
    EXPECT_EQ(g->ColList(kRegNombre)->count(), 3);
    int32_t kind = -1;
    f.Grid_BeforeEdit(g->FixedRows(), kRegNombre, kind);
    EXPECT_EQ(kind, -1);
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Ok")->isEnabled());
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Prt")->isEnabled());
}

std::string Salida(const std::string& cmd, const std::string& archivo) {
    std::system((cmd + " > '" + archivo + "' 2>&1").c_str());
    return ReadFileBytes(archivo);
}

// The printed accidents: landscape with the pathology, portrait without it.
TEST_F(FrmRegistroRrHhTest, AccidentesImpresos) {
    Accidente(juan, "Esguince de tobillo");
    TempDir d;
    const std::string pdf = (d.Path() / "lista.pdf").string();
    SetPrintDialogHook([pdf](QPrinter& p, bool) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf));
        return int(QDialog::Accepted);
    });
    for (bool apaisado : {true, false}) {
        std::filesystem::remove(pdf);
        FrmAccidenteTrab f(nullptr, 0);
        Sink().Clear();
        Sink().answers = {apaisado ? vbYes : vbNo, vbYes};
        Pulsa(f, "bt_Prt");
        ASSERT_TRUE(std::filesystem::exists(pdf)) << Sink().Last();
        const std::string texto = Salida("pdftotext -layout '" + pdf + "' -", (d.Path() / "t.txt").string());
        EXPECT_NE(texto.find("Antecedentes Licencia Médicas por Accidente de Trabajo"), std::string::npos) << texto;
        EXPECT_NE(texto.find("Perez Soto, Juan"), std::string::npos) << texto;
        EXPECT_NE(texto.find("06/05/2024"), std::string::npos) << texto;
        EXPECT_EQ(texto.find("Esguince de tobillo") != std::string::npos, apaisado) << texto;
        if (const char* carpeta = std::getenv("QSR_CAPTURAS"); carpeta && apaisado)
            std::filesystem::copy_file(pdf, std::string(carpeta) + "/FrmAccidenteTrab_lista.pdf",
                                       std::filesystem::copy_options::overwrite_existing);
    }
    SetPrintDialogHook({});
}

}  // namespace
}  // namespace qsr::test
