// The calculation's modes, its stops and marks, the questions it asks and the
// re-liquidations it runs; on the March 2024 fixture.
#include <gtest/gtest.h>

#include "CalcFixture.h"

using namespace qsr;
using namespace qsr::test;

namespace {

class CalcLiq : public MesMarzo2024 {
protected:
    // An employee of 700.000 with an Isapre plan of 4,5 UF, an advance, a
    // loan instalment and a bonus line of 100.000.
    int32_t EmpleadoConDescuentos() {
        Empleado e;
        e.idIsapre = kBanmedica;
        const int32_t id = NuevoEmpleado(e);
        const std::string s = std::to_string(id);
        Sueldo(id, 700000, 0);
        Salud(id, kBanmedica, 4.5);
        Exec("INSERT INTO Anticipos (idEmpresa, AnoMes, idEmpl, Monto) VALUES (1, 202403, " + s + ", 50000)");
        Exec("INSERT INTO Prestamos (idEmpresa, AnoMes, idEmpl, Monto, TipoValor, NCuotas, CuotaActual, Valor) VALUES "
             "(1, 202403, " + s + ", 30000, 2, 5, 1, 0)");
        Exec("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, Monto, Imponible, TipoValor, SemCorrida, Gratif, "
             "HExtra, Proporc) VALUES (1, 202403, " + s + ", 'Bono', 100000, 1, 2, 0, 0, 0, 0)");
        return id;
    }
};

// Legal amounts only: 700.000 + bonus 100.000 = 800.000; health at the
// legal 7 % = 56.000 (the plan of 166.921 is not charged); no advance, no
// loan, and the loan row is not written.
TEST_F(CalcLiq, LegalOnlyLeavesOutDeductionsAndAdditionalHealth) {
    const int32_t id = EmpleadoConDescuentos();
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok, 0, true);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.TotTribut, 800000);
    EXPECT_EQ(l.Isapre, 56000);
    EXPECT_EQ(l.AdicIsapre, 0);
    EXPECT_EQ(l.Anticipo, 0);
    EXPECT_EQ(l.Prestamo, 0);
    EXPECT_EQ(Num("SELECT Valor as N FROM Prestamos"), 0);
    // The ordinary calculation charges them all.
    const RegLiquidacion n = Calcula(id, &ok);
    EXPECT_EQ(n.Isapre, 166921);
    EXPECT_EQ(n.Anticipo, 50000);
    EXPECT_EQ(n.Prestamo, 30000);
    EXPECT_EQ(Num("SELECT Valor as N FROM Prestamos"), 30000);
}

TEST_F(CalcLiq, WithoutBonusesOnlyTheSalaryRowBonusCounts) {
    const int32_t id = EmpleadoConDescuentos();
    Exec("UPDATE Sueldos SET Bono=15000");
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok, 0, false, false, true);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.Bono, 15000);
    EXPECT_EQ(l.ValSemCorr, 0);
    EXPECT_EQ(l.TotTribut, 715000);
}

TEST_F(CalcLiq, NoWorkerUnemploymentInsuranceWhenAsked) {
    const int32_t id = NuevoEmpleado({});
    Sueldo(id, 1000000, 0);
    Salud(id, kFonasa, 0);
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok, 0, false, true);
    ASSERT_TRUE(ok);
    EXPECT_EQ(l.SegCes, 0);
    EXPECT_EQ(l.SegCesEmpl, 24000);  // the employer's 2,4 % as usual
}

TEST_F(CalcLiq, NoSalaryRowStopsWithItsMessage) {
    const int32_t id = NuevoEmpleado({});
    Salud(id, kFonasa, 0);
    bool ok = true;
    const RegLiquidacion l = Calcula(id, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Mostrado("No se puede calcular liquidación de Mar 2024 para Sr. Perez Soto Juan"));
    EXPECT_EQ(l.Liquido, 0);
    EXPECT_EQ(l.TopeImpPs, 3126984);  // the set-up values stay
}

// A month without the health contribution row still gives a whole payslip,
// marked as not to be stored.
TEST_F(CalcLiq, MissingHealthRowMarksTheRunAndCompletesThePayslip) {
    const int32_t id = NuevoEmpleado({});
    Sueldo(id, 1000000, 0);
    bool ok = true;
    const RegLiquidacion l = Calcula(id, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Mostrado("Falta ingresar la cotización de la ISAPRE/Fonasa"));
    EXPECT_EQ(l.Isapre, 70000);
    EXPECT_GT(l.Liquido, 0);
}

