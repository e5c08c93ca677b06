// The company window: a new company through the window in both layouts,
// the checks before saving, edit mode, the prefill from other programs and
// the read-only form.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>

#include "app/EmpresaServicios.h"
#include "common/Clock.h"
#include "common/QsrError.h"
#include "common/Fechas.h"
#include "common/Rut.h"
#include "payroll/EmpresaFixture.h"
#include "payroll/EmpresaMantAbrir.h"
#include "ui/CtlProps.h"
#include "ui/ListHelpers.h"
#include "support/qtmain/CierreVentana.h"
#include "support/qtmain/Controles.h"
#include "ui/shell/FrmEmpresa.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

// Sets the text directly, with no key events; where a test must type as a clerk does (teclea in
// CerrarConCambiosPreguntaSiGrabar) it uses QTest::keyClicks instead.
void Escribe(QLineEdit* e, const std::string& s) { e->setText(QStr(s)); }

// Runs f on the company window once it is up (the caller waits inside exec).
void AlAparecerEmpresa(const std::function<void(FrmEmpresa*)>& f) {
    // The timer has no parent and polls every 20 ms; it runs from the event loop of the modal
    // window's exec, so the caller can start the command right after arming it.
    auto* timer = new QTimer;
    timer->setInterval(20);
    // The lambda captures f by value, so it holds its own copy of the function after
    // AlAparecerEmpresa returns and the caller's argument is gone.
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        if (auto* w = qobject_cast<FrmEmpresa*>(QApplication::activeModalWidget())) {
            // Stopping before f runs means f is called once, even if f itself spins the event loop
            // (a click that saves and closes the window).
            timer->stop();
            timer->deleteLater();
            f(w);
        }
    });
    timer->start();
}

// Each test runs once per database layout; the fixed clock makes March 2024 the current month for
// every check of the first month.
class FrmEmpresaTest : public EmpresaLayoutTest {
protected:
    void SetUp() override {
        EmpresaLayoutTest::SetUp();
        // The 0.4 is a fraction of a day, so the clock sits inside 15 March rather than at its
        // start.
        SetClockForTests(DaysFromCivil(2024, 3, 15) + 0.4);
    }
    // The window filled as a clerk fills it for a new company of this month.
    void Llena(FrmEmpresa& f, const std::string& rut, const std::string& nombre) {
        Escribe(Ctl<QLineEdit>(f, "tx_Rut"), rut);
        Escribe(Ctl<QLineEdit>(f, "Tx_Razon"), nombre);
        Escribe(Ctl<QLineEdit>(f, "Tx_Giro"), "Venta de repuestos");
        Escribe(Ctl<QLineEdit>(f, "Tx_Dir"), "Av. Providencia");
        Escribe(Ctl<QLineEdit>(f, "tx_DirNro"), "1234");
        CbSelData(Ctl<QComboBox>(f, "cb_Region"), 13);
        CbSelData(Ctl<QComboBox>(f, "cb_Provinc"), 131);
        CbSelData(Ctl<QComboBox>(f, "Cb_Comuna"), 13123);
        CbSelData(Ctl<QComboBox>(f, "cb_Ano"), 2024);
        // March 2024 equals the clock's month, so saving asks nothing about a past month;
        // ChequeosAntesDeGrabar switches to January to get that question.
        CbSelData(Ctl<QComboBox>(f, "cb_Mes"), 3);
    }
};

