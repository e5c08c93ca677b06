// The employee loader and the month context loaders: month values, month
// snapshot, daily attendance, Sunday hours, the old-regime fund and the day a
// contract became indefinite.
#include <gtest/gtest.h>

#include "BaseDatosLiq.h"
#include "payroll/CargaMes.h"
#include "payroll/Empleado.h"

using namespace qsr;
using qsr::test::BaseDatosLiq;
using qsr::test::Sink;

namespace {

// Fixture over the payroll test database; both helpers work for employee 5, whose rows every test
// inserts with idEmpresa 1 to match the context's company.
class CargaMesTest : public BaseDatosLiq {
protected:
    // Inserts one UF row keyed by AnoMes in yyyymm form (202401 is January 2024); std::to_string
    // writes six decimals, so 36789.36 goes in as 36789.360000.
    void Uf(int32_t mes, double uf, double utm, double imm, double imm18) {
        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (" + std::to_string(mes) + "," +
             std::to_string(uf) + "," + std::to_string(utm) + "," + std::to_string(imm) + "," + std::to_string(imm18) + ")");
    }
    // Builds a record for employee 5 in the given month; the name is set because some loader
    // messages quote it, as the attendance warning does.
    RegLiquidacion Liq(int32_t mes, int32_t edad = 40) {
        RegLiquidacion r;
        r.idEmpl = 5;
        r.AnoMes = mes;
        r.Edad = edad;
        r.Nombre = "Sra. Ana Soto";
        return r;
    }
};

}  // namespace

TEST_F(CargaMesTest, MonthValuesAndTheMinimumIncomeByAge) {
    Uf(202401, 36789.36, 64666, 460000, 343149);
    struct Caso {
        int32_t edad;
        double imm;
    } casos[] = {{17, 343149}, {18, 460000}, {40, 460000}, {65, 460000}, {66, 343149}, {0, 460000}};
    for (const auto& c : casos) {
        RegLiquidacion r = Liq(202401, c.edad);
        ASSERT_TRUE(LeeValMes(ctx, r)) << c.edad;
        EXPECT_DOUBLE_EQ(r.IMM, c.imm) << c.edad;
        EXPECT_DOUBLE_EQ(r.IMMGeneral, 460000) << c.edad;
        EXPECT_DOUBLE_EQ(r.ValorUF, 36789.36);
        // Without regime 1 the previous UF is the month's own UF.
        EXPECT_DOUBLE_EQ(r.ValorUFAnt, 36789.36);
        EXPECT_DOUBLE_EQ(r.ValorUTM, 64666);
    }
    // A successful read shows no message.
    EXPECT_TRUE(Sink().shown.empty());
}

TEST_F(CargaMesTest, MissingOrUnenteredMonthValuesRefuse) {
    RegLiquidacion r = Liq(202402);
    // With no UF row at all the refusal quotes the last day of the month, here Feb 2024.
    EXPECT_FALSE(LeeValMes(ctx, r));
    EXPECT_EQ(Sink().Last(), "¡ADVERTENCIA!\r\nNo se puede calcular liquidación, porque falta valor de la UF del "
                             "último día del mes de Feb 2024");
    Uf(202402, 100, 65000, 460000, 343149);
    // The test shows a UF of 100 refused as not entered, while 100.01 below passes on to the UTM
    // check.
    EXPECT_FALSE(LeeValMes(ctx, r));
    EXPECT_EQ(Sink().Last(), "Falta el valor de la UF para Feb 2024.");
    Exec("UPDATE UF SET ValorUF=100.01, ValorUTM=0 WHERE AnoMes=202402");
    EXPECT_FALSE(LeeValMes(ctx, r));
    EXPECT_EQ(Sink().Last(), "Falta el valor de la UTM para Feb 2024.");
    Exec("UPDATE UF SET ValorUTM=65000, IMM=0 WHERE AnoMes=202402");
    // Cleared so that Last can only be the IMM warning from this call.
    Sink().Clear();
    EXPECT_TRUE(LeeValMes(ctx, r));  // a missing minimum income only warns
    EXPECT_EQ(Sink().Last(), "Falta el valor del IMM para Feb 2024.");
}

TEST_F(CargaMesTest, RegimeOneTakesThePreviousMonthsUf) {
    Uf(202401, 36789.36, 64666, 460000, 343149);
    RegLiquidacion r = Liq(202401);
    r.Regimen = 1;
    // AnoMesAnt is already set when the read fails for lack of the previous month's row; 202401
    // steps back across the year to 202312.
    EXPECT_FALSE(LeeValMes(ctx, r));
    EXPECT_EQ(r.AnoMesAnt, 202312);
    EXPECT_NE(Sink().Last().find("del mes de Dic 2023"), std::string::npos);
    Uf(202312, 36757.45, 64216, 460000, 343149);
    ASSERT_TRUE(LeeValMes(ctx, r));
    EXPECT_DOUBLE_EQ(r.ValorUFAnt, 36757.45);
    EXPECT_DOUBLE_EQ(r.ValorUF, 36789.36);
}

