// A merged document is opened by the clerk's word processor or the
// desktop's opener, started from an argument list; every document gets a
// file of its own, and the files go when the program ends.
#include "reports/DocRtf.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Ini.h"
#include "payroll/CamposDoc.h"
#include "payroll/ConfigLoaders.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

void Ejecutable(const fs::path& p, const std::string& texto) {
    WriteFileBytes(p, texto);
    ::chmod(p.c_str(), 0755);
}

// The launched program runs on its own: wait for what it writes (whole:
// the programs below name their file when it is written).
std::string EsperaArchivo(const fs::path& p) {
    for (int i = 0; i < 1200 && !fs::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(p) ? ReadFileBytes(p) : std::string("(no se ejecutó)");
}

class DocRtfTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(d_ / "bin");
        fs::create_directories(d_ / "tmp");
        fs::create_directories(d_ / "Planillas");
        tmp_ = QelEnv.TempDir, user_ = QelEnv.WinUser, ini_ = IniFile, ext_ = ExtRtf;
        if (const char* p = std::getenv("PATH")) path_ = p;
        QelEnv.TempDir = (d_ / "tmp").string();
        QelEnv.WinUser = "ana";
        IniFile = (d_ / "QsRemu.ini").string();
        setenv("PATH", ((d_ / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
        // Both openers write their arguments, one per line, to a file named
        // after themselves.
        for (const char* prog : {"procesador", "xdg-open"})
            Ejecutable(d_ / "bin" / prog, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" +
                                              (d_ / prog).string() + ".part' && mv '" + (d_ / prog).string() +
                                              ".part' '" + (d_ / prog).string() + ".txt'\n");
        InitCamposDoc();
        ClearDocFields();
        SetDocField("<nombrecompleto>", "Ana Pérez");
        WriteFileBytes(d_ / "Planillas" / "contrato.rtf", "{\\rtf1 Trabajador: <nombrecompleto>}");
    }
    void TearDown() override {
        BorraDocsTemporales();
        QelEnv.TempDir = tmp_, QelEnv.WinUser = user_, IniFile = ini_, ExtRtf = ext_;
        setenv("PATH", path_.c_str(), 1);
        SetClockForTests(std::nullopt);
        ClearDocFields();
    }
    std::string Carpeta() const { return (d_ / "Planillas").string(); }
    TempDir d_;
    std::string tmp_, user_, ini_, path_;
    AsocRtf ext_;
};

TEST_F(DocRtfTest, ProcesadorConfiguradoSinShell) {
    DefineProcesadorTexto((d_ / "bin" / "procesador").string());
    EXPECT_EQ(ReadIni(IniFile, "Config", "Word", ""), (d_ / "bin" / "procesador").string());
    SetClockForTests(DateSerialVb(2026, 5, 4) + (10 * 3600 + 23 * 60 + 45) / 86400.0);
    ASSERT_TRUE(PrtRTFDoc(Carpeta(), "contrato.rtf", "~CN", ""));
    const std::string doc = (d_ / "tmp" / "QsRemu-ana" / "~CN10234.rtf").string();
    EXPECT_EQ(EsperaArchivo(d_ / "procesador.txt"), "[" + doc + "]\n");
    EXPECT_EQ(ReadFileBytes(doc), "{\\rtf1 Trabajador: Ana P\\u233?rez}");
    // The folder of the merged documents is the user's alone.
    EXPECT_EQ(fs::status(d_ / "tmp" / "QsRemu-ana").permissions() & fs::perms::all, fs::perms::owner_all);
}

// Without a configured word processor the desktop's opener takes the
// document; a second document in the same second gets a file of its own.
TEST_F(DocRtfTest, DosDocumentosEnUnSegundoDosArchivos) {
    ExtRtf.OpenCmd = "xdg-open";
    SetClockForTests(DateSerialVb(2026, 5, 4) + (9 * 3600 + 5 * 60 + 7) / 86400.0);
    ASSERT_TRUE(PrtRTFDoc(Carpeta(), "contrato.rtf", "~CN", ""));
    const fs::path primero = d_ / "tmp" / "QsRemu-ana" / "~CN09050.rtf";
    EXPECT_EQ(EsperaArchivo(d_ / "xdg-open.txt"), "[" + primero.string() + "]\n");
    fs::remove(d_ / "xdg-open.txt");
    SetDocField("<nombrecompleto>", "Luis Soto");
    ASSERT_TRUE(PrtRTFDoc(Carpeta(), "contrato.rtf", "~CN", ""));
    const std::string segundo = EsperaArchivo(d_ / "xdg-open.txt");
    EXPECT_NE(segundo, "[" + primero.string() + "]\n");
    EXPECT_NE(segundo.find("~CN09050_"), std::string::npos) << segundo;
    EXPECT_EQ(ReadFileBytes(primero), "{\\rtf1 Trabajador: Ana P\\u233?rez}");
    int docs = 0;
    for (const auto& e : fs::directory_iterator(d_ / "tmp" / "QsRemu-ana")) docs += e.path().extension() == ".rtf";
    EXPECT_EQ(docs, 2);

    // At exit both go; a file another run left is cleared at the next start
    // only when it is older than that start.
    EXPECT_EQ(BorraDocsTemporales(), 2);
    WriteFileBytes(d_ / "tmp" / "QsRemu-ana" / "~CN11111.rtf", "{\\rtf1}");
    EXPECT_EQ(LimpiaDocsTemporales(std::time(nullptr) - 3600), 0);
    EXPECT_EQ(LimpiaDocsTemporales(std::time(nullptr) + 5), 1);
    EXPECT_TRUE(fs::is_empty(d_ / "tmp" / "QsRemu-ana"));
}

// The document goes first to the desktop's way of opening it, and the
// word processor the clerk named takes it directly only where the desktop
// has no program for RTF documents.  The calling window steps aside while
// the document is merged and opened, and comes back, also when the merge
// fails; when no word processor is known it is not touched.
TEST_F(DocRtfTest, PrimeroElEscritorioYLaVentanaSeApartaMientras) {
    Ejecutable(d_ / "bin" / "proc", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" +
                                         (d_ / "proc").string() + ".part' && mv '" + (d_ / "proc").string() +
                                         ".part' '" + (d_ / "proc").string() + ".txt'\n");
    std::vector<std::string> pasos;
    const VentanaDoc ventana{[&pasos] { pasos.push_back("minimiza"); }, [&pasos] { pasos.push_back("restaura"); }};
    ExtRtf.OpenCmd = "proc";
    ExtRtf.Asociado = true;
    ASSERT_TRUE(PrtRTFDoc(Carpeta(), "contrato.rtf", "~CN", "uno", ventana));
    EXPECT_NE(EsperaArchivo(d_ / "xdg-open.txt").find("uno.rtf"), std::string::npos);
    EXPECT_FALSE(fs::exists(d_ / "proc.txt"));
    EXPECT_EQ(pasos, (std::vector<std::string>{"minimiza", "restaura"}));

    // No program of the desktop: the clerk's word processor at once.
    fs::remove(d_ / "xdg-open.txt");
    ExtRtf.Asociado = false;
    ASSERT_TRUE(PrtRTFDoc(Carpeta(), "contrato.rtf", "~CN", "dos", ventana));
    EXPECT_NE(EsperaArchivo(d_ / "proc.txt").find("dos.rtf"), std::string::npos);
    EXPECT_FALSE(fs::exists(d_ / "xdg-open.txt"));

    // A template that cannot be merged: the window comes back all the same.
    pasos.clear();
    EXPECT_FALSE(PrtRTFDoc(Carpeta(), "no-existe.rtf", "~CN", "tres", ventana));
    EXPECT_EQ(pasos, (std::vector<std::string>{"minimiza", "restaura"}));

    // No word processor at all: nothing merged, the window left alone.
    pasos.clear();
    ExtRtf.OpenCmd = (d_ / "bin" / "no-existe").string();
    setenv("PATH", (d_ / "vacio").string().c_str(), 1);
    EXPECT_FALSE(PrtRTFDoc(Carpeta(), "contrato.rtf", "~CN", "cuatro", ventana));
    EXPECT_TRUE(pasos.empty());
}

// DelFile 0 keeps the document after exit.
TEST_F(DocRtfTest, DelFileCeroLoDeja) {
    WriteIni(IniFile, "Config", "DelFile", std::string("0"));
    ExtRtf.OpenCmd = "xdg-open";
    ASSERT_TRUE(PrtRTFDoc(Carpeta(), "contrato.rtf", "~CN", "contrato_ana"));
    EsperaArchivo(d_ / "xdg-open.txt");
    EXPECT_EQ(BorraDocsTemporales(), 0);
    EXPECT_TRUE(fs::exists(d_ / "tmp" / "QsRemu-ana" / "contrato_ana.rtf"));
}

// Neither a configured program nor an association: told twice, nothing
// written.
TEST_F(DocRtfTest, SinProcesadorNadaSeEscribe) {
    ExtRtf.OpenCmd = (d_ / "bin" / "no-existe").string();
    setenv("PATH", (d_ / "vacio").string().c_str(), 1);
    Sink().Clear();
    EXPECT_FALSE(PrtRTFDoc(Carpeta(), "contrato.rtf", "~CN", ""));
    EXPECT_EQ(Sink().shown.size(), 2u);
    EXPECT_EQ(Sink().Last(), "Defina el procesador de texto, utilizando el ítem del menú.");
    EXPECT_TRUE(!fs::exists(d_ / "tmp" / "QsRemu-ana") || fs::is_empty(d_ / "tmp" / "QsRemu-ana"));
}

}  // namespace
}  // namespace qsr::test
