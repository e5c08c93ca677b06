// The tax-brackets window (decimals of the factor by period, the rebuild
// and its privilege) and the monthly-values window typed and fetched.
#include <QPushButton>

#include "EdicionPrueba.h"
#include "app/Cambios.h"
#include "common/Msg.h"
#include "params/TablasFixture.h"
#include "support/db/WriteFaults.h"
#include "ui/params/FrmImpuesto.h"
#include "ui/params/FrmValMens.h"

namespace qsr::test {
namespace {

using V = FrmValMens;

class ImpuestoTest : public TablasTest {
protected:
    void Elige(QWidget& f, int32_t ano, int32_t mes) {
        CbSelData(Ctl<QComboBox>(f, "cb_Ano"), ano);
        CbSelData(Ctl<QComboBox>(f, "cb_Mes"), mes);
    }
};

TEST_F(ImpuestoTest, ElFactorTieneDosDecimalesHasta2012YTresDesde2013) {
    Exec("INSERT INTO UF (AnoMes, ValorUF, LastDia, ValorUTM) VALUES (201212, 22840.75, " +
         std::to_string(Dia(2012, 12, 31)) + ", 40206)");
    Exec("INSERT INTO UF (AnoMes, ValorUF, LastDia, ValorUTM) VALUES (201301, 22837.06, " +
         std::to_string(Dia(2013, 1, 31)) + ", 40085)");
    // The list holds the five years before next year.
    SetClockForTests(Dia(2013, 1, 20));
    Payroll().empresa.AnoMes = 201301;
    std::vector<Cambio> cambios;
    const SuscripcionCambios oyente([&](Cambio c) { cambios.push_back(c); });
    FrmImpuesto f;
    // January has no brackets yet.
    EXPECT_EQ(Sink().Last(), "Si ya ingresó la UTM del mes, presione Actualizar.");
    Elige(f, 2012, 12);
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Buscar")->isEnabled());
    // "Actualizar" works on the month chosen, searched or not.
    Pulsa(f, "Bt_Upd");
    EXPECT_EQ(Celda(f, 2, FrmImpuesto::kColFactor), "0,05");
    EXPECT_EQ(Celda(f, 1, FrmImpuesto::kColHasta), "542.781,00");  // 13,5 UTM
    EXPECT_EQ(Celda(f, 2, FrmImpuesto::kColDesde), "542.781,01");
    Elige(f, 2013, 1);
    Pulsa(f, "Bt_Upd");
    EXPECT_EQ(Celda(f, 2, FrmImpuesto::kColFactor), "0,040");
    EXPECT_EQ(Celda(f, 4, FrmImpuesto::kColFactor), "0,135");
    EXPECT_EQ(cambios.size(), 2u);
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(ImpuestoTest, SinUtmLoDiceYSinPrivilegioNoSeActualiza) {
    FrmImpuesto f;
    Elige(f, 2024, 6);
    Sink().Clear();
    Pulsa(f, "Bt_Upd");
    ASSERT_EQ(Sink().shown.size(), 2u);
    EXPECT_EQ(Sink().shown[0].text, "No se ha ingresado la UTM del mes.");
    EXPECT_EQ(Sink().shown[1].text, "Si ya ingresó la UTM del mes, presione Actualizar.");

    SinPrivilegio(PrivDatosBasicos);
    FrmImpuesto g;
    EXPECT_FALSE(Ctl<QPushButton>(g, "Bt_Upd")->isEnabled());
    EXPECT_FALSE(Ctl<QPushButton>(g, "bt_Ok")->isEnabled());
}

// A rebuild the database refuses: no box of the database's while the
// brackets are held (the tests' sink fails one), one box after the
// rollback naming the cause, and the stored brackets as they were.
TEST_F(ImpuestoTest, UnaActualizacionQueFallaSeDiceUnaVez) {
    Exec("INSERT INTO UF (AnoMes, ValorUF, LastDia, ValorUTM) VALUES (202406, 37500, " +
         std::to_string(Dia(2024, 6, 30)) + ", 65000)");
    FrmImpuesto f;
    Elige(f, 2024, 6);
    RefuseWrites(DbSession.Db, "NoTramos", "Impuestos", "INSERT");
    Sink().Clear();
    Pulsa(f, "Bt_Upd");
    DropRefusal(DbSession.Db, "NoTramos", "Impuestos");
    ASSERT_FALSE(Sink().shown.empty());
    EXPECT_EQ(Sink().shown[0].text,
              "No se actualizó la tabla de impuestos; no se guardó ningún cambio.\r\n\r\nLos cambios violan una restricción de la tabla. (bloqueado).");
    for (const auto& m : Sink().shown) EXPECT_EQ(m.text.find("INSERT"), std::string::npos) << m.text;
    EXPECT_EQ(Num("SELECT count(*) as N FROM Impuestos WHERE AnoMes=202406"), 0);
}

using ValMensTest = TablasTest;

TEST_F(ValMensTest, TecleadoAvisosYGrabacion) {
    V f;
    EXPECT_EQ(Ctl<QComboBox>(f, "cb_Ano")->currentText().toStdString(), "2024");
    EXPECT_EQ(Celda(f, 5, V::kColDia), "31 Mayo");
    EXPECT_EQ(Celda(f, 5, V::kColUF), "37.438,91");
    EXPECT_EQ(Celda(f, 5, V::kColUTM), "65.443");
    EXPECT_EQ(Celda(f, 5, V::kColFactor), "1,002");
    // 2024's caps, 84,3 UF and 126,6 UF, at May's UF.
    EXPECT_EQ(Celda(f, 5, V::kColTopeAFP), "3.156.100");
    EXPECT_EQ(Celda(f, 5, V::kColTopeAFC), "4.739.766");
    EXPECT_EQ(Celda(f, 6, V::kColUF), "");
    EXPECT_EQ(Celda(f, 2, V::kColLastDia), std::to_string(Dia(2024, 2, 29)));

    // The same value marks nothing; the caps never open.
    EXPECT_TRUE(Edita(f, 5, V::kColUTM, "65443"));
    EXPECT_EQ(Celda(f, 5, V::kColEstado), "");
    EXPECT_FALSE(Edita(f, 5, V::kColTopeAFP, "1"));
    EXPECT_TRUE(Sink().shown.empty());
    // A cap's cell says why it takes no input; the others say nothing.
    FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
    g->SetCol(V::kColTopeAFC);
    EXPECT_NE(g->toolTip().toStdString().find("no se ingresan"), std::string::npos);
    g->SetCol(V::kColUTM);
    EXPECT_EQ(g->toolTip().toStdString(), "");

    // 25 % above April: the 20 % warning, then the month's warning once.
    ASSERT_TRUE(Edita(f, 5, V::kColUTM, "81804"));
    ASSERT_EQ(Sink().shown.size(), 2u);
    EXPECT_EQ(Sink().shown[0].text, "Verifique el valor ingresado porque varía más de un 20% con respecto al mes anterior.");
    EXPECT_EQ(Sink().shown[1].text,
              "Este cambio afecta a todas las liquidaciones emitidas para el mes modificado.\r\nAl momento de aceptar en "
              "la ventana Datos Mensuales, se eliminarán del Libro de Remuneraciones los registros de Mayo de 2024");
    EXPECT_EQ(Celda(f, 5, V::kColUTM), "81.804");
    EXPECT_EQ(Celda(f, 5, V::kColEstado), "U");
    EXPECT_EQ(Celda(f, 5, V::kColCambio), "1");
    EXPECT_FALSE(Ctl<QComboBox>(f, "cb_Ano")->isEnabled());
    ASSERT_TRUE(Edita(f, 5, V::kColUTM, "66000"));
    EXPECT_EQ(Sink().shown.size(), 2u);

    // A factor above 3 is refused; a June row is new.
    EXPECT_FALSE(Edita(f, 6, V::kColFactor, "3,5"));
    EXPECT_EQ(Sink().Last(), "Factor inválido.");
    ASSERT_TRUE(Edita(f, 6, V::kColFactor, "1"));
    EXPECT_EQ(Celda(f, 6, V::kColEstado), "I");
    EXPECT_EQ(Celda(f, 6, V::kColCambio), "");

    Foto(f, "FrmValMens");
    Sink().Clear();
    Sink().answers = {vbNo, vbNo};  // keep May's results; no estimate of the brackets
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Num("SELECT ValorUTM as N FROM UF WHERE AnoMes=202405"), 66000);
    EXPECT_EQ(Num("SELECT LastDia as N FROM UF WHERE AnoMes=202406"), Dia(2024, 6, 30));
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Impuestos WHERE AnoMes=202405"), 8);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Impuestos WHERE AnoMes=202406"), 0);
    EXPECT_EQ(Resultados(), kTodos);
}

