/*
 * Checks the settings-file reader and writer built on sections and keys, the setup of the two
 * settings file paths, and the command-line option and debug-level readers. Reads match names in
 * any case, use the first matching section and decode files in either encoding; writes keep the
 * file's existing line ends and leave no temporary file behind. Tests that change global state,
 * such as QelEnv or the stored command line, put it back before they end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/Env.h"
#include "common/Ini.h"
#include "common/TextFold.h"
#include "support/TestSupport.h"

using namespace qsr;
using qsr::test::ReadFileBytes;
using qsr::test::Sink;
using qsr::test::WriteFileBytes;

namespace {
// A comment, a padded key and value, a quoted value, a blank line, and a second section differing
// from the first only in case, so a read must stop at the first match.
const char kSample[] =
    "; settings\r\n"
    "[Config]\r\n"
    "  Calc = gnome-calculator  \r\n"
    "Quoted=\"  two words \"\r\n"
    "\r\n"
    "[Opciones]\r\n"
    "Orden=Nombre\r\n"
    "[config]\r\n"
    "Calc=second section ignored\r\n";
}  // namespace

// Names are trimmed and matched in any case, and values are trimmed after one pair of enclosing
// quotes is dropped; a missing key, section or file gives the default, itself trimmed.
TEST(Ini, ReadsLikeThePrivateProfileFunctions) {
    qsr::test::TempDir dir;
    const std::string f = (dir / "QsRemu.ini").string();
    WriteFileBytes(f, kSample);
    struct Case {
        std::string section, key, deflt, value;
    } cases[] = {
        {"Config", "Calc", "x", "gnome-calculator"},
        {"CONFIG", "calc", "x", "gnome-calculator"},   // names match in any case
        {" config ", " CALC ", "x", "gnome-calculator"},
        {"Config", "Quoted", "", "two words"},          // matching quotes dropped, then trimmed
        {"Config", "Orden", "  dflt  ", "dflt"},        // key of another section
        {"Opciones", "orden", "", "Nombre"},
        {"Nada", "Calc", "d", "d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadIni(f, c.section, c.key, c.deflt), c.value) << c.section << "/" << c.key;
    EXPECT_EQ(ReadIni((dir / "missing.ini").string(), "Config", "Calc", "Calc.exe"), "Calc.exe");
    EXPECT_EQ(ReadIni("", "Config", "Calc", "d"), "d");

    // Files with LF line ends and files in Windows-1252 read the same.
    WriteFileBytes(f, "[Empresa]\nNombre=Pe\xF1" "alol\xE9n\nDir=x\n");
    EXPECT_EQ(ReadIni(f, "EMPRESA", "nombre", ""), "Peñalolén");
    EXPECT_EQ(ReadIni(f, "Empresa", "Dir", ""), "x");
}

// A read value is cut to 4998 characters: 5000 two-byte ñ come back as 4998 of them, 9996 bytes.
TEST(Ini, LongValuesAreCut) {
    qsr::test::TempDir dir;
    const std::string f = (dir / "a.ini").string();
    ASSERT_TRUE(WriteIni(f, "S", std::string("K"), std::string(6000, 'x')));
    EXPECT_EQ(ReadIni(f, "S", "K", ""), std::string(4998, 'x'));
    std::string enyes;
    for (int i = 0; i < 5000; ++i) enyes += "ñ";
    ASSERT_TRUE(WriteIni(f, "S", std::string("K"), enyes));
    EXPECT_EQ(ReadIni(f, "S", "K", ""), enyes.substr(0, 4998 * 2));  // characters, not bytes
}

TEST(Ini, WritesUpdatesAndDeletes) {
    qsr::test::TempDir dir;
    const std::string f = (dir / "QsRemu.cfg").string();
    WriteFileBytes(f, kSample);

    // An existing key keeps its place and the file's spelling, Calc, but loses the old padding.
    ASSERT_TRUE(WriteIni(f, "CONFIG", std::string("CALC"), std::string("kcalc")));
    // A new key goes after the section's last line with text, ahead of the blank line that closes
    // the section.
    ASSERT_TRUE(WriteIni(f, "config", std::string("Nuevo"), std::string("1")));
    // A missing section is appended after a blank line, with the file's CRLF line ends.
    ASSERT_TRUE(WriteIni(f, "DataBase", std::string("Compact"), std::string("45000")));
    ASSERT_TRUE(WriteIni(f, "Opciones", std::string("Vacio"), std::string("")));
    ASSERT_TRUE(WriteIni(f, "Opciones", std::string("orden"), std::nullopt));  // deletes the key
    ASSERT_TRUE(WriteIni(f, "Nada", std::string("x"), std::nullopt));          // nothing to delete
    EXPECT_EQ(ReadFileBytes(f),
              "; settings\r\n"
              "[Config]\r\n"
              "Calc=kcalc\r\n"
              "Quoted=\"  two words \"\r\n"
              "Nuevo=1\r\n"
              "\r\n"
              "[Opciones]\r\n"
              "Vacio=\r\n"
              "[config]\r\n"
              "Calc=second section ignored\r\n"
              "\r\n"
              "[DataBase]\r\n"
              "Compact=45000\r\n");
    EXPECT_EQ(ReadIni(f, "Opciones", "Vacio", "dflt"), "");  // present but empty
    EXPECT_EQ(ReadIni(f, "Opciones", "Orden", "dflt"), "dflt");

    // Deleting a section removes every section of that name.
    ASSERT_TRUE(WriteIni(f, "CONFIG", std::nullopt, std::nullopt));
    EXPECT_EQ(ReadFileBytes(f), "; settings\r\n[Opciones]\r\nVacio=\r\n[DataBase]\r\nCompact=45000\r\n");
    EXPECT_EQ(ReadIni(f, "Config", "Calc", "none"), "none");

    // A new file is written with LF line ends, in UTF-8; no temporary file stays.
    const std::string g = (dir / "new.ini").string();
    ASSERT_TRUE(WriteIni(g, "Config-José", std::string("LastUser"), std::string("ÑUÑO")));
    EXPECT_EQ(ReadFileBytes(g), "[Config-José]\nLastUser=ÑUÑO\n");
    EXPECT_EQ(ReadIni(g, "config-josé", "lastuser", ""), "ÑUÑO");
    int files = 0;
    // Counts the directory entries: only the two written files remain.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) (void)e, ++files;
    EXPECT_EQ(files, 2);
}

// Several values in one rewrite, and none when each key already reads as
// its value, however the file spells it (blanks, the key's case).
TEST(Ini, SeveralValuesAreWrittenOnceAndOnlyWhenOneDiffers) {
    qsr::test::TempDir dir;
    const std::string f = (dir / "QsRemu.ini").string();
    WriteFileBytes(f, kSample);
    // The inode is compared because a write that replaces the file would change it, even with
    // identical bytes.
    struct stat antes {};
    ASSERT_EQ(::stat(f.c_str(), &antes), 0);
    ASSERT_TRUE(WriteIniValues(f, {{"config", "CALC", "gnome-calculator"}, {"OPCIONES", "orden", "Nombre"}}));
    struct stat despues {};
    ASSERT_EQ(::stat(f.c_str(), &despues), 0);
    EXPECT_EQ(despues.st_ino, antes.st_ino) << "rewritten with nothing to change";
    EXPECT_EQ(ReadFileBytes(f), kSample);

    // One differing value rewrites the file once: the unchanged Calc line keeps its padding, and
    // the CR and the LF in a value become a blank each.
    ASSERT_TRUE(WriteIniValues(f, {{"Config", "Calc", "gnome-calculator"},
                                   {"Opciones", "Orden", "Rut"},
                                   {"Nueva", "Clave", "v\r\nx=1"}}));
    EXPECT_EQ(ReadFileBytes(f),
              "; settings\r\n"
              "[Config]\r\n"
              "  Calc = gnome-calculator  \r\n"
              "Quoted=\"  two words \"\r\n"
              "\r\n"
              "[Opciones]\r\n"
              "Orden=Rut\r\n"
              "[config]\r\n"
              "Calc=second section ignored\r\n"
              "\r\n"
              "[Nueva]\r\n"
              "Clave=v  x=1\r\n");
    // An empty file name fails.
    EXPECT_FALSE(WriteIniValues("", {{"S", "K", "v"}}));
}

TEST(Ini, AValueCannotAddLinesAndFailedWritesSayFalse) {
    qsr::test::TempDir dir;
    const std::string f = (dir / "a.ini").string();
    // Line breaks turn into blanks, so a value cannot add a section or key of its own.
    ASSERT_TRUE(WriteIni(f, "Mail", std::string("User"), std::string("x\r\n[DataBase]\nCompact=1")));
    EXPECT_EQ(ReadIni(f, "DataBase", "Compact", "none"), "none");
    EXPECT_EQ(ReadIni(f, "Mail", "User", ""), "x  [DataBase] Compact=1");

    // A missing directory or an empty path fails instead of creating anything.
    EXPECT_FALSE(WriteIni((dir / "no" / "a.ini").string(), "S", std::string("K"), std::string("v")));
    EXPECT_FALSE(WriteIni("", "S", std::string("K"), std::string("v")));
    // Skipped as root, who can write a read-only file; otherwise the failed write must leave the
    // bytes untouched.
    if (geteuid() != 0) {
        ::chmod(f.c_str(), 0444);
        const std::string before = ReadFileBytes(f);
        EXPECT_FALSE(WriteIni(f, "S", std::string("K"), std::string("v")));
        EXPECT_EQ(ReadFileBytes(f), before);
    }
}

TEST(Ini, IniPathAndLastUser) {
    qsr::test::TempDir dir;
    const QelEnvRecord saved = QelEnv;
    QelEnv.WinDir = dir.Path().string();
    QelEnv.WorkDir = (dir / "work").string();
    QelEnv.WinUser = "pedro";
    // Builds the ini path under WinDir, creating its folder, and the cfg path under WorkDir.
    InitIniPaths();
    EXPECT_EQ(IniFile, (dir / "Velmorin" / "QsRemu.ini").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Velmorin"));
    EXPECT_EQ(CfgFile, (dir / "work" / "QsRemu.cfg").string());

    std::string section;
    // With nothing stored the default comes back, and the per-user section Config-<WinUser> is
    // filled in.
    EXPECT_EQ(ReadLastUser(IniFile, "ADMIN", section), "ADMIN");
    EXPECT_EQ(section, "Config-pedro");
    EXPECT_TRUE(Sink().shown.empty());
    section.clear();
    // SetLastUser fills in the same section even after it was cleared, and the name is stored as
    // given.
    SetLastUser(IniFile, "María", section);
    EXPECT_EQ(section, "Config-pedro");
    EXPECT_EQ(ReadIni(IniFile, "CONFIG-PEDRO", "LastUser", ""), "María");

    // With no ini file named, the default comes back and a message is shown to the user.
    section = "Otra";
    EXPECT_EQ(ReadLastUser("", "ADMIN", section), "ADMIN");
    EXPECT_EQ(Sink().Last(), "Falta definir el .INI");
    EXPECT_EQ(Sink().shown.back().style, 48);
    QelEnv = saved;
}

// Options start with / or --, match in any case and take =value; a plain argument after a value
// joins it with a blank, the last occurrence wins, a bare option gives the bare value unless that
// is empty, and a missing one gives the absent value.
TEST(CmdLine, Options) {
    using V = std::vector<std::string>;
    struct Case {
        V args;
        std::string name, absent, bare, value;
    } cases[] = {
        {{"/Dir=D:\\Datos", "Remu", "/Dbg"}, "Dir", "", "", "D:\\Datos Remu"},
        {{"/Dir=D:\\Datos", "Remu", "/Dbg"}, "Dbg", "", "1", "1"},
        {{"/dbg=579"}, "Dbg", "", "1", "579"},
        {{"--dbg=7"}, "Dbg", "", "1", "7"},
        {{"--dbg"}, "Dbg", "", "1", "1"},
        {{"--dir=/home/ana/Datos Remu", "--dbg"}, "Dir", "", "", "/home/ana/Datos Remu"},
        {{"/Dbgx"}, "Dbg", "a", "b", ""},
        {{}, "Dbg", "absent", "bare", "absent"},
        {{"/Dir"}, "Dir", "absent", "bare", "bare"},
        {{"/Dir"}, "Dir", "absent", "", "absent"},
        {{"/Dir=  "}, "Dir", "absent", "", ""},
        {{"/home/u/dbg"}, "Dbg", "", "1", ""},   // a path is not the option
        {{"/Dbg", "/Dbg=5"}, "Dbg", "", "1", "5"},
    };
    for (const auto& c : cases) {
        SetCmdLine(c.args);
        EXPECT_EQ(CmdLineParam(c.name, c.absent, c.bare), c.value)
            << c.name << " in " << (c.args.empty() ? "" : c.args[0]);
    }
    // The argc/argv form is read the same way, the option name again matched in any case.
    const char* argv[] = {"qsremu", "/DIR=x"};
    SetCmdLine(2, argv);
    EXPECT_EQ(CmdLineParam("Dir", "", ""), "x");
    SetCmdLine(std::vector<std::string>{});
}

// The level is the /Dbg value capped at 32767; a non-empty Debug.txt in the app directory gives 1
// without the option and also overrides /Dbg=0.
TEST(CmdLine, DebugLevel) {
    qsr::test::TempDir dir;
    const std::string savedAppDir = QelEnv.AppDir;
    QelEnv.AppDir = dir.Path().string();
    struct Case {
        std::vector<std::string> args;
        const char* debugTxt;  // nullptr: no file
        int16_t level;
    } cases[] = {
        {{"/Dbg"}, nullptr, 1},
        {{"/Dbg=579"}, nullptr, 579},
        {{}, nullptr, 0},
        {{}, "", 0},
        {{}, "x", 1},
        {{"/Dbg=0"}, "x", 1},
        {{"/Dbg=99999"}, nullptr, 32767},
    };
    for (const auto& c : cases) {
        SetCmdLine(c.args);
        // Removed on each round so the file of one case never carries into the next.
        std::filesystem::remove(dir / "Debug.txt");
        if (c.debugTxt) WriteFileBytes(dir / "Debug.txt", c.debugTxt);
        EXPECT_EQ(DebugLevel(), c.level) << (c.args.empty() ? "-" : c.args[0]);
    }
    SetCmdLine(std::vector<std::string>{});
    QelEnv.AppDir = savedAppDir;
}
