// The company options over their one table: the rows a first opening
// creates, a save and reload of every option, positions under a decimal
// comma, file names with apostrophes, texts of earlier versions, and the
// pictures' names and copies.
#include <clocale>
#include <filesystem>
#include <locale>

#include "EmpresaParamsFixture.h"
#include "app/TablaOpciones.h"
#include "params/OpcionesEmpresa.h"

namespace qsr::test {
namespace {

class OpcionesEmpresaTest : public EmpresaParamsTest {
protected:
    // Reads the stored Valor text of an option for this company straight from Param. Config
    // options share one Tipo and are told apart by Codigo, so only for them is Codigo added to the
    // filter; every other form is found by Tipo alone.
    std::string Valor(const OpcionDef& o) {
        return Text("SELECT Valor FROM Param WHERE idEmpresa=" + IdTxt() + " AND Tipo='" + o.tipo + "'" +
                    (o.forma == FormaOpcion::Config ? " AND Codigo=" + std::to_string(o.codigo) : ""));
    }
    // For options that are not of the Config form, the Codigo column holds the option's value, not
    // a key, which is why this query filters by Tipo only.
    int32_t Codigo(const OpcionDef& o) {
        return Int("SELECT Codigo FROM Param WHERE idEmpresa=" + IdTxt() + " AND Tipo='" + o.tipo + "'");
    }
    // Resets EmpConfig before loading so that every field returned comes from this load and not
    // from an earlier step of the test. A failed load is reported but does not stop the test.
    EmpConfigRecord Relee() {
        EmpConfig = EmpConfigRecord{};
        EXPECT_TRUE(LoadEmpConfig());
        return EmpConfig;
    }
};

// A decimal comma for everything that formats through the C++ locale.
struct ComaDecimal : std::numpunct<char> {
    // Installed globally, this makes anything formatted through the C++ locale print 12.5 as
    // "12,5" and group thousands in threes with dots.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// The company starts with no Param rows, so the Relee call below is the first opening that must
// create them.
TEST_F(OpcionesEmpresaTest, LaPrimeraAperturaCreaCadaFilaConSuValor) {
    ASSERT_EQ(Cuenta("Param", "idEmpresa=" + IdTxt()), 0);
    const EmpConfigRecord c = Relee();
    // One row per entry of TablaOpciones: the opening creates no duplicates and skips no option.
    EXPECT_EQ(Cuenta("Param", "idEmpresa=" + IdTxt()), static_cast<int32_t>(TablaOpciones().size()));
    for (const OpcionDef& o : TablaOpciones()) {
        SCOPED_TRACE(std::string(o.tipo) + " " + std::to_string(o.codigo));
        // Config rows use Codigo as part of their key, so only their text is compared with the
        // default.
        if (o.forma == FormaOpcion::Config) {
            EXPECT_EQ(Valor(o), o.valor);
            continue;
        }
        EXPECT_EQ(Codigo(o), o.codigo);
        EXPECT_EQ(Valor(o), o.valor);
        // CodigoOpcion reads the option back from the loaded record, so the record and the stored
        // row must both hold the default code.
        EXPECT_EQ(CodigoOpcion(c, o), o.codigo);
    }
    EXPECT_EQ(c.PieLiq, "Recibí conforme, la cantidad de %liquido% pesos.");
    EXPECT_EQ(Valor(*BuscaOpcion("CONFIG", 2)), "Recibí conforme, la cantidad de %liquido% pesos.");
    EXPECT_EQ(c.TextoSueldoBase, "Sueldo Base");
    EXPECT_EQ(c.PrtLiq, 1);
    EXPECT_EQ(c.TipoEncab, 0);
    EXPECT_EQ(c.FechaIngr, 1);
    EXPECT_TRUE(c.DiasMes31 && c.DiasMes31Lic && c.DiasMesFin && c.NoDescSisPat && c.PdfPassw && c.MsgAsigFam);
    // The signature row keeps X, Y and file name separated by ";"; by default both positions are 0
    // and the name is empty.
    EXPECT_EQ(Valor(*BuscaOpcion("FIRMA")), "0;0;");
}

// Every option changed from its default comes back from the rows.
TEST_F(OpcionesEmpresaTest, CadaOpcionVuelveComoSeGrabo) {
    // The loop that follows flips every non-integer Codigo option away from its default (a nonzero
    // default becomes 0, a zero one becomes 1), so a reload that ignored any row would show up.
    EmpConfigRecord c = Relee();
    for (const OpcionDef& o : TablaOpciones())
        if (o.forma == FormaOpcion::Codigo && !o.entero) PonCodigoOpcion(c, o, o.codigo != 0 ? 0 : 1);
    c.DiasAdm = 7;
    c.PrtLiq = 0;
    c.TipoEncab = 2;
    c.LogoEmpresa = "Logo_76123456.jpg";
    c.FirmaPdf = true;
    // 12.5 and 4000.25 are exact in float, so the float comparisons after the round trip can match
    // exactly.
    c.FirmaX = 12.5f;
    c.FirmaY = 4000.25f;
    c.FirmaArchivo = "Firma_76123456.gif";
    c.DescVacMovCol = 1;
    // Quotes and a pipe are stored as typed; the legacy-text test below shows the pipe was once
    // written as a substitute code.
    c.PieLiq = "Recibí \"conforme\" | la cantidad de %liquido% pesos.";
    c.TextoSueldoBase = "Sueldo Prof.";
    ASSERT_TRUE(GrabaOpcionesEmpresa(DbSession.Db, id_, c));
    Sink().Clear();
    const EmpConfigRecord r = Relee();
    // Every option, including the integer ones, must reload with the code it was saved with.
    for (const OpcionDef& o : TablaOpciones()) EXPECT_EQ(CodigoOpcion(r, o), CodigoOpcion(c, o)) << o.tipo;
    EXPECT_EQ(r.DiasAdm, 7);
    EXPECT_EQ(r.TipoEncab, 2);
    EXPECT_EQ(r.LogoEmpresa, c.LogoEmpresa);
    EXPECT_TRUE(r.FirmaPdf);
    EXPECT_FLOAT_EQ(r.FirmaX, 12.5f);
    EXPECT_FLOAT_EQ(r.FirmaY, 4000.25f);
    EXPECT_EQ(r.FirmaArchivo, c.FirmaArchivo);
    EXPECT_EQ(r.DescVacMovCol, 1);
    EXPECT_EQ(r.PieLiq, c.PieLiq);
    EXPECT_EQ(r.TextoSueldoBase, "Sueldo Prof.");
    EXPECT_EQ(Valor(*BuscaOpcion("CONFIG", 1)), "1");
    // Layout 0 keeps no logo; an emptied footer is one blank.
    c.TipoEncab = 0;
    c.PieLiq.clear();
    ASSERT_TRUE(GrabaOpcionesEmpresa(DbSession.Db, id_, c));
    // With layout 0 the TIPOENCAB row keeps a single blank, and the emptied footer is stored the
    // same way; the reload turns that blank into an empty logo name.
    EXPECT_EQ(Valor(*BuscaOpcion("TIPOENCAB")), " ");
    EXPECT_EQ(Valor(*BuscaOpcion("CONFIG", 2)), " ");
    EXPECT_EQ(Relee().LogoEmpresa, "");
}

// The position of the signature is written with "." whatever the locale, so
// its fraction survives; a file name with an apostrophe is stored as typed.
TEST_F(OpcionesEmpresaTest, FirmaConComaDecimalYApostrofe) {
    EmpConfigRecord c = Relee();
    // std::locale::global returns the previous global locale, which is restored once the save and
    // the reload have run.
    const std::locale antes = std::locale::global(std::locale(std::locale::classic(), new ComaDecimal));
    c.FirmaPdf = true;
    c.FirmaX = 12.5f;
    c.FirmaY = 0.75f;
    c.FirmaArchivo = "Firma_O'Higgins.jpg";
    // The result is kept and checked only after the locale is restored, so a failed ASSERT cannot
    // leave the comma locale in place for later tests; saving and reloading both run under the
    // comma, which tests the writing and the parsing.
    const bool ok = GrabaOpcionesEmpresa(DbSession.Db, id_, c);
    const EmpConfigRecord r = Relee();
    std::locale::global(antes);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Valor(*BuscaOpcion("FIRMA")), "12.5;0.75;Firma_O'Higgins.jpg");
    EXPECT_FLOAT_EQ(r.FirmaX, 12.5f);
    EXPECT_FLOAT_EQ(r.FirmaY, 0.75f);
    EXPECT_EQ(r.FirmaArchivo, "Firma_O'Higgins.jpg");
}

// Footers written by earlier versions carry substitute codes: they read as
// typed, and are stored plain from the next save on.
TEST_F(OpcionesEmpresaTest, TextosAntiguosSeLeenDecodificados) {
    // Creates the rows, so the UPDATE below has a CONFIG 2 row to change.
    Relee();
    Exec("UPDATE Param SET Valor='Recibí de O\xC2\xA4Higgins \xC3\xBF %liquido%' WHERE idEmpresa=" + IdTxt() +
         " AND Tipo='CONFIG' AND Codigo=2");
    EmpConfigRecord c = Relee();
    EXPECT_EQ(c.PieLiq, "Recibí de O'Higgins | %liquido%");
    // Saving the decoded record writes the footer back in plain characters, replacing the
    // substitute codes.
    ASSERT_TRUE(GrabaOpcionesEmpresa(DbSession.Db, id_, c));
    EXPECT_EQ(Valor(*BuscaOpcion("CONFIG", 2)), "Recibí de O'Higgins | %liquido%");
}

// A save writes every row or none; a row lost since the opening is made again.
TEST_F(OpcionesEmpresaTest, UnaFallaNoGrabaNadaYUnaFilaPerdidaSeRecrea) {
    EmpConfigRecord c = Relee();
    // The HHMM row is removed after the opening; the save must insert it again, since updating it
    // would change no row.
    Exec("DELETE FROM Param WHERE idEmpresa=" + IdTxt() + " AND Tipo='HHMM'");
    c.HhMm = true;
    ASSERT_TRUE(GrabaOpcionesEmpresa(DbSession.Db, id_, c));
    EXPECT_EQ(Codigo(*BuscaOpcion("HHMM")), 1);

    // The temporary trigger aborts any update of the CTABCO row, so the save fails while other
    // rows are being written.
    Exec("CREATE TEMP TRIGGER NoCtaBco BEFORE UPDATE ON Param WHEN NEW.Tipo='CTABCO' BEGIN SELECT RAISE(ABORT, "
         "'no'); END");
    c.PrtLiq = 0;
    c.CtaBco = true;
    Sink().Clear();
    // PRTLIQ keeps its old code 1, which shows that whatever the save had already changed was
    // rolled back with the failure.
    EXPECT_FALSE(GrabaOpcionesEmpresa(DbSession.Db, id_, c));
    EXPECT_EQ(Codigo(*BuscaOpcion("PRTLIQ")), 1);
    EXPECT_EQ(Codigo(*BuscaOpcion("CTABCO")), 0);
}

TEST(ImagenesEmpresaTest, NombreFormatoYCopia) {
    struct Caso {
        ImagenEmpresa tipo;
        const char* elegido;
        const char* nombre;
        bool soportado;
    };
    // The name is the type prefix, "_", the number and the chosen file's extension with its letter
    // case kept. A dot in a folder name ("ana.b") is no extension, and only the last dot of the
    // file name counts ("mi.logo.bmp" gives ".bmp"). PNG and extensionless files are not
    // supported.
    const Caso casos[] = {
        {ImagenEmpresa::Logo, "/home/ana/logo.JPG", "Logo_76123456.JPG", true},
        {ImagenEmpresa::Firma, "/home/ana/firma.gif", "Firma_76123456.gif", true},
        {ImagenEmpresa::Logo, "/home/ana/logo.png", "Logo_76123456.png", false},
        {ImagenEmpresa::Firma, "/home/ana.b/firma", "Firma_76123456", false},
        {ImagenEmpresa::Logo, "/tmp/mi.logo.bmp", "Logo_76123456.bmp", true},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(NombreImagen(c.tipo, 76123456, c.elegido), c.nombre) << c.elegido;
        EXPECT_EQ(FormatoImagenSoportado(c.elegido), c.soportado) << c.elegido;
    }

    // The test never creates the Logos folder itself; the first copy succeeds and leaves the file
    // inside it.
    TempDir dir;
    const std::string logos = (dir / "Logos").string();
    WriteFileBytes(dir / "logo.jpg", "nuevo");
    ASSERT_TRUE(CopiaImagen((dir / "logo.jpg").string(), logos, "Logo_1.jpg").ok);
    EXPECT_EQ(ReadFileBytes(dir / "Logos" / "Logo_1.jpg"), "nuevo");
    WriteFileBytes(dir / "logo.jpg", "otro");
    ASSERT_TRUE(CopiaImagen((dir / "logo.jpg").string(), logos, "Logo_1.jpg").ok);  // replaced, no question
    EXPECT_EQ(ReadFileBytes(dir / "Logos" / "Logo_1.jpg"), "otro");
    // True only for a path inside the folder with that exact name; the same picture outside the
    // folder does not count.
    EXPECT_TRUE(EsImagenDeCarpeta((dir / "Logos" / "Logo_1.jpg").string(), logos, "Logo_1.jpg"));
    EXPECT_FALSE(EsImagenDeCarpeta((dir / "logo.jpg").string(), logos, "Logo_1.jpg"));
    const CopiaImagenResultado r = CopiaImagen((dir / "falta.jpg").string(), logos, "Logo_2.jpg");
    EXPECT_FALSE(r.ok);
    // rfind with position 0 tests only the start, so the message must begin with "Error ".
    EXPECT_EQ(r.mensaje.rfind("Error ", 0), 0u);
    EXPECT_NE(r.mensaje.find("Logo_2.jpg"), std::string::npos);
}

}  // namespace
}  // namespace qsr::test
