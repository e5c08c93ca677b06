// The seniority the employee card shows beside the contract dates: a
// contract with an end date has served its last day too, so a year to the
// eve of its anniversary reads as a whole year; one without an end runs to
// today (15 May 2024), today not counted.  Figures worked by hand: whole
// months from the start day, plus the days left over / 30, over 12.
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

#include "employees/EmpleadosFixture.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/employees/FrmEmpleado.h"

namespace qsr::test {
namespace {

class FrmEmpleadoAntiguedadTest : public EmpleadosTest {
protected:
    static std::string Antiguedad(const FrmEmpleado& f) { return Utf8(Ctl<QLabel>(f, "la_Antig")->text()); }
};

TEST_F(FrmEmpleadoAntiguedadTest, CuentaElUltimoDiaDelContrato) {
    struct Caso {
        const char* que;
        int32_t ingreso, termino;
        const char* antiguedad;
    };
    const Caso casos[] = {
        // 1 July 2023 to 30 June 2024, both worked: 12 months.
        {"un año justo", Dia(2023, 7, 1), Dia(2024, 6, 30), "1,000"},
        // 15 March 2022 to 14 March 2024: 24 months.
        {"dos años justos", Dia(2022, 3, 15), Dia(2024, 3, 14), "2,000"},
        // 10 January to 20 April 2024: 3 months and 11 days,
        // (3 + 11/30) / 12 = 0.2806.
        {"meses y días", Dia(2024, 1, 10), Dia(2024, 4, 20), "0,281"},
        // No end: to 15 May 2024 not counted, 10 months and 14 days from
        // 1 July 2023, (10 + 14/30) / 12 = 0.8722.
        {"sin término", Dia(2023, 7, 1), 0, "0,872"},
        // Counted by the calendar as the termination counts the years served
        // (Civil Code art. 48: a month that lacks the hire day's number ends
        // on its last day) and shown as it shows them: the days of the month
        // in progress as thirtieths, at most 29 of them, so a year short by a
        // day never reads 1.
        // April lacks the 31st: the 30th month ends on 30 April, 30/12.
        {"31 oct 2021 a 30 abr 2024", Dia(2021, 10, 31), Dia(2024, 4, 30), "2,500"},
        // September lacks the 31st: 18 months, 1,5.
        {"31 mar 2023 a 30 sep 2024", Dia(2023, 3, 31), Dia(2024, 9, 30), "1,500"},
        // The first month ends on 29 February: 1/12 = 0,0833.
        {"31 ene a 29 feb 2024", Dia(2024, 1, 31), Dia(2024, 2, 29), "0,083"},
        // 11 months to 30 June and 1 to 30 July, 30 days of a month of 31:
        // 29 of them count, (11 + 29/30) / 12 = 0,9972.
        {"once meses y treinta días", Dia(2022, 8, 1), Dia(2023, 7, 30), "0,997"},
        // No end, today 15 May 2024 not counted: 6 months to 30 April and
        // 14 days of May, (6 + 14/30) / 12 = 0,5389.
        {"31 oct 2023 sin término", Dia(2023, 10, 31), 0, "0,539"},
    };
    const int32_t id = Graba(Juan());
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        Exec("UPDATE Empleados SET FIngreso=" + std::to_string(k.ingreso) + ", FTermino=" + std::to_string(k.termino) +
             " WHERE idEmpl=" + std::to_string(id));
        FrmEmpleado f(nullptr, FrmEmpleado::kEditar, id);
        EXPECT_EQ(Antiguedad(f), k.antiguedad);
    }

    // The clerk gives the end date: the label follows as the box is left.
    Exec("UPDATE Empleados SET FIngreso=" + std::to_string(Dia(2023, 7, 1)) + ", FTermino=0 WHERE idEmpl=" +
         std::to_string(id));
    FrmEmpleado f(nullptr, FrmEmpleado::kEditar, id);
    EXPECT_EQ(Antiguedad(f), "0,872");
    QLineEdit* termino = Ctl<QLineEdit>(f, "tx_FTermino");
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(termino, &entra);
    termino->setText(QStringLiteral("30/06/2024"));
    QFocusEvent sale(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(termino, &sale);
    EXPECT_EQ(TxDateVal(termino, false), Dia(2024, 6, 30));
    EXPECT_EQ(Antiguedad(f), "1,000");
}

}  // namespace
}  // namespace qsr::test
