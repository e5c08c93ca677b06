// The adjustment-bonus window driven as a clerk would: the stored
// adjustments listed, a worker added, computed and stored, the same worker
// refused twice, and the settings kept for the next opening.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "common/Numbers.h"
#include "monthly/MensualFixture.h"
#include "payroll/TramosImpuesto.h"
#include "support/qtmain/CierreVentana.h"
#include "support/qtmain/Controles.h"
#include "uimonthly/EdicionGrilla.h"
#include "ui/monthly/FrmCalcBonoAjuste.h"

namespace qsr::test {
namespace {

using ACalcBonoAjuste = FrmCalcBonoAjuste;

class FrmCalcBonoAjusteTest : public MensualTest {
protected:
    void SetUp() override {
        MensualTest::SetUp();
        // Round legal values for May: UF 37.000, UTM 65.000, minimum 460.000.
        const std::string m = std::to_string(kMes);
        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (" + m + ", 37000, 65000, 460000, 343000)");
        Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + std::to_string(idAfp) +
             ", " + m + ", 0.0058, 0.0058, 0.0149)");
        UpdImpuestos(kMes, 65000);
        for (int32_t e : {juan, ana}) {
            Ficha(e, kMes, 1000000, ", TSueldo", ", 1");
            Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor) VALUES (" +
                 m + ", " + std::to_string(e) + ", " + Emp() + ", 0, 0, 0, 2)");
        }
    }
    // Juan's bonus for a net pay of 1.200.000, found and not yet stored: the
    // bonus shown.
    std::string CalculaJuan(FrmCalcBonoAjuste& f) const {
        auto* g = Ctl<FEd3Grid>(f, "Grid");
        const int32_t r = g->FixedRows();
        EXPECT_TRUE(Elige(g, r, ACalcBonoAjuste::kColEmpleado, juan));
        EXPECT_TRUE(Elige(g, r, ACalcBonoAjuste::kColTipo, 1));
        EXPECT_TRUE(Escribe(g, r, ACalcBonoAjuste::kColEsperado, "1200000"));
        Voltea(g, r, ACalcBonoAjuste::kColSel);
        Pulsa(f, "bt_Calc");
        EXPECT_FALSE(g->TextMatrix(r, ACalcBonoAjuste::kColBono).empty()) << Sink().Last();
        return g->TextMatrix(r, ACalcBonoAjuste::kColBono);
    }
};

TEST_F(FrmCalcBonoAjusteTest, CalculaYGuardaElBono) {
    Bono(ana, kMes, "Bono ajuste", 15000, "NULL", 2);
    FrmCalcBonoAjuste f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cálculo Bono ajuste para Líquido Esperado"));
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_MaxDif")->text()), "100");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_Descrip")->text()), "Bono ajuste");
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_EQ(g->FixedRows(), 2);
    EXPECT_EQ(g->TextMatrix(2, ACalcBonoAjuste::kColTipo), "Bono");
    EXPECT_EQ(g->TextMatrix(2, ACalcBonoAjuste::kColBono), "15.000");

    // A column before its left neighbour is refused; the same worker twice too.
    EXPECT_FALSE(AbreCelda(g, 3, ACalcBonoAjuste::kColEsperado));
    EXPECT_EQ(Sink().Last(), "Debe ingresar ordenadamente por columna los datos");
    ASSERT_TRUE(Elige(g, 3, ACalcBonoAjuste::kColEmpleado, ana));
    EXPECT_EQ(Sink().Last(), "Este empleado ya está en la lista en la fila 1. No se pueden poner las dos condiciones "
                             "al mismo tiempo.");
    EXPECT_TRUE(g->TextMatrix(3, ACalcBonoAjuste::kColEmpleado).empty());
    ASSERT_TRUE(Elige(g, 3, ACalcBonoAjuste::kColEmpleado, juan));
    ASSERT_TRUE(Elige(g, 3, ACalcBonoAjuste::kColTipo, 1));
    ASSERT_TRUE(Escribe(g, 3, ACalcBonoAjuste::kColEsperado, "1200000"));
    EXPECT_EQ(g->TextMatrix(3, ACalcBonoAjuste::kColEsperado), "1.200.000");
    Voltea(g, 3, ACalcBonoAjuste::kColSel);
    EXPECT_EQ(g->TextMatrix(3, ACalcBonoAjuste::kColSel), "x");

    Pulsa(f, "bt_Calc");
    ASSERT_FALSE(g->TextMatrix(3, ACalcBonoAjuste::kColBono).empty()) << Sink().Last();
    const double obtenido = ValDbl(g->TextMatrix(3, ACalcBonoAjuste::kColObtenido));
    EXPECT_GE(obtenido, 1200000);
    EXPECT_LT(obtenido, 1200100);
    EXPECT_TRUE(g->TextMatrix(3, ACalcBonoAjuste::kColSel).empty());
    // The search left the month as it was.
    EXPECT_EQ(Cuenta("Resumen", "1=1"), 0);
    EXPECT_EQ(Cuenta("Bonos", "Valor IS NOT NULL"), 0);

    Ctl<QLineEdit>(f, "Tx_MaxDif")->setText("1.000");
    Ctl<QCheckBox>(f, "Ck_NoBonos")->setChecked(true);
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(Num("SELECT Monto as N FROM Bonos WHERE bInverso=1 AND idEmpl=" + std::to_string(juan)),
              ValDbl(g->TextMatrix(3, ACalcBonoAjuste::kColBono)));
    EXPECT_EQ(Num("SELECT LiquidoEsp as N FROM Sueldos WHERE idEmpl=" + std::to_string(juan)), 1200000);

    FrmCalcBonoAjuste otra;
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(otra, "Tx_MaxDif")->text()), "1000");
    EXPECT_TRUE(Ctl<QCheckBox>(otra, "Ck_NoBonos")->isChecked());
    EXPECT_EQ(Ctl<FEd3Grid>(otra, "Grid")->TextMatrix(2, ACalcBonoAjuste::kColTipo), "Sueldo");  // Pérez before Vera
}

