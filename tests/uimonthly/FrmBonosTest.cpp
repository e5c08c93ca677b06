// The month's bonus lines driven as a clerk would: a new line in
// percentage, the copy from the previous month with its months to run and
// its queue of replaced lines, the toggles that make a payslip stale, the
// adjustment lines, the checks of "Aceptar" and a failed save.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "monthly/MensualFixture.h"
#include "support/qtmain/Controles.h"
#include "uimonthly/EdicionGrilla.h"
#include "ui/monthly/FrmBonos.h"

namespace qsr::test {
namespace {

using B = FrmBonos;

class FrmBonosTest : public MensualTest {
protected:
    void SetUp() override {
        MensualTest::SetUp();
        MesEmpresa(kAbril);
        for (int32_t e : {juan, ana}) Ficha(e, kMes, 600000);
    }
    std::string Lineas() {
        return Txt("SELECT group_concat(Descrip || ':' || coalesce(Cuota, '-'), ' | ') as T FROM (SELECT Descrip, "
                   "Cuota FROM Bonos WHERE AnoMes=" +
                   std::to_string(kMes) + " ORDER BY Descrip)");
    }
};

TEST_F(FrmBonosTest, UnPorcentajeSeGuardaComoFraccion) {
    FrmBonos f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Bonos No Centralizados"));
    EXPECT_EQ(Ctl<QComboBox>(f, "cb_Mes")->currentText(), QStringLiteral("Mayo"));
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_TRUE(Elige(g, 1, B::kColEmpleado, juan));
    EXPECT_EQ(g->TextMatrix(1, B::kColRut), "12.345.678-5");
    EXPECT_EQ(g->TextMatrix(1, B::kColHExtra), "No");  // a monthly salary
    ASSERT_TRUE(Escribe(g, 1, B::kColDescrip, "Bono meta"));
    ASSERT_TRUE(Elige(g, 1, B::kColTipo, 4));
    ASSERT_TRUE(Escribe(g, 1, B::kColMonto, "12,5"));
    EXPECT_EQ(g->TextMatrix(1, B::kColMonto), "12,50");
    EXPECT_EQ(g->TextMatrix(1, B::kColClase), "Imp. y Trib.");
    ASSERT_TRUE(Elige(g, 1, B::kColLre, 2111));
    EXPECT_FALSE(Ctl<QComboBox>(f, "cb_Mes")->isEnabled());
    EXPECT_FALSE(Ctl<QComboBox>(f, "Cb_CCosto")->isEnabled());
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_DOUBLE_EQ(Num("SELECT Monto as N FROM Bonos"), 0.125);
    EXPECT_EQ(Num("SELECT TipoValor*10+Imponible as N FROM Bonos"), 41);

    FrmBonos otra;
    EXPECT_EQ(Ctl<FEd3Grid>(otra, "Grid")->TextMatrix(1, B::kColMonto), "12,50");
}

TEST_F(FrmBonosTest, LaCopiaRestaUnaCuotaYReemplazaAlAceptar) {
    Bono(juan, kAbril, "Tres cuotas", 10000, "3");
    Bono(ana, kAbril, "Última cuota", 20000, "1");
    Bono(ana, kAbril, "Sin fin", 30000);
    Bono(juan, kAbril, "Ajuste", 5000, "NULL", 1);
    Bono(juan, kMes, "De mayo", 1000);

    {
        FrmBonos f;
        Sink().answers = {vbYes};
        Pulsa(f, "Bt_Copy");
        EXPECT_EQ(Sink().shown.back().text,
                  "¡ATENCIÓN! Existen datos en este período, al copiar éstos se perderán.\r\n¿Desea continuar?");
        auto* g = Ctl<FEd3Grid>(f, "Grid");
        // Juan Pérez first, then Ana Vera.
        EXPECT_EQ(g->TextMatrix(1, B::kColDescrip), "Tres cuotas");
        EXPECT_EQ(g->TextMatrix(1, B::kColCuotas), "2");
        EXPECT_EQ(g->TextMatrix(1, B::kColEstado), "I");
        EXPECT_EQ(g->TextMatrix(2, B::kColDescrip), "Sin fin");
        EXPECT_EQ(g->TextMatrix(2, B::kColCuotas), "");
        EXPECT_TRUE(g->TextMatrix(3, 0).empty());
        Sink().answers = {vbNo};  // closing the unsaved copy: do not save it
        Pulsa(f, "bt_Cerrar");
        EXPECT_EQ(Sink().Last(), "¿Desea grabar los cambios?");
    }
    EXPECT_EQ(Lineas(), "De mayo:-");

    FrmBonos f;
    Sink().answers = {vbYes, vbYes};
    Pulsa(f, "Bt_Copy");
    Pulsa(f, "Bt_Copy");  // the first copy's queue stays
    Resumen(ana, kMes);
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(Lineas(), "Sin fin:- | Tres cuotas:2");
    // Copied lines make the month's payslip stale.
    EXPECT_FALSE(HayResumen(ana, kMes));
}

TEST_F(FrmBonosTest, UnVolteoInvalidaLaLiquidacion) {
    Bono(juan, kMes, "Producción", 10000);
    Bono(ana, kMes, "Turno", 20000);
    for (int32_t e : {juan, ana}) Resumen(e, kMes);
    FrmBonos f;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_EQ(g->TextMatrix(1, B::kColDescrip), "Producción");
    Voltea(g, 1, B::kColGratif);
    EXPECT_EQ(g->TextMatrix(1, B::kColGratif), "No");
    EXPECT_EQ(g->TextMatrix(1, B::kColEstado), "U");
    // A new description alone leaves the stored payslip.
    ASSERT_TRUE(Escribe(g, 2, B::kColDescrip, "Turno noche"));
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(Num("SELECT Gratif as N FROM Bonos WHERE Descrip='Producción'"), 0);
    EXPECT_FALSE(HayResumen(juan, kMes));
    EXPECT_TRUE(HayResumen(ana, kMes));
    EXPECT_EQ(Cuenta("Bonos", "Descrip='Turno noche'"), 1);
}

TEST_F(FrmBonosTest, LineasDeAjusteYRevisionAlAceptar) {
    Bono(juan, kMes, "Ajuste líquido", 15000, "NULL", 1);
    FrmBonos f;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    EXPECT_EQ(g->TextMatrix(1, B::kColDescrip), "Ajuste líquido (ajuste)");
    EXPECT_FALSE(AbreCelda(g, 1, B::kColMonto));
    ASSERT_TRUE(Escribe(g, 1, B::kColDescrip, "Ajuste final (ajuste)"));
    // A stored line whose class does not match its LRE item stops the save.
    g->SetTextMatrix(1, B::kColCodLre, "2104");
    g->SetTextMatrix(1, B::kColImponible, "3");
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Sink().Last(), "El tipo de bono no corresponde al tipo del bono para el LRE.");
    EXPECT_NE(f.result(), QDialog::Accepted);
    g->SetTextMatrix(1, B::kColCodLre, "-1");
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(Txt("SELECT Descrip as T FROM Bonos"), "Ajuste final");
}

// The frame: a statement that fails leaves the table as it was and the
// window open with the clerk's rows.
TEST_F(FrmBonosTest, UnaFallaInyectadaNoCambiaNada) {
    Bono(juan, kMes, "Producción", 10000);
    Bono(ana, kMes, "Turno", 20000);
    FrmBonos f;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_TRUE(Escribe(g, 1, B::kColMonto, "11000"));
    g->SetRow(2);
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Del");
    EXPECT_EQ(g->RowHeight(2), 0);
    Falla("Bonos", "UPDATE");
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_NE(Sink().Last().find("No se pudo grabar los bonos; no se guardó ningún cambio."), std::string::npos);
    EXPECT_EQ(Lineas(), "Producción:- | Turno:-");
    EXPECT_EQ(Num("SELECT Monto as N FROM Bonos WHERE Descrip='Producción'"), 10000);
    EXPECT_EQ(g->TextMatrix(1, B::kColEstado), "U");
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Ok")->isEnabled());
}

// A line another clerk changed, or deleted, after the search refuses the
// whole save and names the employee; the grid keeps the clerk's rows.
TEST_F(FrmBonosTest, OtroUsuarioCambioUnaLinea) {
    const int32_t produccion = Bono(juan, kMes, "Producción", 10000);
    Bono(ana, kMes, "Turno", 20000);
    for (const bool borrada : {false, true}) {
        FrmBonos f;
        auto* g = Ctl<FEd3Grid>(f, "Grid");
        ASSERT_TRUE(Escribe(g, 1, B::kColMonto, "11000"));
        ASSERT_TRUE(Escribe(g, 2, B::kColMonto, "21000"));
        Exec(borrada ? "DELETE FROM Bonos WHERE idBono=" + std::to_string(produccion)
                     : "UPDATE Bonos SET Monto=15000 WHERE idBono=" + std::to_string(produccion));
        Sink().Clear();
        Pulsa(f, "bt_Ok");
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_NE(Sink().Last().find(std::string("No se pudo grabar los bonos; no se guardó ningún cambio.\r\n\r\n"
                                                 "Otro usuario ") +
                                     (borrada ? "borró" : "cambió") + " los datos de Juan Pérez Soto (RUT 12.345.678-5)"),
                  std::string::npos)
            << Sink().Last();
        EXPECT_EQ(Num("SELECT Monto as N FROM Bonos WHERE Descrip='Turno'"), 20000);
        EXPECT_EQ(g->TextMatrix(1, B::kColEstado), "U");
    }
    EXPECT_EQ(Num("SELECT count(*) as N FROM Bonos WHERE Descrip='Producción'"), 0);
}

TEST_F(FrmBonosTest, MesCerradoSoloLectura) {
    MesEmpresa(kMes, "", false, true);
    Bono(juan, kMes, "Producción", 10000);
    Payroll().usuario.Privilegios = kPrivSuperusuario & ~PrivMesCerrado;
    FrmBonos f;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    EXPECT_EQ(g->TextMatrix(1, B::kColDescrip), "Producción");
    EXPECT_FALSE(AbreCelda(g, 1, B::kColDescrip));
    for (const char* b : {"bt_Ok", "bt_Del", "Bt_Copy"}) EXPECT_FALSE(Ctl<QPushButton>(f, b)->isEnabled()) << b;
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Prt")->isEnabled());
    EXPECT_TRUE(Ctl<QPushButton>(f, "Bt_CopyExcel")->isEnabled());
}

}  // namespace
}  // namespace qsr::test