TEST_P(FrmEmpresaTest, NuevaEmpresaDesdeLaVentana) {
    Abre(GetParam());
    FrmEmpresa f(nullptr, FrmEmpresa::kNueva);
    // Before any save Resultado is 2; the tests read 1 as saved and 2 as not saved.
    EXPECT_EQ(f.Resultado(), 2);
    EXPECT_TRUE(Ctl<QCheckBox>(f, "ck_Vigente")->isChecked());
    EXPECT_EQ(Ctl<QComboBox>(f, "cb_Ano")->currentText(), "2024");
    // The year list runs newest first, from the year after the clock's (2025) down to 2015.
    EXPECT_EQ(Ctl<QComboBox>(f, "cb_Ano")->itemText(0), "2025");
    EXPECT_EQ(Ctl<QComboBox>(f, "cb_Ano")->itemText(Ctl<QComboBox>(f, "cb_Ano")->count() - 1), "2015");
    // No region is preselected, so Llena's region choice is what fills the province and commune
    // lists.
    EXPECT_EQ(Ctl<QComboBox>(f, "cb_Region")->currentIndex(), -1);
    Llena(f, "76123456-0", "Repuestos del Sur Ltda.");
    EXPECT_EQ(Ctl<QComboBox>(f, "Cb_Comuna")->currentText(), "Providencia");
    Pulsa(f, "bt_Aceptar");
    ASSERT_EQ(f.Resultado(), 1) << Sink().Last();
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();

    // Saving a new company makes it the open one in EmpresaActual, with the commune name taken
    // from the chosen code.
    const int32_t id = EmpresaActual.idEmpresa;
    ASSERT_GT(id, 0);
    EXPECT_EQ(EmpresaActual.AnoMes, 202403);
    EXPECT_EQ(EmpresaActual.Rut, 76123456);
    EXPECT_EQ(EmpresaActual.Comuna, "Providencia");
    EXPECT_EQ(Num("SELECT CodComuna as N FROM Empresas WHERE idEmpresa=" + std::to_string(id)), 13123);
    EXPECT_EQ(Txt("SELECT DirecNro FROM Empresas WHERE idEmpresa=" + std::to_string(id)), "1234");
    EXPECT_EQ(Num("SELECT Count(*) as N FROM AnoMesEmpr WHERE AnoMes=202403 AND idEmpresa=" + std::to_string(id)), 1);
    // In the separate layout each company gets its own database file named from its RUT and id.
    if (GetParam() == DbLayout::Separate) {
        EXPECT_TRUE(fs::exists(EmpPath(76123456, id)));
    }
}

TEST_P(FrmEmpresaTest, ChequeosAntesDeGrabar) {
    Abre(GetParam());
    {
        // A first month already past asks; No writes nothing.
        FrmEmpresa f(nullptr, FrmEmpresa::kNueva);
        Llena(f, "76123456-0", "Pasada");
        CbSelData(Ctl<QComboBox>(f, "cb_Mes"), 1);
        // vbNo answers the past-month question, so the window stays open with Resultado 2 and no
        // beep.
        Sink().answers = {vbNo};
        Pulsa(f, "bt_Aceptar");
        EXPECT_EQ(f.Resultado(), 2);
        EXPECT_EQ(Sink().Last(),
                  "¡Atención!\r\nLa primera remuneración se hará para un mes que ya pasó.\r\n¿Desea continuar?");
        EXPECT_TRUE(Sink().beeps.empty());
    }
    {
        // No RUT: asked, and even on Yes refused.
        Sink().Clear();
        FrmEmpresa f(nullptr, FrmEmpresa::kNueva);
        Llena(f, "", "Sin Rut");
        Sink().answers = {vbYes};
        Pulsa(f, "bt_Aceptar");
        // The RUT question comes first, so the refusal is the second of the two boxes.
        ASSERT_EQ(Sink().shown.size(), 2u);
        EXPECT_EQ(Sink().shown[1].text, "RUT inválido.");
        // "1-9" passes the length question.
        Sink().Clear();
        Escribe(Ctl<QLineEdit>(f, "tx_Rut"), "1-9");
        // The name is emptied so that, with the RUT now passing, the next check to fail is the
        // name's.
        Escribe(Ctl<QLineEdit>(f, "Tx_Razon"), "");
        Pulsa(f, "bt_Aceptar");
        EXPECT_EQ(Sink().Last(), "Debe ingresar el nombre de la empresa.");
    }
    // None of the refused attempts left a row in Empresas.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Empresas"), 0);

    Nueva(76123456, "Existente", 202403);
    VuelveComun();
    {
        Sink().Clear();
        FrmEmpresa f(nullptr, FrmEmpresa::kNueva);
        Llena(f, "76123456-0", "Existente");
        Pulsa(f, "bt_Aceptar");
        // The RUT is unique: refused at once, naming the company that has it.
        const std::string rechazo =
            "Ya existe la empresa 'Existente' con el RUT 76.123.456-0.\r\nNo se puede crear otra empresa con el mismo RUT.";
        EXPECT_EQ(Sink().Last(), rechazo);
        EXPECT_EQ(f.Resultado(), 2);
        // Another name changes nothing: no question, the same refusal.
        Sink().Clear();
        Escribe(Ctl<QLineEdit>(f, "Tx_Razon"), "Otra Razón");
        // Two Yes answers are queued, yet only one box is shown: no question is asked before the
        // duplicate-RUT refusal.
        Sink().answers = {vbYes, vbYes};
        Pulsa(f, "bt_Aceptar");
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().shown[0].text, rechazo);
        EXPECT_EQ(f.Resultado(), 2);
    }
    // Only the row made by Nueva exists; the refused window added none.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Empresas"), 1);
}

