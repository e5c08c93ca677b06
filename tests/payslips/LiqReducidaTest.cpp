// The reduced payslip form: its lines filled from a payslip record worked
// by hand (tax with a higher withholding, health plans in UF and in pesos,
// overtime hours, deductions in pesos and UF, one loan, the net in words),
// the same form rendered to PDF and printed two to a page with the cutting
// line, and the payslip obtained, computed or reloaded, and stored.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <regex>

#include "EmisionFixture.h"
#include "payslips/EmisionLiq.h"
#include "payslips/LiqReducida.h"
#include "services/FormToPdf.h"
#include "print/PdfSurface.h"
#include "print/PrtPreview.h"
#include "print/PdfText.h"
#include "support/db/WriteFaults.h"
#include "support/pg/RelevoPg.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

class LiqReducidaTest : public EmisionPrueba {
protected:
    void SetUp() override {
        EmisionPrueba::SetUp();
        ctx.empresa.RazonSoc = "Comercial Los Aromos Ltda.";
        ctx.empresa.Direccion = "Av. Providencia 1234";
        ctx.empresa.Comuna = "Providencia";
        ctx.empresa.Ciudad = "Santiago";
        ctx.empresa.Rut = 76543210;
        ctx.gMesEmpr.TxBono = "Producción";
        ctx.gMesEmpr.PorcSeguro = 0.0093;
        diseno = DisenoLiquid();
        EncabezadoLiquid(diseno, ctx, nullptr);
    }

    // Elena's May: base 1.500.000 and 10 hours of overtime at 50 % and 4 at
    // 100 %; tax 100.000 with a voluntary higher withholding of 20.000;
    // Isapre Banmédica with a plan of 4,5 UF; a net of 1.234.567.
    RegLiquidacion Elena() const {
        RegLiquidacion l;
        l.idEmpl = elena;
        l.AnoMes = kMayo;
        l.Nombre = "Sra. ESPINOZA HERRERA ELENA";
        l.RUT = 11111111;
        l.Titulo = "Liquidación de Sueldo del mes de Mayo de 2024";
        l.Fecha = Dia(2024, 5, 31);
        l.FIngreso = Dia(2020, 1, 2);
        l.Cargo = "Vendedora";
        l.CCosto = "VENTAS";
        l.Descrip = "Ventas";
        l.ValorUF = 37000;
        l.SueldoBase = 1500000;
        l.HorasExt = 100000;
        l.HorasExt100 = 40000;
        l.nHorasExt = 10;
        l.nHorasExt100 = 4;
        l.TotTribut = 1640000;
        l.BImponImpUnic = 1300000;
        l.Impto = 100000;
        l.MayorRet = 20000;
        l.TotOtrosDesc = 30000;
        l.Regimen = 0;
        l.AFPNombre = "Modelo";
        l.ComisAFP = 0.0058;
        l.CotAFP10 = 164000;
        l.ComisAFPPs = 9512;
        l.AFP = 173512;
        l.idIsapre = 2;
        l.IsapreNombre = "Banmédica";
        l.IsapreUF = 4.5;
        l.Salud7 = 114800;
        l.AdicIsapre = 51700;
        l.Isapre = 166500;
        l.bSegCes = true;
        l.TasaSegCesTrab = 0.006;
        l.SegCes = 9840;
        l.ImponSegCesEmpl = 1640000;
        l.ImponPrev = 1640000;
        l.TotPrevision = 349852;
        l.TotalHaberes = 1640000;
        l.TotDescuentos = 405433;
        l.Liquido = 1234567;
        return l;
    }

    std::string T(const PrtFormDesc& f, const char* n) const {
        const PrtFormCtl* c = CtlLiquid(f, n);
        EXPECT_NE(c, nullptr) << n;
        return c ? c->text : std::string();
    }
    bool V(const PrtFormDesc& f, const char* n) const {
        const PrtFormCtl* c = CtlLiquid(f, n);
        return c && c->visible;
    }
    PrtFormDesc Llena(const RegLiquidacion& l) {
        PrtFormDesc f = diseno;
        LlenaLiquid(f, ctx, l);
        return f;
    }
    // The text of a PDF with its blank runs made one blank.
    static std::string Plano(const fs::path& pdf) {
        return std::regex_replace(PdfText(pdf), std::regex("[ \\n\\f]+"), " ");
    }
    // Page images of a PDF for review, when asked for (QSR_CAPTURAS).
    static void Captura(const fs::path& pdf, const std::string& nombre) {
        if (const char* dir = std::getenv("QSR_CAPTURAS"))
            std::system(("pdftoppm -png -r 80 '" + pdf.string() + "' '" + std::string(dir) + "/" + nombre + "'").c_str());
    }

