// The program's start-up, with the hooks the program runs, up to the login:
// the user's [Config] settings are in effect afterwards (the word processor
// of the merged documents, the calculator, the company list's order), and
// the warning about RTF documents is given once when no program opens them.
// The desktop is a stand-in xdg-mime in a folder of the test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QListWidget>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/AppState.h"
#include "app/EmpresaServicios.h"
#include "app/InstanceLock.h"
#include "app/Startup.h"
#include "common/Archivos.h"
#include "common/CarpetasSalida.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "db/DbSession.h"
#include "payroll/ConfigLoaders.h"
#include "qsremu/IniciosPrograma.h"
#include "reports/DocRtf.h"
#include "services/ExtInfo.h"
#include "services/PuertasRed.h"
#include "support/Reescrituras.h"
#include "support/TestSupport.h"
#include "ui/CtlProps.h"
#include "ui/shell/FrmListaEmpr.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

void Ejecutable(const fs::path& p, const std::string& texto) {
    fs::create_directories(p.parent_path());
    WriteFileBytes(p, "#!/bin/sh\n" + texto + "\n");
    ::chmod(p.c_str(), 0755);
}

// A started program runs on its own: wait for what it writes (whole: the
// programs below name their file when it is written).
std::string EsperaArchivo(const fs::path& p) {
    for (int i = 0; i < 1200 && !fs::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(p) ? ReadFileBytes(p) : std::string("(no se ejecutó)");
}

// An environment variable, put back when the test ends.
class Entorno {
public:
    Entorno(const char* nombre, const std::string& valor) : nombre_(nombre) {
        if (const char* v = std::getenv(nombre)) antes_ = v, habia_ = true;
        ::setenv(nombre, valor.c_str(), 1);
    }
    ~Entorno() {
        if (habia_) ::setenv(nombre_, antes_.c_str(), 1);
        else ::unsetenv(nombre_);
    }
    Entorno(const Entorno&) = delete;
    Entorno& operator=(const Entorno&) = delete;

private:
    const char* nombre_;
    std::string antes_;
    bool habia_ = false;
};

constexpr const char* kAvisoRtf =
    "Falta definir un procesador de texto para abrir los archivos con extensión RTF.\r\n"
    "Esto es necesario para ver los contratos, certificados de vacaciones, etc.";

class IniciosProgramaTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_ = QelEnv, cfg_ = CfgFile, ini_ = IniFile, rtf_ = ExtRtf, calc_ = CfgCalc;
        htm_ = ExtHtm, pdf_ = ExtPdf, xls_ = ExtXls;
        red_ = PuertasRed(), servicios_ = ServiciosEmpresa();
        Escritorio(false);
        Sink().Clear();
    }

    void TearDown() override {
        BorraDocsTemporales();
        CloseObj(DbSession.Db);
        DbSession.DataDir.clear();
        ReleaseInstanceLock();
        NivelDebug = 0;
        SesionUsuario = SesionUsuarioRecord{};
        EmprSeparadas = false;
        SetCmdLine(std::vector<std::string>{});
        QelEnv = env_;
        SetWorkDir(env_.WorkDir);
        CfgFile = cfg_, IniFile = ini_, ExtRtf = rtf_, CfgCalc = calc_;
        ExtHtm = htm_, ExtPdf = pdf_, ExtXls = xls_;
        SelEmprPorRut = 0;
        PuertasRed() = red_, ServiciosEmpresa() = servicios_;
        ActivaRecuerdoCarpetas(false);
        DbSession.Dialect = kDialectSqlite;
    }

    // The desktop's settings: a program for RTF documents or none at all.
    void Escritorio(bool conRtf) {
        Ejecutable(d_ / "bin" / "xdg-mime", conRtf ? "[ \"$3\" = application/rtf ] && echo writer.desktop || exit 4"
                                                   : "exit 4");
        Ejecutable(d_ / "bin" / "xdg-open", "exit 0");
    }

    // The program's start as the program runs it, up to the login (no
    // window opens); a start after the first is a new run of the program,
    // which keeps nothing of the one before but its files.
    StartupResult Arranca() {
        if (DbSession.Db) {
            CloseObj(DbSession.Db);
            ReleaseInstanceLock();
            ExtRtf = AsocRtf{};
            CfgCalc.clear();
            SelEmprPorRut = 0;
        }
        StartupHooks h = IniciosPrograma();
        h.ShowSplash = nullptr;
        h.RunLogin = nullptr;
        return Main({"--dir=" + (d_ / "Datos").string()}, h);
    }

    TempDir d_;
    Entorno config_{"XDG_CONFIG_HOME", (d_ / "config").string()};
    Entorno datos_{"XDG_DATA_DIRS", (d_ / "share").string()};
    Entorno casa_{"XDG_DATA_HOME", (d_ / "nada").string()};
    Entorno path_{"PATH", (d_ / "bin").string() + ":/usr/bin:/bin"};
    QelEnvRecord env_;
    std::string cfg_, ini_, calc_;
    AsocRtf rtf_;
    ExtInfo htm_, pdf_, xls_;
    PuertasRedRecord red_;
    ServiciosEmpresaRecord servicios_;
};

