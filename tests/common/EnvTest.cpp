// The environment: start line, build date of the product name, the regional
// check, versions, registry stand-ins and the network address reader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/Log.h"
#include "support/TestSupport.h"

using namespace qsr;
using qsr::test::Sink;
namespace fs = std::filesystem;

namespace {

// Last line written to the log at the fixed test moment, its text field only.
std::string LastLogText(double when) {
    const std::string all = qsr::test::ReadFileBytes(LogFilePath(when));
    if (all.size() < 2) return std::string();
    const auto end = all.size() - 2;  // drop the final CRLF
    // Searches back from just before the final CRLF; with none found, the last line starts at byte
    // 0. Example: "a\r\nbc\r\n" has end 5 and start 1, so the line is bytes 3..4, "bc".
    const auto start = all.rfind("\r\n", end - 1);
    const std::string line = all.substr(start == std::string::npos ? 0 : start + 2, end - (start == std::string::npos ? 0 : start + 2));
    std::size_t pos = 0;
    // Skips four tab-separated leading fields, each search starting after the previous tab, so any
    // tabs inside the text field itself are kept.
    for (int i = 0; i < 4; ++i) pos = line.find('\t', pos) + 1;
    return line.substr(pos);
}

// Pins the clock for the object's scope and releases it on destruction, so the log file name and
// the start time of a test are known in advance.
class FixedClock {
public:
    explicit FixedClock(double when) { SetClockForTests(when); }
    ~FixedClock() { SetClockForTests(std::nullopt); }
};

}  // namespace

// Each of the three dot-separated parts is widened to three digits so versions compare as text; a
// longer part keeps its last three digits (1234 gives 234), a missing third part becomes 000, and
// a single part or empty text gives the empty string.
TEST(Env, VerPad) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"7.1.12", "007.001.012"},
        {"10.0.1234", "010.000.234"},
        {"1.0.0", "001.000.000"},
        {"2.15", "002.015.000"},
        {"7", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(VerPad(c.in), c.out) << c.in;
    // Padded, 007.009.099 sorts below 007.010.000, though the raw texts would sort the other way
    // because '9' is above '1'.
    EXPECT_LT(VerPad("7.9.99"), VerPad("7.10.0"));
}

// The date is a trailing run of six or eight digits read as yymmdd or yyyymmdd, 99 meaning 1999; a
// month or day out of range carries forward, and the remaining text is trimmed. Without a trailing
// number the date is 0 and the text is kept as given, trailing blank included.
TEST(Env, SplitProductName) {
    struct Case {
        std::string product;
        long date;
        std::string text;
    } cases[] = {
        {"QsRemu - 20221230", DaysFromCivil(2022, 12, 30), "QsRemu -"},
        {"  QsRemu 20221230  ", DaysFromCivil(2022, 12, 30), "QsRemu"},
        {"QsRemu 221230", DaysFromCivil(2022, 12, 30), "QsRemu"},
        {"QsRemu 991231", DaysFromCivil(1999, 12, 31), "QsRemu"},
        {"QsRemu 20221301", DaysFromCivil(2023, 1, 1), "QsRemu"},   // month 13 carries
        {"QsRemu 20230230", DaysFromCivil(2023, 3, 2), "QsRemu"},   // 30 Feb carries
        {"QsRemu", 0, "QsRemu"},
        {"QsRemu v2 ", 0, "QsRemu v2 "},
    };
    for (const auto& c : cases) {
        // Starts at -1 so the cases prove the call writes 0 when there is no date, rather than
        // leaving the variable alone.
        int32_t date = -1;
        std::string text;
        SplitProductName(c.product, date, text);
        EXPECT_EQ(date, c.date) << c.product;
        EXPECT_EQ(text, c.text) << c.product;
    }
}