TEST_F(CargaMesTest, MonthSnapshotReplacesTheEmployeeSettings) {
    RegLiquidacion r = Liq(202403);
    r.idAFP = 3;
    r.SegAccPat = true;
    r.Vigente = true;
    // With no EmplHist row the read returns false and leaves the employee's own settings, such as
    // idAFP 3.
    EXPECT_FALSE(LeeEmplHist(ctx, r));
    EXPECT_FALSE(r.TieneEmplHist);
    EXPECT_EQ(r.idAFP, 3);
    // The row sets idAFP 6, Finiquit -1 and SegAccPat NULL, which the checks below follow through
    // to the record.
    Exec("INSERT INTO EmplHist (idEmpresa, AnoMes, idEmpl, idAFP, Regimen, TipoPlazo, OptSegCes, Finiquit, SegAccPat, "
         "TasaIndemTE, CodSind) VALUES (1, 202403, 5, 6, 0, 2, 1, -1, NULL, 0.0111, 2)");
    ASSERT_TRUE(LeeEmplHist(ctx, r));
    EXPECT_TRUE(r.TieneEmplHist);
    EXPECT_EQ(r.idAFP, 6);
    EXPECT_EQ(r.TipoPlazo, 2);
    EXPECT_EQ(r.OptSegCes, 1);
    // The row's Finiquit of -1 turns the earlier Vigente true into false.
    EXPECT_FALSE(r.Vigente);
    EXPECT_TRUE(r.SegAccPat);  // an empty column keeps the employee's value
    EXPECT_NEAR(r.TasaIndemTE, 0.0111, 1e-7);
    EXPECT_EQ(r.CodSind, 2);
}

TEST_F(CargaMesTest, DailyAttendance) {
    RegLiquidacion r = Liq(202404);
    EXPECT_FALSE(LeeAsistDiaria(ctx, r));
    EXPECT_EQ(Sink().Last(), "No se ha ingresado la asistencia diaria de Sra. Ana Soto\r\nEsto debe hacerlo en el "
                             "menú Empleados >> Asistencia Sueldos Diarios.");
    Exec("INSERT INTO AsistDiario (idEmpl, AnoMes, idEmpresa, DiasTrab, DiasFest) VALUES (5, 202404, 1, 20, NULL)");
    // A NULL DiasFest still makes the read fail, even with DiasTrab entered.
    EXPECT_FALSE(LeeAsistDiaria(ctx, r));
    Exec("UPDATE AsistDiario SET DiasFest=4");
    ASSERT_TRUE(LeeAsistDiaria(ctx, r));
    EXPECT_FLOAT_EQ(r.DiasTrab, 20);
    EXPECT_EQ(r.DiasFest, 4);
}

TEST_F(CargaMesTest, SundayHoursRoundedByRateGroup) {
    // Hour value 3,333: 50 % surcharge on 3 + 2.5 hours of one group, and 1
    // hour at 30 % of another.  Overtime: 2 hours at 1.5 * 1.5.
    Exec("INSERT INTO HorasDomingo (idEmpresa, idEmpl, AnoMes, Dia, Horas, HrsExtra, PorcAdic, PorcExtra) "
         "VALUES (1, 5, 202404, 7, 3, 2, 0.5, 0.5)");
    Exec("INSERT INTO HorasDomingo (idEmpresa, idEmpl, AnoMes, Dia, Horas, HrsExtra, PorcAdic, PorcExtra) "
         "VALUES (1, 5, 202404, 14, 2.5, 0, 0.5, 0.5)");
    Exec("INSERT INTO HorasDomingo (idEmpresa, idEmpl, AnoMes, Dia, Horas, HrsExtra, PorcAdic, PorcExtra) "
         "VALUES (1, 5, 202404, 21, 1, 0, 0.3, 0.5)");
    RegLiquidacion r = Liq(202404);
    // 3333 is the hour value that both surcharges multiply.
    LeeHorasDomingo(ctx, r, 3333);
    // 0.5 * 3,333 * 5.5 = 9,165.75 -> 9,166; 0.3 * 3,333 * 1 = 999.9 -> 1,000.
    EXPECT_EQ(r.BonoDomingo, 10166);
    // 2 * 1.5 * 1.5 * 3,333 = 14,998.5 -> 14,999.
    EXPECT_EQ(r.BonoDomingoEx, 14999);
    // HorasDom sums Horas 3 + 2.5 + 1 = 6.5 over both rate groups; HrsExtraDom sums HrsExtra to 2.
    EXPECT_FLOAT_EQ(r.HorasDom, 6.5);
    EXPECT_FLOAT_EQ(r.HrsExtraDom, 2);

    RegLiquidacion vacio = Liq(202405);
    // A value left from before must be reset when the month has no rows.
    vacio.BonoDomingo = 7;
    LeeHorasDomingo(ctx, vacio, 3333);
    EXPECT_EQ(vacio.BonoDomingo, 0);
    EXPECT_EQ(vacio.HorasDom, 0);
}

