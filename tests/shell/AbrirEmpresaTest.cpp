// The company commands of the main window: opening a company with its
// recent list, the month close from the menu and the export, in both
// layouts.
#include <QAction>
#include <QDialog>
#include <QPrinter>
#include <QLabel>
#include <filesystem>

#include "app/EmpresaRecientes.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Ini.h"
#include "payroll/EmpresaFixture.h"
#include "payroll/RelevoEmpresa.h"
#include "ui/CtlProps.h"
#include "ui/PrtPrinter.h"
#include "ui/shell/AbrirEmpresa.h"
#include "ui/shell/FrmExport.h"
#include "ui/shell/FrmMain.h"
#include "users/Usuarios.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

class MainEmpresaTest : public EmpresaLayoutTest {
protected:
    void SetUp() override {
        EmpresaLayoutTest::SetUp();
        SetClockForTests(DaysFromCivil(2024, 3, 15) + 0.4);
        SesionUsuarioRecord s;
        s.idUsuario = 1;
        s.Nombre = "gerentex";
        s.Privilegios = kPrivSuperusuario;
        SetSesionUsuario(s);
        LastOpenList().Limpia();
    }
    void TearDown() override {
        SetExportSaveHook(nullptr);
        EmpresaLayoutTest::TearDown();
    }
    // Opens the company as "Abrir..." does once it is chosen.
    void AbreDesdeMenu(FrmMain& main, int32_t id) {
        if (EmprSeparadas) {
            main.CierraEmpresa();
            ASSERT_TRUE(OpenEmpDb(id, false));
        }
        main.AbrirEmpresa(id);
        main.GrabaLastOpen(2);
    }
};

TEST_P(MainEmpresaTest, AbrirCerrarMesYListaReciente) {
    Abre(GetParam());
    const int32_t a = Nueva(76123456, "Comercial Andes", 202403);
    VuelveComun();
    const int32_t b = Nueva(5126663, "Servicios Beta", 202401);
    // An old open month of b, closed when it is opened.
    Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (" + std::to_string(b) + ", 202212, 0)");
    VuelveComun();

    FrmMain main;
    main.Load();
    EXPECT_EQ(EmpresaActual.idEmpresa, 0);  // two companies: none opened at start
    Sink().Clear();
    AbreDesdeMenu(main, b);
    ASSERT_EQ(EmpresaActual.idEmpresa, b);
    EXPECT_EQ(EmpresaActual.AnoMes, 202401);
    EXPECT_EQ(main.lb_AnoMes->text(), "Enero 2024");
    EXPECT_EQ(Num("SELECT Cierre as N FROM AnoMesEmpr WHERE AnoMes=202212"), 1);
    // Two months back: the reminder to close the month.
    EXPECT_NE(Sink().Last().find("es muy antiguo"), std::string::npos) << Sink().Last();
    EXPECT_EQ(Payroll().empresa.idEmpresa, b);
    EXPECT_EQ(Payroll().gMesEmpr.AnoMes, 202401);

    AbreDesdeMenu(main, a);
    EXPECT_EQ(main.Accion("ME_LastOpen", 0)->text(), "&1  Comercial Andes");
    EXPECT_EQ(ReadIni(IniFile, "LastOpen", "1", ""), std::to_string(b) + "|Servicios Beta");

    // Month close from the menu.
    Sink().Clear();
    Sink().answers = {vbYes};
    main.Comando("MP_CierreMes");
    EXPECT_EQ(EmpresaActual.AnoMes, 202404);
    EXPECT_EQ(main.lb_AnoMes->text(), "Abril 2024");
    EXPECT_EQ(Num("SELECT Count(*) as N FROM AnoMesEmpr WHERE AnoMes=202404 AND idEmpresa=" + std::to_string(a)), 1);

    // The export of the open company to the file chosen.
    const std::string zip = (dir_ / "export.zip").string();
    std::string propuesta;
    SetExportSaveHook([&](const std::string& p) {
        propuesta = p;
        return zip;
    });
    Sink().answers = {vbNo};
    main.Comando("MH_Export");
    EXPECT_TRUE(fs::exists(zip));
    const std::string esperado =
        GetParam() == DbLayout::Separate ? "76123456_" + std::to_string(a) + "_240315.zip" : "QsRemu_240315.zip";
    EXPECT_EQ(fs::path(propuesta).filename().string(), esperado);
    // A cancelled Save box writes nothing and says nothing.
    fs::remove(zip);
    SetExportSaveHook([](const std::string&) { return std::string(); });
    Sink().Clear();
    main.Comando("MH_Export");
    EXPECT_FALSE(fs::exists(zip));
    EXPECT_TRUE(Sink().shown.empty());

    // A recent item of a company deleted meanwhile.
    main.CierraEmpresa();
    Exec("DELETE FROM Empresas WHERE idEmpresa=" + std::to_string(b));
    Sink().Clear();
    ME_LastOpen_Click(main, 1);
    EXPECT_EQ(Sink().Last(), GetParam() == DbLayout::Separate
                                 ? "No se encontró la empresa 'Servicios Beta', pudo haber sido eliminada"
                                 : "No se encontró información para la empresa seleccionada.");
    EXPECT_EQ(EmpresaActual.idEmpresa, 0);
    EXPECT_FALSE(LastOpenList().Llena(1));
    EXPECT_EQ(ReadIni(IniFile, "LastOpen", "1", "?"), "");
}