    PrtFormDesc diseno;
};

TEST_F(LiqReducidaTest, LineasDeLaLiquidacion) {
    // 10.000 in pesos and 0,5 UF x 37.000 = 18.500 on the "Descuentos:"
    // line; a deduction of value type 1 is not counted there.  One loan,
    // instalment 3 of 12.
    Exec("INSERT INTO Descuentos (idEmpresa, idEmpl, AnoMes, TipoValor, Monto, Descrip) VALUES (1, " +
         std::to_string(elena) + ", 202405, 2, 10000, 'Casino'), (1, " + std::to_string(elena) +
         ", 202405, 3, 0.5, 'Seguro'), (1, " + std::to_string(elena) + ", 202405, 1, 5, 'Otro')");
    Exec("INSERT INTO Prestamos (idEmpl, AnoMes, Descrip, Monto, idEmpresa, NCuotas, CuotaActual) VALUES (" +
         std::to_string(elena) + ", 202405, 'Auto', 50000, 1, 12, 3)");
    RegLiquidacion l = Elena();
    l.Prestamo = 50000;
    const PrtFormDesc f = Llena(l);
    struct Caso {
        const char* control;
        const char* texto;
    } casos[] = {
        {"Lb_Empresa_0", "Comercial Los Aromos Ltda."},
        {"Lb_Empresa_2", "Providencia, Santiago"},
        {"Lb_Empresa_3", "RUT: 76.543.210-3"},
        {"La_AnoMes", "Liquidación de Sueldo del mes de Mayo de 2024"},
        {"La_ENom", "Sra. ESPINOZA HERRERA ELENA"},
        {"La_EFirma", "Sra. Espinoza Herrera Elena"},
        {"La_ERut", "RUT: 11.111.111-1"},
        {"La_CCosto", "C. Costo: VENTAS - Ventas"},
        {"La_EFIngr_1", "Enero 2, 2020"},
        {"La_Hoy", ""},  // FECHALIQ: no issue date
        {"La_TxBono", "Bono Producción:"},
        {"Tx_SBase", "1.500.000"},
        {"La_HorasExt", "140.000"},
        {"La_DetHEx", "(10+4)"},
        {"Tx_Gratif", ""},
        {"Tx_Impto", "120.000*"},
        {"Tx_DescVarios", "150.000"},  // 30.000 + 20.000 + 0 + 100.000
        {"tx_Desctos", "28.500"},
        {"La_Prestamos", "Préstamo 3/ 12:"},
        {"tx_Prestamos", "50.000"},
        {"La_AFP1", "AFP 10%:"},
        {"La_AFP10", "164.000"},
        {"La_AFP", "AFP Modelo"},
        {"La_cAFP", "0,58%"},
        {"La_Isapre", "Isapre Banmédica"},
        {"La_ufIsapre", "UF 4,500"},
        {"La_Salud1", "Salud 7%"},
        {"La_Cesan", "Cesantía 0,6%"},
        {"Lb_SegCes", "9.840"},
        {"Tx_LSoc", "349.852"},
        {"Tx_TLiq", "1.234.567"},
        {"Lb_Recibi",
         "Recibí conforme, la cantidad de un millón doscientos treinta y cuatro mil quinientos sesenta y siete pesos."},
    };
    for (const Caso& c : casos) EXPECT_EQ(T(f, c.control), c.texto) << c.control;
    EXPECT_EQ(CtlLiquid(f, "Lb_SegCes")->toolTip, "Impon. Seg. Ces.: 1.640.000");
    // CEROLIQ: captions of zero earnings are hidden, the APV line too.
    EXPECT_FALSE(V(f, "La_LaGratif"));
    EXPECT_FALSE(V(f, "La_TxBono"));
    EXPECT_TRUE(V(f, "la_Desctos"));
    EXPECT_FALSE(V(f, "La_APV"));
    EXPECT_FALSE(V(f, "La_SegAcc"));

    // A plan in pesos (100 and more is pesos), a second account over the
    // zone rebate, the old pension regime, no net to receive.
    ctx.opciones.CeroLiq = 0;
    ctx.opciones.FechaLiq = 0;
    ctx.opciones.FechaIngr = 0;
    l = Elena();
    l.IsapreUF = 95000;
    l.MayorRet = 0;
    l.AFPCuenta2 = 5000;
    l.RebZona = 3000;
    l.Regimen = 1;
    l.PorcRegAnt = 0.1884f;
    l.Liquido = 0;
    const PrtFormDesc g = Llena(l);
    EXPECT_EQ(T(g, "La_ufIsapre"), "$95.000");
    EXPECT_EQ(T(g, "Tx_Impto"), "100.000");
    EXPECT_EQ(T(g, "La_LaDescZona"), "Cuenta 2");
    EXPECT_EQ(T(g, "Tx_DescZona"), "5.000");
    EXPECT_EQ(T(g, "La_AFP1"), "Regimen Antiguo:");
    EXPECT_EQ(T(g, "La_AFP2"), "Com. 18,84%:");
    EXPECT_FALSE(V(g, "La_AFP10"));
    EXPECT_EQ(T(g, "La_AFP"), "");
    EXPECT_EQ(T(g, "Lb_Recibi"), "");
    EXPECT_EQ(T(g, "La_Hoy"), "31 May 2024");
    EXPECT_EQ(T(g, "La_EFIngr_0"), "");
    EXPECT_EQ(T(g, "La_EFIngr_1"), "");
    EXPECT_TRUE(V(g, "La_LaGratif"));
    // Filled again on the same design, the zone rebate shows its own caption.
    l.AFPCuenta2 = 0;
    l.IsapreUF = 100;
    EXPECT_EQ(T(Llena(l), "La_LaDescZona"), "Descuento por Zona:");
    EXPECT_EQ(T(Llena(l), "La_ufIsapre"), "$100");
    // FONASA, and no health insurer at all.
    l.idIsapre = 1;
    EXPECT_EQ(T(Llena(l), "La_Isapre"), "FONASA");
    EXPECT_EQ(T(Llena(l), "La_ufIsapre"), "7%");
    l.idIsapre = 0;
    EXPECT_FALSE(V(Llena(l), "Tx_Isap7"));
    EXPECT_FALSE(V(Llena(l), "La_Isapre"));
}

