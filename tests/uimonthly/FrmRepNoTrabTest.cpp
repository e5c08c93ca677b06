// The report of days not worked and the salary card's detail hub, driven as
// a clerk would: the account panel beside the list, the employee list
// without the private roll, and the card's detail buttons with their
// guards, the windows not built yet, and "Ficha Personal..." that keeps
// the edits a refused save could not store.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "monthly/MensualFixture.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/MenuComandos.h"
#include "ui/monthly/FrmFichaSueldo.h"
#include "ui/monthly/FrmRepNoTrab.h"
#include "ui/monthly/RegistroMensual.h"

namespace qsr::test {
namespace {

class FrmRepNoTrabTest : public MensualTest {
protected:
    void SetUp() override {
        MensualTest::SetUp();
        Exec("UPDATE Empleados SET FIngreso=" + std::to_string(Dia(2010, 3, 15)) +
             ", BaseVacaAnual=15, VacaUsadas=0, AnosPrevios=0, MesesPrevios=0, AjVacaProg=0, FRecVacac=0");
    }
    void TearDown() override {
        for (const char* v : {"FrmPrestamo.FEdit", "FrmMovPersonal.FEdit", "FrmEmpleado.FEdit"})
            SetAbreVentana(v, AbreVentanaArgsFn());
        MensualTest::TearDown();
    }
    void Periodo(int32_t idEmpl, int32_t anoMes, int32_t dia, double dias, double habiles, int32_t tipo) {
        Exec("INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, nHabiles, nHoras, Tipo, Ano, "
             "IdMovPersonal) VALUES (" +
             Emp() + ", " + std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ", " + std::to_string(dia) +
             ", " + std::to_string(dias) + ", " + std::to_string(habiles) + ", 0, " + std::to_string(tipo) + ", " +
             std::to_string(anoMes / 100) + ", 0)");
    }
    static QPushButton* Boton(const QWidget& f, const char* nombre) {
        return f.findChild<QPushButton*>(QString::fromUtf8(nombre));
    }
};

// The account at the end of May 2024 of a worker hired on 15 March 2010:
// 170 months and 16 days, (170 + 16/30) / 12 = 14.2111 years at 15 days =
// 213.17 earned; 14 completed years give 2 progressive days; 200.5 taken
// leave 14.67.
TEST_F(FrmRepNoTrabTest, CuentaYListaDelEmpleado) {
    Periodo(juan, 201501, 5, 200.5, 200.5, 1);
    Periodo(juan, 202402, 12, 3, 3, 4);
    Exec("INSERT INTO Licencias (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, IdMovPersonal) VALUES (" + Emp() +
         ", " + std::to_string(juan) + ", 202403, 4, 10, 0)");
    // Ana is on the private roll, which this user may not see.
    Exec("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=" + std::to_string(ana));
    Payroll().usuario.RolPrivado = false;
    FrmRepNoTrab f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Reporte de Días No Trabajados"));
    auto* empl = Ctl<QComboBox>(f, "cb_Empleados");
    ASSERT_EQ(empl->count(), 1);
    EXPECT_EQ(Ctl<QComboBox>(f, "cb_Ano")->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(Ctl<QComboBox>(f, "Cb_AnoVac")->currentText(), QStringLiteral("(todos)"));
    EXPECT_EQ(empl->currentText(), QStringLiteral("Pérez Soto, Juan"));
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_Saldo")->text()), "14,67");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_UsadoDev")->text()), "200,5/ (213,17+2)");
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_Hasta")->text()), "total hasta 31 May 2024.");
    const std::string info = Utf8(Ctl<QPlainTextEdit>(f, "tx_Info")->toPlainText());
    EXPECT_NE(info.find("213,17 días de vacaciones devengados."), std::string::npos) << info;
    EXPECT_NE(info.find("2 días progresivos acumulados desde el año 13 en la empresa."), std::string::npos) << info;
    // 2024 holds the permit and the leave; no vacation days in it.
    auto* g = Ctl<FlexGrid>(f, "Grid");
    EXPECT_EQ(g->TextMatrix(1, 4), "Permiso sin sueldo");
    EXPECT_EQ(g->TextMatrix(2, 4), "Licencia médica");
    EXPECT_EQ(g->TextMatrix(2, 1), "13 Mar 2024");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_Vac")->text()), "0,00");
    // Only vacations: the vacation year can be chosen; all years.
    Ctl<QComboBox>(f, "cb_Tipo")->setCurrentIndex(Ctl<QComboBox>(f, "cb_Tipo")->findData(4));
    EXPECT_FALSE(Ctl<QComboBox>(f, "Cb_AnoVac")->isEnabled());
    Ctl<QComboBox>(f, "cb_Tipo")->setCurrentIndex(Ctl<QComboBox>(f, "cb_Tipo")->findData(1));
    EXPECT_TRUE(Ctl<QComboBox>(f, "Cb_AnoVac")->isEnabled());
    Ctl<QComboBox>(f, "cb_Ano")->setCurrentIndex(0);
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Prt")->isEnabled());
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(g->TextMatrix(1, 0), "5 Ene 2015");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_Vac")->text()), "200,50");
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Prt")->isEnabled());
}