TEST_P(FrmEmpresaTest, EdicionDeLaEmpresaAbierta) {
    Abre(GetParam());
    const int32_t id = Nueva(76123456, "Abierta", 202402);
    // Estado=1 must show as "Vigente" unchecked, CodComuna=0 with a commune name must ask for
    // reselection, and RutRep '0' must leave the representative box empty.
    Exec("UPDATE Empresas SET Estado=1, CodComuna=0, Comuna='Ñuñoa', RutRep='0' WHERE idEmpresa=" + std::to_string(id));
    EmpresaActual.idEmpresa = id;
    Sink().Clear();
    FrmEmpresa f(nullptr, FrmEmpresa::kEditar);
    EXPECT_EQ(Sink().Last().rfind("Por favor, debe volver a seleccionar:", 0), 0u);
    EXPECT_EQ(Ctl<QLineEdit>(f, "tx_Rut")->text(), "76.123.456-0");
    EXPECT_TRUE(IsLocked(Ctl<QLineEdit>(f, "tx_Rut")));
    // In edit mode the first month cannot change: the year and month boxes hold only the stored
    // February 2024, locked.
    EXPECT_EQ(Ctl<QComboBox>(f, "cb_Ano")->count(), 1);
    EXPECT_EQ(Ctl<QComboBox>(f, "cb_Mes")->count(), 1);
    EXPECT_EQ(Ctl<QComboBox>(f, "cb_Mes")->currentText(), "Febrero");
    EXPECT_TRUE(IsLocked(Ctl<QComboBox>(f, "cb_Ano")));
    EXPECT_FALSE(Ctl<QCheckBox>(f, "ck_Vigente")->isChecked());
    EXPECT_TRUE(Ctl<QLineEdit>(f, "Tx_RutRep")->text().isEmpty());

    // No question about the past month in edit mode.
    Sink().Clear();
    Escribe(Ctl<QLineEdit>(f, "Tx_Razon"), "Abierta Cambiada");
    Ctl<QCheckBox>(f, "ck_Vigente")->setChecked(true);
    Pulsa(f, "bt_Aceptar");
    // February is before the clock's month, yet editing saves without the past-month question.
    EXPECT_EQ(f.Resultado(), 1);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_EQ(Txt("SELECT RazonSoc FROM Empresas WHERE idEmpresa=" + std::to_string(id)), "Abierta Cambiada");
    EXPECT_EQ(Num("SELECT Estado as N FROM Empresas WHERE idEmpresa=" + std::to_string(id)), 0);
    EXPECT_EQ(EmpresaActual.RazonSoc, "Abierta Cambiada");
}

