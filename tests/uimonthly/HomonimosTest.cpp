// Two employees of one name, Juan Pérez Soto, RUT 15.678.901 and 16.789.012:
// a clerk picks one for a new row, opens the name again and picks the
// other, types the figure and closes the window by its title bar with the
// cell still open; "Sí" stores the row for the employee picked last, and
// nothing for the other.
#include <QComboBox>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Rut.h"
#include "monthly/EntradaMesFixture.h"
#include "support/qtmain/CierreVentana.h"
#include "ui/FEd3Grid.h"
#include "ui/monthly/FrmAnticipo.h"
#include "ui/monthly/FrmSueldos.h"

namespace qsr::test {
namespace {

class HomonimosMesTest : public EntradaMesTest {
protected:
    void SetUp() override {
        EntradaMesTest::SetUp();
        primero = Empleado({"PEREZ", "SOTO", "JUAN", 15678901});
        segundo = Empleado({"PEREZ", "SOTO", "JUAN", 16789012});
        Sink().Clear();
    }
    int32_t primero = 0;
    int32_t segundo = 0;
};

// The employee's cell opened with F2, as the clerk opens it, and the list's
// item at index i picked.
void EligeConF2(FEd3Grid* g, int32_t fila, int32_t col, int i) {
    g->SetRow(fila);
    g->SetCol(col);
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_TRUE(g->IsEditing());
    QComboBox* lista = g->ColList(col);
    lista->setCurrentIndex(i);
    emit lista->activated(i);
}

TEST_F(HomonimosMesTest, LaFilaSeGrabaParaElHomonimoElegido) {
    const struct {
        const char* ventana;
        std::function<std::unique_ptr<DialogoEdicion>()> abre;
        int32_t fila, colEmpl, colRut, colId;
        std::vector<std::pair<int32_t, const char*>> antes;  // typed and taken by Enter
        int32_t colCifra;
        const char* cifra;  // left open at the close
        const char* guardado;  // what the row stores, by employee
    } casos[] = {
        {"Detalle de Sueldos", [] { return std::unique_ptr<DialogoEdicion>(std::make_unique<FrmSueldos>()); },
         kSuPrimeraFila, kSuEmpleado, kSuRut, kSuIdEmpl, {}, kSuSueldoBase, "700000",
         "SELECT Sum(SueldoBase) as N FROM Sueldos WHERE AnoMes=202404 AND idEmpl="},
        {"Anticipos", [] { return std::unique_ptr<DialogoEdicion>(std::make_unique<FrmAnticipo>()); }, 1,
         FrmAnticipo::kColEmpleado, FrmAnticipo::kColRut, FrmAnticipo::kColIdEmpl,
         {{FrmAnticipo::kColDescrip, "Quincena"}, {FrmAnticipo::kColDia, "15"}}, FrmAnticipo::kColMonto, "70000",
         "SELECT Sum(Monto) as N FROM Anticipos WHERE AnoMes=202404 AND idEmpl="},
    };
    const std::string juan = "Perez Soto, Juan";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ventana);
        Sink().Clear();
        const std::unique_ptr<DialogoEdicion> f = c.abre();
        FEd3Grid* g = Ctl<FEd3Grid>(*f, "Grid");
        f->show();
        QApplication::setActiveWindow(f.get());
        g->setFocus(Qt::OtherFocusReason);
        QComboBox* lista = g->ColList(c.colEmpl);
        std::vector<int> juanes;
        for (int i = 0; i < lista->count(); ++i)
            if (lista->itemText(i).toStdString() == juan) juanes.push_back(i);
        ASSERT_EQ(juanes.size(), 2u);

        // The second of the list, then the first, in the same row.
        EligeConF2(g, c.fila, c.colEmpl, juanes[1]);
        const int32_t antes = static_cast<int32_t>(Val(g->TextMatrix(c.fila, c.colId)));
        ASSERT_TRUE(antes == primero || antes == segundo) << antes;
        const int32_t elegido = antes == primero ? segundo : primero;
        g->SetRow(c.fila);
        g->SetCol(c.colEmpl);
        QTest::keyClick(g, Qt::Key_F2);
        ASSERT_TRUE(g->IsEditing());
        EXPECT_EQ(lista->currentIndex(), juanes[1]);  // the row's own Juan
        lista->setCurrentIndex(juanes[0]);
        emit lista->activated(juanes[0]);
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
        EXPECT_FALSE(g->IsEditing());
        EXPECT_EQ(g->TextMatrix(c.fila, c.colEmpl), juan);
        EXPECT_EQ(g->TextMatrix(c.fila, c.colId), std::to_string(elegido));
        EXPECT_EQ(g->TextMatrix(c.fila, c.colRut), FmtRut(elegido == primero ? 15678901 : 16789012));

        for (const auto& [col, texto] : c.antes) {
            ASSERT_TRUE(EscribeEnCelda(*f, g, c.fila, col, texto)) << col;
            QTest::keyClick(g->TextEditor(), Qt::Key_Return);
        }
        ASSERT_TRUE(EscribeEnCelda(*f, g, c.fila, c.colCifra, c.cifra));
        EXPECT_TRUE(CierraPreguntando(*f, Cierre::Titulo, {vbYes})) << Sink().Last();
        EXPECT_FALSE(f->isVisible()) << Sink().Last();
        EXPECT_DOUBLE_EQ(Num(c.guardado + std::to_string(elegido)), Val(c.cifra));
        EXPECT_DOUBLE_EQ(Num(c.guardado + std::to_string(antes)), 0);
    }
}

}  // namespace
}  // namespace qsr::test
