// Settings loaders: the RTF association with the user's overrides and the
// start-up keys, the display options per company, the Banco de Chile
// agreement row, and the cheque layout.
#include <gtest/gtest.h>

#include "BaseDatosLiq.h"
#include "app/AppState.h"
#include "common/Archivos.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "payroll/ConfigLoaders.h"

using namespace qsr;
using qsr::test::BaseDatosLiq;
using qsr::test::Sink;
using qsr::test::TempDir;

namespace {

// Text of the single warning shown when neither the desktop nor the ini file gives a program for
// RTF files.
const char* const kAvisoRtf =
    "Falta definir un procesador de texto para abrir los archivos con extensión RTF.\r\n"
    "Esto es necesario para ver los contratos, certificados de vacaciones, etc.";

class IniTest : public ::testing::Test {
protected:
    // Points the global IniFile into a fresh temporary folder so each test starts with no ini
    // file, and clears the sink so shown counts only this test's messages.
    void SetUp() override {
        guardado_ = IniFile;
        IniFile = (dir_ / "QsRemu.ini").string();
        Sink().Clear();
    }
    // Restores the global path so later tests read their own file.
    void TearDown() override { IniFile = guardado_; }
    // A failed write ends only this helper, since an ASSERT in a void helper returns from it and
    // not from the test.
    void Ini(const std::string& seccion, const std::string& clave, const std::string& valor) {
        ASSERT_TRUE(WriteIni(IniFile, seccion, clave, valor));
    }
    TempDir dir_;
    std::string guardado_;
};

using CfgIniTest = IniTest;
using ChequeTest = IniTest;

}  // namespace

TEST_F(CfgIniTest, NoProgramForRtfFilesWarnsOnce) {
    // An empty association stands for a desktop with no program for RTF files.
    LoadCfgIni(AsocRtf{});
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().shown[0].text, kAvisoRtf);
    EXPECT_EQ(Sink().shown[0].style, 48);
    EXPECT_EQ(ExtRtf.OpenCmd, "");
    // The defaults of the other keys.
    EXPECT_EQ(CfgCalc, "Calc.exe");
    EXPECT_EQ(SelEmprPorRut, 0);
    // The program folder is recorded, and the reference section written.
    EXPECT_EQ(ReadIni(IniFile, "Config", "Path", "?"), QelEnv.AppDir);
    EXPECT_EQ(ReadIni(IniFile, "Opciones para DDEOpen", "DDEOpen Word 2.0 Esp", ""), "[ArchivoAbrir(\"%1\")]");
    EXPECT_EQ(ReadIni(IniFile, "Opciones para DDEOpen", "DDEOpen Word 6.0 Ing", ""),
              "[REM_DDE_Direct][FileOpen(\"%1\")]");
    EXPECT_EQ(ReadIni(IniFile, "Opciones para DDEOpen", "DDEOpen Word 97 Esp", ""),
              "[REM _DDE_Direct][ArchivoAbrir(\"%1\")]");
}

TEST_F(CfgIniTest, TheUsersWordProcessorAndDdeTextWinOverTheDesktops) {
    Ini("Config", "Word", "/usr/bin/lowriter");
    Ini("Config", "DDEOpen", "[FileOpen(\"%1\")]");
    Ini("Config", "Calc", "gnome-calculator");
    Ini("Config", "SelEmprPorRut", "1");
    Ini("Config", "Path", "/opt/qsremu-viejo");
    // The desktop reports ".odt", yet Ext is checked as ".rtf" and OpenCmd comes from the user's
    // Word key.
    LoadCfgIni(AsocRtf{".odt", "/usr/bin/abiword %1", "abrir"});
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(ExtRtf.OpenCmd, "/usr/bin/lowriter");
    EXPECT_EQ(ExtRtf.Ext, ".rtf");
    EXPECT_EQ(ExtRtf.DdeOpen, "[FileOpen(\"%1\")]");
    EXPECT_EQ(CfgCalc, "gnome-calculator");
    EXPECT_EQ(SelEmprPorRut, 1);
    EXPECT_EQ(ReadIni(IniFile, "Config", "Path", ""), QelEnv.AppDir);

    // Without overrides the desktop's association stands.
    WriteIni(IniFile, "Config", std::string("Word"), std::nullopt);
    WriteIni(IniFile, "Config", std::string("DDEOpen"), std::nullopt);
    LoadCfgIni(AsocRtf{".rtf", "/usr/bin/abiword %1", ""});
    EXPECT_EQ(ExtRtf.OpenCmd, "/usr/bin/abiword %1");
    EXPECT_EQ(ExtRtf.DdeOpen, "");
    EXPECT_TRUE(Sink().shown.empty());
}