namespace qsr::test {
namespace {

// A description typed into the editable drop-down, on a new row with an
// employee or over the row's stored "Aguinaldo", then the list looked at
// (F4 or Alt+Down), or typed into the list shown: it highlights the item of
// the typed text, none when no item has it, and Enter, either key, closes
// it.  The cell keeps the typed
// text, not the list's first item nor the row's former one, and "Aceptar"
// stores it; the row's text left as it was is no edit.
TEST_F(FrmBonosTest, ElTextoTecleadoSobreviveAlEnterConLaListaSinResaltar) {
    Bono(ana, kAbril, "Aguinaldo", 10000);
    Bono(ana, kAbril, "Bono turno", 20000);
    const struct {
        const char* caso;
        bool guardada;        // the row holds Juan's stored "Aguinaldo"
        const char* teclea;   // typed after F2, "" nothing
        Qt::Key abre;
        Qt::KeyboardModifiers modAbre;
        const char* luego;    // typed into the list shown
        Qt::Key enter;
        Qt::KeyboardModifiers modEnter;
        const char* resaltado;  // the item highlighted before Enter, "" none
        const char* lineas;     // stored after "Aceptar"
    } casos[] = {
        {"F4 y Enter", false, "Bono especial", Qt::Key_F4, Qt::NoModifier, "", Qt::Key_Return, Qt::NoModifier, "",
         "Bono especial:-"},
        {"Alt+Abajo y Enter del teclado numérico", false, "Bono especial", Qt::Key_Down, Qt::AltModifier, "",
         Qt::Key_Enter, Qt::KeypadModifier, "", "Bono especial:-"},
        {"sobre Aguinaldo, F4 y Enter", true, "Bono especial", Qt::Key_F4, Qt::NoModifier, "", Qt::Key_Return,
         Qt::NoModifier, "", "Bono especial:-"},
        {"sobre Aguinaldo el texto de otro ítem, F4 y Enter", true, "Bono turno", Qt::Key_F4, Qt::NoModifier, "",
         Qt::Key_Return, Qt::NoModifier, "Bono turno", "Bono turno:-"},
        {"Aguinaldo sin cambiar, F4 y Enter", true, "", Qt::Key_F4, Qt::NoModifier, "", Qt::Key_Return, Qt::NoModifier,
         "Aguinaldo", "Aguinaldo:-"},
        {"sobre Aguinaldo, Bono esp, F4, ecial y Enter", true, "Bono esp", Qt::Key_F4, Qt::NoModifier, "ecial",
         Qt::Key_Return, Qt::NoModifier, "", "Bono especial:-"},
        {"sobre Aguinaldo, F2, F4, Bono nuevo y Enter", true, "", Qt::Key_F4, Qt::NoModifier, "Bono nuevo",
         Qt::Key_Return, Qt::NoModifier, "", "Bono nuevo:-"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Exec("DELETE FROM Bonos WHERE AnoMes=" + std::to_string(kMes));
        if (c.guardada) Bono(juan, kMes, "Aguinaldo", 10000);
        FrmBonos f;
        auto* g = Ctl<FEd3Grid>(f, "Grid");
        if (!c.guardada) {
            ASSERT_TRUE(Elige(g, 1, B::kColEmpleado, juan));
        }
        const std::string estado = g->TextMatrix(1, B::kColEstado);
        ASSERT_TRUE(CeldaConElFoco(f, g, 1, B::kColDescrip));
        QTest::keyClick(DondeVaLaTecla(), Qt::Key_F2);
        ASSERT_EQ(g->EditKind(), kEditCombo);
        QComboBox* combo = g->ColCombo(B::kColDescrip);
        ASSERT_EQ(combo->itemText(0), QStringLiteral("Aguinaldo"));
        QTest::keyClicks(DondeVaLaTecla(), QString::fromUtf8(c.teclea));
        ASSERT_EQ(combo->currentText(), QString::fromUtf8(*c.teclea ? c.teclea : "Aguinaldo"));
        QTest::keyClick(DondeVaLaTecla(), c.abre, c.modAbre);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "la lista no se desplegó";
        QTest::keyClicks(DondeVaLaTecla(), QString::fromUtf8(c.luego));
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "la lista se cerró al teclear";
        // F2 selected the cell's text: keys typed into the list replace it.
        const QString texto = *c.teclea || !*c.luego
                                  ? QString::fromUtf8(*c.teclea ? c.teclea : "Aguinaldo") + QString::fromUtf8(c.luego)
                                  : QString::fromUtf8(c.luego);
        EXPECT_EQ(combo->currentText(), texto);
        const QModelIndexList marcados = combo->view()->selectionModel()->selectedIndexes();
        if (*c.resaltado) {
            ASSERT_EQ(marcados.size(), 1);
            EXPECT_EQ(marcados.front().data().toString(), QString::fromUtf8(c.resaltado));
            EXPECT_EQ(combo->view()->currentIndex(), marcados.front()) << "Enter no tomaría el ítem resaltado";
        } else {
            EXPECT_TRUE(marcados.isEmpty()) << "hay un ítem resaltado";
        }
        if (const char* capturas = std::getenv("QSR_CAPTURAS"); capturas && *c.teclea && !*c.resaltado) {
            const QString nombre = *c.luego     ? QStringLiteral("/FrmBonosTextoEnLaLista.png")
                                   : c.guardada ? QStringLiteral("/FrmBonosTextoSobreAguinaldo.png")
                                                : QStringLiteral("/FrmBonosTextoTecleado.png");
            EXPECT_TRUE(f.grab().save(QString::fromLocal8Bit(capturas) + nombre));
            EXPECT_TRUE(QApplication::activePopupWidget()->grab().save(QString::fromLocal8Bit(capturas) +
                                                                       nombre.chopped(4) + QStringLiteral("Lista.png")));
        }
        QTest::keyClick(DondeVaLaTecla(), c.enter, c.modEnter);
        EXPECT_FALSE(g->IsEditing());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "la lista quedó desplegada";
        EXPECT_EQ(g->TextMatrix(1, B::kColDescrip), Utf8(texto));
        if (!*c.teclea && !*c.luego) {
            EXPECT_EQ(g->TextMatrix(1, B::kColEstado), estado) << "el texto sin cambiar marcó la fila";
        } else if (!c.guardada) {
            ASSERT_TRUE(Elige(g, 1, B::kColTipo, 2));
            ASSERT_TRUE(Escribe(g, 1, B::kColMonto, "15000"));
            ASSERT_TRUE(Elige(g, 1, B::kColLre, 2111));
        }
        Sink().Clear();
        Pulsa(f, "bt_Ok");
        ASSERT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
        EXPECT_EQ(Lineas(), c.lineas);
    }
}

}  // namespace
}  // namespace qsr::test