// An Isapre member needs the month's health row for the value of his plan;
// a member of the public fund is only told of the missing contribution row.
TEST_F(CalcLiq, IsapreMemberWithoutTheMonthsHealthRowIsToldThePlanIsMissing) {
    const struct {
        int32_t idIsapre;
        bool filaSalud;
        bool aviso;
    } casos[] = {{kBanmedica, false, true}, {kBanmedica, true, false}, {kFonasa, false, false}};
    for (const auto& c : casos) {
        Sink().Clear();
        Empleado e;
        e.idIsapre = c.idIsapre;
        const int32_t id = NuevoEmpleado(e);
        Sueldo(id, 1000000, 0);
        if (c.filaSalud) Salud(id, c.idIsapre, 4.5);
        bool ok = true;
        Calcula(id, &ok);
        EXPECT_EQ(Mostrado("Falta el valor del plan de salud para Sr. Perez Soto Juan\r\nen el período Mar 2024"),
                  c.aviso)
            << c.idIsapre << " " << c.filaSalud;
        EXPECT_EQ(ok, c.filaSalud) << c.idIsapre << " " << c.filaSalud;
    }
}

// A re-liquidation month: the marked warnings end with "(reliquidación)",
// and a negative sub-total is neither asked about nor carried over.
TEST_F(CalcLiq, ReliquidationMonthMarksWarningsAndNeverCarriesOver) {
    const int32_t id = NuevoEmpleado({});
    Sueldo(id, 300000, 0);
    Exec("INSERT INTO Anticipos (idEmpresa, AnoMes, idEmpl, Monto) VALUES (1, 202403, " + std::to_string(id) +
         ", 900000)");
    bool ok = true;
    const RegLiquidacion l = Calcula(id, &ok, 7);
    EXPECT_FALSE(ok);  // the health row is missing
    EXPECT_LT(l.SubLiquido, 0);
    EXPECT_TRUE(Mostrado("Debe hacerlo en Empleados >> Imposiciones de Salud.\r\n(reliquidación)"));
    EXPECT_FALSE(Mostrado("Sub Total Líquido"));
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Bonos"), 0);
}

// Accepted, the shortfall of 400.000 less contributions becomes a non-taxable
// bonus of the month and a loan of the next; the month's net pay is 0.  A
// legal-only calculation afterwards keeps the carry-over.
//   500.000: AFP 10,58 % 52.900, Fonasa 35.000, AFC 0,6 % 3.000, advance
//   900.000: sub-total 500.000 - 990.900 = -490.900
TEST_F(CalcLiq, NegativeNetAcceptedIsCarriedOver) {
    const int32_t id = NuevoEmpleado({});
    Sueldo(id, 500000, 0);
    Salud(id, kFonasa, 0);
    Exec("INSERT INTO Anticipos (idEmpresa, AnoMes, idEmpl, Monto) VALUES (1, 202403, " + std::to_string(id) +
         ", 900000)");
    Sink().answers.push_back(vbYes);
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Sink().shown.size(), 1u) << Sink().Last();
    EXPECT_EQ(l.SubLiquido, 0);
    EXPECT_EQ(l.Liquido, 0);
    EXPECT_EQ(l.TotalHaberes, 500000 + 490900);
    EXPECT_EQ(Num("SELECT Monto as N FROM Bonos WHERE Descrip='(Bono por saldo negativo.)' And AnoMes=202403"),
              490900);
    EXPECT_EQ(Num("SELECT Monto as N FROM Prestamos WHERE AnoMes=202404"), 490900);

    Sink().Clear();
    Calcula(id, &ok, 0, true);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Bonos WHERE Descrip='(Bono por saldo negativo.)'"), 1);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Prestamos WHERE AnoMes=202404"), 1);
    EXPECT_FALSE(Mostrado("Sub Total Líquido"));
}

// Payment after the contract's end is asked; No stops, Yes computes a month
// outside the contract (no salary, allowances or family allowance).
TEST_F(CalcLiq, PaymentAfterTheContractEndIsAsked) {
    Empleado e;
    e.fTermino = Dia(2024, 2, 29);
    const int32_t id = NuevoEmpleado(e);
    Sueldo(id, 800000, 0, ", Colac", ", 20000");
    Salud(id, kFonasa, 0);
    Exec("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, Monto, Imponible, TipoValor, SemCorrida, Gratif, "
         "HExtra, Proporc) VALUES (1, 202403, " + std::to_string(id) + ", 'Bono término', 100000, 1, 2, 0, 0, 0, 0)");
    bool ok = true;
    Calcula(id, &ok);  // the default answer is No
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Mostrado("tiene fecha de término en 29 Feb 2024"));

    Sink().Clear();
    Sink().answers.push_back(vbYes);
    const RegLiquidacion l = Calcula(id, &ok);
    EXPECT_FALSE(l.Vigente);
    EXPECT_EQ(l.SueldoBase, 0);
    EXPECT_EQ(l.Colac, 0);
    EXPECT_EQ(l.Bono, 100000);
    EXPECT_EQ(l.TotTribut, 100000);
}

