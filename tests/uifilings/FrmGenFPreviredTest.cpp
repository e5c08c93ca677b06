// The contribution-file window driven as a clerk would: what it opens on for
// Previred and for the directorate, "Generar" for the month's file and for
// the differences file with the observations listed, the viewer's count of
// workers, the copy keys, the report of repeated codes on activation and the
// window of a user without the right to export.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/Env.h"
#include "app/AppState.h"
#include "common/MailLink.h"
#include "filings/EmpresaPrevired.h"
#include "payroll/Privilegios.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/PrtPrinter.h"
#include "print/PdfText.h"
#include "ui/filings/FrmGenFPrevired.h"
#include "ui/filings/FrmListaCajas.h"
#include "ui/filings/FrmPreviredView.h"
#include "ui/filings/RegistroArchivos.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

class FrmGenFPreviredTest : public EmpresaPrevired {
protected:
    void SetUp() override {
        EmpresaPrevired::SetUp();
        Payroll().empresa = ctx.empresa;
        Payroll().usuario = SesionUsuarioRecord{};
        Payroll().usuario.Privilegios = PrivPrevired;
        Payroll().gMesEmpr = MesEmpr{};
        trabajo_ = QelEnv.WorkDir;
        SetWorkDir((dir_ / "trabajo").string());
        SetClipboardWriter([this](const std::string& t) { clip_ = t; });

        // A worker written to the file, and one left out for his Isapre.
        Exec("INSERT INTO Isapres (Isapre, CodPrevired) VALUES ('Isapre Sin Código', NULL)");
        Inserta({.id = 1, .rut = "11111111-1", .apPaterno = "PÉREZ", .apMaterno = "SOTO", .nombres = "JUAN",
                 .fNacim = Dia(1984, 5, 10),
                 .resumen = {{"ImponPrev", 600000}, {"AFP", 63480}, {"Isapre", 42000}, {"CCAF", 3600},
                             {"SegAcc", 5580}, {"DiasTrab", 30}, {"DiasTrabLib", 30}, {"TotalHaberes", 600000}}});
        Inserta({.id = 2, .rut = "17171717-5", .apPaterno = "SILVA", .apMaterno = "MORA", .nombres = "ANA", .sexo = 1,
                 .fNacim = Dia(1988, 3, 3),
                 .idIsapre = Id("SELECT idIsapre as N FROM Isapres WHERE Isapre='Isapre Sin Código'"), .planUF = 3,
                 .resumen = {{"ImponPrev", 700000}, {"AFP", 74060}, {"Isapre", 70000}, {"DiasTrab", 30},
                             {"DiasTrabLib", 30}, {"TotalHaberes", 700000}}});
        Sink().Clear();
    }
    void TearDown() override {
        SetClipboardWriter(nullptr);
        SetPrintDialogHook(nullptr);
        SetWorkDir(trabajo_);
        Payroll().empresa = EmpresaActualRecord{};
        Payroll().usuario = SesionUsuarioRecord{};
        Payroll().gMesEmpr = MesEmpr{};
        EmpresaPrevired::TearDown();
    }

    std::string Carpeta(const char* receptor) const {
        return (dir_ / "trabajo" / receptor / "2024-03").string();
    }
    static FlexGrid* Grilla(const QWidget& f) { return Ctl<FlexGrid>(f, "Grid"); }
    static std::string Texto(const QWidget& f, const char* caja) { return Utf8(Ctl<QLineEdit>(f, caja)->text()); }
    static void Activa(QWidget& f) {
        QEvent e(QEvent::WindowActivate);
        QApplication::sendEvent(&f, &e);
    }

    std::string trabajo_;
    std::string clip_;
};

