// The company options window: what it shows of a new company's options, the
// rules between boxes, the logo chosen through the scripted chooser and
// copied under the company's name, a save that the session takes only once
// committed, positions typed with a decimal comma, and the user without the
// privilege.
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest/QTest>
#include <filesystem>
#include <locale>

#include "VentanaParams.h"
#include "app/AppState.h"
#include "app/Cambios.h"
#include "ui/DlgHelpers.h"
#include "ui/params/FrmConfigEmpr.h"

namespace qsr::test {
namespace {

// Drives the company options dialog against a freshly loaded company configuration, checking what
// it shows, how its boxes constrain one another, and how SaveConfig moves the choices into the
// Param rows and the in-memory EmpConfig. SetUp loads EmpConfig, points LogosDir at a folder
// inside the test's temporary directory and installs the scripted file chooser. TearDown undoes
// both in reverse order, so later tests see the earlier folder and no chooser. Every message box
// goes to the shared Sink: its scripted answers are consumed in the order the dialog asks, and its
// shown list is checked after each step. ComaDecimal switches the decimal separator only for the
// scope of the test that declares it.
class FrmConfigEmprTest : public EmpresaParamsTest {
protected:
    void SetUp() override {
        EmpresaParamsTest::SetUp();
        // Every check reads EmpConfig, so a failed load stops the test here instead of letting it
        // fail later on stale values.
        ASSERT_TRUE(LoadEmpConfig());
        // The previous folder is kept so TearDown can put it back; logos copied by the tests then
        // land under dir_.
        logosAntes_ = LogosDir;
        LogosDir = (dir_.Path() / "Logos").string();
        SetFileChooser(&chooser_);
        // Messages raised during setup are dropped so each test's Last() and shown.size() count
        // only its own boxes.
        Sink().Clear();
    }
    void TearDown() override {
        // The chooser is unhooked before the fixture's members, chooser_ among them, are destroyed
        // after TearDown returns.
        SetFileChooser(nullptr);
        LogosDir = logosAntes_;
        EmpresaParamsTest::TearDown();
    }
    QCheckBox* Box(FrmConfigEmpr& f, const char* n) { return Ctl<QCheckBox>(f, n); }
    // Reads the Valor column of this company's Param row for one Tipo; Codigo below reads the
    // Codigo column of the same row.
    std::string Valor(const std::string& tipo) {
        return Text("SELECT Valor FROM Param WHERE idEmpresa=" + IdTxt() + " AND Tipo='" + tipo + "'");
    }
    int32_t Codigo(const std::string& tipo) {
        return Int("SELECT Codigo FROM Param WHERE idEmpresa=" + IdTxt() + " AND Tipo='" + tipo + "'");
    }
    // Writes the given bytes to a file in the temporary directory and returns its full path, which
    // is what the chooser answers with.
    std::string Imagen(const std::string& nombre, const std::string& contenido) {
        WriteFileBytes(dir_ / nombre, contenido);
        return (dir_ / nombre).string();
    }

    TempDir dir_;
    ScriptedFileChooser chooser_;
    std::string logosAntes_;
};

// A comma for the C++ locale and Spanish (Chile) for Qt's, while it lives.
class ComaDecimal {
public:
    // std::locale::global returns the locale it replaces, and that locale is kept in antes_ for
    // the destructor. The new locale copies classic() with only the numpunct facet swapped, and it
    // takes ownership of the facet created with new.
    ComaDecimal() : antes_(std::locale::global(std::locale(std::locale::classic(), new Coma))) {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Chile));
    }
    ~ComaDecimal() {
        std::locale::global(antes_);
        // Qt's default is set back to the C locale, not to whatever it was before the constructor
        // ran.
        QLocale::setDefault(QLocale::c());
    }

private:
    struct Coma : std::numpunct<char> {
        // Only the decimal point changes; grouping and the thousands separator keep the
        // numpunct<char> defaults.
        char do_decimal_point() const override { return ','; }
    };
    std::locale antes_;
};

