// The individual savings window driven as a clerk would: the caps asked at
// entry, a stored percentage above 100 kept through load, save and copy, the
// copy replacing the employees shown and their stored payslips, two title
// rows on the clipboard, and the picture for review.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <cstdlib>

#include "common/MailLink.h"
#include "monthly/AhorrosFixture.h"
#include "support/qtmain/Controles.h"
#include "uimonthly/EdicionGrilla.h"
#include "ui/monthly/FrmPorcAPVI.h"

namespace qsr::test {
namespace {

using APorcAPVI = FrmPorcAPVI;

class FrmPorcAPVITest : public AhorrosTest {
protected:
    void TearDown() override {
        SetClipboardWriter(nullptr);
        AhorrosTest::TearDown();
    }
};

TEST_F(FrmPorcAPVITest, ElTopeDeCincuentaUFPreguntaSobreLoQuePasa) {
    FrmPorcAPVI f(nullptr, 0, 4, 2024);
    EXPECT_NE(Sink().shown.front().text.find("Esta información no está incluida"), std::string::npos);
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    EXPECT_EQ(g->FixedRows(), 2);
    EXPECT_EQ(g->TextMatrix(1, APorcAPVI::kColTipoAPV), "APVI");
    const int32_t r = 2;
    ASSERT_TRUE(Elige(g, r, APorcAPVI::kColEmpleado, juan));
    ASSERT_TRUE(Elige(g, r, APorcAPVI::kColEntidad, PrimerApv()));
    ASSERT_TRUE(Elige(g, r, APorcAPVI::kColFormaPago, 1));
    ASSERT_TRUE(Elige(g, r, APorcAPVI::kColRegimen, 2));
    ASSERT_TRUE(Elige(g, r, APorcAPVI::kColTipoAPV, 3));
    Sink().Clear();
    ASSERT_TRUE(Escribe(g, r, APorcAPVI::kColValorAPV, "50"));
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(g->TextMatrix(r, APorcAPVI::kColValorAPV), "50,00000");
    Sink().answers = {vbNo};
    ASSERT_TRUE(Escribe(g, r, APorcAPVI::kColValorAPV, "50,01"));
    EXPECT_EQ(Sink().Last(), "El tope mensual del APV para la Rebaja de la base de impuesto es de UF 50.\r\n"
                             "¿Desea mantener este monto?");
    EXPECT_EQ(g->TextMatrix(r, APorcAPVI::kColValorAPV), "50");  // refused: the text it opened with
    Sink().answers = {vbYes};
    ASSERT_TRUE(Escribe(g, r, APorcAPVI::kColValorAPV, "50,01"));
    EXPECT_EQ(g->TextMatrix(r, APorcAPVI::kColValorAPV), "50,01000");
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.Resultado(), 1) << Sink().Last();
    EXPECT_NEAR(Num("SELECT ValorAPV as N FROM APVEmp"), 50.01, 1e-4);
    EXPECT_EQ(Num("SELECT AnoMes as N FROM APVEmp"), kAbril);
    // April's stored payslip of Juan is gone, and the clerk was told after the save.
    EXPECT_FALSE(HayResumen(juan, kAbril));
    EXPECT_TRUE(HayResumen(ana, kAbril));
    EXPECT_NE(Sink().Last().find("Se eliminó del Libro de Remuneraciones"), std::string::npos);
}

TEST_F(FrmPorcAPVITest, UnPorcentajeGuardadoSobreCienSeConserva) {
    Apvi(juan, kMarzo, PrimerApv(), 1, 1.5, 1, "A-1");
    Apvi(juan, kAbril, PrimerApv(), 1, 1.5, 1, "A-1");
    Apvi(ana, kAbril, PrimerApv(1), 1, 0.005, 1, "B-2");
    {
        FrmPorcAPVI f(nullptr, 0, 4, 2024);
        auto* g = Ctl<FEd3Grid>(f, "Grid");
        EXPECT_EQ(g->TextMatrix(2, APorcAPVI::kColValorAPV), "150,00");
        EXPECT_EQ(g->TextMatrix(3, APorcAPVI::kColValorAPV), "0,50");
        // Opened and closed unchanged, both keep their value; the contract is
        // what changes.
        ASSERT_TRUE(Escribe(g, 2, APorcAPVI::kColValorAPV, g->TextMatrix(2, APorcAPVI::kColValorAPV)));
        ASSERT_TRUE(AbreCelda(g, 3, APorcAPVI::kColValorAPV));
        g->CommitEdit();
        EXPECT_EQ(g->TextMatrix(3, APorcAPVI::kColValorAPV), "0,50");
        ASSERT_TRUE(Escribe(g, 3, APorcAPVI::kColContrato, "B-3"));
        Pulsa(f, "bt_Ok");
        ASSERT_EQ(f.Resultado(), 1) << Sink().Last();
    }
    EXPECT_NEAR(Num("SELECT ValorAPV as N FROM APVEmp WHERE AnoMes=202404 AND idEmpl=" + std::to_string(juan)), 1.5,
                1e-6);
    EXPECT_NEAR(Num("SELECT ValorAPV as N FROM APVEmp WHERE AnoMes=202404 AND idEmpl=" + std::to_string(ana)), 0.005,
                1e-6);
    // The copy of March into April replaces April's rows of the employees
    // shown and carries 150 % as it is.
    FrmPorcAPVI f(nullptr, 0, 4, 2024);
    Sink().answers = {vbYes};
    Pulsa(f, "Bt_Copy");
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    EXPECT_EQ(g->TextMatrix(2, APorcAPVI::kColEstado), "I");
    EXPECT_EQ(g->TextMatrix(2, APorcAPVI::kColValorAPV), "150,00");
    Resumen(ana, kAbril);
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.Resultado(), 1) << Sink().Last();
    EXPECT_EQ(Cuenta("APVEmp", "AnoMes=202404"), 1);
    EXPECT_NEAR(Num("SELECT ValorAPV as N FROM APVEmp WHERE AnoMes=202404"), 1.5, 1e-6);
    // Ana's row was replaced without a row of her own in the copy: her
    // payslip is stale too.
    EXPECT_FALSE(HayResumen(ana, kAbril));
}

