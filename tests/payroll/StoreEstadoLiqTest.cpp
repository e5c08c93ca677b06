// Payslip-state guards: counts of stored payslips against salary rows, the
// re-liquidations of a period, the insurer's code, the Covid insurance and
// the refusals of the entry windows.
#include <gtest/gtest.h>

#include "BaseDatosLiq.h"
#include "common/Env.h"
#include "payroll/EstadoLiq.h"
#include "payroll/Privilegios.h"

using namespace qsr;
using qsr::test::BaseDatosLiq;
using qsr::test::Sink;

namespace {

// Fixture whose helpers insert only the columns these guards read, every row for company 1.
class EstadoLiqTest : public BaseDatosLiq {
protected:
    // noLibro goes to NoLibroRemu and rolPrivado to RolPrivado; every employee is inserted active.
    void Empleado(int32_t id, int noLibro = 0, int rolPrivado = 0) {
        Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Nombre, NoLibroRemu, RolPrivado, Activo) VALUES (" +
             std::to_string(id) + ",1,'E" + std::to_string(id) + "'," + std::to_string(noLibro) + "," +
             std::to_string(rolPrivado) + ",1)");
    }
    // A declared salary row for the month, in cost centre cc (0 unless given).
    void Sueldo(int32_t id, int32_t mes, int32_t cc = 0) {
        Exec("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idCCosto) VALUES (1," + std::to_string(mes) + "," +
             std::to_string(id) + "," + std::to_string(cc) + ")");
    }
    // A stored payslip row; covid is the amount written to MontoCovid.
    void Resumen(int32_t id, int32_t mes, int32_t cc = 0, int32_t covid = 0) {
        Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, idCCosto, MontoCovid) VALUES (1," + std::to_string(mes) +
             "," + std::to_string(id) + "," + std::to_string(cc) + "," + std::to_string(covid) + ")");
    }
};

}  // namespace

TEST_F(EstadoLiqTest, GeneratedPayslipsAgainstSalaryRows) {
    // Employees 1 and 2 go in cost centre 0 and employee 3 in centre 5; payslips exist for 1 and 3
    // only.
    for (int i = 1; i <= 3; ++i) Sueldo(i, 202403, i == 3 ? 5 : 0);
    Resumen(1, 202403);
    Resumen(3, 202403, 5);

    // Cost centre 5: one and one.
    EXPECT_TRUE(ChkLiqGeneradas(ctx, 2024, 3, 5));
    EXPECT_TRUE(Sink().shown.empty());

    // Three declared, two generated: the answer decides (No is the default).
    Sink().answers.push_back(vbYes);
    // Centre 0 counts every centre here: 3 salary rows against 2 payslips, so the message says 1
    // is missing and the queued Yes makes the call pass.
    EXPECT_TRUE(ChkLiqGeneradas(ctx, 2024, 3, 0));
    EXPECT_EQ(Sink().Last(), "ATENCIÓN\r\n\r\nLa cantidad de sueldos declarados (3) no corresponde a la cantidad de "
                             "liquidaciones generadas (2).\r\nDebería revisar por qué faltan 1 liquidaciones, las que "
                             "no serán incluidas.\r\n\r\n¿Desea continuar?");
    EXPECT_EQ(Sink().shown.back().style, vbYesNo | vbDefaultButton2 | vbExclamation);
    // The same mismatch with no answer queued gives false, as the default No button would.
    EXPECT_FALSE(ChkLiqGeneradas(ctx, 2024, 3, 0));

    // More payslips than salary rows: the first sentence only.
    Resumen(2, 202403);
    Resumen(4, 202403);
    // Four payslips against three rows: refused, and the message has no missing-count sentence
    // since none is missing.
    EXPECT_FALSE(ChkLiqGeneradas(ctx, 2024, 3, 0));
    EXPECT_EQ(Sink().Last(), "ATENCIÓN\r\n\r\nLa cantidad de sueldos declarados (3) no corresponde a la cantidad de "
                             "liquidaciones generadas (4).\r\n\r\n¿Desea continuar?");

    Sink().Clear();
    Exec("DELETE FROM Resumen WHERE idEmpl IN (2, 4)");
    // Employee 2 lacks a payslip; with the last argument false the count is returned but nothing
    // is shown.
    EXPECT_EQ(AvisoSinLiqExport(1, 202403, 0, false), 1);
    // Centre 5 holds only employee 3, who has a payslip.
    EXPECT_EQ(AvisoSinLiqExport(1, 202403, 5, true), 0);
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(AvisoSinLiqExport(1, 202403, 0, true), 1);
    EXPECT_EQ(Sink().Last(), "Hay 1 empleados que no tienen generada la liquidación y no serán incluidos en la "
                             "exportación.\r\nGenere estas liquidaciones y vuelva a exportar el archivo.");
}