TEST_F(FrmGenFPreviredTest, GeneraElArchivoDelMesYLoMuestra) {
    FrmGenFPrevired f(nullptr, ReceptorArchivo::Previred);
    EXPECT_EQ(Utf8(f.windowTitle()), "Generar Archivo para Previred");
    EXPECT_EQ(CbGetData(Ctl<QComboBox>(f, "cb_Mes"), -1), 3);
    EXPECT_EQ(CbGetData(Ctl<QComboBox>(f, "cb_Ano"), -1), 2024);
    EXPECT_EQ(CbGetData(Ctl<QComboBox>(f, "Cb_CCosto"), 0), -1);
    EXPECT_TRUE(Ctl<QCheckBox>(f, "Ch_CCosto")->isChecked());
    EXPECT_TRUE(Ctl<QRadioButton>(f, "Op_RUT")->isChecked());
    EXPECT_TRUE(Ctl<QRadioButton>(f, "op_Tipo_0")->isChecked());
    EXPECT_TRUE(Ctl<QRadioButton>(f, "op_Tipo_1")->isVisibleTo(&f));
    EXPECT_TRUE(Ctl<QWidget>(f, "Pc_Previred")->isVisibleTo(&f));
    EXPECT_FALSE(Ctl<QWidget>(f, "Pc_DirTrabajo")->isVisibleTo(&f));
    const QString nota = Ctl<QPlainTextEdit>(f, "Tx_InfoPrevired")->toPlainText();
    EXPECT_TRUE(nota.contains(QStringLiteral("El Tipo de Nómina debe ser \"Remuneraciones\".")));
    EXPECT_EQ(Grilla(f)->TextMatrix(0, 0), "Trabajador");
    EXPECT_EQ(Grilla(f)->TextMatrix(0, 1), "Observación");

    // The file by the company's name: its "." stays.
    Ctl<QRadioButton>(f, "Op_RSocial")->setChecked(true);
    Pulsa(f, "bt_Ok");
    const std::string ruta = Carpeta("Previred") + "/Comercial Ñandú Ltda._202403.txt";
    ASSERT_TRUE(fs::exists(ruta)) << Sink().Last();
    EXPECT_EQ(Sink().shown.front().text,
              "Sólo se exportarán los empleados cuyas liquidaciones del mes estén generadas y actualizadas.\r\n\r\n"
              "¿Desea continuar?");
    EXPECT_EQ(Sink().Last(), "El archivo para Previred ha sido generado en la siguiente ruta: \r\n\r\n" + ruta);
    EXPECT_EQ(Texto(f, "tx_Info"), "Archivo: " + ruta);
    // The worker left out is listed with the reason.
    EXPECT_EQ(Grilla(f)->TextMatrix(1, 0), "Silva Mora, Ana");
    EXPECT_EQ(Grilla(f)->TextMatrix(1, 1), "Falta ingresar el código Previred de una Isapre (Isapre Sin Código).");
    EXPECT_EQ(Grilla(f)->TextMatrix(2, 0), "");

    // The selected remark is shown whole; Ctrl+C copies the list.
    Grilla(f)->Select(1, 1, 1, 1);
    EXPECT_EQ(Texto(f, "tx_Info"), "Falta ingresar el código Previred de una Isapre (Isapre Sin Código).");
    QTest::keyClick(Grilla(f), Qt::Key_C, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(clip_.rfind("Observaciones al Generar Archivo para Previred\r\nMes:\tMarzo 2024\r\n", 0), 0u) << clip_;
    EXPECT_NE(clip_.find("Silva Mora, Ana\tFalta ingresar"), std::string::npos);

    // "Ver archivo..." opens the viewer on that file, which counts one worker.
    std::string trabajadores;
    QTimer::singleShot(0, [&] {
        if (auto* v = qobject_cast<FrmPreviredView*>(QApplication::activeModalWidget())) {
            trabajadores = Texto(*v, "tx_nTrab");
            v->close();
        }
    });
    Pulsa(f, "Bt_ViewFile");
    EXPECT_EQ(trabajadores, "1");

    // With the RUT option, the file of that name was never made.
    Ctl<QRadioButton>(f, "Op_RUT")->setChecked(true);
    Sink().Clear();
    Pulsa(f, "Bt_ViewFile");
    EXPECT_EQ(Sink().Last(), "El archivo no ha sido generado.");
}

TEST_F(FrmGenFPreviredTest, ImprimeLasObservaciones) {
    const std::string pdf = (dir_ / "observaciones.pdf").string();
    int dialogos = 0;
    SetPrintDialogHook([&](QPrinter& p, bool) {
        ++dialogos;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf));
        return int(QDialog::Accepted);
    });
    FrmGenFPrevired f(nullptr, ReceptorArchivo::Previred);
    // Nothing to print before a run: not even the printer is asked for.
    Pulsa(f, "bt_Prt");
    EXPECT_EQ(dialogos, 0);
    Pulsa(f, "bt_Ok");
    // The list, at its screen widths, is wider than an A4 page: go on.
    Sink().Clear();
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Prt");
    EXPECT_EQ(dialogos, 1);
    const std::string texto = PdfText(pdf);
    EXPECT_NE(texto.find("Generar Archivo para Previred"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Silva Mora, Ana"), std::string::npos) << texto;
}

TEST_F(FrmGenFPreviredTest, DiferenciasDeReliquidaciones) {
    Exec("INSERT INTO Reliquidacion (IdEmpl, IdEmpresa, AnoMes, FijoMes, AnoMesInicio, AnoMesTermino, DifAFP, "
         "DifIsapre, DifSegCesEmpr, DifSegCesEmpl, DifSegAcc, DifSISEmpr, DifCCAF) VALUES (1, 1, 202403, 1, 202401, "
         "202402, 10580, 7000, 0, 0, 930, NULL, NULL)");
    FrmGenFPrevired f(nullptr, ReceptorArchivo::Previred);
    Pulsa(f, "op_Tipo_1");
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last().rfind("Esta opción está recién implementada", 0), 0u);
    EXPECT_TRUE(Ctl<QPlainTextEdit>(f, "Tx_InfoPrevired")
                    ->toPlainText()
                    .contains(QStringLiteral("El Tipo de Nómina debe ser \"Gratificaciones\".")));
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    const std::string ruta = Carpeta("Previred") + "/76123456_Gratif_202403.txt";
    ASSERT_TRUE(fs::exists(ruta)) << Sink().Last();
    // No question before the differences file.
    EXPECT_EQ(Sink().shown.front().text.find("Sólo se exportarán"), std::string::npos);
    EXPECT_EQ(Texto(f, "tx_Info"), "Archivo: " + ruta);
    FrmPreviredView v(nullptr, ruta, ReceptorArchivo::Previred);
    EXPECT_EQ(Texto(v, "tx_nTrab"), "1");
    EXPECT_EQ(Grilla(v)->TextMatrix(1, 8), "02");
}