TEST_F(FrmConfigEmprTest, MuestraLasOpcionesDeUnaEmpresaNueva) {
    FrmConfigEmpr f;
    EXPECT_TRUE(Box(f, "Ch_Rut")->isChecked());
    // The RUT box is on and cannot be changed by the user.
    EXPECT_FALSE(Box(f, "Ch_Rut")->isEnabled());
    EXPECT_TRUE(Ctl<QRadioButton>(f, "Op_PrtLiq_1")->isChecked());
    EXPECT_TRUE(Ctl<QRadioButton>(f, "Op_Encab_0")->isChecked());
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Logo")->isEnabled());  // the privilege frees it
    EXPECT_TRUE(Box(f, "Ck_NoFechaLiq")->isChecked());
    EXPECT_FALSE(Box(f, "Ck_NoFechaIngr")->isChecked());  // the hire date is shown
    EXPECT_TRUE(Box(f, "Ck_DiasMes31")->isChecked());
    EXPECT_TRUE(Box(f, "Ck_DiasMes31Fin")->isChecked());
    EXPECT_TRUE(Box(f, "ck_MsgAsigFam")->isChecked());
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_PieLiq")->text()), "Recibí conforme, la cantidad de %liquido% pesos.");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_SueldoBase")->text()), "Sueldo Base");
    // Opening the window raises no message box.
    EXPECT_TRUE(Sink().shown.empty());
    Foto(f, "FrmConfigEmpr");
    // The second Foto is taken with the tab at index 1 current.
    Ctl<QTabWidget>(f, "SSTab1")->setCurrentIndex(1);
    Foto(f, "FrmConfigEmpr-formato");
}

TEST_F(FrmConfigEmprTest, ReglasEntreOpciones) {
    FrmConfigEmpr f;
    // While Ck_DiasMes31 is on, checking Ck_DiasTrab_1 is undone at once. rfind(prefix, 0) == 0
    // checks only that the message starts with the quoted text.
    Box(f, "Ck_DiasTrab_1")->setChecked(true);
    EXPECT_FALSE(Box(f, "Ck_DiasTrab_1")->isChecked());
    EXPECT_EQ(Sink().Last().rfind("No puede marcar esta opción si tiene marcada la opción:\r\nEn meses de 31 días", 0),
              0u);

    // Turning 31-day months off raises an ATENCIÓN warning, and after that Ck_DiasTrab_1 can stay
    // checked.
    Box(f, "Ck_DiasMes31")->setChecked(false);
    EXPECT_EQ(Sink().Last().rfind("ATENCIÓN\r\n\r\nVerifique que la opción seleccionada", 0), 0u);
    Box(f, "Ck_DiasTrab_1")->setChecked(true);
    EXPECT_TRUE(Box(f, "Ck_DiasTrab_1")->isChecked());
    Box(f, "Ck_DiasTrab_2")->setChecked(true);  // the three exclude each other
    EXPECT_FALSE(Box(f, "Ck_DiasTrab_1")->isChecked());
    Box(f, "Ck_DiasTrab_1")->setChecked(true);
    // Cleared so Last() is the notice raised by turning 31-day months back on.
    Sink().Clear();
    // Turning Ck_DiasMes31 back on forces the day option back to Ck_DiasTrab_0, the real days.
    Box(f, "Ck_DiasMes31")->setChecked(true);
    EXPECT_FALSE(Box(f, "Ck_DiasTrab_1")->isChecked());
    EXPECT_TRUE(Box(f, "Ck_DiasTrab_0")->isChecked());
    EXPECT_EQ(Sink().Last(), "Se ha cambiado la opción de días a mostrar en la liquidación para que muestre los días "
                             "reales.\r\nPresione Cancelar para no aceptar este cambio.");
    // Stored on and with 31-day months adjusted, the contract box stays on.
    Box(f, "Ck_DiasMes31Fin")->setChecked(false);
    EXPECT_TRUE(Box(f, "Ck_DiasMes31Fin")->isChecked());

    // Ck_GratifFija and Ck_DiasGratif exclude each other: checking the second clears the first.
    Box(f, "Ck_GratifFija")->setChecked(true);
    Box(f, "Ck_DiasGratif")->setChecked(true);
    EXPECT_FALSE(Box(f, "Ck_GratifFija")->isChecked());

    // Print mode 0 disables the signature and bank account boxes and the signature button.
    // Returning to mode 1 enables ck_Firma again, but it comes back unchecked.
    Ctl<QRadioButton>(f, "Op_PrtLiq_0")->setChecked(true);
    EXPECT_FALSE(Box(f, "ck_Firma")->isEnabled());
    EXPECT_FALSE(Box(f, "ck_CtaBanco")->isEnabled());
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Firma")->isEnabled());
    Ctl<QRadioButton>(f, "Op_PrtLiq_1")->setChecked(true);
    EXPECT_TRUE(Box(f, "ck_Firma")->isEnabled());
    EXPECT_FALSE(Box(f, "ck_Firma")->isChecked());
}