TEST_F(LiqReducidaTest, PdfYDosPorPagina) {
    const PrtFormDesc f = Llena(Elena());
    const fs::path pdf = dir_ / "elena.pdf";
    ASSERT_EQ(FormToPdf(f, pdf.string(), true, 400, 400, -1, -1, -1, false), 0);
    const std::string t = Plano(pdf);
    for (const char* s : {"120.000*", "UF 4,500", "Comercial Los Aromos Ltda.", "Total Liquido: 1.234.567",
                          "un millón doscientos treinta y cuatro mil quinientos sesenta y siete pesos"})
        EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
    Captura(pdf, "liquid_pdf");

    RegLiquidacion l = Elena();
    l.IsapreUF = 95000;
    const fs::path pesos = dir_ / "pesos.pdf";
    ASSERT_EQ(FormToPdf(Llena(l), pesos.string(), true, 400, 400, -1, -1, -1, false), 0);
    EXPECT_NE(Plano(pesos).find("$95.000"), std::string::npos);

    // Two to a page: the second copy starts Top below the cutting line,
    // which lies 0,8 x Top below the lowest point of the first.
    PrtPreviewDoc una;
    ImprimeLiquid(f, una, 700, 400, false);
    const double fondo = una.CurrentY();
    PrtPreviewDoc dos;
    ImprimeLiquid(f, dos, 700, 400, true);
    ASSERT_EQ(dos.PageCount(), 1);
    const double corte = std::nearbyint(fondo + 0.8 * 700);
    int cortes = 0;
    std::vector<double> totales;
    for (const PageOp& op : dos.Pages().pages[0].ops) {
        if (op.kind == PageOp::Line && op.y1 == corte && op.y2 == corte && op.x1 == 0 && op.x2 >= dos.ScaleWidth() - 1)
            ++cortes;
        if (op.kind == PageOp::Text && op.text == "Total Liquido:") totales.push_back(op.y1);
    }
    EXPECT_EQ(cortes, 1);
    ASSERT_EQ(totales.size(), 2u);
    EXPECT_NEAR(totales[1] - totales[0], corte, 1);

    // On paper (a PDF printer): one page with both copies.
    const fs::path papel = dir_ / "papel.pdf";
    {
        PdfSurface prt(papel.string(), kPaperLetter);
        ImprimeLiquid(f, prt, 700, 400, true);
        prt.EndDoc();
    }
    const std::vector<std::string> paginas = PdfPages(papel);
    ASSERT_EQ(paginas.size(), 1u);
    const std::string p = std::regex_replace(paginas[0], std::regex("\\s+"), " ");
    size_t n = 0;
    for (size_t at = p.find("120.000*"); at != std::string::npos; at = p.find("120.000*", at + 1)) ++n;
    EXPECT_EQ(n, 2u) << p;
    Captura(papel, "liquid_2xpagina");
}

