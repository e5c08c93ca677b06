// The save of the re-liquidation grid: inserts, updates, deletions and the
// clearing of the payment month's results in one transaction, new rows
// inserted whole with their key read back, an edit of the description that
// keeps the results, a statement that fails and leaves everything as it
// was, and the notices told only once the save is stored.
#include <gtest/gtest.h>

#include "FixtureReliq.h"
#include "app/Cambios.h"
#include "payroll/Reliquidacion.h"
#include "reliq/GrabaReliq.h"
#include "reliq/ListaReliq.h"

namespace qsr::test {
namespace {

class GrabaReliqTest : public FixtureReliq {
protected:
    void SetUp() override {
        FixtureReliq::SetUp();
        SetUpReliqGrid(grid);
        grid.SetHeight(3000);
        ana = Reliq(kAraya, kAbril, kFebrero, kMarzo, 200000);
        ASSERT_TRUE(CalcReliquidacion(ctx(), ana, kAraya, false, "Ana"));
        Sink().Clear();
    }
    void Carga() { LoadReliqGrid(ctx(), DbSession.Db, kAbril, -1, grid); }
    bool Edita(int32_t r, int32_t c, const std::string& valor, EleccionReliq e = {}) {
        if (ReliqBeforeEdit(grid, r, c, false, nullptr).tipo == kReliqSinEditor) return false;
        std::string texto = valor;
        if (!ReliqAfterEdit(ctx(), grid, r, c, texto, 2024, kAbril, e)) return false;
        grid.SetTextMatrix(r, c, texto);
        return true;
    }
    void Nueva(int32_t r, int32_t idEmpl, const std::string& descrip, const std::string& monto) {
        ASSERT_TRUE(Edita(r, kRqEmpleado, idEmpl == kAraya ? "Araya Soto, Ana" : "Bravo Lagos, Bruno", {idEmpl, 0}));
        ASSERT_TRUE(Edita(r, kRqDescrip, descrip));
        ASSERT_TRUE(Edita(r, kRqMonto, monto));
        ASSERT_TRUE(Edita(r, kRqDesde, "01/2024"));
        ASSERT_TRUE(Edita(r, kRqHasta, "01/2024"));
    }
    double Rel(const std::string& col, int32_t id) { return Col("Reliquidacion", col, "IdReliq=" + std::to_string(id)); }
    double Filas() { return Num("SELECT Count(*) as N FROM Reliquidacion"); }

