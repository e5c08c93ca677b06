// The Caja file windows driven as a clerk would: what they open on,
// "Generar" with its confirmation and the working month's contract
// movements, the three Caja Los Andes files and their observations one
// below the other, no savings files for an empty month, the answer No, the
// window of a user without the right to export, the printed list and the
// menu entries.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AppState.h"
#include "common/Env.h"
#include "common/MailLink.h"
#include "filingscajas/CajasPrueba.h"
#include "payroll/Privilegios.h"
#include "print/PdfText.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/PrtPrinter.h"
#include "ui/filings/FrmGenFCaja.h"
#include "ui/filings/RegistroArchivos.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

// Fixture over CajasPrueba that points the global payroll state at the test company and a user
// holding PrivPrevired with a private role, sends the work folder and the clipboard to places the
// test owns, and puts all of it back in TearDown.
class FrmGenFCajaTest : public CajasPrueba {
protected:
    // The base SetUp runs first because ctx.empresa, copied into Payroll() here, comes from it;
    // the windows built by each test read the company, user and month from Payroll().
    void SetUp() override {
        CajasPrueba::SetUp();
        Payroll().empresa = ctx.empresa;
        Payroll().usuario = SesionUsuarioRecord{};
        Payroll().usuario.Privilegios = PrivPrevired;
        Payroll().usuario.RolPrivado = true;
        Payroll().gMesEmpr = MesEmpr{};
        // The previous work folder is kept so TearDown can restore it; otherwise later tests would
        // write under this test's folder.
        trabajo_ = QelEnv.WorkDir;
        SetWorkDir((dir_ / "trabajo").string());
        // Ctrl+C in the grids lands in clip_ instead of the system clipboard, so the copy tests
        // can read it back.
        SetClipboardWriter([this](const std::string& t) { clip_ = t; });
        // Cleared last, so Sink().shown and Last() hold only the messages raised by the test body.
        Sink().Clear();
    }
    // The clipboard writer captures this and the print hooks capture test locals by reference, so
    // both are removed here before the fixture goes away.
    void TearDown() override {
        SetClipboardWriter(nullptr);
        SetPrintDialogHook(nullptr);
        SetWorkDir(trabajo_);
        Payroll().empresa = EmpresaActualRecord{};
        Payroll().usuario = SesionUsuarioRecord{};
        Payroll().gMesEmpr = MesEmpr{};
        CajasPrueba::TearDown();
    }

    // Juan, with a deposit and a collective contribution; Ana, hired on 11
    // March for a fixed term, with a deposit at an institution without its
    // Previred code.
    void MesConAhorros() {
        // Juan's code EMP0123 is what later shows in the observation list as "PÉREZ SOTO, JUAN
        // (EMP0123)".
        InsertaConCodigo(Juan(), "EMP0123");
        // An institution with a NULL Previred code; Ana's deposit goes here and produces her
        // observation.
        Exec("INSERT INTO NombresAPV (APV, CodPrevired) VALUES ('Institución Sin Código', NULL)");
        // Ana is hired on 11 March, inside the working month, so generating registers a type 7
        // movement for her.
        Inserta({.id = 2, .rut = "17171717-5", .apPaterno = "SILVA", .apMaterno = "MORA", .nombres = "ANA", .sexo = 1,
                 .fIngreso = Dia(2024, 3, 11),
                 .resumen = {{"ImponPrev", 500000}, {"DiasTrabLib", 20}, {"ContrIndef", 2}}});
        Apv(1, "005", "", 1, 50000);
        // The institution's id is given by the insert above, so it is looked up by name rather
        // than written as a number.
        Run("INSERT INTO APVEmp (AnoMes, idEmpl, idAPV, TipoAPV, ValorAPV, idEmpresa, FormaPago, ValorAPVPs, "
            "idRegimen) VALUES (202403, 2, ?, 2, 1000, 1, 1, 1000, 2)",
            {DbValue(Id("SELECT idAPV as N FROM NombresAPV WHERE APV='Institución Sin Código'"))});
        // Juan's collective contribution, contract C-778, at the institution with code 005; this
        // is the single line expected in the APVC file.
        Run("INSERT INTO APVCEmp (IdEmpl, IdAPV, AnoMes, TipoAPV, ValorEmpleado, ValorEmpresa, ValorPsEmpleado, "
            "ValorPsEmpresa, IdEmpresa, NumContrato, FormaPago, idRegimen) VALUES (1, ?, 202403, 2, 10000, 20000, "
            "10000, 20000, 1, 'C-778', 1, 2)",
            {DbValue(Id("SELECT idAPV as N FROM NombresAPV WHERE CodPrevired='005'"))});
    }
    // Los Andes month folders are named with an underscore (2024_03), while La Araucana's use a
    // hyphen (2024-03).
    std::string Andes(const std::string& nombre) const {
        return (dir_ / "trabajo" / "CajaLosAndes" / "2024_03" / nombre).string();
    }
    static FlexGrid* Grilla(const QWidget& f) { return Ctl<FlexGrid>(f, "Grid"); }
    // Tests compare this count against 0 or 1 to tell whether generation got past the
    // confirmation.
    int32_t Movimientos7() { return Id("SELECT Count(*) as N FROM MovPersonal WHERE TipoMov = 7"); }

