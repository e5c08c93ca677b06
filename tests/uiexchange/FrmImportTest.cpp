// The import window driven as a clerk would, offscreen: the run's order,
// the age of a file, the right to enter pay data, the layout viewer and
// its copy, and the menu entry.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/MailLink.h"
#include "exchange/ImportFixture.h"
#include "support/qtmain/Controles.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/exchange/FrmFmtImpEnt.h"
#include "ui/exchange/FrmImport.h"
#include "ui/exchange/RegistroIntercambio.h"
#include "ui/shell/FrmMain.h"

namespace qsr::test {
namespace {

class FrmImportTest : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        workDir_ = QelEnv.WorkDir;
        QelEnv.WorkDir = dir_.Path().string();
        EmpresaActual.Rut = 76123456;
        carpeta_ = dir_ / "Import" / "76123456";
        std::filesystem::create_directories(carpeta_);
    }
    void TearDown() override {
        QelEnv.WorkDir = workDir_;
        SetClockForTests(DaysFromCivil(2024, 5, 15) + 0.4);
        ImportTest::TearDown();
    }
    std::string EnCarpeta(const std::string& nombre, const std::vector<std::string>& lineas) {
        std::string texto;
        for (const std::string& l : lineas) texto += l + "\r\n";
        const std::string ruta = (carpeta_ / nombre).string();
        std::ofstream(ruta, std::ios::binary) << texto;
        return ruta;
    }
    static void Mes(FrmImport& f, int32_t ano, int32_t mes) {
        CbSelData(Ctl<QComboBox>(f, "cb_Ano"), ano);
        CbSelData(Ctl<QComboBox>(f, "cb_Mes"), mes);
    }
    static std::string Nota(const FrmImport& f) {
        return Ctl<QPlainTextEdit>(f, "Tx_Nota")->toPlainText().toStdString();
    }

    std::string workDir_;
    std::filesystem::path carpeta_;
};

// "Importar..." of the main window's menu, clicked, shows the window; its
// "Cerrar" ends it.
TEST_F(FrmImportTest, TheMenuEntryOpensTheWindow) {
    RegistraVentanasIntercambio();
    FrmMain main;
    main.HabilitaMenus(true);
    QAction* entrada = main.Accion("MP_Importar");
    ASSERT_NE(entrada, nullptr);
    ASSERT_TRUE(entrada->isEnabled());
    EXPECT_EQ(entrada->text().toStdString(), "Importar...");
    // Whatever window comes up is noted and closed, so that a wrong one
    // fails the test instead of waiting for a click.
    std::string clase, titulo;
    QTimer reloj;
    reloj.setInterval(20);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            reloj.stop();
            clase = w->metaObject()->className();
            titulo = w->windowTitle().toStdString();
            if (qobject_cast<FrmImport*>(w))
                Pulsa(*w, "bt_Close");
            else
                w->close();
        }
    });
    reloj.start();
    entrada->trigger();
    EXPECT_EQ(clase, "qsr::FrmImport");
    EXPECT_EQ(titulo, "Importar");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// "Importar" with Bonos and Anticipos for January 2023 reads Bonos202301.txt
