// The certificate product's export window, offscreen: the proposed year,
// where the product's database and wizard are looked for, the folder used
// without the database, the wizard's arguments and time-out, the menu
// entry.  The program folder is <tmp>/Apps/Remu, so the product's folder
// is <tmp>/Apps; the company's RUT number is 6.123.456, seven digits, so
// the wizard gets it with one leading zero; its check digit by modulo 11:
// 6x2+5x3+4x4+3x5+2x6+1x7+6x2 = 89, 11 - 89 mod 11 = 10, "K".
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "common/Env.h"
#include "common/Ini.h"
#include "exchange/ImportFixture.h"
#include "support/qtmain/Controles.h"
#include "ui/MenuComandos.h"
#include "ui/exchange/FrmNRCertif.h"
#include "ui/exchange/RegistroIntercambio.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

class FrmNRCertifTest : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        appDir_ = QelEnv.AppDir;
        workDir_ = QelEnv.WorkDir;
        fs::create_directories(dir_ / "Trabajo");
        QelEnv.WorkDir = (dir_ / "Trabajo").string();
        ini_ = IniFile;
        cfg_ = CfgFile;
        apps = dir_ / "Apps";
        fs::create_directories(apps / "Remu");
        QelEnv.AppDir = (apps / "Remu").string();
        IniFile = (dir_ / "QsRemu.ini").string();
        CfgFile = (dir_ / "QsRemu.cfg").string();
        EmpresaActual.Rut = 6123456;
        EmpresaActual.AnoMes = 202311;
        for (int32_t m : {202212, 202301}) Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM) VALUES (" +
                                                std::to_string(m) + ", 35000, 62000)");
        Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, TotTribut) VALUES (" + Emp() + ", 202301, " + Id(juan) +
             ", 100)");
        Ficha(juan, 202301, 500000);
    }
    void TearDown() override {
        QelEnv.AppDir = appDir_;
        QelEnv.WorkDir = workDir_;
        IniFile = ini_;
        CfgFile = cfg_;
        ImportTest::TearDown();
    }
    void BaseAnual() {
        fs::create_directories(apps / "PAR");
        std::ofstream(apps / "PAR" / "DARav24.mdb") << "x";
    }
    // A wizard that writes its arguments to a file, after a pause.
    void Wizard(const fs::path& carpeta, int pausa = 0) {
        fs::create_directories(carpeta / "Bin");
        const fs::path w = carpeta / "Bin" / "Wizard24Ext.exe";
        std::ofstream(w) << "#!/bin/sh\nexec >/dev/null 2>&1\nsleep " << pausa << "\nprintf '%s' \"$1\" > '" << (dir_ / "args.txt").string()
                         << "'\n";
        fs::permissions(w, fs::perms::owner_all);
    }
    std::string Args() {
        std::ifstream f(dir_ / "args.txt");
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    std::string appDir_, workDir_, ini_, cfg_;
    fs::path apps;
};

TEST_F(FrmNRCertifTest, ProposedYearAndMenuEntry) {
    EXPECT_EQ(FrmNRCertif::AnoPropuesto(201909), 2018);
    EXPECT_EQ(FrmNRCertif::AnoPropuesto(201910), 2019);
    EXPECT_EQ(FrmNRCertif::AnoPropuesto(202001), 2019);
    FrmNRCertif f;
    EXPECT_EQ(Ctl<QComboBox>(f, "cb_Ano")->currentData().toInt(), 2023);
    EXPECT_EQ(Ctl<QComboBox>(f, "cb_DJ")->count(), 1);
    EXPECT_EQ(Ctl<QComboBox>(f, "cb_DJ")->currentText().toStdString(), "DJ 1887");
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Abrir")->isEnabled());
    RegistraVentanasIntercambio();
    EXPECT_TRUE(HayVentana("FrmNRCertif"));
}

TEST_F(FrmNRCertifTest, ProductPresentRunsItsWizard) {
    // The product's database of tax year 2024 under <Apps>/PAR, the wizard
    // under <Apps>/Bin; the file goes to <Apps>/RUTS/06123456/ImpRemu.
    BaseAnual();
    Wizard(apps);
    FrmNRCertif f;
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Export");
    EXPECT_EQ(f.CarpetaCert(), apps.string());
    EXPECT_EQ(f.Salida(), (apps / "RUTS" / "06123456" / "ImpRemu").string());
    EXPECT_TRUE(fs::exists(apps / "RUTS" / "06123456" / "ImpRemu" / "188723.csv"));
    EXPECT_EQ(Args(), "188723.csv|06123456-K|1");
    EXPECT_EQ(ReadIni(IniFile, "Config", "DbCert2024", ""), (apps / "PAR" / "DARav24.mdb").string());
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Abrir")->isEnabled());
    EXPECT_EQ(Ctl<QListWidget>(f, "ls_Mes")->item(0)->text().toStdString(), "Ene\t1");
}