TEST_P(FrmEmpresaTest, CerrarConCambiosPreguntaSiGrabar) {
    Abre(GetParam());
    const int32_t id = Nueva(76123456, "Abierta", 202402);
    EmpresaActual.idEmpresa = id;
    const std::string sql = "SELECT RazonSoc FROM Empresas WHERE idEmpresa=" + std::to_string(id);
    // Selects all and types with real key events, so the whole name is replaced as a clerk would
    // do it.
    auto teclea = [](FrmEmpresa& f, const char* texto) {
        QLineEdit* e = Ctl<QLineEdit>(f, "Tx_Razon");
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    };
    {
        FrmEmpresa f(nullptr, FrmEmpresa::kEditar);
        f.show();
        teclea(f, "Los Andes");
        Sink().Clear();
        // Cancel on the save question keeps the window open and unsaved.
        Sink().answers = {vbCancel};
        f.close();  // the title bar
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().Last(), "¿Desea grabar los cambios?");
        EXPECT_TRUE(f.isVisible());
        Sink().answers = {vbNo};
        // Cancelar asks again; No closes without saving, so Resultado is 2 and the stored name is
        // unchanged.
        Pulsa(f, "Bt_Cancelar");
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.Resultado(), 2);
        EXPECT_EQ(Txt(sql), "Abierta");
    }
    {
        FrmEmpresa f(nullptr, FrmEmpresa::kEditar);
        f.show();
        teclea(f, "Comercial Los Andes SpA");
        Sink().Clear();
        // Yes to the close question saves before closing, giving Resultado 1 and the new name in
        // the table.
        Sink().answers = {vbYes};
        f.close();
        EXPECT_FALSE(f.isVisible()) << Sink().Last();
        EXPECT_EQ(f.Resultado(), 1);
        EXPECT_EQ(Txt(sql), "Comercial Los Andes SpA");
    }
    {
        // Tab from the RUT goes to the name, never to "Vigente".
        FrmEmpresa f(nullptr, FrmEmpresa::kNueva);
        // Checked on the focus chain, so no key press is needed.
        EXPECT_EQ(Ctl<QLineEdit>(f, "tx_Rut")->nextInFocusChain(), Ctl<QLineEdit>(f, "Tx_Razon"));
        // Untouched: closes without a word.
        f.show();
        Sink().Clear();
        f.close();
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    }
}

// The legal representative's RUT typed and the window saved with the focus
// still in its box, by each way of closing with "Sí" and by "Aceptar": a
// RUT that is none stops the save with "Rut inválido.", the text and the
// focus kept and nothing stored; a RUT is stored.
TEST_P(FrmEmpresaTest, ElRutDelRepresentanteSeLeeAlGrabar) {
    Abre(GetParam());
    const int32_t id = Nueva(76123456, "Abierta", 202402);
    EmpresaActual.idEmpresa = id;
    const std::string rutRep = "SELECT RutRep as N FROM Empresas WHERE idEmpresa=" + std::to_string(id);
    {
        // Left: refused, and the focus goes back to the box.
        FrmEmpresa f(nullptr, FrmEmpresa::kEditar);
        QLineEdit* caja = Ctl<QLineEdit>(f, "Tx_RutRep");
        EscribeEnCaja(f, caja, "123456789");
        Sink().Clear();
        // Moving the focus with a Tab reason is what makes the box check the RUT on leaving.
        Ctl<QLineEdit>(f, "Tx_NomRep")->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Sink().Last(), "Rut inválido.");
        EXPECT_EQ(f.focusWidget(), caja);
    }
    // The RUT grows by one on each pass, so each stored value is new and cannot be left over from
    // the pass before.
    int32_t rut = 11111110;
    for (const Cierre como : {Cierre::Titulo, Cierre::Esc, Cierre::AltF4, Cierre::Salida, Cierre::Boton}) {
        SCOPED_TRACE(NombreCierre(como));
        Exec("UPDATE Empresas SET RutRep='0' WHERE idEmpresa=" + std::to_string(id));
        FrmEmpresa f(nullptr, FrmEmpresa::kEditar);
        QLineEdit* caja = Ctl<QLineEdit>(f, "Tx_RutRep");
        // 12.345.678 has check digit 5.
        EscribeEnCaja(f, caja, "123456789");
        if (como == Cierre::Boton) {
            Sink().Clear();
            Pulsa(f, "bt_Aceptar");
        } else {
            // CierraPreguntando closes the window that way and answers Yes to the save question.
            EXPECT_TRUE(CierraPreguntando(f, como, {vbYes}));
        }
        EXPECT_EQ(Sink().Last(), "Rut inválido.");
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(Utf8(caja->text()), "123456789");
        EXPECT_EQ(f.focusWidget(), caja);
        EXPECT_EQ(Num(rutRep), 0);

        ++rut;
        // The check digit is appended with no separator, as in "123456789" above; for the first
        // pass the number is 11111111 followed by its digit.
        const std::string escrito = std::to_string(rut) + DigitoRut(rut);
        EscribeEnCaja(f, caja, escrito.c_str());
        if (como == Cierre::Boton) {
            Pulsa(f, "bt_Aceptar");
        } else {
            EXPECT_TRUE(CierraPreguntando(f, como, {vbYes}));
        }
        // A valid RUT lets the same close complete: the window hides with Resultado 1 and the
        // number stored.
        EXPECT_FALSE(f.isVisible()) << Sink().Last();
        EXPECT_EQ(f.Resultado(), 1);
        EXPECT_EQ(Num(rutRep), rut);
    }
}