// The build date shows as the day, a lowercase three-letter month and the year.
TEST(Env, StartLineLayout) {
    QelEnvRecord e;
    e.AppExeName = "qsremu";
    e.ProductText = "QsRemu -";
    e.AppVersion = "1.2.3";
    e.AppExeDate = static_cast<int32_t>(DaysFromCivil(2022, 9, 5));
    e.PcName = "OFICINA1";
    e.WinUser = "maria";
    EXPECT_EQ(StartLine(e, 4321),
              "qsremu - QsRemu - v.1.2.3 - 5 sep 2022, PC: OFICINA1, User: maria, pid:4321");
    // Without a build date the line shows day 0.
    e.AppExeDate = 0;
    // Day 0 is 30 December 1899, the origin of these day numbers.
    EXPECT_EQ(StartLine(e, 7), "qsremu - QsRemu - v.1.2.3 - 30 dic 1899, PC: OFICINA1, User: maria, pid:7");
}

TEST(Env, InitQelWritesTheStartLine) {
    // The .5 puts the pinned moment at noon; StartTime must equal it exactly, so InitQel takes its
    // time from the pinned clock.
    const double when = DaysFromCivil(2024, 3, 14) + 0.5;
    FixedClock clock(when);
    InitQel();
    const QelEnvRecord& e = QelEnv;
    EXPECT_EQ(e.StartTime, when);
    EXPECT_EQ(e.AppExeName, "qsr_test_common");
    EXPECT_EQ(e.DecSep, ',');
    EXPECT_FALSE(e.TempDir.empty());
    EXPECT_EQ(e.AppDir, e.AppPath);
    // The month table is indexed from 1, so index 9 is the ninth month.
    EXPECT_EQ(e.MesNombre[9], "Septiembre");
    EXPECT_EQ(e.DiaSemana[3], "Miércoles");
    EXPECT_EQ(e.SiNo[1], "Si");
    ASSERT_NE(e.AppExeDate, 0);  // the build stamps its date into the product name
    int y, m, d;
    CivilFromDays(e.AppExeDate, y, m, d);
    // Index 0 is left empty so the month number from CivilFromDays indexes the table directly.
    static const char* abbrev[] = {"", "ene", "feb", "mar", "abr", "may", "jun",
                                   "jul", "ago", "sep", "oct", "nov", "dic"};
    // Rebuilt from live values, because the version, build date, host, user and pid change from
    // run to run.
    const std::string expected = "qsr_test_common - QsRemu - v." + e.AppVersion + " - " +
                                 std::to_string(d) + " " + abbrev[m] + " " + std::to_string(y) +
                                 ", PC: " + GetPcName() + ", User: " + GetWinUser() +
                                 ", pid:" + std::to_string(getpid());
    EXPECT_EQ(LastLogText(when), expected);
}

// A case fails when the number and currency separators disagree; its log line ends with a Num
// sample in the given separators and the Mon sample, and the message is shown once.
TEST(Env, ChkRegional) {
    const double when = DaysFromCivil(2024, 4, 2) + 0.25;
    FixedClock clock(when);
    const std::string msg =
        "¡ATENCIÓN!\nLos signos de decimales o separadores de miles no son consistentes en "
        "Números y Monedas.\nRevise en Configuración Regional en el Panel de Control.";
    struct Case {
        const char *dec, *monDec, *thou, *monThou;
        const char* num;  // empty: consistent
    } cases[] = {
        {",", ",", ".", ".", ""},
        {",", "", ".", ".", ""},        // a missing currency separator never fails
        {",", ".", ".", ".", "12.345,64"},
        {",", ",", ".", ",", "23.456,74"},
        {",", ",", ",", ",", "34.567,84"},
    };
    for (const auto& c : cases) {
        // Clears the shown messages and writes a marker, so a consistent case can prove it logged
        // nothing after the marker.
        Sink().Clear();
        WriteLog("marker");
        const bool ok = ChkRegional(true, c.dec, c.monDec, c.thou, c.monThou);
        if (std::string(c.num).empty()) {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(Sink().shown.empty());
            EXPECT_EQ(LastLogText(when), "marker");
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(LastLogText(when), msg + " Num=" + c.num + " Mon=$12.345,64");
            ASSERT_EQ(Sink().shown.size(), 1u);
            EXPECT_EQ(Sink().shown[0].text, msg);
            EXPECT_EQ(Sink().shown[0].style, 16);
        }
    }
    // Without showMsg only the log hears of it.
    Sink().Clear();
    EXPECT_FALSE(ChkRegional(false, ",", ".", ".", "."));
    EXPECT_TRUE(Sink().shown.empty());
    // The program's own settings always pass.
    EXPECT_TRUE(ChkRegional(true));
    EXPECT_TRUE(Sink().shown.empty());
}

