// The backup reminder: when the advice is due, and that it is decided once
// per run, not in the first minute, with the day recorded.
#include <gtest/gtest.h>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "support/TestSupport.h"
#include "app/Respaldo.h"
#include "app/DbCompact.h"
#include "ui/shell/FrmBackup.h"

namespace qsr::test {
namespace {

// A run that started on Friday 8 March 2024, with a settings file of its
// own; the program's globals are given back after each test.
class RespaldoTest : public ::testing::Test {
protected:
    void SetUp() override {
        IniFile = (dir / "QsRemu.ini").string();
        BackupChecked = false;
        QelEnv.StartTime = inicio;
    }
    void TearDown() override {
        SetClockForTests(std::nullopt);
        BackupChecked = false;
        QelEnv.StartTime = savedStart;
        IniFile = savedIni;
    }
    TempDir dir;
    const std::string savedIni = IniFile;
    const double savedStart = QelEnv.StartTime;
    const double inicio = DaysFromCivil(2024, 3, 8) + 0.4;
};

TEST_F(RespaldoTest, DueAfterTwoWeeksOrOnAFridayAfterFiveDays) {
    const int32_t lunes = DaysFromCivil(2024, 3, 4);  // a Monday
    const int32_t viernes = lunes + 4;
    struct Caso {
        int32_t ultimo;
        int32_t hoy;
        bool due;
    };
    const Caso casos[] = {
        {0, lunes, true},              // never shown
        {lunes, lunes + 4, false},     // the same week's Friday
        {lunes, lunes + 7, false},     // next Monday
        {lunes, lunes + 11, true},     // the Friday eleven days later
        {lunes, lunes + 14, false},
        {lunes, lunes + 15, true},     // more than 14 days, any weekday
        {viernes, viernes + 7, true},  // one Friday to the next
        {viernes, viernes + 6, false},
        {lunes + 15, lunes, true},     // a day more than 14 days ahead
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(RespaldoPendiente(c.ultimo, c.hoy), c.due) << c.ultimo << " -> " << c.hoy;
    }
}

TEST_F(RespaldoTest, DecidedOncePerRunNotInTheFirstMinute) {
    int mostrado = 0;
    auto muestra = [&mostrado] { ++mostrado; };

    SetClockForTests(inicio + 30.0 / 86400);
    EXPECT_FALSE(CheckBackupReminder(muestra));
    EXPECT_FALSE(BackupChecked);

    SetClockForTests(inicio + 2.0 / 1440);
    EXPECT_TRUE(CheckBackupReminder(muestra));
    EXPECT_EQ(mostrado, 1);
    EXPECT_TRUE(BackupChecked);
    EXPECT_EQ(ReadIni(IniFile, "Config", "MsgBackup", ""), std::to_string(DaysFromCivil(2024, 3, 8)));
    EXPECT_FALSE(CheckBackupReminder(muestra));
    EXPECT_EQ(mostrado, 1);

    // Next run, six days later (a Thursday): not due; nothing shown, decided.
    BackupChecked = false;
    SetClockForTests(inicio + 6 + 2.0 / 1440);
    QelEnv.StartTime = inicio + 6;
    EXPECT_FALSE(CheckBackupReminder(muestra));
    EXPECT_TRUE(BackupChecked);
    EXPECT_EQ(mostrado, 1);

}

// The main window's activation can arrive while a long run lets events
// through inside its transaction (the month's calculation reporting its
// progress): the advice then waits for the transaction's end, undecided,
// and the first activation after it shows it.
TEST_F(RespaldoTest, NotWhileATransactionIsOpen) {
    SetClockForTests(inicio + 2.0 / 1440);
    const std::string path = (dir / "QsRemu.db").string();
    NewCommonDatabase(path, DbLayout::Combined, "clave");
    DbSession.Db = OpenDatabase(path);
    int mostrado = 0;
    auto muestra = [&mostrado] { ++mostrado; };

    {
        DbTransaction t(DbSession.Db);
        EXPECT_FALSE(CheckBackupReminder(muestra));
        EXPECT_EQ(mostrado, 0);
        EXPECT_FALSE(BackupChecked);
        EXPECT_EQ(ReadIni(IniFile, "Config", "MsgBackup", ""), "");
        t.Commit();
    }
    EXPECT_TRUE(CheckBackupReminder(muestra));
    EXPECT_EQ(mostrado, 1);
    EXPECT_TRUE(BackupChecked);

    DbSession.Db->Close();
    DbSession.Db.reset();
}

// The advice on a server database: copying the folder does not hold the
// data, and it says where the backup is made; on a file it names the folder.
TEST_F(RespaldoTest, AdviceOnAServerSaysTheFolderCopyHoldsNoData) {
    const std::string servidor = TextoRespaldo(2, "/datos/qsremu", 45356);
    EXPECT_NE(servidor.find(TextoNoAplicaServidor(SoloArchivo::Respaldo)), std::string::npos);
    EXPECT_EQ(servidor.find("Carpeta a respaldar"), std::string::npos);
    const std::string archivo = TextoRespaldo(1, "/datos/qsremu", 45356);
    EXPECT_NE(archivo.find("Carpeta a respaldar: /datos/qsremu"), std::string::npos);
    EXPECT_EQ(archivo.find("PostgreSQL"), std::string::npos);
}

}  // namespace
}  // namespace qsr::test
