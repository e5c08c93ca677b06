// The month's centralised bonuses driven as a clerk would: a new row from a
// type's code, the copy from the previous month's centralised bonuses or,
// lacking them, from the bonus lines of a generated type, and the queue of
// replaced rows that a search empties.
#include <QComboBox>
#include <QPushButton>

#include "monthly/MensualFixture.h"
#include "support/qtmain/Controles.h"
#include "uimonthly/EdicionGrilla.h"
#include "ui/monthly/FrmBonosCentr.h"

namespace qsr::test {
namespace {

using CBonosCentr = FrmBonosCentr;

class FrmBonosCentrTest : public MensualTest {
protected:
    void SetUp() override {
        MensualTest::SetUp();
        MesEmpresa(kAbril);
        for (int32_t e : {juan, ana}) Ficha(e, kMes, 600000);
    }
    std::string Filas() {
        return Txt("SELECT group_concat(x, ' | ') as T FROM (SELECT b.idEmpl || ':' || t.CodTBono || ':' || "
                   "coalesce(b.Cuota, '-') as x FROM BonosAdm b INNER JOIN TiposBono t ON b.idTBono=t.idTBono WHERE "
                   "b.AnoMes=" +
                   std::to_string(kMes) + " ORDER BY x)");
    }
};

TEST_F(FrmBonosCentrTest, NuevaFilaDesdeElCodigo) {
    const int32_t t = TipoBono("MET", "Bono metas");
    TipoBono("SIN", "Sin LRE", 1, 0);
    FrmBonosCentr f;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_TRUE(Elige(g, 1, CBonosCentr::kColEmpleado, ana));
    ASSERT_TRUE(Elige(g, 1, CBonosCentr::kColCodigo, t));
    EXPECT_EQ(g->TextMatrix(1, CBonosCentr::kColDescrip), "Bono metas");
    ASSERT_TRUE(Elige(g, 1, CBonosCentr::kColTipo, 2));
    ASSERT_TRUE(Escribe(g, 1, CBonosCentr::kColMonto, "25000"));
    EXPECT_EQ(g->TextMatrix(1, CBonosCentr::kColMonto), "25.000,00");
    // Column 4 opens without a code; a type without LRE item is warned about.
    ASSERT_TRUE(Elige(g, 2, CBonosCentr::kColEmpleado, juan));
    Sink().Clear();
    ASSERT_TRUE(Elige(g, 2, CBonosCentr::kColDescrip, t + 1));
    EXPECT_EQ(Sink().Last(), "El bono 'Sin LRE' (SIN) no será incluido en el LRE porque le falta el Tipo LRE.");
    EXPECT_EQ(g->TextMatrix(2, CBonosCentr::kColCodigo), "SIN");
    ASSERT_TRUE(Elige(g, 2, CBonosCentr::kColTipo, 3));
    ASSERT_TRUE(Escribe(g, 2, CBonosCentr::kColMonto, "0"));
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(Sink().Last(), "Hay 1 bonos con monto cero.");
    EXPECT_EQ(Filas(), std::to_string(juan) + ":SIN:- | " + std::to_string(ana) + ":MET:-");
}

// Without centralised bonuses last month, the bonus lines of a type that
// the upgrade generated from them (description "line id") come over.
TEST_F(FrmBonosCentrTest, CopiaDesdeLasLineasDeUnTipoGenerado) {
    const int32_t t = TipoBono("BP", "x");
    Exec("UPDATE TiposBono SET Descrip='Bono Producción " + std::to_string(t) + "' WHERE idTBono=" +
         std::to_string(t));
    Bono(juan, kAbril, "Bono Producción", 40000, "3");
    Bono(ana, kAbril, "Producción antigua", 1000);  // its type no longer matches
    FrmBonosCentr f;
    Sink().answers = {vbYes};
    Pulsa(f, "Bt_Copy");
    ASSERT_FALSE(Sink().shown.empty());
    EXPECT_EQ(Sink().shown[0].text,
              "No hay Bonos Centralizados en el mes anterior para copiar.\r\n¿Desea copiarlos desde los Bonos no "
              "centralizados desde Abril de 2024?\r\nSi cambió la descripción que tenían, no podrá reconocerlos.");
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    EXPECT_EQ(g->TextMatrix(1, CBonosCentr::kColCodigo), "BP");
    EXPECT_EQ(g->TextMatrix(1, CBonosCentr::kColCuotas), "2");
    EXPECT_TRUE(g->TextMatrix(2, 0).empty());
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(Filas(), std::to_string(juan) + ":BP:2");
}

TEST_F(FrmBonosCentrTest, UnaBusquedaVaciaLaColaDeLaCopia) {
    const int32_t t = TipoBono("T1", "Turno");
    const int32_t u = TipoBono("U1", "Uniforme");
    BonoAdm(juan, kAbril, t, 1000);
    BonoAdm(juan, kMes, t, 2000);
    BonoAdm(ana, kMes, u, 3000);
    FrmBonosCentr f;
    Sink().answers = {vbYes};
    Pulsa(f, "Bt_Copy");
    EXPECT_FALSE(Ctl<QComboBox>(f, "cb_Mes")->isEnabled());
    // The type filter stays: a search shows the stored rows again and
    // forgets the copy, so nothing the grid shows is deleted.
    auto* tipo = Ctl<QComboBox>(f, "cb_TBono");
    tipo->setCurrentIndex(tipo->findData(u));
    Pulsa(f, "bt_Buscar");
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    EXPECT_EQ(g->TextMatrix(1, CBonosCentr::kColCodigo), "U1");
    EXPECT_TRUE(g->TextMatrix(2, 0).empty());
    ASSERT_TRUE(Escribe(g, 1, CBonosCentr::kColMonto, "3500"));
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(Filas(), std::to_string(juan) + ":T1:- | " + std::to_string(ana) + ":U1:-");
    EXPECT_EQ(Num("SELECT Monto as N FROM BonosAdm WHERE idEmpl=" + std::to_string(ana)), 3500);
}

TEST_F(FrmBonosCentrTest, SinBonosQueCopiar) {
    Bono(juan, kMes, "De mayo", 1000);
    FrmBonosCentr f;
    Pulsa(f, "Bt_Copy");
    EXPECT_EQ(Sink().Last(), "No existen Bonos Centralizados en el mes anterior para copiar.");
}

}  // namespace
}  // namespace qsr::test