// A word processor defined once through the menu item (its path holds a
// blank), a calculator and the company list sorted by RUT: after the next
// start a document merges and opens with that program, the calculator
// button starts that command and the company chooser lists by RUT.
TEST_F(IniciosProgramaTest, TheUsersSettingsAreInEffectAfterTheStart) {
    ASSERT_EQ(Arranca(), StartupResult::Initialised);
    const fs::path procesador = d_ / "mis programas" / "procesador";
    Ejecutable(procesador, "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" + (d_ / "procesador.part").string() +
                               "' && mv '" + (d_ / "procesador.part").string() + "' '" +
                               (d_ / "procesador.txt").string() + "'");
    ASSERT_TRUE(DefineProcesadorTexto(procesador.string()));
    Ejecutable(d_ / "bin" / "calculadora", "touch '" + (d_ / "calculadora.txt").string() + "'");
    WriteIni(IniFile, "Config", std::string("Calc"), (d_ / "bin" / "calculadora").string());
    WriteIni(IniFile, "Config", std::string("SelEmprPorRut"), std::string("1"));

    Sink().Clear();
    ASSERT_EQ(Arranca(), StartupResult::Initialised);
    EXPECT_TRUE(Sink().shown.empty());

    QelEnv.TempDir = (d_ / "tmp").string();
    fs::create_directories(d_ / "Planillas");
    WriteFileBytes(d_ / "Planillas" / "contrato.rtf", "{\\rtf1 Contrato}");
    ASSERT_TRUE(PrtRTFDoc((d_ / "Planillas").string(), "contrato.rtf", "~CN", "contrato")) << Sink().Last();
    EXPECT_EQ(EsperaArchivo(d_ / "procesador.txt"), "[" + CarpetaDocsTemporales() + "/contrato.rtf]\n");
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();  // never "Defina el procesador de texto..."

    EXPECT_EQ(CfgCalc, (d_ / "bin" / "calculadora").string());
    OpenCalc();
    EXPECT_EQ(EsperaArchivo(d_ / "calculadora.txt"), "");

    DbSession.Db->Execute("INSERT INTO Empresas (Rut, RazonSoc, AnoMes) VALUES ('12345678', 'Alfa', 202401)");
    DbSession.Db->Execute("INSERT INTO Empresas (Rut, RazonSoc, AnoMes) VALUES ('9876543', 'Zeta', 202401)");
    FrmListaEmpr f(nullptr, FrmListaEmpr::kElegir);
    EXPECT_TRUE(f.ck_OrdRut->isChecked());
    ASSERT_EQ(f.ls_Empresas->count(), 2);
    EXPECT_EQ(Utf8(f.ls_Empresas->item(0)->text()), "  9.876.543-3\tZeta");
}

// The warning when nothing opens RTF documents: once, at the start, in
// words true on this system; neither the clerk's word processor nor the
// desktop's program leaves room for it.
TEST_F(IniciosProgramaTest, TheRtfWarningOnlyWhenNoProgramOpensThem) {
    const struct {
        const char* caso;
        bool escritorio;
        bool word;
        bool aviso;
    } casos[] = {
        {"nothing", false, false, true},
        {"the clerk's word processor", false, true, false},
        {"the desktop's program", true, false, false},
    };
    ASSERT_EQ(Arranca(), StartupResult::Initialised);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Escritorio(c.escritorio);
        WriteIni(IniFile, "Config", std::string("Word"),
                 c.word ? std::optional<std::string>("/usr/bin/lowriter") : std::nullopt);
        Sink().Clear();
        ASSERT_EQ(Arranca(), StartupResult::Initialised);
        if (!c.aviso) {
            EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
            continue;
        }
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().shown[0].text, kAvisoRtf);
        EXPECT_EQ(Sink().shown[0].style, 48);
        EXPECT_EQ(Sink().shown[0].text.find("Windows"), std::string::npos);
    }
}

// The start writes the user settings file at most once, and only when a
// value it keeps there (the word processors' DDE commands, the program's
// folder) is not what stands there: the first start once, an ordinary
// start never, a start after one of them was changed or removed once,
// putting both back.
TEST_F(IniciosProgramaTest, TheStartWritesTheSettingsFileAtMostOnce) {
    Reescrituras veces(d_ / "config" / "Velmorin" / "QsRemu.ini");
    ASSERT_TRUE(veces.Vigila());

    ASSERT_EQ(Arranca(), StartupResult::Initialised);
    EXPECT_EQ(veces.Cuenta(), 1) << "a first start";
    EXPECT_EQ(ReadIni(IniFile, "Opciones para DDEOpen", "DDEOpen Word 97 Ing", ""), "[REM _DDE_Direct][FileOpen(\"%1\")]");
    EXPECT_EQ(ReadIni(IniFile, "Config", "Path", ""), QelEnv.AppDir);

    struct stat antes {};
    ASSERT_EQ(::stat(IniFile.c_str(), &antes), 0);
    ASSERT_EQ(Arranca(), StartupResult::Initialised);
    EXPECT_EQ(veces.Cuenta(), 0) << "an ordinary start";
    struct stat despues {};
    ASSERT_EQ(::stat(IniFile.c_str(), &despues), 0);
    EXPECT_EQ(despues.st_ino, antes.st_ino);
    EXPECT_EQ(despues.st_mtim.tv_nsec, antes.st_mtim.tv_nsec);
    EXPECT_EQ(despues.st_mtim.tv_sec, antes.st_mtim.tv_sec);

    WriteIni(IniFile, "Opciones para DDEOpen", std::string("DDEOpen Word 2.0 Esp"), std::nullopt);
    WriteIni(IniFile, "Config", std::string("Path"), std::string("/otra/carpeta"));
    veces.Cuenta();
    ASSERT_EQ(Arranca(), StartupResult::Initialised);
    EXPECT_EQ(veces.Cuenta(), 1) << "a start that puts two values back";
    EXPECT_EQ(ReadIni(IniFile, "Opciones para DDEOpen", "DDEOpen Word 2.0 Esp", ""), "[ArchivoAbrir(\"%1\")]");
    EXPECT_EQ(ReadIni(IniFile, "Config", "Path", ""), QelEnv.AppDir);
}

}  // namespace
}  // namespace qsr::test