    std::string trabajo_;
    std::string clip_;
};

TEST_F(FrmGenFCajaTest, LosAndesGeneraLosTresArchivos) {
    MesConAhorros();
    FrmGenFCajaAndes f(nullptr);
    EXPECT_EQ(Utf8(f.windowTitle()), "Generar Archivos para Caja Los Andes");
    EXPECT_EQ(CbGetData(Ctl<QComboBox>(f, "cb_Mes"), -1), 3);
    EXPECT_EQ(CbGetData(Ctl<QComboBox>(f, "cb_Ano"), -1), 2024);
    EXPECT_TRUE(Ctl<QCheckBox>(f, "Ch_CCosto")->isChecked());
    EXPECT_TRUE(Ctl<QRadioButton>(f, "Op_RUT")->isChecked());
    EXPECT_EQ(Grilla(f)->TextMatrix(0, 0), "Empleado");
    EXPECT_EQ(Grilla(f)->TextMatrix(0, 1), "Observación");

    // No answer is queued, and the files checked below show that the run goes on past the
    // question.
    Pulsa(f, "bt_Ok");
    ASSERT_FALSE(Sink().shown.empty());
    EXPECT_EQ(Sink().shown.front().text,
              "ATENCIÓN: Sólo se exportarán los empleados cuyas liquidaciones del mes estén generadas y actualizadas."
              "\r\n\r\n¿Desea continuar?");
    // The fixed-term contract of the working month was registered before
    // the file was written: it is Ana's first movement.
    EXPECT_EQ(Movimientos7(), 1);
    const std::vector<std::string> remu = Lineas(Lee(Andes("76123456_Remu_202403.txt")));
    ASSERT_EQ(remu.size(), 2u);
    const std::vector<std::string> ana = Campos(remu[1]);
    // Fields 17 to 19 of Ana's line hold the movement code 7, the start date as dd/mm/yyyy and an
    // empty end date.
    EXPECT_EQ(ana[17], "7");
    EXPECT_EQ(ana[18], "11/03/2024");
    EXPECT_EQ(ana[19], "");
    // The deposit file leaves Ana out; the collective file has Juan's line.
    EXPECT_EQ(Lineas(Lee(Andes("76123456_DepConv_202403.txt"))).size(), 1u);
    EXPECT_EQ(Lineas(Lee(Andes("76123456_APVC_202403.txt"))).size(), 1u);
    // rfind with position 0 is a prefix test. The last message is the collective file's, so that
    // file is reported after the other two.
    EXPECT_EQ(Sink().Last().rfind("El archivo de Ahorro Previsional Voluntario Colectivo para Caja Los Andes ha "
                                  "sido generado",
                                  0),
              0u)
        << Sink().Last();
    // The deposit file's observation is the first row of the list.
    EXPECT_EQ(Grilla(f)->TextMatrix(1, 0), "SILVA MORA, ANA");
    EXPECT_EQ(Grilla(f)->TextMatrix(1, 1), "Falta ingresar el código Previred de una institución de APV.");
    // The empty second row shows that the list has exactly one observation.
    EXPECT_EQ(Grilla(f)->TextMatrix(2, 0), "");

    // Ctrl+C copies the list with its month.
    QTest::keyClick(Grilla(f), Qt::Key_C, Qt::ControlModifier);
    // Lets any queued event handling finish before clip_ is read.
    QApplication::processEvents();
    EXPECT_EQ(clip_.rfind("Observaciones al Generar Archivos para Caja Los Andes\r\nMes:\tMarzo 2024\r\n", 0), 0u)
        << clip_;
    EXPECT_NE(clip_.find("SILVA MORA, ANA\tFalta ingresar"), std::string::npos);
}