// The maximum difference is a figure the save stores: typed over and saved
// with the focus still in its box, by each way of closing with "Sí" and by
// "Aceptar", a text that is no number stops the save with its message (text
// and focus kept, nothing stored) and a number is stored.
TEST_F(FrmCalcBonoAjusteTest, LaDiferenciaMaximaSeLeeAlGrabar) {
    const std::string juanBono = "bInverso=1 AND idEmpl=" + std::to_string(juan);
    const std::string diferencia = "SELECT Codigo as N FROM Param WHERE Tipo='BONOAJ' AND idEmpresa=" + Emp();
    {
        // Left: refused at once, the text kept.
        FrmCalcBonoAjuste f;
        QLineEdit* caja = Ctl<QLineEdit>(f, "Tx_MaxDif");
        EscribeEnCaja(f, caja, "12a");
        Sink().Clear();
        Ctl<QLineEdit>(f, "Tx_Descrip")->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Sink().Last(), kMsgNumeroInvalido);
        EXPECT_EQ(Utf8(caja->text()), "12a");
    }
    for (const Cierre como : {Cierre::Titulo, Cierre::Esc, Cierre::AltF4, Cierre::Salida, Cierre::Boton}) {
        SCOPED_TRACE(NombreCierre(como));
        Exec("DELETE FROM Bonos WHERE " + juanBono);
        Exec("DELETE FROM Param WHERE Tipo='BONOAJ' AND idEmpresa=" + Emp());
        FrmCalcBonoAjuste f;
        ASSERT_FALSE(CalculaJuan(f).empty());

        QLineEdit* caja = Ctl<QLineEdit>(f, "Tx_MaxDif");
        const auto graba = [&] {
            if (como != Cierre::Boton) return CierraPreguntando(f, como, {vbYes});
            Sink().Clear();
            Pulsa(f, "bt_Ok");
            return true;
        };
        EscribeEnCaja(f, caja, "12a");
        EXPECT_TRUE(graba());
        EXPECT_EQ(Sink().Last(), kMsgNumeroInvalido);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(Utf8(caja->text()), "12a");
        EXPECT_EQ(f.focusWidget(), caja);
        EXPECT_EQ(Cuenta("Bonos", juanBono), 0);

        EscribeEnCaja(f, caja, "250");
        EXPECT_TRUE(graba());
        EXPECT_FALSE(f.isVisible()) << Sink().Last();
        EXPECT_EQ(Cuenta("Bonos", juanBono), 1);
        EXPECT_EQ(Num(diferencia), 250);
    }
}

TEST_F(FrmCalcBonoAjusteTest, CerrarConUnBonoCalculadoPreguntaSiGrabar) {
    const std::string bono = "SELECT Monto as N FROM Bonos WHERE bInverso=1 AND idEmpl=" + std::to_string(juan);
    {
        FrmCalcBonoAjuste f;
        f.show();
        CalculaJuan(f);
        Sink().Clear();
        Sink().answers = {vbCancel};
        f.reject();
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().Last(), kMsgGrabarCambios);
        EXPECT_TRUE(f.isVisible());
        Sink().answers = {vbNo};
        Pulsa(f, "bt_Cancel");
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    EXPECT_EQ(Cuenta("Bonos", "bInverso=1 AND idEmpl=" + std::to_string(juan)), 0);
    {
        FrmCalcBonoAjuste f;
        f.show();
        const std::string hallado = CalculaJuan(f);
        Sink().Clear();
        Sink().answers = {vbYes};
        f.reject();
        EXPECT_FALSE(f.isVisible()) << Sink().Last();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(Num(bono), ValDbl(hallado));
    }
    {
        // Nothing changed: it closes without a word.
        FrmCalcBonoAjuste f;
        f.show();
        Sink().Clear();
        f.reject();
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    }
}

