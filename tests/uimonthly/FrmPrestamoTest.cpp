// The loans window driven as a clerk would: the copy from the previous
// month with completed and endless loans, the move to the next month (not
// for the carried negative balance, not into a closed month), the checks of
// "Aceptar", and the certificate, which never comes from unsaved rows.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "monthly/MensualFixture.h"
#include "payroll/CamposDoc.h"
#include "payroll/LiquidoNegativo.h"
#include "support/qtmain/Controles.h"
#include "ui/MenuComandos.h"
#include "ui/monthly/FrmPrestamo.h"
#include "uimonthly/EdicionGrilla.h"

namespace qsr::test {
namespace {

using P = FrmPrestamo;
// June 2024 as AnoMes, the month that MesSiguiente moves a loan into from kMes.
constexpr int32_t kJunioPrestamo = 202406;

class FrmPrestamoTest : public MensualTest {
protected:
    // InitCamposDoc runs before the hook is set. Each FrmPrtDoc opening records its arguments and
    // a snapshot of CamposDoc's non-empty values by tag, then returns 0.
    void SetUp() override {
        MensualTest::SetUp();
        InitCamposDoc();
        SetAbreVentana("FrmPrtDoc.FEdit", [this](QWidget*, const ArgsVentana& a) {
            documentos.push_back(a);
            // Cleared on every opening, so campos holds only the latest certificate's fields.
            campos.clear();
            for (const CampoDoc& c : CamposDoc.Filas)
                if (!c.Valor.empty()) campos[c.Tag] = c.Valor;
            return 0;
        });
    }
    // Restores the default opener, so the lambda capturing this does not outlive the fixture.
    void TearDown() override {
        SetAbreVentana("FrmPrtDoc.FEdit", AbreVentanaArgsFn());
        MensualTest::TearDown();
    }
    // Inserts a loan of TipoValor 2 by default. The new id is read back as max(idPrestamo);
    // descrip is spliced between quotes, so it must not contain an apostrophe.
    int32_t Prestamo(int32_t idEmpl, int32_t anoMes, const std::string& descrip, double monto, int32_t cuota,
                     int32_t nCuotas, int32_t tipo = 2) {
        Exec("INSERT INTO Prestamos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto, NCuotas, CuotaActual) "
             "VALUES (" +
             Emp() + ", " + std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ", '" + descrip + "', " +
             std::to_string(tipo) + ", " + std::to_string(monto) + ", " + std::to_string(nCuotas) + ", " +
             std::to_string(cuota) + ")");
        return static_cast<int32_t>(Num("SELECT max(idPrestamo) as N FROM Prestamos"));
    }
    std::string Filas(int32_t anoMes) {
        // Gives "Descrip:CuotaActual/NCuotas" per loan, ordered by Descrip and joined by " | ",
        // for example "Casa:3/3 | Sin fin:0/0".
        return Txt("SELECT group_concat(Descrip || ':' || CuotaActual || '/' || NCuotas, ' | ') as T FROM (SELECT "
                   "Descrip, CuotaActual, NCuotas FROM Prestamos WHERE AnoMes=" +
                   std::to_string(anoMes) + " ORDER BY Descrip)");
    }
    std::vector<ArgsVentana> documentos;
    std::map<std::string, std::string> campos;
};

// 3 of 3 was the last instalment: not copied, said once; 2 of 3 comes as
// 3 of 3; a loan without a number of instalments comes as it is.
TEST_F(FrmPrestamoTest, LaCopiaLlevaLaCuotaSiguiente) {
    Prestamo(juan, kAbril, "Auto", 50000, 3, 3);
    Prestamo(juan, kAbril, "Casa", 80000, 2, 3);
    Prestamo(ana, kAbril, "Sin fin", 10000, 0, 0);
    Prestamo(ana, kMes, "De mayo", 5000, 1, 2);
    FrmPrestamo f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Préstamos"));
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    // Only the May row is loaded at opening, on row 1, the first row below the single fixed row.
    ASSERT_EQ(g->TextMatrix(1, P::kColDescrip), "De mayo");
    // No: the copies go below the month's rows.
    Sink().answers = {vbNo};
    Pulsa(f, "Bt_Copy");
    // Auto at 3 of 3 is dropped with this one message; Casa moves from 2 to 3, and Sin fin stays
    // at 0.
    EXPECT_EQ(Sink().shown.back().text, "Se eliminó 1 registro cuyas cuotas fueron completadas.");
    EXPECT_EQ(g->TextMatrix(2, P::kColDescrip), "Casa");
    EXPECT_EQ(g->TextMatrix(2, P::kColCuota), "3");
    EXPECT_EQ(g->TextMatrix(2, P::kColEstado), "I");
    EXPECT_EQ(g->TextMatrix(3, P::kColDescrip), "Sin fin");
    EXPECT_EQ(g->TextMatrix(3, P::kColCuota), "0");
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_nRec")->text()), "3 ");
    // Once the copy is made, the month cannot be changed.
    EXPECT_FALSE(Ctl<QComboBox>(f, "cb_Mes")->isEnabled());
    // Juan's stored summary for the month is removed by the save, since his loans changed.
    Resumen(juan, kMes);
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(Filas(kMes), "Casa:3/3 | De mayo:1/2 | Sin fin:0/0");
    EXPECT_FALSE(HayResumen(juan, kMes));

    // Yes: the stored rows are replaced.
    FrmPrestamo otra;
    Sink().answers = {vbYes};
    Pulsa(otra, "Bt_Copy");
    Pulsa(otra, "bt_Ok");
    // With Yes, the copy replaces the stored rows, so De mayo is gone.
    EXPECT_EQ(Filas(kMes), "Casa:3/3 | Sin fin:0/0");
}

TEST_F(FrmPrestamoTest, MesSiguiente) {
    Prestamo(juan, kMes, kDescPrestSaldoNeg, 12000, 1, 1);
    Prestamo(ana, kMes, "Auto", 50000, 1, 3);
    // Registers June as closed, as the message expected below shows.
    MesEmpresa(kJunioPrestamo, "", false, true);
    FrmPrestamo f;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_EQ(g->TextMatrix(1, P::kColDescrip), kDescPrestSaldoNeg);
    // The carried negative balance cannot be moved; the flag cell stays empty.
    Voltea(g, 1, P::kColMesSig);
    EXPECT_EQ(Sink().Last(),
              "Este movimiento no puede ser movido al mes siguiente, lo que puede hacer es eliminarlo y volver a "
              "agregarlo si es necesario.");
    EXPECT_EQ(g->TextMatrix(1, P::kColMesSig), "");
    // June is closed: its payslips would not charge it.
    Voltea(g, 2, P::kColMesSig);
    EXPECT_EQ(Sink().Last(), "No puede mover este préstamo a Junio de 2024, porque ese mes está cerrado.");
    EXPECT_EQ(g->TextMatrix(2, P::kColMesSig), "");
    EXPECT_TRUE(Ctl<QComboBox>(f, "cb_Mes")->isEnabled());

    // With June registered again with the defaults, the move is allowed.
    MesEmpresa(kJunioPrestamo);
    Sink().answers = {vbYes};
    Voltea(g, 2, P::kColMesSig);
    EXPECT_EQ(Sink().shown.back().text,
              "¿Está seguro que desea mover este préstamo para Junio de 2024?\r\nEste cambio afectará el cálculo de "
              "este mes y el siguiente.");
    EXPECT_EQ(g->TextMatrix(2, P::kColMesSig), "Si");
    // The confirmed move sets the flag to "Si" and marks the row "U".
    EXPECT_EQ(g->TextMatrix(2, P::kColEstado), "U");
    // Both months' summaries for Ana exist before the save, and both are removed by it.
    Resumen(ana, kMes);
    Resumen(ana, kJunioPrestamo);
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(Filas(kJunioPrestamo), "Auto:1/3");
    EXPECT_FALSE(HayResumen(ana, kMes));
    EXPECT_FALSE(HayResumen(ana, kJunioPrestamo));
}

TEST_F(FrmPrestamoTest, ReglasDeLasCeldasYRevisionAlAceptar) {
    for (int32_t e : {juan, ana}) Ficha(e, kMes, 600000);
    FrmPrestamo f;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_TRUE(Elige(g, 1, P::kColEmpleado, juan));
    EXPECT_EQ(g->TextMatrix(1, P::kColRut), "12.345.678-5");
    // Left to right only.
    EXPECT_FALSE(AbreCelda(g, 1, P::kColMonto));
    EXPECT_EQ(Sink().Last(), "Debe ingresar ordenadamente por columna los datos");
    ASSERT_TRUE(Escribe(g, 1, P::kColDescrip, "Auto"));
    ASSERT_TRUE(Elige(g, 1, P::kColTipo, 3));
    EXPECT_EQ(g->TextMatrix(1, P::kColTipo), "U.F.");
    ASSERT_TRUE(Escribe(g, 1, P::kColMonto, "2,5"));
    EXPECT_EQ(g->TextMatrix(1, P::kColMonto), "2,50");
    // The sign is dropped: "-2" becomes instalment 2.
    ASSERT_TRUE(Escribe(g, 1, P::kColCuota, "-2"));
    EXPECT_EQ(g->TextMatrix(1, P::kColCuota), "2");
    // One instalment is fewer than the current instalment 2, so the cell falls back to 0.
    ASSERT_TRUE(Escribe(g, 1, P::kColNCuotas, "1"));
    EXPECT_EQ(Sink().Last(), "La cantidad de cuotas no puede ser inferior al número de la cuota actual.");
    EXPECT_EQ(g->TextMatrix(1, P::kColNCuotas), "0");
    // Instalment 2 of no fixed number is refused at "Aceptar".
    Pulsa(f, "bt_Ok");
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(Sink().Last(), "La cantidad de cuotas no puede ser inferior al número de la cuota actual.");
    ASSERT_TRUE(Escribe(g, 1, P::kColNCuotas, "12"));
    // A second loan of 0 is told and saved.
    ASSERT_TRUE(Elige(g, 2, P::kColEmpleado, ana));
    ASSERT_TRUE(Escribe(g, 2, P::kColDescrip, "Anticipo de feriado"));
    ASSERT_TRUE(Elige(g, 2, P::kColTipo, 2));
    // A zero amount does not block the save; the count of such loans is shown after it.
    ASSERT_TRUE(Escribe(g, 2, P::kColMonto, "0"));
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(Sink().Last(), "Hay 1 prestamos con monto cero.");
    EXPECT_EQ(Filas(kMes), "Anticipo de feriado:0/0 | Auto:2/12");
    // The U.F. amount "2,5" is stored as the number 2.5.
    EXPECT_DOUBLE_EQ(Num("SELECT Monto as N FROM Prestamos WHERE TipoValor=3"), 2.5);
}

// The certificate asks to save first; a save that fails issues nothing.
TEST_F(FrmPrestamoTest, CertificadoSoloDeLoGrabado) {
    Prestamo(juan, kMes, "Auto", 50000, 4, 12);
    FrmPrestamo f;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_TRUE(Escribe(g, 1, P::kColDescrip, "Auto nuevo"));
    // The pending description edit cannot be saved. Answering Yes to the save prompt then fails,
    // so no certificate opens and the window stays open.
    Falla("Prestamos", "UPDATE");
    Sink().answers = {vbYes};
    g->SetRow(1);
    Pulsa(f, "Bt_CertPrest");
    EXPECT_EQ(Sink().shown.front().text,
              "Antes de generar el certificado de préstamo, es necesario grabar los datos.\r\n\r\n¿Desea continuar?");
    EXPECT_NE(Sink().Last().find("No se pudo grabar los préstamos"), std::string::npos) << Sink().Last();
    EXPECT_TRUE(documentos.empty());
    EXPECT_NE(f.result(), QDialog::Accepted);

    Exec("DROP TRIGGER falla_Prestamos");
    Sink().answers = {vbYes};
    // With the trigger dropped, the save succeeds first, the window closes accepted, and the
    // certificate is filled from the saved row.
    Pulsa(f, "Bt_CertPrest");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    ASSERT_EQ(documentos.size(), 1u);
    EXPECT_EQ(documentos[0].modo, 6);
    EXPECT_EQ(documentos[0].idEmpl, juan);
    EXPECT_EQ(documentos[0].anoMes, kMes);
    EXPECT_EQ(campos["<descrip>"], "Auto nuevo");
    EXPECT_EQ(campos["<monto>"], "50.000,00");
    EXPECT_EQ(campos["<txmonto>"], "cincuenta mil");
    // Three instalments paid, one fewer than the current instalment 4.
    EXPECT_EQ(campos["<cuotaspag>"], "3");
    EXPECT_EQ(campos["<tipovalor>"], " $ ");
    EXPECT_EQ(Filas(kMes), "Auto nuevo:4/12");
}

}  // namespace
}  // namespace qsr::test