TEST_F(FrmGenFPreviredTest, DireccionDelTrabajoYElVisor) {
    FrmGenFPrevired f(nullptr, ReceptorArchivo::DTrabajo);
    EXPECT_EQ(Utf8(f.windowTitle()), "Generar Archivo para la Dirección del Trabajo");
    EXPECT_FALSE(Ctl<QRadioButton>(f, "op_Tipo_0")->isVisibleTo(&f));
    EXPECT_FALSE(Ctl<QRadioButton>(f, "op_Tipo_1")->isVisibleTo(&f));
    EXPECT_TRUE(Ctl<QWidget>(f, "Tx_InfoDT")->isVisibleTo(&f));
    EXPECT_FALSE(Ctl<QWidget>(f, "Tx_InfoPrevired")->isVisibleTo(&f));
    Pulsa(f, "bt_Ok");
    const std::string ruta = Carpeta("DTrabajo") + "/76123456_202403.csv";
    ASSERT_TRUE(fs::exists(ruta)) << Sink().Last();

    // The viewer shows the 106th field, the total earnings, and explains a
    // selected cell.
    FrmPreviredView v(nullptr, ruta, ReceptorArchivo::DTrabajo);
    EXPECT_EQ(Utf8(v.windowTitle()), "Visor archivo para la Dirección del Trabajo");
    EXPECT_EQ(Texto(v, "tx_FName"), ruta);
    EXPECT_EQ(Texto(v, "tx_nTrab"), "1");
    FlexGrid* g = Grilla(v);
    ASSERT_EQ(g->Cols(), 107);
    EXPECT_EQ(g->TextMatrix(0, 14), "14: T. Línea");
    EXPECT_EQ(g->TextMatrix(0, 106), "106: Tot Haberes");
    EXPECT_TRUE(g->CellFormat(0, 26).bold);
    EXPECT_FALSE(g->CellFormat(0, 27).bold);
    EXPECT_EQ(g->TextMatrix(1, 0), "1");
    EXPECT_EQ(g->TextMatrix(1, 106), "600000");
    g->Select(1, 1, 1, 1);
    EXPECT_EQ(Texto(v, "tx_Info"), "1: Rut del Trabajador (antes del guión) - [11111111]");

    // The same file as Previred's shows 105 fields; "Copiar" takes the
    // caption and the path as title.
    FrmPreviredView p(nullptr, ruta, ReceptorArchivo::Previred);
    EXPECT_EQ(Grilla(p)->Cols(), 106);
    Pulsa(p, "Bt_Copy");
    EXPECT_EQ(clip_.rfind("Visor archivo para Previred\r\n" + ruta + "\r\n", 0), 0u) << clip_.substr(0, 200);
}

