// Company options: the full set of rows with their defaults for a new
// company, the 31-day-month rules and reminder, the signature setting, and
// nothing of a company carried into the next one.
#include <functional>
#include <map>
#include <memory>

#include "AppFixture.h"
#include "support/db/OtroMientrasCaja.h"
#include "support/db/WriteFaults.h"

namespace qsr::test {
namespace {

const char kAtencion31[] =
    "ATENCIÓN\r\nEsta empresa tenía configurada la opción de 'Ajustar el descuento en meses de 31 días' y también "
    "tenía marcada la opción de 'Incluir días trabajados en base a meses de 30 días', lo que no es compatible. Se ha "
    "modificado esta última opción para mostrar los días reales. Esto no afecta el cálculo final.";

class EmpConfigTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        OpenCommon();
    }

    void Open(int32_t id, int32_t rut = 76123456) {
        EmpresaActual.idEmpresa = id;
        EmpresaActual.Rut = rut;
        ASSERT_TRUE(LoadEmpConfig());
    }

    void SetRow(int32_t id, const std::string& tipo, int32_t codigo, const std::string& valor = " ") {
        DbSession.Db->Execute("DELETE FROM Param WHERE idEmpresa=? AND Tipo=?", {id, tipo});
        DbSession.Db->Execute("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (?, ?, ?, ?)",
                              {id, tipo, codigo, valor});
    }

    int32_t Codigo(int32_t id, const std::string& tipo) {
        return Int("SELECT Codigo FROM Param WHERE idEmpresa=" + std::to_string(id) + " AND Tipo='" + tipo + "'");
    }
};

TEST_F(EmpConfigTest, NewCompanyGetsEveryRowWithItsDefault) {
    Open(5);
    EXPECT_EQ(Int("SELECT count(*) FROM Param WHERE idEmpresa=5"), 35);
    EXPECT_EQ(Codigo(5, "VALIDRUT"), 1);
    EXPECT_EQ(Text("SELECT Valor FROM Param WHERE idEmpresa=5 AND Tipo='VALIDRUT'"), "Validación de Rut");
    EXPECT_EQ(Text("SELECT Valor FROM Param WHERE idEmpresa=5 AND Tipo='PRTLIQ'"), "Impresión Liq.");
    EXPECT_EQ(Text("SELECT Valor FROM Param WHERE idEmpresa=5 AND Tipo='FIRMA'"), "0;0;");
    EXPECT_EQ(Text("SELECT Valor FROM Param WHERE idEmpresa=5 AND Tipo='CONFIG' AND Codigo=2"),
              "Recibí conforme, la cantidad de %liquido% pesos.");
    EXPECT_EQ(Text("SELECT Valor FROM Param WHERE idEmpresa=5 AND Tipo='CONFIG' AND Codigo=3"), "Sueldo Base");
    EXPECT_EQ(Text("SELECT Valor FROM Param WHERE idEmpresa=5 AND Tipo='CONFIG' AND Codigo=1"), "0");
    for (const char* on : {"PRTLIQ", "FECHALIQ", "CEROLIQ", "FECHAINGR", "DIASMESFIN", "DIASMES31", "DIASMES31LIC",
                           "CUOTASPRESTLIQ", "NODESCSISPAT", "PDFPASSW"})
        EXPECT_EQ(Codigo(5, on), 1) << on;
    for (const char* off : {"DIASADM", "TIPOENCAB", "FECHATERM", "DIASTRAB30", "GRATFIJALIC", "HHMM", "CCLIQ"})
        EXPECT_EQ(Codigo(5, off), 0) << off;
    EXPECT_TRUE(Sink().shown.empty());

    const EmpConfigRecord& c = EmpConfig;
    EXPECT_EQ(c.ValidaRut, 1);
    EXPECT_EQ(c.PrtLiq, 1);
    EXPECT_EQ(c.FechaLiq, 1);
    EXPECT_TRUE(c.DiasMes31 && c.DiasMes31Lic && c.DiasMesFin && c.NoDescSisPat && c.PdfPassw);
    EXPECT_FALSE(c.FirmaPdf || c.GratFijaLic || c.HhMm);
    EXPECT_EQ(c.PieLiq, kPieLiqDefault);
    EXPECT_TRUE(c.MsgAsigFam);

    // A second load finds every row: nothing inserted, the reminder shows.
    Open(5);
    EXPECT_EQ(Int("SELECT count(*) FROM Param WHERE idEmpresa=5"), 35);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last().rfind("Atención\r\nDe acuerdo al Extracto Ordinario N° 3105, cambia", 0), 0u);
}

