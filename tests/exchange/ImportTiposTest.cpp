// Each kind of monthly file on one small fixture file, with the rows it
// leaves: the movement kinds' ranges, health plans, time clock, absences,
// medical leave, centralised bonuses and salaries.  Expected values are the
// rules of each file worked by hand (April 2024 has 30 days and starts on a
// Monday; May 2024 starts on a Wednesday; June 2024 starts on a Saturday).
#include <gtest/gtest.h>

#include "exchange/ImportFixture.h"
#include "exchange/ImportMes.h"
#include "exchange/ImportMov.h"

namespace qsr::test {
namespace {

using LineasImportTipos = std::vector<std::string>;

class ImportTiposTest : public ImportTest {
protected:
    ResultadoLectura Mov(const std::string& kind, const LineasImportTipos& l, int32_t anoMes = kMes) {
        return ImportMovFile(env, kind, Archivo(kind + ".txt", l), anoMes);
    }
    std::string Mes(int32_t anoMes) const { return " AND AnoMes=" + std::to_string(anoMes); }
};

TEST_F(ImportTiposTest, MovementRanges) {
    ResultadoLectura r = Mov("Bonos", {
        J() + "\tLRE bueno\t1000\t1\t4\t0\t1\t0\t1\t2450\t0",
        J() + "\tLRE malo\t1000\t1\t2\t0\t1\t0\t1\t2500\t0",
        J() + "\tsin cuota\t1000\t1\t2\t0\t1\t0\t1\t2450",
        J() + "\tLRE tope\t1000\t1\t2\t0\t1\t0\t1\t2499\t0",
        J() + "\tLRE piso\t1000\t1\t2\t0\t1\t0\t1\t2101\t0",
        J() + "\tLRE bajo\t1000\t1\t2\t0\t1\t0\t1\t2100\t0",
    });
    EXPECT_EQ(Errores(r), (LineasImportTipos{"línea 2, columna 10: valor inválido. (rango [2101, 2499] )",
                                  "línea 3, columna 11: valor debe ser numérico.",
                                  "línea 6, columna 10: valor inválido. (rango [2101, 2499] )"}));
    EXPECT_EQ(Num("SELECT TipoValor*10000+CodLRE as N FROM Bonos WHERE Descrip='LRE bueno'"), 42450);
    EXPECT_EQ(Num("SELECT CodLRE as N FROM Bonos WHERE Descrip='LRE tope'"), 2499);
    EXPECT_EQ(Num("SELECT CodLRE as N FROM Bonos WHERE Descrip='LRE piso'"), 2101);

    r = Mov("Anticipos", {J() + "\tx\t100\t31", J() + "\tx\t100\t30"}, kAbril);
    EXPECT_EQ(Errores(r), LineasImportTipos{"línea 1, columna 4: valor inválido. (rango [1, 30] )"});
    r = Mov("Anticipos", {J() + "\tbisiesto\t100\t29"}, 202402);
    EXPECT_EQ(r.importados, 1);

    r = Mov("Descuentos", {J() + "\tx\t100\t2\t3100", J() + "\tx\t100\t4\t3101", J() + "\tok\t100\t3\t3199"});
    EXPECT_EQ(Errores(r), (LineasImportTipos{"línea 1, columna 5: valor inválido. (rango [3101, 3199] )",
                                  "línea 2, columna 4: valor inválido. (rango [2, 3] )"}));

    // Instalment 20 of 12: each column is checked alone.
    r = Mov("Prestamos", {J() + "\tx\t5000\t12\t20\t2"});
    EXPECT_EQ(r.importados, 1);
    EXPECT_EQ(Num("SELECT NCuotas*100+CuotaActual as N FROM Prestamos"), 1220);
}

// A description longer than its column (50) is an error in column 2.
TEST_F(ImportTiposTest, LongDescriptionIsAColumnError) {
    const ResultadoLectura r = Mov("Anticipos", {J() + "\t" + std::string(51, 'x') + "\t100\t1",
                                                 J() + "\t" + std::string(50, 'x') + "\t100\t1"});
    EXPECT_EQ(Errores(r), LineasImportTipos{"línea 1, columna 2: la descripción no puede tener más de 50 caracteres."});
    EXPECT_EQ(r.importados, 1);
}

// Fonasa is id 1 (Previred code 07), Banmédica code 01.
TEST_F(ImportTiposTest, HealthPlans) {
    const ResultadoLectura r = ImportSalud(env, kMes, Archivo("Salud.txt", {
        "RUT\tIsapre",
        J() + "\t7\t0.5",                                          // Fonasa with a plan
        J() + "\t07\t0\t1.5\t3",                                   // Fonasa, additional 1.5 UF
        A() + "\tBanmédica\t2.15\t1\t3",                           // Isapre with an additional
        A() + "\t1\t2.15\t0\t3\t0.5\t3\t" + std::string(17, '9'),  // contract of 17
        A() + "\t01\t2.15\t0\t3\t0.5\t3\tC-123",                   // GES 0.5 UF
        A() + "\t99\t1",                                           // unknown code
        A() + "\tNo Existe\t1",                                    // unknown name
    }));
    EXPECT_EQ(Errores(r), (LineasImportTipos{
                              "línea 2: Para Fonasa el monto del plan debe ser cero.",
                              "línea 4: Sólo Fonasa puede tener un adicional.",
                              "línea 5, columna 8: el número de contrato no puede tener más de 16 caracteres.",
                              "línea 7: Falta agregar el código '99' a la lista de Isapres del sistema.",
                              "línea 8: Falta agregar 'No Existe' a la lista de Isapres del sistema.",
                          }));
    EXPECT_EQ(Txt("SELECT idIsapre || ' ' || ValorUF || ' ' || AdicSalud || ' ' || monAdicSalud || ' ' || "
                  "ifnull(Valor,'N') || ' ' || ifnull(TipoValor,'N') FROM IsapreEmp WHERE idEmpl=" + Id(juan)),
              "1 0 1.5 3 N N");
    EXPECT_EQ(Txt("SELECT ValorUF || ' ' || ifnull(AdicSalud,'N') || ' ' || Valor || ' ' || TipoValor || ' ' || "
                  "NumContrato FROM IsapreEmp WHERE idEmpl=" + Id(ana)),
              "2.15 N 0.5 3 C-123");
    EXPECT_EQ(r.cuenta, "Salud Importados: 2 de 8");
    EXPECT_EQ(r.aviso.texto, "Problemas al importar Salud por errores en los datos.\r\n"
                             "Los registros con errores no fueron importados.");
}

// Time clock on May 2024: days not worked 2.5 give 2 (half to even), from
// day 1 (Wednesday) to day 2: 2 working days and a type-11 movement.
// 1.5 hours + 30 minutes = 2 hours; 10 minutes + 1.25 hours = 85 minutes.
TEST_F(ImportTiposTest, TimeClock) {
    Ficha(juan, kMes, 600000);
    const ResultadoLectura r = ImportReloj(env, kMes, Archivo("Reloj.txt", {
        J() + "\t2.5\t\t10\t1.5\t0\t0\t1.25\t30\t0\t90",
        A() + "\t1",  // no salary row
    }));
    EXPECT_EQ(Errores(r), LineasImportTipos{"línea 2: El RUT '9876543-3' no existe en la planilla de sueldos de May 2024."});
    EXPECT_EQ(Txt("SELECT HorasExt || ' ' || MinAtrasos || ' ' || nOtrasHrsExt FROM Sueldos WHERE idEmpl=" + Id(juan)),
              "2 85 1.5");
    EXPECT_EQ(Txt("SELECT DiaInicio || ' ' || nDias || ' ' || nHabiles || ' ' || Tipo FROM DiasLibres"), "1 2 2 6");
    EXPECT_EQ(Num("SELECT count(*) as N FROM MovPersonal m JOIN DiasLibres d ON d.IdMovPersonal=m.IdMovPersonal "
                  "WHERE m.TipoMov=11 AND m.Desde=" + std::to_string(Dia(2024, 5, 1)) +
                  " AND m.Hasta=" + std::to_string(Dia(2024, 5, 2))),
              1);
}

// A word where an hour or minute count goes says it is not a number, and
// the range; a number out of range gives the range alone.
TEST_F(ImportTiposTest, TimeClockWordIsNotANumber) {
    Ficha(juan, kMes, 600000);
    const ResultadoLectura r = ImportReloj(env, kMes, Archivo("Reloj.txt", {
        J() + "	0		0	cinco",
        J() + "	0		0	301",
        J() + "	dos",
    }));
    EXPECT_EQ(Errores(r), (LineasImportTipos{
                              "línea 1, columna 5: valor debe ser numérico. Las horas extra 50% pueden estar entre 0 y 300.",
                              "línea 2: Las horas extra 50% pueden estar entre 0 y 300.",
                              "línea 3, columna 2: valor debe ser numérico. Los días no trabajados no pueden ser más de "
                              "los días del mes.",
                          }));
}

// Absences: the kind's first three letters in any case; "ASP" from day 3
// for 2 days registers a type-11 movement from the 3rd to the 4th.
TEST_F(ImportTiposTest, Absences) {
    const ResultadoLectura r = ImportAusencias(env, kAbril, Archivo("Ausencias.txt", {
        J() + "\tpss\t1\t1",
        J() + "\tPSSX\t8\t1",
        J() + "\tASP\t3\t2",
        J() + "\tVA\t10\t1",
        J() + "\tPCS\t28\t4",
        J() + "\tPCS\t15\t0\t\t24.5",
        A() + "\tPCS\t15\t0\t\t4",
    }));
    EXPECT_EQ(Errores(r), (LineasImportTipos{"línea 4: el tipo 'VA' es inválido.",
                                  "línea 5: la cantidad de días supera los días del mes.",
                                  "línea 6: la cantidad de horas debe estar entre 0 y 24."}));
    EXPECT_EQ(Cuenta("DiasLibres", "Tipo=4 AND idEmpl=" + Id(juan)), 2);
    EXPECT_EQ(Num("SELECT count(*) as N FROM MovPersonal m JOIN DiasLibres d ON d.IdMovPersonal=m.IdMovPersonal "
                  "WHERE m.TipoMov=11 AND d.DiaInicio=3 AND m.Desde=" + std::to_string(Dia(2024, 4, 3)) +
                  " AND m.Hasta=" + std::to_string(Dia(2024, 4, 4))),
              1);
    EXPECT_EQ(Txt("SELECT nDias || ' ' || nHoras || ' ' || IdMovPersonal FROM DiasLibres WHERE idEmpl=" + Id(ana)),
              "0 4 0");
}

// A period ending in a half day: the movement and the working days
// use the same period: 1.5 days from Friday 5 April 2024 round to 2 days,
// Friday and Saturday, of which one is a working day.
TEST_F(ImportTiposTest, HalfDayPeriodServesMovementAndWorkingDays) {
    ImportAusencias(env, kAbril, Archivo("Ausencias.txt", {J() + "\tASP\t5\t1.5"}));
    EXPECT_EQ(Txt("SELECT nDias || ' ' || nHabiles FROM DiasLibres"), "1.5 1");  // Friday 5 and Saturday 6
    const int32_t desde = static_cast<int32_t>(Num("SELECT Desde as N FROM MovPersonal WHERE TipoMov=11"));
    const int32_t hasta = static_cast<int32_t>(Num("SELECT Hasta as N FROM MovPersonal WHERE TipoMov=11"));
    EXPECT_EQ(desde, Dia(2024, 4, 5));
    EXPECT_GE(hasta, desde);
}

// Medical leave in April (30 days): 25 + 6 ends on the 30th, 25 + 7 goes
// beyond; each leave has its type-3 movement.
TEST_F(ImportTiposTest, MedicalLeave) {
    const ResultadoLectura r = ImportLicencias(env, kAbril, Archivo("Licencias.txt", {
        J() + "\t25\t6\tSi\t0\t" + std::string(20, '7'),
        A() + "\t25\t7",
        A() + "\t25\t0",
        A() + "\t2\t2.5\tsí\tno",
    }));
    EXPECT_EQ(Errores(r), (LineasImportTipos{"línea 2: la cantidad de días supera los días del mes.",
                                  "línea 3: la cantidad de días supera los días del mes."}));
    EXPECT_EQ(Txt("SELECT nDias || ' ' || abs(Parcial) || ' ' || NumLicencia FROM Licencias WHERE idEmpl=" + Id(juan)),
              "6 1 " + std::string(15, '7'));
    EXPECT_EQ(Txt("SELECT nDias || ' ' || abs(Parcial) FROM Licencias WHERE idEmpl=" + Id(ana)), "2 0");
    EXPECT_EQ(Num("SELECT count(*) as N FROM MovPersonal m JOIN Licencias l ON l.IdMovPersonal=m.IdMovPersonal "
                  "WHERE m.TipoMov=3 AND m.Desde=" + std::to_string(Dia(2024, 4, 25)) +
                  " AND m.Hasta=" + std::to_string(Dia(2024, 4, 30))),
              1);
}

// Centralised bonuses: four fields leave the instalment NULL; three fields
// are missing columns, even on a header line.
TEST_F(ImportTiposTest, CentralisedBonuses) {
    TipoBono("B01", "Bono producción");
    const ResultadoLectura r = ImportBonosCentr(env, kMes, Archivo("BonosCentr.txt", {
        "RUT\tCódigo\tMonto",
        J() + "\tB01\t15000\t2",
        J() + "\tB01\t-5000\t4\t",
        J() + "\tB01\t1\t2\t0",
        J() + "\tB01\t1\t5",
        J() + "\tB01\t1\t2\t100",
        J() + "\tXX\t1\t2",
    }));
    EXPECT_EQ(Errores(r), (LineasImportTipos{"línea 1: faltan columnas.", "línea 5: el tipo del valor es inválido.",
                                  "línea 6: el número de cuota no puede ser más de 99.",
                                  "línea 7: El bono 'XX' no existe en la empresa."}));
    EXPECT_EQ(Cuenta("BonosAdm", "Cuota IS NULL"), 2);
    EXPECT_EQ(Cuenta("BonosAdm", "Cuota=0"), 1);
    EXPECT_EQ(Cuenta("BonosAdm", "Monto=-5000"), 1);
}

// A salary line with the RUT, type 1 and 500000 takes the defaults.
TEST_F(ImportTiposTest, SalaryDefaults) {
    const ResultadoLectura r = ImportSueldos(env, kMes, Archivo("Sueldos.txt", {J() + "\t\t1\t500000"}));
    EXPECT_EQ(r.errores, 0);
    EXPECT_EQ(Txt("SELECT ifnull(idCCosto,'N') || ' ' || TSueldo || ' ' || SueldoBase || ' ' || Colac || ' ' || "
                  "Moviliz || ' ' || DiasNoTrab || ' ' || DiasMensuales || ' ' || HorasSem || ' ' || DiasSemana || "
                  "' ' || Gratific || ' ' || idZona || ' ' || AdicAFP || SegCovid || AFP_FCS || Retenc3P "
                  "FROM Sueldos WHERE idEmpl=" + Id(juan)),
              "N 1 500000.0 0 0 0 30 45 5 -1 0 0000");
    EXPECT_EQ(Cuenta("DiasLibres", "1=1"), 0);
}

// Each amount lands in its own column: meal 35.000 and transport 28.000
// (never equal, so neither can stand in for the other), 12 minutes late,
// 3,5 hours at 50 % and 2,5 at 100 %.
TEST_F(ImportTiposTest, SalaryAmountsKeepTheirColumns) {
    const ResultadoLectura r = ImportSueldos(
        env, kMes, Archivo("Sueldos.txt", {J() + "\t\t1\t500000\t35000\t28000\t0\t12\t30\t44\t6\t3.5\t2.5"}));
    EXPECT_EQ(r.errores, 0);
    EXPECT_EQ(Txt("SELECT SueldoBase || ' ' || Colac || ' ' || Moviliz || ' ' || MinAtrasos || ' ' || HorasSem || "
                  "' ' || DiasSemana || ' ' || HorasExt || ' ' || HorasExt100 FROM Sueldos WHERE idEmpl=" + Id(juan)),
              "500000.0 35000 28000 12 44 6 3.5 2.5");
}

// The yes/no columns 22 to 24 are read from June 2021 and column 25 from
// September 2021; before that the flags are 0 whatever the line says.
TEST_F(ImportTiposTest, SalaryYesNoColumnsFollowTheMonth) {
    const struct {
        int32_t anoMes;
        const char* flags;  // AdicAFP SegCovid AFP_FCS Retenc3P
    } casos[] = {{202105, "0000"}, {202106, "1110"}, {202108, "1110"}, {202109, "1111"}};
    for (const auto& c : casos) {
        const ResultadoLectura r = ImportSueldos(
            env, c.anoMes,
            Archivo("Sueldos.txt",
                    {J() + "\t\t1\t500000\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\t0\t0\t0\t0\t\t(NO APLICA)\tSi\tSi\t1\tSi"}));
        EXPECT_EQ(r.errores, 0) << c.anoMes;
        EXPECT_EQ(Txt("SELECT AdicAFP || SegCovid || AFP_FCS || Retenc3P FROM Sueldos WHERE idEmpl=" + Id(juan) +
                      Mes(c.anoMes)),
                  c.flags)
            << c.anoMes;
    }
}

// Salary columns: each refusal is a column error or the column's message.
TEST_F(ImportTiposTest, SalaryColumns) {
    const ResultadoLectura r = ImportSueldos(env, kMes, Archivo("Sueldos.txt", {
        J() + "\t\t1.5\t500000",
        J() + "\t\t1\t4294967296",
        J() + "\t\t1\t500000\t0\t0\t0\t0\t0\t0\t8",
        J() + "\t\t1\t500000\t0\t0\t0\t0\t0\t0\t0\t0\t0\t3",
        J() + "\t\t1\t500000\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\t2",
        J() + "\t\t1\t500000\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\tE",
        J() + "\t\t1\t500000\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\t0\t0\t0\t-2",
        J() + "\t\t2\t500000\t0\t0\t0\t0\t0\t0\t6\t1.5\t0\t2\tb\t2\t0\t0\t\t\t(NO APLICA)\tSi\tNo\t1\tSi",
    }));
    EXPECT_EQ(Errores(r), (LineasImportTipos{
                              "línea 1: El Tipo de Sueldo puede ser: 1 (mensual) o 2 (diario)",
                              "línea 2, columna 4: valor debe ser un número entero.",
                              "línea 3: Los días semanales (8) deben estar entre 1 y 7",
                              "línea 4: Trabajo Pesado (3) debe ser 0, 2 o 4.",
                              "línea 5: Falta definir el Tramo de Asignación Familiar.",
                              "línea 6: El tramo de Asignación Familiar inválido 'E'.",
                              "línea 7: La gratificación no puede ser negativa.",
                          }));
    EXPECT_EQ(Txt("SELECT TSueldo || ' ' || DiasSemana || ' ' || HorasExt || ' ' || PTPesado || ' ' || TramoAsigFam || "
                  "' ' || NCargasFam || ' ' || idZona || ' ' || AdicAFP || SegCovid || AFP_FCS || Retenc3P "
                  "FROM Sueldos WHERE idEmpl=" + Id(juan)),
              "2 6 1.5 0.02 2 2 -1 1011");
}

// Days not worked in June 2024 (day 1 a Saturday): 2.5 give 2, the period
// keeps day 1, its movement runs Monday 3 to Tuesday 4 (2 working days).
TEST_F(ImportTiposTest, SalaryDaysNotWorked) {
    ImportSueldos(env, 202406, Archivo("Sueldos.txt", {J() + "\t\t1\t500000\t0\t0\t2.5"}));
    EXPECT_EQ(Txt("SELECT DiaInicio || ' ' || nDias || ' ' || nHabiles || ' ' || Tipo FROM DiasLibres"), "1 2 2 6");
    EXPECT_EQ(Num("SELECT count(*) as N FROM MovPersonal m JOIN DiasLibres d ON d.IdMovPersonal=m.IdMovPersonal "
                  "WHERE m.TipoMov=11 AND m.Desde=" + std::to_string(Dia(2024, 6, 3)) +
                  " AND m.Hasta=" + std::to_string(Dia(2024, 6, 4))),
              1);
    EXPECT_EQ(Num("SELECT DiasNoTrab as N FROM Sueldos"), 0);
}

// A line whose absence period cannot be written leaves nothing: no salary
// row, no movement; the next line is read.
TEST_F(ImportTiposTest, SalaryLineIsOneUnit) {
    Falla("DiasLibres");
    const ResultadoLectura r =
        ImportSueldos(env, kMes, Archivo("Sueldos.txt", {J() + "\t\t1\t500000\t0\t0\t3", A() + "\t\t1\t400000"}));
    EXPECT_EQ(r.errores, 1);
    EXPECT_EQ(r.importados, 1);
    EXPECT_EQ(Cuenta("Sueldos", "idEmpl=" + Id(juan)), 0);
    EXPECT_EQ(Cuenta("MovPersonal", "IdEmpl=" + Id(juan)), 0);
    EXPECT_EQ(Cuenta("Sueldos", "idEmpl=" + Id(ana)), 1);
}

// The same for the time clock: the update waits for its period.
TEST_F(ImportTiposTest, TimeClockLineIsOneUnit) {
    Ficha(juan, kMes, 600000);
    Falla("DiasLibres");
    const ResultadoLectura r = ImportReloj(env, kMes, Archivo("Reloj.txt", {J() + "\t3\t\t10"}));
    EXPECT_EQ(r.errores, 1);
    EXPECT_EQ(Num("SELECT ifnull(MinAtrasos,0) as N FROM Sueldos"), 0);
    EXPECT_EQ(Cuenta("MovPersonal", "1=1"), 0);
}

}  // namespace
}  // namespace qsr::test