// While each question of the search is up, another clerk takes a quarter
// of a day more off Juan's month: every search meets a new question on the
// weekly-rest days.  The search stops, told once; Juan's row keeps the
// bonus and the net pay it showed, still marked, and the month is as it was.
TEST_F(FrmCalcBonoAjusteTest, UnaBusquedaDetenidaDejaLaFilaComoEstaba) {
    const std::string j = std::to_string(juan);
    Bono(juan, kMes, "Bono ajuste", 95000, "NULL", 1);  // kind "Sueldo"
    Exec("UPDATE Bonos SET SemCorrida=1 WHERE idBono=" + std::to_string(Bono(juan, kMes, "Comisión", 50000)));
    Exec("UPDATE Sueldos SET LiquidoEsp=600000, LiquidoObt=600040, DiasNoTrab=20 WHERE idEmpl=" + j);
    FrmCalcBonoAjuste f;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    const int32_t r = g->FixedRows();
    ASSERT_EQ(g->TextMatrix(r, ACalcBonoAjuste::kColIdEmpl), j);
    Voltea(g, r, ACalcBonoAjuste::kColSel);
    std::vector<std::string> antes;
    for (int32_t c = 0; c < ACalcBonoAjuste::kCols; ++c) antes.push_back(g->TextMatrix(r, c));
    EXPECT_EQ(antes[ACalcBonoAjuste::kColBono], "95.000");
    EXPECT_EQ(antes[ACalcBonoAjuste::kColObtenido], "600.040");

    struct Clerk : MsgSink {
        std::function<void()> cambia;
        std::vector<std::string> avisos, preguntas;
        int cambios = 0;
        void Beep(int32_t) override {}
        int16_t Show(const std::string& texto, int32_t estilo) override {
            CompruebaCajaSinTransaccion(texto);
            if ((estilo & 0xF) == vbOKOnly) {
                avisos.push_back(texto);
                return vbOK;
            }
            preguntas.push_back(texto);
            if (texto.find("días hábiles") == std::string::npos) return vbNo;
            ++cambios;
            cambia();
            return vbYes;
        }
    } clerk;
    clerk.cambia = [&] {
        Exec("UPDATE Sueldos SET DiasNoTrab=" + std::to_string(20 + 0.25 * clerk.cambios) + " WHERE idEmpl=" + j);
    };
    SetMsgSink(&clerk);
    Pulsa(f, "bt_Calc");
    SetMsgSink(&Sink());

    ASSERT_GE(clerk.cambios, 1);
    ASSERT_EQ(clerk.avisos.size(), 1u) << clerk.avisos.back();
    EXPECT_EQ(clerk.avisos[0].rfind("No se guardó ningún cambio", 0), 0u) << clerk.avisos[0];
    EXPECT_NE(clerk.avisos[0].find("días hábiles"), std::string::npos) << clerk.avisos[0];
    // Each search's question once, then whether to go on with the next row.
    EXPECT_EQ(clerk.preguntas.size(), size_t(clerk.cambios) + 1);
    EXPECT_EQ(clerk.preguntas.back(), "¿Desea continuar el cálculo del siguiente bono?");
    for (int32_t c = 0; c < ACalcBonoAjuste::kCols; ++c)
        EXPECT_EQ(g->TextMatrix(r, c), antes[size_t(c)]) << "column " << c;
    EXPECT_EQ(Cuenta("Resumen", "1=1"), 0);
    EXPECT_EQ(Cuenta("Bonos", "Valor IS NOT NULL"), 0);
}

TEST_F(FrmCalcBonoAjusteTest, NadaQueCalcular) {
    FrmCalcBonoAjuste f;
    Pulsa(f, "bt_Calc");
    EXPECT_EQ(Sink().Last(), "No hay seleccionados o el líquido esperado es cero.");
    Ctl<QLineEdit>(f, "Tx_MaxDif")->setText("5");
    Pulsa(f, "bt_Calc");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_MaxDif")->text()), "10");
}

}  // namespace
}  // namespace qsr::test
