// Company files: the name from the RUT, creation and opening with the common
// file attached, the normalisation of RUTs stored with dots, refusals that
// leave the program on the database it had, and the combined layout.
#include <sys/stat.h>

#include "AppFixture.h"
#include "app/EmpDb.h"
#include "common/Rut.h"
#include "db/SchemaApi.h"
#include "db/schema/UpgradeBase.h"

namespace qsr::test {
namespace {

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

class EmpDbTest : public AppTest {
protected:
    std::string EmpPath(const std::string& rut, int32_t id) const {
        return DataDir() + kEmpresasFolder + EmpFileName(rut, id);
    }
};

TEST_F(EmpDbTest, FileNameIsTheRutNumberAndTheCompanyKey) {
    EXPECT_EQ(EmpFileName("76123456", 7), "76123456_7.db");
}

TEST_F(EmpDbTest, NewCompanyFileIsCreatedLinkedAndCurrent) {
    OpenCommon();
    const int32_t id = AddCompany("76123456");
    const DbRef common = DbSession.Db;
    ASSERT_TRUE(OpenEmpDb(id, true));

    EXPECT_TRUE(Exists(EmpPath("76123456", id)));
    ASSERT_NE(DbSession.Db, common);
    EXPECT_EQ(DbSession.Db->Name(), EmpPath("76123456", id));
    EXPECT_FALSE(common->IsOpen());  // the common file is reached through the links now

    // Company tables are the file's own; common tables come from the common file.
    EXPECT_EQ(Int("SELECT Codigo FROM ParamEmp WHERE Tipo='VERBDEMP'"), 120);
    EXPECT_EQ(Int("SELECT count(*) FROM Empleados"), 0);
    EXPECT_EQ(Int("SELECT count(*) FROM Empresas WHERE Rut='76123456'"), 1);
    EXPECT_GT(Int("SELECT count(*) FROM AFP"), 0);
    EXPECT_EQ(Int("SELECT count(*) FROM QArticFin"), Int("SELECT count(*) FROM Param WHERE Tipo='ARTICFIN'"));
    EXPECT_GT(Int("SELECT count(*) FROM QArticFin"), 0);
    // The file's own month table stays local.
    DbSession.Db->Execute("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes) VALUES (" + std::to_string(id) + ", 202403)");
    EXPECT_EQ(Int("SELECT count(*) FROM main.AnoMesEmpr"), 1);
    EXPECT_TRUE(Sink().shown.empty());

    // Opening it again keeps its data.
    CloseObj(DbSession.Db);
    ASSERT_TRUE(OpenComDb());
    ASSERT_TRUE(OpenEmpDb(id));
    EXPECT_EQ(Int("SELECT count(*) FROM main.AnoMesEmpr"), 1);
}

// A RUT stored with dots: the file is renamed to the number and the row
// updated; the data are always found under the name the row gives, and no
// empty file is made while the company's file exists under either name.
TEST_F(EmpDbTest, DottedRutIsNormalisedWithoutLosingTheFile) {
    struct Case {
        const char* name;
        bool oldFile;
        bool newFile;
        bool normalised;  // row and file carry the number afterwards
    };
    const Case cases[] = {
        {"old name only", true, false, true},
        {"new name only", false, true, true},
        {"both names", true, true, false},
        {"no file yet", false, false, false},
    };
    OpenCommon();
    int32_t number = 76123456;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string digits = std::to_string(++number);
        const std::string dotted = FmtRut(number);
        const int32_t id = AddCompany(dotted);
        const std::string oldPath = EmpPath(dotted, id);
        const std::string newPath = EmpPath(digits, id);
        if (c.oldFile) NewCompanyDatabase(oldPath);
        if (c.newFile) NewCompanyDatabase(newPath);
        // Without any file only a company just created gets one.
        ASSERT_TRUE(OpenEmpDb(id, !c.oldFile && !c.newFile));
        const std::string expected = c.normalised ? digits : dotted;
        EXPECT_EQ(DbSession.Db->Name(), EmpPath(expected, id));
        EXPECT_EQ(Text("SELECT Rut FROM Empresas WHERE IdEmpresa=" + std::to_string(id)), expected);
        // The dotted file is there exactly when the row still names it.
        EXPECT_EQ(Exists(oldPath), !c.normalised);
        CloseObj(DbSession.Db);
        ASSERT_TRUE(OpenComDb());
    }