TEST_F(LiqReducidaTest, ObtieneCalculaYGraba) {
    RegLiquidacion clave;
    clave.idEmpl = ana;
    clave.AnoMes = kMayo;
    clave.bGrabar = true;
    // The working month is computed and, asked to, stored.
    LiqReducida r = ArmaLiquid(ctx, clave, diseno, "FrmLiquid");
    ASSERT_TRUE(r.ok) << r.motivo;
    EXPECT_FALSE(r.desdeResumen);
    EXPECT_TRUE(r.grabada);
    EXPECT_EQ(T(r.form, "Tx_TLiq"), "818.200");
    EXPECT_EQ(T(r.form, "La_TotAFP"), "105.800");
    EXPECT_EQ(Resumen(ana, "Liquido"), kLiquido);

    // Not asked to store: nothing written.
    clave.idEmpl = elena;
    clave.bGrabar = false;
    r = ArmaLiquid(ctx, clave, diseno, "FrmLiquid");
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.grabada);
    EXPECT_EQ(Cuenta("SELECT Count(*) as N FROM Resumen"), 1);

    // A closed month is reloaded from what was stored, not computed again.
    Exec("UPDATE Sueldos SET SueldoBase=2000000");
    ctx.empresa.AnoMes = 202406;
    clave.idEmpl = ana;
    clave.bGrabar = true;
    r = ArmaLiquid(ctx, clave, diseno, "FrmLiquid");
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.desdeResumen);
    EXPECT_FALSE(r.grabada);
    EXPECT_EQ(T(r.form, "Tx_TLiq"), "818.200");
}