// The logo goes into the logos folder under the company's name; the session
// and the rows change only with Aceptar, and together.
TEST_F(FrmConfigEmprTest, LogoElegidoYGrabado) {
    std::vector<Cambio> cambios;
    // Records every change notice raised while oyente lives. At the end this shows that only the
    // committed save raised one.
    const SuscripcionCambios oyente([&](Cambio c) { cambios.push_back(c); });
    FrmConfigEmpr f;
    // Header mode 1 needs a logo file, so SaveConfig refuses until one is chosen.
    Ctl<QRadioButton>(f, "Op_Encab_1")->setChecked(true);
    EXPECT_FALSE(f.SaveConfig());
    EXPECT_EQ(Sink().Last(), "Falta asociar el archivo para el logo.");

    // The chooser answers with a .png, and the question about it is answered vbNo, so no
    // Logo_76123456.png copy appears.
    chooser_.answers = {Imagen("mi logo.png", "png")};
    Sink().answers = {vbNo};
    Pulsa(f, "bt_Logo");  // a format outside the filter asks first
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(LogosDir) / "Logo_76123456.png"));
    chooser_.answers = {Imagen("mi logo.jpg", "jpg")};
    Pulsa(f, "bt_Logo");
    // The chooser records the titles it was opened with; this checks the last one.
    ASSERT_EQ(chooser_.titles.back(), "Seleccionar imagen para logo empresa");
    // The chosen file is copied byte for byte into LogosDir, named Logo_76123456 with the source's
    // extension.
    EXPECT_EQ(ReadFileBytes(std::filesystem::path(LogosDir) / "Logo_76123456.jpg"), "jpg");
    EXPECT_EQ(EmpConfig.TipoEncab, 0);  // nothing taken before Aceptar

    // A failing save leaves the session and every row as they were.
    Exec("CREATE TEMP TRIGGER NoHhMm BEFORE UPDATE ON Param WHEN NEW.Tipo='HHMM' BEGIN SELECT RAISE(ABORT, 'no'); "
         "END");
    Sink().Clear();
    EXPECT_FALSE(f.SaveConfig());
    // One box, the window's, with the cause.
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
    // The window's text is joined to the database cause, which ends with the trigger's 'no'.
    EXPECT_EQ(Sink().Last(), "No se pudo grabar la configuración de la empresa; no se guardó ningún cambio.\r\n\r\n"
                             "Los cambios violan una restricción de la tabla. (no).");
    EXPECT_EQ(EmpConfig.TipoEncab, 0);
    EXPECT_EQ(Codigo("TIPOENCAB"), 0);
    // A failed save raises no change notice.
    EXPECT_TRUE(cambios.empty());

    Exec("DROP TRIGGER NoHhMm");
    // With the trigger gone, the same window saves what it still holds: header mode 1 and the
    // copied logo name.
    ASSERT_TRUE(f.SaveConfig()) << Sink().Last();
    EXPECT_EQ(EmpConfig.TipoEncab, 1);
    EXPECT_EQ(EmpConfig.LogoEmpresa, "Logo_76123456.jpg");
    EXPECT_EQ(Codigo("TIPOENCAB"), 1);
    EXPECT_EQ(Valor("TIPOENCAB"), "Logo_76123456.jpg");
    // Exactly one OpcionesEmpresa notice is raised, from this save alone.
    EXPECT_EQ(cambios, std::vector<Cambio>{Cambio::OpcionesEmpresa});
}