// and then Anticipos202301.txt from the company's folder; a clean kind is
// unticked.
TEST_F(FrmImportTest, ImportReadsTheTickedKindsInOrder) {
    EnCarpeta("Bonos202301.txt", {J() + "\tBono\t1000\t1\t2\t0\t1\t0\t1\t2101\t0"});
    EnCarpeta("Anticipos202301.txt", {J() + "\tAnticipo\t5000\t10", "malo\tx\t1\t1"});
    FrmImport f;
    Mes(f, 2023, 1);
    Ctl<QCheckBox>(f, "Ck_Anticipos")->setChecked(true);
    Ctl<QCheckBox>(f, "Ck_Bonos")->setChecked(true);
    Pulsa(f, "Bt_Import");
    const std::string nota = Nota(f);
    const size_t bonos = nota.find("-- Bonos -- [" + (carpeta_ / "Bonos202301.txt").string() + "]");
    const size_t anticipos = nota.find("-- Anticipos -- [" + (carpeta_ / "Anticipos202301.txt").string() + "]");
    ASSERT_NE(bonos, std::string::npos) << nota;
    ASSERT_NE(anticipos, std::string::npos) << nota;
    EXPECT_LT(bonos, anticipos);
    EXPECT_NE(nota.find("línea 2: RUT inválido 'malo'."), std::string::npos);
    EXPECT_EQ(Cuenta("Bonos", "AnoMes=202301"), 1);
    EXPECT_EQ(Cuenta("Anticipos", "AnoMes=202301"), 1);
    EXPECT_FALSE(Ctl<QCheckBox>(f, "Ck_Bonos")->isChecked());
    EXPECT_TRUE(Ctl<QCheckBox>(f, "Ck_Anticipos")->isChecked());
    ASSERT_GE(Sink().shown.size(), 2u);
    EXPECT_EQ(Sink().shown[0].text, "La importación de Bonos fue realizada con éxito.");
    EXPECT_EQ(Sink().shown[1].text.rfind("Problemas al importar los Anticipos por error en los datos.", 0), 0u);
}

// Employees, vacations and accounts are offered and read from their fixed
// names in the company's folder, in that order, after the month's kinds.
TEST_F(FrmImportTest, FilesNotOfAMonth) {
    Exec("INSERT INTO Bancos (CodSBIF, Banco) SELECT 1, 'Banco Uno' WHERE NOT EXISTS (SELECT 1 FROM Bancos WHERE "
         "CodSBIF=1)");
    EnCarpeta("Empleados.txt", {"11111111-1\tAna\tSoto\t\t1\t0\t15/05/2024\t1\t0\tCajera\t\t\t\t\t\t6"});
    EnCarpeta("Vacaciones.txt", {"11111111-1\t20/05/2024\t21/05/2024"});
    EnCarpeta("Cuentas.txt", {"11111111-1\t1\tVista\t0012345"});
    FrmImport f;
    Mes(f, 2024, 5);
    for (const char* n : {"Ck_Empl", "Ck_Vacaciones", "Ck_Cuentas"}) {
        EXPECT_TRUE(Ctl<QCheckBox>(f, n)->isEnabled()) << n;
        Ctl<QCheckBox>(f, n)->setChecked(true);
    }
    Pulsa(f, "Bt_Import");
    const std::string nota = Nota(f);
    const size_t e = nota.find("-- Empleados -- [" + (carpeta_ / "Empleados.txt").string() + "]");
    const size_t v = nota.find("-- Vacaciones -- [" + (carpeta_ / "Vacaciones.txt").string() + "]");
    const size_t c = nota.find("-- Cuentas -- [" + (carpeta_ / "Cuentas.txt").string() + "]");
    ASSERT_NE(c, std::string::npos) << nota;
    EXPECT_LT(e, v);
    EXPECT_LT(v, c);
    EXPECT_EQ(Cuenta("Empleados", "Rut='11111111' AND NroCta='0012345' AND TipoCta=2"), 1);
    EXPECT_EQ(Cuenta("DiasLibres", "AnoMes=202405 AND DiaInicio=20 AND nDias=2 AND Tipo=1"), 1);
    ASSERT_EQ(Sink().shown.size(), 3u);
    EXPECT_EQ(Sink().shown[0].text, "Se importaron 1 empleados.");
    EXPECT_EQ(Sink().shown[1].text, "La importación de Vacaciones fue realizada con éxito.");
    EXPECT_EQ(Sink().shown[2].text, "La importación de Cuentas fue realizada con éxito.");
}