// Options come from sections named by the company's Rut (Opt-Su-<Rut> and Opt-LR-<Rut>), plus the
// shared Opciones section.
TEST_F(CfgIniTest, DisplayOptionsPerCompanyAndShared) {
    PayrollContext a, b;
    a.empresa.Rut = 76123456;
    b.empresa.Rut = 96555000;
    Ini("Opt-Su-76123456", "VerMinAtrasos", "0");
    Ini("Opt-Su-76123456", "FixNombre", "1");
    Ini("Opt-LR-76123456", "VerPrtmembrete", "0");
    Ini("Opt-LR-76123456", "OrdCC", "-1");
    Ini("Opt-LR-76123456", "VerBaseImpto", "1");
    Ini("Opt-LR-76123456", "VerCargo", "si");  // not a number: 0
    Ini("Opt-LR-76123456", "VerAPV", "99999999");  // beyond an Integer: 0
    Ini("Opciones", "VerNombAFPIsapre", "1");

    LoadOpcVer(a);
    EXPECT_EQ(OpcVer.VerMinAtrasos, 0);
    EXPECT_EQ(OpcVer.FixNombre, 1);
    EXPECT_EQ(OpcVer.VerPrtmembrete, 0);
    // OrdCC holds -1 in the file and reads as true.
    EXPECT_TRUE(OpcVer.OrdCC);
    EXPECT_EQ(OpcVer.VerBaseImpto, 1);
    EXPECT_EQ(OpcVer.VerCargo, 0);
    EXPECT_EQ(OpcVer.VerAPV, 0);
    EXPECT_EQ(OpcVer.VerNombAFPIsapre, 1);
    EXPECT_EQ(OpcVer.VerHorasExtra100, 1);  // defaults
    EXPECT_EQ(OpcVer.VerOtrasHorasExtra, 0);

    LoadOpcVer(b);  // nothing of the first company remains
    EXPECT_EQ(OpcVer.VerMinAtrasos, 1);
    EXPECT_EQ(OpcVer.FixNombre, 0);
    EXPECT_EQ(OpcVer.VerPrtmembrete, 1);
    EXPECT_FALSE(OpcVer.OrdCC);
    EXPECT_EQ(OpcVer.VerBaseImpto, 0);
    EXPECT_EQ(OpcVer.VerAPV, 1);
    EXPECT_EQ(OpcVer.VerNombAFPIsapre, 1);  // shared by every company
}

TEST_F(ChequeTest, AnEmptySectionKeepsTheEdgesAndZeroesTheRest) {
    ChequeLayout c;
    // Values set before the call must not survive a load from an empty section.
    c.BajarFecha = 77;  // left by an earlier layout
    c.BorrarAlPortador = true;
    LeeCfgCheque(c);
    // An empty section gives AlturaCheque 4400, BordeIzqCheque 2930 and BordeIzqChequePCont 3119
    // and zeroes the other fields.
    EXPECT_EQ(c.AlturaCheque, 4400);
    EXPECT_EQ(c.BordeIzqCheque, 2930);
    EXPECT_EQ(c.BordeSuperiorPCont, 0);
    EXPECT_EQ(c.BordeIzqChequePCont, 3119);
    EXPECT_EQ(c.BajarFecha, 0);
    EXPECT_FALSE(c.BorrarAlPortador);
    EXPECT_FALSE(c.Omitir2DigAno);
}

TEST_F(ChequeTest, ValuesOfBothPaperTypes) {
    Ini("Cheques", "Altura", "4500");
    Ini("Cheques", "BajarValDig", "-120");
    Ini("Cheques", "MoverAno", "35 twips");
    // MoverAno's text "35 twips" is read as its leading number, 35.
    Ini("Cheques", "Omitir2DigAno", "1");
    Ini("Cheques", "MoverLaSuma", "99999999999");  // beyond a Long: 0
    Ini("Cheques", "PCont-BorrarOrden", "1");
    Ini("Cheques", "PCont-BordeIzq", "3000");
    Ini("Cheques", "PCont-MoverOrdenDe", "-15");
    Ini("Cheques", "TipoPapel", "2");
    ChequeLayout c;
    LeeCfgCheque(c);
    EXPECT_EQ(c.AlturaCheque, 4500);
    EXPECT_EQ(c.BordeIzqCheque, 2930);
    EXPECT_EQ(c.BajarValDig, -120);
    EXPECT_EQ(c.MoverAno, 35);
    EXPECT_TRUE(c.Omitir2DigAno);
    EXPECT_EQ(c.MoverLaSuma, 0);
    // The PCont- keys fill only the second paper type's fields, so BorrarALaOrden stays false.
    EXPECT_FALSE(c.BorrarALaOrden);
    EXPECT_TRUE(c.BorrarALaOrdenPCont);
    EXPECT_EQ(c.BordeIzqChequePCont, 3000);
    EXPECT_EQ(c.MoverOrdenDePCont, -15);
}

namespace {

class ConvBcoTest : public BaseDatosLiq {
protected:
    void TearDown() override {
        // EmprSeparadas is a global, reset before the base teardown so that later tests do not
        // inherit separate company files.
        EmprSeparadas = false;
        BaseDatosLiq::TearDown();
    }
};

}  // namespace

TEST_F(ConvBcoTest, TheAgreementRowIsReadOrCreated) {
    // The agreement number comes from Codigo; Valor may be NULL, and the row of another Tipo is
    // ignored.
    Exec("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (1, 'CONVBCO', 4321, NULL)");
    Exec("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (1, 'OTRO', 7, 'x')");
    ChkConvBco(ctx);
    EXPECT_EQ(ConvBco, 4321);
    // Reading an existing row adds no second one.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Param WHERE idEmpresa=1 AND Tipo='CONVBCO'"), 1);

    // A company without the row gets one, and the number of the company
    // opened before does not stay.
    ctx.empresa.idEmpresa = 2;
    ChkConvBco(ctx);
    // ConvBco drops the 4321 of the company opened before, and company 2's new row holds Codigo 0.
    EXPECT_EQ(ConvBco, 0);
    EXPECT_EQ(Num("SELECT Codigo as N FROM Param WHERE idEmpresa=2 AND Tipo='CONVBCO'"), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Param WHERE idEmpresa=2"), 1);

    // Separate company files keep it in the company's own settings table.
    EmprSeparadas = true;
    ctx.empresa.idEmpresa = 3;
    ChkConvBco(ctx);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM ParamEmp WHERE idEmpresa=3 AND Tipo='CONVBCO'"), 1);
    // With separate files the row is written to ParamEmp, and Param gets nothing for that company.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Param WHERE idEmpresa=3"), 0);
}
