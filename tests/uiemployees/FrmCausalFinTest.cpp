// The termination causes window driven as a clerk would: an employee with
// two termination movements, one with its cause stored; choosing dates and
// articles, the refused duplicate date, the notice date typed, the missing
// article, and a save the database refuses, which keeps the window open
// and the stored causes as they were.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "employees/EmpleadosFixture.h"
#include "employees/MovPersonal.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/employees/FrmCausalFin.h"

namespace qsr::test {
namespace {

using C = FrmCausalFin;

class FrmCausalFinTest : public EmpleadosTest {
protected:
    void SetUp() override {
        EmpleadosTest::SetUp();
        DatosEmpleado d = Juan();
        d.FTermino = Dia(2024, 5, 31);
        id = Graba(d);
        mayo = RegMovPersonal(Payroll(), id, kMovRetiro, d.FTermino, d.FTermino);
        abril = RegMovPersonal(Payroll(), id, kMovRetiro, Dia(2022, 4, 30), Dia(2022, 4, 30));
        Exec("INSERT INTO CausaFiniq (idEmpresa, idEmpl, idMovPersonal, FAvisoEscr, CodArtic, AnoMes) VALUES (" +
             Emp() + ", " + std::to_string(id) + ", " + std::to_string(abril) + ", 0, 4, 202204)");
        Sink().Clear();
    }
    static FEd3Grid* G(const QWidget& f) { return Ctl<FEd3Grid>(f, "Grid"); }
    // Picks the list item with that text in the column's list, as the clerk does.
    static int16_t Elige(C& f, int32_t row, int32_t col, const std::string& texto) {
        int32_t kind = 0;
        f.Grid_BeforeEdit(row, col, kind);
        EXPECT_EQ(kind, kEditList);
        QComboBox* lista = G(f)->ColList(col);
        const int i = lista->findText(QStr(texto));
        EXPECT_GE(i, 0) << texto;
        lista->setCurrentIndex(i);
        std::string t = texto;
        int16_t cancel = 1;
        f.Grid_AfterEdit(row, col, t, cancel);
        if (cancel == 1) G(f)->SetTextMatrix(row, col, t);
        return cancel;
    }
    static void Escribe(C& f, int32_t row, int32_t col, const std::string& texto) {
        int32_t kind = 0;
        f.Grid_BeforeEdit(row, col, kind);
        ASSERT_EQ(kind, kEditText);
        std::string t = texto;
        int16_t cancel = 1;
        f.Grid_AfterEdit(row, col, t, cancel);
        if (cancel == 1) G(f)->SetTextMatrix(row, col, t);
    }
    static int32_t Editor(C& f, int32_t row, int32_t col) {
        int32_t kind = 0;
        f.Grid_BeforeEdit(row, col, kind);
        return kind;
    }

    int32_t id = 0, mayo = 0, abril = 0;
};

TEST_F(FrmCausalFinTest, RegistraLaCausaDeUnTermino) {
    C f(nullptr, 202405, id);
    EXPECT_EQ(Utf8(f.windowTitle()), "Detalle Término Relación Laboral");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_Rut")->text()), "12.345.678-5");
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Ok")->isEnabled());
    FEd3Grid* g = G(f);
    ASSERT_EQ(g->FixedRows(), 2);
    EXPECT_EQ(g->TextMatrix(1, C::kColTermino), "Término");
    EXPECT_EQ(g->TextMatrix(2, C::kColTermino), "30 abr 2022");
    EXPECT_EQ(g->TextMatrix(2, C::kColArticulo), "Art. 159 N° 2");
    EXPECT_EQ(g->TextMatrix(2, C::kColCausal), "Renuncia del trabajador.");
    EXPECT_EQ(G(f)->ColList(C::kColTermino)->count(), 2);

    // Rows are filled top down, the date first.
    EXPECT_EQ(Editor(f, 4, C::kColTermino), kEditNone);
    EXPECT_EQ(Editor(f, 3, C::kColArticulo), kEditNone);
    // April already has its cause.
    EXPECT_EQ(Elige(f, 3, C::kColTermino, "30 Abr 2022"), 4);
    EXPECT_EQ(Sink().Last(), "Ya se ingresó la causa para esta fecha de término.");
    EXPECT_EQ(g->TextMatrix(3, C::kColIdMov), "");
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Ok")->isEnabled());
    EXPECT_EQ(Elige(f, 3, C::kColTermino, "31 May 2024"), 1);
    EXPECT_EQ(g->TextMatrix(3, C::kColIdMov), std::to_string(mayo));
    EXPECT_EQ(g->TextMatrix(3, C::kColEstado), "I");
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Ok")->isEnabled());

    // Without an article nothing is saved.
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Sink().Last(), "Falta seleccionar el artículo.");
    EXPECT_EQ(f.Resultado(), 2);