TEST_F(FrmGenFCajaTest, ObservacionesDeVariosArchivosSinHuecos) {
    MesConAhorros();
    // Juan's Isapre has no contract number: the remuneration file lists him.
    const int32_t banmedica = Id("SELECT idIsapre as N FROM Isapres WHERE CodPrevired='01'");
    Run("UPDATE IsapreEmp SET idIsapre = ?, NumContrato = NULL WHERE idEmpl = 1", {DbValue(banmedica)});
    FrmGenFCajaAndes f(nullptr);
    Pulsa(f, "bt_Ok");
    // The remuneration file's observation comes first, then the deposit file's, in consecutive
    // rows with no blank row between them.
    EXPECT_EQ(Grilla(f)->TextMatrix(1, 0), "PÉREZ SOTO, JUAN (EMP0123)");
    EXPECT_EQ(Grilla(f)->TextMatrix(1, 1), "Falta ingresar el N° de contrato de Isapre.");
    EXPECT_EQ(Grilla(f)->TextMatrix(2, 0), "SILVA MORA, ANA");
    // A second run starts the list again.
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Grilla(f)->TextMatrix(1, 0), "PÉREZ SOTO, JUAN (EMP0123)");
    EXPECT_EQ(Grilla(f)->TextMatrix(2, 0), "SILVA MORA, ANA");
    // An empty row 3 shows that the second run replaced the first run's rows instead of appending
    // to them.
    EXPECT_EQ(Grilla(f)->TextMatrix(3, 0), "");
}

TEST_F(FrmGenFCajaTest, NoALaConfirmacionNoEscribeNiRegistra) {
    MesConAhorros();
    FrmGenFCajaAndes f(nullptr);
    // The queued vbNo answers the confirmation box.
    Sink().answers = {vbNo};
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Movimientos7(), 0);
    // Even the folder is missing, so refusing happens before any directory is created.
    EXPECT_FALSE(fs::exists(dir_ / "trabajo" / "CajaLosAndes"));
    FrmGenFCajaAraucana a(nullptr);
    Sink().answers = {vbNo};
    Pulsa(a, "bt_Ok");
    EXPECT_EQ(Movimientos7(), 0);
    EXPECT_FALSE(fs::exists(dir_ / "trabajo" / "CajaLaAraucana"));
}

// MesConAhorros is not called here, so the month has no data.
TEST_F(FrmGenFCajaTest, MesVacioNoEscribeLosArchivosDeAhorro) {
    FrmGenFCajaAndes f(nullptr);
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Sink().Last(), "No hay información para generar el archivo.");
    EXPECT_FALSE(fs::exists(Andes("76123456_Remu_202403.txt")));
    EXPECT_FALSE(fs::exists(Andes("76123456_DepConv_202403.txt")));
    EXPECT_FALSE(fs::exists(Andes("76123456_APVC_202403.txt")));
}

TEST_F(FrmGenFCajaTest, SinPrivilegioSoloEligeElMesYCierra) {
    MesConAhorros();
    // Lowered after the data is inserted and before either window is constructed.
    Payroll().usuario.Privilegios = PrivVerRemu;
    FrmGenFCajaAndes andes(nullptr);
    FrmGenFCajaAraucana araucana(nullptr);
    for (QWidget* f : {static_cast<QWidget*>(&andes), static_cast<QWidget*>(&araucana)}) {
        for (const char* b : {"bt_Ok", "bt_Prt", "Bt_Folder"})
            EXPECT_FALSE(Ctl<QPushButton>(*f, b)->isEnabled()) << b;
        EXPECT_TRUE(Ctl<QPushButton>(*f, "bt_Cancel")->isEnabled());
        EXPECT_FALSE(Ctl<QCheckBox>(*f, "Ch_CCosto")->isEnabled());
        EXPECT_FALSE(Ctl<QRadioButton>(*f, "Op_RUT")->isEnabled());
        EXPECT_FALSE(Ctl<QRadioButton>(*f, "Op_RSocial")->isEnabled());
        EXPECT_FALSE(IsLocked(Ctl<QComboBox>(*f, "cb_Mes")));
        EXPECT_FALSE(IsLocked(Ctl<QComboBox>(*f, "cb_Ano")));
        // Pressing the disabled button must not generate anything. The movement count and the
        // missing folders below confirm this for both windows.
        Pulsa(*f, "bt_Ok");
    }
    EXPECT_EQ(Movimientos7(), 0);
    EXPECT_FALSE(fs::exists(dir_ / "trabajo" / "CajaLosAndes"));
    EXPECT_FALSE(fs::exists(dir_ / "trabajo" / "CajaLaAraucana"));
}

