// The bonus-type catalogue driven as a clerk would: the LRE item sets the
// class, codes are unique without regard to case, a type in use stays, an
// out-of-range prorating is written back, a changed type makes the open
// months' payslips stale, and a failed save keeps everything.
#include <QComboBox>
#include <QPushButton>

#include "monthly/MensualFixture.h"
#include "support/qtmain/Controles.h"
#include "uimonthly/EdicionGrilla.h"
#include "ui/monthly/FrmTiposBono.h"

namespace qsr::test {
namespace {

using T = FrmTiposBono;

class FrmTiposBonoTest : public MensualTest {
protected:
    static int32_t Fila(FEd3Grid* g, const std::string& codigo) {
        for (int32_t r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, T::kColCodigo) == codigo) return r;
        return -1;
    }
};

TEST_F(FrmTiposBonoTest, NuevoTipoConLreSemanaCorrida) {
    TipoBono("A1", "Asistencia");
    FrmTiposBono f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Tipos de Bonos Centralizados"));
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_EQ(g->TextMatrix(1, T::kColCodigo), "A1");
    // A code only below a row that has one.
    EXPECT_FALSE(AbreCelda(g, 3, T::kColCodigo));
    ASSERT_TRUE(Escribe(g, 2, T::kColCodigo, "SC"));
    EXPECT_EQ(g->TextMatrix(2, T::kColClase), "Imp. y Trib.");
    EXPECT_EQ(g->TextMatrix(2, T::kColSemCorr), "No");
    EXPECT_EQ(g->TextMatrix(2, T::kColGratif), "Si");
    EXPECT_EQ(g->TextMatrix(2, T::kColFijo), "Si");
    EXPECT_EQ(g->TextMatrix(2, T::kColVigente), "Si");
    EXPECT_EQ(g->TextMatrix(2, T::kColEstado), "I");
    EXPECT_FALSE(Ctl<QComboBox>(f, "cb_Estado")->isEnabled());
    // The LRE item needs the description first.
    EXPECT_FALSE(AbreCelda(g, 2, T::kColLre));
    EXPECT_EQ(Sink().Last(), "Debe ingresar ordenadamente por columna los datos.");
    ASSERT_TRUE(Escribe(g, 2, T::kColDescrip, "Semana corrida comisiones"));
    ASSERT_TRUE(Elige(g, 2, T::kColLre, 2104));
    EXPECT_EQ(g->TextMatrix(2, T::kColImponTrib), "1");
    EXPECT_EQ(g->TextMatrix(2, T::kColSemCorr), "Si");
    // The class follows the LRE item: its cell no longer opens.
    EXPECT_FALSE(AbreCelda(g, 2, T::kColClase));

    // An item of the 2200s on a row of class 1: class 4, the cell turns
    // light yellow and the clerk is told.
    Sink().Clear();
    ASSERT_TRUE(Elige(g, 1, T::kColLre, 2201));
    EXPECT_EQ(g->TextMatrix(1, T::kColClase), "Imp. y no Trib.");
    EXPECT_EQ(g->CellFormat(1, T::kColClase).backColor, 0xC0FFFFu);
    EXPECT_NE(Sink().Last().find("Esta selección cambia el 'Tipo bono'"), std::string::npos);

    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Num("SELECT ImponTrib*10+SemCorrida as N FROM TiposBono WHERE CodTBono='SC'"), 11);
    EXPECT_EQ(Num("SELECT CodLRE as N FROM TiposBono WHERE CodTBono='SC'"), 2104);
    EXPECT_EQ(Num("SELECT ImponTrib as N FROM TiposBono WHERE CodTBono='A1'"), 4);
}