TEST_F(FrmNRCertifTest, WithoutTheProductDatabase) {
    // No: nothing written, not even the INI key.
    {
        FrmNRCertif f;
        Sink().answers = {vbNo};
        Pulsa(f, "bt_Export");
        EXPECT_EQ(Sink().shown.at(0).text, "No se encontró el archivo de base de datos del sistema DA-Ravuzidaruro "
                                           "\r\n\r\n" + (apps / "PAR" / "DARav24.mdb").string() +
                                               "\r\n\r\n¿Desea continuar?");
        EXPECT_FALSE(fs::exists(dir_ / "Trabajo" / "NR-Cert"));
        EXPECT_FALSE(fs::exists(apps / "Remu" / "NR-Cert"));
        EXPECT_EQ(ReadIni(IniFile, "Config", "DbCert2024", ""), "");
    }
    // Yes: the file under the work folder's NR-Cert (the program's folder is
    // read-only once installed and gets nothing), and the missing wizard's
    // message names it.
    Sink().Clear();
    FrmNRCertif f;
    Sink().answers = {vbYes, vbYes};
    Pulsa(f, "bt_Export");
    const fs::path nr = dir_ / "Trabajo" / "NR-Cert";
    const fs::path archivo = nr / "RUTS" / "06123456" / "ImpRemu" / "188723.csv";
    EXPECT_TRUE(fs::exists(archivo));
    EXPECT_FALSE(fs::exists(apps / "Remu" / "NR-Cert"));
    EXPECT_EQ(f.CarpetaCert(), nr.string());
    EXPECT_EQ(Sink().Last(), "Atención\r\nNo se encontró el programa importador de DA-Ravuzidaruro que debería ser\r\n" +
                                 (nr / "Bin" / "Wizard24Ext.exe").string() +
                                 "\r\n\r\nNo se realizó la importación, pero se generó el archivo " + archivo.string());
}

TEST_F(FrmNRCertifTest, TimeOutZeroDoesNotWait) {
    BaseAnual();
    Wizard(apps, 20);
    WriteIni(CfgFile, "WCert", "TOut", "0");
    FrmNRCertif f;
    Sink().answers = {vbYes};
    const auto t0 = std::chrono::steady_clock::now();
    Pulsa(f, "bt_Export");
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));  // well under the wizard's 20 s
    EXPECT_EQ(Args(), "");
}

// A month of the year without its UF ends the run with -2: no file is
// left where the wizard would read it, and the wizard is not started.
TEST_F(FrmNRCertifTest, MonthWithoutUfStartsNoWizard) {
    BaseAnual();
    Wizard(apps);
    Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, TotTribut) VALUES (" + Emp() + ", 202305, " + Id(juan) +
         ", 100)");
    Ficha(juan, 202305, 500000);
    FrmNRCertif f;
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Export");
    EXPECT_NE(Sink().Last().find("Falta la UF"), std::string::npos) << Sink().Last();
    EXPECT_FALSE(fs::exists(apps / "RUTS" / "06123456" / "ImpRemu" / "188723.csv"));
    EXPECT_EQ(Args(), "");
}

// An export that fails lists no month as exported, not even those of an
// earlier run that did write its file: a month of the year without its UF,
// and a file that cannot be written (a folder stands where it goes).
TEST_F(FrmNRCertifTest, FailedExportListsNoMonth) {
    const fs::path archivo = apps / "RUTS" / "06123456" / "ImpRemu" / "188723.csv";
    struct Caso {
        const char* nombre;
        std::function<void()> estropea;
        std::function<void()> repara;
    };
    const Caso casos[] = {
        {"sin UF",
         [&] {
             Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, TotTribut) VALUES (" + Emp() + ", 202305, " +
                  Id(juan) + ", 100)");
             Ficha(juan, 202305, 500000);
         },
         [&] { Exec("DELETE FROM Resumen WHERE AnoMes=202305"); }},
        {"archivo que no se puede escribir",
         [&] {
             fs::remove(archivo);
             fs::create_directories(archivo / "dentro");
         },
         [&] { fs::remove_all(archivo); }},
    };
    BaseAnual();
    for (const Caso& c : casos) {
        FrmNRCertif f;
        auto* meses = Ctl<QListWidget>(f, "ls_Mes");
        Sink().answers = {vbYes};
        Pulsa(f, "bt_Export");
        ASSERT_GE(meses->count(), 1) << c.nombre << ": " << Sink().Last();
        EXPECT_EQ(meses->item(0)->text().toStdString(), "Ene\t1") << c.nombre;

        c.estropea();
        Sink().Clear();
        Sink().answers = {vbYes};
        Pulsa(f, "bt_Export");
        EXPECT_EQ(meses->count(), 0) << c.nombre << ": " << meses->item(0)->text().toStdString();
        EXPECT_EQ(Sink().Last().find("No se encontró el programa importador"), std::string::npos)
            << c.nombre << ": " << Sink().Last();
        c.repara();
    }
}

}  // namespace
}  // namespace qsr::test

namespace qsr::test {
namespace {

}  // namespace
}  // namespace qsr::test