// Hired 1 Mar 2022, vacation counted from 1 Mar 2023, last day 29 Feb 2024,
// 10 days taken in Jan 2023 and 5 in Oct 2023: the panel counts the days
// taken from where the days earned are counted, 15 - 5 = 10 (Labour Code,
// art. 67: a year of service, 15 working days).
TEST_F(FrmRepNoTrabTest, CuentaConLosDiasTomadosDesdeElReconocimiento) {
    Exec("UPDATE Empleados SET FIngreso=" + std::to_string(Dia(2022, 3, 1)) +
         ", FRecVacac=" + std::to_string(Dia(2023, 3, 1)) + ", FTermino=" + std::to_string(Dia(2024, 2, 29)) +
         " WHERE idEmpl=" + std::to_string(juan));
    Periodo(juan, 202301, 9, 14, 10, 1);
    Periodo(juan, 202310, 16, 5, 5, 1);
    Exec("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=" + std::to_string(ana));
    Payroll().usuario.RolPrivado = false;
    FrmRepNoTrab f;
    ASSERT_EQ(Ctl<QComboBox>(f, "cb_Empleados")->currentText(), QStringLiteral("Pérez Soto, Juan"));
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_Hasta")->text()), "total hasta 29 Feb 2024.");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_UsadoDev")->text()), "5/ 15");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_Saldo")->text()), "10,00");
}

