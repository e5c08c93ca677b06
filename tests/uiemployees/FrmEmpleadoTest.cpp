// The employee window driven as a clerk drives it: a new employee, the
// hiring registered before "Aceptar", the questions of an edit (health
// insurer of the month, recalculation), a save that fails, the old regime's
// proposed rate, the cascades, the photo, the view mode and the privilege.
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest/QTest>
#include <filesystem>

#include "app/Cambios.h"
#include "common/Rut.h"
#include "employees/EmpleadosFixture.h"
#include "employees/MovPersonal.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/ListHelpers.h"
#include "ui/employees/FrmEmpleado.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

// Each test drives a real FrmEmpleado over the EmpleadosTest data; the class only adds lookups, a
// typed-in new employee and a row count.
class FrmEmpleadoTest : public EmpleadosTest {
protected:
    // ModoVerYSinPrivilegio lowers Payroll().usuario.Privilegios; putting kPrivSuperusuario back
    // before the base teardown keeps the next test from starting with that lowered privilege.
    void TearDown() override {
        Payroll().usuario.Privilegios = kPrivSuperusuario;
        EmpleadosTest::TearDown();
    }
    static QLineEdit* Caja(const FrmEmpleado& f, const char* n) { return Ctl<QLineEdit>(f, n); }
    static QComboBox* Lista(const FrmEmpleado& f, const char* n) { return Ctl<QComboBox>(f, n); }

    // A new employee filled in as the clerk types it.
    void Llena(FrmEmpleado& f) {
        // The RUT goes in as formatted text, so the save has to parse it back; the first test
        // reads 12345678 from the stored record.
        Caja(f, "tx_Rut")->setText(QStr(FmtRut(12345678)));
        // keyClicks sends key events one by one, so the name box's key handling runs; the other
        // boxes take setText and skip it.
        QTest::keyClicks(Caja(f, "tx_Nombre"), "Juan");
        Caja(f, "tx_ApPaterno")->setText(QStringLiteral("Pérez"));
        Caja(f, "tx_ApMaterno")->setText(QStringLiteral("Soto"));
        Caja(f, "Tx_Cargo")->setText(QStringLiteral("Vendedor"));
        // CbSelData picks by item data, not by position, so the list order does not matter.
        CbSelData(Lista(f, "Cb_Sexo"), 0);
        TxSetDate(Caja(f, "Tx_FNacim"), Dia(1985, 6, 10));
        TxSetDate(Caja(f, "tx_FIngreso"), Dia(2024, 5, 2));
        CbSelData(Lista(f, "cb_AFP"), idAfp);
        // Health insurer data 1 is the one the summary later shows as "Fonasa".
        CbSelData(Lista(f, "cb_Isapre"), 1);
        CbSelData(Lista(f, "Cb_SegCes"), 1);
    }
    // "1=1" makes Cuenta count every row of the table.
    int32_t Filas(const std::string& tabla) { return Cuenta(tabla, "1=1"); }
};

// A new window starts with the contract button's plain caption, 6 tabs and a vacation base of 15,
// which the saved record keeps.
TEST_F(FrmEmpleadoTest, EmpleadoNuevoDesdeLaVentana) {
    FrmEmpleado f(nullptr, FrmEmpleado::kNuevo, 0);
    EXPECT_EQ(Ctl<QPushButton>(f, "Bt_MovPersonal")->text(), QStringLiteral("Registrar contratación"));
    EXPECT_EQ(Ctl<QTabWidget>(f, "Tab_Empl")->count(), 6);
    EXPECT_EQ(Caja(f, "tx_BaseVaca")->text(), QStringLiteral("15"));
    Llena(f);
    std::vector<Cambio> cambios;
    // The subscription records every change notice; an accepted new employee must raise exactly
    // one, Cambio::Empleados.
    const SuscripcionCambios oyente([&](Cambio c) { cambios.push_back(c); });
    // Cleared so the beeps and messages checked below come only from the keys and the save.
    Sink().Clear();
    // The account number takes digits and separators; a letter beeps.
    QTest::keyClicks(Caja(f, "Tx_NroCta"), "12345ABC678");
    EXPECT_EQ(Caja(f, "Tx_NroCta")->text(), QStringLiteral("12345678"));
    // "12345ABC678" has 11 keys: the 8 digits stay and A, B and C each beep once, 3 beeps.
    EXPECT_EQ(Sink().beeps.size(), 3u);
    Sink().answers = {vbNo};  // the contract for Previred: not now
    Pulsa(f, "bt_Aceptar");
    EXPECT_EQ(f.Resultado(), 1) << Sink().Last();
    EXPECT_EQ(Sink().Last(), "¿ Desea registrar el contrato para Previred ?");
    EXPECT_EQ(Filas("Empleados"), 1);
    // The Previred question answered No leaves MovPersonal empty.
    EXPECT_EQ(Filas("MovPersonal"), 0);
    EXPECT_EQ(cambios, std::vector<Cambio>{Cambio::Empleados});
    DatosEmpleado d;
    ASSERT_TRUE(LeeFichaEmpleado(Payroll(), DbSession.Db, f.IdEmpl(), d));
    EXPECT_EQ(d.Rut, 12345678);
    EXPECT_EQ(d.Nombres, "Juan");
    EXPECT_EQ(d.idAFP, idAfp);
    // Llena never touches the contract term, so 1 is the value the new window starts with.
    EXPECT_EQ(d.Indefinido, 1);
    EXPECT_EQ(d.BaseVacaAnual, 15);
    EXPECT_EQ(f.Resumen().nombre, "Pérez Soto, Juan");
    EXPECT_EQ(f.Resumen().afp, "Modelo");
    EXPECT_EQ(f.Resumen().isapre, "Fonasa");
}