TEST_F(ValMensTest, CerrarConValoresEscritosPreguntaSiGrabar) {
    {
        // Four values typed, then the window closed: Cancelar keeps them,
        // No drops them.
        V f;
        f.show();
        ASSERT_TRUE(Edita(f, 5, V::kColUTM, "66000"));
        ASSERT_TRUE(Edita(f, 5, V::kColUF, "37500"));
        ASSERT_TRUE(Edita(f, 6, V::kColUTM, "66100"));
        ASSERT_TRUE(Edita(f, 6, V::kColUF, "37600"));
        Sink().Clear();
        Sink().answers = {vbCancel};
        f.close();
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().Last(), "¿Desea grabar los cambios?");
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(Celda(f, 6, V::kColUF), "37.600,00");
        Foto(f, "FrmValMens-cerrar");
        Sink().answers = {vbNo};
        Pulsa(f, "bt_Cerrar");
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(Num("SELECT ValorUTM as N FROM UF WHERE AnoMes=202405"), 65443);
        EXPECT_EQ(Num("SELECT Count(*) as N FROM UF WHERE AnoMes=202406"), 0);
    }
    {
        // Sí saves as "Aceptar" does.
        V f;
        f.show();
        ASSERT_TRUE(Edita(f, 5, V::kColUTM, "66000"));
        Sink().Clear();
        Sink().answers = {vbYes, vbNo, vbNo};  // save; keep May's results; no estimate of the brackets
        f.close();
        EXPECT_FALSE(f.isVisible()) << Sink().Last();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(Num("SELECT ValorUTM as N FROM UF WHERE AnoMes=202405"), 66000);
    }
    {
        V f;
        f.show();
        Sink().Clear();
        f.close();
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    }
}

TEST_F(ValMensTest, UnFactorMenorQueMenosTresDetieneAceptarSinEscribir) {
    V f;
    ASSERT_TRUE(Edita(f, 4, V::kColIMM, "470000"));
    ASSERT_TRUE(Edita(f, 5, V::kColFactor, "-4"));
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(Sink().Last(), "Factor inválido para 31 Mayo\r\nTípicamente son valores cercanos a uno.");
    EXPECT_EQ(Num("SELECT IMM as N FROM UF WHERE AnoMes=202404"), 460000);
    // The marks stay for the clerk to mend.
    EXPECT_EQ(Celda(f, 4, V::kColEstado), "U");
}

}  // namespace
}  // namespace qsr::test