// A file written 5 hours and 1 minute ago (program clock) asks; No skips
// the kind and the run ends with the note to correct.  4 h 59 min do not ask.
TEST_F(FrmImportTest, OldFileAsksFirst) {
    const std::string ruta = EnCarpeta("Bonos202301.txt", {J() + "\tBono\t1000\t1\t2\t0\t1\t0\t1\t2101\t0"});
    const double escrito = FileDate(ruta);
    SetClockForTests(escrito + (5.0 * 60 + 1) / 1440.0);
    FrmImport f;
    Mes(f, 2023, 1);
    Ctl<QCheckBox>(f, "Ck_Bonos")->setChecked(true);
    Sink().answers.push_back(vbNo);
    Pulsa(f, "Bt_Import");
    ASSERT_FALSE(Sink().shown.empty());
    EXPECT_EQ(Sink().shown[0].text.rfind("El archivo " + ruta + " es muy antiguo. ", 0), 0u);
    EXPECT_NE(Sink().shown[0].text.find("\r\n¿ Desea continuar?"), std::string::npos);
    EXPECT_EQ(Cuenta("Bonos", "1=1"), 0);
    EXPECT_NE(Nota(f).find("Corrija estos errores en los archivos y vuelva a importar."), std::string::npos);

    Sink().Clear();
    SetClockForTests(escrito + (4.0 * 60 + 59) / 1440.0);
    Pulsa(f, "Bt_Import");
    EXPECT_EQ(Cuenta("Bonos", "1=1"), 1);
    EXPECT_EQ(Sink().Last(), "La importación de Bonos fue realizada con éxito.");
}

// "Ya hay 2 registros de Anticipos ..." waits while another clerk changes
// an advance of the month; Yes then replaces nothing: the other clerk's
// data stay, nothing of the file goes in, and one box says why.
TEST_F(FrmImportTest, TheReplaceQuestionKeepsWhatAnotherClerkSavedMeanwhile) {
    for (const int32_t id : {juan, ana})
        Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Dia) VALUES (" + Emp() + ", " + Id(id) +
             ", 202405, 'viejo', 1, 1)");
    EnCarpeta("Anticipos202405.txt", {J() + "\tnuevo\t3\t1", A() + "\tnuevo\t4\t1"});
    DbRef otra = OtraSesion();
    struct OtroEnLaPregunta : MsgSink {
        DbRef otra;
        std::string sql;
        std::vector<std::string> cajas;
        bool guardo = false;
        void Beep(int32_t) override {}
        int16_t Show(const std::string& texto, int32_t estilo) override {
            CompruebaCajaSinTransaccion(texto);
            cajas.push_back(texto);
            if (texto.rfind("Ya hay ", 0) != 0) return DefaultAnswer(estilo);
            try {
                guardo = otra->Execute(sql, {}) == 1;
            } catch (const DbException&) {
                guardo = false;
            }
            return vbYes;
        }
    } sink;
    sink.otra = otra;
    sink.sql = "UPDATE Anticipos SET Monto=5 WHERE AnoMes=202405 AND idEmpl=" + Id(ana);
    FrmImport f;
    Mes(f, 2024, 5);
    Ctl<QCheckBox>(f, "Ck_Anticipos")->setChecked(true);
    MsgSink& antes = GetMsgSink();
    SetMsgSink(&sink);
    Pulsa(f, "Bt_Import");
    SetMsgSink(&antes);
    otra->Close();

    EXPECT_TRUE(sink.guardo);
    ASSERT_EQ(sink.cajas.size(), 2u);
    EXPECT_EQ(sink.cajas[0].rfind("Ya hay 2 registros de Anticipos para esta empresa en ", 0), 0u) << sink.cajas[0];
    EXPECT_EQ(sink.cajas[1], MensajeMesCambiado(OpcionesLectura{.tipo = "Anticipos"}, 202405));
    EXPECT_EQ(Cuenta("Anticipos", "AnoMes=202405 AND Descrip='viejo'"), 2);
    EXPECT_EQ(Cuenta("Anticipos", "AnoMes=202405 AND Monto=5"), 1);
    EXPECT_EQ(Cuenta("Anticipos", "Descrip='nuevo'"), 0);
}

// Without the right to enter pay data the choices and the buttons are
// locked; "Cerrar" still works.
TEST_F(FrmImportTest, LockedWithoutTheRight) {
    Payroll().usuario.Privilegios = 0;
    FrmImport f;
    for (const char* n : {"Bt_Import", "Bt_Examinar", "bt_Descrip"})
        EXPECT_FALSE(Ctl<QPushButton>(f, n)->isEnabled()) << n;
    for (const char* n : {"Ck_Sueldos", "Ck_Bonos", "Ck_Salud", "ck_Reloj"})
        EXPECT_FALSE(Ctl<QCheckBox>(f, n)->isEnabled()) << n;
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Close")->isEnabled());
}