// The older generator, run on the window's controls as a test does (no
// command of the window runs it): the grid gets the worker left out and the
// blank rows, tx_Info the path, the clerk the usual messages.
TEST_F(FrmGenFPreviredTest, GeneradorAnteriorLlenaLaGrillaYLaRuta) {
    FrmGenFPrevired f(nullptr, ReceptorArchivo::Previred);
    Grilla(f)->SetRows(3);
    Grilla(f)->SetTextMatrix(1, 0, "Anterior");
    Sink().Clear();
    const ResultadoArchivo r = f.GenFileSueldos_old();
    ASSERT_TRUE(r.ok) << Sink().Last();
    const std::string ruta = Carpeta("Previred") + "/76123456_202403.txt";
    EXPECT_EQ(r.ruta, ruta);
    EXPECT_EQ(r.trabajadores, 2);
    EXPECT_EQ(r.noAgregados, 1);
    EXPECT_EQ(r.lineas, 1);
    EXPECT_EQ(ReadFileBytes(ruta).rfind("11111111;1;P\xC9REZ;SOTO;JUAN;M;0;01;032024;032024;AFP;0;30;00;0;", 0), 0u);
    EXPECT_EQ(Grilla(f)->TextMatrix(1, 0), "Silva Mora, Ana");
    EXPECT_EQ(Grilla(f)->TextMatrix(1, 1), "Falta ingresar el código Previred de una Isapre.");
    EXPECT_EQ(Grilla(f)->TextMatrix(2, 0), "");
    EXPECT_GT(Grilla(f)->Rows(), 2);
    EXPECT_EQ(Texto(f, "tx_Info"), "Archivo: " + ruta);
    ASSERT_EQ(Sink().shown.size(), 3u);
    EXPECT_EQ(Sink().shown[1].text, "No se agregaron 1 registros, revise las observaciones.");
    EXPECT_EQ(Sink().shown[2].text, "El archivo para Previred ha sido generado en la siguiente ruta: \r\n\r\n" + ruta);

    // For the directorate: the .csv with the total earnings; without
    // "Incluir Centros de Costo" no notice about them.
    FrmGenFPrevired d(nullptr, ReceptorArchivo::DTrabajo);
    Ctl<QCheckBox>(d, "Ch_CCosto")->setChecked(false);
    Sink().Clear();
    const ResultadoArchivo rd = d.GenFileSueldos_old();
    ASSERT_TRUE(rd.ok) << Sink().Last();
    const std::string csv = ReadFileBytes(Carpeta("DTrabajo") + "/76123456_202403.csv");
    EXPECT_EQ(csv.substr(csv.size() - 13), ";0; ;600000\r\n") << csv;
    EXPECT_EQ(Sink().shown.size(), 2u);
    EXPECT_EQ(Texto(d, "tx_Info"), "Archivo: " + Carpeta("DTrabajo") + "/76123456_202403.csv");

    // A month without stored payslips leaves tx_Info as it was.
    Exec("DELETE FROM Resumen");
    Sink().Clear();
    const ResultadoArchivo v = d.GenFileSueldos_old();
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(ReadFileBytes(Carpeta("DTrabajo") + "/76123456_202403.csv"), csv);  // the earlier file stays
    EXPECT_EQ(v.trabajadores, 0);
    EXPECT_EQ(Sink().Last(), "No hay información para generar el archivo.\r\nDebe emitir las liquidaciones de sueldo.");
    EXPECT_EQ(Texto(d, "tx_Info"), "Archivo: " + Carpeta("DTrabajo") + "/76123456_202403.csv");
}