    // The row cannot take the number (another company holds it): the file
    // goes back to the name the row gives, with its data.
    const std::string digits = std::to_string(++number);
    AddCompany(digits, "Otra");
    const int32_t clash = AddCompany(FmtRut(number));
    NewCompanyDatabase(EmpPath(FmtRut(number), clash));
    ASSERT_TRUE(OpenEmpDb(clash));
    EXPECT_EQ(DbSession.Db->Name(), EmpPath(FmtRut(number), clash));
    EXPECT_FALSE(Exists(EmpPath(digits, clash)));
    EXPECT_FALSE(Sink().shown.empty());  // the refused update was reported
    CloseObj(DbSession.Db);
    ASSERT_TRUE(OpenComDb());

    // A text with dots that is no valid RUT keeps its text and its file name.
    const int32_t id = AddCompany("12.345.678-0");
    ASSERT_TRUE(OpenEmpDb(id, true));
    EXPECT_EQ(DbSession.Db->Name(), EmpPath("12.345.678-0", id));
    EXPECT_EQ(Text("SELECT Rut FROM Empresas WHERE IdEmpresa=" + std::to_string(id)), "12.345.678-0");
}

// Failures leave the program on the database it had: nothing to open, the
// common file not linkable, a company file of a newer program (unchanged).
TEST_F(EmpDbTest, RefusedOpeningsKeepThePreviousDatabase) {
    OpenCommon();
    const DbRef common = DbSession.Db;
    const std::string connect = DbSession.ConnectStr;
    EXPECT_FALSE(OpenEmpDb(0));
    EXPECT_FALSE(OpenEmpDb(999));
    const int32_t noRut = AddCompany("");
    EXPECT_FALSE(OpenEmpDb(noRut));
    EXPECT_EQ(DbSession.Db, common);

    // The common file is missing when its tables are linked.
    const int32_t id = AddCompany("76123456");
    NewCompanyDatabase(EmpPath("76123456", id));
    std::filesystem::rename(ComPath(), ComPath() + ".aparte");
    Sink().Clear();
    EXPECT_FALSE(OpenEmpDb(id));
    std::filesystem::rename(ComPath() + ".aparte", ComPath());
    EXPECT_EQ(DbSession.Db, common);
    EXPECT_TRUE(common->IsOpen());
    EXPECT_EQ(DbSession.ConnectStr, connect);
    EXPECT_FALSE(Sink().shown.empty());

    // A company file written by a newer program.
    const std::string path = EmpPath("76123456", id);
    {
        DbRef f = OpenDatabase(path);
        f->Execute("UPDATE ParamEmp SET Codigo=121 WHERE Tipo='VERBDEMP'");
        f->Close();
    }
    const std::string before = ReadFileBytes(path);
    Sink().Clear();
    EXPECT_FALSE(OpenEmpDb(id));
    EXPECT_EQ(DbSession.Db, common);
    EXPECT_TRUE(common->IsOpen());
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().shown[0].style, 16);
    EXPECT_TRUE(ReadFileBytes(path) == before);
}

// A company whose file is gone (or whose whole Empresas folder is) is not
// shown empty: the opening is refused, the message names the file and what
// lies beside it, and no file is made.
TEST_F(EmpDbTest, MissingCompanyFileIsRefusedNeverRecreated) {
    OpenCommon();
    const DbRef common = DbSession.Db;
    const int32_t id = AddCompany("76123456");
    const std::string path = EmpPath("76123456", id);
    WriteFileBytes(path + ".eliminada", "x");
    WriteFileBytes(path + "_01", "x");
    WriteFileBytes(EmpPath("76123456", id * 10 + 1), "otra");  // another company's file is not listed
    Sink().Clear();
    EXPECT_FALSE(OpenEmpDb(id));
    EXPECT_EQ(DbSession.Db, common);
    EXPECT_FALSE(Exists(path));
    ASSERT_EQ(Sink().shown.size(), 1u);
    const std::string& text = Sink().Last();
    EXPECT_EQ(text.rfind("No se encontró el archivo de datos de la empresa:\r\n" + path + "\r\n", 0), 0u) << text;
    EXPECT_NE(text.find(EmpFileName("76123456", id) + ".eliminada"), std::string::npos) << text;
    EXPECT_NE(text.find(EmpFileName("76123456", id) + "_01"), std::string::npos) << text;
    EXPECT_EQ(text.find(EmpFileName("76123456", id * 10 + 1)), std::string::npos) << text;

    // The folder itself is gone: refused as well, and not made again.
    std::filesystem::remove_all(DataDir() + kEmpresasFolder);
    Sink().Clear();
    EXPECT_FALSE(OpenEmpDb(id));
    EXPECT_FALSE(std::filesystem::exists(DataDir() + kEmpresasFolder));
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find("tampoco existe la carpeta"), std::string::npos) << Sink().Last();

    // A company just created gets its file (and the folder) made.
    EXPECT_TRUE(OpenEmpDb(id, true));
    EXPECT_TRUE(Exists(path));
}

