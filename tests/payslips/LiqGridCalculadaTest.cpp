// Whole payslips of March 2024 computed by the engine and laid out as rows,
// on the calculation fixture (payroll/CalcFixture.h: the month's published
// values).  The figures of the standard employee come from the hand-worked
// case "MonthlyAfpFonasaIndefinite" of payroll/GoldenLiqTest.cpp:
//
//   base 1.200.000; gratification at its cap 182.083; taxable 1.382.083;
//   meal 50.000 + transport 40.000; total earnings 1.472.083;
//   AFP Modelo 10 % 138.208 + commission 0,58 % 8.016 = 146.224;
//   Fonasa 7 % 96.746; unemployment 0,6 % 8.292; tax base 1.130.821,
//   tax 10.245; deductions 261.507; net 1.210.576.
//
// The other cases are worked below each test.  The layout follows the
// payslip's rules: zero lines left off with CEROLIQ, deductions in
// parentheses, section totals indented by eight blanks.
#include <gtest/gtest.h>

#include <functional>

#include "FilasLiq.h"
#include "payroll/CalcFixture.h"
#include "payroll/SqlLiq.h"
#include "payslips/LiqGrid.h"
#include "support/db/WriteFaults.h"

namespace qsr::test {
namespace {

class LiqCalculada : public MesMarzo2024 {
protected:
    // The standard employee: 1.200.000 with the legal gratification, meal and
    // transport allowances, AFP Modelo, Fonasa.
    int32_t Estandar() {
        const int32_t id = NuevoEmpleado({});
        Sueldo(id, 1200000, -1, ", Colac, Moviliz", ", 50000, 40000");
        Salud(id, kFonasa, 0);
        return id;
    }
    RegLiquidacion Clave(int32_t id) {
        RegLiquidacion c;
        c.idEmpl = id;
        c.AnoMes = kMes;
        c.bGrabar = true;
        return c;
    }
    // A re-liquidation paid in March, already computed (its differences stored).
    void Reliquidacion(int32_t id, int32_t monto, int32_t afp, int32_t salud, int32_t segCes, int32_t impto) {
        Exec("INSERT INTO Reliquidacion (IdEmpl, IdEmpresa, AnoMes, AnoMesInicio, AnoMesTermino, Monto, ImpTrib, "
             "UTMsMes, FijoMes, DifImpuesto, DifAFP, DifIsapre, DifSegCesEmpl, DifSegCesEmpr, DifCCAF, DifSISEmpr, "
             "DifSegAcc, DifRetenc3P) VALUES (" +
             std::to_string(id) + ", 1, 202403, 202401, 202402, " + std::to_string(monto) + ", 1, 0.77, " +
             std::to_string(monto / 2) + ", " + std::to_string(impto) + ", " + std::to_string(afp) + ", " +
             std::to_string(salud) + ", " + std::to_string(segCes) + ", 0, 0, 0, 0, 0)");
    }
};

// The rows every case of the standard employee shares at the top: the
// employee 10.000.001 (check digit 6) hired on 2 January 2020.
LiqGridRows Cabecera() {
    return {R("Sr. Perez Soto Juan", "RUT: 10.000.001-6", "B"), R(SP12 + "Cargo: "),
            R(SP12 + "Fecha Ingreso: 2 de Enero de 2020"),
            R(SP12 + "Días no Trabajados:   con licencia: 0 - sin licencia: 0 - vacaciones: 0/ 0"), Blanco()};
}

LiqGridRows Une(std::initializer_list<LiqGridRows> partes) {
    LiqGridRows r;
    for (const auto& p : partes) r.insert(r.end(), p.begin(), p.end());
    return r;
}

const LiqGridRow kUF = R("UF del mes: $37.093,52, UTM del mes: $64.793");

TEST_F(LiqCalculada, MensualAfpFonasaConYSinCeros) {
    struct Caso {
        const char* nombre;
        uint8_t ceroLiq;
        LiqGridRows esperadas;
    };
    const Caso casos[] = {
        {"CEROLIQ: sin ceros", 1,
         Une({Cabecera(),
              {R("Haberes Tributables e Imponibles", "", "B"), R(SP12 + "Sueldo Base:", "1.200.000"),
               R(SP12 + "Gratificación:", "182.083"),
               R(SP8 + "Total Haberes Tributables e Imponibles", "1.382.083", "B"),
               R("Haberes No Imponibles Ni Tributables", "", "B"), R(SP12 + "Asignación Colación:", "50.000"),
               R(SP12 + "Asignación Movilización:", "40.000"),
               R(SP8 + "Total Haberes No Imponibles Ni Tributables", "90.000", "B"), Blanco(),
               R("Descuentos Legales", "", "B"), R(SP12 + "Imponible Previsional: $1.382.083"),
               R(SP12 + "AFP Modelo 10%:", "138.208"), R(SP12 + "Comisión AFP Modelo 0,58%:", "8.016"),
               R(SP8 + "Total AFP", "(146.224)", "B"), R(SP4 + "Fonasa", "", "B"), R(SP12 + "Salud 7%", "96.746"),
               R(SP8 + "Total Salud", "(96.746)", "B"), Blanco(),
               R(SP12 + "Seguro de Cesantía 0,6% (Imponible: 1.382.083)", "(8.292)"),
               R(SP12 + "Impuesto Unico: (Base: $1.130.821)", "(10.245)"),
               R("Total Descuentos Legales", "(261.507)", "B"), Blanco(), R("Total Haberes", "1.472.083", "B"),
               R("Total Descuentos", "(261.507)", "B"), R("Total Líquido", "1.210.576", "B"), Blanco(), kUF}})},
        // Without the option every always-present line stays, empty when zero;
        // the miscellaneous deductions keep their title for the two voluntary
        // affiliate lines and close with a total of 0.  "Mayor Retención:"
        // is left off whatever the option says.
        {"sin CEROLIQ: con ceros", 0,
         Une({Cabecera(),
              {R("Haberes Tributables e Imponibles", "", "B"), R(SP12 + "Sueldo Base:", "1.200.000"),
               R(SP12 + "Descto atrasos: (0 min)"), R(SP12 + "Comisión Ventas:"), R(SP12 + "Horas Extras 50% "),
               R(SP12 + "Horas Extras 100% "), R(SP12 + "Valor Otras Horas Extras"), R(SP12 + "Semana Corrida:"),
               R(SP12 + "Horas Domingo (0):"), R(SP12 + "Horas Extra Domingo (0):"),
               R(SP12 + "Gratificación:", "182.083"),
               R(SP8 + "Total Haberes Tributables e Imponibles", "1.382.083", "B"),
               R("Haberes No Imponibles Ni Tributables", "", "B"), R(SP12 + "Asignación Colación:", "50.000"),
               R(SP12 + "Asignación Movilización:", "40.000"), R(SP12 + "Depósito Convenido:"),
               R(SP8 + "Total Haberes No Imponibles Ni Tributables", "90.000", "B"),
               R("Reliquidaciones (0):", "", "B"), Blanco(), R("Descuentos Varios", "", "B"),
               R(SP12 + "Afiliado Voluntario Capitalización"), R(SP12 + "Afiliado Voluntario Ahorro"),
               R(SP8 + "Total Descuentos Varios", "0", "B"), R("Descuentos Legales", "", "B"),
               R(SP12 + "Imponible Previsional: $1.382.083"), R(SP12 + "AFP Modelo 10%:", "138.208"),
               R(SP12 + "Comisión AFP Modelo 0,58%:", "8.016"), R(SP8 + "Total AFP", "(146.224)", "B"),
               R(SP4 + "Fonasa", "", "B"), R(SP12 + "Salud 7%", "96.746"), R(SP8 + "Total Salud", "(96.746)", "B"),
               Blanco(), R(SP12 + "Seguro de Cesantía 0,6% (Imponible: 1.382.083)", "(8.292)"),
               R(SP12 + "Trabajo Pesado 0,0%"), R(SP12 + "Impuesto Unico: (Base: $1.130.821)", "(10.245)"),
               R("Total Descuentos Legales", "(261.507)", "B"), Blanco(), R("Total Haberes", "1.472.083", "B"),
               R("Total Descuentos", "(261.507)", "B"), R("Total Líquido", "1.210.576", "B"), Blanco(), kUF}})},
    };
    const int32_t id = Estandar();
    for (const Caso& c : casos) {
        ctx.opciones.CeroLiq = c.ceroLiq;
        const DocLiq d = FillLiquidacion(ctx, Clave(id), true, "FrmLiqGrid");
        ASSERT_TRUE(d.ok) << c.nombre << " " << d.motivo << Sink().Last();
        EXPECT_TRUE(MismasFilas(d.filas, c.esperadas)) << c.nombre;
        EXPECT_EQ(d.UltFila(), static_cast<int32_t>(c.esperadas.size()));
    }
    // The texts around the rows.
    ctx.opciones.FechaLiq = 0;
    const DocLiq d = FillLiquidacion(ctx, Clave(id), true, "FrmLiqGrid");
    EXPECT_EQ(d.titulo, "Liquidación de Sueldo del mes de Marzo de 2024");
    EXPECT_EQ(d.fecha, "5 Abr 2024");  // the day of the calculation
    EXPECT_EQ(d.textoRecibi,
              "Recibí conforme, la cantidad de un millón doscientos diez mil quinientos setenta y seis pesos.");
    EXPECT_EQ(d.firma, "Sr. Perez Soto Juan");
    EXPECT_NE(d.notas.find("Fecha cálculo: 5 Abr 2024"), std::string::npos) << d.notas;
    // Computed in the working month and stored once the rows stood.
    EXPECT_FALSE(d.desdeResumen);
    EXPECT_TRUE(d.grabada);
    EXPECT_EQ(Num("SELECT Liquido as N FROM Resumen WHERE idEmpl=" + std::to_string(id)), 1210576);
}

// A result the database refuses to store, at a statement or at the commit
// (a check it makes only then): the payslip's rows still stand, but it is
// not to be issued, and the build tells nothing itself: its message, the
// program's sentence that it was not stored and the cause, with no
// statement, is the window's to tell once.  Nothing of it is stored.
TEST_F(LiqCalculada, ResultadoQueNoSeGrabaNoSeEmite) {
    const int32_t id = Estandar();
    const bool servidor = DbSession.Db->Dialect() != kDialectSqlite;
    struct Caso {
        const char* nombre;
        std::function<void()> rechaza, deja;
        std::string causa;
    };
    const Caso casos[] = {
        {"una instrucción", [] { RefuseWrites(DbSession.Db, "NoResumen", "Resumen", "INSERT"); },
         [] { DropRefusal(DbSession.Db, "NoResumen", "Resumen"); },
         servidor ? "Error del servidor de base de datos." : "Los cambios violan una restricción de la tabla. (bloqueado)."},
        {"la confirmación", [] { RefuseCommit(DbSession.Db, "AlConfirmar", "Resumen", "INSERT"); },
         [] { DropCommitRefusal(DbSession.Db, "AlConfirmar", "Resumen"); },
         servidor ? "Error del servidor de base de datos."
                  : "No se puede agregar o cambiar el registro porque falta un registro relacionado."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.rechaza();
        Sink().Clear();
        DocLiq d;
        EXPECT_NO_THROW(d = FillLiquidacion(ctx, Clave(id), true, "FrmLiqGrid"));
        c.deja();
        EXPECT_TRUE(d.ok) << d.motivo;
        EXPECT_FALSE(d.grabada);
        EXPECT_FALSE(d.Emitible());
        EXPECT_EQ(d.liq.Liquido, 1210576);
        EXPECT_EQ(Num("SELECT Count(*) as N FROM Resumen"), 0);
        EXPECT_EQ(Num("SELECT Count(*) as N FROM EmplHist"), 0);
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
        const std::string& m = d.noGrabada;
        EXPECT_EQ(m.rfind("No se pudo grabar la liquidación de Marzo 2024 de Sr. Perez Soto Juan; no se guardó ningún "
                          "cambio.\r\n\r\n",
                          0),
                  0u)
            << m;
        EXPECT_NE(m.find(c.causa), std::string::npos) << m;
        EXPECT_EQ(m.find("INSERT"), std::string::npos) << m;
        EXPECT_EQ(m.find("Source:"), std::string::npos) << m;
    }
    // With nothing in the way it is stored and may be issued.
    const DocLiq d = FillLiquidacion(ctx, Clave(id), true, "FrmLiqGrid");
    EXPECT_TRUE(d.Emitible());
    EXPECT_TRUE(d.noGrabada.empty()) << d.noGrabada;
    EXPECT_EQ(Num("SELECT Liquido as N FROM Resumen WHERE idEmpl=" + std::to_string(id)), 1210576);
}

// A health plan of 2,5 UF, below the legal 7 %, in Banmédica; AFP Habitat;
// no gratification.
//
//   base = taxable = contribution base                    1.500.000
//   AFP Habitat 10 % 150.000 + commission 1,27 % 19.050 =   169.050
//   plan 2,5 x 37.093,52 = 92.733,80 -> 92.734, below 7 % x 1.500.000 =
//     105.000: the contribution is the legal 7 %, no additional
//   unemployment insurance 0,6 %                               9.000
//   income-tax base 1.500.000 - 169.050 - 9.000 - 105.000 = 1.216.950
//     4 % = 48.678 - 34.988,22 = 13.689,78 ->                  13.690
//   deductions 169.050 + 105.000 + 9.000 + 13.690 =          296.740
//   net pay 1.500.000 - 296.740 =                           1.203.260
TEST_F(LiqCalculada, IsapreEnUfBajoElSieteQueda) {
    Empleado e;
    e.idAFP = idHabitat;
    e.idIsapre = kBanmedica;
    const int32_t id = NuevoEmpleado(e);
    Sueldo(id, 1500000, 0);
    Salud(id, kBanmedica, 2.5);
    const LiqGridRows esperadas = Une(
        {Cabecera(),
         {R("Haberes Tributables e Imponibles", "", "B"), R(SP12 + "Sueldo Base:", "1.500.000"),
          R(SP8 + "Total Haberes Tributables e Imponibles", "1.500.000", "B"), Blanco(),
          R("Descuentos Legales", "", "B"), R(SP12 + "Imponible Previsional: $1.500.000"),
          R(SP12 + "AFP Habitat 10%:", "150.000"), R(SP12 + "Comisión AFP Habitat 1,27%:", "19.050"),
          R(SP8 + "Total AFP", "(169.050)", "B"), R(SP4 + "Isapre Banmédica (UF 2,5000)", "", "B"),
          R(SP12 + "Salud 7%", "105.000"), R(SP8 + "Total Salud", "(105.000)", "B"), Blanco(),
          R(SP12 + "Seguro de Cesantía 0,6% (Imponible: 1.500.000)", "(9.000)"),
          R(SP12 + "Impuesto Unico: (Base: $1.216.950)", "(13.690)"), R("Total Descuentos Legales", "(296.740)", "B"),
          Blanco(), R("Total Haberes", "1.500.000", "B"), R("Total Descuentos", "(296.740)", "B"),
          R("Total Líquido", "1.203.260", "B"), Blanco(), kUF}});
    const DocLiq d = FillLiquidacion(ctx, Clave(id), true, "FrmLiqGrid");
    ASSERT_TRUE(d.ok) << d.motivo << Sink().Last();
    EXPECT_TRUE(MismasFilas(d.filas, esperadas));
}

// A resident of Easter Island pays no income tax (Law 20.809 exemption as
// the employee's flag): the standard employee's tax of 10.245 is not
// withheld and the tax line says why.  Net 1.472.083 - 251.262 = 1.220.821.
TEST_F(LiqCalculada, IslaDePascuaSinImpuesto) {
    const int32_t id = Estandar();
    Exec("UPDATE Empleados SET SinImpto=-1 WHERE idEmpl=" + std::to_string(id));
    const DocLiq d = FillLiquidacion(ctx, Clave(id), true, "FrmLiqGrid");
    ASSERT_TRUE(d.ok) << d.motivo << Sink().Last();
    const LiqGridRows cola = {R(SP12 + "Seguro de Cesantía 0,6% (Imponible: 1.382.083)", "(8.292)"),
                              R(SP12 + "Impuesto Unico: no aplica por ser residente Isla de Pascua"),
                              R("Total Descuentos Legales", "(251.262)", "B"),
                              Blanco(),
                              R("Total Haberes", "1.472.083", "B"),
                              R("Total Descuentos", "(251.262)", "B"),
                              R("Total Líquido", "1.220.821", "B"),
                              Blanco(),
                              kUF};
    ASSERT_GT(d.filas.size(), cola.size());
    const LiqGridRows fin(d.filas.end() - static_cast<std::ptrdiff_t>(cola.size()), d.filas.end());
    EXPECT_TRUE(MismasFilas(fin, cola));
    EXPECT_EQ(d.filas.size(), 32u);  // the standard payslip's 32 rows, one line changed
}

// A re-liquidation paid in March of 100.000 with differences of pension
// 10.580, health 7.000, unemployment 600 and tax 4.000 (22.180 in all):
//   total earnings 1.472.083 + 100.000 = 1.572.083
//   deductions 261.507 + 22.180 = 283.687; net 1.288.396.
// "Sin Reliquid." shows the month without it: earnings 1.472.083,
// deductions 261.507 and net 1.288.396 - (100.000 - 22.180) = 1.210.576,
// while the receipt still states the net paid.
TEST_F(LiqCalculada, ReliquidacionNormalYSinReliquid) {
    const int32_t id = Estandar();
    Reliquidacion(id, 100000, 10580, 7000, 600, 4000);
    auto comun = [](bool con) {
        LiqGridRows r = Une({Cabecera(),
                             {R("Haberes Tributables e Imponibles", "", "B"), R(SP12 + "Sueldo Base:", "1.200.000"),
                              R(SP12 + "Gratificación:", "182.083"),
                              R(SP8 + "Total Haberes Tributables e Imponibles", "1.382.083", "B"),
                              R("Haberes No Imponibles Ni Tributables", "", "B"),
                              R(SP12 + "Asignación Colación:", "50.000"),
                              R(SP12 + "Asignación Movilización:", "40.000"),
                              R(SP8 + "Total Haberes No Imponibles Ni Tributables", "90.000", "B")}});
        if (con) r.push_back(R("Reliquidación:", "100.000", "B"));
        r = Une({r,
                 {Blanco(), R("Descuentos Legales", "", "B"), R(SP12 + "Imponible Previsional: $1.382.083"),
                  R(SP12 + "AFP Modelo 10%:", "138.208"), R(SP12 + "Comisión AFP Modelo 0,58%:", "8.016")}});
        if (con) r.push_back(R(SP12 + "Reliquidación AFP:", "10.580"));
        r = Une({r, {R(SP8 + "Total AFP", con ? "(156.804)" : "(146.224)", "B"), R(SP4 + "Fonasa", "", "B"),
                     R(SP12 + "Salud 7%", "96.746")}});
        if (con) r.push_back(R(SP12 + "Reliquidación Salud", "7.000"));
        r = Une({r, {R(SP8 + "Total Salud", con ? "(103.746)" : "(96.746)", "B"), Blanco(),
                     R(SP12 + "Seguro de Cesantía 0,6% (Imponible: 1.382.083)", "(8.292)")}});
        if (con) r.push_back(R(SP12 + "Reliquidación Seguro Cesantía:", "(600)"));
        r.push_back(R(SP12 + "Impuesto Unico: (Base: $1.130.821)", "(10.245)"));
        if (con) r.push_back(R(SP12 + "Reliquidación Impuesto:", "(4.000)"));
        return Une({r,
                    {R("Total Descuentos Legales", con ? "(283.687)" : "(261.507)", "B"), Blanco(),
                     R("Total Haberes", con ? "1.572.083" : "1.472.083", "B"),
                     R("Total Descuentos", con ? "(283.687)" : "(261.507)", "B"),
                     R("Total Líquido", con ? "1.288.396" : "1.210.576", "B"), Blanco(), kUF}});
    };
    const DocLiq normal = FillLiquidacion(ctx, Clave(id), true, "FrmLiqGrid");
    ASSERT_TRUE(normal.ok) << normal.motivo << Sink().Last();
    EXPECT_EQ(normal.liq.Liquido, 1288396);
    EXPECT_TRUE(MismasFilas(normal.filas, comun(true)));
    const DocLiq sin = FillLiquidacion(ctx, Clave(id), false, "FrmLiqGrid");
    ASSERT_TRUE(sin.ok);
    EXPECT_TRUE(MismasFilas(sin.filas, comun(false)));
    EXPECT_EQ(sin.textoRecibi, "Recibí conforme, la cantidad de un millón doscientos ochenta y ocho mil trescientos "
                               "noventa y seis pesos.");

    // The re-liquidation payslip of the stored month: its own net of
    // 100.000 - 22.180 = 77.820, stated by the receipt.
    const DocLiq rel = FillReliquidacion(ctx, Clave(id));
    ASSERT_TRUE(rel.ok) << rel.motivo << Sink().Last();
    EXPECT_TRUE(rel.reliq);
    EXPECT_EQ(rel.titulo, "Liquidación de Reliquidación - Marzo 2024");
    EXPECT_TRUE(MismasFilas(
        rel.filas,
        {R("Sr. Perez Soto Juan", "RUT: 10.000.001-6", "B"), R(SP12 + "Cargo: "),
         R(SP12 + "Fecha Ingreso: 2 de Enero de 2020"), Blanco(), Blanco(), R("Haberes", "", "B"),
         R(SP12 + "Reliquidación:", "100.000"), Blanco(), R("Descuentos Legales", "", "B"),
         R(SP12 + "Reliquidación AFP:", "10.580"), R(SP12 + "Reliquidación Salud", "7.000"),
         R(SP12 + "Reliquidación Seguro Cesantía:", "600"), R(SP12 + "Reliquidación Impuesto:", "4.000"),
         R("Total Descuentos Legales", "(22.180)", "B"), Blanco(), R("Total Haberes", "100.000", "B"),
         R("Total Descuentos", "(22.180)", "B"), R("Total Líquido", "77.820", "B"), Blanco()}));
    EXPECT_EQ(rel.textoRecibi, "Recibí conforme, la cantidad de setenta y siete mil ochocientos veinte pesos.");
}

// Differences above the amount paid: 10.000 paid, 8.000 of pension and
// 5.000 of health differences give a net of -3.000, in parentheses, and no
// receipt sentence.
TEST_F(LiqCalculada, ReliquidacionConLiquidoNegativo) {
    const int32_t id = Estandar();
    Reliquidacion(id, 10000, 8000, 5000, 0, 0);
    ASSERT_TRUE(FillLiquidacion(ctx, Clave(id), true, "FrmLiqGrid").ok) << Sink().Last();
    const DocLiq rel = FillReliquidacion(ctx, Clave(id));
    ASSERT_TRUE(rel.ok) << rel.motivo;
    const LiqGridRows fin(rel.filas.end() - 3, rel.filas.end());
    EXPECT_TRUE(MismasFilas(fin, {R("Total Descuentos", "(13.000)", "B"), R("Total Líquido", "(3.000)", "B"), Blanco()}));
    EXPECT_EQ(rel.textoRecibi, "");
}

// A month without a stored result has no re-liquidation payslip: the build
// says why and computes nothing.
TEST_F(LiqCalculada, ReliquidacionSinMesCalculado) {
    const int32_t id = Estandar();
    const DocLiq rel = FillReliquidacion(ctx, Clave(id));
    EXPECT_FALSE(rel.ok);
    EXPECT_TRUE(rel.filas.empty());
    EXPECT_EQ(rel.motivo.rfind("No hay una liquidación calculada de Marzo 2024", 0), 0u) << rel.motivo;
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Resumen"), 0);
}

// A build that fails halfway (here the bank table cannot be read for the
// bank-account line) leaves no document and stores nothing: the payslip was
// computed, but a payslip that could not be shown whole is not kept either.
TEST_F(LiqCalculada, FalloAMitadNoDejaDocumentoNiGuarda) {
    const int32_t id = Estandar();
    ctx.opciones.CtaBco = true;
    Exec("DROP TABLE Bancos");
    const DocLiq d = FillLiquidacion(ctx, Clave(id), true, "FrmLiqGrid");
    EXPECT_FALSE(d.ok);
    EXPECT_TRUE(d.filas.empty());
    EXPECT_EQ(d.motivo.rfind("No se pudo armar la liquidación de Marzo 2024 de Sr. Perez Soto Juan:\r\n", 0), 0u)
        << d.motivo;
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Resumen"), 0);
}

}  // namespace
}  // namespace qsr::test