TEST_F(FrmGenFPreviredTest, CodigosRepetidosAlActivarse) {
    FrmGenFPrevired f(nullptr, ReceptorArchivo::Previred);
    Activa(f);
    EXPECT_TRUE(Sink().shown.empty());
    Exec("DROP INDEX Isapres__idx_Cod");
    Exec("INSERT INTO Isapres (Isapre, CodPrevired) VALUES ('Otra Banmédica', '01')");
    // Each activation (the viewer closing too) reports them again.
    for (int i = 1; i <= 2; ++i) {
        Activa(f);
        ASSERT_EQ(Sink().shown.size(), static_cast<size_t>(i));
        EXPECT_EQ(Sink().Last(),
                  "Hay códigos de Previred duplicados.\r\nIsapres:  código 01,  2 veces.\r\n\r\nEsto puede provocar un "
                  "problema al generar el archivo para Previred. Puede corregirlo en el menú Mantención.");
    }
}

TEST_F(FrmGenFPreviredTest, SinPrivilegioSoloEligeElMesYCierra) {
    Payroll().usuario.Privilegios = PrivVerRemu;
    FrmGenFPrevired f(nullptr, ReceptorArchivo::Previred);
    for (const char* b : {"bt_Ok", "bt_Prt", "Bt_Folder", "Bt_ViewFile"})
        EXPECT_FALSE(Ctl<QPushButton>(f, b)->isEnabled()) << b;
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Cancel")->isEnabled());
    EXPECT_FALSE(IsLocked(Ctl<QComboBox>(f, "cb_Mes")));
    EXPECT_FALSE(IsLocked(Ctl<QComboBox>(f, "cb_Ano")));
    EXPECT_TRUE(IsLocked(Ctl<QComboBox>(f, "Cb_CCosto")));
    EXPECT_FALSE(Ctl<QRadioButton>(f, "op_Tipo_1")->isEnabled());
    Pulsa(f, "bt_Ok");
    EXPECT_FALSE(fs::exists(Carpeta("Previred")));
}

TEST_F(FrmGenFPreviredTest, LosMenusAbrenLaVentana) {
    RegistraVentanasArchivos();
    for (const char* destino : {"FrmGenFPrevired.FGenFile:PREVIRED", "FrmGenFPrevired.FGenFile:DT", "FrmListaCajas",
                                "FrmPreviredView.View"})
        EXPECT_TRUE(HayVentana(destino)) << destino;
    // The start-up hook of the Caja Los Andes titles is set.
    EXPECT_TRUE(static_cast<bool>(IniciosArchivos({}).sistema.InitAndesTitulos));
}

}  // namespace
}  // namespace qsr::test