TEST_F(FrmPorcAPVITest, SocioSinDepositoYFoto) {
    Apvi(socio, kMes, PrimerApv(), 2, 200000, 2);
    Apvi(juan, kMes, PrimerApv(), 1, 0.05, 1, "X", 3, 2);
    FrmPorcAPVI f;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    // Pérez first, then Socio.
    ASSERT_EQ(g->TextMatrix(3, APorcAPVI::kColEmpleado).substr(0, 5), "Socio");
    EXPECT_FALSE(AbreCelda(g, 3, APorcAPVI::kColTipoDC));
    EXPECT_EQ(Sink().Last(), "El Depósito Convenido sólo aplica para trabajadores, no a los socios.");
    EXPECT_EQ(g->TextMatrix(2, APorcAPVI::kColValorDC), "2,00000");
    std::string copiado;
    SetClipboardWriter([&](const std::string& t) { copiado = t; });
    Pulsa(f, "Bt_CopyExcel");
    EXPECT_NE(copiado.find("Empleado\tRut\tEntidad\tForma\tRégimen\tTipo\tValor\tN° Contrato\tTipo\tValor\t\r\n"
                           "\t\tFinanciera\tde Pago\t\tAPVI\tAPVI\t\tDep. Conv\tDep. Conv.\t\r\n"),
              std::string::npos)
        << copiado;
    f.show();
    QApplication::processEvents();
    const QPixmap foto = f.grab();
    ASSERT_FALSE(foto.isNull());
    if (const char* capturas = std::getenv("QSR_CAPTURAS")) {
        EXPECT_TRUE(foto.save(QString::fromLocal8Bit(capturas) + QStringLiteral("/FrmPorcAPVI.png")));
    }
}

// Two employees of one name are two employees at the save too: the second
// Juan Pérez Soto's APVI beside Juan's, same institution and no contract
// number, is stored; Juan twice so is still refused.
TEST_F(FrmPorcAPVITest, UnHomonimoConLaMismaEntidadSeGraba) {
    const int32_t otroJuan = Graba(Otro(15678901, "Juan", "Pérez", "Soto"));
    FrmPorcAPVI f(nullptr, 0, 4, 2024);
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    const auto fila = [&](int32_t r, int32_t idEmpl) {
        ASSERT_TRUE(Elige(g, r, APorcAPVI::kColEmpleado, idEmpl));
        ASSERT_TRUE(Elige(g, r, APorcAPVI::kColEntidad, PrimerApv()));
        ASSERT_TRUE(Elige(g, r, APorcAPVI::kColFormaPago, 1));
        ASSERT_TRUE(Elige(g, r, APorcAPVI::kColRegimen, 2));
        ASSERT_TRUE(Elige(g, r, APorcAPVI::kColTipoAPV, 3));
        ASSERT_TRUE(Escribe(g, r, APorcAPVI::kColValorAPV, "2"));
    };
    fila(2, juan);
    fila(3, otroJuan);
    ASSERT_EQ(g->TextMatrix(3, APorcAPVI::kColEmpleado), g->TextMatrix(2, APorcAPVI::kColEmpleado));
    ASSERT_EQ(g->TextMatrix(3, APorcAPVI::kColIdEmpl), std::to_string(otroJuan));
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.Resultado(), 1) << Sink().Last();
    for (const int32_t id : {juan, otroJuan})
        EXPECT_NEAR(Num("SELECT ValorAPV as N FROM APVEmp WHERE AnoMes=202404 AND idEmpl=" + std::to_string(id)), 2,
                    1e-6)
            << id;

    // Juan himself in two rows (more than one APV each, as the extended
    // payslip allows), same institution and no contract: refused.
    struct Restaura {
        decltype(Payroll().opciones.PrtLiq) antes = Payroll().opciones.PrtLiq;
        ~Restaura() { Payroll().opciones.PrtLiq = antes; }
    } restaura;
    Payroll().opciones.PrtLiq = 1;
    FrmPorcAPVI h(nullptr, 0, 4, 2024);
    g = Ctl<FEd3Grid>(h, "Grid");
    int32_t nueva = g->FixedRows();
    while (nueva < g->Rows() && !g->TextMatrix(nueva, APorcAPVI::kColEmpleado).empty()) ++nueva;
    ASSERT_LT(nueva, g->Rows());
    fila(nueva, juan);
    Sink().Clear();
    Pulsa(h, "bt_Ok");
    EXPECT_NE(h.Resultado(), 1);
    EXPECT_EQ(Sink().Last(), "El APVI del empleado '" + g->TextMatrix(nueva, APorcAPVI::kColEmpleado) +
                                 "' está repetido para la misma entidad financiera y número de contrato.");
    EXPECT_EQ(Cuenta("APVEmp", "AnoMes=202404 AND idEmpl=" + std::to_string(juan)), 1);
}

}  // namespace
}  // namespace qsr::test