TEST_F(EmpConfigTest, ThirtyOneDayMonthRules) {
    SetRow(6, "DIASMES31", 1);
    SetRow(6, "DIASTRAB30", 1);
    SetRow(6, "DIASMESFIN", 0);
    SetRow(6, "VALIDRUT", 0);
    Open(6);
    EXPECT_EQ(Codigo(6, "DIASTRABS"), 1);
    EXPECT_EQ(Codigo(6, "DIASTRAB30"), 0);
    EXPECT_EQ(Codigo(6, "DIASMESFIN"), 1);
    EXPECT_EQ(Codigo(6, "DIASMES31LIC"), 1);  // a missing row takes DIASMES31
    EXPECT_EQ(Codigo(6, "VALIDRUT"), 0);      // kept as stored; validation is on all the same
    EXPECT_EQ(EmpConfig.ValidaRut, 1);
    EXPECT_EQ(EmpConfig.DiasTrabS, 1);
    EXPECT_EQ(EmpConfig.DiasTrab30, 0);
    ASSERT_EQ(Sink().shown.size(), 2u);
    EXPECT_EQ(Sink().shown[1].text, kAtencion31);

    // The reminder shows on the first two loads of the installation only.
    Sink().Clear();
    Open(6);
    EXPECT_EQ(Sink().shown.size(), 1u);
    Sink().Clear();
    Open(6);
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(ReadIni(IniFile, "Msg", "DiasMes31", ""), "3");

    // With DIASMES31 off the reminder asks to set it, and nothing is forced.
    WriteIni(IniFile, "Msg", "DiasMes31", "x");
    SetRow(7, "DIASMES31", 0);
    SetRow(7, "DIASMESFIN", 0);
    Sink().Clear();
    Open(7);
    EXPECT_EQ(Codigo(7, "DIASMESFIN"), 0);
    EXPECT_EQ(Codigo(7, "DIASMES31LIC"), 0);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find("usted debería marcar"), std::string::npos);
    EXPECT_EQ(ReadIni(IniFile, "Msg", "DiasMes31", ""), "1");
}

// The opening's notices wait for the clerk with nothing held: the 31-day
// rules rewrite two option rows, then the reminder and the rules' notice
// are told; while each is up another clerk, on a connection of his own,
// changes one of those rows, and it goes through at once (it would wait on
// the file or on the row, and fail).  Both changes stay.
TEST_F(EmpConfigTest, SusAvisosEsperanSinRetenerNada) {
    SetRow(6, "DIASMES31", 1);
    SetRow(6, "DIASTRAB30", 1);
    SetRow(6, "DIASTRABS", 0);
    EmpresaActual.idEmpresa = 6;
    EmpresaActual.Rut = 76123456;
    {
        OtroMientrasCaja otro(DbSession.Db, "UPDATE Param SET Valor='del otro' WHERE idEmpresa=6 AND Tipo='DIASTRABS'");
        ASSERT_TRUE(LoadEmpConfig());
        ASSERT_EQ(otro.cajas.size(), 2u);
        EXPECT_EQ(otro.Retenidas(), "");
    }
    ASSERT_EQ(Sink().shown.size(), 2u);
    EXPECT_EQ(Sink().shown[0].text.rfind("Atención\r\nDe acuerdo al Extracto Ordinario N° 3105, cambia", 0), 0u);
    EXPECT_EQ(Sink().shown[1].text, kAtencion31);
    EXPECT_EQ(Codigo(6, "DIASTRABS"), 1);
    EXPECT_EQ(Codigo(6, "DIASTRAB30"), 0);
    EXPECT_EQ(Text("SELECT Valor FROM Param WHERE idEmpresa=6 AND Tipo='DIASTRABS'"), "del otro");
}

// An option row the opening cannot write is told once, after the opening's
// transaction is over, with the cause: while the box is up another clerk's
// save goes through.  The next opening makes the rows that are missing.
TEST_F(EmpConfigTest, UnaFilaQueNoSeEscribeSeDiceAlFinal) {
    RefuseWrites(DbSession.Db, "sin_hhmm", "Param", "INSERT", "NEW.Tipo='HHMM'", "fila rechazada");
    EmpresaActual.idEmpresa = 9;
    EmpresaActual.Rut = 76123456;
    {
        OtroMientrasCaja otro(DbSession.Db, "UPDATE Param SET Valor=Valor WHERE idEmpresa=9");
        ASSERT_TRUE(LoadEmpConfig());
        EXPECT_EQ(otro.Retenidas(), "");
        ASSERT_EQ(otro.cajas.size(), 1u);
        const std::string& t = otro.cajas[0].texto;
        EXPECT_EQ(t.rfind("No se pudieron crear todas las opciones de la empresa; las que faltan se crearán al "
                          "abrirla de nuevo.\r\n",
                          0),
                  0u)
            << t;
        // The server tells its refusal in the program's words, its own text
        // going to the log.
        EXPECT_NE(t.find(DbDialect(DbSession.Db) == kDialectServer ? "Error del servidor de base de datos"
                                                                     : "fila rechazada"),
                  std::string::npos)
            << t;
    }
    DropRefusal(DbSession.Db, "sin_hhmm", "Param");
    Open(9);
    EXPECT_EQ(Int("SELECT count(*) FROM Param WHERE idEmpresa=9"), 35);
    EXPECT_EQ(Codigo(9, "HHMM"), 0);
}