// Key paths and value names match in any case; only the current-user international values answer,
// and other keys give the empty string, not the default passed in.
TEST(Env, RegistryStandIns) {
    EXPECT_EQ(RegGetStr(HKEY_CURRENT_USER, "Control Panel\\International", "sDecimal", "."), ",");
    EXPECT_EQ(RegGetStr(HKEY_CURRENT_USER, "control panel\\international", "SMONTHOUSANDSEP", ","), ".");
    EXPECT_EQ(RegGetStr(HKEY_LOCAL_MACHINE, "Control Panel\\International", "sDecimal", "x"), "");
    EXPECT_EQ(RegGetStr(HKEY_CURRENT_USER, "Software\\Classes\\.pdf", "", "x"), "");
    EXPECT_EQ(RegRootName(HKEY_CLASSES_ROOT), "HKCR");
    EXPECT_EQ(RegRootName(HKEY_CURRENT_USER), "HKCU");
    EXPECT_EQ(RegRootName(HKEY_LOCAL_MACHINE), "HKLM");
    // An unknown root gives a four-character placeholder.
    EXPECT_EQ(RegRootName(5), "????");
    EXPECT_EQ(ShellRegRead("HKCU\\Software\\Nothing"), "");
    std::string unc = "stale";
    // A local path fails and clears the output, as the stale text shows.
    EXPECT_NE(UncPath("/srv/qsremu", unc), 0);
    EXPECT_EQ(unc, "");
}