TEST_F(EstadoLiqTest, PendingPayslipsOfTheBook) {
    Empleado(1);
    Empleado(2, -1);     // kept out of the book
    Empleado(3, 0, 1);   // on the private roll
    Empleado(4);
    // NULL must count as in the book: the first case expects employees 1, 3 and 4.
    Exec("UPDATE Empleados SET NoLibroRemu=NULL WHERE idEmpl=4");  // a row written without the flag
    for (int i = 1; i <= 4; ++i) Sueldo(i, 202403, i == 1 ? 7 : 0);
    Sueldo(1, 202404, 7);

    struct Caso {
        bool rolPrivado;
        int32_t desde, hasta, cc, esperado;
    };
    // Traced: all centres gives 1, 3, 4 = 3; without private-roll access employee 3 drops out = 2;
    // centre 0 gives 3 and 4 = 2; centre 7 gives 1; the 202401..202412 range adds employee 1's
    // April row = 4.
    for (const Caso& c : {Caso{true, 202403, 0, -1, 3}, Caso{false, 202403, 0, -1, 2}, Caso{true, 202403, 0, 0, 2},
                          Caso{true, 202403, 0, 7, 1}, Caso{true, 202401, 202412, -1, 4}}) {
        ctx.usuario.RolPrivado = c.rolPrivado;
        EXPECT_EQ(ChkLiqPendientes(ctx, c.desde, c.hasta, c.cc), c.esperado)
            << c.rolPrivado << " " << c.desde << " " << c.cc;
    }
    // The warning shown last belongs to the last case, hence 4.
    EXPECT_EQ(Sink().Last(), "Falta calcular 4 liquidaciones de sueldos para el mes y centro de costo seleccionado."
                             "\r\nEstos empleados no se incluyen en el listado.");
    Sink().Clear();
    Resumen(1, 202403, 7);
    // Once employee 1's March payslip in centre 7 exists nothing is pending and nothing is said.
    EXPECT_EQ(ChkLiqPendientes(ctx, 202403, 0, 7), 0);
    EXPECT_TRUE(Sink().shown.empty());
}

TEST_F(EstadoLiqTest, ReliquidationsOfAReportPeriod) {
    // No re-liquidations at all: false and silent.
    EXPECT_FALSE(AvisoReliqPeriodo(ctx, 2020, 0));
    EXPECT_TRUE(Sink().shown.empty());

    // Paid in March 2020 for November 2019, and in January 2021 for December 2020.
    Exec("INSERT INTO Reliquidacion (IdReliq, IdEmpresa, IdEmpl, AnoMes, AnoMesInicio, AnoMesTermino) VALUES "
         "(1, 1, 5, 202003, 201911, 201911)");
    Exec("INSERT INTO DetReliq (idReliq, idEmpresa, AnoMes, idEmpl) VALUES (1, 1, 201911, 5)");
    // 2020 is taken as a year here; it is flagged by the payment month 202003 even though the
    // recomputed month is 201911.
    EXPECT_TRUE(AvisoReliqPeriodo(ctx, 2020, 0));
    EXPECT_EQ(Sink().Last(), "Hay Reliquidaciones que afectan este año, no se incluyen en este reporte.\r\nVer menú "
                             "Empleados >> Reliquidación");
    // A six-digit period is a month: the recomputed month 201911 is flagged, with the month
    // wording.
    EXPECT_TRUE(AvisoReliqPeriodo(ctx, 201911, 0));
    EXPECT_EQ(Sink().Last(), "Hay Reliquidaciones que afectan este mes, no se incluyen en este reporte.\r\nVer menú "
                             "Empleados >> Reliquidación");
    // April 2020 is neither the payment month nor a recomputed one.
    EXPECT_FALSE(AvisoReliqPeriodo(ctx, 202004, 0));

    Exec("DELETE FROM Reliquidacion");
    Exec("DELETE FROM DetReliq");
    Exec("INSERT INTO Reliquidacion (IdReliq, IdEmpresa, IdEmpl, AnoMes, AnoMesInicio, AnoMesTermino) VALUES "
         "(2, 1, 5, 202101, 202012, 202012)");
    Exec("INSERT INTO DetReliq (idReliq, idEmpresa, AnoMes, idEmpl) VALUES (2, 1, 202012, 5)");
    // Now flagged the other way: paid in 2021, but recomputing December 2020.
    EXPECT_TRUE(AvisoReliqPeriodo(ctx, 2020, 0));
    // By cost centre, through the salary row of the recomputed month.
    Sueldo(5, 202012, 3);
    // Centre 3 matches through employee 5's salary row for 202012; centre 4 has none.
    EXPECT_TRUE(AvisoReliqPeriodo(ctx, 2020, 3));
    EXPECT_FALSE(AvisoReliqPeriodo(ctx, 2020, 4));
}