TEST_P(FrmEmpresaTest, PrefillDeOtrosProgramas) {
    Abre(GetParam());
    EmpresaExtRecord ext;
    ext.Rut = 76123456;
    ext.RazonSoc = "Importada SpA";
    ext.Ciudad = "Santiago";
    ext.Comuna = "Providencia";
    ext.RutRep = 12345678;
    ext.CCostos = {{"A", "Uno", -1}, {"B", "Dos", 1}, {"C", "Tres", 0}, {"", "", 1}, {"D", "Fuera", 1}};
    {
        // Coming from the accounting program, the RUTs show formatted with dots and check digit,
        // and region and commune are chosen from the commune name.
        FrmEmpresa f(nullptr, FrmEmpresa::kNueva, FrmEmpresa::Origen::Contabilidad, ext);
        EXPECT_EQ(Ctl<QLabel>(f, "la_CCostos")->text(), "Incluye 3 C. Costos");
        EXPECT_EQ(Ctl<QLineEdit>(f, "tx_Rut")->text(), "76.123.456-0");
        EXPECT_EQ(Ctl<QLineEdit>(f, "Tx_RutRep")->text(), "12.345.678-5");
        EXPECT_EQ(CbGetData(Ctl<QComboBox>(f, "cb_Region"), -1), 13);
        EXPECT_EQ(CbGetData(Ctl<QComboBox>(f, "Cb_Comuna"), -1), 13123);
        CbSelData(Ctl<QComboBox>(f, "cb_Mes"), 3);
        CbSelData(Ctl<QComboBox>(f, "cb_Ano"), 2024);
        Pulsa(f, "bt_Aceptar");
        ASSERT_EQ(f.Resultado(), 1) << Sink().Last();
        EXPECT_EQ(Num("SELECT Count(*) as N FROM CCostos"), 3);
    }
    VuelveComun();
    ext.Rut = 5126663;
    // A commune name the lists do not hold leaves the commune unselected and asks the clerk to
    // choose again.
    ext.Comuna = "Comuna Inventada";
    Sink().Clear();
    FrmEmpresa f(nullptr, FrmEmpresa::kNueva, FrmEmpresa::Origen::ProductoNR, ext);
    EXPECT_EQ(Ctl<QLabel>(f, "la_CCostos")->text(), "Incluye 3 C. Costos");
    EXPECT_EQ(Sink().Last(), "Por favor, vuelva a seleccionar\r\nla provincia 'Santiago'\r\ny/o la comuna 'Comuna Inventada'.");
    EXPECT_EQ(Ctl<QComboBox>(f, "Cb_Comuna")->currentIndex(), -1);
    CbSelData(Ctl<QComboBox>(f, "cb_Mes"), 3);
    CbSelData(Ctl<QComboBox>(f, "cb_Ano"), 2024);
    Pulsa(f, "bt_Aceptar");
    ASSERT_EQ(f.Resultado(), 1) << Sink().Last();
    // Only the accounting program's cost centres are created.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM CCostos"), GetParam() == DbLayout::Separate ? 0 : 3);
}