TEST_F(FrmTiposBonoTest, CodigoRepetidoSinImportarMayusculas) {
    TipoBono("ab", "Uno");
    FrmTiposBono f;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_TRUE(Escribe(g, 2, T::kColCodigo, "AB"));
    EXPECT_EQ(Sink().Last(), "Ya existe un bóno con este código.");
    EXPECT_EQ(g->TextMatrix(2, T::kColCodigo), "");
    // A stored code cannot be emptied.
    ASSERT_TRUE(Escribe(g, 1, T::kColCodigo, ""));
    EXPECT_EQ(Sink().Last(), "Debe ingresar un código.");
    EXPECT_EQ(g->TextMatrix(1, T::kColCodigo), "ab");
    // Typed below a row marked for deletion, the check at "Aceptar" skips it
    // but the one when typing does not.
    ASSERT_TRUE(Escribe(g, 2, T::kColCodigo, "Cd"));
    ASSERT_TRUE(Escribe(g, 2, T::kColDescrip, "Dos"));
    g->SetTextMatrix(3, T::kColCodigo, "cD");  // as a paste would leave it
    g->SetTextMatrix(3, T::kColDescrip, "Tres");
    g->SetTextMatrix(3, T::kColImponTrib, "1");
    g->SetTextMatrix(3, T::kColEstado, "I");
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Sink().Last(), "El código 'cD' ya existe y el código debe ser único.");
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(Cuenta("TiposBono", "1=1"), 1);
}

TEST_F(FrmTiposBonoTest, UnTipoEnUsoNoSeElimina) {
    const int32_t usado = TipoBono("U1", "Usado");
    TipoBono("L1", "Libre");
    BonoAdm(juan, kAbril, usado, 1000);
    BonoAdm(juan, kMes, usado, 1000);
    FrmTiposBono f;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    g->Select(Fila(g, "L1"), 0, Fila(g, "U1"), 0);
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Del");
    ASSERT_GE(Sink().shown.size(), 2u);
    EXPECT_EQ(Sink().shown[0].text, "¿Está seguro de eliminar los 2 Tipos de Bono seleccionados?");
    EXPECT_EQ(Sink().Last(), "No se puede eliminar el Tipo de Bono 'U1' porque es usado en May 2024");
    EXPECT_EQ(g->RowHeight(Fila(g, "L1")), 0);
    EXPECT_NE(g->RowHeight(Fila(g, "U1")), 0);
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Txt("SELECT group_concat(CodTBono) as T FROM TiposBono"), "U1");
}

TEST_F(FrmTiposBonoTest, ProporcionalFueraDeRangoSeGrabaComoUno) {
    const int32_t t = TipoBono("P1", "Prorrateado", 1, 2111, 0, 150);
    FrmTiposBono f;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    EXPECT_EQ(g->TextMatrix(1, T::kColProporc), "Si");
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Num("SELECT Proporc as N FROM TiposBono WHERE idTBono=" + std::to_string(t)), 1);
}

// A changed class makes stale the stored payslips of the open months whose
// centralised bonuses use the type; a closed month keeps its own.
TEST_F(FrmTiposBonoTest, UnTipoCambiadoInvalidaLosMesesAbiertos) {
    const int32_t t = TipoBono("C1", "Colación extra", 1, -1);
    MesEmpresa(kAbril, "", false, true);
    BonoAdm(juan, kAbril, t, 1000);
    BonoAdm(juan, kMes, t, 1000);
    BonoAdm(ana, kMes, TipoBono("OT", "Otro"), 1000);
    for (int32_t e : {juan, ana}) Resumen(e, kMes);
    Resumen(juan, kAbril);
    FrmTiposBono f;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    // A new description alone does not touch the payslips.
    ASSERT_TRUE(Escribe(g, Fila(g, "OT"), T::kColDescrip, "Otro bono"));
    ASSERT_TRUE(Elige(g, Fila(g, "C1"), T::kColClase, 2));
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_FALSE(HayResumen(juan, kMes));
    EXPECT_TRUE(HayResumen(juan, kAbril));
    EXPECT_TRUE(HayResumen(ana, kMes));
}

TEST_F(FrmTiposBonoTest, UnaFallaAlGrabarNoCierraNiGuarda) {
    TipoBono("A1", "Asistencia");
    FrmTiposBono f;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_TRUE(Escribe(g, 1, T::kColDescrip, "Asistencia mensual"));
    ASSERT_TRUE(Escribe(g, 2, T::kColCodigo, "N1"));
    ASSERT_TRUE(Escribe(g, 2, T::kColDescrip, "Nuevo"));
    Falla("TiposBono");
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_NE(Sink().Last().find("No se pudo grabar los tipos de bono; no se guardó ningún cambio."),
              std::string::npos);
    EXPECT_EQ(Txt("SELECT group_concat(Descrip) as T FROM TiposBono"), "Asistencia");
    EXPECT_EQ(g->TextMatrix(2, T::kColEstado), "I");
}

}  // namespace
}  // namespace qsr::test
