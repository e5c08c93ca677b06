// File associations from the desktop's settings (a stand-in xdg-mime and
// MIME database in a folder of the test), the command lists built from
// them, and opening a document with a configured program: one argument
// whatever the file's name holds, never through a shell.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "payroll/ConfigLoaders.h"
#include "services/ExtInfo.h"
#include "support/TestSupport.h"

namespace qsr {
namespace {

using test::ReadFileBytes;
using test::Sink;
using test::TempDir;
using test::WriteFileBytes;
namespace fs = std::filesystem;

// Writes a shell script and marks it executable (0755), so that a PATH lookup in these tests runs
// it as xdg-mime or as the configured program.
void Ejecutable(const fs::path& p, const std::string& texto) {
    WriteFileBytes(p, texto);
    ::chmod(p.c_str(), 0755);
}

// Sets an environment variable for the test's life.
class Entorno {
public:
    // Keeps any previous value before overwriting it, so the destructor can put it back. Two
    // Entorno objects on the same name, as with PATH here, undo in reverse order of construction,
    // so the oldest value ends up in place.
    Entorno(const char* nombre, const std::string& valor) : nombre_(nombre) {
        if (const char* v = std::getenv(nombre)) antes_ = v, habia_ = true;
        setenv(nombre, valor.c_str(), 1);
    }
    ~Entorno() {
        if (habia_) setenv(nombre_, antes_.c_str(), 1);
        else unsetenv(nombre_);
    }

private:
    // Holds the caller's pointer rather than a copy, so the name must outlive the object; string
    // literals do.
    const char* nombre_;
    std::string antes_;
    bool habia_ = false;
};

class ExtInfoTest : public ::testing::Test {
protected:
    // Each globs2 line is weight:type:pattern, and a trailing "cs" marks a case-sensitive glob.
    // The script answers only "query default" for pdf and html and exits 4 for any other type, so
    // .xls has a MIME type but no default program.
    void SetUp() override {
        fs::create_directories(d_ / "bin");
        fs::create_directories(d_ / "share" / "mime");
        WriteFileBytes(d_ / "share" / "mime" / "globs2",
                       "# globs2\n50:application/pdf:*.pdf\n50:text/html:*.htm\n60:application/x-raro:*.RaRo:cs\n"
                       "40:application/vnd.ms-excel:*.xls\n");
        Ejecutable(d_ / "bin" / "xdg-mime",
                   "#!/bin/sh\n[ \"$1 $2\" = \"query default\" ] || exit 1\n"
                   "case \"$3\" in application/pdf) echo org.prueba.Visor.desktop;; text/html) echo "
                   "navegador.desktop;; *) exit 4;; esac\n");
    }
    TempDir d_;
};

TEST_F(ExtInfoTest, AsociacionesDelEscritorio) {
    // Puts the test's bin folder first, so xdg-mime resolves to the script from SetUp.
    Entorno path("PATH", (d_ / "bin").string() + ":/usr/bin:/bin");
    Entorno datos("XDG_DATA_DIRS", (d_ / "share").string());
    Entorno casa("XDG_DATA_HOME", (d_ / "nada").string());

    // ".PDF" matches "*.pdf" because globs without "cs" are compared ignoring case.
    EXPECT_EQ(MimeDeExtension(".PDF", {(d_ / "share").string()}), "application/pdf");
    EXPECT_EQ(MimeDeExtension(".RaRo", {(d_ / "share").string()}), "application/x-raro");
    EXPECT_EQ(MimeDeExtension(".raro", {(d_ / "share").string()}), "");  // its glob is case-sensitive

    ExtInfo pdf;
    ASSERT_TRUE(GetExtInfoDefault(".pdf", pdf));
    EXPECT_TRUE(pdf.Found);
    EXPECT_EQ(pdf.Ext, ".pdf");
    EXPECT_EQ(pdf.ClassName, "org.prueba.Visor.desktop");
    EXPECT_EQ(pdf.OpenCmd, "xdg-open");
    EXPECT_EQ(pdf.PrintCmd, "");

    // No default program: not found, the class of an earlier lookup kept.
    EXPECT_FALSE(GetExtInfoDefault(".xls", pdf));
    // The .xls lookup gets a MIME type from the glob, but the script exits 4, so Found and OpenCmd
    // are cleared.
    EXPECT_FALSE(pdf.Found);
    EXPECT_EQ(pdf.OpenCmd, "");
    EXPECT_EQ(pdf.ClassName, "org.prueba.Visor.desktop");

    // Fills the program-wide ExtHtm, ExtPdf and ExtXls entries through the same lookup.
    LlenaExtInfoPrograma();
    EXPECT_EQ(ExtHtm.ClassName, "navegador.desktop");
    EXPECT_TRUE(ExtPdf.Found);
    EXPECT_FALSE(ExtXls.Found);

    // Without xdg-mime at all.
    Entorno sinNada("PATH", (d_ / "vacio").string());
    // PATH now holds only a folder that does not exist, so no xdg-mime can be run at all.
    ExtInfo otra;
    EXPECT_FALSE(GetExtInfoDefault(".pdf", otra));
    EXPECT_EQ(otra.OpenCmd, "");
}

TEST_F(ExtInfoTest, ListasDeArgumentos) {
    ExtInfo i;
    i.OpenCmd = "xdg-open";
    // The path keeps its space and stays a single argument.
    EXPECT_EQ(BuildOpenCmd(i, "open", "/tmp/a b.pdf"), (std::vector<std::string>{"xdg-open", "/tmp/a b.pdf"}));
    // The verb is matched ignoring case, and an empty file name adds no argument.
    EXPECT_EQ(BuildOpenCmd(i, "Open", ""), std::vector<std::string>{"xdg-open"});
    // PrintCmd is empty, so "print" gives an empty list, as an unknown verb does.
    EXPECT_EQ(BuildOpenCmd(i, "print", "/tmp/a.pdf"), std::vector<std::string>{});
    EXPECT_EQ(BuildOpenCmd(i, "editar", "/tmp/a.pdf"), std::vector<std::string>{});
    // A name starting with '-' gets "./" in front, so the program cannot read it as an option.
    EXPECT_EQ(BuildOpenCmd(i, "o", "-raro.pdf"), (std::vector<std::string>{"xdg-open", "./-raro.pdf"}));
    // The quoted program path is split off as one word, and %1 becomes the whole file name, with
    // ';' kept literal.
    i.OpenCmd = "\"/opt/Libre Office/soffice\" --writer \"%1\"";
    EXPECT_EQ(BuildOpenCmd(i, "open", "/tmp/x;rm -rf y.rtf"),
              (std::vector<std::string>{"/opt/Libre Office/soffice", "--writer", "/tmp/x;rm -rf y.rtf"}));
}

TEST_F(ExtInfoTest, AbreConElProcesadorConfigurado) {
    Sink().Clear();
    // A missing file is reported in a message, yet the return value is still 0.
    EXPECT_EQ(OpenWithApp((d_ / "no-existe.rtf").string(), 1, 0), 0);
    EXPECT_EQ(Sink().Last(), "Archivo no encontrado\n" + (d_ / "no-existe.rtf").string());

    const fs::path registro = d_ / "args.txt";
    // The script writes each argument it receives in brackets, one per line, so the exact argv can
    // be checked.
    Ejecutable(d_ / "bin" / "procesador",
               "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" + registro.string() + "'\n");
    // If this name ever passed through a shell, the $(touch pwned) part would create a file named
    // pwned.
    const fs::path doc = d_ / "contrato de Juan; $(touch pwned).rtf";
    WriteFileBytes(doc, "{\\rtf1}");
    // Saves the global ExtRtf. Only EXPECTs follow, so the restore at the end always runs.
    const AsocRtf antes = ExtRtf;
    ExtRtf.Ext = ".rtf";
    ExtRtf.OpenCmd = "\"" + (d_ / "bin" / "procesador").string() + "\" --vista %1";
    Sink().Clear();
    EXPECT_EQ(OpenWithApp(doc.string(), 1, 5), 0);
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(ReadFileBytes(registro), "[--vista]\n[" + doc.string() + "]\n");
    // Checks both the test folder and the current directory.
    EXPECT_FALSE(fs::exists(d_ / "pwned") || fs::exists("pwned"));
    ExtRtf = antes;
}

}  // namespace
}  // namespace qsr
