// The Caja discounts and the deductions windows driven as a clerk would:
// the copy of the instalment series (11/12 becomes 12/12, 12/12 stays
// behind, a series without end goes on), replacing or appending, "Mes Sig."
// moving a row and clearing both months' stored payslips, the notices of
// the Caja and its kinds, copied deductions clearing the payslip, the LRE
// list with the company's unions, and the deductions' clipboard text.
#include <QComboBox>
#include <QPushButton>

#include "common/MailLink.h"
#include "monthly/AhorrosFixture.h"
#include "support/qtmain/Controles.h"
#include "uimonthly/EdicionGrilla.h"
#include "ui/monthly/FrmCredCajaComp.h"
#include "ui/monthly/FrmDescuentos.h"

namespace qsr::test {
namespace {

using K = FrmCredCajaComp;
using DCredCajaDescuentos = FrmDescuentos;

class FrmCredCajaDescuentosTest : public AhorrosTest {
protected:
    // The clipboard writer is reset before the base teardown because the writer set in
    // DescuentosAlPortapapeles captures a local string by reference, which no longer exists once
    // that test ends.
    void TearDown() override {
        SetClipboardWriter(nullptr);
        AhorrosTest::TearDown();
    }
    // Returns one string for a whole month's Caja series: each row as "surname current/count",
    // joined by " | " and ordered by surname, e.g. "Pérez 12/12 | Socio 0/0".
    std::string Cuotas(int32_t anoMes) {
        return Txt("SELECT group_concat(n, ' | ') as T FROM (SELECT Empleados.ApPaterno || ' ' || CuotaActual || '/' "
                   "|| NCuotas as n FROM CredCaja INNER JOIN Empleados ON CredCaja.idEmpl=Empleados.idEmpl WHERE "
                   "AnoMes=" +
                   std::to_string(anoMes) + " ORDER BY Empleados.ApPaterno)");
    }
};

// March holds Juan at 11 of 12, Ana at 12 of 12 and Socio with 0 of 0; the copy into April should
// give Juan 12/12, leave Ana's finished series behind and carry Socio's open series.
TEST_F(FrmCredCajaDescuentosTest, LaCopiaLlevaLasSeriesAbiertas) {
    const int32_t caja = IdCaja("01");
    CredCaja(juan, kMarzo, caja, 12, 11);
    CredCaja(ana, kMarzo, caja, 12, 12);
    CredCaja(socio, kMarzo, caja, 0, 0);
    {
        FrmCredCajaComp f(nullptr, 0, 4, 2024);
        // Cleared so that the check below sees only what the copy itself shows.
        Sink().Clear();
        Pulsa(f, "Bt_Copy");
        EXPECT_TRUE(Sink().shown.empty());  // nothing in April to replace: no question
        // Row 1 is Juan's copy at instalment 12 and marked "I", row 2 is Socio's at 0, and row 3
        // stays empty because Ana's series is not copied.
        auto* g = Ctl<FEd3Grid>(f, "Grid");
        EXPECT_EQ(g->TextMatrix(1, K::kColCuota), "12");
        EXPECT_EQ(g->TextMatrix(1, K::kColEstado), "I");
        EXPECT_EQ(g->TextMatrix(2, K::kColCuota), "0");
        EXPECT_TRUE(g->TextMatrix(3, 0).empty());
        // The month choice stays locked while the copied rows are unsaved.
        EXPECT_FALSE(Ctl<QComboBox>(f, "cb_Mes")->isEnabled());
        Pulsa(f, "bt_Ok");
        // Streaming the last message makes a failed save explain itself in the test output.
        ASSERT_EQ(f.Resultado(), 1) << Sink().Last();
    }
    // April now holds exactly the two copied series.
    EXPECT_EQ(Cuotas(kAbril), "Pérez 12/12 | Socio 0/0");
    // Juan's April payslip is cleared because a copied row of his enters April; Ana's stays, as
    // nothing of hers was copied.
    EXPECT_FALSE(HayResumen(juan, kAbril));
    EXPECT_TRUE(HayResumen(ana, kAbril));

    // April copied again: No appends below the stored rows, Yes replaces them.
    FrmCredCajaComp f(nullptr, 0, 4, 2024);
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    // "No" to the replace question: rows 1 and 2 stay as stored (row 1 keeps an empty state), and
    // the new copies start at row 3 marked "I".
    Sink().answers = {vbNo};
    Pulsa(f, "Bt_Copy");
    EXPECT_EQ(Sink().Last(), "¡ATENCIÓN!\r\nExisten datos en este período.\r\n¿ Desea reemplazar los existentes ?\r\n"
                             "Si elije No se agregarán a continuación de los existentes.");
    EXPECT_TRUE(g->TextMatrix(1, K::kColEstado).empty());
    EXPECT_EQ(g->TextMatrix(3, K::kColEstado), "I");
    Sink().answers = {vbNo};  // closing the unsaved copy: do not save it
    Pulsa(f, "bt_Cerrar");
    EXPECT_EQ(Sink().Last(), "¿Desea grabar los cambios?");
    // Refusing to save leaves April's stored series exactly as the first save wrote them.
    EXPECT_EQ(Cuotas(kAbril), "Pérez 12/12 | Socio 0/0");
}

TEST_F(FrmCredCajaDescuentosTest, MesSiguienteLimpiaAmbosMesesYAvisosDeCaja) {
    // Ties April's company month to Caja 01, so the later kind and Caja notices are measured
    // against that Caja.
    Exec("UPDATE AnoMesEmpr SET idCaja=" + std::to_string(IdCaja("01")) + " WHERE AnoMes=" + std::to_string(kAbril));
    const int32_t id = CredCaja(juan, kAbril, IdCaja("01"), 6, 2);
    // A May payslip is stored so the move can be seen to clear the following month too.
    Resumen(juan, kMes);
    FrmCredCajaComp f(nullptr, 0, 4, 2024);
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    Sink().Clear();
    Sink().answers = {vbYes};
    // Confirmed with "Yes", the Mes Sig. cell shows "Si" and the row becomes an update ("U").
    Voltea(g, 1, K::kColMesSig);
    EXPECT_EQ(Sink().Last(), "¿Está seguro que desea mover este registro para Mayo de 2024?\r\n"
                             "Este cambio afectará el cálculo de este mes y el siguiente.");
    EXPECT_EQ(g->TextMatrix(1, K::kColMesSig), "Si");
    EXPECT_EQ(g->TextMatrix(1, K::kColEstado), "U");
    // The kind "Dental" is not taken by Caja 01; another Caja is warned about.
    ASSERT_TRUE(Elige(g, 1, K::kColDescuento, 1));
    EXPECT_NE(Sink().Last().find("no necesariamente acepta este tipo de descuento"), std::string::npos);
    // The first kind is restored so the next notice comes only from the change of Caja.
    ASSERT_TRUE(Elige(g, 1, K::kColDescuento, 0));
    ASSERT_TRUE(Elige(g, 1, K::kColCaja, IdCaja("03")));
    EXPECT_NE(Sink().Last().find("Previred no necesariamente acepta descuentos de otras CCAF"), std::string::npos);
    // A current instalment above the count is refused.
    Sink().Clear();
    ASSERT_TRUE(Escribe(g, 1, K::kColCuota, "8"));
    EXPECT_EQ(Sink().Last(), "El número de la cuota actual no puede mayor la cantidad de cuotas.");
    // The refused 8 leaves the stored current instalment of 2 in the cell.
    EXPECT_EQ(g->TextMatrix(1, K::kColCuota), "2");
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.Resultado(), 1) << Sink().Last();
    // After the save the moved row is stored under May, and both months' payslips are gone.
    EXPECT_EQ(Num("SELECT AnoMes as N FROM CredCaja WHERE idCredCaja=" + std::to_string(id)), kMes);
    EXPECT_FALSE(HayResumen(juan, kAbril));
    EXPECT_FALSE(HayResumen(juan, kMes));
}

TEST_F(FrmCredCajaDescuentosTest, DescuentosCopiadosLimpianLaLiquidacion) {
    // Juan's March discount with code "3185" is the source of the copy; Ana's April row is the one
    // the copy replaces.
    Descuento(juan, kMarzo, "Seguro", 5000, "3185");
    Descuento(ana, kAbril, "Cuota casino", 3000);
    FrmDescuentos f(nullptr, 0, 4, 2024);
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    Sink().answers = {vbYes};
    Pulsa(f, "Bt_Copy");
    // The replaced row stays in the grid hidden (height 0) and marked "D"; the copied row is shown
    // below it.
    EXPECT_EQ(g->RowHeight(1), 0);  // Ana's April row replaced
    EXPECT_EQ(g->TextMatrix(1, DCredCajaDescuentos::kColEstado), "D");
    EXPECT_EQ(g->TextMatrix(2, DCredCajaDescuentos::kColDescrip), "Seguro");
    EXPECT_EQ(g->TextMatrix(2, DCredCajaDescuentos::kColLre), "Otros descuentos");
    EXPECT_EQ(g->TextMatrix(2, DCredCajaDescuentos::kColProporc), "No");
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.Resultado(), 1) << Sink().Last();
    // April then holds only the copied row, with the LRE code carried over from March.
    EXPECT_EQ(Txt("SELECT group_concat(Descrip) as T FROM Descuentos WHERE AnoMes=202404"), "Seguro");
    EXPECT_EQ(Num("SELECT CodLRE as N FROM Descuentos WHERE AnoMes=202404"), 3185);
    // The copied row enters April's calculation: Juan's payslip goes too.
    EXPECT_FALSE(HayResumen(juan, kAbril));
    EXPECT_FALSE(HayResumen(ana, kAbril));
}