TEST_F(CargaMesTest, EmployeeRow) {
    Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, Nombres, ApPaterno, ApMaterno, FIngreso, "
         "FTermino, Indefinido, idAFP, idIsapre, Regimen, ConSegCes, Pensionado, Nacional, Sexo, TipoTrab, email, "
         "TasaIndemTE, AnosPrevios, MesesPrevios, BaseVacaAnual, SubTrabJoven, Patronal) VALUES (5, 1, '12345678-9', "
         "'Sra.', 'Soto Rojas Ana', 'Ana', 'Soto', 'Rojas', " +
         std::to_string(Dia(2010, 3, 1)) + ", " + std::to_string(Dia(2020, 6, 15)) +
         ", 1, 3, 1, 0, 1, -1, 1, 1, 3, 'ana@correo', 0.0111111, 2, 3, 15, 0, 0)");
    // The record month is June 2020, the month of FTermino; the loaded name replaces "otro".
    RegLiquidacion r = Liq(202006);
    r.Nombre = "otro";
    ASSERT_TRUE(LeeEmpleado(ctx, r));
    // Only the digits before the hyphen of '12345678-9' are kept.
    EXPECT_EQ(r.RUT, 12345678);
    // Nombre is rebuilt as the Sr column, a space and the Nombre column.
    EXPECT_EQ(r.Nombre, "Sra. Soto Rojas Ana");
    EXPECT_EQ(r.Nombres, "Ana");
    EXPECT_EQ(r.TipoPlazo, 1);
    EXPECT_EQ(r.idAFP, 3);
    EXPECT_EQ(r.OptSegCes, 1);
    EXPECT_TRUE(r.Pensionado);
    EXPECT_EQ(r.Nacional, 1);
    EXPECT_EQ(r.TipoTrab, 0);               // 3 is no worker type
    EXPECT_TRUE(r.email.empty());           // no dot after the at-sign
    // The stored 0.0111111 comes back rounded to five decimals.
    EXPECT_DOUBLE_EQ(r.TasaIndemTE, 0.01111);
    EXPECT_EQ(r.AnosPrevios, 2);
    EXPECT_EQ(r.MesesPrevios, 3);
    EXPECT_FLOAT_EQ(r.AnosServ, 123.0f / 12);  // March 2010 to June 2020

    Exec("UPDATE Empleados SET FTermino=0, email='ana@correo.cl'");
    ASSERT_TRUE(LeeEmpleado(ctx, r));
    // With FTermino 0 the count gives 124 months, one more than up to 15 June 2020.
    EXPECT_FLOAT_EQ(r.AnosServ, 124.0f / 12);
    EXPECT_EQ(r.email, "ana@correo.cl");

    // Another company's employee, and no employee at all.
    ctx.empresa.idEmpresa = 2;
    // Company 2 has no employee 5, so the read fails.
    EXPECT_FALSE(LeeEmpleado(ctx, r));
    RegLiquidacion sin;
    sin.Nombre = "x";
    sin.ApPaterno = "y";
    sin.RUT = 9;
    // idEmpl stays at its default; the failed read clears Nombre and RUT but keeps ApPaterno.
    EXPECT_FALSE(LeeEmpleado(ctx, sin));
    EXPECT_TRUE(sin.Nombre.empty());
    EXPECT_EQ(sin.RUT, 0);
    EXPECT_EQ(sin.ApPaterno, "y");
}

// The old-regime fund's name: the public service for -2, the fund's row for
// a positive code, and nothing looked up for 0 or a code without a row.
TEST_F(CargaMesTest, OldRegimeFundName) {
    Exec("INSERT INTO ExCajasReg (ExCajaReg, CodPrevired) VALUES ('Caja de Prueba', '999')");
    // The row's id comes from the table, so it is looked up by CodPrevired.
    const int32_t id = static_cast<int32_t>(Num("SELECT IdExCajaReg as N FROM ExCajasReg WHERE CodPrevired='999'"));
    const struct {
        int32_t idExCaja;
        const char* nombre;
    } casos[] = {{-2, "S.S.S."}, {id, "Caja de Prueba"}, {0, "antes"}, {id + 1000, "antes"}};
    for (const auto& c : casos) {
        RegLiquidacion r = Liq(202404);
        r.IdExCajaReg = c.idExCaja;
        r.ExCajaReg = "antes";
        LeeExCajaReg(r);
        EXPECT_EQ(r.ExCajaReg, c.nombre) << c.idExCaja;
    }
}

// The day from which a fixed-term contract became indefinite, from the
// month's movement of type 8 of the company's employee.
TEST_F(CargaMesTest, DayTheContractBecameIndefinite) {
    RegLiquidacion r = Liq(202404);
    int32_t dia = 0;
    // No movement in the month: false.
    EXPECT_FALSE(LeeDiaPasoIndefinido(ctx, r, dia));
    Exec("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) VALUES (1, 5, 202404, 8, " +
         std::to_string(Dia(2024, 4, 11)) + ", 0)");
    ASSERT_TRUE(LeeDiaPasoIndefinido(ctx, r, dia));
    EXPECT_EQ(dia, 11);
    ctx.empresa.idEmpresa = 2;
    // The same movement under another company is not found.
    EXPECT_FALSE(LeeDiaPasoIndefinido(ctx, r, dia));
}