    Elige(f, 3, C::kColArticulo, "Art. 161 Inciso Primero");
    EXPECT_EQ(g->TextMatrix(3, C::kColCodArtic), "18");
    EXPECT_EQ(g->TextMatrix(3, C::kColCausal), "Necesidades de la empresa, establecimiento o servicio.");
    Escribe(f, 3, C::kColAviso, "5/3/2024");
    EXPECT_EQ(g->TextMatrix(3, C::kColAviso), "5 mar 2024");
    EXPECT_EQ(g->TextMatrix(3, C::kColFAviso), std::to_string(Dia(2024, 3, 5)));
    // Not a date: refused rather than stored as no notice.
    for (const char* imposible : {"31/2/2024", "5/13/2024", "ayer"}) {
        Sink().Clear();
        Escribe(f, 3, C::kColAviso, imposible);
        EXPECT_EQ(Sink().Last(), "Fecha inválida.") << imposible;
        EXPECT_EQ(g->TextMatrix(3, C::kColAviso), "05/03/2024") << imposible;
        EXPECT_EQ(g->TextMatrix(3, C::kColFAviso), std::to_string(Dia(2024, 3, 5))) << imposible;
    }
    // A stored date is typed over in its plain form.
    EXPECT_EQ(Editor(f, 3, C::kColAviso), kEditText);
    EXPECT_EQ(g->TextMatrix(3, C::kColAviso), "05/03/2024");
    // April's notice changed too.
    Escribe(f, 2, C::kColAviso, "1/4/2022");
    EXPECT_EQ(g->TextMatrix(2, C::kColEstado), "U");

    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.Resultado(), 1);
    const std::string w = "idEmpl=" + std::to_string(id);
    EXPECT_EQ(Cuenta("CausaFiniq", w), 2);
    EXPECT_EQ(Num("SELECT CodArtic as N FROM CausaFiniq WHERE idMovPersonal=" + std::to_string(mayo)), 18);
    EXPECT_EQ(Num("SELECT AnoMes as N FROM CausaFiniq WHERE idMovPersonal=" + std::to_string(mayo)), 202405);
    EXPECT_EQ(Num("SELECT FAvisoEscr as N FROM CausaFiniq WHERE idMovPersonal=" + std::to_string(abril)),
              Dia(2022, 4, 1));
    // The month of an existing row stays.
    EXPECT_EQ(Num("SELECT AnoMes as N FROM CausaFiniq WHERE idMovPersonal=" + std::to_string(abril)), 202204);
}

TEST_F(FrmCausalFinTest, UnaFilaRechazadaNoGuardaNingunaYLaVentanaSigueAbierta) {
    C f(nullptr, 202405, id);
    Escribe(f, 2, C::kColAviso, "1/4/2022");
    Elige(f, 3, C::kColTermino, "31 May 2024");
    Elige(f, 3, C::kColArticulo, "Art. 161 Inciso Segundo");
    // Meanwhile another clerk stored May's cause.
    Exec("INSERT INTO CausaFiniq (idEmpresa, idEmpl, idMovPersonal, FAvisoEscr, CodArtic, AnoMes) VALUES (" + Emp() +
         ", " + std::to_string(id) + ", " + std::to_string(mayo) + ", 0, 18, 202405)");
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    // One box, the save's, with the cause.
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().shown[0].text;
    EXPECT_EQ(Sink().Last().rfind("No se pudieron grabar las causales de término; no se guardó ningún cambio.\r\n\r\n", 0),
              0u)
        << Sink().Last();
    EXPECT_EQ(f.Resultado(), 2);
    EXPECT_EQ(Num("SELECT FAvisoEscr as N FROM CausaFiniq WHERE idMovPersonal=" + std::to_string(abril)), 0);
    EXPECT_EQ(Num("SELECT CodArtic as N FROM CausaFiniq WHERE idMovPersonal=" + std::to_string(mayo)), 18);
    EXPECT_EQ(Cuenta("CausaFiniq", "idEmpl=" + std::to_string(id)), 2);
}

}  // namespace
}  // namespace qsr::test