// A store the database refuses, at a statement or at the build's commit:
// the form is filled as computed but is not to be issued, and the build
// tells nothing itself (no box while its rows were held, and none of the
// database's): its message, for the window, names the payslip, says that
// nothing was stored and gives the cause as a sentence of its own, with no
// statement and nothing of the engine's beyond its description.  Nothing
// of the build stays, and no transaction is left open.
TEST_F(LiqReducidaTest, LaQueNoSeGrabaSeDiceEnPalabrasDelPrograma) {
    const bool sqlite = DbSession.Db->Dialect() == kDialectSqlite;
    struct Caso {
        const char* nombre;
        std::function<void()> rechaza, deja;
        std::string causa;
    };
    const Caso casos[] = {
        {"una instrucción", [] { RefuseWrites(DbSession.Db, "NoResumen", "Resumen", "INSERT"); },
         [] { DropRefusal(DbSession.Db, "NoResumen", "Resumen"); }, ""},
        {"la confirmación", [] { RefuseCommit(DbSession.Db, "AlConfirmar", "Resumen", "INSERT"); },
         [] { DropCommitRefusal(DbSession.Db, "AlConfirmar", "Resumen"); },
         sqlite ? "No se puede agregar o cambiar el registro porque falta un registro relacionado."
                : "Error del servidor de base de datos."},
    };
    RegLiquidacion clave;
    clave.idEmpl = ana;
    clave.AnoMes = kMayo;
    clave.bGrabar = true;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.rechaza();
        Sink().Clear();
        LiqReducida r;
        EXPECT_NO_THROW(r = ArmaLiquid(ctx, clave, diseno, "FrmLiquid"));
        c.deja();
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
        EXPECT_EQ(DbSession.Db->TransLevel(), 0);
        EXPECT_TRUE(r.ok) << r.motivo;
        EXPECT_FALSE(r.Emitible());
        EXPECT_FALSE(r.grabada);
        EXPECT_FALSE(r.liq.Grabada);
        EXPECT_EQ(T(r.form, "Tx_TLiq"), "818.200");  // as computed
        const std::string& m = r.noGrabada;
        const std::string frase =
            "No se pudo grabar la liquidación de Mayo 2024 de Sr. Alvarez Rojas Ana; no se guardó ningún cambio.";
        EXPECT_EQ(m.rfind(frase + "\r\n\r\n" + c.causa, 0), 0u) << m;
        for (const char* ajeno : {"INSERT", "Resumen", "armar", "Source", "SQLite", "\t"})
            EXPECT_EQ(m.find(ajeno), std::string::npos) << ajeno << " en: " << m;
        EXPECT_EQ(Cuenta("SELECT Count(*) as N FROM Resumen"), 0);
        EXPECT_EQ(Cuenta("SELECT Count(*) as N FROM EmplHist"), 0);
    }

    // Again with nothing in the way: stored, and to be issued.
    Sink().Clear();
    const LiqReducida r = ArmaLiquid(ctx, clave, diseno, "FrmLiquid");
    EXPECT_TRUE(r.Emitible());
    EXPECT_TRUE(r.noGrabada.empty()) << r.noGrabada;
    EXPECT_TRUE(r.grabada);
    EXPECT_EQ(Resumen(ana, "Liquido"), kLiquido);
}

// The payslip computed and stored with its commit's answer lost (the relay
// between the program and the server lets the COMMIT through and loses its
// answer): the server stored the month's result, and what the window tells
// is only that nobody knows whether it was stored, never that the payslip
// could not be made.
class OnServerLiqReducida : public LiqReducidaTest {};

TEST_F(OnServerLiqReducida, UnaConfirmacionSinRespuestaSeDiceConSusPalabras) {
    ASSERT_TRUE(server_);
    RelevoPg relevo(server_->Connect());
    DbSession.Db->Close();
    DbOpenOptions opt;
    opt.connect = relevo.Connect();
    DbSession.Db = OpenDatabase("", opt);
    RegLiquidacion clave;
    clave.idEmpl = ana;
    clave.AnoMes = kMayo;
    clave.bGrabar = true;
    relevo.Arma();
    const LiqReducida r = ArmaLiquid(ctx, clave, diseno, "FrmLiquid");
    EXPECT_EQ(relevo.Cortes(), 1);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_TRUE(r.ok) << r.motivo;
    EXPECT_FALSE(r.Emitible());
    EXPECT_FALSE(r.liq.Grabada);
    EXPECT_EQ(r.noGrabada.rfind("Liquidación de Mayo 2024 de Sr. Alvarez Rojas Ana: ", 0), 0u) << r.noGrabada;
    EXPECT_NE(r.noGrabada.find(kNoSeSabeSiQuedoGrabado), std::string::npos) << r.noGrabada;
    EXPECT_EQ(r.noGrabada.find("No se pudo"), std::string::npos) << r.noGrabada;
    EXPECT_EQ(ServerValue(server_->Connect(), "SELECT Liquido FROM Resumen WHERE idEmpl=" + std::to_string(ana) +
                                                  " AND AnoMes=" + std::to_string(kMayo)),
              std::to_string(kLiquido));
    DbSession.Db->Close();
    DbSession.Db.reset();
}

}  // namespace
}  // namespace qsr::test