TEST_F(FrmCredCajaDescuentosTest, DescuentoAlMesSiguienteYSindicatos) {
    // Adds a union with CodSind 2 for the company, so the LRE list offers "Cuota Sindicato N° 2"
    // but no N° 1.
    Exec("INSERT INTO Sindicatos (idEmpresa, RutSind, CodSind, Sindicato) VALUES (" + Emp() + ", 65111222, 2, 'Dos')");
    const int32_t id = Descuento(juan, kAbril, "Préstamo", 10000, "NULL", "2");
    Resumen(juan, kMes);
    FrmDescuentos f(nullptr, 0, 4, 2024);
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    EXPECT_EQ(g->TextMatrix(1, DCredCajaDescuentos::kColProporc), "?");
    EXPECT_GE(g->ColList(DCredCajaDescuentos::kColLre)->findText(QStringLiteral("Cuota Sindicato N° 2")), 0);
    EXPECT_LT(g->ColList(DCredCajaDescuentos::kColLre)->findText(QStringLiteral("Cuota Sindicato N° 1")), 0);
    // Picks the LRE entry whose data is 3172; that value is what is stored after the save.
    ASSERT_TRUE(Elige(g, 1, DCredCajaDescuentos::kColLre, 3172));
    Sink().answers = {vbYes};
    Voltea(g, 1, DCredCajaDescuentos::kColMesSig);
    EXPECT_EQ(g->TextMatrix(1, DCredCajaDescuentos::kColAfecta), "1");
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.Resultado(), 1) << Sink().Last();
    // AnoMes*10+Proporc = 2024052 traces to AnoMes 202405 and Proporc 2: the row moved to May with
    // proportion 2.
    EXPECT_EQ(Num("SELECT AnoMes*10+Proporc as N FROM Descuentos WHERE idDescuento=" + std::to_string(id)),
              2024052);
    // Only one discount row exists in this test, so no filter is needed.
    EXPECT_EQ(Num("SELECT CodLRE as N FROM Descuentos"), 3172);
    EXPECT_FALSE(HayResumen(juan, kAbril));
    EXPECT_FALSE(HayResumen(juan, kMes));
}

// The clipboard text has a title, company, month and cost-centre lines, then a header row and one
// tab-separated line per row, each ending in a tab and CRLF; the amount appears as 12.345,00 after
// a " $ " type column.
TEST_F(FrmCredCajaDescuentosTest, DescuentosAlPortapapeles) {
    Descuento(juan, kMes, "Seguro", 12345, "3185");
    FrmDescuentos f;
    std::string copiado;
    SetClipboardWriter([&](const std::string& t) { copiado = t; });
    Pulsa(f, "Bt_CopyExcel");
    EXPECT_EQ(copiado,
              "Descuentos Varios\r\nComercial Andes Ltda.\r\nMes: \tMayo 2024\r\nC. Costo: \t(todos)\r\n"
              "Empleado\tRUT\tDescripción\tTipo\tMonto\tTipo LRE\tMes Sig.\tProporc.\t\r\n"
              "Pérez Soto, Juan\t12.345.678-5\tSeguro\t $ \t12.345,00\tOtros descuentos\t\tNo\t\r\n");
}

}  // namespace
}  // namespace qsr::test