// Pressing the movement button on an unsaved employee asks to save first; Yes stores the employee
// and a TipoMov=1 row before the unfinished window's message.
TEST_F(FrmEmpleadoTest, RegistrarContratacionYAceptarDejaUnaFila) {
    FrmEmpleado f(nullptr, FrmEmpleado::kNuevo, 0);
    Llena(f);
    Sink().Clear();
    Sink().answers = {vbYes};  // save first
    Pulsa(f, "Bt_MovPersonal");
    EXPECT_EQ(Filas("Empleados"), 1) << Sink().Last();
    EXPECT_EQ(Cuenta("MovPersonal", "TipoMov=1"), 1);
    // The movement window is not part of this version yet: it says so.
    EXPECT_NE(Sink().Last().find("Esta función aún no está disponible en esta versión."), std::string::npos);
    Sink().Clear();
    // Aceptar after that updates the same employee: still one row in each table.
    Pulsa(f, "bt_Aceptar");
    EXPECT_EQ(f.Resultado(), 1) << Sink().Last();
    EXPECT_EQ(Filas("Empleados"), 1);
    EXPECT_EQ(Filas("MovPersonal"), 1);
    // Already registered: no Previred question (the row existing, the health
    // insurer chosen since the window opened is offered for the month).
    for (const auto& m : Sink().shown) EXPECT_EQ(m.text.find("Previred"), std::string::npos) << m.text;
}

TEST_F(FrmEmpleadoTest, EdicionConPreguntasDeSaludYRecalculo) {
    const int32_t id = Graba(Juan());
    // A May 2024 summary row is what makes a change of AFP ask for a recalculation.
    Resumen(id, kMes);
    // The smallest AFP id other than the employee's, so the selection is a real change.
    const int32_t otraAfp = static_cast<int32_t>(Num("SELECT min(idAFP) as N FROM AFP WHERE idAFP<>" + std::to_string(idAfp)));
    {
        FrmEmpleado f(nullptr, FrmEmpleado::kEditar, id);
        EXPECT_EQ(Caja(f, "tx_Nombre")->text(), QStringLiteral("Juan"));
        EXPECT_EQ(Ctl<QPushButton>(f, "Bt_MovPersonal")->text(), QStringLiteral("Registrar contratación..."));
        CbSelData(Lista(f, "cb_AFP"), otraAfp);
        Sink().Clear();
        Sink().answers = {vbNo};  // no recalculation: nothing is written
        Pulsa(f, "bt_Aceptar");
        // Resultado 2 goes with a save that wrote nothing, as in the failed save below.
        EXPECT_EQ(f.Resultado(), 2);
        EXPECT_EQ(Sink().Last().rfind("Los cambios realizados requieren un recálculo de la liquidación de May 2024 para "
                                      "Pérez Soto, Juan",
                                      0),
                  0u)
            << Sink().Last();
        EXPECT_EQ(Num("SELECT idAFP as N FROM Empleados"), idAfp);
        EXPECT_EQ(Filas("Resumen"), 1);

        // The health insurer too: both questions, both Yes.
        CbSelData(Lista(f, "cb_Isapre"), 3);
        // A stored insurer for 202405 gives the month a row that the health question can update to
        // 3.
        Exec("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUF) VALUES (" + Emp() + ", 202405, " +
             std::to_string(id) + ", 1, 0)");
        Sink().Clear();
        // First Yes for the health question, checked as the first message; second for the
        // recalculation.
        Sink().answers = {vbYes, vbYes};
        Pulsa(f, "bt_Aceptar");
        EXPECT_EQ(f.Resultado(), 1) << Sink().Last();
        EXPECT_EQ(Sink().shown.at(0).text.rfind("¿ Desea actualizar la Institución de Salud para May 2024 ?", 0), 0u);
    }
    EXPECT_EQ(Num("SELECT idAFP as N FROM Empleados"), otraAfp);
    EXPECT_EQ(Num("SELECT idIsapre as N FROM IsapreEmp"), 3);
    // With the recalculation accepted the month's summary row is gone.
    EXPECT_EQ(Filas("Resumen"), 0);
}