TEST_F(FrmRepNoTrabTest, DetallesDeLaFicha) {
    RegistraVentanasMensual();
    for (const char* v : {"FrmPrestamo", "FrmAnticipo", "FrmLicencias", "FrmCargasRetroactivas", "FrmDiasLibres",
                          "FrmRepNoTrab", "FrmPrestamo.FEdit", "FrmAnticipo.FEdit", "FrmLicencias.FEdit",
                          "FrmCargasRetroactivas.FEdit", "FrmDiasLibres.FEdit"})
        EXPECT_TRUE(HayVentana(v)) << v;
    std::vector<std::pair<std::string, ArgsVentana>> abiertas;
    for (const char* v : {"FrmPrestamo.FEdit", "FrmMovPersonal.FEdit", "FrmEmpleado.FEdit", "FrmPorcAPVI.FEdit"}) {
        const std::string nombre = v;
        SetAbreVentana(v, [&abiertas, nombre](QWidget*, const ArgsVentana& a) {
            abiertas.emplace_back(nombre, a);
            return 1;
        });
    }
    MesEmpresa(kMes);
    FrmFichaSueldo f(nullptr, juan);
    Pulsa(f, "Bt_Prestamos");
    EXPECT_EQ(Sink().Last(), "Debe presionar el botón Buscar antes de ingresar al detalle de Préstamos del empleado.");
    Pulsa(f, "bt_Buscar");
    // No card yet: it must be saved first; No opens nothing.
    Sink().answers = {vbNo};
    Pulsa(f, "Bt_Prestamos");
    EXPECT_EQ(Sink().Last(),
              "Antes de ingresar al detalle de Préstamos, se requiere guardar los datos ingresados.\r\n\r\n¿Desea "
              "continuar?");
    EXPECT_TRUE(abiertas.empty());
    // Yes with a card that does not pass its checks opens nothing either.
    Ctl<QLineEdit>(f, "Tx_DiasMes")->setText(QStringLiteral("31"));
    Sink().answers = {vbYes};
    Pulsa(f, "Bt_Prestamos");
    EXPECT_EQ(Sink().Last(), "La cantidad de días mensuales supera a los 30 días.");
    EXPECT_TRUE(abiertas.empty());
    Ctl<QLineEdit>(f, "Tx_DiasMes")->setText(QStringLiteral("30"));
    Sink().answers = {vbYes};
    Pulsa(f, "Bt_Prestamos");
    ASSERT_EQ(abiertas.size(), 1u) << Sink().Last();
    EXPECT_GT(f.IdSueldos(), 0);
    EXPECT_EQ(abiertas[0].second.idEmpl, juan);
    EXPECT_EQ(abiertas[0].second.anoMes, kMes);
    // With the card stored every detail opens at once; the movements too.
    Pulsa(f, "Bt_MovPers");
    ASSERT_EQ(abiertas.size(), 2u);
    EXPECT_EQ(abiertas[1].first, "FrmMovPersonal.FEdit");
    EXPECT_EQ(abiertas[1].second.anoMes, kMes);
    ASSERT_NE(Boton(f, "Bt_DíasLibres"), nullptr);
    EXPECT_EQ(Boton(f, "BT_APVI")->toolTip(), QStringLiteral("APVI y Depósito Convenido"));
    Pulsa(f, "BT_APVI");
    ASSERT_EQ(abiertas.size(), 3u);
    EXPECT_EQ(abiertas[2].first, "FrmPorcAPVI.FEdit");
    EXPECT_EQ(abiertas[2].second.idEmpl, juan);
}

// "Ficha Personal..." saves the card's edits first; when that save is
// refused the record is not opened and the edits stay.
TEST_F(FrmRepNoTrabTest, FichaPersonalNoPierdeLosCambios) {
    std::vector<int32_t> fichas;
    SetAbreVentana("FrmEmpleado.FEdit", [&](QWidget*, const ArgsVentana& a) {
        fichas.push_back(a.idEmpl);
        Exec("UPDATE Sueldos SET SueldoBase=777000");  // changed meanwhile
        return 1;
    });
    MesEmpresa(kMes);
    Ficha(juan, kMes, 500000);
    FrmFichaSueldo f(nullptr, juan);
    Pulsa(f, "bt_Buscar");
    auto* base = Ctl<QLineEdit>(f, "Tx_SueldoBase");
    base->setText(QStringLiteral("520.000"));
    SetDataChanged(base, true);
    Falla("Sueldos", "UPDATE");
    Sink().answers = {vbYes};
    Pulsa(f, "Bt_FichaPers");
    EXPECT_NE(Sink().Last().find("No se pudo grabar la ficha"), std::string::npos) << Sink().Last();
    EXPECT_TRUE(fichas.empty());
    EXPECT_EQ(Utf8(base->text()), "520.000");
    Exec("DROP TRIGGER falla_Sueldos");
    Sink().answers = {vbYes};
    Pulsa(f, "Bt_FichaPers");
    ASSERT_EQ(fichas, std::vector<int32_t>{juan});
    // The card is read again.
    EXPECT_EQ(Utf8(base->text()), "777.000");
}

}  // namespace
}  // namespace qsr::test