// A first load makes the company's rows; a later load that finds every
// option as it leaves it writes nothing (each write of an opening costs a
// commit), and one that finds a rule broken writes only that row.  The rows
// written are seen by a trigger on a file and by the row versions on the
// server (any insert or update there makes a row version of its own).
TEST_F(EmpConfigTest, ALaterLoadWritesOnlyWhatChanges) {
    Open(8);
    ASSERT_EQ(Int("SELECT count(*) FROM Param WHERE idEmpresa=8"), 35);
    std::function<std::string()> written;
    if (OnServer()) {
        auto versions = [] {
            std::map<std::string, std::string> v;
            const DbResult r = DbSession.Db->Query("SELECT ctid, Tipo FROM Param WHERE idEmpresa=8");
            for (size_t i = 0; i < r.rows; ++i) v[r.values[2 * i].Str()] = r.values[2 * i + 1].Str();
            return v;
        };
        auto before = std::make_shared<std::map<std::string, std::string>>(versions());
        written = [before, versions] {
            const std::map<std::string, std::string> now = versions();
            std::string tipos;
            for (const auto& [version, tipo] : now)
                if (!before->count(version)) tipos += (tipos.empty() ? "" : ",") + tipo;
            *before = now;
            return tipos;
        };
    } else {
        DbSession.Db->Execute("CREATE TEMP TABLE Escritas (Tipo TEXT)", {});
        DbSession.Db->Execute("CREATE TEMP TRIGGER EscritaIns AFTER INSERT ON Param BEGIN INSERT INTO Escritas "
                              "VALUES (NEW.Tipo); END",
                              {});
        DbSession.Db->Execute("CREATE TEMP TRIGGER EscritaUpd AFTER UPDATE ON Param BEGIN INSERT INTO Escritas "
                              "VALUES (NEW.Tipo); END",
                              {});
        written = [this] {
            const std::string tipos = Text("SELECT coalesce(group_concat(Tipo), '') FROM Escritas");
            DbSession.Db->Execute("DELETE FROM Escritas", {});
            return tipos;
        };
    }
    Open(8);
    EXPECT_EQ(written(), "");
    EXPECT_EQ(Codigo(8, "DIASMESFIN"), 1);

    // Terminations off while 31-day months go by days worked: set again.
    DbSession.Db->Execute("UPDATE Param SET Codigo=0 WHERE idEmpresa=8 AND Tipo='DIASMESFIN'", {});
    written();
    Open(8);
    EXPECT_EQ(Codigo(8, "DIASMESFIN"), 1);
    EXPECT_EQ(written(), "DIASMESFIN");
}

// The signature setting and the logo: read from the company's own rows, and
// never kept from the company opened before.
TEST_F(EmpConfigTest, SignatureAndLogoBelongToTheirCompany) {
    SetRow(8, "FIRMA", 1, "120;4500;firma.jpg");
    SetRow(8, "TIPOENCAB", 1, "logo8.jpg");
    Open(8);
    EXPECT_TRUE(EmpConfig.FirmaPdf);
    EXPECT_FLOAT_EQ(EmpConfig.FirmaX, 120);
    EXPECT_FLOAT_EQ(EmpConfig.FirmaY, 4500);
    EXPECT_EQ(EmpConfig.FirmaArchivo, "firma.jpg");
    EXPECT_EQ(EmpConfig.LogoEmpresa, "logo8.jpg");

    SetRow(9, "FIRMA", 1, " 130.5 ; 4600 ; otra firma.jpg ");
    Open(9);
    EXPECT_FLOAT_EQ(EmpConfig.FirmaX, 130.5f);
    EXPECT_FLOAT_EQ(EmpConfig.FirmaY, 4600);
    EXPECT_EQ(EmpConfig.FirmaArchivo, "otra firma.jpg");
    EXPECT_EQ(EmpConfig.LogoEmpresa, "");  // company 9 has no logo row

    for (const char* bad : {"120;4500", "1;2;3;4"}) {
        Open(8);
        SetRow(10, "FIRMA", 1, bad);
        Open(10);
        EXPECT_TRUE(EmpConfig.FirmaPdf) << bad;
        EXPECT_EQ(EmpConfig.FirmaX, 0) << bad;
        EXPECT_EQ(EmpConfig.FirmaArchivo, "") << bad;
    }

    // A company without option rows gets the defaults, not company 8's.
    Open(8);
    Open(11);
    EXPECT_FALSE(EmpConfig.FirmaPdf);
    EXPECT_EQ(EmpConfig.FirmaArchivo, "");
    EXPECT_EQ(EmpConfig.TipoEncab, 0);
    EXPECT_EQ(EmpConfig.LogoEmpresa, "");
}

TEST_F(EmpConfigTest, FamilyAllowanceWarningSwitchIsPerCompanyRut) {
    WriteIni(IniFile, "Opt-Msg-76123456", "MsgAsigFam", "0");
    Open(5, 76123456);
    EXPECT_FALSE(EmpConfig.MsgAsigFam);
    Open(6, 77000000);
    EXPECT_TRUE(EmpConfig.MsgAsigFam);
}

}  // namespace
}  // namespace qsr::test