namespace qsr::test {
namespace {

class ImportRepetidoTest : public ImportTest {};

// One plan per employee and month: a second line is refused with the
// kind's message, the first plan stays.
TEST_F(ImportRepetidoTest, SecondHealthPlanOfTheMonth) {
    const ResultadoLectura r =
        ImportSalud(env, kMes, Archivo("Salud.txt", {J() + "\t7\t0", J() + "\t01\t2.5"}));
    EXPECT_EQ(Errores(r), LineasImportTipos{"línea 2: Salud del Rut 12345678-5 ya estaba definido, no se importa."});
    EXPECT_EQ(Num("SELECT idIsapre as N FROM IsapreEmp"), 1);
}

// The same time-clock file twice rewrites the same columns; its day-1
// period and movement are found again, not doubled.  Another period on
// day 1 holds the line back whole.
TEST_F(ImportRepetidoTest, TimeClockTwice) {
    Ficha(juan, kMes, 600000);
    Ficha(ana, kMes, 500000);
    const LineasImportTipos l = {J() + "\t2\t\t15", A() + "\t1"};
    ImportReloj(env, kMes, Archivo("Reloj.txt", l));
    const ResultadoLectura r = ImportReloj(env, kMes, Archivo("Reloj.txt", l));
    EXPECT_EQ(r.errores, 0);
    EXPECT_EQ(Cuenta("DiasLibres", "idEmpl=" + Id(juan)), 1);
    EXPECT_EQ(Cuenta("MovPersonal", "IdEmpl=" + Id(juan)), 1);
    EXPECT_EQ(Num("SELECT MinAtrasos as N FROM Sueldos WHERE idEmpl=" + Id(juan)), 15);

    const ResultadoLectura otra = ImportReloj(env, kMes, Archivo("Reloj.txt", {A() + "\t3\t\t20"}));
    EXPECT_EQ(Errores(otra), LineasImportTipos{"línea 1: ya hay una ausencia para este empleado con el mismo día de inicio."});
    EXPECT_EQ(Num("SELECT ifnull(MinAtrasos,0) as N FROM Sueldos WHERE idEmpl=" + Id(ana)), 0);
}

// Salary lines: a second salary of the month, and a cost centre outside
// the user's (3,5) refuse the line; a centre of the user's is written.
TEST_F(ImportRepetidoTest, SalaryRowAndCostCentre) {
    Exec("INSERT INTO CCostos (idCCosto, CCosto, idEmpresa, Descrip) VALUES (5, 'VTA', " + Emp() +
         ", 'Ventas'), (7, 'ADM', " + Emp() + ", 'Administración')");
    Payroll().usuario.CCostos = "3,5";
    Ficha(ana, kMes, 500000);
    const ResultadoLectura r = ImportSueldos(env, kMes, Archivo("Sueldos.txt", {
        A() + "\t\t1\t400000",
        J() + "\tADM\t1\t400000",
        J() + "\tVTA\t1\t400000",
    }));
    EXPECT_EQ(Errores(r), (LineasImportTipos{
                              "línea 1: El RUT '9876543-3' ya tiene otro sueldo en este mes.",
                              "línea 2: El Centro de Costo 'ADM' no existe en la empresa actual o usted no lo tiene "
                              "asignado.",
                          }));
    EXPECT_EQ(Num("SELECT idCCosto as N FROM Sueldos WHERE idEmpl=" + Id(juan)), 5);
}

// Two absences of an employee on the same start day: the second is
// refused, with or without the first in the same file.
TEST_F(ImportRepetidoTest, AbsenceOnTheSameStartDay) {
    const ResultadoLectura r =
        ImportAusencias(env, kAbril, Archivo("Ausencias.txt", {J() + "\tPCS\t8\t1", J() + "\tPSS\t8\t2"}));
    EXPECT_EQ(Errores(r), LineasImportTipos{"línea 2: ya hay una ausencia para este empleado con el mismo día de inicio."});
    EXPECT_EQ(Cuenta("DiasLibres", "1=1"), 1);
}

}  // namespace
}  // namespace qsr::test