// A new company's file appears under its name only whole, filled; a file
// already there (a creation stopped before its row was stored) is kept
// aside, never overwritten nor taken for the new company's.
TEST_F(EmpDbTest, NewCompanyFileIsPutInPlaceWhole) {
    OpenCommon();
    const std::string path = EmpPath("76123456", 9);
    WriteFileBytes(path, "lo que había");
    auto llena = [](const DbRef& db) { db->Execute("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes) VALUES (9, 202404)"); };
    ASSERT_TRUE(CreaArchivoEmpresa(path, llena));
    EXPECT_EQ(ReadFileBytes(path + "_01"), "lo que había");
    EXPECT_FALSE(Exists(path + ".creando"));
    {
        DbRef db = OpenDatabase(path);
        EXPECT_EQ(db->Query("SELECT count(*) FROM AnoMesEmpr WHERE AnoMes=202404").values.at(0).Lng(), 1);
        db->Close();
    }
    EXPECT_TRUE(Sink().shown.empty());

    // Filling it fails: no file is left under the name, nor half a one beside it.
    const std::string otro = EmpPath("76123457", 10);
    EXPECT_FALSE(CreaArchivoEmpresa(otro, [](const DbRef& db) { db->Execute("INSERT INTO NoExiste VALUES (1)"); }));
    EXPECT_FALSE(Exists(otro));
    EXPECT_FALSE(Exists(otro + ".creando"));
    EXPECT_EQ(Sink().shown.size(), 1u);
}

// An empty file where a company's file should be is a damaged file, not a
// new empty company: refused as damaged, left as it is.
TEST_F(EmpDbTest, EmptyCompanyFileIsRefusedAsDamaged) {
    OpenCommon();
    const DbRef common = DbSession.Db;
    const int32_t id = AddCompany("76123456");
    const std::string path = EmpPath("76123456", id);
    WriteFileBytes(path, "");
    Sink().Clear();
    EXPECT_FALSE(OpenEmpDb(id));
    EXPECT_EQ(DbSession.Db, common);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last().rfind("El archivo de datos está dañado y no se puede abrir:\r\n" + path + "\r\n", 0), 0u)
        << Sink().Last();
}

TEST_F(EmpDbTest, CombinedLayoutKeepsCompanyDataInTheCommonFile) {
    OpenCommon(DbLayout::Combined);
    EXPECT_FALSE(EmprSeparadas);
    EXPECT_EQ(CorrigeBase(DbSession.Db).status, UpgradeStatus::Ok);
    EXPECT_TRUE(TableExists(DbSession.Db, "Empleados"));
    EXPECT_EQ(Int("SELECT Codigo FROM Param WHERE Tipo='VERBDEMP'"), 120);
    // No company file: a server database never makes the folder at all.
    const std::string empresas = DataDir() + "Empresas";
    EXPECT_TRUE(!Exists(empresas) || std::filesystem::is_empty(empresas));
}

// A company file its owner made read-only: the opening is refused with the
// reason, the program stays on the database it had, and the file keeps the
// permissions its owner gave it.
TEST_F(EmpDbTest, ReadOnlyCompanyFileIsRefusedNeverMadeWritable) {
    OpenCommon();
    const int32_t id = AddCompany("76123456");
    ASSERT_TRUE(OpenEmpDb(id, true));
    CloseObj(DbSession.Db);
    ASSERT_TRUE(OpenComDb());
    const DbRef common = DbSession.Db;
    const std::string path = EmpPath("76123456", id);
    ASSERT_EQ(::chmod(path.c_str(), 0400), 0);
    Sink().Clear();
    EXPECT_FALSE(OpenEmpDb(id));
    EXPECT_EQ(DbSession.Db, common);
    EXPECT_EQ(ModoArchivo(path), 0400);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last().rfind("El archivo de datos es de sólo lectura:\r\n" + path, 0), 0u) << Sink().Last();
}

}  // namespace
}  // namespace qsr::test