// "Examinar..." with two kinds refuses before any dialog.
TEST_F(FrmImportTest, ExaminarWantsOneKind) {
    FrmImport f;
    Ctl<QCheckBox>(f, "Ck_Bonos")->setChecked(true);
    Ctl<QCheckBox>(f, "Ck_Salud")->setChecked(true);
    Pulsa(f, "Bt_Examinar");
    EXPECT_EQ(Sink().Last(), "Debe seleccionar sólo un tipo de dato para el archivo a importar.");
}

// "Detalle" with Salud alone shows its 8 rows under the title "Salud".
TEST_F(FrmImportTest, DetailShowsTheLayout) {
    FrmImport f;
    Ctl<QCheckBox>(f, "Ck_Salud")->setChecked(true);
    std::string titulo;
    std::vector<std::string> filas;
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<FrmFmtImpEnt*>(QApplication::activeModalWidget());
        if (!v) return;
        titulo = v->windowTitle().toStdString();
        auto* g = v->findChild<FlexGrid*>(QStringLiteral("Grid"));
        for (int32_t r = 1; r < g->Rows(); ++r)
            if (!g->TextMatrix(r, 0).empty()) filas.push_back(g->TextMatrix(r, 0));
        v->close();
    });
    Pulsa(f, "bt_Descrip");
    EXPECT_EQ(titulo, "Salud");
    ASSERT_EQ(filas.size(), 8u);
    EXPECT_EQ(filas[1], "Código o nombre isapre*");
    EXPECT_EQ(filas[7], "Nro Contrato");
}

// The copy of the Vacaciones layout: the title line, then one line per
// column of the grid (display rows included), twice the same; the headings
// read as before afterwards.
TEST_F(FrmImportTest, CopyOfTheLayout) {
    std::string clip;
    SetClipboardWriter([&clip](const std::string& t) { clip = t; });
    const FormatoImport& fmt = FormatoDe(TipoImport::Vacaciones);
    FrmFmtImpEnt v(nullptr, fmt.caption, fmt.archivo, fmt.campos);
    auto* g = Ctl<FlexGrid>(v, "Grid");
    const std::string vacias(size_t(g->Rows() - 4), '\t');
    const std::string esperado = "# Vacaciones\r\n# Campo de Información\tRUT*\tDesde*\tHasta*\t" + vacias +
                                 "\r# Formato\tnnnnnnn-v\tdd/mm/aaaa\tdd/mm/aaaa\t" + vacias + "\r";
    Pulsa(v, "Bt_CopyExcel");
    EXPECT_EQ(clip, esperado);
    clip.clear();
    Pulsa(v, "Bt_CopyExcel");
    EXPECT_EQ(clip, esperado);
    SetClipboardWriter(nullptr);
    EXPECT_EQ(g->TextMatrix(0, 0), "Campo de Información");
    EXPECT_EQ(g->TextMatrix(0, 1), "Formato");
    EXPECT_EQ(Ctl<QLabel>(v, "la_FName")->text().toStdString(), "Vacaciones.txt");
}

// The layout viewer explains the selected row's values under the grid.
TEST_F(FrmImportTest, TheLayoutViewerExplainsTheSelectedRow) {
    const FormatoImport& fmt = FormatoDe(TipoImport::Empleados);
    FrmFmtImpEnt v(nullptr, fmt.caption, fmt.archivo, fmt.campos);
    v.show();
    auto* g = Ctl<FlexGrid>(v, "Grid");
    g->SetRow(18);
    g->SetCol(1);
    QTest::qWait(100);
    EXPECT_EQ(Ctl<QLineEdit>(v, "tx_Info")->text().toStdString(),
              "Ext: extranjero cotiza, ExtNoCot: extranjero no cotiza, ExtNoSis: extranjero no cotiza incluyendo SIS, "
              "otros Chilena");
}

}  // namespace
}  // namespace qsr::test
