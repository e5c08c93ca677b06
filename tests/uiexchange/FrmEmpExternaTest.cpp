// The company windows over the other programs' databases, offscreen, on
// fake databases at the paths the windows look for: the program folder is
// <tmp>/Apps/Remu, so the sister product's database is
// <tmp>/Apps/PAR/BD_NR_admin.mdb; the accounting program's folder comes
// from the settings file.  The payroll holds the test company 76.123.456-0.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "exchange/FakeOutsideDb.h"
#include "exchange/ImportFixture.h"
#include "support/TestSupport.h"
#include "support/qtmain/Controles.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/exchange/FrmEmpContab.h"
#include "ui/exchange/FrmEmpNR.h"
#include "ui/exchange/RegistroIntercambio.h"
#include "ui/shell/FrmEmpresa.h"
#include "ui/shell/FrmMain.h"
#include "ui/shell/MenuTabla.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

// Runs f on the first modal window of type W once it is up (the caller
// waits inside its exec).
template <class W>
void AlAparecer(const std::function<void(W*)>& f) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            f(w);
        }
    });
    timer->start();
}

std::string Texto(const QWidget& f, const char* nombre) { return Ctl<QLineEdit>(f, nombre)->text().toStdString(); }

class FrmEmpExternaTest : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        appDir_ = QelEnv.AppDir;
        fs::create_directories(dir_ / "Apps" / "Remu");
        QelEnv.AppDir = (dir_ / "Apps" / "Remu").string();
        baseNR = (dir_ / "Apps" / "PAR" / "BD_NR_admin.mdb").string();
    }
    void TearDown() override {
        QelEnv.AppDir = appDir_;
        ImportTest::TearDown();
    }
    static void Archivo(const std::string& ruta, const std::string& contenido = "x") {
        fs::create_directories(fs::path(ruta).parent_path());
        std::ofstream(ruta, std::ios::binary) << contenido;
    }
    // The sister product's database, present and faked.
    void ConBaseNR() {
        Archivo(baseNR);
        BaseNRFalsa(bases.En(baseNR));
        bases.Instala();
    }
    // The accounting program in <tmp>/ZV, Zeta's 2023 file beside it.
    void ConContabilidad() {
        const std::string carpeta = (dir_ / "ZV").string();
        WriteIni(IniFile, "Config", "ZoVazara", carpeta);
        baseContab = carpeta + "/Datos/ZoVazara.mdb";
        const std::string zeta = carpeta + "/Datos/Empresas/2023/78901234.mdb";
        Archivo(baseContab);
        Archivo(zeta);
        EmpresasContabilidad(bases.En(baseContab));
        EmpresaAnoZeta(bases.En(zeta));
        bases.Instala();
    }
    std::string LogNuevo() const { return ReadFileBytes(LogFilePath(Now())).substr(logAntes_.size()); }

    std::string appDir_, baseNR, baseContab, logAntes_;
    BasesFalsas bases;
};

TEST_F(FrmEmpExternaTest, MenuEntriesHaveTheirWindows) {
    RegistraVentanasIntercambio();
    for (const char* item : {"ME_ImportEmpr", "ME_Contab", "ME_EmpNR", "MP_Export2NRCert"}) {
        const MenuDef* d = BuscaMenuDef(item);
        ASSERT_NE(d, nullptr) << item;
        EXPECT_TRUE(HayVentana(d->destino)) << item << " " << d->destino;
    }
}

// From the company menu: the taxpayer chosen in the sister product's list
// opens the company window prefilled with it.
TEST_F(FrmEmpExternaTest, TaxpayerLeadsToAPrefilledCompany) {
    ConBaseNR();
    RegistraVentanasIntercambio();
    FrmMain main;
    main.HabilitaMenus(EmpresaActual.idEmpresa != 0);
    std::vector<std::string> items;
    std::string ruta;
    bool vioEmpresa = false;
    AlAparecer<FrmEmpNR>([&](FrmEmpNR* f) {
        auto* ls = Ctl<QListWidget>(*f, "Ls_Emp");
        for (int i = 0; i < ls->count(); ++i) items.push_back(ls->item(i)->text().toStdString());
        ruta = Texto(*f, "tx_NR");
        AlAparecer<FrmEmpresa>([&](FrmEmpresa* e) {
            vioEmpresa = true;
            EXPECT_EQ(Texto(*e, "tx_Rut"), "12.345.678-5");
            EXPECT_EQ(Texto(*e, "Tx_Razon"), "Juan Pérez Soto");
            EXPECT_EQ(Texto(*e, "Tx_Dir"), "Prat #123 dpto. 45");
            EXPECT_EQ(Texto(*e, "Tx_RutRep"), "9.876.543-3");
            EXPECT_EQ(Texto(*e, "Tx_NomRep"), "Ana Vera");
            EXPECT_EQ(Texto(*e, "tx_Web"), "");
            if (const char* dir = std::getenv("QSR_CAPTURAS"))
                e->grab().save(QString::fromStdString(std::string(dir) + "/FrmEmpresa_NR.png"));
            Pulsa(*e, "Bt_Cancelar");
        });
        ls->setCurrentRow(2);
        if (const char* dir = std::getenv("QSR_CAPTURAS"))
            f->grab().save(QString::fromStdString(std::string(dir) + "/FrmEmpNR.png"));
        Pulsa(*f, "Bt_Import");
    });
    main.Comando("ME_EmpNR");
    EXPECT_EQ(ruta, baseNR);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_NE(items[0].find("Ana Vera"), std::string::npos);
    EXPECT_NE(items[1].find("Comercial"), std::string::npos);
    EXPECT_NE(items[2].find("12.345.678-5"), std::string::npos);
    EXPECT_NE(items[2].find("Pérez"), std::string::npos);
    EXPECT_TRUE(vioEmpresa);
    EXPECT_EQ(EmpresaExt().RazonSoc, "Juan Pérez Soto");
}