TEST_F(FrmConfigEmprTest, FirmaConPosicionesConComa) {
    // Declared first, so it is destroyed last, after the windows f and g, and both run under the
    // comma locale.
    const ComaDecimal coma;
    FrmConfigEmpr f;
    Box(f, "ck_Firma")->setChecked(true);
    // A checked signature box without a file refuses the save, the same way the logo does.
    EXPECT_FALSE(f.SaveConfig());
    EXPECT_EQ(Sink().Last(), "Falta asociar el archivo para la firma.");
    chooser_.answers = {Imagen("firma.gif", "gif")};
    Pulsa(f, "bt_Firma");
    // The position is typed with a decimal comma but stored with a point, as
    // "12.5;300;Firma_76123456.gif" shows.
    Ctl<QLineEdit>(f, "tx_FirmPos_1")->setText(QStringLiteral("12,5"));
    Ctl<QLineEdit>(f, "tx_FirmPos_2")->setText(QStringLiteral("300"));
    Box(f, "ck_MsgAsigFam")->setChecked(false);
    ASSERT_TRUE(f.SaveConfig()) << Sink().Last();
    EXPECT_EQ(Valor("FIRMA"), "12.5;300;Firma_76123456.gif");
    EXPECT_EQ(Codigo("FIRMA"), 1);
    // The cleared ck_MsgAsigFam is stored, and reading it back for kRut gives false.
    EXPECT_FALSE(LeeMsgAsigFam(kRut));
    // EmpConfig is cleared before the reload so FirmaX can only come from the stored row.
    EmpConfig = EmpConfigRecord{};
    ASSERT_TRUE(LoadEmpConfig());
    EXPECT_FLOAT_EQ(EmpConfig.FirmaX, 12.5f);
    FrmConfigEmpr g;
    // A new window shows the stored 12.5 again as "12,5".
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(g, "tx_FirmPos_1")->text()), "12,5");
}

TEST_F(FrmConfigEmprTest, CerrarConUnPieEscritoPreguntaSiGrabar) {
    const std::string antes = EmpConfig.PieLiq;
    // Types through key events rather than setText, so the change arrives as a user edit;
    // QLineEdit emits textEdited only for user edits, never for setText.
    const auto teclea = [](FrmConfigEmpr& f) {
        QLineEdit* e = Ctl<QLineEdit>(f, "Tx_PieLiq");
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("Recibido"));
    };
    // Resets EmpConfig and reloads it, returning the footer as stored in the database.
    const auto guardado = [] {
        EmpConfig = EmpConfigRecord{};
        EXPECT_TRUE(LoadEmpConfig());
        return EmpConfig.PieLiq;
    };
    {
        FrmConfigEmpr f;
        f.show();
        teclea(f);
        Sink().Clear();
        // Cancelar to the save question keeps the window open with the typed text.
        Sink().answers = {vbCancel};
        f.reject();
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().Last(), kMsgGrabarCambios);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_PieLiq")->text()), "Recibido");
        // A No to the same question on bt_Cerrar closes the window Rejected and stores nothing.
        Sink().answers = {vbNo};
        Pulsa(f, "bt_Cerrar");
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    EXPECT_EQ(EmpConfig.PieLiq, antes);
    // Both the session's copy and the stored footer stay as they were before the test.
    EXPECT_EQ(guardado(), antes);
    {
        FrmConfigEmpr f;
        f.show();
        teclea(f);
        Sink().Clear();
        // Sí saves and closes the window Accepted, even though the close began with reject().
        Sink().answers = {vbYes};
        f.reject();
        EXPECT_FALSE(f.isVisible()) << Sink().Last();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    EXPECT_EQ(guardado(), "Recibido");
    {
        // Nothing changed: it closes without a word.
        FrmConfigEmpr f;
        f.show();
        Sink().Clear();
        f.reject();
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    }
}

TEST_F(FrmConfigEmprTest, SinPrivilegioSoloLaFirma) {
    // With only PrivVerRemu, every option is locked except the signature and the close button.
    Payroll().usuario.Privilegios = PrivVerRemu;
    FrmConfigEmpr f;
    EXPECT_FALSE(Box(f, "Ck_NoFechaLiq")->isEnabled());
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Ok")->isEnabled());
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Cerrar")->isEnabled());
    EXPECT_TRUE(Box(f, "ck_Firma")->isEnabled());
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Firma")->isEnabled());
}

}  // namespace
}  // namespace qsr::test