TEST_P(MainEmpresaTest, LaUnicaEmpresaSeAbreAlInicio) {
    Abre(GetParam());
    const int32_t a = Nueva(76123456, "Unica", 202403);
    VuelveComun();
    WriteIni(IniFile, "LastOpen", "0", std::to_string(a) + "|Nombre Viejo");
    WriteIni(IniFile, "LastOpen", "1", std::string("999|Borrada"));
    FrmMain main;
    main.Load();
    EXPECT_EQ(EmpresaActual.idEmpresa, a);
    EXPECT_EQ(main.Accion("ME_LastOpen", 0)->text(), "&1  Unica");
    EXPECT_EQ(ReadIni(IniFile, "LastOpen", "1", "?"), "");
    if (GetParam() == DbLayout::Separate) {
        EXPECT_NE(DbSession.Db->Name().find("76123456_" + std::to_string(a)), std::string::npos);
    }
}

// The main window's header and caption show the company's name as it was
// typed; only a name typed in capitals is put in proper case.
TEST_P(MainEmpresaTest, ElEncabezadoMuestraElNombreComoSeGuardo) {
    Abre(GetParam());
    const int32_t a = Nueva(76123456, "Comercial Los Andes SpA", 202403);
    VuelveComun();
    const int32_t b = Nueva(5126663, "SERVICIOS BETA LTDA", 202401);
    VuelveComun();
    FrmMain main;
    main.Load();
    AbreDesdeMenu(main, a);
    EXPECT_EQ(main.Lb_Empresa->text(), QStringLiteral("Comercial Los Andes SpA"));
    EXPECT_EQ(main.windowTitle(), QStringLiteral("QsRemu - Comercial Los Andes SpA"));
    AbreDesdeMenu(main, b);
    EXPECT_EQ(main.Lb_Empresa->text(), QStringLiteral("Servicios Beta Ltda"));
    EXPECT_EQ(main.windowTitle(), QStringLiteral("QsRemu - Servicios Beta Ltda"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, MainEmpresaTest, ::testing::Values(DbLayout::Combined, DbLayout::Separate),
                         NombreLayout);

// On the server, a month close from the menu whose COMMIT never got its
// answer, with the server out of reach afterwards (the relay gone while the
// notice is up): the main window lets the company go, as its month cannot
// be known, and shows none; opened again, it is on the month the server
// holds.
class MainCierreInciertoTest : public EmpresaTest {};

TEST_F(MainCierreInciertoTest, OnServerSinPoderPreguntarLaVentanaDejaLaEmpresa) {
    if (!OnServer()) GTEST_SKIP() << "a commit whose answer never came is a server's";
    SesionUsuarioRecord u;
    u.idUsuario = 1;
    u.Nombre = "gerentex";
    u.Privilegios = kPrivSuperusuario;
    SetSesionUsuario(u);
    LastOpenList().Limpia();
    Abre(DbLayout::Combined);
    const int32_t a = Nueva(76123456, "Comercial Andes", 202403);
    Nueva(5126663, "Servicios Beta", 202401);
    FrmMain main;
    main.Load();
    {
        SesionPorRelevo sesion(server_->Connect());
        main.AbrirEmpresa(a);
        ASSERT_EQ(EmpresaActual.idEmpresa, a);
        CajasDeLaCorrida cajas;
        cajas.answers = {vbYes};
        cajas.alMostrar = [&](const std::string& texto) {
            if (texto.find(kNoSeSabeSiQuedoGrabado) != std::string::npos) sesion.Quita();
        };
        sesion.Relevo()->Arma();
        main.Comando("MP_CierreMes");
        ASSERT_EQ(cajas.Avisos().size(), 1u) << cajas.Avisos().back();
        EXPECT_EQ(EmpresaActual.idEmpresa, 0);
        EXPECT_FALSE(main.Lb_Empresa->isVisibleTo(&main));
        EXPECT_EQ(Utf8(main.windowTitle()), "QsRemu");
        EXPECT_FALSE(main.lb_AnoMes->isVisibleTo(&main));
    }
    main.AbrirEmpresa(a);
    EXPECT_EQ(EmpresaActual.AnoMes, 202404);
    EXPECT_EQ(main.lb_AnoMes->text(), "Abril 2024");
}

}  // namespace
}  // namespace qsr::test

namespace qsr::test {
namespace {

TEST_F(EmpresaTest, ImpresoraYDocumentosDeAyuda) {
    Abre(DbLayout::Combined);
    // A cancelled printer choice leaves the setting as it was.
    SetPrintDialogHook([](QPrinter&, bool) { return int(QDialog::Rejected); });
    MC_PrepPrt_Click(nullptr);
    EXPECT_EQ(ReadIni(IniFile, "Config", "Printer", "<sin>"), "<sin>");
    SetPrintDialogHook([](QPrinter& p, bool) {
        p.setPrinterName(QStringLiteral("Oficina"));
        return int(QDialog::Accepted);
    });
    MC_PrepPrt_Click(nullptr);
    EXPECT_EQ(ReadIni(IniFile, "Config", "Printer", "<sin>"), Utf8(Printer().QtPrinter().printerName()));
    SetPrintDialogHook(nullptr);

    Sink().Clear();
    MH_DOC_Click(nullptr, 3);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(), "Esta instalación no incluye el documento \"Fracción de Mes\".\r\nEl programa lo busca en:\r\n" +
                                 QelEnv.AppDir + "/Ru Razevivevirazu_2017 Fraccion_de_mes.pdf");
    EXPECT_STREQ(DocumentoAyuda(5).caption, "Ley 21227");
}

}  // namespace
}  // namespace qsr::test