// Cancelling hands nothing over; a missing database and a file that is not
// a database are reported with the path, the latter in the log too.
TEST_F(FrmEmpExternaTest, SisterDatabaseMissingOrUnreadable) {
    ConBaseNR();
    EmpresaExtRecord r;
    r.RazonSoc = "antes";
    AlAparecer<FrmEmpNR>([](FrmEmpNR* f) {
        Ctl<QListWidget>(*f, "Ls_Emp")->setCurrentRow(0);
        Pulsa(*f, "bt_Cancel");
    });
    EXPECT_EQ(FrmEmpNR::GetEmpresa(nullptr, r), 2);
    EXPECT_EQ(r.RazonSoc, "antes");

    fs::remove(baseNR);
    Sink().Clear();
    {
        FrmEmpNR f;
        EXPECT_EQ(Sink().Last(), "No se encuentra la base de NR en\r\n" + baseNR);
        EXPECT_EQ(Ctl<QListWidget>(f, "Ls_Emp")->count(), 0);
        Pulsa(f, "Bt_Import");
        EXPECT_EQ(f.Resultado(), 2);
    }

    // The .mdb reader itself on a text file.
    SetAbreBaseExterna({});
    Archivo(baseNR, "no es una base\r\n");
    Sink().Clear();
    logAntes_ = ReadFileBytes(LogFilePath(Now()));
    FrmEmpNR f;
    // 3343 = 0xD0F.
    EXPECT_EQ(Sink().Last(), "Error HD0F, No se reconoce el formato de la base de datos '" + baseNR + "'.\n" + baseNR);
    EXPECT_NE(LogNuevo().find("FillEmpNR: Error 3343, No se reconoce el formato de la base de datos '" + baseNR +
                              "'., " + baseNR),
              std::string::npos)
        << LogNuevo();
    EXPECT_EQ(Ctl<QListWidget>(f, "Ls_Emp")->count(), 0);
}

TEST_F(FrmEmpExternaTest, AccountingCompanyWithCostCentres) {
    ConContabilidad();
    FrmEmpContab f;
    EXPECT_EQ(Ctl<QComboBox>(f, "cb_TBase")->currentText().toStdString(), "MS Access");
    EXPECT_EQ(Texto(f, "tx_ZoVazara"), baseContab);
    auto* ls = Ctl<QListWidget>(f, "Ls_Empr");
    // 76.123.456-0 is a payroll company already.
    ASSERT_EQ(ls->count(), 2);
    EXPECT_NE(ls->item(0)->text().toStdString().find("Alfa Norte"), std::string::npos);
    EXPECT_NE(ls->item(1)->text().toStdString().find("Zeta Ltda"), std::string::npos);

    // Alfa Norte's 2020 file is not there: said, and the window stays.
    Sink().Clear();
    ls->setCurrentRow(0);
    Pulsa(f, "Bt_Import");
    EXPECT_EQ(Sink().Last(), "No se encontró el archivo de base de datos de la empresa-año en\r\n" + (dir_ / "ZV").string() +
                                 "/Datos/Empresas/2020/96555444.mdb");
    EXPECT_EQ(f.Resultado(), 2);

    Ctl<QCheckBox>(f, "ck_CCosto")->setChecked(true);
    ls->setCurrentRow(1);
    Pulsa(f, "Bt_Import");
    ASSERT_EQ(f.Resultado(), 1);
    EXPECT_EQ(f.Empresa().Rut, 78901234);
    EXPECT_EQ(f.Empresa().RazonSoc, "Zeta Comercial Limitada");
    EXPECT_EQ(NumCCostosExt(f.Empresa()), 2u);
}

TEST_F(FrmEmpExternaTest, AccountingDatabaseNotThere) {
    // Nothing under the default folder beside the program's: SQL Server is
    // proposed, and this system says it does not read it.
    {
        Sink().Clear();
        FrmEmpContab f;
        EXPECT_EQ(f.Carpeta(), (dir_ / "Apps" / "ZoVazara").string());
        EXPECT_EQ(Ctl<QComboBox>(f, "cb_TBase")->currentText().toStdString(), "SQL Server");
        EXPECT_NE(Sink().Last().find("SQL Server no está disponible"), std::string::npos) << Sink().Last();
        EXPECT_EQ(Ctl<QListWidget>(f, "Ls_Empr")->count(), 0);
        // MS Access chosen by hand: the file's path in the message.
        Sink().Clear();
        CbSelData(Ctl<QComboBox>(f, "cb_TBase"), 1);
        EXPECT_EQ(Sink().Last(), "No se encuentra la base de Do Dazezuviziri en\r\n" + (dir_ / "Apps" / "ZoVazara").string() +
                                     "/Datos/ZoVazara.mdb");
    }
    // A text file where the database should be, read by the .mdb reader.
    const std::string mdb = (dir_ / "Apps" / "ZoVazara" / "Datos" / "ZoVazara.mdb").string();
    Archivo(mdb, "texto");
    Sink().Clear();
    logAntes_ = ReadFileBytes(LogFilePath(Now()));
    FrmEmpContab f;
    EXPECT_EQ(Sink().Last(), "Error 3343, No se reconoce el formato de la base de datos '" + mdb + "'.\r\n" + mdb);
    EXPECT_NE(LogNuevo().find("OpenDbAccess: Error 3343, "), std::string::npos) << LogNuevo();
    EXPECT_EQ(Ctl<QListWidget>(f, "Ls_Empr")->count(), 0);
}

}  // namespace
}  // namespace qsr::test
