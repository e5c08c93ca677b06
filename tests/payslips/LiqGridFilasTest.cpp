// The payslip's rows from payslip records set by hand, on a small database
// that holds the month's bonus, absence, loan and bank rows the rows read:
// the daily wage with a weekly-rest bonus, the Law 20.281 top-up, an
// absence of days and hours, a plan in pesos, the bonus lines, the
// miscellaneous deductions of long savings and credit lists, the old pension
// regime, the family allowance and the notes.
//
// The base record is a monthly salary of 600.000 without pension fund,
// health insurer or unemployment insurance and without tax, so that each
// case shows only what it adds; every figure is set in the record and
// each row follows from the payslip's layout rules.
#include <gtest/gtest.h>

#include <functional>

#include "FilasLiq.h"
#include "common/VbFormat.h"
#include "payroll/BaseDatosLiq.h"
#include "payslips/LiqGrid.h"

namespace qsr::test {
namespace {

class LiqFilas : public BaseDatosLiq {
protected:
    void SetUp() override {
        BaseDatosLiq::SetUp();
        ctx.opciones = EmpConfigRecord{};
        Exec("INSERT INTO Empleados (idEmpresa, Rut, Nombres, ApPaterno, Activo) VALUES (1, '12345678-5', 'Ana', "
             "'Pérez', 1)");
        id_ = static_cast<int32_t>(Num("SELECT Max(idEmpl) as N FROM Empleados"));
    }

    RegLiquidacion Base() const {
        RegLiquidacion l;
        l.idEmpl = id_;
        l.AnoMes = 202403;
        l.Nombre = "Sra. Ana Pérez";
        l.RUT = 12345678;
        l.Cargo = "Contadora";
        l.FIngreso = Dia(2015, 3, 1);
        l.SueldoBase = 600000;
        l.TotTribut = 600000;
        l.ImponPrev = 600000;
        l.TotalHaberes = 600000;
        l.idAFP = -2;
        l.idIsapre = -1;
        l.BImponImpUnic = 600000;
        l.Liquido = 600000;
        l.ValorUF = l.ValorUFAnt = 37093.52;
        l.ValorUTM = 64793;
        l.FactorSinLic = 1;
        l.TipoPlazo = 1;
        return l;
    }

    // The base payslip around the rows of a case: the header block, what
    // the case puts in place of the earnings and deductions, the closing.
    static LiqGridRows Cabecera() {
        return {R("Sra. Ana Pérez", "RUT: 12.345.678-5", "B"), R(SP12 + "Cargo: Contadora"),
                R(SP12 + "Fecha Ingreso: 1 de Marzo de 2015"),
                R(SP12 + "Días no Trabajados:   con licencia: 0 - sin licencia: 0 - vacaciones: 0/ 0"), Blanco()};
    }

    void Bono(const std::string& descrip, int32_t clase, int32_t tipoValor, double monto, const std::string& valor,
              bool semCorrida, int32_t proporc = 0) {
        Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Imponible, TipoValor, Monto, Valor, SemCorrida, "
             "Proporc) VALUES (1, " + std::to_string(id_) + ", 202403, '" + descrip + "', " + std::to_string(clase) +
             ", " + std::to_string(tipoValor) + ", " + std::to_string(monto) + ", " + valor + ", " +
             (semCorrida ? "-1" : "0") + ", " + std::to_string(proporc) + ")");
    }

