// The medical-leave, days-not-worked and retroactive-load windows driven as
// a clerk would: the leave's days within the month and its movement, the
// working days of a period and the kinds with movements, the closed month
// that keeps its rows, the vacation certificate, and one row per employee
// of the retroactive loads with the amount proposed from the bracket.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "monthly/MensualFixture.h"
#include "payroll/CamposDoc.h"
#include "support/qtmain/Controles.h"
#include "ui/MenuComandos.h"
#include "ui/monthly/FrmCargasRetroactivas.h"
#include "ui/monthly/FrmDiasLibres.h"
#include "ui/monthly/FrmLicencias.h"
#include "uimonthly/EdicionGrilla.h"

namespace qsr::test {
namespace {

using L = FrmLicencias;
using DLicenciasDias = FrmDiasLibres;
using CLicenciasDias = FrmCargasRetroactivas;
constexpr int32_t kJunio = 202406;

class FrmLicenciasDiasTest : public MensualTest {
protected:
    void SetUp() override {
        MensualTest::SetUp();
        InitCamposDoc();
        Exec("UPDATE Empleados SET FIngreso=" + std::to_string(Dia(2010, 3, 15)) +
             ", BaseVacaAnual=15, VacaUsadas=0, AnosPrevios=0, MesesPrevios=0, AjVacaProg=0, FRecVacac=0");
    }
    void TearDown() override {
        SetAbreVentana("FrmPrtDoc.FEdit", AbreVentanaArgsFn());
        MensualTest::TearDown();
    }
    std::string Movimientos() {
        return Txt("SELECT group_concat(TipoMov || ':' || Desde || '-' || Hasta, ' | ') as T FROM (SELECT TipoMov, "
                   "Desde, Hasta FROM MovPersonal ORDER BY IdMovPersonal)");
    }
};

TEST_F(FrmLicenciasDiasTest, LicenciaDentroDelMesConSuMovimiento) {
    FrmLicencias f(nullptr, 0, 6, 2024);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Licencias Médicas"));
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_TRUE(Elige(g, 1, L::kColEmpleado, juan));
    EXPECT_EQ(g->TextMatrix(1, L::kColParcial), "No");
    ASSERT_TRUE(Escribe(g, 1, L::kColDiaInicio, "25"));
    // 25 and 7 days end on the 31st of a 30-day month.
    ASSERT_TRUE(Escribe(g, 1, L::kColDias, "7"));
    EXPECT_EQ(Sink().Last(), "Atención\r\nEl dìa de término (31) supera a la cantidad de días del mes.");
    EXPECT_EQ(g->TextMatrix(1, L::kColDias), "");
    ASSERT_TRUE(Escribe(g, 1, L::kColDias, "6"));
    Voltea(g, 1, L::kColParcial);
    EXPECT_EQ(g->TextMatrix(1, L::kColParcial), "Si");
    ASSERT_TRUE(Escribe(g, 1, L::kColNumero, "x-77"));
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(Movimientos(), "3:" + std::to_string(Dia(2024, 6, 25)) + "-" + std::to_string(Dia(2024, 6, 30)));
    EXPECT_EQ(Num("SELECT Parcial as N FROM Licencias"), 1);

    // A second leave of Juan over the month's days is refused; one that
    // fails to be stored leaves both tables as they were.
    FrmLicencias o(nullptr, 0, 6, 2024);
    auto* og = Ctl<FEd3Grid>(o, "Grid");
    ASSERT_TRUE(Elige(og, 2, L::kColEmpleado, juan));
    ASSERT_TRUE(Escribe(og, 2, L::kColDiaInicio, "1"));
    ASSERT_TRUE(Escribe(og, 2, L::kColDias, "25"));
    Pulsa(o, "bt_Ok");
    EXPECT_EQ(Sink().Last(), "Fila 2: La cantidad total de días de Pérez Soto, Juan, supera el número de días el mes.");
    ASSERT_TRUE(Escribe(og, 2, L::kColDias, "20"));
    Falla("Licencias");
    Pulsa(o, "bt_Ok");
    EXPECT_NE(o.result(), QDialog::Accepted);
    EXPECT_EQ(Cuenta("Licencias", "1=1"), 1);
    EXPECT_EQ(Cuenta("MovPersonal", "1=1"), 1);
    Exec("DROP TRIGGER falla_Licencias");

    // Deleting the stored leave deletes its movement.
    og->Select(1, 0, 1, 0);
    Sink().answers = {vbYes};
    Pulsa(o, "bt_Del");
    EXPECT_EQ(Sink().shown.back().text, "¿Está seguro de eliminar las licencias seleccionada?\r\n1 filas.");
    og->Select(2, 0, 2, 0);
    Sink().answers = {vbYes};
    Pulsa(o, "bt_Del");
    Pulsa(o, "bt_Ok");
    ASSERT_EQ(o.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(Cuenta("Licencias", "1=1") + Cuenta("MovPersonal", "1=1"), 0);
}

TEST_F(FrmLicenciasDiasTest, DiasNoTrabajadosYSusMovimientos) {
    Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(Dia(2024, 5, 6)) + ")");
    Resumen(juan, kMes);
    FrmDiasLibres f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Días no trabajados"));
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    // Four days from Friday 3 May, the Monday a holiday: one working day.
    ASSERT_TRUE(Elige(g, 1, DLicenciasDias::kColEmpleado, juan));
    ASSERT_TRUE(Escribe(g, 1, DLicenciasDias::kColDiaInicio, "3"));
    ASSERT_TRUE(Escribe(g, 1, DLicenciasDias::kColDias, "4"));
    EXPECT_EQ(g->TextMatrix(1, DLicenciasDias::kColHabiles), "1");
    ASSERT_TRUE(Escribe(g, 1, DLicenciasDias::kColDias, "32"));
    EXPECT_EQ(g->TextMatrix(1, DLicenciasDias::kColDias), "4");
    ASSERT_TRUE(Elige(g, 1, DLicenciasDias::kColTipo, 1));
    ASSERT_TRUE(Escribe(g, 1, DLicenciasDias::kColAnoVac, "2024"));
    // A permit without pay of 0 days and 2 hours, and one of 2 days.
    ASSERT_TRUE(Elige(g, 2, DLicenciasDias::kColEmpleado, ana));
    ASSERT_TRUE(Escribe(g, 2, DLicenciasDias::kColDiaInicio, "13"));
    ASSERT_TRUE(Escribe(g, 2, DLicenciasDias::kColDias, "0"));
    // The working days shown (0) typed again are no edit; cleared, they are
    // counted from the days and kept.
    Sink().Clear();
    ASSERT_TRUE(Escribe(g, 2, DLicenciasDias::kColHabiles, "0"));
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    ASSERT_TRUE(Escribe(g, 2, DLicenciasDias::kColHabiles, ""));
    EXPECT_EQ(Sink().Last(), "Los días hábiles sólo se usan en el cálculo de vacaciones.");
    EXPECT_EQ(g->TextMatrix(2, DLicenciasDias::kColHabiles), "0");
    ASSERT_TRUE(Escribe(g, 2, DLicenciasDias::kColHoras, "2"));
    ASSERT_TRUE(Elige(g, 2, DLicenciasDias::kColTipo, 4));
    ASSERT_TRUE(Elige(g, 3, DLicenciasDias::kColEmpleado, ana));
    ASSERT_TRUE(Escribe(g, 3, DLicenciasDias::kColDiaInicio, "20"));
    ASSERT_TRUE(Escribe(g, 3, DLicenciasDias::kColDias, "2"));
    ASSERT_TRUE(Elige(g, 3, DLicenciasDias::kColTipo, 4));
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(Movimientos(), "4:" + std::to_string(Dia(2024, 5, 20)) + "-" + std::to_string(Dia(2024, 5, 21)));
    // A vacation makes the month's payslip stale too.
    EXPECT_FALSE(HayResumen(juan, kMes));

    // Kind 4 to 5 removes the movement.
    FrmDiasLibres o;
    auto* og = Ctl<FEd3Grid>(o, "Grid");
    ASSERT_EQ(og->TextMatrix(3, DLicenciasDias::kColDiaInicio), "20");
    ASSERT_TRUE(Elige(og, 3, DLicenciasDias::kColTipo, 5));
    Pulsa(o, "bt_Ok");
    ASSERT_EQ(o.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(Cuenta("MovPersonal", "1=1"), 0);
}

// A closed month shows its rows; they cannot be edited nor marked deleted.
TEST_F(FrmLicenciasDiasTest, MesCerradoNoBorra) {
    Exec("INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, nHabiles, nHoras, Tipo, Ano, "
         "IdMovPersonal) VALUES (" +
         Emp() + ", " + std::to_string(juan) + ", " + std::to_string(kMes) + ", 6, 5, 5, 0, 1, 2024, 0)");
    MesEmpresa(kMes, "", false, true);
    Payroll().usuario.Privilegios = PrivIngRemu | PrivVerRemu;
    FrmDiasLibres f;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Del")->isEnabled());
    EXPECT_FALSE(AbreCelda(g, 1, DLicenciasDias::kColDias));
    g->Select(1, 0, 1, 0);
    Pulsa(f, "bt_Del");
    EXPECT_EQ(Sink().Last(),
              "No puede eliminar días no trabajados, porque ya han sido utilizados para la emisión de sueldos o el "
              "período aún no ha sido creado.");
    EXPECT_EQ(g->TextMatrix(1, DLicenciasDias::kColEstado), "");
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Cuenta("DiasLibres", "1=1"), 1);
}

// The vacation certificate of a row saved first: the joined period and the
// balances; a failed save issues nothing.
TEST_F(FrmLicenciasDiasTest, CertificadoDeVacaciones) {
    std::map<std::string, std::string> campos;
    int32_t llamadas = 0;
    SetAbreVentana("FrmPrtDoc.FEdit", [&](QWidget*, const ArgsVentana& a) {
        ++llamadas;
        EXPECT_EQ(a.modo, 3);
        for (const CampoDoc& c : CamposDoc.Filas)
            if (!c.Valor.empty()) campos[c.Tag] = c.Valor;
        return 0;
    });
    Exec("INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, nHabiles, nHoras, Tipo, Ano, "
         "IdMovPersonal) VALUES (" +
         Emp() + ", " + std::to_string(juan) + ", " + std::to_string(kJunio) + ", 1, 5, 5, 0, 1, 2024, 0)");
    FrmDiasLibres f;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_TRUE(Elige(g, 1, DLicenciasDias::kColEmpleado, ana));
    ASSERT_TRUE(Escribe(g, 1, DLicenciasDias::kColDiaInicio, "2"));
    ASSERT_TRUE(Escribe(g, 1, DLicenciasDias::kColDias, "3"));
    ASSERT_TRUE(Elige(g, 1, DLicenciasDias::kColTipo, 5));
    g->SetRow(1);
    Pulsa(f, "bt_CertVacaciones");
    EXPECT_EQ(Sink().Last(), "Para emitir el certificado de vacaciones debe seleccionar un registro de este tipo.");
    ASSERT_TRUE(Elige(g, 2, DLicenciasDias::kColEmpleado, juan));
    ASSERT_TRUE(Escribe(g, 2, DLicenciasDias::kColDiaInicio, "20"));
    ASSERT_TRUE(Escribe(g, 2, DLicenciasDias::kColDias, "12"));
    ASSERT_TRUE(Elige(g, 2, DLicenciasDias::kColTipo, 1));
    ASSERT_TRUE(Escribe(g, 2, DLicenciasDias::kColAnoVac, "2024"));
    g->SetRow(2);
    Falla("DiasLibres");
    // The balance to the day after (1 June), then the save.
    Sink().answers = {vbYes, vbYes};
    Pulsa(f, "bt_CertVacaciones");
    EXPECT_EQ(llamadas, 0);
    EXPECT_NE(Sink().Last().find("No se pudo grabar los días no trabajados"), std::string::npos) << Sink().Last();
    Exec("DROP TRIGGER falla_DiasLibres");
    g->SetRow(2);
    Sink().answers = {vbNo, vbYes};
    Pulsa(f, "bt_CertVacaciones");
    ASSERT_EQ(llamadas, 1) << Sink().Last();
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_TRUE(Ctl<QComboBox>(f, "cb_Mes")->isEnabled());
    EXPECT_EQ(campos["<periodovacaciones>"], "20 may 2024 al 05 jun 2024");
    EXPECT_EQ(campos["<ndiasvacaciones>"], "17");
    EXPECT_EQ(campos["<anovacaciones>"], "2024");
    EXPECT_EQ(Cuenta("DiasLibres", "AnoMes=" + std::to_string(kMes)), 2);
    // The rows read again: the saved period keeps its key.
    EXPECT_FALSE(g->TextMatrix(g->Row(), DLicenciasDias::kColId).empty());
    EXPECT_EQ(g->TextMatrix(g->Row(), DLicenciasDias::kColDiaInicio), "20");
    // "No" counted the balance to the working month's last day, and the
    // certificate tells it at that day; "Sí" to the day after the joined
    // period, and tells it at the vacation's last day.
    EXPECT_EQ(campos["<fechasaldo>"], "31 may 2024");
    campos.clear();
    Sink().answers = {vbYes};
    Pulsa(f, "bt_CertVacaciones");
    ASSERT_EQ(llamadas, 2) << Sink().Last();
    EXPECT_EQ(campos["<fechasaldo>"], "05 jun 2024");
}

// "Sí" on a period joined with its continuation counts the balance to the
// day after the joined period: the day the question names, whose eve the
// certificate tells the balance at.  Ana, hired 13 Oct 2023, takes Thursday
// 30 and Friday 31 May 2024 and goes on from Saturday 1 to Monday 3 June:
// 3 working days.  To 4 June: 7 months to 12 May and the 22 days from 13
// May to 3 June, 1,25 x (7 + 22/30) = 9,6667 -> 9,67, less 3: 6,67.
TEST_F(FrmLicenciasDiasTest, SiEnUnPeriodoUnidoAlMesSiguienteCuentaHastaSuFin) {
    std::map<std::string, std::string> campos;
    SetAbreVentana("FrmPrtDoc.FEdit", [&](QWidget*, const ArgsVentana&) {
        for (const CampoDoc& c : CamposDoc.Filas)
            if (!c.Valor.empty()) campos[c.Tag] = c.Valor;
        return 0;
    });
    Exec("DELETE FROM Festivos WHERE Fecha BETWEEN " + std::to_string(Dia(2024, 5, 1)) + " AND " +
         std::to_string(Dia(2024, 6, 30)));
    Exec("UPDATE Empleados SET FIngreso=" + std::to_string(Dia(2023, 10, 13)) + " WHERE idEmpl=" + std::to_string(ana));
    Exec("INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, nHabiles, nHoras, Tipo, Ano, "
         "IdMovPersonal) VALUES (" +
         Emp() + ", " + std::to_string(ana) + ", " + std::to_string(kJunio) + ", 1, 3, 1, 0, 1, 2024, 0)");
    FrmDiasLibres f;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_TRUE(Elige(g, 1, DLicenciasDias::kColEmpleado, ana));
    ASSERT_TRUE(Escribe(g, 1, DLicenciasDias::kColDiaInicio, "30"));
    ASSERT_TRUE(Escribe(g, 1, DLicenciasDias::kColDias, "2"));
    ASSERT_TRUE(Elige(g, 1, DLicenciasDias::kColTipo, 1));
    ASSERT_TRUE(Escribe(g, 1, DLicenciasDias::kColAnoVac, "2024"));
    g->SetRow(1);
    Sink().Clear();
    Sink().answers = {vbYes, vbYes};
    Pulsa(f, "bt_CertVacaciones");
    ASSERT_FALSE(Sink().shown.empty());
    EXPECT_NE(Sink().shown.front().text.find("hasta el día 4 Jun 2024 ?"), std::string::npos)
        << Sink().shown.front().text;
    EXPECT_EQ(campos["<periodovacaciones>"], "30 may 2024 al 03 jun 2024");
    EXPECT_EQ(campos["<ndiashabiles>"], "3");
    EXPECT_EQ(campos["<saldodiasvacaciones>"], "6,67");
    EXPECT_EQ(campos["<fechasaldo>"], "03 jun 2024");
}

TEST_F(FrmLicenciasDiasTest, CargasRetroactivasUnaPorEmpleado) {
    MesEmpresa(kMes, "", true);
    Ficha(juan, kMes, 500000, ", TramoAsigFam", ", 2");
    Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto) VALUES (" + std::to_string(kMes) +
         ", 2, 13000)");
    FrmCargasRetroactivas f;
    EXPECT_EQ(Sink().shown.front().text.rfind("ATENCIÓN\r\n\r\nEsta información no está incluida", 0), 0u)
        << Sink().shown.front().text;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_TRUE(Elige(g, 1, CLicenciasDias::kColEmpleado, juan));
    ASSERT_TRUE(Escribe(g, 1, CLicenciasDias::kColDescrip, "Marzo y abril"));
    ASSERT_TRUE(Escribe(g, 1, CLicenciasDias::kColCargas, "3"));
    EXPECT_EQ(g->TextMatrix(1, CLicenciasDias::kColMonto), "39.000");
    ASSERT_TRUE(Elige(g, 2, CLicenciasDias::kColEmpleado, juan));
    EXPECT_EQ(Sink().Last(), "Ya existe este empleado en la lista");
    EXPECT_EQ(g->TextMatrix(2, CLicenciasDias::kColEmpleado), "");
    ASSERT_TRUE(Elige(g, 2, CLicenciasDias::kColEmpleado, ana));
    ASSERT_TRUE(Escribe(g, 2, CLicenciasDias::kColDescrip, "Abril"));
    ASSERT_TRUE(Escribe(g, 2, CLicenciasDias::kColCargas, "1"));
    EXPECT_EQ(Sink().Last(),
              "Falta definir el tramo de asignación familiar para este empleado en la ventana de sueldos.");
    EXPECT_EQ(g->TextMatrix(2, CLicenciasDias::kColMonto), "0");
    ASSERT_TRUE(Escribe(g, 2, CLicenciasDias::kColMonto, "12500"));
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(Txt("SELECT group_concat(Descrip || ':' || NumCargas || ':' || Monto, ' | ') as T FROM (SELECT * FROM "
                  "CargasRetroactivas ORDER BY Monto)"),
              "Abril:1:12500 | Marzo y abril:3:39000");
}

}  // namespace
}  // namespace qsr::test
