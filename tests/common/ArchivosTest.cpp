/*
 * Tests for the file helpers and the whole-file writer: copying, deleting, file facts, folder
 * creation, write checks, unique temporary names, numbered text files, line counting, path text,
 * variable expansion, running programs, desktop launchers and opening folders. Each test works in
 * its own TempDir. Errors are checked in two places: LogWatch reads what a call appended to the
 * log, and Sink() records the boxes shown to the user. Tests that change PATH, environment
 * variables, the umask, QelEnv.TempDir, the clock or CfgCalc set them back before they end. Checks
 * that need chmod are skipped under root.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "common/Archivos.h"
#include "common/ArchivoConDatos.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "support/TestSupport.h"

using namespace qsr;
using qsr::test::ReadFileBytes;
using qsr::test::Sink;
using qsr::test::TempDir;
using qsr::test::WriteFileBytes;

namespace {

// Reads the whole log file at the path LogFilePath gives for the current time, so what is seen
// depends on Now() at the call.
std::string LogText() { return ReadFileBytes(LogFilePath(Now())); }

// Log lines written while the object lives.
class LogWatch {
public:
    // Records the log's size at construction; New() returns only the bytes appended after that
    // point.
    LogWatch() : start_(LogText().size()) {}
    std::string New() const {
        const std::string t = LogText();
        // If the log is no longer than at the start (unchanged, or another file), the guard gives
        // an empty string instead of letting substr throw on a start past the end.
        return t.size() > start_ ? t.substr(start_) : std::string();
    }

private:
    std::size_t start_;
};

// Root ignores the permission bits, so the chmod-based failures (codes 70) would not happen and
// those checks are skipped.
bool IsRoot() { return geteuid() == 0; }

// Puts a folder first on PATH for the life of the object.
class PathFirst {
public:
    // Prepends the folder and a ':' so programs there are found before the system ones; the
    // destructor puts the saved value back.
    explicit PathFirst(const std::filesystem::path& dir) : saved_(std::getenv("PATH")) {
        setenv("PATH", (dir.string() + ":" + saved_).c_str(), 1);
    }
    ~PathFirst() { setenv("PATH", saved_.c_str(), 1); }

private:
    std::string saved_;
};

// The shebang plus mode 0755 let the script be run by name through PATH like a real program.
void WriteScript(const std::filesystem::path& file, const std::string& body) {
    WriteFileBytes(file, "#!/bin/sh\n" + body + "\n");
    ::chmod(file.c_str(), 0755);
}

// Polls 300 times at 10 ms, about 3 s, for a file made by a program that was started without
// waiting; the last exists() answers once more after the loop.
bool WaitForFile(const std::filesystem::path& file) {
    for (int i = 0; i < 300 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return std::filesystem::exists(file);
}

}  // namespace

TEST(Archivos, CopyFile) {
    TempDir dir;
    const std::string src = (dir / "a.db").string(), dst = (dir / "b.db").string();
    WriteFileBytes(src, "new");
    WriteFileBytes(dst, "old");
    LogWatch log;
    // With the third argument false and the destination present, the copy is refused with -2 and
    // the destination keeps "old".
    EXPECT_EQ(CopyFile(src, dst, false, true), -2);
    EXPECT_EQ(ReadFileBytes(dst), "old");
    // With overwrite allowed, success is reported as -1, not 0.
    EXPECT_EQ(CopyFile(src, dst, true, true), -1);
    EXPECT_EQ(ReadFileBytes(dst), "new");
    // Neither the refused copy nor the successful one writes to the log or shows a box.
    EXPECT_EQ(log.New(), "");
    EXPECT_TRUE(Sink().shown.empty());

    const std::string missing = (dir / "none.db").string();
    // A missing source gives 53; with the last argument false the error goes only to the log, with
    // both paths joined by " => ".
    EXPECT_EQ(CopyFile(missing, dst, true, false), 53);
    EXPECT_NE(log.New().find("\tCopyFile: Error 53, Archivo no encontrado. " + missing + " => " + dst), std::string::npos);
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(CopyFile(missing, dst, true, true), 53);
    // With the last argument true the same error becomes a box, with the paths on separate lines.
    EXPECT_EQ(Sink().Last(), "CopyFile: Error 53, Archivo no encontrado\ndesde :" + missing + "\nhacia: " + dst);
    EXPECT_EQ(Sink().shown.back().style, 48);

    // A missing destination folder gives 76; no folder is created.
    EXPECT_EQ(CopyFile(src, (dir / "no" / "b.db").string(), true, false), 76);
    if (!IsRoot()) {
        ::chmod(dst.c_str(), 0444);
        // A read-only destination gives 70.
        EXPECT_EQ(CopyFile(src, dst, true, false), 70);
    }
    // After all the failed copies only a.db and b.db remain, so no partial copy is left in the
    // folder.
    int files = 0;  // no temporary copy left behind
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) (void)e, ++files;
    EXPECT_EQ(files, 2);
}

TEST(Archivos, KillFileAndKillSilent) {
    TempDir dir;
    const std::string f = (dir / "x.txt").string();
    WriteFileBytes(f, "x");
    EXPECT_EQ(KillFile(f, true, true, true), 0);
    EXPECT_FALSE(std::filesystem::exists(f));
    LogWatch log;
    // With the second argument true, a file that is already gone counts as deleted and returns 0.
    EXPECT_EQ(KillFile(f, true, true, false), 0);  // already gone
    // With the second argument false the same call returns 53 and logs it.
    EXPECT_EQ(KillFile(f, false, true, true), 53);
    EXPECT_NE(log.New().find("Error 53, Archivo no encontrado al borrar '" + f + "'."), std::string::npos);
    EXPECT_TRUE(Sink().shown.empty());

    if (!IsRoot()) {
        const auto locked = dir / "locked";
        std::filesystem::create_directory(locked);
        WriteFileBytes(locked / "y.txt", "y");
        ::chmod(locked.c_str(), 0555);
        const std::string y = (locked / "y.txt").string();
        // The file can't be removed from a read-only folder, giving 70. Unlike the call above,
        // which has its third argument true and only logs, this one has it false and shows a box.
        EXPECT_EQ(KillFile(y, true, false, false), 70);
        EXPECT_EQ(Sink().Last(), "Error 70, Permiso denegado\nEl archivo podría estar abierto.\n" + y);
        ::chmod(locked.c_str(), 0755);
    }

    for (const char* n : {"a_1.jpg", "a_2.jpg", "b_1.jpg"}) WriteFileBytes(dir / n, "x");
    std::filesystem::create_directory(dir / "a_dir.jpg");
    // The wildcard deletes only the matching files. b_1.jpg does not match, and a_dir.jpg matches
    // but is a folder, so both stay.
    EXPECT_EQ(KillSilent((dir / "a_*.jpg").string()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "a_1.jpg"));
    EXPECT_TRUE(std::filesystem::exists(dir / "b_1.jpg"));
    EXPECT_TRUE(std::filesystem::exists(dir / "a_dir.jpg"));
    // A pattern that matches nothing returns 53 without a box.
    EXPECT_EQ(KillSilent((dir / "z_*.jpg").string()), 53);
    EXPECT_EQ(KillSilent((dir / "b_1.jpg").string()), 0);
    EXPECT_TRUE(Sink().shown.empty());
}

TEST(Archivos, FileFacts) {
    TempDir dir;
    const std::string f = (dir / "f.txt").string();
    WriteFileBytes(f, "12345");
    EXPECT_TRUE(FileExist(f));
    // An empty name, a folder and a missing path all count as not existing; only regular files do.
    EXPECT_FALSE(FileExist(""));
    EXPECT_FALSE(FileExist(dir.Path().string()));
    EXPECT_FALSE(FileExist((dir / "none").string()));
    EXPECT_EQ(FileSize(f), 5);
    EXPECT_EQ(FileSize((dir / "none").string()), -1);
    // Dates are fractions of a day, so 2.0/1440 is two minutes.
    EXPECT_NEAR(FileDate(f), Now(), 2.0 / 1440);  // local time, within two minutes
    EXPECT_EQ(FileDate((dir / "none").string()), -1);
}

TEST(Archivos, MakeDir) {
    TempDir dir;
    const std::string d = (dir / "Previred").string();
    EXPECT_EQ(MakeDir(d, false), 0);
    EXPECT_TRUE(std::filesystem::is_directory(d));
    // An existing folder gives 75 when the second argument is false and 0 when it is true.
    EXPECT_EQ(MakeDir(d, false), 75);
    EXPECT_EQ(MakeDir(d, true), 0);
    // Only the last level is created; a missing parent gives 76.
    EXPECT_EQ(MakeDir((dir / "a" / "b").string(), true), 76);
    WriteFileBytes(dir / "file", "x");
    // A regular file with the folder's name gives 75 even with the second argument true.
    EXPECT_EQ(MakeDir((dir / "file").string(), true), 75);  // a file is not the folder
}

TEST(Archivos, TestWriteDir) {
    TempDir dir;
    // A database path tests the folder of the file, and leaves nothing behind.
    EXPECT_TRUE(TestWriteDir((dir / "QsRemu.db").string(), true));
    EXPECT_TRUE(TestWriteDir(dir.Path().string() + "/", true));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    // A test.txt of the user's is neither emptied nor deleted.
    WriteFileBytes(dir / "test.txt", "mine");
    // A test.txt of the user's survives the check with its content intact.
    EXPECT_TRUE(TestWriteDir((dir / "x.db").string(), false));
    EXPECT_EQ(ReadFileBytes(dir / "test.txt"), "mine");
    std::filesystem::remove(dir / "test.txt");
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

    const std::string missing = (dir / "none").string() + "/";
    // A missing folder fails, and with the second argument false no box is shown.
    EXPECT_FALSE(TestWriteDir(missing, false));
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_FALSE(TestWriteDir(missing + "QsRemu.db", true));
    // rfind(..., 0) == 0 checks a prefix: the box starts with code 76 and the folder tested,
    // whatever follows.
    EXPECT_EQ(Sink().Last().rfind("Error 76 al escribir en el directorio\n" + missing + "\n", 0), 0u);
    if (!IsRoot()) {
        ::chmod(dir.Path().c_str(), 0555);
        // Write permission removed from the folder gives 70.
        EXPECT_FALSE(TestWriteDir((dir / "x.db").string(), true));
        EXPECT_EQ(Sink().Last().rfind("Error 70 al escribir en el directorio\n", 0), 0u);
        ::chmod(dir.Path().c_str(), 0755);
    }
}

TEST(Archivos, UniqueFileInTheTemporaryFolder) {
    TempDir dir;
    const std::string saved = QelEnv.TempDir;
    QelEnv.TempDir = dir.Path().string();
    // The name is prefix, '_', a hex counter starting at 3E8 (1000), then the extension.
    EXPECT_EQ(UniqueFile("im", ".jpg"), (dir / "im_3E8.jpg").string());
    WriteFileBytes(dir / "im_3E8.jpg", "");
    // The existing 3E8 file is skipped and the counter moves on to 3E9.
    EXPECT_EQ(UniqueFile("im", ".jpg"), (dir / "im_3E9.jpg").string());
    // Takes every counter name from ~im_3E8 to ~im_7D0, 1000 to 2000.
    for (int n = 1000; n <= 2000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "~im_%X.jpg", n);
        WriteFileBytes(dir / name, "");
    }
    SetClockForTests(DaysFromCivil(2024, 3, 5) + (14 * 3600 + 7 * 60 + 9) / 86400.0);
    // With those names taken, the name comes from the fixed clock: day 05, minute 07, second 09
    // give 50709; the hour 14 is not used.
    EXPECT_EQ(UniqueFile("~im", ".jpg"), (dir / "~im_50709.jpg").string());  // day 5, 07 min, 09 s
    // Resets the clock and the temporary folder so later tests see the real ones.
    SetClockForTests(std::nullopt);
    QelEnv.TempDir = saved;
}

TEST(Archivos, NumberedTextFiles) {
    TempDir dir;
    const std::string f = (dir / "out.txt").string();
    WriteFileBytes(f, "old content that is longer");
    // Opening for writing empties the old, longer content, as the read at the end of this block
    // shows.
    const int32_t n = OpenTextFile(f, false, true);
    ASSERT_GE(n, 1);
    // A second open file gets a different handle.
    const int32_t m = OpenTextFile(f + "2", false, true);
    EXPECT_NE(m, n);
    EXPECT_TRUE(PrintLine(n, "uno"));
    EXPECT_TRUE(PrintLine(n, "dos"));
    EXPECT_EQ(CloseTextFile(n), 0);
    EXPECT_EQ(CloseTextFile(m), 0);
    // PrintLine ends each line with CR LF.
    EXPECT_EQ(ReadFileBytes(f), "uno\r\ndos\r\n");
    // A closed handle refuses further writes.
    EXPECT_FALSE(PrintLine(n, "closed"));

    WriteFileBytes(f, "a\r\nb\nc\rd");
    const int32_t in = OpenTextFile(f, true, true);
    ASSERT_GE(in, 1);
    std::string line;
    std::vector<std::string> got;
    while (LineInput(in, line)) got.push_back(line);
    // CR LF, LF and a lone CR all end a line, and the last line counts without an ending.
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c", "d"}));
    CloseTextFile(in);

    const std::string missing = (dir / "none.txt").string();
    // A failed open returns -1; the third argument decides whether a box is shown.
    EXPECT_EQ(OpenTextFile(missing, true, false), -1);
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(OpenTextFile(missing, true, true), -1);
    EXPECT_EQ(Sink().Last(), "Error al abrir el archivo\n" + missing + "\nErr 53, Archivo no encontrado");
    // A folder can't be opened as a text file.
    EXPECT_EQ(OpenTextFile(dir.Path().string(), true, false), -1);

    WriteFileBytes(f, "Pe\xF1" "a\r\n");
    // The single byte F1 comes back as the UTF-8 ñ, and the CR LF is kept.
    EXPECT_EQ(ReadTextFile(f, true), "Peña\r\n");
    // A missing file reads as empty.
    EXPECT_EQ(ReadTextFile(missing, false), "");
    // The bytes are written exactly as given, including the NUL.
    EXPECT_EQ(SaveBinFile(f, std::string("\0\x01z", 3)), 0);
    EXPECT_EQ(ReadFileBytes(f), std::string("\0\x01z", 3));
    // A missing folder gives 76.
    EXPECT_EQ(SaveBinFile((dir / "no" / "f").string(), "x"), 76);
}

TEST(Archivos, CountFileLines) {
    TempDir dir;
    const std::string f = (dir / "Sueldos.txt").string();
    auto lines = [](int n, const std::string& end) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "linea" + end;
        return s;
    };
    struct Case {
        std::string content;
        int32_t max, count;
    } cases[] = {
        {lines(10, "\r\n"), 10, 10},
        {lines(11, "\r\n"), 10, -1},
        {lines(10, "\n"), 10, 10},   // LF files count their lines too
        {lines(3, "\r"), 10, 3},
        {"a\r\nb", 10, 2},           // a last line without an end counts
        {"", 10, 0},
        {"\r\n\r\n", 10, 2},
    };
    for (const auto& c : cases) {
        WriteFileBytes(f, c.content);
        // The content size is streamed so a failure shows which case it was.
        EXPECT_EQ(CountFileLines(f, c.max), c.count) << c.content.size();
    }
    EXPECT_TRUE(Sink().shown.empty());
    const std::string missing = (dir / "none.txt").string();
    // A missing file returns the error code negated, -53, and shows a box.
    EXPECT_EQ(CountFileLines(missing, 10), -53);
    EXPECT_EQ(Sink().Last(), "Error 53, Archivo no encontrado\n" + missing);
}

TEST(Archivos, PathTexts) {
    // The folder comes back without a trailing slash; a bare name has none.
    EXPECT_EQ(PathFolder("/home/ana/Datos/QsRemu.db"), "/home/ana/Datos");
    EXPECT_EQ(PathFolder("QsRemu.db"), "");
    EXPECT_EQ(FileExt("informe.final.pdf"), "pdf");
    EXPECT_EQ(FileExt("LEEME"), "");
    // The dot in the folder name .local is not taken as the extension.
    EXPECT_EQ(FileExt("/home/ana/.local/share/QsRemu/LEEME"), "");
    struct Case {
        std::string in, out;
    } resolve[] = {
        {"/a/b/../c.db", "/a/c.db"},
        {"/a/b/c/../../d.db", "/a/d.db"},
        {"/a/b/../../c.db", "/c.db"},
        {"b/../c.db", "c.db"},  // nothing before: the text before goes
        {"/../x", "/x"},
        {"/a/b/c.db", "/a/b/c.db"},
    };
    for (const auto& c : resolve) EXPECT_EQ(ResolvePath(c.in), c.out) << c.in;

    const std::vector<std::string> drives = {"c: [Local]", "X: [\\\\srv\\datos]", "y: [\\\\srv\\y]"};
    // The path is trimmed. It starts with X: as listed, and every drive in it, including the later
    // lowercase x:, is replaced by the bracketed UNC text.
    EXPECT_EQ(PathToUnc(" X:\\Remu\\x:\\a.db ", drives), "\\\\srv\\datos\\Remu\\\\\\srv\\datos\\a.db");
    // A path starting with x: matches no entry, because the list has X:; it is returned unchanged.
    EXPECT_EQ(PathToUnc("x:\\Remu", drives), "x:\\Remu");  // letter case differs from the list
    // c: maps to "[Local]", which is not a share, so nothing is replaced.
    EXPECT_EQ(PathToUnc("c:\\Remu", drives), "c:\\Remu");
    // A Linux path is only trimmed.
    EXPECT_EQ(PathToUnc(" /home/ana/Remu ", drives), "/home/ana/Remu");
}

TEST(Archivos, ExpandEnv) {
    setenv("QSR_TEST_VAR", "/tmp/q", 1);
    unsetenv("QSR_TEST_NONE");
    struct Case {
        std::string in, out;
    } cases[] = {
        {"%QSR_TEST_VAR%/x.txt", "/tmp/q/x.txt"},
        {"a %QSR_TEST_NONE% b", "a %QSR_TEST_NONE% b"},
        {"%QSR_TEST_NONE%QSR_TEST_VAR%", "%QSR_TEST_NONE/tmp/q"},  // its closing sign opens the next
        {"%QSR_TEST_NONE%%QSR_TEST_VAR%", "%QSR_TEST_NONE%/tmp/q"},
        {"100%", "100%"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandEnv(c.in), c.out) << c.in;
    setenv("QSR_TEST_VAR", "%QSR_TEST_VAR%%QSR_TEST_VAR%", 1);
    // The value names itself, so each expansion doubles it; the result is still bounded by 32767
    // characters, so the expansion stops.
    EXPECT_LE(ExpandEnv("%QSR_TEST_VAR%").size(), 32767u);  // a self-naming value ends
    unsetenv("QSR_TEST_VAR");
}

TEST(Archivos, ExecCmdRunsProgramsWithoutAShell) {
    using V = std::vector<std::string>;
    struct Case {
        std::string line;
        V args;
    } split[] = {
        {"prog a  b", {"prog", "a", "b"}},
        {"\"C:\\Program Files\\x.exe\" /a", {"C:\\Program Files\\x.exe", "/a"}},
        {"say \"he said \"\"hi\"\"\" $HOME;ls", {"say", "he said \"hi\"", "$HOME;ls"}},
        {"  ", {}},
        {"a \"\"", {"a", ""}},
    };
    for (const auto& c : split) EXPECT_EQ(SplitCmdLine(c.line), c.args) << c.line;

    TempDir dir;
    const auto mark = dir / "ran; touch injected";
    // The argument reaches the program whole; nothing in it is run.
    EXPECT_EQ(ExecCmd(V{"touch", mark.string()}, 1, 5000, 0), 0);
    EXPECT_TRUE(std::filesystem::exists(mark));
    EXPECT_FALSE(std::filesystem::exists("injected"));
    // It waits for the program up to the time-out, and no further.
    const auto done = dir / "done";
    // The string form is split as SplitCmdLine does and then waits; a time-out of 10000 covers the
    // 0.2 s sleep.
    EXPECT_EQ(ExecCmd("sh -c \"sleep 0.2; touch '" + done.string() + "'\"", 1, 10000, 0), 0);
    EXPECT_TRUE(std::filesystem::exists(done));
    // (The program left running holds none of the test's output.)
    const auto t0 = std::chrono::steady_clock::now();
    // With a time-out of 100 the call returns 0 while the sleep still runs. The redirection keeps
    // that leftover process off the test's output.
    EXPECT_EQ(ExecCmd(V{"sh", "-c", "exec sleep 20 >/dev/null 2>&1"}, 1, 100, 0), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));  // well under its 20 s

    LogWatch log;
    // A missing program returns errno 2 and logs the whole command line with its error text,
    // without a box.
    EXPECT_EQ(ExecCmd("qsr-no-such-program --with args", 1, 0, 0), 2);
    EXPECT_NE(log.New().find("\tExecCmd: [qsr-no-such-program --with args] error 2, No such file or directory"),
              std::string::npos);
    EXPECT_EQ(ExecCmd("qsr-no-such-program --with args", 1, 0, 10), 2);
    // A last argument of 10 cuts the logged command to its first ten characters, "qsr-no-suc".
    EXPECT_NE(log.New().find("\tExecCmd: [qsr-no-suc] error 2"), std::string::npos);
    EXPECT_TRUE(Sink().shown.empty());
}

TEST(Archivos, CreateLnkPutsALauncherOnTheDesktop) {
    TempDir dir;
    setenv("XDG_DESKTOP_DIR", dir.Path().c_str(), 1);
    // XDG_DESKTOP_DIR, when set, is the desktop folder.
    EXPECT_EQ(DesktopDir(), dir.Path().string());
    const std::string target = "/opt/Qs Remu/qsremu";
    // The file is named after the title, % included. Exec quotes the target because of its space,
    // and Path is the target's folder.
    EXPECT_TRUE(CreateLnk(target, "QsRemu 100%"));
    const auto file = dir / "QsRemu 100%.desktop";
    EXPECT_EQ(ReadFileBytes(file),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=QsRemu 100%\n"
              "Exec=\"/opt/Qs Remu/qsremu\"\nPath=/opt/Qs Remu\nTerminal=false\n");
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The launcher is made executable by its owner.
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    EXPECT_TRUE(Sink().shown.empty());

    // An existing launcher with the same name is left as it was, and a box asks the user to remove
    // it.
    EXPECT_FALSE(CreateLnk("/other", "QsRemu 100%"));
    EXPECT_EQ(Sink().Last(),
              "Ya existe un ícono con el nombre 'QsRemu 100%' en el escritorio.\nElimínelo y vuelva a intentar.");
    EXPECT_NE(ReadFileBytes(file).find("/opt/Qs Remu/"), std::string::npos);

    // Without arguments: the program itself under the application title.
    EXPECT_TRUE(CreateLnk("", ""));
    EXPECT_NE(ReadFileBytes(dir / (AppTitle() + ".desktop"))
                  .find("Exec=" + QelEnv.AppDir + "/" + QelEnv.AppExeName + "\n"),
              std::string::npos);
    unsetenv("XDG_DESKTOP_DIR");

    const std::string cfg = (dir / "cfg").string();
    std::filesystem::create_directory(cfg);
    // The user-dirs.dirs file in XDG_CONFIG_HOME is read: the "# x" line is skipped and $HOME in
    // the value is expanded.
    WriteFileBytes(dir / "cfg" / "user-dirs.dirs", "# x\nXDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n");
    const char* savedCfg = std::getenv("XDG_CONFIG_HOME");
    const std::string restore = savedCfg ? savedCfg : "";
    setenv("XDG_CONFIG_HOME", cfg.c_str(), 1);
    EXPECT_EQ(DesktopDir(), std::string(std::getenv("HOME")) + "/Escritorio");
    // Restores XDG_CONFIG_HOME, or unsets it again if it was not set before.
    if (savedCfg) setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

TEST(Archivos, OpenFolderAndCalculatorGoThroughTheDesktop) {
    TempDir dir;
    const auto args = dir / "args.txt";
    // The fake xdg-open writes its first argument to args.txt and exits with QSR_FAKE_RC, or 0 if
    // that is unset.
    WriteScript(dir / "xdg-open", "printf '%s' \"$1\" > '" + args.string() + "'\nexit ${QSR_FAKE_RC:-0}");
    PathFirst path(dir.Path());

    // Given a file, the folder is opened, with a trailing slash; values of 32 and up mean success
    // here.
    EXPECT_GE(OpenFolder("/home/ana/Previred/202403.txt", true), 32);
    EXPECT_EQ(ReadFileBytes(args), "/home/ana/Previred/");
    EXPECT_GE(ShellOpen("-rf"), 32);
    // "./" is put before a name starting with '-', so the opener can't take it as an option.
    EXPECT_EQ(ReadFileBytes(args), "./-rf");
    EXPECT_TRUE(Sink().shown.empty());

    setenv("QSR_FAKE_RC", "2", 1);
    // The opener's nonzero exit status is returned and shown in a box with the folder.
    EXPECT_EQ(OpenFolder("/home/ana/none", false), 2);
    EXPECT_EQ(Sink().Last(), "No se pudo abrir la carpeta\n/home/ana/none");
    unsetenv("QSR_FAKE_RC");
    Sink().Clear();

    const std::string savedCalc = CfgCalc;
    const auto calcRan = dir / "calc-ran";
    WriteScript(dir / "mycalc", "touch '" + calcRan.string() + "'");
    CfgCalc = (dir / "mycalc").string();
    OpenCalc();
    // OpenCalc doesn't wait for the program, so the test polls for the file it makes.
    EXPECT_TRUE(WaitForFile(calcRan));
    EXPECT_TRUE(Sink().shown.empty());

    CfgCalc = "/qsr/none/calc";
    OpenCalc();
    // A calculator that can't be started shows errno 2 and the configured path.
    EXPECT_EQ(Sink().Last(), "Error 2, No such file or directory\n/qsr/none/calc");
    CfgCalc = savedCalc;
}

// The shared whole-file writer: owner-only, and on a disk that fills at any
// point of the file, the previous file stays, no temporary is left, and the
// cause is said in the clerk's words.
TEST(EscribeArchivoEntero, EscribeSoloParaElDuenoYReemplazaEntero) {
    TempDir dir;
    const auto ruta = dir / "Previred_202404.txt";
    // With the umask at 0, the 0600 mode can only come from the writer itself.
    const mode_t antes = ::umask(0);  // even a permissive mask gives 0600
    EXPECT_EQ(EscribeArchivoEntero(ruta.string(), "uno\r\n"), 0);
    ::umask(antes);
    EXPECT_EQ(ReadFileBytes(ruta), "uno\r\n");
    EXPECT_EQ(qsr::test::ModoArchivo(ruta), 0600);
    // An older file of the user's, world-readable, is replaced by an owner-only one.
    ::chmod(ruta.c_str(), 0644);
    EXPECT_EQ(EscribeArchivoEntero(ruta.string(), "dos\r\n"), 0);
    EXPECT_EQ(ReadFileBytes(ruta), "dos\r\n");
    EXPECT_EQ(qsr::test::ModoArchivo(ruta), 0600);
    // Only the target is in the folder, so no temporary file remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()),
              1);
    // SaveBinFile goes the same way.
    EXPECT_EQ(SaveBinFile((dir / "b.bin").string(), "x"), 0);
    EXPECT_EQ(qsr::test::ModoArchivo(dir / "b.bin"), 0600);
}

TEST(EscribeArchivoEntero, DiscoLlenoDejaElArchivoAnterior) {
    TempDir dir;
    const auto ruta = dir / "archivo.csv";
    const std::string anterior = "anterior\r\n";
    const std::string nuevo(100000, 'x');
    // The limits run from 1 byte to one below the 100000 bytes written, so the failure can come at
    // any point of the write.
    for (long long limite : {1LL, 4096LL, 65536LL, 99999LL}) {
        WriteFileBytes(ruta, anterior);
        int e = 0;
        {
            qsr::test::LimiteArchivos lleno(limite);
            e = EscribeArchivoEntero(ruta.string(), nuevo);
        }
        // Each of these returns EFBIG, keeps the old content and leaves no temporary file.
        EXPECT_EQ(e, EFBIG) << limite;
        EXPECT_EQ(ReadFileBytes(ruta), anterior) << limite;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()),
                  1)
            << "a temporary file was left, limit " << limite;
    }
    {
        // A limit equal to the size exactly is enough to succeed.
        qsr::test::LimiteArchivos justo(100000);
        EXPECT_EQ(EscribeArchivoEntero(ruta.string(), nuevo), 0);
    }
    EXPECT_EQ(ReadFileBytes(ruta), nuevo);
}

// A file whose stored data go with it: the data's commit runs once the new
// file is in place; when it fails the previous file comes back (or the new
// one goes when there was none), the failure reaches the caller and no
// temporary name is left; a write that fails never runs the commit.
TEST(EscribeArchivoEntero, ConDatosQueNoSeGuardanVuelveElAnterior) {
    TempDir dir;
    const auto ruta = dir / "F1887.csv";
    const auto cuantos = [&] {
        return std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator());
    };
    const auto falla = [] { throw std::runtime_error("disco lleno"); };
    int confirmados = 0;
    const auto confirma = [&] { ++confirmados; };

    // The commit throws and there was no file before, so the new file is removed and the exception
    // reaches the caller.
    EXPECT_THROW(EscribeArchivoConDatos(ruta.string(), "nuevo", falla), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(ruta));
    EXPECT_EQ(cuantos(), 0);

    WriteFileBytes(ruta, "anterior");
    // With a previous file, that file comes back after the commit fails.
    EXPECT_THROW(EscribeArchivoConDatos(ruta.string(), "nuevo", falla), std::runtime_error);
    EXPECT_EQ(ReadFileBytes(ruta), "anterior");
    EXPECT_EQ(cuantos(), 1);

    {
        qsr::test::LimiteArchivos lleno(3);
        // The 5-byte write fails under a limit of 3; the commit never runs and the old file stays.
        EXPECT_EQ(EscribeArchivoConDatos(ruta.string(), "nuevo", confirma), EFBIG);
    }
    EXPECT_EQ(confirmados, 0);
    EXPECT_EQ(ReadFileBytes(ruta), "anterior");
    EXPECT_EQ(cuantos(), 1);

    EXPECT_EQ(EscribeArchivoConDatos(ruta.string(), "nuevo", [&] {
                  // The commit sees the new file in its place.
                  EXPECT_EQ(ReadFileBytes(ruta), "nuevo");
                  confirma();
              }),
              0);
    EXPECT_EQ(confirmados, 1);
    EXPECT_EQ(ReadFileBytes(ruta), "nuevo");
    EXPECT_EQ(qsr::test::ModoArchivo(ruta), 0600);
    EXPECT_EQ(cuantos(), 1);
    // The name used to keep the previous file is one EsNombreTemporal accepts as the program's own
    // temporary name.
    EXPECT_TRUE(EsNombreTemporal(std::filesystem::path(NombreAnterior(ruta.string())).filename().string()));
}

TEST(EscribeArchivoEntero, LaCausaEnPalabrasDelUsuario) {
    for (int e : {ENOSPC, EFBIG})
        EXPECT_EQ(CausaEscritura(e), "no hay espacio en el disco") << e;
    EXPECT_EQ(CausaEscritura(ENOENT), "la carpeta no existe");
    EXPECT_EQ(MensajeEscrituraFallida("/x/a.txt", ENOSPC),
              "No se pudo escribir el archivo /x/a.txt\nCausa: no hay espacio en el disco.\n"
              "El archivo anterior, si lo había, quedó sin cambios.");

    TempDir dir;
    // Cleared so that exactly this call's box is counted.
    Sink().Clear();
    const std::string falta = (dir / "no" / "a.txt").string();
    EXPECT_FALSE(GrabaArchivoEntero(falta, "x"));
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().shown[0].text, MensajeEscrituraFallida(falta, ENOENT));
    // The bits of the style under 0x70 must equal vbCritical.
    EXPECT_EQ(Sink().shown[0].style & 0x70, vbCritical);
}

TEST(EscribeArchivoEntero, NombresTemporalesDelPrograma) {
    long pid = 0;
    // NombreTemporal builds the process id into the name, and EsNombreTemporal reads it back out.
    EXPECT_TRUE(EsNombreTemporal(std::filesystem::path(NombreTemporal("/d/Previred.txt")).filename().string(), &pid));
    EXPECT_EQ(pid, static_cast<long>(::getpid()));
    // Rejected: a plain .tmp, no digits, a letter among the digits, no base name, an extension
    // after .tmp, and ten digits.
    for (const char* ajeno : {"a.tmp", "a.~.tmp", "a.~12x.tmp", ".~12.tmp", "a.~12.tmp.txt", "a.~1234567890.tmp"})
        EXPECT_FALSE(EsNombreTemporal(ajeno)) << ajeno;
}