// The trigger aborts every UPDATE of Empleados, so the save fails: the window stays open with
// Resultado 2, the Previred question never comes, and Cargo keeps Juan's "Vendedor".
TEST_F(FrmEmpleadoTest, GrabacionFallidaDejaLaVentanaAbierta) {
    const int32_t id = Graba(Juan());
    FrmEmpleado f(nullptr, FrmEmpleado::kEditar, id);
    Caja(f, "Tx_Cargo")->setText(QStringLiteral("Gerente"));
    TxSetDate(Caja(f, "tx_FTermino"), Dia(2024, 12, 31));
    Lista(f, "Cb_TPlazo")->setCurrentIndex(0);  // a contract change: Previred would be asked after a save
    Exec("CREATE TRIGGER bloquea BEFORE UPDATE ON Empleados BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    Sink().Clear();
    Sink().answers = {vbYes};  // the recalculation question
    Pulsa(f, "bt_Aceptar");
    EXPECT_EQ(f.Resultado(), 2);
    EXPECT_NE(Sink().Last().find("No se pudieron grabar los datos del empleado"), std::string::npos) << Sink().Last();
    for (const auto& m : Sink().shown) EXPECT_EQ(m.text.find("Previred"), std::string::npos) << m.text;
    EXPECT_EQ(Txt("SELECT Cargo FROM Empleados"), "Vendedor");
}

TEST_F(FrmEmpleadoTest, RegimenAntiguoProponeLaTasa) {
    Exec("UPDATE AnoMesEmpr SET Seguro=1, PorcSeguro=0.0093, idCaja=1, PorcCaja=0.006 WHERE idEmpresa=" + Emp() +
         " AND AnoMes=202405");
    // Called after the UPDATE so the window opened next works with the changed month.
    Payroll().CambioEmpresa();
    FrmEmpleado f(nullptr, FrmEmpleado::kNuevo, 0);
    Llena(f);
    // The old regime empties the AFP choice and sets the health insurer to Fonasa.
    Ctl<QRadioButton>(f, "Op_Regimen_1")->click();
    EXPECT_EQ(CbGetData(Lista(f, "cb_Isapre"), 0), 1);  // Fonasa
    EXPECT_EQ(Lista(f, "cb_AFP")->currentIndex(), -1);
    Sink().Clear();
    Lista(f, "Cb_ExCajaReg")->setCurrentIndex(1);  // "S.S.S."
    // The proposed rate shows 15,84 with a decimal comma and is stored as the fraction 0.1584.
    EXPECT_EQ(Caja(f, "tx_PorcRegAnt")->text(), QStringLiteral("15,84"));
    EXPECT_TRUE(Sink().shown.empty());  // no explanation for "S.S.S."
    CbSelData(Lista(f, "Cb_SegCes"), 6);
    // No for the one question this save asks.
    Sink().answers = {vbNo};
    ASSERT_TRUE(f.SaveEmpleado()) << Sink().Last();
    // The old regime stores AFP -1; "S.S.S." stores -2 as its fund.
    EXPECT_EQ(Num("SELECT idAFP as N FROM Empleados"), -1);
    EXPECT_EQ(Num("SELECT IdExCajaReg as N FROM Empleados"), -2);
    EXPECT_NEAR(Num("SELECT PorcRegAnt as N FROM Empleados"), 0.1584, 1e-6);
}

TEST_F(FrmEmpleadoTest, CascadasYValoresPropuestos) {
    FrmEmpleado f(nullptr, FrmEmpleado::kNuevo, 0);
    // Region, province, commune.
    EXPECT_EQ(Lista(f, "cb_Provinc")->count(), 0);
    // Each level fills the next: region 13 lists its provinces, province 131 lists communes
    // including 13123.
    CbSelData(Lista(f, "cb_Region"), 13);
    EXPECT_GT(Lista(f, "cb_Provinc")->count(), 1);
    CbSelData(Lista(f, "cb_Provinc"), 131);
    EXPECT_GT(CbFindData(Lista(f, "Cb_Comuna"), 13123), 0);
    // Another region empties the communes of the previous province.
    CbSelData(Lista(f, "cb_Region"), 5);
    EXPECT_EQ(Lista(f, "Cb_Comuna")->count(), 0);

    // A foreigner who does not contribute.
    Sink().Clear();
    // Nationality 2 proposes insurer -1, AFP -2 and unemployment insurance 6, and warns about law
    // 18156.
    CbSelData(Lista(f, "Cb_Nacionalidad"), 2);
    EXPECT_EQ(CbGetData(Lista(f, "cb_Isapre"), 0), -1);
    EXPECT_EQ(CbGetData(Lista(f, "cb_AFP"), 0), -2);
    EXPECT_EQ(CbGetData(Lista(f, "Cb_SegCes"), 0), 6);
    EXPECT_EQ(Sink().Last().rfind("ATENCIÓN\r\nUsted debería revisar lo que indica la ley n° 18156", 0), 0u);

    // A household worker: insured at 1,11 %; the worker kinds exclude each other.
    Sink().Clear();
    Ctl<QCheckBox>(f, "Ck_TrAgricola")->setChecked(true);
    Ctl<QCheckBox>(f, "ck_TrCasaPart")->setChecked(true);
    EXPECT_FALSE(Ctl<QCheckBox>(f, "Ck_TrAgricola")->isChecked());
    EXPECT_EQ(CbGetData(Lista(f, "Cb_SegCes"), 0), 1);
    EXPECT_EQ(Caja(f, "tx_TasaIndemTE")->text(), QStringLiteral("1,11"));

    // Indefinite empties the end date; a union proposes this month's first day.
    TxSetDate(Caja(f, "tx_FTermino"), Dia(2024, 12, 31));
    // Going through 0 first makes 1 a real change of selection, so its handler runs even if 1 was
    // already chosen.
    CbSelData(Lista(f, "Cb_TPlazo"), 0);
    CbSelData(Lista(f, "Cb_TPlazo"), 1);
    EXPECT_TRUE(Caja(f, "tx_FTermino")->text().isEmpty());
    EXPECT_TRUE(IsLocked(Caja(f, "Tx_FDesdeSindic")));
}

// The photo file is named after the employee's RUT in DirFotos: opening the record shows it,
// bt_Del hides it, and the save deletes the file.
TEST_F(FrmEmpleadoTest, FotoSeMuestraYSeQuita) {
    const int32_t id = Graba(Juan());
    fs::create_directories(DirFotos());
    const std::string foto = (fs::path(DirFotos()) / "12345678.jpg").string();
    // A plain 60 x 80 image is enough for the window to find and load a JPG.
    QImage img(60, 80, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    ASSERT_TRUE(img.save(QStr(foto), "JPG"));
    FrmEmpleado f(nullptr, FrmEmpleado::kEditar, id);
    EXPECT_FALSE(Ctl<QLabel>(f, "Pc_Foto")->isHidden());
    Pulsa(f, "bt_Del");
    EXPECT_TRUE(Ctl<QLabel>(f, "Pc_Foto")->isHidden());
    Sink().Clear();
    ASSERT_TRUE(f.SaveEmpleado()) << Sink().Last();
    EXPECT_FALSE(fs::exists(foto));
}

TEST_F(FrmEmpleadoTest, ModoVerYSinPrivilegio) {
    const int32_t id = Graba(Juan());
    {
        // View mode leaves only printing and cancelling enabled, and SaveEmpleado refuses to
        // store.
        FrmEmpleado f(nullptr, FrmEmpleado::kVer, id);
        EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Aceptar")->isEnabled());
        EXPECT_TRUE(Ctl<QPushButton>(f, "Bt_Print")->isEnabled());
        EXPECT_TRUE(Ctl<QPushButton>(f, "Bt_Cancelar")->isEnabled());
        EXPECT_FALSE(f.SaveEmpleado());
    }
    // Each window lives in its own block, so it is gone before the privilege changes.
    Payroll().usuario.Privilegios = PrivVerRemu;
    {
        FrmEmpleado f(nullptr, FrmEmpleado::kEditar, id);
        EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Aceptar")->isEnabled());
        // With PrivVerRemu an edit window still opens read-only: no Aceptar and locked boxes.
        EXPECT_TRUE(IsLocked(Caja(f, "tx_Nombre")));
    }
    // Human-resources data only: the tabs are not shown.
    Payroll().usuario.Privilegios = PrivRrHh;
    FrmEmpleado f(nullptr, FrmEmpleado::kEditar, id);
    // PrivRrHh hides the whole tab set of the window.
    EXPECT_TRUE(Ctl<QTabWidget>(f, "Tab_Empl")->isHidden());
}

}  // namespace
}  // namespace qsr::test