// Sets an environment variable for the scope and puts the old value back.
class EnvScope {
public:
    // Records whether the variable existed, because putting back an empty value and removing it
    // differ; the old value is copied before setenv can replace the string getenv pointed at.
    EnvScope(const char* name, const std::string& value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvScope() {
        if (had_) ::setenv(name_, old_.c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Not owned: the name must outlive the object, which the string literals passed in the tests
    // do.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// XDG_CONFIG_HOME points at the temporary directory so the user-dirs.dirs written there is the one
// read, and XDG_DOWNLOAD_DIR starts empty so the file decides the download folder until the end of
// the test.
TEST(Env, UserFoldersFromTheXdgSettings) {
    qsr::test::TempDir dir;
    EnvScope cfg("XDG_CONFIG_HOME", dir.Path().string());
    EnvScope dl("XDG_DOWNLOAD_DIR", "");
    const std::string downloads =
        "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell "
        "Folders\\{374DE290-123F-4565-9164-39C4925E467B}";
    EXPECT_EQ(XdgUserDirSetting("XDG_DESKTOP_DIR"), "");  // no file
    EXPECT_EQ(ShellRegRead(downloads), "");

    // Leading blanks, CRLF line ends and a comment line are accepted, and $HOME in a value expands
    // to HomeDir().
    qsr::test::WriteFileBytes(dir / "user-dirs.dirs", "# x\r\n  XDG_DOWNLOAD_DIR=\"$HOME/Descargas/\"\r\n"
                                                      "XDG_DESKTOP_DIR=\"/srv/escritorio\"\r\n");
    EXPECT_EQ(XdgUserDirSetting("XDG_DESKTOP_DIR"), "/srv/escritorio");
    EXPECT_EQ(XdgUserDirSetting("XDG_DOWNLOAD_DIR"), HomeDir() + "/Descargas/");
    EXPECT_EQ(XdgUserDirSetting("XDG_MUSIC_DIR"), "");
    // The shell read drops the trailing slash that the raw setting keeps.
    EXPECT_EQ(ShellRegRead(downloads), HomeDir() + "/Descargas");

    // A download folder that is the home folder is no download folder.
    qsr::test::WriteFileBytes(dir / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/\"\n");
    EXPECT_EQ(ShellRegRead(downloads), "");
    ::setenv("XDG_DOWNLOAD_DIR", "/datos/bajadas/", 1);
    EXPECT_EQ(ShellRegRead(downloads), "/datos/bajadas");
}

// InitRandom seeds only once per run, so a second call at the same pinned moment does not restart
// the sequence and the two draws differ.
TEST(Env, RandomSeededOncePerRun) {
    FixedClock clock(45000.123456);
    InitRandom();
    const double a = Rnd();
    InitRandom();  // same moment: a second seeding would repeat a
    const double b = Rnd();
    EXPECT_NE(a, b);
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 1.0);
}

namespace {

// A kernel-style interface list: devices under devices/..., the list in
// class/net holding links to them.
class FakeNet {
public:
    // Creates one interface under devices/<path>/net/<name> with its attribute files, then links
    // it from class/net; a path starting with "virtual" gets no device link, which the tests rely
    // on to mark virtual adapters.
    fs::path Add(const std::string& devicePath, const std::string& name, int ifindex, int type,
                 const std::string& mac, const std::string& state) {
        const fs::path dir = tmp_.Path() / "devices" / devicePath / "net" / name;
        fs::create_directories(dir);
        qsr::test::WriteFileBytes(dir / "ifindex", std::to_string(ifindex) + "\n");
        qsr::test::WriteFileBytes(dir / "type", std::to_string(type) + "\n");
        qsr::test::WriteFileBytes(dir / "addr_len", "6\n");
        qsr::test::WriteFileBytes(dir / "address", mac + "\n");
        qsr::test::WriteFileBytes(dir / "operstate", state + "\n");
        // The device link points two levels up, at the device directory that holds the net folder.
        if (devicePath.rfind("virtual", 0) != 0) fs::create_directory_symlink(dir.parent_path().parent_path(), dir / "device");
        fs::create_directories(Net());
        fs::create_directory_symlink(dir, Net() / name);
        return dir;
    }
    fs::path Net() const { return tmp_.Path() / "class" / "net"; }

private:
    qsr::test::TempDir tmp_;
};

}  // namespace

// A hardware adapter is chosen though it is down while virtual docker0 is up; the address comes
// back in uppercase with dashes.
TEST(Env, MacAddressSkipsVirtualAdapters) {
    FakeNet net;
    net.Add("virtual", "lo", 1, 772, "00:00:00:00:00:00", "unknown");
    net.Add("virtual", "docker0", 2, 1, "02:42:ac:11:00:01", "up");
    net.Add("pci0000:00/0000:00:1f.6", "eno1", 3, 1, "3c:52:82:aa:bb:0c", "down");
    net.Add("pci0000:00/0000:00:14.3", "wlp0s20f3", 4, 1, "a4:c3:f0:01:02:03", "up");
    EXPECT_EQ(MacFromAdapters(net.Net()), "3C-52-82-AA-BB-0C");
    EXPECT_EQ(GetMacAddr(net.Net()), "3C-52-82-AA-BB-0C");
    // The bus query takes the last adapter that is up.
    EXPECT_EQ(MacFromWmi(net.Net()), "A4-C3-F0-01-02-03");
    // Two adapters: no single first adapter.
    EXPECT_EQ(MacFirstAdapter(net.Net()), "");
}

// The only non-virtual adapter sits under a bluetooth path, which MacFromAdapters rejects, yet
// GetMacAddr still returns it through a later step although it is down.
TEST(Env, MacAddressFallsThroughToTheBusQuery) {
    FakeNet net;
    net.Add("virtual", "lo", 1, 772, "00:00:00:00:00:00", "unknown");
    net.Add("virtual", "tun0", 2, 1, "02:00:00:00:00:01", "up");
    net.Add("pci0000:00/0000:00:14.0/usb1/1-9/1-9:1.0/bluetooth/hci0", "bnep0", 3, 1,
            "5c:f3:70:00:00:0a", "down");
    EXPECT_EQ(MacFromAdapters(net.Net()), "");
    EXPECT_EQ(GetMacAddr(net.Net()), "5C-F3-70-00-00-0A");

    // With only lo, or with no list directory at all, the result is the empty string rather than
    // an error.
    FakeNet none;
    none.Add("virtual", "lo", 1, 772, "00:00:00:00:00:00", "unknown");
    EXPECT_EQ(GetMacAddr(none.Net()), "");
    EXPECT_EQ(GetMacAddr(none.Net() / "missing"), "");
}