    int32_t id_ = 0;
};

const LiqGridRow kUFLiqGridFilas = R("UF del mes: $37.093,52, UTM del mes: $64.793");

TEST_F(LiqFilas, PayslipsCompletosDeRegistrosDados) {
    struct Caso {
        const char* nombre;
        std::function<void(RegLiquidacion&)> registro;
        std::function<void()> datos;
        LiqGridRows esperadas;
    };
    const Caso casos[] = {
        // Daily wage of 25.000 for 22 days (550.000), 4 holidays, a 6-day
        // week, and a production bonus of 3.000 a day that counts for the
        // weekly rest: 22 x 3.000 = 66.000; weekly-rest pay 12.000.
        // Taxable 550.000 + 66.000 + 12.000 = 628.000.
        {"sueldo diario con bono de semana corrida",
         [](RegLiquidacion& l) {
             l.TSueldo = 2;
             l.SueldoDiario = 25000;
             l.SueldoBase = 550000;
             l.DiasFest = 4;
             l.DiasSemana = 6;
             l.HorasSem = 45;
             l.DiasTrab = 22;
             l.DiasTrabLib = 22;
             l.DiasPactados = 30;
             l.ValSemCorr = 12000;
             l.TotTribut = l.ImponPrev = l.TotalHaberes = l.BImponImpUnic = l.Liquido = 628000;
         },
         [this] { Bono("Bono Producción", 1, 2, 3000, "NULL", true); },
         {R("Sra. Ana Pérez", "RUT: 12.345.678-5", "B"), R(SP12 + "Cargo: Contadora"),
          R(SP12 + "Fecha Ingreso: 1 de Marzo de 2015"),
          R(SP12 + "Días no Trabajados:   con licencia: 0 - sin licencia: 0 - vacaciones: 0/ 0"), Blanco(),
          R("Sueldo Diario Pactado:", "25.000"),
          R(SP12 + "Días trabajados: (Fest.: 4, Días Sem.: 6, Hrs Sem.: 45)", "22 de 30"),
          R("Haberes Tributables e Imponibles", "", "B"), R(SP12 + "Sueldo Base:", "550.000"),
          R(SP12 + "Bono Producción: ($3000 diario)", "66.000"), R(SP12 + "Semana Corrida:", "12.000"),
          R(SP8 + "Total Haberes Tributables e Imponibles", "628.000", "B"), Blanco(),
          R("Descuentos Legales", "", "B"), R(SP12 + "Imponible Previsional: $628.000"), Blanco(),
          R(SP12 + "Impuesto Unico: (Base: $628.000)", "0"), R("Total Descuentos Legales", "0", "B"), Blanco(),
          R("Total Haberes", "628.000", "B"), R("Total Descuentos", "0", "B"), R("Total Líquido", "628.000", "B"),
          Blanco(), kUFLiqGridFilas}},
        // Hired before 21 July 2008 with an agreed base of 400.000: topped up
        // by 60.000 to the minimum of 460.000, set against the commission of
        // 100.000 (effective commission 40.000).  Taxable 460.000 + 100.000
        // - 60.000 = 500.000.
        {"ajuste Ley 20.281",
         [](RegLiquidacion& l) {
             l.FIngreso = Dia(2005, 4, 1);
             l.AjusteLey20281 = 60000;
             l.SueldoBase = 460000;
             l.Bono = 100000;
             l.BonoRebLey20281 = 60000;
             l.TotTribut = l.ImponPrev = l.TotalHaberes = l.BImponImpUnic = l.Liquido = 500000;
         },
         [this] { Bono("Comisión", 1, 2, 100000, "100000", false); },
         {R("Sra. Ana Pérez", "RUT: 12.345.678-5", "B"), R(SP12 + "Cargo: Contadora"),
          R(SP12 + "Fecha Ingreso: 1 de Abril de 2005"),
          R(SP12 + "Días no Trabajados:   con licencia: 0 - sin licencia: 0 - vacaciones: 0/ 0"), Blanco(),
          R("Haberes Tributables e Imponibles", "", "B"), R(SP12 + "Sueldo Base pactado:", "400.000"),
          R(SP12 + "Ajuste Ley 20281 sueldo base:", "60.000"), R(SP12 + "Ingreso mínimo:", "460.000"),
          R(SP12 + "Comisión:", "100.000"), R(SP12 + "Comisión Total", "100.000"),
          R(SP12 + "Ajuste Ley 20281 Sueldo Base", "60.000"), R(SP12 + "Comisión Efectiva", "40.000"),
          R(SP8 + "Total Haberes Tributables e Imponibles", "500.000", "B"), Blanco(),
          R("Descuentos Legales", "", "B"), R(SP12 + "Imponible Previsional: $500.000"), Blanco(),
          R(SP12 + "Impuesto Unico: (Base: $500.000)", "0"), R("Total Descuentos Legales", "0", "B"), Blanco(),
          R("Total Haberes", "500.000", "B"), R("Total Descuentos", "0", "B"), R("Total Líquido", "500.000", "B"),
          Blanco(), kUFLiqGridFilas}},
        // An absence of one and a half days and one of three hours: 600.000
        // / 30 x 1,5 = 30.000 and 3 hours at 600.000 / 30 x 28 / 180 =
        // 3.111 an hour = 9.333; 39.333 off, taxable 560.667.
        {"ausencia de días y horas",
         [](RegLiquidacion& l) {
             l.DiasNoTrab = 1.5f;
             l.HorasNoTrab = 3;
             l.ValNoTrab = 39333;
             l.TotTribut = l.ImponPrev = l.TotalHaberes = l.BImponImpUnic = l.Liquido = 560667;
         },
         [this] {
             const std::string e = std::to_string(id_);
             Exec("INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, DiaInicio, Tipo, nDias, nHoras) VALUES "
                  "(1, " + e + ", 202403, 5, 4, 1.5, 0), (1, " + e + ", 202403, 12, 6, 0, 3), "
                  "(1, " + e + ", 202403, 20, 1, 2, 0)");
         },
         {R("Sra. Ana Pérez", "RUT: 12.345.678-5", "B"), R(SP12 + "Cargo: Contadora"),
          R(SP12 + "Fecha Ingreso: 1 de Marzo de 2015"),
          R(SP12 + "Días no Trabajados:   con licencia: 0 - sin licencia: 1,5 (+3 hr) - vacaciones: 0/ 0"), Blanco(),
          R("Haberes Tributables e Imponibles", "", "B"), R(SP12 + "Sueldo Base:", "600.000"),
          R(SP12 + "Descto días no trabajados: (1,5 días y 3 hrs)", "(39.333)"),
          R(SP8 + "Total Haberes Tributables e Imponibles", "560.667", "B"), Blanco(),
          R("Descuentos Legales", "", "B"), R(SP12 + "Imponible Previsional: $560.667"), Blanco(),
          R(SP12 + "Impuesto Unico: (Base: $560.667)", "0"), R("Total Descuentos Legales", "0", "B"), Blanco(),
          R("Total Haberes", "560.667", "B"), R("Total Descuentos", "0", "B"), R("Total Líquido", "560.667", "B"),
          Blanco(), kUFLiqGridFilas}},
        // A plan of $150 (100 or more is pesos) in Consalud: the legal 7 % of
        // 600.000, 42.000, is the contribution; net 558.000.
        {"plan de salud en pesos",
         [](RegLiquidacion& l) {
             l.idIsapre = 3;
             l.IsapreNombre = "Consalud";
             l.IsapreUF = 150;
             l.Salud7 = l.Isapre = 42000;
             l.TotPrevision = 42000;
             l.TotDescuentos = 42000;
             l.BImponImpUnic = 558000;
             l.Liquido = 558000;
         },
         [] {},
         {R("Sra. Ana Pérez", "RUT: 12.345.678-5", "B"), R(SP12 + "Cargo: Contadora"),
          R(SP12 + "Fecha Ingreso: 1 de Marzo de 2015"),
          R(SP12 + "Días no Trabajados:   con licencia: 0 - sin licencia: 0 - vacaciones: 0/ 0"), Blanco(),
          R("Haberes Tributables e Imponibles", "", "B"), R(SP12 + "Sueldo Base:", "600.000"),
          R(SP8 + "Total Haberes Tributables e Imponibles", "600.000", "B"), Blanco(),
          R("Descuentos Legales", "", "B"), R(SP12 + "Imponible Previsional: $600.000"),
          R(SP4 + "Isapre Consalud ($150)", "", "B"), R(SP12 + "Salud 7%", "42.000"),
          R(SP8 + "Total Salud", "(42.000)", "B"), Blanco(), R(SP12 + "Impuesto Unico: (Base: $558.000)", "0"),
          R("Total Descuentos Legales", "(42.000)", "B"), Blanco(), R("Total Haberes", "600.000", "B"),
          R("Total Descuentos", "(42.000)", "B"), R("Total Líquido", "558.000", "B"), Blanco(), kUFLiqGridFilas}},
    };
    for (const Caso& c : casos) {
        Exec("DELETE FROM Bonos");
        Exec("DELETE FROM DiasLibres");
        c.datos();
        RegLiquidacion l = Base();
        c.registro(l);
        EXPECT_TRUE(MismasFilas(FilasLiquidacion(ctx, l, true), c.esperadas)) << c.nombre;
    }
}

// The bonus lines of one class: UF bonuses, the stored peso value, the
// daily weekly-rest text, prorated amounts, the central bonuses and the
// title added once.
TEST_F(LiqFilas, LineasDeBonos) {
    Bono("Bono UF", 3, 3, 2, "74190", false);                // stored value wins over 2 x UF
    Bono("Bono Turno UF", 3, 3, 1.5, "NULL", true);          // daily wage: UF, then daily text
    Bono("Bono Asistencia", 3, 2, 30000, "NULL", false, 1);  // prorated by days
    Bono("Otro imponible", 1, 2, 5000, "5000", false);       // another class
    Exec("INSERT INTO TiposBono (idEmpresa, Descrip, ImponTrib, SemCorrida, Proporc) VALUES (1, 'Bono Central', 3, 0, "
         "0)");
    Exec("INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, TipoValor, Monto, Valor) VALUES (1, " +
         std::to_string(id_) + ", 202403, (SELECT Max(idTBono) FROM TiposBono), 2, 8000, 8000)");
    RegLiquidacion l = Base();
    l.TSueldo = 2;
    l.DiasTrab = 20;
    l.DiasPago = 15;
    l.DiasPactados = 30;
    l.FactorDiasPago = 0.5;
    LiqGridRows filas;
    int32_t fila = 1, n = 0;
    EXPECT_EQ(AddBonusLines(ctx, l, filas, 3, 37093.52, "Haberes Extra", fila, n), 4);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(fila, 6);
    // 1,5 UF = 55.640,28 -> 55.640 a day; x 20 days = 1.112.800.  The
    // attendance bonus prorated by the days paid: 30.000 x 15 / 30 = 15.000.
    EXPECT_TRUE(MismasFilas(filas, {R("Haberes Extra", "", "B"), R(SP12 + "Bono UF: (UF 2,00)", "74.190"),
                                    R(SP12 + "Bono Turno UF: (UF 1,50), ($55640 diario)", "1.112.800"),
                                    R(SP12 + "Bono Asistencia:", "15.000"), R(SP12 + "Bono Central:", "8.000")}));
    // A two-letter title is no title.
    LiqGridRows otras;
    fila = 1;
    AddBonusLines(ctx, l, otras, 1, 37093.52, "ab", fila, n);
    EXPECT_TRUE(MismasFilas(otras, {R(SP12 + "Otro imponible:", "5.000")}));
}

TEST_F(LiqFilas, TextoDeAhorrosYCreditos) {
    struct Caso {
        const char* tipo;
        double valor;
        const char* nombre;
        const char* esperado;
    };
    const Caso casos[] = {
        {"1", 0.05, "", " (5,00%)"},     {"1", 0.05, "Cuprum", " Cuprum (5,00%)"}, {"2", 35000, "Habitat", " Habitat"},
        {"2", 35000, "", ""},            {"3", 2.5, "", " (2,50 UF)"},             {"3", 0, "Capital", ""},
        {"4", 1, "Otra", ""},            {"", 1, "", ""},
    };
    for (const Caso& c : casos) EXPECT_EQ(BonusValueText(c.tipo, c.valor, c.nombre), c.esperado) << c.tipo << c.valor;
}

// AddLiqRow's zero rule and the counter moved back over a title.
TEST_F(LiqFilas, FilaYReglaDelCero) {
    LiqGridRows f;
    int32_t fila = 1;
    AddLiqRow(f, "a", "", fila, "B", "", true);
    AddLiqRow(f, "b", "0", fila, "", " x", true);
    AddLiqRow(f, "c", "(0)", fila, "", "", true);
    EXPECT_TRUE(f.empty());
    EXPECT_EQ(fila, 1);
    AddLiqRow(f, "d", "1.000", fila, "", " UF", true);
    AddLiqRow(f, "e", "", fila, "B", "", false);
    --fila;
    AddLiqRow(f, "g", "(5)", fila, "", "", true);
    EXPECT_TRUE(MismasFilas(f, {R("d", "1.000 UF"), R("g", "(5)")}));
}

// More savings, account-2 and Caja-credit elements than the lists' first
// eleven are all shown; loans with their instalments and UF; the advance and
// the other deduction; then the section total.
TEST_F(LiqFilas, DescuentosVariosSinLimiteDeElementos) {
    const std::string e = std::to_string(id_);
    Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (1, " + e +
         ", 202403, 'Quincena', 100000)");
    Exec("INSERT INTO Prestamos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, TipoValor, NCuotas, CuotaActual) VALUES "
         "(1, " + e + ", 202403, 'Auto', 2, 3, 10, 3), (1, " + e + ", 202403, 'Viaje', 20000, 2, 0, 4), "
         "(1, " + e + ", 202403, 'Pagado', 20000, 2, 5, 6)");
    Exec("INSERT INTO Descuentos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, TipoValor, Valor) VALUES (1, " + e +
         ", 202403, 'Casino', 12000, 2, 12000)");
    RegLiquidacion l = Base();
    for (int i = 1; i <= 12; ++i) {
        Cuenta2Entry& c = NuevaEntrada(l.ListaCuenta2, l.nCuenta2);
        c.TipoCuenta2 = 2;
        c.ValorCuenta2 = 1000;
        c.ValorCuenta2Ps = 1000 * i;
        CredCajaEntry& k = NuevaCredCaja(l);
        k.TipoDesc = i % 5;
        k.TipoValor = 2;
        k.ValorCuota = 500;
        k.ValorCuotaPS = 500 * i;
        k.CuotaActual = i;
        k.NCuotas = 12;
    }
    l.TotOtrosDesc = 999999;
    const LiqGridRows f = FilasLiquidacion(ctx, l, true);
    auto pos = [&](const std::string& label) {
        for (std::size_t i = 0; i < f.size(); ++i)
            if (f[i].label == label) return static_cast<std::ptrdiff_t>(i);
        return std::ptrdiff_t{-1};
    };
    const std::ptrdiff_t t = pos("Descuentos Varios");
    ASSERT_GE(t, 0) << Muestra(f);
    LiqGridRows esperadas = {R("Descuentos Varios", "", "B"), R(SP12 + "Anticipo Quincena:", "100.000"),
                             R(SP12 + "Préstamo Auto (3 de 10): (UF 2,00)", "74.187"),
                             R(SP12 + "Préstamo Viaje (4):", "20.000"), R(SP12 + "Descuento Casino:", "12.000")};
    for (int i = 1; i <= 12; ++i) esperadas.push_back(R(SP12 + "Cuenta Ahorro AFP", Format(1000 * i, "#,###")));
    const char* tipos[] = {"Créd. Pers.", "Dental", "Leasing", "Seg. Vida", "Otros"};
    for (int i = 1; i <= 12; ++i)
        esperadas.push_back(R(SP12 + "CCAF " + tipos[i % 5] + " (Cuota " + std::to_string(i) + " de 12) ",
                              Format(500 * i, "#,###")));
    esperadas.push_back(R(SP8 + "Total Descuentos Varios", "(999.999)", "B"));
    ASSERT_LE(static_cast<std::size_t>(t) + esperadas.size(), f.size());
    const LiqGridRows tramo(f.begin() + t, f.begin() + t + static_cast<std::ptrdiff_t>(esperadas.size()));
    EXPECT_TRUE(MismasFilas(tramo, esperadas));

    // Without instalment numbers on the company's payslips.
    ctx.opciones.CuotasPrestLiq = 0;
    const LiqGridRows g = FilasLiquidacion(ctx, l, true);
    EXPECT_EQ(g[static_cast<std::size_t>(t) + 2].label, SP12 + "Préstamo Auto: (UF 2,00)");
}

// The old pension regime with FONASA, and an Isapre member of it.
TEST_F(LiqFilas, RegimenAntiguo) {
    RegLiquidacion l = Base();
    l.Regimen = 1;
    l.PorcRegAnt = 0.1884;
    l.ExCajaReg = "S.S.S.";
    l.ComisAFPPs = 113040;
    l.AFP = 113040;
    l.idIsapre = 1;
    l.Salud7 = l.Isapre = 42000;
    const LiqGridRows f = FilasLiquidacion(ctx, l, true);
    const LiqGridRows tramo(f.begin() + 10, f.begin() + 17);
    EXPECT_TRUE(MismasFilas(tramo, {R(SP12 + "Imponible Previsional: $600.000"),
                                    R(SP12 + "Regimen Antiguo: (Com. 18,84% S.S.S.)", "113.040"),
                                    R(SP8 + "Total Previsión", "(113.040)", "B"), R(SP12 + "FONASA"),
                                    R(SP12 + "Salud 7%", "42.000"), R(SP12 + "Adicional Salud"),
                                    R(SP8 + "Total Salud", "(42.000)", "B")}));
    // The month's and the previous month's UF for regime 1.
    l.ValorUFAnt = 36000.5;
    EXPECT_EQ(FilasLiquidacion(ctx, l, true).back().label,
              "UF del mes: $37.093,52, UF mes anterior: $36.000,50, UTM del mes: $64.793");
    // An Isapre member with a GES part.
    l.idIsapre = 2;
    l.IsapreNombre = "Banmédica";
    l.IsapreUF = 3.2;
    l.ValGes = 0.4;
    l.TValGes = 3;
    l.ValGesPs = 14837;
    EXPECT_EQ(FilasLiquidacion(ctx, l, true)[13].label, SP12 + "Isapre Banmédica 3,2000 UF + UF 0,4000");
}

// Dependants, the sub-total and the allowance lines; the health lines of a
// plan above the 7 % with a GES part, leave and an additional paid at the
// insurer.
TEST_F(LiqFilas, AsignacionFamiliarYSalud) {
    RegLiquidacion l = Base();
    l.TotNoTribut = 50000;
    l.Colac = 50000;
    l.TramoAsigFam = 2;
    l.NCargasFam = 2;
    l.NCargasMat = 1;
    l.AsigFamiliar = 37425;
    l.TotalHaberes = 650000;
    l.TotDescuentos = 100000;
    l.Liquido = 587425;
    l.idIsapre = 2;
    l.IsapreNombre = "Banmédica";
    l.IsapreUF = 4;
    l.AdicSalud = 0.5;
    l.monAdicSalud = 3;
    l.FactorSinLic = 0.9;
    l.Salud7 = 42000;
    l.AdicIsapre = 58000;
    l.Isapre = 100000;
    l.ValGes = 0.3;
    l.TValGes = 3;
    l.ValGesPs = 10000;
    l.DifTope7 = 40000;
    l.AdicRebajado = 5000;
    const LiqGridRows f = FilasLiquidacion(ctx, l, true);
    auto desde = [&](const std::string& label, std::size_t n) {
        for (std::size_t i = 0; i < f.size(); ++i)
            if (f[i].label == label) return LiqGridRows(f.begin() + static_cast<std::ptrdiff_t>(i),
                                                          f.begin() + static_cast<std::ptrdiff_t>(std::min(i + n, f.size())));
        return LiqGridRows{};
    };
    EXPECT_TRUE(MismasFilas(
        desde(SP4 + "Isapre Banmédica (UF 4,0000 + UF 0,5000  [90,0%])", 5),
        {R(SP4 + "Isapre Banmédica (UF 4,0000 + UF 0,5000  [90,0%])", "", "B"), R(SP12 + "Salud 7%", "42.000"),
         R(SP12 + "Adicional Salud (rebaja adicional base impto hasta $40.000) ($5.000 a pagar en Isapre)", "48.000"),
         R(SP12 + "Ges:  UF 0,3000  [90,0%]", "10.000"), R(SP8 + "Total Salud", "(100.000)", "B")}));
    EXPECT_TRUE(MismasFilas(desde("Total Haberes", 5),
                            {R("Total Haberes", "650.000", "B"), R("Total Descuentos", "(100.000)", "B"),
                             R("Sub Total", "550.000", "B"), R("Asignación Familiar: F: 2, M: 1", "37.425"),
                             R("Total Líquido", "587.425", "B")}));
}

// Law 21.227 suspension by agreement, the contract change and the bank
// account at the foot.
TEST_F(LiqFilas, NotasAlPie) {
    const std::string e = std::to_string(id_);
    Exec("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde) VALUES (1, " + e + ", 202403, 8, " +
         std::to_string(Dia(2024, 3, 11)) + ")");
    Exec("INSERT INTO Bancos (CodSBIF, Banco) VALUES (999, 'Banco de Prueba')");
    Exec("UPDATE Empleados SET idBanco=(SELECT Max(idBanco) FROM Bancos), TipoCta=2, NroCta='12345678' WHERE idEmpl=" +
         e);
    ctx.opciones.CtaBco = true;
    RegLiquidacion l = Base();
    l.AnoMes = 202005;
    l.TipoMov21227 = 14;
    l.DiaDesde21227 = 1;
    l.Hasta21227 = 31;
    l.DiasLic21227 = 2;
    l.ImponSC21227 = 450000;
    l.PagoAFC21227 = 315000;
    l.CotAfp21227 = 35000;
    l.CotSalud21227 = 22050;
    l.TieneSIS = true;
    l.CotSis21227 = 6000;
    l.CotAcc21227 = 4000;
    l.CotSCesTrab21227 = 1800;
    l.CotSCesEmpr21227 = 10800;
    const LiqGridRows f = FilasLiquidacion(ctx, l, true);
    const LiqGridRows fin(f.end() - 13, f.end());
    EXPECT_TRUE(MismasFilas(
        fin, {Blanco(), R("Acogido a Ley 21.227 desde el día 1 al día 31.", "", "B"),
              R(SP12 + "Suspensión por pacto." + std::string(10, ' ') + "Imponible mes anterior menos 2 días Lic.",
                "450.000"),
              R(SP12 + "Pagado por la AFC al trabajador.", "315.000"), R(SP12 + "AFP:", "35.000"),
              R(SP12 + "Salud 7%", "22.050"), R(SP12 + "SIS:", "6.000"), R(SP12 + "Ley Sanna:", "4.000"),
              R(SP12 + "Seguro Cesantía Trabajador:", "1.800"), R(SP12 + "Seguro Cesantía Empresa:", "10.800"),
              // The contract-change note reads the movement of the payslip's own month.
              Blanco(), R("Depositado en Cta. Vista N° 12345678 del banco Banco de Prueba"), kUFLiqGridFilas}));
    l.AnoMes = 202403;
    l.TipoMov21227 = 0;
    const LiqGridRows g = FilasLiquidacion(ctx, l, true);
    EXPECT_TRUE(MismasFilas(LiqGridRows(g.end() - 5, g.end()),
                            {Blanco(), R("Cambio Tipo Contrato de Fijo a Indefinido el día 11"), Blanco(),
                             R("Depositado en Cta. Vista N° 12345678 del banco Banco de Prueba"), kUFLiqGridFilas}));
}

TEST_F(LiqFilas, ReciboYNotas) {
    ctx.opciones.PieLiq = "Recibí $%LIQUIDO% y %Liquido%.";
    EXPECT_EQ(TextoRecibiLiq(ctx, 1001), "Recibí $mil uno y mil uno.");
    EXPECT_EQ(TextoRecibiLiq(ctx, 0), "");
    EXPECT_EQ(TextoRecibiLiq(ctx, -5), "");
    RegLiquidacion l;
    l.Fecha = Dia(2024, 4, 5);
    l.FVersion = 1000;
    EXPECT_EQ(NotasLiq(l), "Fecha cálculo: 5 Abr 2024\r\n");
    l.Notas = "\r\nHay 1 reliquidaciones que afectan este cálculo.";
    l.FVersion = Dia(2024, 1, 15);
    EXPECT_EQ(NotasLiq(l), "Hay 1 reliquidaciones que afectan este cálculo.\r\nFecha cálculo: 5 Abr 2024, fecha "
                           "versión: 15 Ene 2024\r\n");
}

}  // namespace
}  // namespace qsr::test