// Family-allowance bracket 2 runs from 515.880 to 753.496; the taxable
// total is checked against it with a margin of 2.000 pesos each side.
// Outside the margin the clerk is asked whether to go on being told; the
// allowance (one dependant in bracket 2: 12.475) stays as entered, and "No"
// silences the question for the rest of the session.
TEST_F(CalcLiq, FamilyAllowanceBracketWarningHasItsMarginAndItsAnswer) {
    const std::string pregunta =
        "El total de haberes de 'Sr. Perez Soto Juan' está fuera del rango de Asignación Familiar seleccionado, por "
        "favor verifique que sea el correcto.\r\nSi el dato está correcto, no considere este mensaje.\r\n\r\n"
        "¿Desea seguir recibiendo mensajes sobre este rango en esta sesión?";
    Empleado e;
    e.nombre = "PEREZ SOTO JUAN";
    auto calcula = [&](int32_t sueldo) {
        const int32_t id = NuevoEmpleado(e);
        Sueldo(id, sueldo, 0, ", NCargasFam, TramoAsigFam", ", 1, 2");
        Salud(id, kFonasa, 0);
        bool ok = false;
        const RegLiquidacion l = Calcula(id, &ok);
        EXPECT_TRUE(ok) << sueldo;
        EXPECT_EQ(l.TotTribut, sueldo);
        EXPECT_EQ(l.AsigFamiliar, 12475) << sueldo;
    };
    const struct {
        int32_t sueldo;
        bool pregunta;
    } casos[] = {
        {755496, false},  // 753.496 + 2.000
        {755497, true},   // 753.496 + 2.001
        {513880, false},  // 515.880 - 2.000
        {513879, true},   // 515.880 - 2.001
    };
    for (const auto& c : casos) {
        Sink().Clear();
        Sink().answers.push_back(vbYes);
        calcula(c.sueldo);
        if (c.pregunta) {
            ASSERT_EQ(Sink().shown.size(), 1u) << c.sueldo;
            EXPECT_EQ(Sink().shown[0].text, pregunta);
            EXPECT_EQ(Sink().shown[0].style, vbInformation + vbYesNo);
        } else {
            EXPECT_TRUE(Sink().shown.empty()) << c.sueldo << ": " << Sink().Last();
        }
        EXPECT_TRUE(ctx.opciones.MsgAsigFam) << c.sueldo;
    }

    Sink().Clear();
    Sink().answers.push_back(vbNo);
    calcula(755497);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_FALSE(ctx.opciones.MsgAsigFam);
    Sink().Clear();
    calcula(800000);
    calcula(513879);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
}

TEST_F(CalcLiq, HireDateAfterTheMonthStops) {
    Empleado e;
    e.fIngreso = Dia(2024, 4, 1);
    const int32_t id = NuevoEmpleado(e);
    Sueldo(id, 800000, 0);
    Salud(id, kFonasa, 0);
    bool ok = true;
    Calcula(id, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Mostrado("es posterior al mes a calcular."));
}

// An amount beyond the 32-bit range stops the calculation with one error box.
TEST_F(CalcLiq, OverflowIsShownOnceAndStops) {
    const int32_t id = NuevoEmpleado({});
    Sueldo(id, 3000000000.0, 0);
    Salud(id, kFonasa, 0);
    bool ok = true;
    Calcula(id, &ok);
    EXPECT_FALSE(ok);
    int errores = 0;
    for (const auto& s : Sink().shown)
        if (s.text.rfind("Error 6", 0) == 0) ++errores;
    EXPECT_EQ(errores, 1) << Sink().Last();
}

// Re-liquidations paid in the month are recomputed through the
// re-liquidation module, and their amounts and differences enter the month.
TEST_F(CalcLiq, ReliquidationsPaidInTheMonthAreRunAndAdded) {
    const int32_t id = NuevoEmpleado({});
    Sueldo(id, 1000000, 0);
    Salud(id, kFonasa, 0);
    // Already calculated (its fixed amount and Caja difference are stored),
    // so the re-liquidation module keeps its figures.
    Exec("INSERT INTO Reliquidacion (IdEmpresa, IdEmpl, AnoMes, AnoMesInicio, AnoMesTermino, Monto, DifImpuesto, "
         "DifAFP, DifIsapre, FijoMes, DifCCAF) VALUES (1, " + std::to_string(id) +
         ", 202403, 202401, 202402, 30000, 1000, 2000, 700, 15000, 0)");
    bool ok = false;
    const RegLiquidacion l = Calcula(id, &ok);
    ASSERT_TRUE(ok) << Sink().Last();
    EXPECT_EQ(l.nReliq, 1);
    EXPECT_EQ(l.RelMonto, 30000);
    EXPECT_EQ(l.TotNoTribut, 30000);
    // 1.000.000: AFP 105.800, Fonasa 70.000, AFC 6.000; tax base 818.200 is
    // exempt; plus the differences 1.000 + 2.000 + 700.
    EXPECT_EQ(l.TotDescuentos, 105800 + 70000 + 6000 + 3700);
    EXPECT_NE(l.Notas.find("Hay 1 reliquidaciones que afectan este cálculo."), std::string::npos);

    // A re-liquidation that cannot be computed stops the month.
    Exec("UPDATE Reliquidacion SET Monto=0, FijoMes=0, DifCCAF=NULL");
    Sink().Clear();
    Calcula(id, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Sink().shown.empty());
}

}  // namespace