    GridModel grid;
    int32_t ana = 0;
};

TEST_F(GrabaReliqTest, UnaPasadaConAltasCambiosYBajas) {
    const int32_t bruno = Reliq(kBravo, kAbril, kFebrero, kMarzo, 100000);
    ASSERT_TRUE(CalcReliquidacion(ctx(), bruno, kBravo, false, "Bruno"));
    // A covered month changed since: the row is marked uncalculated.
    Exec("UPDATE Reliquidacion SET DifCCAF=NULL WHERE IdReliq=" + std::to_string(ana));
    Carga();
    ASSERT_EQ(grid.TextMatrix(2, kRqIdReliq), std::to_string(ana));

    ASSERT_TRUE(Edita(2, kRqDescrip, "Reajuste IPC"));
    ASSERT_TRUE(BorraFilaReliq(grid, 3));
    Nueva(4, kBravo, "Bono it's", "50000");
    std::vector<Cambio> cambios;
    const SuscripcionCambios oyente([&](Cambio c) { cambios.push_back(c); });
    Sink().Clear();
    ASSERT_TRUE(SaveReliqGrid(ctx(), grid, kAbril, "Reliquidaciones", true)) << Sink().Last();

    // The description alone: the results stay, the empty Caja difference too.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Reliquidacion WHERE Descrip='Reajuste IPC'"), 1);
    EXPECT_EQ(Rel("DifIsapre", ana), 14000);
    EXPECT_EQ(Rel("Saldo", ana), 162340);
    EXPECT_EQ(Rel("UTMsMes", ana), 1.54);
    EXPECT_EQ(Rel("FijoMes", ana), 100000);
    EXPECT_EQ(Rel("DifAFP", ana), 21160);
    EXPECT_TRUE(EsNulo("Reliquidacion", "DifCCAF", "IdReliq=" + std::to_string(ana)));
    // The deleted row and its month detail are gone.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Reliquidacion WHERE IdReliq=" + std::to_string(bruno)), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM DetReliq WHERE idReliq=" + std::to_string(bruno)), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM DetReliq WHERE idReliq=" + std::to_string(ana)), 2);
    // The new row, whole, its key in the grid; no other row was made.
    EXPECT_EQ(Filas(), 2);
    const int32_t nueva = static_cast<int32_t>(Num("SELECT Max(IdReliq) as N FROM Reliquidacion"));
    EXPECT_EQ(grid.TextMatrix(4, kRqIdReliq), std::to_string(nueva));
    EXPECT_EQ(grid.TextMatrix(4, kRqEstado), "U");
    EXPECT_EQ(Rel("IdEmpl", nueva), kBravo);
    EXPECT_EQ(Rel("Monto", nueva), 50000);
    EXPECT_EQ(Rel("AnoMes", nueva), kAbril);
    EXPECT_EQ(Rel("AnoMesInicio", nueva), kEnero);
    EXPECT_EQ(Rel("ImpTrib", nueva), 1);
    EXPECT_EQ(Rel("FijoMes", nueva), 0);
    EXPECT_TRUE(EsNulo("Reliquidacion", "DifCCAF", "IdReliq=" + std::to_string(nueva)));
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Reliquidacion WHERE Descrip='Bono it''s'"), 1);
    // Both employees' April results are to be computed again, and they are
    // told once each, after the save.
    EXPECT_FALSE(HayResumen(kAraya, kAbril));
    EXPECT_FALSE(HayResumen(kBravo, kAbril));
    EXPECT_TRUE(HayResumen(kAraya, kMarzo));
    ASSERT_EQ(Sink().shown.size(), 2u);
    EXPECT_EQ(Sink().shown[0].text,
              "ATENCIÓN\r\n\r\nSe eliminó del Libro de Remuneraciones, la información de Araya Soto, Ana para Abril "
              "2024.\r\n\r\nDebe volver a emitir la Liquidación.");
    EXPECT_NE(Sink().shown[1].text.find("Bravo Lagos, Bruno"), std::string::npos);
    EXPECT_EQ(cambios, std::vector<Cambio>{Cambio::Reliquidaciones});
}

TEST_F(GrabaReliqTest, UnaSentenciaQueFallaNoGuardaNada) {
    Exec("CREATE TRIGGER Falla BEFORE INSERT ON Reliquidacion WHEN NEW.Descrip='Falla' "
         "BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END");
    Carga();
    ASSERT_TRUE(Edita(2, kRqDescrip, "Cambiada"));
    Nueva(3, kBravo, "Primera", "10000");
    Nueva(4, kBravo, "Falla", "20000");
    Nueva(5, kAraya, "Tercera", "30000");
    std::vector<Cambio> cambios;
    const SuscripcionCambios oyente([&](Cambio c) { cambios.push_back(c); });
    Sink().Clear();
    EXPECT_FALSE(SaveReliqGrid(ctx(), grid, kAbril, "Reliquidaciones", true));

    // Told in one box with its cause (none of the database's before it),
    // and nothing stored: the earlier row as it was, no new row, the April
    // results still there.
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().shown[0].text;
    EXPECT_EQ(Sink().Last().rfind("No se pudieron grabar las reliquidaciones; no se guardó ningún cambio.\r\n\r\n", 0),
              0u)
        << Sink().Last();
    EXPECT_NE(Sink().Last().find("falla de prueba"), std::string::npos) << Sink().Last();
    EXPECT_EQ(Sink().Last().find("INSERT"), std::string::npos) << Sink().Last();
    for (const auto& s : Sink().shown) EXPECT_EQ(s.text.find("Se eliminó"), std::string::npos) << s.text;
    EXPECT_EQ(Filas(), 1);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Reliquidacion WHERE Descrip='Reajuste'"), 1);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM DetReliq"), 2);
    EXPECT_TRUE(HayResumen(kAraya, kAbril));
    EXPECT_TRUE(HayResumen(kBravo, kAbril));
    EXPECT_TRUE(cambios.empty());
    // The grid keeps its changes for another try.
    EXPECT_EQ(grid.TextMatrix(3, kRqIdReliq), "");
    EXPECT_EQ(grid.TextMatrix(3, kRqEstado), "I");
    EXPECT_EQ(grid.TextMatrix(2, kRqEstado), "U");

    Exec("DROP TRIGGER Falla");
    Sink().Clear();
    ASSERT_TRUE(SaveReliqGrid(ctx(), grid, kAbril, "Reliquidaciones", false)) << Sink().Last();
    EXPECT_EQ(Filas(), 4);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
}

TEST_F(GrabaReliqTest, ChequeoFallidoYAvisoDelCertificado) {
    Carga();
    Nueva(3, kBravo, "Bono", "10000");
    grid.SetTextMatrix(3, kRqMonto, "");
    Sink().Clear();
    EXPECT_FALSE(SaveReliqGrid(ctx(), grid, kAbril, "Reliquidaciones", true));
    EXPECT_EQ(Sink().Last(), "Debe ingresar un monto.");
    EXPECT_EQ(Filas(), 1);

    // A certificate of 2024 already issued to Bravo: the clerk is told to
    // issue it again, whatever the message flag says.
    Exec("INSERT INTO CertifEmpl (IdEmpresa, IdEmpl, Ano, NumCertif) VALUES (1, 2, 2024, 7)");
    grid.SetTextMatrix(3, kRqMonto, "10.000");
    Sink().Clear();
    ASSERT_TRUE(SaveReliqGrid(ctx(), grid, kAbril, "Reliquidaciones", false));
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(), "Esta re-liquidación afecta el certificado n° 7 del año 2024 de Bravo Lagos, Bruno\r\n"
                             "Debería volver a emitirlo.");
    EXPECT_EQ(Sink().shown[0].style & 0x70, vbInformation);
    EXPECT_FALSE(HayResumen(kBravo, kAbril));
}

}  // namespace
}  // namespace qsr::test