TEST_F(FrmGenFCajaTest, LaAraucanaGeneraSuArchivoEImprimeLaLista) {
    MesConAhorros();
    const std::string pdf = (dir_ / "observaciones.pdf").string();
    int dialogos = 0;
    // Counts how many times the print dialog is asked for, sends the printout to a PDF at pdf, and
    // accepts the dialog.
    SetPrintDialogHook([&](QPrinter& p, bool) {
        ++dialogos;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf));
        return int(QDialog::Accepted);
    });
    FrmGenFCajaAraucana f(nullptr);
    EXPECT_EQ(Utf8(f.windowTitle()), "Generar Archivos para Caja La Araucana");
    // Nothing to print before a run: not even the printer is asked for.
    Pulsa(f, "bt_Prt");
    EXPECT_EQ(dialogos, 0);
    // With the company-name option the file is named after the company, as ruta below shows.
    Ctl<QRadioButton>(f, "Op_RSocial")->setChecked(true);
    Pulsa(f, "bt_Ok");
    const std::string ruta =
        (dir_ / "trabajo" / "CajaLaAraucana" / "2024-03" / "Comercial Ñandú Ltda.-Remu-202403.R01").string();
    ASSERT_TRUE(fs::exists(ruta)) << Sink().Last();
    EXPECT_EQ(Sink().Last(), "El archivo de Remuneraciones para Caja La Araucana ha sido generado en la siguiente "
                             "ruta: \r\n\r\n" + ruta);
    EXPECT_EQ(Lineas(Lee(ruta)).size(), 1u);
    EXPECT_EQ(Grilla(f)->TextMatrix(1, 0), "SILVA MORA, ANA");
    // La Araucana also registers Ana's fixed-term movement before writing.
    EXPECT_EQ(Movimientos7(), 1);

    Sink().Clear();
    // A Yes is queued for the question the print command asks before printing.
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Prt");
    EXPECT_EQ(dialogos, 1);
    // The PDF's text is searched for the title, Ana's name and her observation.
    const std::string texto = PdfText(pdf);
    EXPECT_NE(texto.find("Generar Archivos para Caja La Araucana"), std::string::npos) << texto;
    EXPECT_NE(texto.find("SILVA MORA, ANA"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Falta ingresar el código Previred de una institución de APV."), std::string::npos)
        << texto;
}

TEST_F(FrmGenFCajaTest, AbrirCarpeta) {
    // A stand-in for xdg-open that writes down what it was asked to open.
    const fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    const fs::path anotado = dir_ / "abierto.txt";
    // printf '%s' writes the first argument with no trailing newline, so the file holds exactly
    // the requested path.
    WriteFileBytes(bin / "xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + anotado.string() + "'\n");
    // owner_all makes the script executable.
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The bin folder is put first in PATH so this script is found ahead of any other xdg-open.
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    // Caja Los Andes: the folder of the month folders, before any file.
    FrmGenFCajaAndes andes(nullptr);
    Pulsa(andes, "Bt_Folder");
    // Read right away, because the second press overwrites the same file.
    const std::string losAndes = ReadFileBytes(anotado);
    // Caja La Araucana: the chosen month's folder (December: -12).
    FrmGenFCajaAraucana araucana(nullptr);
    CbSelData(Ctl<QComboBox>(araucana, "cb_Mes"), 12);
    Pulsa(araucana, "Bt_Folder");
    // PATH is restored right after the last press, before any check runs.
    setenv("PATH", path.c_str(), 1);
    // The Los Andes path ends with "/", while the La Araucana path does not.
    EXPECT_EQ(losAndes, (dir_ / "trabajo" / "CajaLosAndes").string() + "/");
    EXPECT_EQ(ReadFileBytes(anotado), (dir_ / "trabajo" / "CajaLaAraucana" / "2024-12").string());
}

TEST_F(FrmGenFCajaTest, LosMenusAbrenLasVentanas) {
    // Registers the file windows so that HayVentana can find them by name.
    RegistraVentanasArchivos();
    EXPECT_TRUE(HayVentana("FrmGenFCajaAndes"));
    EXPECT_TRUE(HayVentana("FrmGenFCajaAraucana"));
}

}  // namespace
}  // namespace qsr::test