TEST_F(EstadoLiqTest, CodeOfTheAccidentInsurer) {
    int32_t seguro = -1;
    // No company-month row: code "00" and the insurer key comes back 0.
    EXPECT_EQ(GetCodMutual(ctx, 202403, seguro), "00");
    EXPECT_EQ(seguro, 0);

    Exec("INSERT INTO Mutual (idMutual, Mutual, CodPrevired) VALUES (90, 'Mutual sin código', '0')");
    Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro) VALUES (1, 202403, 90)");
    // An insurer whose code is '0' yields an empty code and a prompt to enter it; its key is still
    // returned.
    EXPECT_EQ(GetCodMutual(ctx, 202403, seguro), "");
    EXPECT_EQ(seguro, 90);
    EXPECT_EQ(Sink().Last(), "Falta ingresar el código de la mutual según Previred.\r\nMenú Mantención >> Mutuales "
                             "de Seguridad.");

    Sink().Clear();
    const double idAchs = Num("SELECT idMutual as N FROM Mutual WHERE CodPrevired='01'");
    Exec("UPDATE AnoMesEmpr SET Seguro=" + std::to_string(static_cast<int>(idAchs)));
    EXPECT_EQ(GetCodMutual(ctx, 202403, seguro), "01");
    // An insurer key without its row: no code, nothing said.
    Exec("UPDATE AnoMesEmpr SET Seguro=999");
    // Key 999 has no Mutual row: empty code and, unlike the '0' case, no message.
    EXPECT_EQ(GetCodMutual(ctx, 202403, seguro), "");
    EXPECT_TRUE(Sink().shown.empty());
}

TEST_F(EstadoLiqTest, CovidInsuranceOncePerYear) {
    // June 2021 paid nothing; July 2021 paid 4300, the payment every case is measured from.
    Resumen(5, 202106, 0, 0);
    Resumen(5, 202107, 0, 4300);
    struct Caso {
        int32_t mes;
        bool pagar;
        const char* aviso;
    };
    for (const Caso& c : {
             // Twelve months on, paying is allowed silently; not paying only asks to verify.
             Caso{202207, true, ""},
             Caso{202207, false, "En Jul 2021 se pagó el seguro Covid para Ana, verifique si corresponde pagarlo "
                                 "nuevamente."},
             Caso{202206, true, "En Jul 2021 se pagó el seguro Covid para Ana, este seguro sólo se paga cada 12 "
                                "meses."},
             Caso{202206, false, ""},
             Caso{202107, true, "En Jul 2021 se pagó el seguro Covid para Ana, este seguro sólo se paga cada 12 "
                                "meses."},
         }) {
        Sink().Clear();
        // Each case starts with an empty sink so Last() reflects only this call; empty text means
        // nothing was shown.
        ChkSeguroCovid(ctx, 5, c.mes, "Ana", c.pagar);
        EXPECT_EQ(Sink().Last(), c.aviso) << c.mes << " " << c.pagar;
    }
    Sink().Clear();
    // Employee id 0 is not checked at all.
    ChkSeguroCovid(ctx, 0, 202207, "Ana", false);
    EXPECT_TRUE(Sink().shown.empty());
}

TEST_F(EstadoLiqTest, EntryGuardsAndWarnings) {
    // Empty and "0" return 3 without a message; an existing id returns 0 and explains why it
    // cannot change.
    EXPECT_EQ(NoCambiarEmpl(""), 3);
    EXPECT_EQ(NoCambiarEmpl("0"), 3);
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(NoCambiarEmpl("15"), 0);
    EXPECT_EQ(Sink().Last(), "No puede cambiar el empleado de un dato ya generado, elimínelo y agregue el nuevo "
                             "empleado.");

    Sink().Clear();
    Empleado(1, 0, 1);
    ctx.usuario.Privilegios = PrivRolPrivado;
    // An active private-roll employee: a user with private-roll privilege may copy the month, one
    // with only entry privilege is refused.
    EXPECT_TRUE(ChkCopiaRolPrivado(ctx));
    ctx.usuario.Privilegios = PrivIngRemu;
    EXPECT_FALSE(ChkCopiaRolPrivado(ctx));
    EXPECT_EQ(Sink().Last(), "La Copia del Mes Anterior acción sólo debe realizarla un usuario con acceso al Rol "
                             "Privado, de lo contrario no se copiarán todos los registros.");
    Exec("UPDATE Empleados SET Activo=0");
    // With no active employees left, the entry-only user may copy again.
    EXPECT_TRUE(ChkCopiaRolPrivado(ctx));

    Sink().Clear();
    // 1.5 is inside 1..2 and 0 is silent too; 2.01 draws the warning naming month 3 as Marzo.
    ChkFactorMes(3, 1.5);
    ChkFactorMes(3, 0);
    EXPECT_TRUE(Sink().shown.empty());
    ChkFactorMes(3, 2.01);
    EXPECT_EQ(Sink().Last(), "El factor de Marzo está fuera del rango esperado, normalmente está entre 1 y "
                             "2.\r\nVerifique antes de continuar.");

    ctx.empresa.idEmpresa = 1;
    // The date gives Marzo 2024, and the suffix text is placed just before the notice's closing
    // period.
    AvisoRegenerarLiq(ctx, Dia(2024, 3, 15), "\r\nde los empleados que tengan esta AFP", true);
    EXPECT_EQ(Sink().Last(),
              "Este cambio afecta a todas las liquidaciones emitidas para Marzo 2024 y debe volver a generarlas."
              "\r\nDebe usar el botón Generar o Re-Generar para re-generar las liquidaciones.\r\n\r\nAl momento de "
              "presionar Aceptar en la ventana, se eliminarán del Libro de Remuneraciones los registros de Marzo "
              "2024\r\nde los empleados que tengan esta AFP.");
}