TEST_P(FrmEmpresaTest, ImportadaSeCreaSinAbrirse) {
    Abre(GetParam());
    const int32_t a = Nueva(76123456, "Abierta Antes", 202403);
    ASSERT_TRUE(AbreEmpresaDatos(Payroll(), a)) << Sink().Last();
    // The file name is kept to prove later that the open database did not change.
    const std::string archivoA = DbSession.Db->Name();

    EmpresaExtRecord ext;
    ext.Rut = 5126663;
    ext.RazonSoc = "Importada SpA";
    ext.Ciudad = "Santiago";
    ext.Comuna = "Providencia";
    ext.CCostos = {{"A", "Uno", 1}};
    // Saves the prefilled window on this month; while it is up the engine
    // sees the created company.
    int32_t creada = 0;
    // graba runs inside the modal window, so its checks see the state while the window is still
    // up.
    auto graba = [&](FrmEmpresa* f) {
        CbSelData(Ctl<QComboBox>(*f, "cb_Mes"), 3);
        CbSelData(Ctl<QComboBox>(*f, "cb_Ano"), 2024);
        Ctl<QPushButton>(*f, "bt_Aceptar")->click();
        creada = EmpresaActual.idEmpresa;
        EXPECT_EQ(Payroll().empresa.idEmpresa, creada);
        EXPECT_EQ(Payroll().empresa.AnoMes, 202403);
    };
    AlAparecerEmpresa(graba);
    // FNewContab returns 1 after a save; by then the company open before must be back.
    ASSERT_EQ(FrmEmpresa::FNewContab(nullptr, ext), 1) << Sink().Last();
    ASSERT_GT(creada, a);
    // The company open before is still the open one, with its file.
    EXPECT_EQ(EmpresaActual.idEmpresa, a);
    EXPECT_EQ(EmpresaActual.RazonSoc, "Abierta Antes");
    EXPECT_EQ(EmpresaActual.AnoMes, 202403);
    EXPECT_EQ(Payroll().empresa.idEmpresa, a);
    EXPECT_EQ(Payroll().empresa.RazonSoc, "Abierta Antes");
    EXPECT_EQ(DbSession.Db->Name(), archivoA);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Empresas WHERE idEmpresa=" + std::to_string(creada)), 1);
    if (GetParam() == DbLayout::Separate) {
        EXPECT_TRUE(fs::exists(EmpPath(5126663, creada)));
    }

    // With no company open, none is open afterwards either.
    LimpiaEmpresa();
    VuelveComun();
    const std::string comun = DbSession.Db->Name();
    ext.Rut = 12345678;
    ext.RazonSoc = "Segunda Importada";
    AlAparecerEmpresa(graba);
    // FNewNR goes the same way as FNewContab, here starting from no open company.
    ASSERT_EQ(FrmEmpresa::FNewNR(nullptr, ext), 1) << Sink().Last();
    ASSERT_GT(creada, 0);
    EXPECT_EQ(EmpresaActual.idEmpresa, 0);
    EXPECT_EQ(Payroll().empresa.idEmpresa, 0);
    EXPECT_EQ(DbSession.Db->Name(), comun);
}

// One record of the open company, the user and the options: whoever reads
// them (the windows, the engine's context, the log) reads the same, also
// after a company was created without being opened.
TEST_P(FrmEmpresaTest, TodosLeenLaMismaEmpresaAbierta) {
    Abre(GetParam());
    const int32_t a = Nueva(76123456, "Abierta Antes", 202403);
    ASSERT_TRUE(AbreEmpresaDatos(Payroll(), a)) << Sink().Last();
    AbreEmpresaFin(Payroll());
    // Equal addresses show these are one object seen under several names, not copies kept in step.
    EXPECT_EQ(&Payroll().empresa, &EmpresaActual);
    EXPECT_EQ(&Payroll().empresa, &SesionPrograma().empresa);
    EXPECT_EQ(&Payroll().opciones, &EmpConfig);
    EXPECT_EQ(&Payroll().usuario, &SesionUsuario);
    EXPECT_EQ(&Payroll().FechaDb, &FechaDb);

    EmpresaExtRecord ext;
    ext.Rut = 5126663;
    ext.RazonSoc = "Creada Sin Abrir";
    AlAparecerEmpresa([](FrmEmpresa* f) {
        CbSelData(Ctl<QComboBox>(*f, "cb_Mes"), 3);
        CbSelData(Ctl<QComboBox>(*f, "cb_Ano"), 2024);
        Pulsa(*f, "bt_Aceptar");
    });
    // The window is saved by Pulsa from inside exec; the company it creates must not replace the
    // one open.
    ASSERT_EQ(FrmEmpresa::FNewNR(nullptr, ext), 1) << Sink().Last();

    EXPECT_EQ(EmpresaActual.idEmpresa, a);
    EXPECT_EQ(Payroll().empresa.idEmpresa, a);
    EXPECT_EQ(Payroll().empresa.RazonSoc, "Abierta Antes");
    // The engine's month parameters are the open company's.
    EXPECT_EQ(Payroll().gMesEmpr.idEmpresa, a);
}

TEST_P(FrmEmpresaTest, SinPrivilegioSoloLectura) {
    Abre(GetParam());
    EmpresaActual.idEmpresa = Nueva(76123456, "Ajena", 202403);
    // PrivVerRemu alone makes the edit window read-only, while the information buttons stay
    // usable.
    Payroll().usuario.Privilegios = PrivVerRemu;
    FrmEmpresa f(nullptr, FrmEmpresa::kEditar);
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Aceptar")->isEnabled());
    EXPECT_TRUE(Ctl<QPushButton>(f, "Bt_Cancelar")->isEnabled());
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Inst")->isEnabled());
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Webemail_0")->isEnabled());
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Webemail_1")->isEnabled());
    EXPECT_TRUE(IsLocked(Ctl<QLineEdit>(f, "Tx_Razon")));
    // Pressing the disabled Aceptar saves nothing, so Resultado stays 2.
    Pulsa(f, "bt_Aceptar");
    EXPECT_EQ(f.Resultado(), 2);
}

// A pending-FUN check that fails at opening is told to the clerk; the
// opening goes on.
TEST_P(FrmEmpresaTest, LaRevisionDeFunesQueFallaSeAvisaYLaAperturaSigue) {
    Abre(GetParam());
    const int32_t a = Nueva(76123456, "Abierta Antes", 202403);
    ASSERT_TRUE(AbreEmpresaDatos(Payroll(), a)) << Sink().Last();
    // A copy of the services record is kept so the throwing hook is removed right after the call,
    // before any check can fail.
    const ServiciosEmpresaRecord antes = ServiciosEmpresa();
    bool siguio = false;
    ServiciosEmpresa().xdtCheck = [](int32_t) { throw QsrError(kErrOverflow, "Overflow"); };
    Sink().Clear();
    AbreEmpresaFin(Payroll());
    ServiciosEmpresa() = antes;
    // Every box is searched, since the notice need not be the last one shown.
    for (const auto& c : Sink().shown) {
        siguio = siguio || c.text == "No se pudieron revisar los FUNes pendientes en el Portal Isapres (X-Data); el "
                                    "detalle quedó en el registro del programa.";
        EXPECT_EQ(c.text.find("Overflow"), std::string::npos) << c.text;
    }
    EXPECT_TRUE(siguio) << Sink().Last();
    EXPECT_EQ(EmpresaActual.idEmpresa, a);
}

// Each TEST_P of this fixture runs for both layouts, with NombreLayout naming the instances.
INSTANTIATE_TEST_SUITE_P(Layouts, FrmEmpresaTest, ::testing::Values(DbLayout::Combined, DbLayout::Separate),
                         NombreLayout);

}  // namespace
}  // namespace qsr::test
